#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "board/OrdersChanged.h"
#include "board/StoreChangeWatcher.h"
#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "tests/board/OrderFixture.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using lanze::test::addOrder;
using lanze::test::FixtureOrder;

namespace {
// What another program writing to the store does: its own hub hears of it, this one only through the
// store (the server's notification, the file's change counter).
void commitInAnotherProgram(Database& station, const FixtureOrder& o) {
    Transaction tx(station);
    addOrder(station, o);
    if (station.dialect().isPostgres()) {
        station.execute(QStringLiteral("notify \"%1\"").arg(StoreChangeWatcher::channelName(station)));
    }
    tx.commit();
}
}  // namespace

class OrdersChangedTest : public lanze::test::EngineTest {};

TEST_P(OrdersChangedTest, EveryCommittedChangeReachesTheListenersOnceAndAnUndoneOneNever) {
    lanze::test::TestStore store(GetParam());
    Database& db = store.db();
    auto otherStation = store.openAnother();
    StoreChangeWatcher watcher(db);
    QCoreApplication::processEvents();  // nothing left over from earlier tests
    QSignalSpy heard(&OrdersChanged::hub(), &OrdersChanged::ordersChanged);
    FixtureOrder o;
    o.day = QDate(2026, 12, 11);

    // Two writes in one transaction, the second in a nested guard: one notice, and only after the commit.
    {
        Transaction tx(db);
        o.number = QStringLiteral("202612110001");
        addOrder(db, o);
        notifyOrdersChanged(db);
        {
            Transaction inner(db);
            o.number = QStringLiteral("202612110002");
            addOrder(db, o);
            notifyOrdersChanged(db);
            inner.commit();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(heard.count(), 0);
        tx.commit();
    }
    EXPECT_TRUE(heard.wait(1000));
    QTest::qWait(1200);  // the watcher does not report this station's own commit a second time
    EXPECT_EQ(heard.count(), 1);

    // Rolled back, by the guard or by a failed nested step: nobody hears of it.
    {
        Transaction tx(db);
        o.number = QStringLiteral("202612110003");
        addOrder(db, o);
        notifyOrdersChanged(db);
    }
    {
        Transaction tx(db);
        {
            Transaction inner(db);
            o.number = QStringLiteral("202612110004");
            addOrder(db, o);
            notifyOrdersChanged(db);
        }
        EXPECT_THROW(tx.commit(), DbError);
    }
    QTest::qWait(1200);
    EXPECT_EQ(heard.count(), 1);

    // Another station's commit arrives through the same signal.
    o.number = QStringLiteral("202612110005");
    commitInAnotherProgram(*otherStation, o);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.count() == 2; }, 5000));  // polled every half second
    QTest::qWait(1200);
    EXPECT_EQ(heard.count(), 2);
}

INSTANTIATE_ENGINES(OrdersChangedTest);
