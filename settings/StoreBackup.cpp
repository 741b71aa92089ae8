#include "settings/StoreBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <set>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/store/StoreFiles.h"
#include "settings/AutoBackup.h"
#include "settings/MaintenanceTools.h"

namespace lanze {

namespace {

QStringList embeddedFaults(const QString& file) {
    // The check opens the file for writing (the engine's log mode is set on opening): it works on a
    // copy, so that checking never changes the file checked.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("check.db"));
    // The log beside a copied store holds its latest commits: it is read with the file.
    if (!QFile::copy(file, copy) ||
        (QFileInfo::exists(file + QStringLiteral("-wal")) &&
         !QFile::copy(file + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))) {
        return {QStringLiteral("无法读取文件 %1").arg(file)};
    }
    QStringList faults;
    try {
        auto db = Database::open(ConnectionTarget::fromSqliteFile(copy));
        QSqlQuery q(db->handle());
        if (!q.exec(QStringLiteral("pragma integrity_check"))) {
            throw DbError(q.lastError().text());
        }
        while (q.next()) {
            const QString line = q.value(0).toString();
            if (line != QLatin1String("ok")) {
                faults << QStringLiteral("数据库文件损坏：%1").arg(line);
            }
        }
        q.finish();
        if (faults.isEmpty()) {
            for (const QString& m : Schema::missing(*db)) {
                faults << QStringLiteral("缺少%1").arg(m);
            }
        }
    } catch (const DbError& e) {
        faults << QStringLiteral("不是可以打开的数据库：%1").arg(e.message());
    }
    return faults;
}

// "ID; OID OID TYPE SCHEMA NAME OWNER" lines of pg_restore -l; the tables whose rows the archive holds.
std::set<std::pair<QString, QString>> archivedTables(const QByteArray& listing) {
    std::set<std::pair<QString, QString>> tables;
    for (const QString& line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        const QStringList w = line.simplified().split(QLatin1Char(' '));
        if (w.size() >= 7 && w.at(3) == QLatin1String("TABLE") && w.at(4) == QLatin1String("DATA")) {
            tables.insert({w.at(5), w.at(6)});
        }
    }
    return tables;
}

QStringList serverFaults(const QString& file) {
    if (!QFileInfo(file).isFile()) {
        return {QStringLiteral("无法读取文件 %1").arg(file)};
    }
    const ConnectionTarget none;
    QByteArray listing;
    try {
        listing = maintenance::runClient(QStringLiteral("pg_restore"), {QStringLiteral("-l"), file}, none);
        // Reading every row to the end finds an archive cut short.
        maintenance::runClient(QStringLiteral("pg_restore"),
                               {QStringLiteral("-f"), QStringLiteral("/dev/null"), file}, none);
    } catch (const DbError& e) {
        return {QStringLiteral("不是可以读取的数据备份：%1").arg(e.message())};
    }
    const auto tables = archivedTables(listing);
    QSet<QString> schemas;
    QSet<QString> names;
    for (const auto& [schema, name] : tables) {
        schemas.insert(schema);
        names.insert(name);
    }
    QStringList faults;
    if (schemas.size() > 1) {
        faults << QStringLiteral("备份含有多个店铺的数据");
    }
    for (const TableDef& t : Schema::tables()) {
        if (!names.contains(t.name)) {
            faults << QStringLiteral("缺少表 %1").arg(t.name);
        }
    }
    return faults;
}

}  // namespace

QString StoreBackup::suffixFor(Engine engine) {
    return engine == Engine::SQLite ? kEmbeddedSuffix : kServerSuffix;
}

QString StoreBackup::write(Database& db, const QString& chosen) {
    const QFileInfo info(QDir().absoluteFilePath(chosen));
    if (!info.dir().exists()) {
        throw DbError(QStringLiteral("备份目录不存在：%1").arg(info.dir().path()));
    }
    const Engine engine = db.dialect().isSQLite() ? Engine::SQLite : Engine::PostgreSQL;
    // Written under a name of its own beside the target first: a backup cut short by a power cut or a
    // full disk never stands under the chosen name.
    const QString partial = info.dir().filePath(
        QStringLiteral(".lanze-backup-%1.partial").arg(QUuid::createUuid().toString(QUuid::Id128)));
    try {
        if (engine == Engine::SQLite) {
            // Through a connection of its own: the station's lists keep statements open on the shared
            // one all day, and SQLite refuses to copy the database while any of them is running.
            maintenance::vacuumInto(*Database::open(db.target()), partial);
        } else {
            const ConnectionTarget& t = db.target();
            maintenance::runClient(QStringLiteral("pg_dump"),
                                   maintenance::serverArgs(t)
                                       << QStringLiteral("-Fc") << QStringLiteral("--no-owner")
                                       << QStringLiteral("--no-privileges")
                                       << QStringLiteral("--strict-names")
                                       // Quoted: the schema's exact name, not a pattern (capitals, ".",
                                       // "*" would name another schema or none).
                                       << QStringLiteral("-n")
                                       << QLatin1Char('"') +
                                              QString(maintenance::serverSchema(t))
                                                  .replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                              QLatin1Char('"')
                                       << QStringLiteral("-f") << partial,
                                   t);
        }
        const QStringList faults = StoreBackup::faults(partial, engine);
        if (!faults.isEmpty()) {
            throw DbError(QStringLiteral("备份文件未通过检查：%1").arg(faults.join(QStringLiteral("；"))));
        }
        return maintenance::moveToFreeName(partial, info.absoluteFilePath(), suffixFor(engine));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

QStringList StoreBackup::faults(const QString& file, Engine engine) {
    return engine == Engine::SQLite ? embeddedFaults(file) : serverFaults(file);
}

QString StoreBackup::archiveSchema(const QString& file) {
    try {
        const auto tables = archivedTables(
            maintenance::runClient(QStringLiteral("pg_restore"), {QStringLiteral("-l"), file}, {}));
        return tables.empty() ? QString() : tables.begin()->first;
    } catch (const DbError&) {
        return {};
    }
}

qint64 StoreBackup::orderLines(Database& db) {
    Query q(db, QStringLiteral("select count(*) as cc from 产品销售开票"));
    q.exec();
    return q.next() ? q.value(QStringLiteral("cc")).toLongLong() : 0;
}

QStringList StoreBackup::backupsIn(const QString& folder) {
    // A store folder holds the store's own databases beside the operator's backups, and the daily
    // backups in a folder of their own.
    QFileInfoList found;
    const QStringList patterns{QStringLiteral("*") + kEmbeddedSuffix, QStringLiteral("*") + kServerSuffix};
    found += QDir(folder).entryInfoList(patterns, QDir::Files);
    found += QDir(QDir(folder).filePath(AutoBackup::kFolder)).entryInfoList(patterns, QDir::Files);
    std::stable_sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList files;
    for (const QFileInfo& f : found) {
        const bool storeOwn =
            f.absolutePath() == QDir(folder).absolutePath() &&
            (f.fileName() == StoreFiles::kDatabase || f.fileName() == StoreFiles::kPatchDatabase);
        if (!storeOwn) {
            files << f.absoluteFilePath();
        }
    }
    return files;
}

}  // namespace lanze
