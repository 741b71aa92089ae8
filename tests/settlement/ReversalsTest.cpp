// The three reversals of an order (cancel dispatch, refund, cancel order) and the deletion log: the
// board's rules, what each writes, that each is whole or nothing, and that an order another station
// changed since the window read it is left alone.
#include <gtest/gtest.h>

#include "board/MainCommands.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "purchasing/StockBooking.h"
#include "settlement/Reversals.h"
#include "settlement/SettlementTime.h"
#include "tests/settlement/OrderFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Passed to each cancel as the deletion time, so the log's 删除时间 reads 2026-12-12 12:30:00, a day
// after the order's business day in the cancel test.
const QDateTime kNow(QDate(2026, 12, 12), QTime(12, 30, 0));
const QString kItem = QStringLiteral("菜品1");
const QString kOffMenu = QStringLiteral("菜品2");  // every fixture order's second line, not on the menu
const QString kGoodGone = QStringLiteral("葱");    // in 菜品1's recipe, no longer among the goods
// The ingredient the goods do hold: 50 at 0.5 each, worth 25.
const QString kGood = QStringLiteral("骨头");

// Every test starts with 菜品1 on the menu (10 at 2, worth 20), bones among the goods and a recipe
// that links them, so a cancel's stock return can be traced to the unit.
class ReversalsTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // 菜品1 is on the menu with a recipe of two bones and a 葱 the goods no longer hold; 菜品2 has
        // left the menu.
        Query(db(), QStringLiteral("insert into 菜单表 (名称,单价,当前库存,单位成本,库存总额) values "
                                   "(:名称,30,:库存,:成本,:总额)"))
            .bindText(QStringLiteral("名称"), kItem)
            .bindMoney(QStringLiteral("库存"), Money::fromYuan(10))
            .bindMoney(QStringLiteral("成本"), Money::fromYuan(2))
            .bindMoney(QStringLiteral("总额"), Money::fromYuan(20))
            .exec();
        // Each 菜品1 uses two of each ingredient: a line of 3 gives back 6 bones, and 6 葱 that have
        // no goods row to go to.
        for (const QString& good : {kGood, kGoodGone}) {
            Query(db(), QStringLiteral("insert into 菜品配料表 (菜品名称,配料名称,使用量) values (:a,:b,2)"))
                .bindText(QStringLiteral("a"), kItem)
                .bindText(QStringLiteral("b"), good)
                .exec();
        }
        Query(db(), QStringLiteral("insert into 采购商品管理 (名称,当前库存,单位成本,库存总额) values "
                                   "(:名称,50,:成本,:总额)"))
            .bindText(QStringLiteral("名称"), kGood)
            .bindMoney(QStringLiteral("成本"), *Money::parse(QStringLiteral("0.5")))
            .bindMoney(QStringLiteral("总额"), Money::fromYuan(25))
            .exec();
    }

    // The order's rows in the table (the order lines or the deletion log), each as the texts of every
    // order-line column.
    QStringList lineRows(const QString& table, const QString& order) {
        // Both tables are read through the order lines' column list, so any column the log lacks
        // or names differently makes the two tables' rows differ; ordering by id keeps the
        // comparison independent of the engine's row order.
        QStringList out;
        Query q(db(), QStringLiteral("select * from %1 where 单据编号=:bh order by id").arg(table));
        q.bindText(QStringLiteral("bh"), order).exec();
        while (q.next()) {
            QStringList row;
            for (const ColumnDef& c : Schema::table(QStringLiteral("产品销售开票"))->columns) {
                row << Query::toText(q.value(c.name));
            }
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    // Everything a reversal may touch, as text: the order's lines, the deletion log, the customer's
    // counters and the stock of the item and of its ingredient.
    QStringList everything(const QString& order, qint64 customer = 0) {
        // A snapshot compared before and after a reversal: the total log count catches log rows
        // written under any number, the count of 葱 goods rows catches a return that created the
        // missing row, and the customer's counters are added only when a customer id is given.
        QStringList out;
        for (const QString& table : {QStringLiteral("产品销售开票"), QStringLiteral("订单删除日志")}) {
            for (const QString& row : lineRows(table, order)) {
                out << table + QLatin1Char('|') + row;
            }
        }
        out << QString::number(countRows(QStringLiteral("订单删除日志")));
        out << QString::number(
            countRows(QStringLiteral("采购商品管理 where 名称=:n"), {{QStringLiteral("n"), kGoodGone}}));
        if (customer) {
            const CustomerCounters c = countersOf(db(), customer);
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(c.points)
                       .arg(c.amount.toPlainString())
                       .arg(c.count)
                       .arg(c.balance.toPlainString());
        }
        // The stock of 菜品1 and of bones, each as quantity, unit cost and value.
        for (const auto& [table, name] :
             {std::pair{StockTable::MenuItems, kItem}, {StockTable::Goods, kGood}}) {
            const StockLevel l = StockBooking::level(db(), table, name);
            out << QStringLiteral("%1 %2 %3")
                       .arg(l.quantity)
                       .arg(l.unitCost.toPlainString())
                       .arg(l.value.toPlainString());
        }
        return out;
    }

    // A customer holding the given balance, with points, 购物金额 and 购物次数 set afterwards so a
    // refund's take-back can be checked against them.
    qint64 customerWith(double points, Money amount, double count, Money balance) {
        const qint64 c = addCustomer(db(), QStringLiteral("老主顾"), balance);
        Query(db(), QStringLiteral("update 客户资料 set 积分=:p,购物金额=:a,购物次数=:n where id=:id"))
            .bindNumber(QStringLiteral("p"), points)
            .bindMoney(QStringLiteral("a"), amount)
            .bindNumber(QStringLiteral("n"), count)
            .bindInteger(QStringLiteral("id"), c)
            .exec();
        return c;
    }
};

}  // namespace

// An empty refusal means the reversal is allowed; the cases are an empty number, an order neither
// dispatched nor paid, dispatched only, dispatched and paid, paid only, and a number with no
// lines.
TEST_P(ReversalsTest, TheBoardRefusesEachReversalAsItsRuleSays) {
    addOrder(db(), {.number = QStringLiteral("U"), .dispatched = false});
    addOrder(db(), {.number = QStringLiteral("D")});
    addOrder(db(), {.number = QStringLiteral("P"), .paid = true});
    addOrder(db(), {.number = QStringLiteral("Q"), .dispatched = false, .paid = true});
    const QString ok;
    const QString one = QStringLiteral("请选择一个订单");
    const QString undispatched = QStringLiteral("此单还没有发货，所以不能退货！！");
    const QString unpaid = QStringLiteral("此单还未交款！！");
    const QString dispatched = QStringLiteral("此项定单已经发货完毕，不能退单，请退货后再退单！！");
    const QString paid = QStringLiteral("此项定单已经收款完毕，不能退单，请退款后再退单！！");
    // The expected refusal of each reversal for one order, with cancelling asked both from the
    // board and from the dine-in list.
    struct Case {
        const char* order;
        QString cancelDispatch, refund, cancelOnBoard, cancelOnDineIn;
    } cases[] = {
        {"", one, unpaid, one, one},
        {"U", undispatched, unpaid, ok, ok},
        {"D", ok, unpaid, dispatched, ok},
        {"P", ok, ok, dispatched, paid},
        {"Q", undispatched, ok, paid, paid},
        {"X", Reversals::kGone, Reversals::kGone, Reversals::kGone, Reversals::kGone},
    };
    // For P, which is both dispatched and paid, the board gives the dispatched refusal while the
    // dine-in list gives the paid one; the empty number is asked to choose an order everywhere but
    // in the refund, which says it is unpaid.
    for (const Case& c : cases) {
        const QString n = QString::fromLatin1(c.order);
        EXPECT_EQ(Reversals::refusalToCancelDispatch(db(), n), c.cancelDispatch) << c.order;
        EXPECT_EQ(Reversals::refusalToRefund(db(), n), c.refund) << c.order;
        EXPECT_EQ(Reversals::refusalToCancel(db(), n, ReversalSource::Board), c.cancelOnBoard) << c.order;
        EXPECT_EQ(Reversals::refusalToCancel(db(), n, ReversalSource::DineIn), c.cancelOnDineIn) << c.order;
    }
}

// The status after undoing a dispatch keeps the payment half: D, unpaid, becomes 未发货未收款 and P,
// paid, becomes 未发货已收款, while the worker and 发货时间 the fixture wrote stay on both.
TEST_P(ReversalsTest, CancelDispatchLeavesWorkerAndTimeAndTakesTheStatusFromThePaidFlag) {
    const qint64 c = addCustomer(db(), QStringLiteral("赵六"));
    Query(db(), QStringLiteral("update 客户资料 set 客户地区='西区' where id=:id"))
        .bindInteger(QStringLiteral("id"), c)
        .exec();
    addOrder(db(), {.number = QStringLiteral("D"), .customer = c, .dispatchedQuantity = 1});
    addOrder(db(), {.number = QStringLiteral("P"), .paid = true, .dispatchedQuantity = 1});
    // The cancel-dispatch view carries both of D's lines and the region from the customer record
    // (西区, not the fixture's own).
    const auto d = Reversals::forCancelDispatch(db(), QStringLiteral("D"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lines.size(), 2u);
    EXPECT_EQ(d->customerName, QStringLiteral("赵六"));
    EXPECT_EQ(d->region, QStringLiteral("西区"));
    for (const auto& [order, status] : {std::pair{"D", "未发货未收款"}, {"P", "未发货已收款"}}) {
        const QString n = QString::fromLatin1(order);
        const ReversalOutcome o = Reversals::cancelDispatch(db(), *Reversals::forCancelDispatch(db(), n));
        EXPECT_TRUE(o.done) << order;
        EXPECT_EQ(o.message, QStringLiteral("退货登记完毕！！"));
        EXPECT_EQ(orderColumn(db(), n, QStringLiteral("订单状态")), QString::fromUtf8(status));
        EXPECT_EQ(orderColumn(db(), n, QStringLiteral("已发数量")), QStringLiteral("0"));
        EXPECT_EQ(Reversals::refusalToCancelDispatch(db(), n), Reversals::kNotDispatched);
        EXPECT_EQ(orderColumn(db(), n, QStringLiteral("配送工")), QStringLiteral("张三"));
        EXPECT_EQ(orderColumn(db(), n, QStringLiteral("发货时间")), QStringLiteral("2026-12-12 11:00:00"));
    }
}

TEST_P(ReversalsTest, RefundTakesBackWhatThePaymentCreditedAsItsKindSays) {
    // Whose order it is: a registered customer, a walk-in without a customer number, or a customer whose
    // record has since been deleted. The last two change no customer and keep the order's own 账户余额.
    enum Who { Registered, WalkIn, Removed };
    struct Case {
        const char* kind;
        Money fromAccount;
        // From 100 points, the cash and account refunds leave 75, so the 50 refunded takes back 25
        // points under rule "2"; a 签单 refund leaves the points at 100.
        double pointsAfter;  // from 100 points, 折后金额 50 under the rule "2"
        Money balanceAfter;  // from 5; the order's 账户余额 (7 before) when nobody is credited
        QString message;
        bool dispatched = true;
        Who who = Registered;
    } cases[] = {
        {"现金", Money(), 75, Money::fromYuan(5), Reversals::kRefunded},
        {"签单", Money(), 100, Money::fromYuan(5), Reversals::kRefunded},
        {"帐户支付", Money::fromYuan(50), 75, Money::fromYuan(55), Reversals::kRefundedToCash},
        {"现金", Money(), 75, Money::fromYuan(5), Reversals::kRefunded, false},
        {"帐户支付", Money::fromYuan(50), 100, Money::fromYuan(7), Reversals::kRefundedToCash, true, WalkIn},
        {"帐户支付", Money::fromYuan(50), 100, Money::fromYuan(7), Reversals::kRefundedToCash, true, Removed},
    };
    int n = 0;
    for (const Case& k : cases) {
        const QString kind = QString::fromUtf8(k.kind);
        const QString order = QStringLiteral("R%1").arg(++n);
        SCOPED_TRACE(order.toStdString() + " " + k.kind);
        // Each case gets its own customer with 100 points, 购物金额 300, 购物次数 6 and balance 5, so a
        // registered refund takes that to 250 and 5.
        const qint64 c = customerWith(100, Money::fromYuan(300), 6, Money::fromYuan(5));
        addOrder(db(), {.number = order,
                        .customer = k.who == WalkIn ? 0 : c,
                        .dispatched = k.dispatched,
                        .paid = true,
                        .payKind = kind});
        // Every payment column is made non-zero so that the refund's zeroing of each one shows;
        // 账户余额 7 marks what the order kept before the refund.
        Query(db(), QStringLiteral("update 产品销售开票 set 实付货款=折后金额,现金收入=折后金额,账户支付=:a,"
                                   "实付票数=2,代金卷=1,信用卡收取=1,账户余额=:b where 单据编号=:bh"))
            .bindMoney(QStringLiteral("a"), k.fromAccount)
            .bindMoney(QStringLiteral("b"), Money::fromYuan(7))
            .bindText(QStringLiteral("bh"), order)
            .exec();
        // Moving the customer's id leaves the order pointing at an id with no record, while the
        // counters stay readable under the new id to prove nothing was credited.
        if (k.who == Removed) {
            Query(db(), QStringLiteral("update 客户资料 set id=:gone where id=:id"))
                .bindInteger(QStringLiteral("gone"), c + 1000)
                .bindInteger(QStringLiteral("id"), c)
                .exec();
        }
        const auto shown = Reversals::forRefund(db(), order);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->paidAmount, Money::fromYuan(50));
        // The name shown is the order's own 客户%1, not the customer record's 老主顾, so a walk-in
        // shows 客户0.
        EXPECT_EQ(shown->customerName, QStringLiteral("客户%1").arg(k.who == WalkIn ? 0 : c));

        // The "2" is the points rule the take-back of points follows.
        const ReversalOutcome o = Reversals::refund(db(), *shown, QStringLiteral("2"));
        EXPECT_TRUE(o.done) << o.message.toStdString();
        EXPECT_EQ(o.message, k.message);
        const CustomerCounters after = countersOf(db(), k.who == Removed ? c + 1000 : c);
        const bool credited = k.who == Registered;
        EXPECT_DOUBLE_EQ(after.points, k.pointsAfter);
        EXPECT_EQ(after.amount, Money::fromYuan(credited ? 250 : 300));
        EXPECT_DOUBLE_EQ(after.count, credited ? 5 : 6);
        // An account payment of 50 goes back to a registered customer's balance, 5 to 55; a
        // walk-in's or a removed customer's balance stays 5.
        EXPECT_EQ(after.balance, credited ? k.balanceAfter : Money::fromYuan(5));
        EXPECT_FALSE(isPaid(db(), order));
        EXPECT_EQ(orderColumn(db(), order, QStringLiteral("订单状态")),
                  k.dispatched ? QStringLiteral("已发货未收款") : QStringLiteral("未发货未收款"));
        // A refunded order is left as an unpaid cash order, whatever its payment kind was.
        EXPECT_EQ(orderColumn(db(), order, QStringLiteral("收款方式")), QStringLiteral("现金"));
        Query stored(db(), QStringLiteral("select 账户余额 from 产品销售开票 where 单据编号=:bh"));
        stored.bindText(QStringLiteral("bh"), order).exec();
        // Every line of the order carries the new 账户余额: the customer's balance after the refund,
        // or the order's own 7 when nobody was credited.
        while (stored.next()) {
            EXPECT_EQ(stored.money(QStringLiteral("账户余额")), k.balanceAfter);
        }
        for (const char* zero : {"实付货款", "账户支付", "现金收入", "代金卷", "信用卡收取", "实付票数"}) {
            EXPECT_EQ(orderColumn(db(), order, QString::fromUtf8(zero)), QStringLiteral("0")) << zero;
        }
        // A refunded order is an ordinary unpaid order: it cannot be refunded twice.
        EXPECT_EQ(Reversals::refusalToRefund(db(), order), MainCommands::kNotPaid);
    }
}

TEST_P(ReversalsTest, CancelOrderLogsItsLinesAndReturnsItemsAndIngredientsSkippingItemsOffTheMenu) {
    // Yesterday's business day, deleted today; an old log row without a deleter stays as it was.
    const QDate yesterday = kNow.date().addDays(-1);
    // 数量 3 on 菜品1's line makes the returned stock traceable: 3 menu items and 3 × 2 = 6 bones.
    addOrder(db(), {.number = QStringLiteral("C"), .dispatched = false, .day = yesterday});
    Query::run(db(),
               QStringLiteral("update 产品销售开票 set 数量=3 where 单据编号='C' and 产品名称='菜品1'"));
    // A log row written before deleters were recorded, with a null 删除人, that the cancel must leave
    // untouched.
    Query::run(db(), QStringLiteral("insert into 订单删除日志 (id,单据编号,购物日期,产品名称) values "
                                    "(1,'OLD','2020-01-01','老菜')"));
    const auto shown = Reversals::forCancel(db(), QStringLiteral("C"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->customerName, QStringLiteral("客户0"));
    EXPECT_EQ(shown->region, QStringLiteral("东区"));
    // The ids of the order's lines, compared below with the ids the log query returns, so the log
    // keeps each line's own id.
    QStringList ids;
    for (const ReversalLine& l : shown->lines) {
        ids << QString::number(l.id);
    }
    // The order's lines as they stood before the cancel, to compare with what the log holds
    // afterwards.
    const QStringList lines = lineRows(QStringLiteral("产品销售开票"), QStringLiteral("C"));

    const ReversalOutcome o =
        Reversals::cancel(db(), *shown, ReversalSource::Board, QStringLiteral("小李"), kNow);
    ASSERT_TRUE(o.done) << o.message.toStdString();
    EXPECT_EQ(o.message, QStringLiteral("定单删除完毕！！"));
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 单据编号='C'")), 0);
    // Every column of every line is in the log as it was on the board.
    EXPECT_EQ(lineRows(QStringLiteral("订单删除日志"), QStringLiteral("C")), lines);
    // Three of 菜品1 back at its unit cost 2, with six bones at theirs (0.5); 菜品2 gets no menu row and
    // the 葱 the goods no longer hold gets no goods row.
    EXPECT_EQ(StockBooking::level(db(), StockTable::MenuItems, kItem),
              (StockLevel{13, Money::fromYuan(2), Money::fromYuan(26)}));
    // Both returns keep the unit cost: 10 + 3 = 13 at 2 is worth 26, and 50 + 6 = 56 at 0.5 is
    // worth 25 + 3 = 28.
    EXPECT_EQ(StockBooking::level(db(), StockTable::Goods, kGood),
              (StockLevel{56, *Money::parse(QStringLiteral("0.5")), Money::fromYuan(28)}));
    EXPECT_EQ(countRows(QStringLiteral("菜单表 where 名称=:n"), {{QStringLiteral("n"), kOffMenu}}), 0);
    EXPECT_EQ(countRows(QStringLiteral("采购商品管理 where 名称=:n"), {{QStringLiteral("n"), kGoodGone}}), 0);

    // The query by business day: yesterday finds the two lines with their ids, deleter and time.
    Query q = Reversals::deletedLines(db(), yesterday, yesterday);
    q.exec();
    QStringList found;
    while (q.next()) {
        found << q.text(QStringLiteral("id"));
        EXPECT_EQ(q.text(QStringLiteral("删除人")), QStringLiteral("小李"));
        EXPECT_EQ(q.text(QStringLiteral("删除时间")), QStringLiteral("2026-12-12 12:30:00"));
        EXPECT_EQ(q.text(QStringLiteral("客户姓名")), QStringLiteral("客户0"));
        // The order was never dispatched, so no worker was logged.
        EXPECT_EQ(q.text(QStringLiteral("配送工")), QString());
    }
    EXPECT_EQ(found, ids);
    Query today = Reversals::deletedLines(db(), kNow.date(), kNow.date());
    EXPECT_FALSE(today.first());
    // The earlier log row keeps its null deleter.
    Query old(db(), QStringLiteral("select 删除人 from 订单删除日志 where 单据编号='OLD'"));
    ASSERT_TRUE(old.first());
    EXPECT_TRUE(old.isNull(QStringLiteral("删除人")));
}

// T is stored as dispatched and unpaid: the board refuses to cancel it and both lines stay, while
// the dine-in list deletes it and logs both lines.
TEST_P(ReversalsTest, AnUnpaidDineInOrderStoredAsDispatchedDeletesFromTheDineInList) {
    addOrder(db(), {.number = QStringLiteral("T")});
    const auto shown = Reversals::forCancel(db(), QStringLiteral("T"));
    ASSERT_TRUE(shown);
    const ReversalOutcome board = Reversals::cancel(db(), *shown, ReversalSource::Board, QString(), kNow);
    EXPECT_FALSE(board.done);
    EXPECT_EQ(board.message, Reversals::kDispatchedCannotCancel);
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 单据编号='T'")), 2);
    EXPECT_TRUE(Reversals::cancel(db(), *shown, ReversalSource::DineIn, QString(), kNow).done);
    EXPECT_EQ(countRows(QStringLiteral("订单删除日志 where 单据编号='T'")), 2);
}

// Each case makes fresh orders, has the windows read them, lets another station change them and
// then runs all three reversals, which must all report the same refusal and leave every snapshot
// as it was.
TEST_P(ReversalsTest, AnOrderChangedOrDeletedElsewhereSinceItWasReadIsLeftAlone) {
    const qint64 c = customerWith(10, Money::fromYuan(50), 1, Money());
    auto other = store->openAnother();
    struct Case {
        const char* name;
        const char* change;  // by another station after the window read the order
        QString message;
    } cases[] = {
        {"redispatched", "update 产品销售开票 set 配送工='李四' where 单据编号=:bh",
         Reversals::kChangedElsewhere},
        {"quantity changed", "update 产品销售开票 set 数量=2 where 单据编号=:bh and 产品名称='菜品1'",
         Reversals::kChangedElsewhere},
        {"deleted", "delete from 产品销售开票 where 单据编号=:bh", Reversals::kGone},
    };
    int n = 0;
    for (const Case& k : cases) {
        const QString d = QStringLiteral("D%1").arg(++n);
        const QString p = QStringLiteral("P%1").arg(n);
        const QString u = QStringLiteral("U%1").arg(n);
        addOrder(db(), {.number = d});
        addOrder(db(), {.number = p, .customer = c, .paid = true});
        addOrder(db(), {.number = u, .dispatched = false});
        const auto forDispatch = Reversals::forCancelDispatch(db(), d);
        const auto forRefund = Reversals::forRefund(db(), p);
        const auto forCancel = Reversals::forCancel(db(), u);
        ASSERT_TRUE(forDispatch && forRefund && forCancel);
        for (const QString& order : {d, p, u}) {
            Query(*other, QString::fromUtf8(k.change)).bindText(QStringLiteral("bh"), order).exec();
        }
        // The snapshot is taken after the other station's change, so only what the reversals
        // themselves write could make it differ.
        const QStringList before = everything(d) + everything(p, c) + everything(u);
        EXPECT_EQ(Reversals::cancelDispatch(db(), *forDispatch).message, k.message) << k.name;
        const ReversalOutcome refund = Reversals::refund(db(), *forRefund, QStringLiteral("1"));
        EXPECT_EQ(refund.message, k.message) << k.name;
        // A refusal for a changed order is neither done nor failed: the operator is told to open
        // the order again.
        EXPECT_FALSE(refund.done || refund.failed) << k.name;
        EXPECT_EQ(Reversals::cancel(db(), *forCancel, ReversalSource::Board, QString(), kNow).message,
                  k.message)
            << k.name;
        EXPECT_EQ(everything(d) + everything(p, c) + everything(u), before) << k.name;
    }
}

TEST_P(ReversalsTest, AFailureHalfWayLeavesEveryReversalUndone) {
    const qint64 c = customerWith(100, Money::fromYuan(300), 6, Money::fromYuan(5));
    addOrder(db(), {.number = QStringLiteral("D")});
    addOrder(
        db(),
        {.number = QStringLiteral("P"), .customer = c, .paid = true, .payKind = QStringLiteral("帐户支付")});
    // P's payment came from the account, so its refund gives the customer money back before the
    // order lines are updated.
    Query::run(db(), QStringLiteral("update 产品销售开票 set 账户支付=折后金额 where 单据编号='P'"));
    addOrder(db(), {.number = QStringLiteral("U"), .dispatched = false});
    const auto forDispatch = Reversals::forCancelDispatch(db(), QStringLiteral("D"));
    const auto forRefund = Reversals::forRefund(db(), QStringLiteral("P"));
    const auto forCancel = Reversals::forCancel(db(), QStringLiteral("U"));
    ASSERT_TRUE(forDispatch && forRefund && forCancel);

    // The lines' update fails: the refund has already given the customer his money back by then.
    failWrites(db(), QStringLiteral("产品销售开票"), QStringLiteral("update"));
    // With updates of the order lines failing, undoing the dispatch throws, while the refund
    // reports a failure instead; either way the snapshot is unchanged, so the credit already given
    // was rolled back.
    QStringList before = everything(QStringLiteral("D")) + everything(QStringLiteral("P"), c);
    EXPECT_THROW(Reversals::cancelDispatch(db(), *forDispatch), DbError);
    const ReversalOutcome refund = Reversals::refund(db(), *forRefund, QStringLiteral("1"));
    EXPECT_FALSE(refund.done);
    EXPECT_TRUE(refund.failed);
    EXPECT_TRUE(refund.message.startsWith(QStringLiteral("退款失败"))) << refund.message.toStdString();
    EXPECT_EQ(everything(QStringLiteral("D")) + everything(QStringLiteral("P"), c), before);

    // The lines' deletion fails: the log copy and the stock return have run by then.
    stopFailing(db(), QStringLiteral("产品销售开票"));
    // The update failure is lifted first, so the cancel gets as far as logging the lines and
    // returning the stock before the deletion fails.
    failWrites(db(), QStringLiteral("产品销售开票"), QStringLiteral("delete"));
    before = everything(QStringLiteral("U"));
    EXPECT_THROW(Reversals::cancel(db(), *forCancel, ReversalSource::Board, QStringLiteral("小李"), kNow),
                 DbError);
    // The log copy and the stock return are rolled back with the failed deletion.
    EXPECT_EQ(everything(QStringLiteral("U")), before);
}

INSTANTIATE_ENGINES(ReversalsTest);
