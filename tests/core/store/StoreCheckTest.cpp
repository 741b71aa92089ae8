/*
 * Tests StoreCheck::run, which sorts problems into missing (tables and other objects absent) and
 * damage (unreadable data or indexes). sound() holds only when both are empty. One case runs on
 * each engine against a complete and then a reduced store; another damages a SQLite index page
 * directly.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/store/StoreCheck.h"
#include "core/store/StoreCreator.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestStore.h"

using namespace lanze;

class StoreCheckTest : public lanze::test::StoreTest {};

TEST_P(StoreCheckTest, AnIntactStoreIsSoundAndAMissingTableIsReported) {
    // The amcheck extension may be unavailable or not permitted; its DbError is ignored, and the
    // check then runs without index verification.
    if (db().dialect().isPostgres()) {
        // Where the server has amcheck its index check runs too, and must find nothing on a good store.
        try {
            db().execute(QStringLiteral("create extension if not exists amcheck schema public"));
        } catch (const DbError&) {
        }
    }
    const StoreCheck::Result intact = StoreCheck::run(db());
    EXPECT_TRUE(intact.sound()) << (intact.missing + intact.damage).join(QLatin1Char('\n')).toStdString();

    // After dropping 区域 the table must appear under missing as "表 区域", not also as damage.
    db().execute(QStringLiteral("drop table 区域"));
    const StoreCheck::Result r = StoreCheck::run(db());
    EXPECT_FALSE(r.sound());
    EXPECT_TRUE(r.missing.contains(QStringLiteral("表 区域")));
    // A missing table is not also reported as unreadable.
    EXPECT_TRUE(r.damage.isEmpty()) << r.damage.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_ENGINES(StoreCheckTest);

// SQLite only: damageIndexPage corrupts one index page of the store file and returns that index's
// name. An empty name means nothing was damaged, so the test stops.
TEST(StoreCheck, ADamagedIndexPageIsReported) {
    QTemporaryDir dir;
    StoreCreator::createFolder(dir.path());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("db1.db"));
    const QString index = lanze::test::damageIndexPage(file);
    ASSERT_FALSE(index.isEmpty());
    auto db = Database::open(ConnectionTarget::fromSqliteFile(file));
    const StoreCheck::Result r = StoreCheck::run(*db);
    EXPECT_FALSE(r.sound());
    EXPECT_TRUE(r.missing.isEmpty());
    EXPECT_FALSE(r.damage.isEmpty()) << index.toStdString();
}
