#pragma once

#include <QDate>
#include <QString>

namespace lanze {

class Database;

// The daily backup the server station makes by itself: at its first sign-in of a business day, into the
// folder 自动备份 of its store folder, as "自动备份-yyyyMMdd"; the newest kKeep are kept, older ones of
// that folder removed (only files of this name pattern: an operator's own backups there stay).
class AutoBackup {
  public:
    static constexpr int kKeep = 30;
    static inline const QString kFolder = QStringLiteral("自动备份");

    struct Outcome {
        bool made = false;  // false: a backup of that day existed, or this station is no server
        QString file;
        QString message;  // for the status bar; empty when nothing was done
    };

    // Never throws: a failure is the outcome's message.
    static Outcome runIfDue(Database& db, const QString& storeDir, const QDate& businessDay,
                            int keep = kKeep);
};

}  // namespace lanze
