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
#include "core/db/Query.h"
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

qint64 dataVersion(Database& db) {
    // Changes whenever another connection commits to the store.
    Query q(db, QStringLiteral("select data_version as v from pragma_data_version()"));
    q.exec();
    return q.next() ? q.integer(QStringLiteral("v")) : -1;
}

StoreRestore::Outcome restoreEmbedded(Database& live, const QString& file,
                                      const std::function<void()>& beforeReplacing,
                                      const std::function<void()>& afterReplacing) {
    const QString dir = QFileInfo(live.target().sqliteFile).absolutePath();
    maintenance::removeStaleScratch(dir);
    const QString chosen = QFileInfo(file).canonicalFilePath();
    if (!chosen.isEmpty() && chosen == QFileInfo(live.target().sqliteFile).canonicalFilePath()) {
        refuse({QStringLiteral("所选文件就是正在使用的数据库")});
    }
    // The backup is checked and used as a copy of its own beside the store, so that nothing changes
    // the file between the check and the replacement. Its log goes with it: a copied store whose
    // latest commits still lie in the log beside it is restored with them.
    ScratchFiles staging{QDir(dir).filePath(
        QStringLiteral(".lanze-restore-%1.db").arg(QUuid::createUuid().toString(QUuid::Id128)))};
    if (!QFileInfo(file).isFile() || !QFile::copy(file, staging.path) ||
        (QFileInfo::exists(file + QStringLiteral("-wal")) &&
         !QFile::copy(file + QStringLiteral("-wal"), staging.path + QStringLiteral("-wal")))) {
        refuse({QStringLiteral("无法读取文件 %1").arg(file)});
    }
    const QStringList faults = StoreBackup::faults(staging.path, Engine::SQLite);
    if (!faults.isEmpty()) {
        refuse(faults);
    }
    StoreRestore::Outcome outcome;
    auto source = Database::open(ConnectionTarget::fromSqliteFile(staging.path));
    {
        Transaction t(*source, Transaction::Lock::Write);
        const QString mark = StoreGeneration::renew(*source);
        t.commit();
        // The replacement goes through a connection of its own, so that statements still open on the
        // station's shared connection cannot make it fail.
        auto dest = Database::open(live.target());
        // The safety copy must hold what is replaced: a commit another station makes between its start
        // and the replacement makes it be written again.
        ScratchFiles partial{QDir(dir).filePath(
            QStringLiteral(".lanze-safety-%1.partial").arg(QUuid::createUuid().toString(QUuid::Id128)))};
        for (int attempt = 0;; ++attempt) {
            if (attempt == 20) {
                throw DbError(QStringLiteral("其他站点一直在写入数据，请稍后再恢复"));
            }
            const qint64 version = dataVersion(*dest);
            maintenance::vacuumInto(*dest, partial.path);
            outcome.safetyCopy = maintenance::moveToFreeName(
                partial.path, QDir(dir).filePath(QStringLiteral("db1.恢复前-") + stamp()),
                StoreBackup::kEmbeddedSuffix);
            if (attempt == 0 && beforeReplacing) {
                beforeReplacing();
            }
            if (dataVersion(*dest) == version) {
                break;
            }
            QFile::remove(outcome.safetyCopy);
        }
        maintenance::copyPages(*source, *dest);
        StoreGeneration::madeHere(live, mark);
        if (afterReplacing) {
            afterReplacing();
        }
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
                                      const std::function<void()>& beforeReplacing,
                                      const std::function<void()>& afterReplacing) {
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
            // A station holding a table open in a transaction is not waited for without end.
            "set local lock_timeout = '30s';\n"
            "do $lanze$ declare r record; begin\n"
            "  for r in select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace\n"
            "           where n.nspname = %2 and c.relkind in ('r', 'p') and %3 loop\n"
            "    execute format('drop table if exists %I.%I cascade', %2, r.relname);\n"
            "  end loop;\n"
            "  for r in select c.relname, c.relkind from pg_class c join pg_namespace n on n.oid = "
            "c.relnamespace\n"
            "           where n.nspname = %2 and c.relkind in ('v', 'm', 'S') and %3 loop\n"
            "    execute format('drop %s if exists %I.%I cascade', case r.relkind when 'v' then 'view' when "
            "'m' "
            "then 'materialized view' else 'sequence' end, %2, r.relname);\n"
            "  end loop;\n"
            "  for r in select p.oid::regprocedure as f from pg_proc p join pg_namespace n on n.oid = "
            "p.pronamespace\n"
            "           where n.nspname = %2 and p.prokind = 'f' and %4 loop\n"
            "    execute 'drop function if exists ' || r.f::text || ' cascade';\n"
            "  end loop;\n"
            "end $lanze$;\n")
            .arg(identifier(schema), s,
                 // An extension's objects (amcheck, pgcrypto, ...) are the server's, not the store's.
                 QStringLiteral(
                     "not exists (select 1 from pg_depend d where d.objid = c.oid and d.deptype = 'e')"),
                 QStringLiteral(
                     "not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')"));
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
    try {
        maintenance::runClient(QStringLiteral("psql"),
                               maintenance::serverArgs(t)
                                   << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-v")
                                   << QStringLiteral("ON_ERROR_STOP=1") << QStringLiteral("-v")
                                   << QStringLiteral("VERBOSITY=verbose")
                                   << QStringLiteral("--single-transaction") << QStringLiteral("-f")
                                   << preFile << QStringLiteral("-f") << body << QStringLiteral("-f")
                                   << postFile,
                               t);
    } catch (const DbError& e) {
        // 55P03: the lock timeout above ran out.
        if (e.message().contains(QLatin1String("55P03"))) {
            throw DbError(QStringLiteral("其他站点正在使用数据，请让各站点退出正在进行的操作后再恢复"));
        }
        throw;
    }
    StoreGeneration::madeHere(live, mark);
    if (afterReplacing) {
        afterReplacing();
    }
    return outcome;
}

}  // namespace

StoreRestore::Outcome StoreRestore::restore(Database& live, const QString& file, const QString& safetyFolder,
                                            const std::function<void()>& beforeReplacing,
                                            const std::function<void()>& afterReplacing) {
    if (live.transactionDepth() > 0) {
        throw DbError(QStringLiteral("事务进行中，不能恢复数据"));
    }
    Outcome outcome = live.dialect().isSQLite()
                          ? restoreEmbedded(live, file, beforeReplacing, afterReplacing)
                          : restoreOnServer(live, file, safetyFolder, beforeReplacing, afterReplacing);
    outcome.orderLines = StoreBackup::orderLines(live);
    return outcome;
}

}  // namespace lanze
