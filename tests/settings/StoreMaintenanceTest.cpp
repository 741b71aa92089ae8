/*
 * Tests backup, restore, compaction, initialisation and the daily backup of a store on each
 * engine. Most tests compare full-table snapshots taken before and after an operation. Restores
 * and initialisations must also change the generation mark that other stations read. The crash
 * tests start the admin command-line program and kill it a measured time after it prints a start
 * marker. A fresh connection must then find either the old data or the new data as a whole, and
 * StoreCheck must pass. The helpers above the tests build the snapshots, make changes and write
 * archives for restores that must be refused.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include "board/StoreChangeWatcher.h"

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/store/DemoData.h"
#include "core/store/StoreCheck.h"
#include "core/store/StoreCreator.h"
#include "core/store/StoreFiles.h"
#include "core/store/StoreGeneration.h"
#include "core/store/WorkMode.h"
#include "settings/AutoBackup.h"
#include "settings/MaintenanceTools.h"
#include "settings/StoreBackup.h"
#include "settings/StoreCompaction.h"
#include "settings/StoreInitialisation.h"
#include "settings/StoreRestore.h"
#include "tests/support/ProcessTrials.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Every row of every table the program needs, in a fixed order, as text: two stores with equal
// snapshots hold the same data.
using Snapshot = std::vector<QStringList>;

// Each table's rows are sorted by every column in turn, so the result does not depend on the order
// in which rows were inserted or stored. A failed select is only a non-fatal expectation, so that
// table's entry then holds just its name.
Snapshot snapshot(Database& db) {
    Snapshot all;
    for (const TableDef& t : Schema::tables()) {
        QStringList order;
        // Sorting by column positions: a table of three columns gives "order by 1,2,3".
        for (size_t i = 1; i <= t.columns.size(); ++i) {
            order << QString::number(i);
        }
        QSqlQuery q(db.handle());
        q.setForwardOnly(true);
        EXPECT_TRUE(
            q.exec(QStringLiteral("select %1 from %2 order by %3")
                       .arg(t.columnNames().join(QLatin1Char(',')), t.name, order.join(QLatin1Char(',')))))
            << t.name.toStdString();
        // The table name comes first, so an empty table still leaves an entry and rows cannot move
        // between tables unnoticed.
        QStringList rows{t.name};
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c) {
                // NULL is written as <null> so it differs from an empty string. Each row's cells
                // are joined by a control character into one string.
                cells << (q.isNull(c) ? QStringLiteral("<null>") : q.value(c).toString());
            }
            rows << cells.join(QChar(0x1f));
        }
        all.push_back(rows);
    }
    return all;
}

qint64 count(Database& db, const QString& table) {
    Query q(db, QStringLiteral("select count(*) as n from %1").arg(table));
    q.exec();
    // When no row comes back the result is -1, which no real count equals, so a failed count shows
    // up in any comparison.
    return q.next() ? q.integer(QStringLiteral("n")) : -1;
}

// The orders the store holds, each as "number customer" (numbers start again each business day; the
// customer tells them apart).
QSet<QString> orderKeys(Database& db) {
    QSet<QString> keys;
    // distinct, because one order has several lines in the sales table.
    Query q(db, QStringLiteral("select distinct 单据编号, 客户编号 from 产品销售开票"));
    q.exec();
    while (q.next()) {
        keys.insert(q.text(QStringLiteral("单据编号")) + QLatin1Char(' ') +
                    q.text(QStringLiteral("客户编号")));
    }
    return keys;
}

// A small demo store: 2 days, 40 customers and 25 orders a day, enough rows for the backups and
// the crash trials to take measurable time.
void fillDemo(Database& db) {
    DemoDataOptions o;
    o.days = 2;
    o.customers = 40;
    o.ordersPerDay = 25;
    DemoData::generate(db, o);
}

// A change that makes the store differ from a backup taken before it.
void changeSomething(Database& db) {
    // The five customers with the lowest ids go, and every menu name gets a character appended, so
    // both row counts and text values differ.
    db.execute(
        QStringLiteral("delete from 客户资料 where id in (select id from 客户资料 order by id limit 5)"));
    db.execute(QStringLiteral("update 菜单表 set 名称 = 名称 || '改'"));
}

// A server archive written as the program would, but of any schema: for files the restore must refuse.
void rawDump(const ScratchDatabase& source, const QString& file) {
    const ConnectionTarget& t = source.target();
    // -Fc writes pg_dump's custom archive format, and -n limits the dump to the scratch schema.
    maintenance::runClient(QStringLiteral("pg_dump"),
                           maintenance::serverArgs(t) << QStringLiteral("-Fc") << QStringLiteral("-n")
                                                      << t.schema << QStringLiteral("-f") << file,
                           t);
}

// The texts the admin program prints at the start and end of a restore or compaction; the crash
// tests time runs and aim kills between them.
const QString kAdmin = QStringLiteral(LANZE_ADMIN);
const QString kRestoring = QStringLiteral("恢复中");
const QString kRestored = QStringLiteral("已恢复");
const QString kReplaced = QStringLiteral("已替换");
const QString kCompacting = QStringLiteral("压缩中");
// The compaction's end marker is used without surrounding whitespace, so contains() finds it in
// the captured output.
const QString kCompacted = StoreCompaction::kDone.trimmed();

void waitForClientSessions(Database& db) {
    // Waits for the store's psql sessions to end, so a snapshot is not read while a killed run's
    // client is still working.
    test::waitForSessionsOf(db, QStringLiteral("psql"));
}

// Parameterised by Engine; the store's own folder also serves as the folder for backups and safety
// copies.
class StoreMaintenanceTest : public StoreTest {
  protected:
    Engine engine() const { return GetParam(); }
    QString backupsDir() const { return store->folder(); }
    // The backup suffix depends on the engine, so expected file names are built from it and not
    // written out.
    QString suffix() const { return StoreBackup::suffixFor(engine()); }
};

}  // namespace

TEST_P(StoreMaintenanceTest, RestoreOfABackupBringsBackEveryRowAndKeepsTheReplacedData) {
    fillDemo(db());
    const Snapshot before = snapshot(db());
    const QString chosen = QDir(backupsDir()).filePath(QStringLiteral("备份"));
    // write returns the name it actually used; no file of that name exists yet, so it is the
    // chosen name plus the suffix.
    const QString file = StoreBackup::write(db(), chosen);
    EXPECT_EQ(file, chosen + suffix());
    EXPECT_TRUE(StoreBackup::faults(file, engine()).isEmpty());

    changeSomething(db());
    const Snapshot changed = snapshot(db());
    ASSERT_NE(changed, before);
    // The mark from before the restore, which the restore must replace.
    const QString markBefore = StoreGeneration::read(db());

    // The folder argument receives the safety copy of the data being replaced.
    const StoreRestore::Outcome r = StoreRestore::restore(db(), file, backupsDir());
    EXPECT_EQ(snapshot(db()), before);
    // orderLines equals the row count of the sales table after the restore.
    EXPECT_EQ(r.orderLines, count(db(), QStringLiteral("产品销售开票")));
    EXPECT_TRUE(StoreCheck::run(db()).sound());
    // Other stations see a new mark and are asked to sign in again; a second connection reads it too.
    const QString mark = StoreGeneration::read(db());
    EXPECT_FALSE(mark.isEmpty());
    EXPECT_NE(mark, markBefore);
    EXPECT_EQ(StoreGeneration::read(*store->openAnother()), mark);

    // The replaced data is a backup of its own: restoring it gives the changed store back.
    ASSERT_TRUE(QFileInfo::exists(r.safetyCopy)) << r.safetyCopy.toStdString();
    EXPECT_TRUE(StoreBackup::faults(r.safetyCopy, engine()).isEmpty());
    // Restoring the safety copy must give back the changed state, not the original one.
    StoreRestore::restore(db(), r.safetyCopy, backupsDir());
    EXPECT_EQ(snapshot(db()), changed);
}

TEST_P(StoreMaintenanceTest, OtherStationsAreAskedToSignInAgainAfterARestoreOrAnInitialisation) {
    auto otherStation = store->openAnother();
    // Both watchers poll the generation mark; the signal is expected only from the watcher on the
    // other connection.
    StoreChangeWatcher here(db());
    StoreChangeWatcher there(*otherStation);
    QSignalSpy hereReplaced(&here, &StoreChangeWatcher::storeReplaced);
    QSignalSpy thereReplaced(&there, &StoreChangeWatcher::storeReplaced);
    const QString file = StoreBackup::write(db(), QDir(backupsDir()).filePath(QStringLiteral("备份")));

    // Emptying a single group is enough to change the mark.
    StoreInitialisation::run(db(), {QStringLiteral("员工资料")});
    ASSERT_TRUE(thereReplaced.wait(5000));
    StoreRestore::restore(db(), file, backupsDir());
    EXPECT_TRUE(thereReplaced.wait(5000));
    // Exactly two signals: one for the initialisation and one for the restore.
    EXPECT_EQ(thereReplaced.size(), 2);
    // The station that did it knows already.
    QTest::qWait(2 * StoreChangeWatcher::kPollMilliseconds);
    EXPECT_EQ(hereReplaced.size(), 0);
}

TEST_P(StoreMaintenanceTest, ASecondBackupToTheSameNameKeepsBoth) {
    // The suffix is appended also to a name that ends in it already.
    const QString chosen = QDir(backupsDir()).filePath(QStringLiteral("周一") + suffix());
    const QString first = StoreBackup::write(db(), chosen);
    changeSomething(db());
    const QString second = StoreBackup::write(db(), chosen);
    EXPECT_EQ(first, chosen + suffix());
    // The second write adds " (2)" after the whole chosen name, suffix included, and then the
    // suffix again.
    EXPECT_EQ(second, QDir(backupsDir()).filePath(QStringLiteral("周一%1 (2)%1").arg(suffix())));
    EXPECT_NE(QFileInfo(first).size(), 0);
    EXPECT_TRUE(StoreBackup::faults(second, engine()).isEmpty());
    // Both files count as backups of this folder.
    EXPECT_EQ(StoreBackup::backupsIn(backupsDir()).size(), 2);
    // Nothing half-written is left beside them.
    EXPECT_EQ(QDir(backupsDir()).entryList({QStringLiteral(".lanze-*")}, QDir::Files | QDir::Hidden).size(),
              0);
}

// The board and the other windows keep statements open on the station's connection all day long.
TEST_P(StoreMaintenanceTest, BackupCompactionAndRestoreWorkWhileTheStationHoldsAStatementOpen) {
    fillDemo(db());
    // The query stays positioned on its first row for the rest of the test, so an open statement
    // holds the connection throughout.
    Query open(db(), QStringLiteral("select * from 客户资料"));
    ASSERT_TRUE(open.first());
    const QString file = StoreBackup::write(db(), QDir(backupsDir()).filePath(QStringLiteral("看板开着")));
    EXPECT_TRUE(StoreBackup::faults(file, engine()).isEmpty());
    // Compaction and restore must run without throwing while that statement is still open.
    EXPECT_NO_THROW(StoreCompaction::run(db()));
    EXPECT_NO_THROW(StoreRestore::restore(db(), file, backupsDir()));
}

TEST_P(StoreMaintenanceTest, FilesThatAreNoBackupOfThisProgramAreRefusedAndTheStoreIsUntouched) {
    fillDemo(db());
    const QDir dir(backupsDir());
    const QString good = StoreBackup::write(db(), dir.filePath(QStringLiteral("好的")));

    // A plain text file; its .txt name keeps it out of the backup count at the end.
    const QString text = dir.filePath(QStringLiteral("说明.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("这不是备份\n");
    }
    const QString truncated = dir.filePath(QStringLiteral("截断") + suffix());
    {
        QFile in(good);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(truncated);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The first half of a good backup, under a name with the right suffix.
        out.write(in.read(in.size() / 2));
    }
    // A database of another program, and a backup of this program's store that lacks a table.
    const QString foreign = dir.filePath(QStringLiteral("别的程序") + suffix());
    const QString lacking = dir.filePath(QStringLiteral("缺表") + suffix());
    {
        ScratchDatabase other(engine());
        other.db().execute(QStringLiteral("create table 账目 (编号 integer, 金额 integer)"));
        TestStore partial(engine());
        partial.db().execute(QStringLiteral("drop table 区域"));
        // On SQLite the files are database copies made with vacuumInto; on the server they are
        // pg_dump archives. The scratch databases are dropped when the block ends, and the files
        // remain.
        if (engine() == Engine::SQLite) {
            maintenance::vacuumInto(other.db(), foreign);
            maintenance::vacuumInto(partial.db(), lacking);
        } else {
            rawDump(other, foreign);
            rawDump(partial, lacking);
        }
    }
    const Snapshot before = snapshot(db());
    const QString markBefore = StoreGeneration::read(db());
    for (const QString& file :
         {text, truncated, foreign, lacking, dir.filePath(QStringLiteral("没有这个文件"))}) {
        SCOPED_TRACE(file.toStdString());
        // Each file must be rejected by faults() and by restore, which must throw DbError
        // beginning with kRefused, and it must leave both the data and the mark unchanged.
        EXPECT_FALSE(StoreBackup::faults(file, engine()).isEmpty());
        try {
            StoreRestore::restore(db(), file, backupsDir());
            // Reached only if restore returned without throwing.
            ADD_FAILURE() << "restored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(StoreRestore::kRefused)) << e.message().toStdString();
        }
        EXPECT_EQ(snapshot(db()), before);
        EXPECT_EQ(StoreGeneration::read(db()), markBefore);
    }
    try {
        // For the file lacking a table, the message names the missing table.
        StoreRestore::restore(db(), lacking, backupsDir());
        ADD_FAILURE() << "restored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("缺少表 区域"))) << e.message().toStdString();
    }
    if (engine() == Engine::SQLite) {
        // The store's own file, even named by another path, is no backup of it: restored over itself
        // it would lose what its log still holds.
        const QString live = db().target().sqliteFile;
        const QString other = dir.filePath(QStringLiteral("同一个") + suffix());
        // A symbolic link with the backup suffix gives the live file a second path.
        ASSERT_TRUE(QFile::link(live, other));
        for (const QString& file : {live, other}) {
            try {
                StoreRestore::restore(db(), file, backupsDir());
                ADD_FAILURE() << "restored over itself";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().startsWith(StoreRestore::kRefused)) << e.message().toStdString();
            }
        }
        // The link is removed; because of its suffix it would otherwise count as a backup below.
        QFile::remove(other);
        EXPECT_EQ(snapshot(db()), before);
    }
    // The four files made here and no safety copy: none is made for a refused file.
    EXPECT_EQ(StoreBackup::backupsIn(backupsDir()).size(), 4);
}

TEST_P(StoreMaintenanceTest, TheCommandLineBacksUpListsAndRefusesAsTheWindowsDo) {
    fillDemo(db());
    const QDir dir(backupsDir());
    const ProcessOutcome backup = runToEnd(
        {kAdmin, {QStringLiteral("backup"), store->location(), dir.filePath(QStringLiteral("命令行"))}});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    // The program prints the written path as its last output line.
    const QString written = backup.out.trimmed().split(QLatin1Char('\n')).last();
    EXPECT_EQ(written, dir.filePath(QStringLiteral("命令行") + suffix()));
    EXPECT_TRUE(StoreBackup::faults(written, engine()).isEmpty());

    // A store folder as shops keep it: the patch database beside the store, the daily backups in their
    // own folder. Only backups are listed, and all of them.
    {
        // An SQLite file named as the patch database, placed in the folder but not a backup.
        ScratchDatabase patch(Engine::SQLite);
        patch.db().execute(QStringLiteral("create table 补丁 (编号 integer)"));
        maintenance::vacuumInto(patch.db(), dir.filePath(StoreFiles::kPatchDatabase));
    }
    // Keeps at most 3 daily backups in their own folder inside the store folder.
    const AutoBackup::Outcome daily = AutoBackup::runIfDue(db(), store->folder(), QDate(2026, 11, 1), 3);
    ASSERT_TRUE(daily.made) << daily.message.toStdString();
    const ProcessOutcome list = runToEnd({kAdmin, {QStringLiteral("backups"), dir.path()}});
    EXPECT_EQ(list.exitCode, 0) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(written));
    EXPECT_TRUE(list.out.contains(daily.file));
    EXPECT_FALSE(list.out.contains(StoreFiles::kPatchDatabase));
    EXPECT_FALSE(list.out.contains(QStringLiteral("/db1.db")));

    // It carries the backup suffix, so the refusal depends on the file's content, not its name.
    const QString text = dir.filePath(QStringLiteral("说明") + suffix());
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("这不是备份\n");
    }
    const Snapshot before = snapshot(db());
    const ProcessOutcome refused = runToEnd({kAdmin, {QStringLiteral("restore"), store->location(), text}});
    // The run must finish rather than hang, exit with a non-zero code and report kRefused on
    // stderr.
    EXPECT_TRUE(refused.finished);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(StoreRestore::kRefused)) << refused.err.toStdString();
    EXPECT_EQ(snapshot(db()), before);
}

TEST_P(StoreMaintenanceTest, EachInitialisationGroupAloneEmptiesExactlyItsTables) {
    fillDemo(db());
    // Every table of every group holds a row, so that emptying the wrong one shows.
    const std::vector<std::pair<QString, QString>> seeds = {
        {QStringLiteral("多个地址"), QStringLiteral("(客户编号, 客户地址) values (1, '一号')")},
        {QStringLiteral("销售临时表"), QStringLiteral("(产品名称) values ('汤')")},
        {QStringLiteral("订单删除日志"), QStringLiteral("(单据编号, 删除人) values ('X1', 'admin')")},
        {QStringLiteral("采购商品类别"), QStringLiteral("(类别) values ('干货')")},
        {QStringLiteral("采购商品管理"), QStringLiteral("(名称, 类别) values ('木耳', '干货')")},
        {QStringLiteral("员工列表"), QStringLiteral("(姓名) values ('小李')")},
    };
    for (const auto& [table, values] : seeds) {
        if (count(db(), table) == 0) {
            db().execute(QStringLiteral("insert into %1 %2").arg(table, values));
        }
    }
    std::map<QString, qint64> counts;
    for (const TableDef& t : Schema::tables()) {
        counts[t.name] = count(db(), t.name);
    }
    // Any empty table in a group would hide a wrong emptying, so the test stops here if one is
    // found.
    for (const auto& g : StoreInitialisation::groups()) {
        for (const QString& table : g.tables) {
            ASSERT_GT(counts[table], 0) << table.toStdString();
        }
    }
    const Snapshot full = snapshot(db());
    // One backup of the full store, restored after each group.
    const QString whole = StoreBackup::write(db(), QDir(backupsDir()).filePath(QStringLiteral("全部")));
    for (const auto& g : StoreInitialisation::groups()) {
        SCOPED_TRACE(g.caption.toStdString());
        const QString markBefore = StoreGeneration::read(db());
        StoreInitialisation::run(db(), {g.caption});
        for (const TableDef& t : Schema::tables()) {
            // Tables of the group must hold 0 rows, and every other table must keep its count from
            // before.
            EXPECT_EQ(count(db(), t.name), g.tables.contains(t.name) ? 0 : counts[t.name])
                << t.name.toStdString();
        }
        EXPECT_NE(StoreGeneration::read(db()), markBefore);
        // Back to the full store for the next group.
        StoreRestore::restore(db(), whole, backupsDir());
        ASSERT_EQ(snapshot(db()), full);
    }
}

TEST_P(StoreMaintenanceTest, InitialisationPasswordDefaultsWhenTheTableIsEmpty) {
    // With the table empty, reading the password inserts the default row; the count of 1 after
    // both reads shows that reading adds no second row.
    db().execute(QStringLiteral("delete from 初始化密码"));
    EXPECT_EQ(StoreInitialisation::password(db()), StoreCreator::kInitialisationPassword);
    EXPECT_EQ(count(db(), QStringLiteral("初始化密码")), 1);
    db().execute(QStringLiteral("update 初始化密码 set 初始化密码 = 'abc'"));
    EXPECT_EQ(StoreInitialisation::password(db()), QStringLiteral("abc"));
    EXPECT_EQ(count(db(), QStringLiteral("初始化密码")), 1);
}

TEST_P(StoreMaintenanceTest, CompactionKeepsEveryRowAndGivesBackTheSpaceOfDeletedRows) {
    fillDemo(db());
    db().execute(QStringLiteral("delete from 来电历史记录表"));
    db().execute(
        QStringLiteral("delete from 产品销售开票 where 单据编号 in (select 单据编号 from 产品销售开票 order "
                       "by 单据编号 limit 200)"));
    if (engine() == Engine::SQLite) {
        // The checkpoint truncates the write-ahead log into the main file, so the size measured
        // next includes every page.
        db().execute(QStringLiteral("pragma wal_checkpoint(truncate)"));
    }
    // sqliteFile is read on every engine, but the size is only compared on SQLite.
    const qint64 sizeBefore = QFileInfo(db().target().sqliteFile).size();
    const Snapshot before = snapshot(db());
    StoreCompaction::run(db());
    EXPECT_EQ(snapshot(db()), before);
    // A second connection must see the same rows after the compaction.
    EXPECT_EQ(snapshot(*store->openAnother()), before);
    EXPECT_TRUE(StoreCheck::run(db()).sound());
    if (engine() == Engine::SQLite) {
        EXPECT_LT(QFileInfo(db().target().sqliteFile).size(), sizeBefore);
        // No hidden working files may remain in the store folder.
        EXPECT_EQ(
            QDir(store->folder()).entryList({QStringLiteral(".lanze-*")}, QDir::Files | QDir::Hidden).size(),
            0);
    }
}

TEST_P(StoreMaintenanceTest, RestoresKilledAnywhereLeaveTheOldDataOrTheNewWhole) {
    fillDemo(db());
    const QDir dir(backupsDir());
    const Snapshot a = snapshot(db());
    const QString fileA = StoreBackup::write(db(), dir.filePath(QStringLiteral("甲")));
    changeSomething(db());
    const Snapshot b = snapshot(db());
    const QString fileB = StoreBackup::write(db(), dir.filePath(QStringLiteral("乙")));
    // Builds an admin run that restores the given file into this store.
    const auto restore = [&](const QString& file) {
        return ProgramRun{kAdmin, {QStringLiteral("restore"), store->location(), file}};
    };
    // The kills aim within one restore's length. The shortest of a few runs counts: the first one reads
    // a cold store, and a run slowed by a busy machine would aim most kills past the restore.
    int spanMs = std::numeric_limits<int>::max();
    // The first timed run restores A over B, and the next two restore A over A; the shortest of
    // the three spans is kept.
    for (int i = 0; i < 3; ++i) {
        const TimedRun timed = timeBetweenMarkers(restore(fileA), kRestoring, kRestored);
        ASSERT_TRUE(timed.outcome.finished);
        ASSERT_EQ(timed.outcome.exitCode, 0) << timed.outcome.err.toStdString();
        spanMs = std::min(spanMs, timed.spanMs);
    }
    ASSERT_EQ(snapshot(db()), a);

    // Tracks which state the store holds; it is flipped after each trial whose restore took
    // effect.
    bool holdsA = true;
    int restored = 0;
    int kept = 0;
    int insideRestore = 0;
    const int trials = trialCount(4, 50);
    crashTrialsUntil(
        // Twice the restore's length: some kills land before the replacement's commit, some after it.
        trials, trials, 2 * spanMs + 1,
        [&](int, int delayMs) {
            // Each trial restores the backup the store does not hold now, so every outcome shows.
            const Snapshot& old = holdsA ? a : b;
            const Snapshot& wanted = holdsA ? b : a;
            const ProcessOutcome o = killAfterMarker(restore(holdsA ? fileB : fileA), kRestoring, delayMs);
            // Counts kills that landed after the start marker and before the end marker, that is,
            // inside the restore.
            insideRestore += !o.finished && o.out.contains(kRestoring) && !o.out.contains(kRestored);
            waitForClientSessions(db());
            // As a station opening the store afterwards finds it.
            auto station = store->openAnother();
            const Snapshot now = snapshot(*station);
            // The only result besides the wanted state that passes is the old one; anything else
            // fails with the run's output.
            if (now == wanted) {
                ++restored;
                holdsA = !holdsA;
            } else {
                ++kept;
                EXPECT_EQ(now, old) << "neither the old data nor the new: " << o.out.toStdString();
            }
            // Once the replacement marker has been printed, the new data must be in place.
            if (o.out.contains(kReplaced)) {
                EXPECT_EQ(now, wanted);
            }
            const StoreCheck::Result check = StoreCheck::run(*station);
            EXPECT_TRUE(check.sound()) << check.damage.join(QLatin1Char(' ')).toStdString();
        },
        [&] {
            // The trials stop once a third of the kills landed inside a restore. Kills on both
            // sides of the commit are required only when LANZE_FULL_TRIALS is set.
            const bool bothSides = kept > 0 && restored > 0;
            return insideRestore >= trials / 3 &&
                   (bothSides || !qEnvironmentVariableIsSet("LANZE_FULL_TRIALS"));
        });
    RecordProperty("restored", restored);
    RecordProperty("kept", kept);
    EXPECT_GE(insideRestore, trials / 3)
        << insideRestore << " of " << trials << " (kept " << kept << ", restored " << restored << ")";
    if (qEnvironmentVariableIsSet("LANZE_FULL_TRIALS")) {
        // Kills landed on both sides of the replacement's commit.
        EXPECT_GT(kept, 0);
        EXPECT_GT(restored, 0);
    }
}

TEST_P(StoreMaintenanceTest, CompactionsKilledAnywhereLeaveTheStoreWhole) {
    fillDemo(db());
    db().execute(QStringLiteral("delete from 来电历史记录表"));
    const Snapshot before = snapshot(db());
    const ProgramRun compact{kAdmin, {QStringLiteral("compact"), store->location()}};
    // A complete run first, to measure how long a compaction lasts between its markers.
    const TimedRun timed = timeBetweenMarkers(compact, kCompacting, kCompacted);
    ASSERT_TRUE(timed.outcome.finished);
    ASSERT_EQ(timed.outcome.exitCode, 0) << timed.outcome.err.toStdString();

    int insideCompaction = 0;
    const int trials = trialCount(4, 50);
    crashTrialsUntil(
        trials, trials, timed.spanMs,
        [&](int, int delayMs) {
            const ProcessOutcome o = killAfterMarker(compact, kCompacting, delayMs);
            // Counts kills that landed inside the compaction.
            insideCompaction += !o.finished && o.out.contains(kCompacting) && !o.out.contains(kCompacted);
            auto station = store->openAnother();
            // Compaction changes no rows, so every trial must find exactly the data from before.
            EXPECT_EQ(snapshot(*station), before) << o.out.toStdString();
            const StoreCheck::Result check = StoreCheck::run(*station);
            EXPECT_TRUE(check.sound()) << check.damage.join(QLatin1Char(' ')).toStdString();
        },
        [&] { return insideCompaction >= trials / 3; });
    EXPECT_GE(insideCompaction, trials / 3) << insideCompaction << " of " << trials;
}

TEST_P(StoreMaintenanceTest, OrdersAnotherStationSavesDuringACompactionAreAllKept) {
    fillDemo(db());
    db().execute(QStringLiteral("delete from 来电历史记录表"));
    // The cheapest row on the menu is not needed; the first menu item's name is simply the item
    // every order uses.
    Query item(db(), QStringLiteral("select 名称 from 菜单表 order by id"));
    ASSERT_TRUE(item.first());
    const QSet<QString> before = orderKeys(db());
    // One process saves 60 orders, using new customers tagged with the given text.
    const ProgramRun order{
        kAdmin,
        {QStringLiteral("order"), store->location(), QStringLiteral("--items"),
         item.text(QStringLiteral("名称")), QStringLiteral("--count"), QStringLiteral("60"),
         QStringLiteral("--new-customers"), QStringLiteral("压缩时")}};
    // Compactions one after another for as long as the orders are being saved.
    QProcess orders;
    orders.start(order.program, order.args);
    ASSERT_TRUE(orders.waitForStarted());
    int compactions = 0;
    // waitForFinished(0) checks without blocking, so compactions keep starting until the order
    // process ends.
    while (!orders.waitForFinished(0)) {
        const ProcessOutcome c = runToEnd({kAdmin, {QStringLiteral("compact"), store->location()}});
        EXPECT_EQ(c.exitCode, 0) << c.err.toStdString();
        ++compactions;
    }
    const QString out = QString::fromUtf8(orders.readAllStandardOutput());
    QSet<QString> saved;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("已保存 "))) {
            // A saved line reads "已保存 number customer ..."; fields 1 to 2 give the same "number
            // customer" key that orderKeys builds.
            saved.insert(line.section(QLatin1Char(' '), 1, 2));
        }
    }
    EXPECT_EQ(orders.exitCode(), 0) << out.toStdString() << orders.readAllStandardError().toStdString();
    EXPECT_EQ(saved.size(), 60);
    // Each compaction started while the orders were still being saved; one that made the saves wait
    // until it ended is as much a trial as several.
    EXPECT_GE(compactions, 1);
    auto station = store->openAnother();
    const QSet<QString> after = orderKeys(*station);
    // No saved order may be lost and none may appear twice or extra.
    EXPECT_EQ(after, before + saved);
    EXPECT_TRUE(StoreCheck::run(*station).sound());
}

TEST_P(StoreMaintenanceTest, TheDailyBackupIsMadeOncePerBusinessDayAndTheNewestAreKept) {
    const QDate first(2026, 11, 1);
    const AutoBackup::Outcome made = AutoBackup::runIfDue(db(), store->folder(), first, 3);
    ASSERT_TRUE(made.made) << made.message.toStdString();
    EXPECT_TRUE(StoreBackup::faults(made.file, engine()).isEmpty());
    // A second call on the same business day makes nothing.
    EXPECT_FALSE(AutoBackup::runIfDue(db(), store->folder(), first, 3).made);
    // An operator's own backup in the folder is no daily one and stays.
    const QString folder = QDir(store->folder()).filePath(AutoBackup::kFolder);
    // An operator's backup in the daily folder, under a name of its own.
    const QString own = StoreBackup::write(db(), QDir(folder).filePath(QStringLiteral("月底")));
    for (int d = 1; d <= 4; ++d) {
        // Four more business days give five daily backups in all; with 3 kept, the two oldest are
        // removed.
        ASSERT_TRUE(AutoBackup::runIfDue(db(), store->folder(), first.addDays(d), 3).made);
    }
    // Sorted by name, the operator's file comes first and the three newest daily backups follow.
    const QStringList kept = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(kept,
              (QStringList{QStringLiteral("月底") + suffix(), QStringLiteral("自动备份-20261103") + suffix(),
                           QStringLiteral("自动备份-20261104") + suffix(),
                           QStringLiteral("自动备份-20261105") + suffix()}));
    EXPECT_TRUE(QFile::exists(own));

    // A workstation leaves it to the server.
    WorkMode workstation;
    workstation.mode = WorkMode::kWorkstation;
    workstation.directory = QStringLiteral("//server/share");
    // The work mode is saved in the store folder, where runIfDue reads it.
    workstation.write(store->folder());
    const AutoBackup::Outcome none = AutoBackup::runIfDue(db(), store->folder(), first.addDays(9), 3);
    EXPECT_FALSE(none.made);
    // A workstation gets neither a backup nor a message.
    EXPECT_TRUE(none.message.isEmpty());
}

// Runs every test of this fixture once for each engine.
INSTANTIATE_ENGINES(StoreMaintenanceTest);
