/*
 * Runs the built admin program as a child process against SQLite folders and, when LANZE_TEST_PG
 * is set, against server schemas, then checks its exit codes and output. The tests cover creating,
 * checking and upgrading a store, refusing a second create, usage errors, a dropped table, bad
 * server addresses whose passwords must never appear, and an index page damaged on disk. Each run
 * comes back as a CliRun through the admin helper.
 */
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "core/db/Query.h"
#include "tests/support/BadServerUris.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestStore.h"

using namespace lanze;

namespace {
struct CliRun {
    int status;
    QString out;
    QString err;
};

// Waits up to 120 s. A run that crashed gets status -1 instead of an exit code.
CliRun admin(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(LANZE_ADMIN), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
}  // namespace

TEST(AdminCli, CreateThenCheckAFolderReportsNothingMissing) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("shop"));
    CliRun created =
        admin({QStringLiteral("create"), dir, QStringLiteral("--admin-password"), QStringLiteral("pw")});
    ASSERT_EQ(created.status, 0) << created.err.toStdString();
    CliRun checked = admin({QStringLiteral("check"), dir});
    EXPECT_EQ(checked.status, 0) << checked.out.toStdString();
    // The check's output must not contain the text it uses to report a missing table.
    EXPECT_FALSE(checked.out.contains(QStringLiteral("缺少")));

    CliRun twice = admin({QStringLiteral("create"), dir});
    EXPECT_NE(twice.status, 0);
    EXPECT_FALSE(twice.err.isEmpty());

    CliRun upgraded = admin({QStringLiteral("upgrade"), dir});
    EXPECT_EQ(upgraded.status, 0) << upgraded.err.toStdString();
}

TEST(AdminCli, CheckListsMissingTablesAndBadArgumentsFailClearly) {
    QTemporaryDir tmp;
    ASSERT_EQ(admin({QStringLiteral("create"), tmp.path()}).status, 0);
    {
        // The table is dropped over a direct SQLite connection that closes at the end of this
        // block, before the admin program opens the file.
        auto db = Database::open(
            ConnectionTarget::fromSqliteFile(QDir(tmp.path()).filePath(QStringLiteral("db1.db"))));
        db->execute(QStringLiteral("drop table 区域"));
    }
    CliRun checked = admin({QStringLiteral("check"), tmp.path()});
    EXPECT_EQ(checked.status, 1);
    EXPECT_TRUE(checked.out.contains(QStringLiteral("缺少表 区域")));

    // Exit code 2 covers usage errors: no command, an unknown command, or an option with no value.
    // A missing folder or an unreachable server only has to fail with some non-zero code.
    EXPECT_EQ(admin({}).status, 2);
    EXPECT_EQ(admin({QStringLiteral("frobnicate")}).status, 2);
    EXPECT_EQ(admin({QStringLiteral("create"), tmp.path(), QStringLiteral("--admin-password")}).status, 2);
    EXPECT_NE(admin({QStringLiteral("check"), QStringLiteral("/nonexistent/shop")}).status, 0);
    // Port 1 on the local host gives an address where the connection fails.
    EXPECT_NE(admin({QStringLiteral("check"), QStringLiteral("postgresql://nobody@127.0.0.1:1/none")}).status,
              0);
}

TEST(AdminCli, CreateAndCheckOnAServerDatabase) {
    if (lanze::test::serverUri().isEmpty()) {
        GTEST_SKIP() << "LANZE_TEST_PG is not set: no PostgreSQL server for this run";
    }
    lanze::test::ScratchDatabase empty(Engine::PostgreSQL);
    // ScratchDatabase has already made this schema, so the create goes into an existing, empty
    // schema.
    const QString uri = lanze::test::serverUri() + QStringLiteral("?schema=") + empty.target().schema;
    CliRun created = admin({QStringLiteral("create"), QStringLiteral("--database"), uri});
    ASSERT_EQ(created.status, 0) << created.err.toStdString();
    CliRun checked = admin({QStringLiteral("check"), uri});
    EXPECT_EQ(checked.status, 0) << checked.out.toStdString();
    EXPECT_NE(admin({QStringLiteral("create"), QStringLiteral("--database"), uri}).status, 0);

    // A schema that is not there yet is made for the new store.
    const QString fresh = QStringLiteral("t_new_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString freshUri = lanze::test::serverUri() + QStringLiteral("?schema=") + fresh;
    CliRun inNewSchema = admin({QStringLiteral("create"), QStringLiteral("--database"), freshUri});
    EXPECT_EQ(inNewSchema.status, 0) << inNewSchema.err.toStdString();
    EXPECT_EQ(admin({QStringLiteral("check"), freshUri}).status, 0);
    // The fresh schema does not belong to a ScratchDatabase, so it is dropped here by hand, over a
    // connection with no schema set.
    Database::open(ConnectionTarget::fromServerUri(lanze::test::serverUri()))
        ->execute(QStringLiteral("drop schema %1 cascade").arg(fresh));
}

TEST(AdminCli, ABadOrUnreachableServerAddressNeverShowsItsPassword) {
    for (const QString& uri : lanze::test::badServerUris()) {
        for (const QStringList& args : {
                 QStringList{QStringLiteral("check"), uri},
                 QStringList{QStringLiteral("upgrade"), uri},
                 QStringList{QStringLiteral("generate"), uri, QStringLiteral("--days"), QStringLiteral("1")},
                 QStringList{QStringLiteral("create"), QStringLiteral("--database"), uri},
             }) {
            // Names the command in any failure message, since each address goes through all four
            // commands.
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
            const CliRun r = admin(args);
            EXPECT_NE(r.status, 0);
            EXPECT_FALSE(r.err.isEmpty());
            EXPECT_FALSE(lanze::test::showsPassword(r.out + r.err)) << (r.out + r.err).toStdString();
        }
    }
}

TEST(AdminCli, CheckReportsADamagedIndexPage) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("shop"));
    ASSERT_EQ(admin({QStringLiteral("create"), dir}).status, 0);
    const CliRun intact = admin({QStringLiteral("check"), dir});
    EXPECT_EQ(intact.status, 0) << intact.out.toStdString();
    EXPECT_TRUE(intact.out.contains(QStringLiteral("数据库结构完整")));

    // damageIndexPage needs the file closed by every connection, and the admin runs before this
    // point have already exited.
    ASSERT_FALSE(lanze::test::damageIndexPage(QDir(dir).filePath(QStringLiteral("db1.db"))).isEmpty());
    const CliRun damaged = admin({QStringLiteral("check"), dir});
    // Exit code 1 here is the check's finding, as with the dropped table, not a usage error.
    EXPECT_EQ(damaged.status, 1) << damaged.out.toStdString() << damaged.err.toStdString();
    EXPECT_TRUE(damaged.out.contains(QStringLiteral("损坏"))) << damaged.out.toStdString();
    EXPECT_FALSE(damaged.out.contains(QStringLiteral("数据库结构完整")));
}
