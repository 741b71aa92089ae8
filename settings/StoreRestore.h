#pragma once

#include <QString>
#include <functional>

namespace lanze {

class Database;

// Puts a backup in place of the store in use. The backup is checked first (StoreBackup::faults) and
// anything else is refused with the reasons; the live store is not touched then. The store is replaced
// whole or not at all: the embedded store's pages in one write transaction of its own connection, the
// server's tables in one transaction, so that other stations and a process killed half-way see the old
// data or the new, never a mix. Before that, a copy of the data being replaced is kept as a backup.
class StoreRestore {
  public:
    struct Outcome {
        QString safetyCopy;  // the backup of the replaced data
        qint64 orderLines = 0;
    };

    // A backup that cannot be restored: what stands first in the message, followed by the faults.
    static inline const QString kRefused = QStringLiteral("所选文件不能用于恢复，数据未作任何改动：");

    // Replaces live's store with file. safetyFolder receives the copy of the replaced data (the
    // embedded store's copy lies beside its database whatever safetyFolder says). beforeReplacing runs
    // once the checks passed, just before the replacement starts, afterReplacing as soon as the new
    // data is in place (the command line announces both: its crash trials aim their kills there).
    // Throws DbError: kRefused + faults, or the reason the replacement failed (the store then as it
    // was).
    static Outcome restore(Database& live, const QString& file, const QString& safetyFolder,
                           const std::function<void()>& beforeReplacing = {},
                           const std::function<void()>& afterReplacing = {});
};

}  // namespace lanze
