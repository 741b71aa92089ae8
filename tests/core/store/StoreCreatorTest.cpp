/*
 * Tests StoreCreator. It fills a new database with every table, the rows it needs and an
 * administrator. It lays out a store folder through a staging folder and a lock file, then moves
 * it into place. A later start either discards or finishes an interrupted creation, depending on
 * whether the staged store was marked ready.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/store/StoreCreator.h"
#include "core/store/WorkMode.h"
#include "core/types/PasswordDigest.h"
#include "tests/support/TestStore.h"

using namespace lanze;

class StoreCreatorTest : public lanze::test::EngineTest {};

// The administrator signs in with the digest of the default password, has 管理员 rights, and has each
// of Right1 to Right9 filled with 31 '1' characters.
TEST_P(StoreCreatorTest, NewStoreHasEveryTableTheRowsItNeedsAndTheAdministrator) {
    lanze::test::TestStore store(GetParam());
    Database& db = store.db();
    EXPECT_TRUE(Schema::missing(db).isEmpty()) << Schema::missing(db).join(QLatin1Char('\n')).toStdString();

    Query admin(db, QStringLiteral("select * from 登陆 where 用户=:nm and 密码=:ps"));
    admin.bindText(QStringLiteral("nm"), QStringLiteral("admin"))
        .bindText(QStringLiteral("ps"), passwordDigest(QStringLiteral("123456")));
    ASSERT_TRUE(admin.first());
    EXPECT_EQ(admin.text(QStringLiteral("权限")), QStringLiteral("管理员"));
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(admin.text(QStringLiteral("Right%1").arg(i)), QString(31, QLatin1Char('1')));
    }

    // Each of these tables must hold exactly one row.
    for (const char* table :
         {"串口编号", "来电路数", "录音设备", "颜色显示", "店名", "初始化密码", "版本号"}) {
        Query q(db, QStringLiteral("select count(*) as cc from %1").arg(QString::fromUtf8(table)));
        ASSERT_TRUE(q.first());
        EXPECT_EQ(q.integer(QStringLiteral("cc")), 1) << table;
    }
    Query port(db, QStringLiteral("select 编号 from 串口编号"));
    ASSERT_TRUE(port.first());
    EXPECT_EQ(port.integer(QStringLiteral("编号")), 0);
    Query shop(db, QStringLiteral("select * from 店名"));
    ASSERT_TRUE(shop.first());
    EXPECT_EQ(shop.money(QStringLiteral("积分规则")), Money::fromYuan(1));
    EXPECT_EQ(shop.text(QStringLiteral("退菜规则")), QStringLiteral("任意"));
    Query bands(db, QStringLiteral("select count(*) as cc from 点餐时间统计临时表"));
    ASSERT_TRUE(bands.first());
    EXPECT_EQ(bands.integer(QStringLiteral("cc")), 24);

    EXPECT_THROW(StoreCreator::createDatabase(db), DbError);  // never twice into one database
}

TEST_P(StoreCreatorTest, SchemaCheckNamesWhatIsMissing) {
    lanze::test::TestStore store(GetParam());
    Query::run(store.db(), QStringLiteral("drop table 风味"));
    const QStringList missing = Schema::missing(store.db());
    EXPECT_EQ(missing, QStringList{QStringLiteral("表 风味")});
}

INSTANTIATE_ENGINES(StoreCreatorTest);

// A new folder gets db1.db and a mode file that reads as server mode, but no buding.db or
// cysz.ini. Once created, the folder is no longer unused, and a second creation throws.
TEST(StoreFolder, CreateLaysDownModeFileAndDatabase) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("新店"));
    ASSERT_TRUE(StoreCreator::isUnusedFolder(dir));
    StoreCreator::createFolder(dir, QStringLiteral("secret"));
    const QDir d(dir);
    EXPECT_TRUE(QFileInfo(d.filePath(QStringLiteral("db1.db"))).isFile());
    // The upgrade command table comes with the program: a new store needs no buding.db.
    EXPECT_FALSE(QFileInfo::exists(d.filePath(QStringLiteral("buding.db"))));
    EXPECT_FALSE(QFileInfo::exists(d.filePath(QStringLiteral("cysz.ini"))));
    EXPECT_TRUE(WorkMode::read(dir).isServer());
    EXPECT_FALSE(StoreCreator::isUnusedFolder(dir));
    EXPECT_THROW(StoreCreator::createFolder(dir), DbError);

    auto db = Database::open(WorkMode::read(dir).databaseTarget(dir));
    Query q(*db, QStringLiteral("select 密码 from 登陆 where 用户='admin'"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("密码")), passwordDigest(QStringLiteral("secret")));
}

namespace {
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
}  // namespace

// A staging folder without the ready marker holds an unchecked build. It is thrown away, a full
// store is built again, and both the staging folder and the lock file are gone afterwards.
TEST(StoreFolder, ACreationCutOffBeforeItsStoreWasCheckedIsStartedAgain) {
    QTemporaryDir tmp;
    const QString staging = QDir(tmp.path()).filePath(StoreCreator::kStagingFolder);
    ASSERT_TRUE(QDir().mkpath(staging));
    QFile half(QDir(staging).filePath(QStringLiteral("db1.db")));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write("half a database");
    half.close();

    EXPECT_TRUE(StoreCreator::isUnusedFolder(tmp.path()));
    StoreCreator::createFolder(tmp.path());
    auto db = Database::open(WorkMode::read(tmp.path()).databaseTarget(tmp.path()));
    EXPECT_TRUE(Schema::missing(*db).isEmpty());
    EXPECT_FALSE(entries(tmp.path()).contains(StoreCreator::kStagingFolder));
    EXPECT_FALSE(entries(tmp.path()).contains(StoreCreator::kLockFile));
}

// The staged store carries the ready marker, so creation finishes moving it rather than
// rebuilding. The administrator password is the one the staged store was built with, which proves
// it.
TEST(StoreFolder, ACreationCutOffWhileMovingIntoPlaceIsFinished) {
    // A whole store, built and checked in the staging folder, of which only moshi.ini had been moved.
    QTemporaryDir built;
    StoreCreator::createFolder(built.path(), QStringLiteral("pw"));
    QTemporaryDir tmp;
    const QDir staging(QDir(tmp.path()).filePath(StoreCreator::kStagingFolder));
    ASSERT_TRUE(QDir().mkpath(staging.path()));
    for (const QString& name : entries(built.path())) {
        ASSERT_TRUE(QFile::rename(QDir(built.path()).filePath(name), staging.filePath(name)))
            << name.toStdString();
    }
    QFile ready(staging.filePath(QStringLiteral("ready")));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    ASSERT_TRUE(QFile::rename(staging.filePath(QStringLiteral("moshi.ini")),
                              QDir(tmp.path()).filePath(QStringLiteral("moshi.ini"))));

    EXPECT_TRUE(StoreCreator::isUnusedFolder(tmp.path()));
    EXPECT_EQ(StoreCreator::createFolderIfUnused(tmp.path()), StoreCreator::FirstStart::Created);
    auto db = Database::open(WorkMode::read(tmp.path()).databaseTarget(tmp.path()));
    Query q(*db, QStringLiteral("select 密码 from 登陆 where 用户='admin'"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("密码")),
              passwordDigest(QStringLiteral("pw")));  // the store that was built
    EXPECT_FALSE(entries(tmp.path()).contains(StoreCreator::kStagingFolder));
}

// A folder holding a file the creator did not make is refused with DbError, and it is left with
// exactly that file.
TEST(StoreFolder, AFolderWithOtherFilesIsRefusedAndKeepsOnlyItsOwnFiles) {
    QTemporaryDir tmp;
    QFile settings(QDir(tmp.path()).filePath(QStringLiteral("cysz.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[换肤]\n类型=是\n");
    settings.close();
    EXPECT_FALSE(StoreCreator::isUnusedFolder(tmp.path()));
    EXPECT_THROW(StoreCreator::createFolder(tmp.path()), DbError);
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("cysz.ini")});
}
