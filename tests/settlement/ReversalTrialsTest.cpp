// Orders deleted by lanze-admin (as the 退单 window deletes them) and killed with SIGKILL at random
// moments of the deletion: afterwards each order is whole on the board or whole in the deletion log,
// never both and never neither, and the stock is what the orders still on the board took.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/db/Query.h"
#include "purchasing/StockBooking.h"
#include "tests/support/ProcessTrials.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

const QString kAdmin = QStringLiteral(LANZE_ADMIN);
const QString kDeleting = QStringLiteral("删除中 ");
const QString kDeleted = QStringLiteral("已删除 ");
const double kStartStock = 100000;
const double kGoodsStart = 50000;
// The stock is held at a cost, so that what a cancelled order gives back shows in the value too.
const Money kItemCost = Money::fromYuan(3);
const Money kGoodsCost = Money::fromUnits(5000);  // 0.5

class ReversalTrials : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* name : {"盖饭", "汤"}) {
            Query(db(), QStringLiteral("insert into 菜单表 (名称,单价,当前库存,单位成本,库存总额) values "
                                       "(:名称,10,:库存,:成本,:总额)"))
                .bindText(QStringLiteral("名称"), QString::fromUtf8(name))
                .bindMoney(QStringLiteral("库存"), Money::fromDouble(kStartStock))
                .bindMoney(QStringLiteral("成本"), kItemCost)
                .bindMoney(QStringLiteral("总额"), kItemCost * kStartStock)
                .exec();
        }
        Query::run(
            db(), QStringLiteral("insert into 菜品配料表 (菜品名称,配料名称,使用量) values ('汤','骨头',2)"));
        Query(db(), QStringLiteral("insert into 采购商品管理 (名称,当前库存,单位成本,库存总额) values "
                                   "('骨头',:q,:成本,:总额)"))
            .bindNumber(QStringLiteral("q"), kGoodsStart)
            .bindMoney(QStringLiteral("成本"), kGoodsCost)
            .bindMoney(QStringLiteral("总额"), kGoodsCost * kGoodsStart)
            .exec();
    }

    // Orders of a soup and a rice saved as the order window saves them, so they took their stock.
    QStringList makeOrders(int count) {
        const ProcessOutcome o =
            runToEnd({kAdmin,
                      {QStringLiteral("order"), store->location(), QStringLiteral("--items"),
                       QStringLiteral("盖饭,汤"), QStringLiteral("--count"), QString::number(count),
                       QStringLiteral("--new-customers"), QStringLiteral("顾客")}});
        EXPECT_EQ(o.exitCode, 0) << o.out.toStdString() << o.err.toStdString();
        QStringList numbers;
        Query q(db(), QStringLiteral("select distinct 单据编号 from 产品销售开票 order by 单据编号"));
        q.exec();
        while (q.next()) {
            numbers << q.text(QStringLiteral("单据编号"));
        }
        return numbers;
    }

    ProgramRun cancel(const QString& order) {
        return {kAdmin,
                {QStringLiteral("cancel-order"), store->location(), order, QStringLiteral("--operator"),
                 QStringLiteral("小李")}};
    }

    // Where the order is: 1 on the board, 2 in the log; anything else fails the test.
    int whereIs(const QString& order) {
        const qint64 board =
            countRows(QStringLiteral("产品销售开票 where 单据编号=:bh"), {{QStringLiteral("bh"), order}});
        const qint64 log = countRows(
            QStringLiteral("订单删除日志 where 单据编号=:bh and 删除人='小李' and 删除时间 is not null"),
            {{QStringLiteral("bh"), order}});
        EXPECT_TRUE((board == 2 && log == 0) || (board == 0 && log == 2))
            << order.toStdString() << ": " << board << " lines on the board, " << log << " in the log";
        return board == 2 ? 1 : 2;
    }

    // Each order on the board holds one rice, one soup and the soup's two bones out of stock, and their
    // value at cost: a return at any other price, or a quantity back without its value, shows.
    void expectTrueStock() {
        const double onBoard = double(countRows(QStringLiteral("产品销售开票 where 产品名称='汤'")));
        for (const char* item : {"盖饭", "汤"}) {
            const StockLevel l = StockBooking::level(db(), StockTable::MenuItems, QString::fromUtf8(item));
            EXPECT_NEAR(l.quantity, kStartStock - onBoard, 1e-6) << item;
            EXPECT_EQ(l.unitCost, kItemCost) << item;
            EXPECT_EQ(l.value, kItemCost * (kStartStock - onBoard)) << item;
        }
        const StockLevel bones = StockBooking::level(db(), StockTable::Goods, QStringLiteral("骨头"));
        EXPECT_NEAR(bones.quantity, kGoodsStart - 2 * onBoard, 1e-6);
        EXPECT_EQ(bones.value, kGoodsCost * (kGoodsStart - 2 * onBoard));
    }
};

}  // namespace

TEST_P(ReversalTrials, DeletionsKilledAnywhereLeaveEachOrderWhollyOnTheBoardOrWhollyInTheLog) {
    const int trials = trialCount(20, 100);
    const int timedRuns = 3;
    // Orders for further trials when a busy machine kept one side of the commit from being tried.
    const int spare = trials;
    const QStringList orders = makeOrders(trials + spare + timedRuns);
    ASSERT_EQ(orders.size(), trials + spare + timedRuns);
    expectTrueStock();

    // How long one deletion takes, from its start line to its end line: the kills aim within it. The
    // shortest of a few runs counts: one run slowed by a busy machine (the first one reads a cold store)
    // would aim every kill past the deletion.
    int spanMs = std::numeric_limits<int>::max();
    for (int i = 0; i < timedRuns; ++i) {
        const TimedRun timed = timeBetweenMarkers(cancel(orders.at(i)), kDeleting, kDeleted);
        ASSERT_TRUE(timed.outcome.finished);
        ASSERT_EQ(timed.outcome.exitCode, 0)
            << timed.outcome.out.toStdString() << timed.outcome.err.toStdString();
        ASSERT_EQ(whereIs(orders.at(i)), 2);
        spanMs = std::min(spanMs, timed.spanMs);
    }

    int deleted = 0;
    int kept = 0;
    int insideDeletion = 0;
    // The kills aim at twice one deletion's length from its start: about half land inside the deletion
    // (most of them before the commit, so those orders stay), the rest after it (those are deleted), so
    // that both sides of the commit are tried at the suite's count too.
    int next = timedRuns;
    const auto trial = [&](int, int delayMs) {
        const QString order = orders.at(next++);
        const ProcessOutcome o = killAfterMarker(cancel(order), kDeleting, delayMs);
        test::waitForSessionsOf(db(), QStringLiteral("lanze-admin"));
        const QStringList lines = o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        insideDeletion += !o.finished && !lines.isEmpty() && lines.last().startsWith(kDeleting);
        const int where = whereIs(order);
        (where == 2 ? deleted : kept) += 1;
        // A run that said it deleted did.
        if (o.out.contains(kDeleted)) {
            EXPECT_EQ(where, 2) << order.toStdString();
        }
        expectTrueStock();
    };
    int windowMs = 2 * spanMs + 1;
    crashTrials(trials, windowMs, trial);
    // A machine busier than when the deletion was timed slows every deletion: the kills may then all land
    // before the commit (or, on a machine that got quieter, after it), or too few inside it. Widen or
    // narrow the aim and try again until both sides have been tried and enough kills landed inside.
    for (int extra = 0; (kept == 0 || deleted == 0 || insideDeletion < trials / 4) && extra < spare;
         ++extra) {
        if (deleted == 0) {
            windowMs *= 2;
        } else if (kept == 0) {
            windowMs = std::max(1, windowMs / 2);
        }
        crashTrials(1, windowMs, trial, 20261212u + unsigned(extra) + 1u);
    }
    RecordProperty("deleted", deleted);
    RecordProperty("kept", kept);
    RecordProperty("insideDeletion", insideDeletion);
    // A trial where every kill came before the transaction or after its commit would prove nothing:
    // both outcomes occur, and a good share of the kills (half are aimed inside) land inside a deletion.
    EXPECT_GT(kept, 0);
    EXPECT_GT(deleted, 0);
    EXPECT_GE(insideDeletion, trials / 4) << insideDeletion << " of " << trials;
    const ProcessOutcome check = runToEnd({kAdmin, {QStringLiteral("check"), store->location()}});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
}

INSTANTIATE_ENGINES(ReversalTrials);
