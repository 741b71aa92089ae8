#pragma once

#include <QString>
#include <functional>

namespace lanze {

class Database;

// 数据库压缩修复工具 on the store in use. The embedded store is written afresh into a new file by the
// engine (dropping free pages and rebuilding every table and index), that file is checked as a backup
// would be, and its pages then replace the store's in one write transaction, so that a process killed
// half-way leaves the store as it was. The server reclaims space with VACUUM on each of the store's
// tables.
class StoreCompaction {
  public:
    static inline const QString kDone = QStringLiteral("   压缩数据库成功！   ");
    static inline const QString kFailed = QStringLiteral("   压缩数据库失败！   ");

    // beforeReplacing runs once the compacted copy passed its check (the command line announces the
    // replacement there). Throws DbError; the store is unchanged then.
    static void run(Database& live, const std::function<void()>& beforeReplacing = {});
};

}  // namespace lanze
