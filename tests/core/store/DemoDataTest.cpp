/*
 * Tests DemoData::generate, which fills an empty store with demo orders, customers, menu items and
 * call history driven by a seed. small() gives a three-day set ending on a fixed day, so results
 * never depend on today's date. dump turns a whole table into text rows in key order, so two
 * stores can be compared. The cases check that one seed reproduces exactly, that orders are
 * numbered per day with consistent order-level columns, that addresses and settlement are
 * plausible, and that a store holding data is refused.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/store/DemoData.h"
#include "tests/support/TestStore.h"

using namespace lanze;

namespace {
DemoDataOptions small(quint64 seed) {
    DemoDataOptions o;
    o.days = 3;
    o.customers = 25;
    o.ordersPerDay = 12;
    o.seed = seed;
    o.lastDay = QDate(2026, 12, 11);
    return o;
}

// Every row of a table as text, in key order.
QStringList dump(Database& db, const QString& table, const QString& key) {
    QSqlQuery q(db.handle());
    // Table and key are pasted into the SQL; only fixed names from the tests reach here.
    EXPECT_TRUE(q.exec(QStringLiteral("select * from %1 order by %2").arg(table, key)));
    QStringList rows;
    while (q.next()) {
        QStringList values;
        // Every column is turned into text and joined with '|', so any difference in any value
        // makes the rows differ.
        for (int i = 0; i < q.record().count(); ++i) {
            values << q.value(i).toString();
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}
}  // namespace

class DemoDataTest : public lanze::test::EngineTest {};

// Three separate stores: two with the same seed must match table by table, and a different seed
// must give other orders.
TEST_P(DemoDataTest, SameSeedGivesTheSameStoreAndAnotherSeedAnotherOne) {
    lanze::test::TestStore a(GetParam());
    lanze::test::TestStore b(GetParam());
    lanze::test::TestStore c(GetParam());
    const auto sa = DemoData::generate(a.db(), small(42));
    DemoData::generate(b.db(), small(42));
    DemoData::generate(c.db(), small(43));
    EXPECT_GT(sa.orders, 0);
    EXPECT_EQ(sa.customers, 25);
    for (const auto& [table, key] : {std::pair{"产品销售开票", "id"}, std::pair{"客户资料", "id"},
                                     std::pair{"菜单表", "id"}, std::pair{"来电历史记录表", "编号"}}) {
        EXPECT_EQ(dump(a.db(), table, key), dump(b.db(), table, key)) << table;
    }
    EXPECT_NE(dump(a.db(), "产品销售开票", "id"), dump(c.db(), "产品销售开票", "id"));
}

// Order numbers are the day as yyyyMMdd followed by a four-digit counter, twelve characters in
// all. The first line seen for a number starts the order; later lines must repeat its order-level
// columns exactly. Reading in id order also requires each day's orders to appear with counters
// rising by one: the first order of a day has a counter of 1.
TEST_P(DemoDataTest, OrdersAreNumberedPerDayAndRepeatTheirOrderColumnsOnEveryLine) {
    lanze::test::TestStore store(GetParam());
    DemoDataOptions o = small(7);
    o.ordersPerDay = 60;
    const auto s = DemoData::generate(store.db(), o);

    Query q(store.db(), QStringLiteral("select * from 产品销售开票 order by id"));
    q.exec();
    QMap<QString, QString> orderColumns;  // order number -> its order-level values
    QMap<QDate, int> lastOfDay;
    QSet<QString> states, periods;
    qint64 lines = 0;
    while (q.next()) {
        ++lines;
        const QString number = q.text("单据编号");
        const QDate day = q.date("购物日期");
        const bool dispatched = q.yesNo("发货完毕");
        const bool paid = q.yesNo("交款完毕");
        // The status text joins a dispatched word and a paid word. Both flags vary across orders,
        // so all four combinations must occur.
        EXPECT_EQ(q.text("订单状态"),
                  QString(dispatched ? "已发货" : "未发货") + (paid ? "已收款" : "未收款"))
            << number.toStdString();
        states << q.text("订单状态");
        periods << q.text("上下午");
        const QString values =
            QStringList{q.text("购物日期"), q.text("时间"),     q.text("客户编号"), q.text("折后金额"),
                        q.text("收款方式"), q.text("订单状态"), q.text("订单类型"), q.text("上下午"),
                        q.text("配送工"),   q.text("地址")}
                .join('|');
        if (!orderColumns.contains(number)) {
            // A new order: the next number of its business day.
            ASSERT_EQ(number.left(8), day.toString("yyyyMMdd"));
            EXPECT_EQ(number.mid(8).toInt(), lastOfDay.value(day) + 1) << number.toStdString();
            EXPECT_EQ(number.size(), 12);
            lastOfDay[day] = number.mid(8).toInt();
            orderColumns[number] = values;
        } else {
            EXPECT_EQ(orderColumns[number], values) << number.toStdString();
        }
        if (q.text("订单类型") == "堂食") {
            EXPECT_FALSE(q.text("餐台号").isEmpty()) << number.toStdString();
        }
    }
    EXPECT_EQ(lines, s.orderLines);
    EXPECT_EQ(qint64(orderColumns.size()), s.orders);
    // Three days of orders, the last of them the configured last day.
    EXPECT_EQ(lastOfDay.size(), 3);
    EXPECT_EQ(lastOfDay.lastKey(), QDate(2026, 12, 11));
    EXPECT_EQ(states.size(), 4);
    EXPECT_EQ(periods, (QSet<QString>{"午餐", "晚餐", "夜宵"}));
}

// Six days at eighty orders each gives enough past orders to test the proportion. Today's orders
// may still be open, but earlier days must all be dispatched.
TEST_P(DemoDataTest, AddressesLieInTheirRegionAndPastDaysAreSettled) {
    lanze::test::TestStore store(GetParam());
    DemoDataOptions o = small(11);
    o.days = 6;
    o.ordersPerDay = 80;
    DemoData::generate(store.db(), o);

    Query q(store.db(),
            QStringLiteral("select 单据编号,购物日期,区域,地址,订单类型,发货完毕,交款完毕,收款方式 from "
                           "产品销售开票"));
    q.exec();
    QSet<QString> pastOrders, pastUnpaid, pastUndispatched, todayStates;
    while (q.next()) {
        const QString number = q.text("单据编号");
        if (q.text("订单类型") != "堂食") {
            EXPECT_TRUE(q.text("地址").startsWith(q.text("区域")))
                << number.toStdString() << " " << q.text("区域").toStdString() << " "
                << q.text("地址").toStdString();
        }
        if (q.date("购物日期") < o.lastDay) {
            pastOrders << number;
            if (!q.yesNo("发货完毕")) {
                pastUndispatched << number;
            }
            // Orders paid by 签单 are left unpaid on purpose, so they do not count against
            // settlement.
            if (!q.yesNo("交款完毕") && q.text("收款方式") != "签单") {
                pastUnpaid << number;
            }
        }
    }
    ASSERT_GT(pastOrders.size(), 200);
    EXPECT_TRUE(pastUndispatched.isEmpty()) << pastUndispatched.size();
    // The odd unpaid order, not one in ten.
    EXPECT_LT(pastUnpaid.size() * 100, pastOrders.size() * 3)
        << pastUnpaid.size() << "/" << pastOrders.size();
}

// The second call finds the store no longer empty and throws DbError.
TEST_P(DemoDataTest, RefusesAStoreThatAlreadyHoldsData) {
    lanze::test::TestStore store(GetParam());
    DemoData::generate(store.db(), small(1));
    EXPECT_THROW(DemoData::generate(store.db(), small(1)), DbError);
}

INSTANTIATE_ENGINES(DemoDataTest);
