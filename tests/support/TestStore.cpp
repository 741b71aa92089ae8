/*
 * Provides the per-engine test fixtures. ScratchDatabase makes an empty database, either a SQLite
 * file in its own temporary folder or a uniquely named schema on the server that LANZE_TEST_PG
 * names, and removes it on destruction. TestStore fills that database through StoreCreator.
 * EngineTest and StoreTest skip server cases when no server is set, and otherwise give each test a
 * new store.
 */
#include "tests/support/TestStore.h"

#include <QDir>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/store/StoreCreator.h"

namespace lanze::test {

QString serverUri() {
    return qEnvironmentVariable("LANZE_TEST_PG");
}

std::vector<Engine> testEngines() {
    return {Engine::SQLite, Engine::PostgreSQL};
}

void waitForSessionsOf(Database& db, const QString& program) {
    if (db.dialect().isSQLite()) {
        return;
    }
    // Polls up to 200 times at 50 ms intervals, about 10 s in all, then returns without failing
    // even if sessions remain.
    for (int i = 0; i < 200; ++i) {
        Query q(db, QStringLiteral("select count(*) as n from pg_stat_activity where application_name = :p "
                                   "and datname = current_database()"));
        q.bindText(QStringLiteral("p"), program).exec();
        if (q.next() && q.integer(QStringLiteral("n")) == 0) {
            return;
        }
        QThread::msleep(50);
    }
}

QString engineName(const testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

void EngineTest::SetUp() {
    if (GetParam() == Engine::PostgreSQL && serverUri().isEmpty()) {
        GTEST_SKIP() << "LANZE_TEST_PG is not set: no PostgreSQL server for this run";
    }
}

void StoreTest::SetUp() {
    EngineTest::SetUp();
    // GTEST_SKIP in the base SetUp only leaves that function, so the store is made only for cases
    // that were not skipped.
    if (!IsSkipped()) {
        store = std::make_unique<TestStore>(GetParam());
    }
}

qint64 StoreTest::countRows(const QString& tableAndWhere) {
    return countRows(tableAndWhere, {});
}

qint64 StoreTest::countRows(const QString& tableAndWhere,
                            const std::vector<std::pair<QString, QString>>& texts) {
    // tableAndWhere is appended as SQL text; only the values in texts are bound as parameters.
    Query q(db(), QStringLiteral("select count(*) as cc from ") + tableAndWhere);
    for (const auto& [name, value] : texts) {
        q.bindText(name, value);
    }
    EXPECT_TRUE(q.first());
    return q.integer(QStringLiteral("cc"));
}

ScratchDatabase::ScratchDatabase(Engine engine) {
    if (engine == Engine::SQLite) {
        target_ = ConnectionTarget::fromSqliteFile(QDir(dir_.path()).filePath(QStringLiteral("db1.db")));
        db_ = Database::open(target_, Database::OpenMode::Create);
        return;
    }
    target_ = ConnectionTarget::fromServerUri(serverUri());
    // A UUID's 32 hex digits cut to 16 give each scratch database its own schema name: t_ followed
    // by 16 hex digits.
    schema_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    {
        // This admin connection closes at the end of the block, before the connection bound to the
        // new schema opens.
        auto admin = Database::open(target_);
        admin->execute(QStringLiteral("create schema %1").arg(schema_));
    }
    target_.schema = schema_;
    db_ = Database::open(target_);
}

ScratchDatabase::~ScratchDatabase() {
    // The test's own connection is closed first, so it is not still open on the schema being
    // dropped.
    db_.reset();
    if (!schema_.isEmpty()) {
        try {
            ConnectionTarget t = target_;
            t.schema.clear();
            auto admin = Database::open(t);
            admin->execute(QStringLiteral("drop schema %1 cascade").arg(schema_));
        } catch (const DbError&) {
            // A schema left behind only costs space on the throw-away test server.
        }
    }
}

QString ScratchDatabase::location() const {
    if (target_.engine == Engine::SQLite) {
        return folder();
    }
    const QString uri = serverUri();
    // The schema goes in as one more URI parameter. A URI without a query gets ?schema=..., and
    // one that already has a query gets &schema=....
    return uri + (uri.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           QStringLiteral("schema=") + schema_;
}

std::unique_ptr<Database> ScratchDatabase::openAnother() const {
    return Database::open(target_);
}

TestStore::TestStore(Engine engine) : ScratchDatabase(engine) {
    StoreCreator::createDatabase(db());
}

}  // namespace lanze::test
