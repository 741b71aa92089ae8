// Orders saved by separate programs: four stations saving at once, and programs killed with SIGKILL at
// random moments of their saves. Afterwards every order is whole or absent, numbered without a gap or a
// repeat within its business day, and the customers' balances and the stock are what the whole orders
// took from them.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <map>

#include "core/db/Query.h"
#include "purchasing/StockBooking.h"
#include "tests/support/ProcessTrials.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

const QString kAdmin = QStringLiteral(LANZE_ADMIN);
// The lines lanze-admin order writes as a save starts and when it has saved.
const QString kSaving = QStringLiteral("保存中 ");
const QString kSaved = QStringLiteral("已保存 ");
const Money kStartBalance = Money::fromYuan(1000000);
const double kStartStock = 100000;

class OrderTrials : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const auto& [name, price] : {std::pair{"盖饭", 10}, std::pair{"汤", 5}}) {
            Query(db(), QStringLiteral("insert into 菜单表 (名称,单价,当前库存,单位成本,库存总额) values "
                                       "(:名称,:单价,:库存,0,0)"))
                .bindText(QStringLiteral("名称"), QString::fromUtf8(name))
                .bindMoney(QStringLiteral("单价"), Money::fromYuan(price))
                .bindMoney(QStringLiteral("库存"), Money::fromDouble(kStartStock))
                .exec();
        }
        Query c(db(),
                QStringLiteral("insert into 客户资料 (客户姓名,联系电话,联系地址,帐户余额,购物次数,购物金额,"
                               "积分) values ('老主顾','13700000000','老街1号',:余额,0,0,0) returning id"));
        c.bindMoney(QStringLiteral("余额"), kStartBalance).first();
        regular = c.integer(QStringLiteral("id"));
    }

    ProgramRun order(int count, const QStringList& how) {
        QStringList args{QStringLiteral("order"),   store->location(),         QStringLiteral("--items"),
                         QStringLiteral("盖饭,汤"), QStringLiteral("--count"), QString::number(count)};
        return {kAdmin, args + how};
    }
    QStringList regularCustomer(bool account) {
        QStringList how{QStringLiteral("--customer"), QString::number(regular)};
        how << (account ? QStringLiteral("--account") : QStringLiteral("--collect"));
        return how;
    }

    struct Found {
        int orders = 0;
        int newCustomerOrders = 0;
    };
    // Every order whole (both its lines) or absent; each business day numbered 0001, 0002, ... without a
    // gap or a repeat; the regular customer's balance and the stock exactly what the orders took; every
    // new customer the customer of exactly one order, its own.
    Found expectWholeOrders() {
        struct Order {
            int lines = 0;
            QSet<QString> items;
            QDate day;
            QString customer;
            Money account;
        };
        std::map<QString, Order> orders;
        double sold = 0;
        Query q(db(),
                QStringLiteral("select 单据编号,购物日期,客户编号,产品名称,数量,账户支付 from 产品销售开票"));
        q.exec();
        while (q.next()) {
            Order& o = orders[q.text(QStringLiteral("单据编号"))];
            ++o.lines;
            o.items.insert(q.text(QStringLiteral("产品名称")));
            o.day = q.date(QStringLiteral("购物日期"));
            o.customer = q.text(QStringLiteral("客户编号"));
            o.account = q.money(QStringLiteral("账户支付"));
            sold += q.number(QStringLiteral("数量"));
        }
        Found f;
        std::map<QDate, QStringList> byDay;
        Money charged;
        QHash<QString, int> ordersOf;
        for (const auto& [number, o] : orders) {
            EXPECT_EQ(o.lines, 2) << "order " << number.toStdString() << " is not whole";
            EXPECT_EQ(o.items.size(), 2) << number.toStdString();
            byDay[o.day] << number;
            if (o.customer == QString::number(regular)) {
                charged += o.account;
            } else {
                ++ordersOf[o.customer];
                ++f.newCustomerOrders;
            }
            ++f.orders;
        }
        for (auto& [day, numbers] : byDay) {
            numbers.sort();
            for (int i = 0; i < numbers.size(); ++i) {
                EXPECT_EQ(numbers[i], day.toString(QStringLiteral("yyyyMMdd")) +
                                          QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')))
                    << "numbers of " << day.toString().toStdString() << " skip or repeat";
                if (::testing::Test::HasFailure()) {
                    break;
                }
            }
        }
        Query b(db(), QStringLiteral("select 帐户余额 from 客户资料 where id=:id"));
        b.bindInteger(QStringLiteral("id"), regular);
        b.first();
        EXPECT_EQ(b.money(QStringLiteral("帐户余额")), kStartBalance - charged);
        for (const QString& item : {QStringLiteral("盖饭"), QStringLiteral("汤")}) {
            EXPECT_NEAR(StockBooking::level(db(), StockTable::MenuItems, item).quantity,
                        kStartStock - sold / 2, 1e-6)
                << item.toStdString();
        }
        // A new customer is stored with its order or not at all, and no two orders share one.
        Query c(db(), QStringLiteral("select id from 客户资料 where id<>:id"));
        c.bindInteger(QStringLiteral("id"), regular).exec();
        int newCustomers = 0;
        while (c.next()) {
            ++newCustomers;
            EXPECT_EQ(ordersOf.value(c.text(QStringLiteral("id"))), 1)
                << "customer " << c.integer(QStringLiteral("id"));
        }
        EXPECT_EQ(newCustomers, f.newCustomerOrders);
        return f;
    }

    qint64 regular = 0;
};

}  // namespace

TEST_P(OrderTrials, FourStationsSavingAtOnceDrawDistinctConsecutiveNumbersAndTheirOwnCustomers) {
    const int each = trialCount(60, 250);
    const auto outcomes =
        runTogether({order(each, regularCustomer(true)), order(each, regularCustomer(false)),
                     order(each, {QStringLiteral("--new-customers"), QStringLiteral("甲站")}),
                     order(each, {QStringLiteral("--new-customers"), QStringLiteral("乙站")})},
                    600000);
    QSet<QString> numbers;
    for (const ProcessOutcome& o : outcomes) {
        ASSERT_TRUE(o.finished);
        EXPECT_EQ(o.exitCode, 0) << o.out.toStdString() << o.err.toStdString();
        for (const QString& line : o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(kSaved)) {
                numbers.insert(line.section(QLatin1Char(' '), 1, 1));
            }
        }
    }
    EXPECT_EQ(numbers.size(), 4 * each);
    const Found f = expectWholeOrders();
    EXPECT_EQ(f.orders, 4 * each);
    EXPECT_EQ(f.newCustomerOrders, 2 * each);
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 8 * each);
    EXPECT_EQ(countRows(QStringLiteral("销售临时表")), 0);
}

TEST_P(OrderTrials, SavesKilledAnywhereLeaveWholeOrdersTrueBalancesAndTrueStock) {
    // The kills are aimed at the saves: the delay runs from the first save's start line for as long as
    // one save takes (measured here, from that line to the save's end line), not over the program's
    // start-up or the filling of its carts.
    const TimedRun timed = timeBetweenMarkers(order(4, regularCustomer(true)), kSaving, kSaved);
    const int span = timed.spanMs;
    ASSERT_TRUE(timed.outcome.finished);
    ASSERT_EQ(timed.outcome.exitCode, 0) << timed.outcome.err.toStdString();
    int insideSave = 0;
    const int trials = trialCount(60, 200);
    const auto enough = [&] { return insideSave >= trials / 3; };
    crashTrialsUntil(
        trials, trials, span,
        [&](int trial, int delayMs) {
            QStringList how;
            switch (trial % 3) {
                case 0:
                    how = regularCustomer(true);
                    break;
                case 1:
                    how = regularCustomer(false);
                    break;
                default:
                    how = {QStringLiteral("--new-customers"), QStringLiteral("K%1").arg(trial)};
            }
            const ProcessOutcome o = killAfterMarker(order(4, how), kSaving, delayMs);
            // Killed between a save's start line and its end line: inside the save.
            const QStringList lines = o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            insideSave += !o.finished && !lines.isEmpty() && lines.last().startsWith(kSaving);
        },
        enough);
    RecordProperty("kills_inside_a_save", insideSave);
    // Aimed at one save's length from its start, most kills land inside it; fewer than a third would mean
    // the kills no longer try the saves.
    EXPECT_GE(insideSave, trials / 3) << insideSave << " of " << trials;
    // How many killed runs still finished a save depends on the machine's load (a busy machine cuts most
    // of them inside their first save), so only the invariants are asserted.
    const Found f = expectWholeOrders();
    RecordProperty("orders_after_kills", f.orders);
    const ProcessOutcome check = runToEnd({kAdmin, {QStringLiteral("check"), store->location()}});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
}

INSTANTIATE_ENGINES(OrderTrials);
