/*
 * Tests for how TDM::start finds or makes its database. The cases are: a new folder that gets a
 * store, a missing moshi.ini, a server-mode file whose db1.db is absent, workstation mode pointing
 * at a folder or a PostgreSQL URI, and the buding.db upgrade step. Each test works in a
 * QTemporaryDir. writeModeFile writes moshi.ini as UTF-8, in the [section] / 值= form that start
 * reads.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/TDM.h"
#include "core/db/Query.h"
#include "core/store/StoreCreator.h"
#include "tests/support/TestStore.h"

using namespace lanze;

namespace {
// The folder is created first so the file can be opened in it. An ASSERT failing here ends only
// this helper; the calling test goes on.
void writeModeFile(const QString& dir, const QString& text) {
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath(QStringLiteral("moshi.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}
}  // namespace

TEST(TDMStart, AFolderWithoutAStoreGetsANewOneOnFirstStart) {
    QTemporaryDir tmp;
    // home is a subfolder that does not exist yet, so start has to create it.
    const QString home = QDir(tmp.path()).filePath(QStringLiteral("lanze"));
    TDM dm(home);
    const auto r = dm.start();
    ASSERT_TRUE(r.connected) << r.connectionError.toStdString();
    EXPECT_TRUE(r.createdStore);
    // Said once: where the store is and how to fill it with sample data.
    EXPECT_TRUE(dm.createdStoreText().contains(QDir::toNativeSeparators(home)));
    EXPECT_TRUE(dm.createdStoreText().contains(QStringLiteral("lanze-admin generate ") +
                                               QDir::toNativeSeparators(home)));
    EXPECT_TRUE(r.upgradeError.isEmpty()) << r.upgradeError.toStdString();
    // A newly made store holds exactly one 登陆 row.
    Query q(dm.db(), QStringLiteral("select count(*) as cc from 登陆"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.integer(QStringLiteral("cc")), 1);

    // A second TDM on the same folder must open the store the first one made, not make another.
    TDM again(home);  // the second start opens the same store
    const auto second = again.start();
    EXPECT_TRUE(second.connected);
    EXPECT_FALSE(second.createdStore);
}

TEST(TDMStart, MissingModeFileMeansServerModeOnTheLocalDatabase) {
    QTemporaryDir tmp;
    StoreCreator::createFolder(tmp.path());
    // With moshi.ini removed, start has to fall back to server mode on the folder's own database.
    QFile::remove(QDir(tmp.path()).filePath(QStringLiteral("moshi.ini")));
    TDM dm(tmp.path());
    EXPECT_TRUE(dm.start().connected);
}

TEST(TDMStart, ModeFileWhoseDatabaseIsMissingFailsWithoutMakingAnEmptyOne) {
    QTemporaryDir tmp;
    // Server mode in a folder that has only the mode file, and no db1.db.
    writeModeFile(tmp.path(), QStringLiteral("[工作模式]\n值=服务器\n"));
    TDM dm(tmp.path());
    const auto r = dm.start();
    EXPECT_FALSE(r.connected);
    EXPECT_FALSE(dm.isOpen());
    // A failed start must leave no db1.db behind.
    EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).filePath(QStringLiteral("db1.db"))));
    // The box keeps its text and shows under it why, and which moshi.ini was read.
    const QString text = dm.connectionFailureText(r);
    // The fixed failure text comes first, then a newline, then the reason.
    EXPECT_TRUE(text.startsWith(TDM::kConnectionFailed + QLatin1Char('\n')));
    EXPECT_TRUE(text.contains(QStringLiteral("数据库文件不存在：") +
                              QDir::toNativeSeparators(QDir(tmp.path()).filePath(QStringLiteral("db1.db")))))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QDir::toNativeSeparators(QDir(tmp.path()).filePath(QStringLiteral("moshi.ini")))));
}

TEST(TDMStart, WorkstationModeOpensTheServerFolderAndFailsWithoutOne) {
    QTemporaryDir server;
    StoreCreator::createFolder(server.path());
    // Each case writes its own moshi.ini into a fresh station folder.
    struct Case {
        QString mode;
        QString folder;  // empty: no 目录 section at all
        bool connects;
    } cases[] = {
        {QStringLiteral("工作站"), server.path(), true},
        {QStringLiteral("工作站"), server.path() + QStringLiteral("/"),
         true},                                           // trailing separator as written
        {QStringLiteral("工作站"), QString(), false},     // "default" names no folder
        {QStringLiteral("工做站"), server.path(), true},  // any text but 服务器 is workstation mode
        {QStringLiteral("工作站"), QStringLiteral("/nonexistent/share"), false},
    };
    for (const auto& c : cases) {
        QTemporaryDir station;
        // The 目录 section is written only when the case names a folder.
        QString ini = QStringLiteral("[工作模式]\n值=%1\n").arg(c.mode);
        if (!c.folder.isEmpty()) {
            ini += QStringLiteral("[目录]\n值=%1\n").arg(c.folder);
        }
        writeModeFile(station.path(), ini);
        TDM dm(station.path());
        const auto r = dm.start();
        EXPECT_EQ(r.connected, c.connects) << c.mode.toStdString() << " " << c.folder.toStdString();
        // Workstation mode never creates a store, whether or not it connects.
        EXPECT_FALSE(r.createdStore);
    }
}

TEST(TDMStart, UpgradesRunWithoutABudingDbAndABrokenOneIsReportedWhileStartGoesOn) {
    QTemporaryDir tmp;
    StoreCreator::createFolder(tmp.path());
    const QString patch = QDir(tmp.path()).filePath(QStringLiteral("buding.db"));
    // createFolder writes no buding.db, yet the upgrade step must still succeed.
    ASSERT_FALSE(QFileInfo::exists(patch));  // the program brings its own command table
    {
        TDM dm(tmp.path());
        const auto r = dm.start();
        EXPECT_TRUE(r.connected);
        EXPECT_TRUE(r.upgradeError.isEmpty()) << r.upgradeError.toStdString();
    }
    // A buding.db that is not a database must show up in upgradeError while start still connects.
    QFile broken(patch);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a database");
    broken.close();
    TDM dm(tmp.path());
    const auto r = dm.start();
    EXPECT_TRUE(r.connected);
    EXPECT_FALSE(r.upgradeError.isEmpty());
}

TEST(TDMStart, WorkstationModeAcceptsAServerUri) {
    // Without a server URI from the test support, the test is skipped.
    if (lanze::test::serverUri().isEmpty()) {
        GTEST_SKIP() << "LANZE_TEST_PG is not set: no PostgreSQL server for this run";
    }
    lanze::test::TestStore store(Engine::PostgreSQL);
    QTemporaryDir station;
    // The folder value is the server URI with ?schema= and the test store's schema appended.
    writeModeFile(station.path(), QStringLiteral("[工作模式]\n值=工作站\n[目录]\n值=%1?schema=%2\n")
                                      .arg(lanze::test::serverUri(), store.target().schema));
    TDM dm(station.path());
    const auto r = dm.start();
    ASSERT_TRUE(r.connected) << r.connectionError.toStdString();
    Query q(dm.db(), QStringLiteral("select count(*) as cc from 登陆"));
    ASSERT_TRUE(q.first());
    // The opened store is expected to hold one 登陆 row, as a newly made store does.
    EXPECT_EQ(q.integer(QStringLiteral("cc")), 1);
}
