/*
 * Tests the command-table upgrade. It runs each row whose version number lies strictly above the
 * one recorded in the store's 版本号 table, in stored order, then raises the recorded version and
 * never lowers it. The fixture makes a separate patch database in the store folder. addCommand
 * fills its 命令表, and runPatch hands it to the upgrade with an empty shipped list, so only those
 * rows count. Further cases cover the shipped table, failed and transaction-ending rows, index
 * repair and the sign-in fixups. Free-standing tests check the statement scanner and version
 * parsing.
 */
#include <gtest/gtest.h>
#include <QDir>

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/store/CommandTableUpgrade.h"
#include "core/store/StoreCheck.h"
#include "core/store/StoreCreator.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using lanze::test::TestStore;

class CommandTableUpgradeTest : public lanze::test::StoreTest {
  protected:
    // The base SetUp may skip the test when its engine is unavailable, and a skip there does not
    // stop this override. The early return keeps it from touching a store that was never made.
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The patch database sits beside the store's own files, and its path is what runPatch
        // passes to the upgrade.
        patchFile = QDir(store->folder()).filePath(QStringLiteral("buding.db"));
        StoreCreator::createPatchDatabase(patchFile);
        // A connection of its own, so rows written by addCommand are on disk when the upgrade
        // opens the file itself.
        patch = Database::open(ConnectionTarget::fromSqliteFile(patchFile));
    }
    // Versions go in as the text they were written with, dots and all.
    void addCommand(const QString& version, const QString& sql) {
        // The version is bound as text, so dotted forms such as "7.0" reach the upgrade unchanged
        // and are only turned into numbers there (70 in that case).
        Query(*patch, QStringLiteral("insert into 命令表 (版本号, sql语句) values (:v, :s)"))
            .bindText(QStringLiteral("v"), version)
            .bindText(QStringLiteral("s"), sql)
            .exec();
    }
    void setVersion(qint64 v) {
        // No where clause, so every row changes. A new store holds exactly one row in 版本号, as the
        // creator test checks.
        Query(db(), QStringLiteral("update 版本号 set 版本号=:v")).bindInteger(QStringLiteral("v"), v).exec();
    }
    // The hand-delivered rows alone: the shipped table is tested on its own below.
    CommandTableUpgrade::Result runPatch() { return CommandTableUpgrade::run(db(), patchFile, {}); }
    qint64 version() {
        Query q(db(), QStringLiteral("select * from 版本号"));
        // EXPECT rather than ASSERT, because an ASSERT cannot end the test from a helper that
        // returns a value. On failure the test goes on with whatever integer() gives.
        EXPECT_TRUE(q.first());
        return q.integer(QStringLiteral("版本号"));
    }
    // No order by: the tests compare against insertion order, which is the order the rows come
    // back in here.
    QStringList regions() {
        QStringList out;
        Query q(db(), QStringLiteral("select 区域 from 区域"));
        q.exec();
        while (q.next()) {
            out << q.text(QStringLiteral("区域"));
        }
        return out;
    }
    // The name is pasted between single quotes, so it must not itself contain a quote; every name
    // used here contains none.
    QString insertRegion(const QString& name) {
        return QStringLiteral("insert into 区域 (区域) values ('%1')").arg(name);
    }

    QString patchFile;
    std::unique_ptr<Database> patch;
};

// The first row's dotted version reduces to exactly the recorded number, so it does not run. The
// other three are above it, and two share one number; those two run in the order they were stored.
// The version ends at that shared number.
TEST_P(CommandTableUpgradeTest, RunsRowsAboveTheRecordedVersionInStoredOrderAndRaisesIt) {
    setVersion(20101201);
    addCommand(QStringLiteral("2010.12.01"), insertRegion(QStringLiteral("已执行过")));  // not above
    addCommand(QStringLiteral("20101202"), insertRegion(QStringLiteral("东区")));
    addCommand(QStringLiteral("2010.12.03"), insertRegion(QStringLiteral("西区")));
    addCommand(QStringLiteral("20101203"),
               insertRegion(QStringLiteral("南区")));  // same version, stored later
    const auto r = runPatch();
    EXPECT_EQ(r.executed, 3);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(regions(),
              (QStringList{QStringLiteral("东区"), QStringLiteral("西区"), QStringLiteral("南区")}));
    EXPECT_EQ(version(), 20101203);
}

// The alter fails because the column already exists. It still counts toward the version, so the
// recorded version moves past it to 2 and no later start retries it.
TEST_P(CommandTableUpgradeTest, AFailingStatementIsSkippedForGoodAndLaterRowsStillRun) {
    setVersion(0);
    addCommand(QStringLiteral("1"),
               QStringLiteral("alter table 区域 add column 区域 text"));  // exists already
    addCommand(QStringLiteral("2"), insertRegion(QStringLiteral("北区")));
    const auto r = runPatch();
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.executed, 1);
    EXPECT_EQ(version(), 2);
    // The next start finds nothing above version 2: the failed row is not retried.
    const auto again = runPatch();
    EXPECT_EQ(again.executed + again.failed, 0);
    EXPECT_EQ(regions(), QStringList{QStringLiteral("北区")});
}

// Only versions strictly greater than the recorded one run, so an equal row neither executes nor
// changes anything.
TEST_P(CommandTableUpgradeTest, EqualVersionRunsNothingAndKeepsTheVersion) {
    setVersion(5);
    addCommand(QStringLiteral("5"), insertRegion(QStringLiteral("不该执行")));
    const auto r = runPatch();
    EXPECT_EQ(r.executed + r.failed, 0);
    EXPECT_EQ(version(), 5);
    EXPECT_TRUE(regions().isEmpty());
}

// With no patch rows and an empty shipped list, the result flags the empty table and the version
// is left as it was.
TEST_P(CommandTableUpgradeTest, EmptyCommandTableKeepsTheRecordedVersion) {
    setVersion(7);
    const auto r = runPatch();
    EXPECT_TRUE(r.commandTableEmpty);
    EXPECT_EQ(version(), 7);
}

// The recorded version is taken as a floor. A patch whose rows all lie below it runs nothing, and
// later rows are compared against that floor, not against the patch's own older rows.
TEST_P(CommandTableUpgradeTest, AnOlderCommandTableNeverLowersTheRecordedVersion) {
    // Another station already brought the shared store to version 9; this one still has an older table.
    setVersion(9);
    addCommand(QStringLiteral("5"), insertRegion(QStringLiteral("旧补丁")));
    const auto r = runPatch();
    EXPECT_EQ(r.executed + r.failed, 0);
    EXPECT_EQ(version(), 9);

    // When the newer table arrives, only what lies above 9 runs.
    addCommand(QStringLiteral("7"), insertRegion(QStringLiteral("已执行过")));
    addCommand(QStringLiteral("10"), insertRegion(QStringLiteral("东区")));
    runPatch();
    EXPECT_EQ(regions(), QStringList{QStringLiteral("东区")});
    EXPECT_EQ(version(), 10);
}

// A path that does not exist is not an error: only the shipped table is used. Calling with two
// arguments uses the table built into the program.
TEST_P(CommandTableUpgradeTest, WithoutABudingDbTheShippedTableRunsAndNothingIsReported) {
    const QString none = patchFile + QStringLiteral(".missing");
    // The table shipped with this version: read, and runnable on a store without any buding.db.
    CommandTableUpgrade::Result r;
    ASSERT_NO_THROW(r = CommandTableUpgrade::run(db(), none));
    EXPECT_EQ(r.failed, 0);
    // A new store already sits at the shipped version, so the shipped table finds nothing above it
    // and the version stays put.
    EXPECT_EQ(version(), CommandTableUpgrade::shippedVersion());

    setVersion(3);
    // Shipped rows carry their version as a number paired with the SQL, unlike patch rows, which
    // carry it as text.
    const CommandTableUpgrade::Rows shipped = {{5, insertRegion(QStringLiteral("随程序"))}};
    r = CommandTableUpgrade::run(db(), none, shipped);
    EXPECT_EQ(r.executed, 1);
    EXPECT_EQ(regions(), QStringList{QStringLiteral("随程序")});
    EXPECT_EQ(version(), 5);
}

// First confirms a fresh store starts at the shipped version and that the shipped rows run
// nothing. It then strips the store back by hand and expects those same rows to restore every
// piece.
TEST_P(CommandTableUpgradeTest, ANewStoreStartsAtTheShippedVersionAndTheShippedRowsBringAnOldStoreUpToIt) {
    const qint64 shipped = CommandTableUpgrade::shippedVersion();
    ASSERT_GT(shipped, 0);
    EXPECT_EQ(version(), shipped);
    const QString none = patchFile + QStringLiteral(".missing");
    CommandTableUpgrade::Result r = CommandTableUpgrade::run(db(), none);
    EXPECT_EQ(r.executed + r.failed, 0);

    // A store made before the area code, the cart headers and the modification's station columns
    // existed: the shipped rows add them, and nothing fails.
    Query::run(db(), QStringLiteral("alter table 店名 drop column 区号"));
    Query::run(db(), QStringLiteral("alter table 订单修改临时表 drop column 工作站"));
    Query::run(db(), QStringLiteral("alter table 订单修改临时表 drop column 行号"));
    Query::run(db(), QStringLiteral("drop table 购物车表头"));
    // Nor the text-message gateway address and the queue's tries.
    Query::run(db(), QStringLiteral("alter table 店名 drop column 短信网关"));
    Query::run(db(), QStringLiteral("alter table fasongneirong drop column cishu"));
    Query::run(db(), QStringLiteral("alter table fasongneirong drop column xiaci"));
    // Nor had it the order query's index on the entry time.
    const auto hasEntryTimeIndex = [this] {
        // The index lookup differs by engine: sqlite_master for SQLite, pg_indexes limited to the
        // current schema otherwise.
        Query q(db(),
                db().dialect().isSQLite()
                    ? QStringLiteral("select count(*) as n from sqlite_master where type='index' and name=:n")
                    : QStringLiteral("select count(*) as n from pg_indexes where schemaname = "
                                     "current_schema() and indexname=:n"));
        q.bindText(QStringLiteral("n"), QStringLiteral("ix_订单_开单日期时间"));
        // If first() finds no row, the && short-circuits and the index counts as absent.
        return q.first() && q.integer(QStringLiteral("n")) == 1;
    };
    ASSERT_TRUE(hasEntryTimeIndex());
    Query::run(db(), QStringLiteral("drop index ix_订单_开单日期时间"));
    ASSERT_FALSE(hasEntryTimeIndex());
    // Confirms the drops above really leave the store incomplete, so the sound() check after the
    // upgrade proves something.
    ASSERT_FALSE(StoreCheck::run(db()).missing.isEmpty());
    // Resetting to 0 puts every shipped row above the recorded version, so all of them run.
    setVersion(0);
    r = CommandTableUpgrade::run(db(), none);
    EXPECT_EQ(r.failed, 0);
    EXPECT_GT(r.executed, 0);
    EXPECT_EQ(version(), shipped);
    EXPECT_TRUE(StoreCheck::run(db()).sound());
    EXPECT_TRUE(hasEntryTimeIndex());
}

// The two phone-fragment indexes are PostgreSQL trigram indexes. The upgrade rebuilds a dropped
// one even when no command row runs, and it reports any it cannot make in fragmentIndexFailures.
TEST_P(CommandTableUpgradeTest, TheServerGetsItsPhoneFragmentIndexesAtCreationAndBackAtTheNextStart) {
    if (db().dialect().isSQLite()) {
        GTEST_SKIP() << "SQLite has no trigram index";
    }
    const auto indexCount = [this] {
        Query q(db(),
                QStringLiteral("select count(*) as n from pg_indexes where schemaname = current_schema() and "
                               "indexname in ('ix_客户_联系电话_片段', 'ix_客户_电话数字_片段')"));
        q.first();
        return q.integer(QStringLiteral("n"));
    };
    EXPECT_EQ(indexCount(), 2);
    Query::run(db(), QStringLiteral("drop index ix_客户_电话数字_片段"));
    EXPECT_EQ(indexCount(), 1);
    const auto r = runPatch();
    EXPECT_TRUE(r.fragmentIndexFailures.isEmpty())
        << r.fragmentIndexFailures.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(indexCount(), 2);
}

// Version 5 appears both in the shipped list and in the patch with the same SQL, yet it executes
// once. The count of 2 is version 5 plus version 6, and each region appears once.
TEST_P(CommandTableUpgradeTest, AHandDeliveredBudingDbAddsItsRowsAndARepeatedRowRunsOnce) {
    setVersion(3);
    const CommandTableUpgrade::Rows shipped = {{5, insertRegion(QStringLiteral("随程序"))}};
    addCommand(QStringLiteral("5"), insertRegion(QStringLiteral("随程序")));
    addCommand(QStringLiteral("6"), insertRegion(QStringLiteral("补丁")));
    const auto r = CommandTableUpgrade::run(db(), patchFile, shipped);
    EXPECT_EQ(r.executed, 2);
    EXPECT_EQ(regions(), (QStringList{QStringLiteral("随程序"), QStringLiteral("补丁")}));
    EXPECT_EQ(version(), 6);
}

// The unreadable file makes run throw DbError before any row runs, so the recorded version stays
// at 3.
TEST_P(CommandTableUpgradeTest, AnUnreadablePatchDatabaseIsReportedAndChangesNothing) {
    setVersion(3);
    QFile broken(patchFile + QStringLiteral(".broken"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is not a database");
    broken.close();
    EXPECT_THROW(CommandTableUpgrade::run(db(), broken.fileName()), DbError);
    EXPECT_EQ(version(), 3);
}

// The first run fills 排序编号 from the row's own key, gives 当前库存 a value, and marks the old
// delete-log entry with a fixed name. The second run must not overwrite a name already set.
TEST_P(CommandTableUpgradeTest, SignInFixupsFillOldColumnsOnceAndThenChangeNothing) {
    Query::run(db(), QStringLiteral("insert into 种类 (种类) values ('主食')"));
    Query::run(db(), QStringLiteral("insert into 菜单表 (名称) values ('米饭')"));
    Query::run(db(), QStringLiteral("insert into 订单删除日志 (id, 单据编号) values (1, '201012010001')"));
    SignInFixups::run(db());
    Query item(db(), QStringLiteral("select * from 菜单表"));
    ASSERT_TRUE(item.first());
    EXPECT_EQ(item.integer(QStringLiteral("排序编号")), item.integer(QStringLiteral("id")));
    EXPECT_FALSE(item.isNull(QStringLiteral("当前库存")));
    Query category(db(), QStringLiteral("select * from 种类"));
    ASSERT_TRUE(category.first());
    EXPECT_EQ(category.integer(QStringLiteral("排序编号")), category.integer(QStringLiteral("编号")));
    Query deleted(db(), QStringLiteral("select 删除人 from 订单删除日志"));
    ASSERT_TRUE(deleted.first());
    EXPECT_EQ(deleted.text(QStringLiteral("删除人")), QStringLiteral("老记录"));

    Query::run(db(), QStringLiteral("update 订单删除日志 set 删除人='张三'"));
    SignInFixups::run(db());
    Query again(db(), QStringLiteral("select 删除人 from 订单删除日志"));
    ASSERT_TRUE(again.first());
    EXPECT_EQ(again.text(QStringLiteral("删除人")), QStringLiteral("张三"));
}

namespace {
// Rows that would end, open or split the upgrade's transaction, alone or after another statement.
const QStringList& transactionRows() {
    // The forms include a comment before the keyword, mixed case with a trailing semicolon, and a
    // transaction word as the second statement after an insert.
    static const QStringList rows = {
        QStringLiteral("commit"),
        QStringLiteral("  /* 补丁 */ -- 说明\n ROLLBACK"),
        QStringLiteral("begin transaction"),
        QStringLiteral("Commit Work;"),
        QStringLiteral("end"),
        QStringLiteral("abort"),
        QStringLiteral("start transaction"),
        QStringLiteral("savepoint s1"),
        QStringLiteral("release s1"),
        QStringLiteral("prepare transaction 'x'"),
        QStringLiteral("insert into 区域 (区域) values ('不该执行'); commit"),
        QStringLiteral("insert into 区域 (区域) values ('不该执行');\n/* 再开 */ Begin"),
    };
    return rows;
}
}  // namespace

// Each pass stores an insert row and then a transaction row with the next version. For example,
// the first pass puts 区0 at version 1 and "commit" at version 2. All inserts execute, every
// transaction row is refused as failed, including the inserts bundled with one, and the version
// ends at the last number.
TEST_P(CommandTableUpgradeTest, RowsThatEndTheTransactionAreRefusedAndNothingRunsTwice) {
    setVersion(0);
    QStringList expected;
    int last = 0;
    for (const QString& row : transactionRows()) {
        expected << QStringLiteral("区%1").arg(last);
        // Pre-increment, so versions start at 1 and stay above the recorded 0.
        addCommand(QString::number(++last), insertRegion(expected.back()));
        addCommand(QString::number(++last), row);
    }
    CommandTableUpgrade::Result r;
    ASSERT_NO_THROW(r = runPatch());
    // A row that pairs an insert with commit is refused whole, so its insert is not counted here
    // and its region never appears.
    EXPECT_EQ(r.executed, transactionRows().size());
    EXPECT_EQ(r.failed, transactionRows().size());
    EXPECT_EQ(version(), last);

    // The next start finds the version raised and runs nothing again.
    CommandTableUpgrade::Result again;
    ASSERT_NO_THROW(again = runPatch());
    EXPECT_EQ(again.executed + again.failed, 0);
    EXPECT_EQ(regions(), expected);
}

// Runs every TEST_P in this fixture once per database engine.
INSTANTIATE_ENGINES(CommandTableUpgradeTest);

// The scanner only looks where a statement begins. A quoted string, a comment, a trigger, case or
// dollar-quoted body, or a word that merely contains "commit" does not count. "begin" used as a
// plain name opens no body, so a commit after it is still caught.
TEST(CommandTableRows, TransactionWordsAreFoundOnlyWhereAStatementStarts) {
    for (const QString& row : transactionRows()) {
        EXPECT_TRUE(CommandTableUpgrade::touchesTransaction(row)) << row.toStdString();
    }
    // "begin" as a plain name opens no body that could hide what follows.
    EXPECT_TRUE(
        CommandTableUpgrade::touchesTransaction(QStringLiteral("create table t (begin int); commit")));
    EXPECT_TRUE(CommandTableUpgrade::touchesTransaction(QStringLiteral("update t set begin = 1; commit")));
    for (const QString& row : {
             QStringLiteral("create trigger t after insert on 区域 begin update 区域 set 区域 = 区域; end"),
             QStringLiteral(
                 "update 区域 set 区域 = case when 1=1 then 'a' else 'b' end; update 区域 set 区域 = 'c'"),
             QStringLiteral("insert into 区域 (区域) values ('; commit')"),
             QStringLiteral("insert into \"区域\" (区域) values ('x'); -- commit"),
             QStringLiteral(
                 "create function f() returns int as $body$ begin commit; end $body$ language plpgsql"),
             QStringLiteral("alter table 区域 add column commit_time text"),
             QStringLiteral("(select 1); select 2"),
         }) {
        EXPECT_FALSE(CommandTableUpgrade::touchesTransaction(row)) << row.toStdString();
    }
}

// Dots are stripped before the text is read as a number, so "7.0" becomes 70, not 7. Empty text
// gives 0.
TEST(CommandTableVersion, DotsAreRemovedBeforeComparing) {
    EXPECT_EQ(CommandTableUpgrade::versionNumber(QStringLiteral("2010.12.01")), 20101201);
    EXPECT_EQ(CommandTableUpgrade::versionNumber(QStringLiteral("20101202")), 20101202);
    EXPECT_EQ(CommandTableUpgrade::versionNumber(QStringLiteral("")), 0);
    EXPECT_EQ(CommandTableUpgrade::versionNumber(QStringLiteral("7.0")), 70);
}
