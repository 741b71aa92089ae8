// Order modifications saved by lanze-admin and killed with SIGKILL at random moments of their saves:
// afterwards the order is exactly as it was before the save or exactly as the save made it, and the
// stock is what the order's lines took.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/db/Query.h"
#include "purchasing/StockBooking.h"
#include "tests/support/ProcessTrials.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

const QString kAdmin = QStringLiteral(LANZE_ADMIN);
const QString kSaving = QStringLiteral("修改中 ");
const QString kSaved = QStringLiteral("已修改 ");
const double kStartStock = 100000;
const double kGoodsStart = 50000;

class ModificationTrials : public StoreTest {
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
        Query::run(
            db(), QStringLiteral("insert into 菜品配料表 (菜品名称,配料名称,使用量) values ('汤','骨头',2)"));
        Query(db(), QStringLiteral("insert into 采购商品管理 (名称,当前库存,单位成本,库存总额) values "
                                   "('骨头',:q,0,0)"))
            .bindNumber(QStringLiteral("q"), kGoodsStart)
            .exec();
        {  // the insert's statement ends here: the embedded engine commits it only then
            Query c(db(), QStringLiteral(
                              "insert into 客户资料 (客户姓名,联系电话,联系地址,帐户余额,购物次数,购物金额,"
                              "积分) values ('老主顾','13700000000','老街1号',0,0,0,0) returning id"));
            c.first();
            customerId = c.text(QStringLiteral("id"));
        }
        const ProcessOutcome o =
            runToEnd({kAdmin,
                      {QStringLiteral("order"), store->location(), QStringLiteral("--items"),
                       QStringLiteral("盖饭,汤"), QStringLiteral("--customer"), customerId}});
        ASSERT_EQ(o.exitCode, 0) << o.out.toStdString() << o.err.toStdString();
        Query n(db(), QStringLiteral("select max(单据编号) as n from 产品销售开票"));
        n.first();
        number = n.text(QStringLiteral("n"));
    }

    struct State {
        std::map<QString, double> lines;  // item → quantity
        Money total;
        int rows = 0;
        bool operator==(const State&) const = default;
    };
    State state() {
        State s;
        Query q(db(), QStringLiteral("select 产品名称,数量,折后金额 from 产品销售开票 where 单据编号=:n"));
        q.bindText(QStringLiteral("n"), number).exec();
        while (q.next()) {
            s.lines[q.text(QStringLiteral("产品名称"))] += q.number(QStringLiteral("数量"));
            s.total = q.money(QStringLiteral("折后金额"));
            ++s.rows;
        }
        return s;
    }
    // The next modification from a state: one more 汤 (one line more), or, holding two, one fewer.
    ProgramRun modify(const State& from) {
        const bool more = from.lines.at(QStringLiteral("汤")) < 2;
        return {kAdmin,
                {QStringLiteral("modify"), store->location(), number,
                 more ? QStringLiteral("--add") : QStringLiteral("--return"), QStringLiteral("汤"),
                 QStringLiteral("--rule"), QStringLiteral("不任意")}};
    }
    State expectedAfter(const State& from) {
        State s = from;
        const bool more = from.lines.at(QStringLiteral("汤")) < 2;
        s.lines[QStringLiteral("汤")] += more ? 1 : -1;
        s.total += more ? Money::fromYuan(5) : Money::fromYuan(-5);
        s.rows += 1;  // a new line, or a return line
        return s;
    }
    void expectTrueStock(const State& s) {
        for (const auto& [item, quantity] : s.lines) {
            EXPECT_NEAR(StockBooking::level(db(), StockTable::MenuItems, item).quantity,
                        kStartStock - quantity, 1e-6)
                << item.toStdString();
        }
        EXPECT_NEAR(StockBooking::level(db(), StockTable::Goods, QStringLiteral("骨头")).quantity,
                    kGoodsStart - 2 * s.lines.at(QStringLiteral("汤")), 1e-6);
    }

    // An order settled at once together with its customer's counters and its payment columns.
    struct Settlement {
        State order;
        int paidRows = 0;
        Money paid, cash;  // 实付货款 and 现金收入 over the lines
        double count = 0, points = 0;
        Money amount, balance;
        bool operator==(const Settlement&) const = default;
    };
    Settlement settlement(const QString& order) {
        Settlement s;
        const QString keep = number;
        number = order;
        s.order = state();
        number = keep;
        Query q(db(),
                QStringLiteral("select 交款完毕,实付货款,现金收入 from 产品销售开票 where 单据编号=:n"));
        q.bindText(QStringLiteral("n"), order).exec();
        while (q.next()) {
            s.paidRows += q.yesNo(QStringLiteral("交款完毕")) ? 1 : 0;
            s.paid += q.money(QStringLiteral("实付货款"));
            s.cash += q.money(QStringLiteral("现金收入"));
        }
        Query c(db(), QStringLiteral("select 购物次数,购物金额,积分,帐户余额 from 客户资料 where id=:id"));
        c.bindInteger(QStringLiteral("id"), customerId.toLongLong());
        EXPECT_TRUE(c.first());
        s.count = c.number(QStringLiteral("购物次数"));
        s.points = c.number(QStringLiteral("积分"));
        s.amount = c.money(QStringLiteral("购物金额"));
        s.balance = c.money(QStringLiteral("帐户余额"));
        return s;
    }
    // One more 汤 and the order settled: every line paid in cash at the new total, the customer's
    // count, amount and points (rule 1) up, the balance untouched.
    Settlement settledAfter(const Settlement& from) {
        Settlement s = from;
        s.order.lines[QStringLiteral("汤")] += 1;
        s.order.total += Money::fromYuan(5);  // into the 汤 line (任意)
        s.paidRows = s.order.rows;
        s.paid = s.cash = Money();
        for (int i = 0; i < s.order.rows; ++i) {
            s.paid += s.order.total;
            s.cash += s.order.total;
        }
        s.count += 1;
        s.amount += s.order.total;
        s.points += s.order.total.toDouble();
        return s;
    }
    ProgramRun settle(const QString& order) {
        return {kAdmin,
                {QStringLiteral("modify"), store->location(), order, QStringLiteral("--add"),
                 QStringLiteral("汤"), QStringLiteral("--settle")}};
    }

    // The stock is what all the orders' lines took.
    void expectTrueStockOfAll() {
        Query q(db(), QStringLiteral("select 产品名称,sum(数量) as n from 产品销售开票 group by 产品名称"));
        q.exec();
        std::map<QString, double> sold;
        while (q.next()) {
            sold[q.text(QStringLiteral("产品名称"))] = q.number(QStringLiteral("n"));
        }
        for (const auto& [item, quantity] : sold) {
            EXPECT_NEAR(StockBooking::level(db(), StockTable::MenuItems, item).quantity,
                        kStartStock - quantity, 1e-6)
                << item.toStdString();
        }
        EXPECT_NEAR(StockBooking::level(db(), StockTable::Goods, QStringLiteral("骨头")).quantity,
                    kGoodsStart - 2 * sold[QStringLiteral("汤")], 1e-6);
    }

    QString number;
    QString customerId;
};

}  // namespace

TEST_P(ModificationTrials, SavesKilledAnywhereLeaveTheOrderWhollyBeforeOrWhollyAfter) {
    // How long one save takes, from its start line to its end line: the kills aim within it.
    State s = state();
    ASSERT_EQ(s.rows, 2);
    const TimedRun timed = timeBetweenMarkers(modify(s), kSaving, kSaved);
    const int span = timed.spanMs;
    ASSERT_TRUE(timed.outcome.finished);
    ASSERT_EQ(timed.outcome.exitCode, 0) << timed.outcome.err.toStdString();
    ASSERT_EQ(state(), expectedAfter(s));
    s = state();

    int saved = 0;
    int unsaved = 0;
    int insideSave = 0;
    const int trials = trialCount(20, 100);
    const auto enough = [&] { return insideSave >= trials / 3; };
    crashTrialsUntil(
        trials, trials, span,
        [&](int, int delayMs) {
            const State after = expectedAfter(s);
            const ProcessOutcome o = killAfterMarker(modify(s), kSaving, delayMs);
            const QStringList lines = o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            insideSave += !o.finished && !lines.isEmpty() && lines.last().startsWith(kSaving);
            const State now = state();
            if (now == after) {
                ++saved;
            } else {
                ++unsaved;
                EXPECT_EQ(now, s) << "order neither as before nor as after: " << o.out.toStdString();
            }
            // A run that said it saved did.
            if (o.out.contains(kSaved)) {
                EXPECT_EQ(now, after);
            }
            expectTrueStock(now);
            s = now;
        },
        enough);
    RecordProperty("saved", saved);
    RecordProperty("not_saved", unsaved);
    // Aimed at one save's length from its start, most kills land inside a save; fewer than a third
    // would mean the trials no longer try the saves.
    EXPECT_GE(insideSave, trials / 3) << insideSave << " of " << trials;
    const ProcessOutcome check = runToEnd({kAdmin, {QStringLiteral("check"), store->location()}});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
}

TEST_P(ModificationTrials, StationsModifyingOneOrderAtOnceLoseNothing) {
    // Four stations open the same order at once and each adds a soup. A station whose order changed
    // since it opened it is refused; every soup that was saved is in the order, and in the stock.
    const State before = state();
    std::vector<ProgramRun> runs;
    for (int i = 0; i < 4; ++i) {
        runs.push_back({kAdmin,
                        {QStringLiteral("modify"), store->location(), number, QStringLiteral("--add"),
                         QStringLiteral("汤"), QStringLiteral("--rule"), QStringLiteral("不任意"),
                         QStringLiteral("--station"), QStringLiteral("站%1").arg(i)}});
    }
    int saved = 0;
    for (const ProcessOutcome& o : runTogether(runs)) {
        ASSERT_TRUE(o.finished);
        if (o.out.contains(kSaved)) {
            ++saved;
            EXPECT_EQ(o.exitCode, 0);
        } else {
            EXPECT_TRUE(o.out.contains(QStringLiteral("其他工作站")))
                << o.out.toStdString() << o.err.toStdString();
        }
    }
    EXPECT_GE(saved, 1);
    const State after = state();
    EXPECT_EQ(after.lines.at(QStringLiteral("汤")), before.lines.at(QStringLiteral("汤")) + saved);
    EXPECT_EQ(after.rows, before.rows + saved);
    expectTrueStock(after);
}

TEST_P(ModificationTrials, SettlementsKilledAnywhereLeaveOrderAndCustomerWhollyBeforeOrWhollyAfter) {
    // One dispatched order of the customer per trial, and one to time a settlement with.
    const int trials = trialCount(10, 50);
    const ProcessOutcome made =
        runToEnd({kAdmin,
                  {QStringLiteral("order"), store->location(), QStringLiteral("--items"),
                   QStringLiteral("盖饭,汤"), QStringLiteral("--customer"), customerId,
                   QStringLiteral("--count"), QString::number(2 * trials + 1)}});
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
    Query(db(), QStringLiteral("update 产品销售开票 set 发货完毕=:y,订单状态='已发货未收款',"
                               "发货时间='2026-12-12 11:00:00' where 单据编号<>:n"))
        .bindYesNo(QStringLiteral("y"), true)
        .bindText(QStringLiteral("n"), number)
        .exec();
    QStringList orders;
    {
        Query q(db(), QStringLiteral(
                          "select distinct 单据编号 from 产品销售开票 where 单据编号<>:n order by 单据编号"));
        q.bindText(QStringLiteral("n"), number).exec();
        while (q.next()) {
            orders << q.text(QStringLiteral("单据编号"));
        }
    }
    ASSERT_EQ(orders.size(), 2 * trials + 1);  // the second half for trials a busy machine may add

    const Settlement first = settlement(orders.first());
    const TimedRun timed = timeBetweenMarkers(settle(orders.first()), kSaving, kSaved);
    const int span = timed.spanMs;
    ASSERT_TRUE(timed.outcome.finished);
    ASSERT_EQ(timed.outcome.exitCode, 0) << timed.outcome.err.toStdString();
    ASSERT_EQ(settlement(orders.first()), settledAfter(first));

    int saved = 0;
    int unsaved = 0;
    int insideSave = 0;
    const auto enough = [&] { return insideSave >= trials / 3; };
    crashTrialsUntil(
        trials, trials, span,
        [&](int i, int delayMs) {
            const QString order = orders.at(i + 1);
            const Settlement before = settlement(order);
            const Settlement after = settledAfter(before);
            const ProcessOutcome o = killAfterMarker(settle(order), kSaving, delayMs);
            const QStringList lines = o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            insideSave += !o.finished && !lines.isEmpty() && lines.last().startsWith(kSaving);
            const Settlement now = settlement(order);
            if (now == after) {
                ++saved;
            } else {
                ++unsaved;
                EXPECT_EQ(now, before) << "neither as before nor as after: " << o.out.toStdString();
            }
            if (o.out.contains(kSaved)) {
                EXPECT_EQ(now, after);
            }
            expectTrueStockOfAll();
        },
        enough);
    RecordProperty("saved", saved);
    RecordProperty("not_saved", unsaved);
    EXPECT_GE(insideSave, trials / 3) << insideSave << " of " << trials;
    const ProcessOutcome check = runToEnd({kAdmin, {QStringLiteral("check"), store->location()}});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
}

INSTANTIATE_ENGINES(ModificationTrials);
