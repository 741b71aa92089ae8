#include "settings/StoreRestore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include "board/StoreChangeWatcher.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/store/StoreGeneration.h"
#include "settings/MaintenanceTools.h"
#include "settings/StoreBackup.h"

namespace lanze {

namespace {

QString stamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

[[noreturn]] void refuse(const QStringList& faults) {
    throw DbError(StoreRestore::kRefused + QLatin1Char('\n') + faults.join(QLatin1Char('\n')));
}

// Removes the files of a scratch database (and the engine's side files) however the restore ends.
struct ScratchFiles {
    QString path;
    ~ScratchFiles() {
        for (const char* side : {"", "-wal", "-shm", "-journal"}) {
            QFile::remove(path + QLatin1String(side));
        }
    }
};

StoreRestore::Outcome restoreEmbedded(Database& live, const QString& file,
                                      const std::function<void()>& beforeReplacing) {
    const QString dir = QFileInfo(live.target().sqliteFile).absolutePath();
    // The backup is checked and used as a copy of its own beside the store, so that nothing changes
    // the file between the check and the replacement.
    ScratchFiles staging{QDir(dir).filePath(
        QStringLiteral(".lanze-restore-%1.db").arg(QUuid::createUuid().toString(QUuid::Id128)))};
    if (!QFileInfo(file).isFile() || !QFile::copy(file, staging.path)) {
        refuse({QStringLiteral("无法读取文件 %1").arg(file)});
    }
    const QStringList faults = StoreBackup::faults(staging.path, Engine::SQLite);
    if (!faults.isEmpty()) {
        refuse(faults);
    }
    StoreRestore::Outcome outcome;
    {
        ScratchFiles partial{QDir(dir).filePath(
            QStringLiteral(".lanze-safety-%1.partial").arg(QUuid::createUuid().toString(QUuid::Id128)))};
        maintenance::vacuumInto(live, partial.path);
        outcome.safetyCopy = maintenance::moveToFreeName(
            partial.path, QDir(dir).filePath(QStringLiteral("db1.恢复前-") + stamp()),
            StoreBackup::kEmbeddedSuffix);
    }
    {
        auto source = Database::open(ConnectionTarget::fromSqliteFile(staging.path));
        Transaction t(*source, Transaction::Lock::Write);
        const QString mark = StoreGeneration::renew(*source);
        t.commit();
        if (beforeReplacing) {
            beforeReplacing();
        }
        maintenance::copyPages(*source, live);
        StoreGeneration::madeHere(live, mark);
    }
    return outcome;
}

QString literal(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString identifier(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(path, f.errorString()));
    }
}

StoreRestore::Outcome restoreOnServer(Database& live, const QString& file, const QString& safetyFolder,
                                      const std::function<void()>& beforeReplacing) {
    const ConnectionTarget& t = live.target();
    const QStringList faults = StoreBackup::faults(file, Engine::PostgreSQL);
    if (!faults.isEmpty()) {
        refuse(faults);
    }
    const QString schema = maintenance::serverSchema(t);
    const QString archived = StoreBackup::archiveSchema(file);
    if (archived != schema) {
        // The archive names its schema in every statement: put in place here it would replace another
        // store's tables on the same server, not this one's.
        refuse({QStringLiteral("备份属于服务器上的另一个店铺（%1），本店铺为 %2").arg(archived, schema)});
    }
    StoreRestore::Outcome outcome;
    outcome.safetyCopy =
        StoreBackup::write(live, QDir(safetyFolder).filePath(schema + QStringLiteral("-恢复前-") + stamp()));

    QTemporaryDir work;
    if (!work.isValid()) {
        throw DbError(QStringLiteral("无法建立临时目录：%1").arg(work.errorString()));
    }
    // The schema itself stays (it may hold more than the store, and the server's own objects): only
    // its entries are left out of the archive's list.
    QByteArray list;
    for (const QByteArray& line :
         maintenance::runClient(QStringLiteral("pg_restore"), {QStringLiteral("-l"), file}, t).split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        const bool schemaEntry =
            w.size() >= 5 && !line.startsWith(';') &&
            (w.at(3) == "SCHEMA" || (w.at(4) == "-" && w.size() >= 6 && w.at(5) == "SCHEMA"));
        list += (schemaEntry ? QByteArray(";") : QByteArray()) + line + '\n';
    }
    const QString listFile = work.filePath(QStringLiteral("list"));
    writeFile(listFile, list);
    const QString body = work.filePath(QStringLiteral("body.sql"));
    maintenance::runClient(QStringLiteral("pg_restore"),
                           {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                            QStringLiteral("-L"), listFile, QStringLiteral("-f"), body, file},
                           t);

    const QString s = literal(schema);
    // Everything of the store's schema goes before the archive's statements make it again: tables
    // (their indexes, sequences and triggers with them), then views and sequences of no table, and
    // functions.
    const QString pre =
        QStringLiteral(
            "set client_min_messages = warning;\n"
            "set search_path to %1;\n"
            // Other stations' exclusive work (upgrade, collections) waits for the restore.
            "select pg_advisory_xact_lock(hashtext('lanze-exclusive:' || current_schema()));\n"
            "do $lanze$ declare r record; begin\n"
            "  for r in select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace\n"
            "           where n.nspname = %2 and c.relkind in ('r', 'p') loop\n"
            "    execute format('drop table if exists %I.%I cascade', %2, r.relname);\n"
            "  end loop;\n"
            "  for r in select c.relname, c.relkind from pg_class c join pg_namespace n on n.oid = "
            "c.relnamespace\n"
            "           where n.nspname = %2 and c.relkind in ('v', 'm', 'S') loop\n"
            "    execute format('drop %s if exists %I.%I cascade', case r.relkind when 'v' then 'view' when "
            "'m' "
            "then 'materialized view' else 'sequence' end, %2, r.relname);\n"
            "  end loop;\n"
            "  for r in select p.oid::regprocedure as f from pg_proc p join pg_namespace n on n.oid = "
            "p.pronamespace where n.nspname = %2 loop\n"
            "    execute 'drop function if exists ' || r.f::text || ' cascade';\n"
            "  end loop;\n"
            "end $lanze$;\n")
            .arg(identifier(schema), s);
    // After the archive's statements, still in the same transaction: every table and column the program
    // needs must be there, or nothing is committed; then the new mark and the other stations' notice.
    QString post = QStringLiteral("set search_path to %1;\n").arg(identifier(schema));
    // Names as the program writes them in its statements (unquoted: the server folds them as it does there).
    for (const TableDef& table : Schema::tables()) {
        post += QStringLiteral("select %1 from %2 limit 0;\n")
                    .arg(table.columnNames().join(QLatin1Char(',')), table.name);
    }
    const QString generation = StoreGeneration::kTable;
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    post +=
        QStringLiteral(
            "create table if not exists %1 (代次 varchar(50));\ndelete from %1;\n"
            "insert into %1 (代次) values (%2);\nnotify %3;\n")
            .arg(identifier(generation), literal(mark), identifier(StoreChangeWatcher::channelName(live)));
    const QString preFile = work.filePath(QStringLiteral("pre.sql"));
    const QString postFile = work.filePath(QStringLiteral("post.sql"));
    writeFile(preFile, pre.toUtf8());
    writeFile(postFile, post.toUtf8());
    if (beforeReplacing) {
        beforeReplacing();
    }
    maintenance::runClient(QStringLiteral("psql"),
                           maintenance::serverArgs(t)
                               << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-v")
                               << QStringLiteral("ON_ERROR_STOP=1") << QStringLiteral("--single-transaction")
                               << QStringLiteral("-f") << preFile << QStringLiteral("-f") << body
                               << QStringLiteral("-f") << postFile,
                           t);
    StoreGeneration::madeHere(live, mark);
    return outcome;
}

}  // namespace

StoreRestore::Outcome StoreRestore::restore(Database& live, const QString& file, const QString& safetyFolder,
                                            const std::function<void()>& beforeReplacing) {
    if (live.transactionDepth() > 0) {
        throw DbError(QStringLiteral("事务进行中，不能恢复数据"));
    }
    Outcome outcome = live.dialect().isSQLite() ? restoreEmbedded(live, file, beforeReplacing)
                                                : restoreOnServer(live, file, safetyFolder, beforeReplacing);
    outcome.orderLines = StoreBackup::orderLines(live);
    return outcome;
}

}  // namespace lanze
