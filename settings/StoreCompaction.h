#pragma once

#include <QString>
#include <functional>

namespace lanze {

class Database;

// 数据库压缩修复工具 on the store in use. The embedded store is rewritten in place by the engine
// (dropping free pages and rebuilding every table and index) in one write transaction: stations saving
// meanwhile wait for it and lose nothing, and a process killed half-way leaves the store as it was. The
// server reclaims space with VACUUM on each of the store's tables.
class StoreCompaction {
  public:
    static inline const QString kDone = QStringLiteral("   压缩数据库成功！   ");
    static inline const QString kFailed = QStringLiteral("   压缩数据库失败！   ");

    // beforeReplacing runs just before the rewrite starts (the command line announces it there).
    // Throws DbError; the store is unchanged then.
    static void run(Database& live, const std::function<void()>& beforeReplacing = {});
};

}  // namespace lanze
