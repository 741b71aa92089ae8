#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "core/db/ConnectionTarget.h"
#include "core/db/Database.h"
#include "core/store/OperationLog.h"
#include "settings/StoreBackup.h"
#include "settings/StoreCompaction.h"
#include "settings/StoreRestore.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

// The commands here ask for no operator and no right: whoever runs lanze-admin already holds the
// store's files (or the server's password) and could copy or replace them without it. The rights of the
// operators guard what is done at the stations' windows.

namespace {

// The store folder of a DIR argument (whose operation log gets the entries); empty for a server URI.
QString storeFolderOf(const QString& dirOrUri) {
    return ConnectionTarget::looksLikeServerUri(dirOrUri) ? QString() : QDir(dirOrUri).absolutePath();
}

void logEntry(const QString& storeFolder, const QString& entry, QTextStream& err) {
    if (storeFolder.isEmpty()) {
        return;
    }
    OperationLog log(storeFolder);
    log.load();
    QString error;
    if (!log.add(entry, &error)) {
        err << error << "\n";
    }
}

}  // namespace

// Backs up the store in use; the last line printed is the backup's path (scripts take it from there).
int backupCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty() || args.size() > 2) {
        err << "用法：lanze-admin backup DIR|URI [FILE]\n";
        return 2;
    }
    auto db = openStoreArgument(args.first());
    const QString folder = storeFolderOf(args.first());
    const QString chosen =
        args.size() == 2
            ? args.at(1)
            : QDir(folder.isEmpty() ? QDir::currentPath() : folder)
                  .filePath(QStringLiteral("备份-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const qint64 lines = StoreBackup::orderLines(*db);
    const QString written = StoreBackup::write(*db, chosen);
    logEntry(folder, OperationLog::backupEntry(written, lines, QDateTime::currentDateTime()), err);
    out << written << "\n";
    return 0;
}

// Restores a backup over the store in use. "恢复中 FILE" is printed once the checks passed, as the
// replacement starts (the crash trials aim their kills there), "已替换" the moment the new data is in
// place, "已恢复 FILE" at the end.
int restoreCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2) {
        err << "用法：lanze-admin restore DIR|URI FILE\n";
        return 2;
    }
    auto db = openStoreArgument(args.first());
    const QString folder = storeFolderOf(args.first());
    const QString file = args.at(1);
    const QString safetyFolder = folder.isEmpty() ? QFileInfo(file).absolutePath() : folder;
    const StoreRestore::Outcome r = StoreRestore::restore(
        *db, file, safetyFolder,
        [&] {
            out << "恢复中 " << file << "\n";
            out.flush();
        },
        [&] {
            out << "已替换\n";
            out.flush();
        });
    logEntry(folder, OperationLog::restoreEntry(file, r.orderLines, QDateTime::currentDateTime()), err);
    out << "恢复前的数据已另存为：" << r.safetyCopy << "\n";
    out << "已恢复 " << file << "\n";
    return 0;
}

// Compacts the store in use: "压缩中" as the compacted copy replaces the store, then the result.
int compactCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 1) {
        err << "用法：lanze-admin compact DIR|URI\n";
        return 2;
    }
    auto db = openStoreArgument(args.first());
    StoreCompaction::run(*db, [&] {
        out << "压缩中\n";
        out.flush();
    });
    out << StoreCompaction::kDone.trimmed() << "\n";
    return 0;
}

// Lists the backups in a folder, newest first, each with what a restore's check finds.
int backupsCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 1 || !QFileInfo(args.first()).isDir()) {
        err << "用法：lanze-admin backups DIR\n";
        return 2;
    }
    int unusable = 0;
    for (const QString& file : StoreBackup::backupsIn(args.first())) {
        const Engine engine = file.endsWith(StoreBackup::kServerSuffix) ? Engine::PostgreSQL : Engine::SQLite;
        const QStringList faults = StoreBackup::faults(file, engine);
        const QFileInfo info(file);
        out << info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  " << info.size()
            << "  " << file << "  "
            << (faults.isEmpty() ? QStringLiteral("可以恢复") : faults.join(QStringLiteral("；"))) << "\n";
        unusable += faults.isEmpty() ? 0 : 1;
    }
    return unusable == 0 ? 0 : 1;
}

}  // namespace lanze
