/*
 * Makes the server station's daily backup. It does nothing on other stations, or when a file for
 * that business day already exists. Otherwise it creates the folder if needed, writes through
 * StoreBackup::write from the base name, and reports success or failure in the message. After a
 * success it removes the oldest matching files beyond keep.
 */
#include "settings/AutoBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/store/WorkMode.h"
#include "settings/StoreBackup.h"

namespace lanze {

AutoBackup::Outcome AutoBackup::runIfDue(Database& db, const QString& storeDir, const QDate& businessDay,
                                         int keep) {
    Outcome outcome;
    if (!WorkMode::read(storeDir).isServer()) {
        return outcome;
    }
    const QDir folder(QDir(storeDir).filePath(kFolder));
    const QString base = QStringLiteral("自动备份-") + businessDay.toString(QStringLiteral("yyyyMMdd"));
    // The suffix follows the engine in use, so both the existence check and the pruning match only
    // that engine's backups.
    const QString suffix =
        StoreBackup::suffixFor(db.dialect().isSQLite() ? Engine::SQLite : Engine::PostgreSQL);
    if (QFileInfo::exists(folder.filePath(base + suffix))) {
        return outcome;
    }
    try {
        // A folder that cannot be made is turned into a DbError, so it ends in the same failure
        // message as a failed write.
        if (!folder.exists() && !QDir().mkpath(folder.path())) {
            throw DbError(QStringLiteral("无法建立目录 %1").arg(folder.path()));
        }
        outcome.file = StoreBackup::write(db, folder.filePath(base));
        outcome.made = true;
        outcome.message = QStringLiteral("今日自动备份完成：%1").arg(outcome.file);
    } catch (const DbError& e) {
        outcome.message = QStringLiteral("今日自动备份失败：%1").arg(e.message());
        return outcome;
    }
    // The names sort by day: the oldest beyond the newest `keep` go.
    QStringList days = folder.entryList({QStringLiteral("自动备份-*") + suffix}, QDir::Files, QDir::Name);
    // For example, with keep 30 and 32 matching files, the first two names in sorted order are
    // removed.
    while (days.size() > keep) {
        QFile::remove(folder.filePath(days.takeFirst()));
    }
    return outcome;
}

}  // namespace lanze
