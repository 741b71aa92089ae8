// Sending workers out with orders, settling credit bills and a worker's cash-up.
#include <gtest/gtest.h>

#include "core/db/Query.h"
#include "settlement/CreditBills.h"
#include "settlement/Dispatch.h"
#include "settlement/Payment.h"
#include "settlement/WorkerCashUp.h"
#include "tests/settlement/OrderFixture.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {
// The fixed dispatch stamp passed to every dispatch here, so the stored 发货时间 can be compared with
// it exactly.
const QString kStamp = QStringLiteral("2026-12-12 11:05:00");

// Both fixtures use TEST_P; the INSTANTIATE_ENGINES lines at the end supply their parameters.
class DispatchTest : public StoreTest {};
class CreditBillTest : public StoreTest {};

// Takes the statement by value, runs it and steps through every row to count them; a statement
// with no rows gives 0.
qint64 rowsOf(Query q) {
    q.exec();
    qint64 n = 0;
    while (q.next()) {
        ++n;
    }
    return n;
}
}  // namespace

TEST_P(DispatchTest, SingleDispatchWritesEveryLineAndQueuesTheWorkersMessage) {
    // The worker's row goes in first because the queued message takes its phone number,
    // 13900000001, from here.
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名,电话) values ('李四','13900000001')"));
    addOrder(db(), {.number = QStringLiteral("F1"), .customer = 7, .dispatched = false});
    // An empty refusal means the order may be opened for dispatch; the same call after dispatching
    // must return kAlreadyDispatched.
    ASSERT_EQ(Dispatch::refusalToOpen(db(), QStringLiteral("F1")), QString());
    const auto lines = Dispatch::undispatchedLines(db(), QStringLiteral("F1"));
    // The fixture's default order has two lines, 30 and 20 yuan.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        Dispatch::dispatchOne(db(), QStringLiteral("F1"), lines[0], QStringLiteral("李四"), kStamp, true),
        QString());
    // orderColumn joins differing values with "|", so a single value here means dispatching
    // lines[0] wrote the worker onto both lines of F1.
    EXPECT_EQ(orderColumn(db(), QStringLiteral("F1"), QStringLiteral("配送工")), QStringLiteral("李四"));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("F1"), QStringLiteral("发货时间")), kStamp);
    EXPECT_EQ(orderColumn(db(), QStringLiteral("F1"), QStringLiteral("订单状态")),
              QStringLiteral("已发货未收款"));
    // 已发数量 reads 1 on every line, not only on the dispatched one.
    EXPECT_EQ(orderColumn(db(), QStringLiteral("F1"), QStringLiteral("已发数量")), QStringLiteral("1"));
    EXPECT_EQ(Dispatch::refusalToOpen(db(), QStringLiteral("F1")), Dispatch::kAlreadyDispatched);
    // Customer 7 is passed as text; the worker just used is its only earlier one.
    EXPECT_EQ(Dispatch::previousWorkers(db(), QStringLiteral("7")), QStringList{QStringLiteral("李四")});
    Query sms(db(), QStringLiteral("select neirong,shouji,xingming from fasongneirong"));
    ASSERT_TRUE(sms.first());
    EXPECT_EQ(sms.text(QStringLiteral("shouji")), QStringLiteral("13900000001"));
    // Traced from the fixture: 客户7 and 人民路7号 come from customer 7, 13800000000 is the fixture's
    // fixed phone, 菜品1 and 菜品2 are one portion each, and 50 is 30+20 at discount 10, which leaves
    // the total unchanged.
    EXPECT_EQ(sms.text(QStringLiteral("neirong")),
              QStringLiteral("客户7/13800000000/人民路7号[菜品11份菜品21份]总计:50元"));
}

TEST_P(DispatchTest, ALineWithSomethingDispatchedRefusesAndWritesNothing) {
    // dispatchedQuantity 1 marks every line as partly sent, so dispatchOne must refuse with
    // kWrongQuantity.
    addOrder(db(), {.number = QStringLiteral("F2"), .dispatched = false, .dispatchedQuantity = 1});
    const auto lines = Dispatch::undispatchedLines(db(), QStringLiteral("F2"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Dispatch::dispatchOne(db(), QStringLiteral("F2"), lines[0], QStringLiteral("李四"), kStamp),
              Dispatch::kWrongQuantity);
    // The fixture leaves 发货时间 empty for undispatched orders, so an empty value shows the refused
    // dispatch wrote nothing.
    EXPECT_EQ(orderColumn(db(), QStringLiteral("F2"), QStringLiteral("发货时间")), QString());
}

TEST_P(DispatchTest, BatchDispatchKeepsItsOwnWordsAndLeavesTheQuantities) {
    addOrder(db(), {.number = QStringLiteral("G1"), .dispatched = false, .paid = true});
    addOrder(db(), {.number = QStringLiteral("G2"), .dispatched = false});
    addOrder(db(), {.number = QStringLiteral("G3")});
    QStringList messages;
    // G3 keeps the fixture's default dispatched=true, so it is left out and reported; the taken
    // list keeps G1 and G2 in their input order.
    const QStringList taken = Dispatch::batchPrefill(
        db(), {QStringLiteral("G1"), QStringLiteral("G3"), QStringLiteral("G2")}, &messages);
    EXPECT_EQ(taken, (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    EXPECT_EQ(messages, QStringList{QStringLiteral("G3已经发货，不能添加到成批发货内")});
    // The result counts the orders written, two here.
    EXPECT_EQ(Dispatch::dispatchBatch(db(), taken, QStringLiteral("王五"), kStamp), 2);
    EXPECT_EQ(orderColumn(db(), QStringLiteral("G1"), QStringLiteral("订单状态")),
              QStringLiteral("已发货已交款"));
    // The batch writes 已发货未交款 where a single dispatch writes 已发货未收款, and the status differs
    // between G1 and G2 by their paid flag.
    EXPECT_EQ(orderColumn(db(), QStringLiteral("G2"), QStringLiteral("订单状态")),
              QStringLiteral("已发货未交款"));
    // Unlike dispatchOne, the batch leaves 已发数量 at the fixture's 0.
    EXPECT_EQ(orderColumn(db(), QStringLiteral("G2"), QStringLiteral("已发数量")), QStringLiteral("0"));
}

TEST_P(DispatchTest, UndispatchedSearchWithoutTheDateListsEveryDay) {
    addOrder(db(), {.number = QStringLiteral("H1"), .dispatched = false, .day = QDate(2026, 1, 1)});
    addOrder(db(), {.number = QStringLiteral("H2"), .dispatched = false});
    addOrder(db(), {.number = QStringLiteral("H3")});
    OrderSearch s;
    s.from = s.to = QDate(2026, 12, 12);
    // H1 is dated 2026-01-01 and H3 is already dispatched, so the one-day window on 2026-12-12
    // finds only H2.
    EXPECT_EQ(rowsOf(Dispatch::undispatched(db(), s)), 1);
    s.byDeliveryDate = false;
    // Dropping the date finds H1 and H2; H3 stays out as dispatched.
    EXPECT_EQ(rowsOf(Dispatch::undispatched(db(), s)), 2);
    s.region = QStringLiteral("西区");
    // Every fixture line is in 东区, so 西区 matches none.
    EXPECT_EQ(rowsOf(Dispatch::undispatched(db(), s)), 0);
    OrderSearch unpaid;
    unpaid.byDeliveryDate = false;
    unpaid.byWorker = true;
    unpaid.worker = QStringLiteral("张三");
    // Only H3 is dispatched, by the fixture's default worker 张三, and it is unpaid.
    EXPECT_EQ(rowsOf(Dispatch::dispatchedUnpaid(db(), unpaid)), 1);
    // 57.50 is printed without its trailing zero.
    EXPECT_EQ(Dispatch::totalLine(3, *Money::parse(QStringLiteral("57.50"))),
              QStringLiteral("共3份订单，总金额：57.5元"));
}

TEST_P(CreditBillTest, CashSettlementTakesTheBillOffTheListAndCreditsNothingMore) {
    const qint64 c = addCustomer(db(), QStringLiteral("郑一"));
    addOrder(db(), {.number = QStringLiteral("Q1"),
                    .customer = c,
                    .lines = {Money::fromYuan(10), Money::fromYuan(20), Money::fromYuan(30)},
                    .paid = true,
                    .payKind = QStringLiteral("签单"),
                    .discount = 8});
    // Three rows, one for each line of Q1.
    EXPECT_EQ(
        rowsOf(CreditBills::search(db(), QStringLiteral("客户"), QDate(2026, 12, 1), QDate(2026, 12, 31))),
        3);
    const auto bill = CreditBills::read(db(), QStringLiteral("Q1"));
    ASSERT_TRUE(bill);
    EXPECT_DOUBLE_EQ(bill->discount, 8);  // the stored discount, whatever the window showed before
    PaymentRequest r;
    r.order = QStringLiteral("Q1");
    // The request carries the discount and write-off as stored on the bill.
    r.discount = bill->discount;
    r.writeOff = bill->writeOff;
    // 50 received against the 48 due.
    r.received = Money::fromYuan(50);
    const PaymentOutcome o = CreditBills::settle(db(), r);
    ASSERT_TRUE(o.paid()) << o.message.toStdString();
    EXPECT_EQ(orderColumn(db(), QStringLiteral("Q1"), QStringLiteral("收款方式")), QStringLiteral("现金"));
    Query q(db(), QStringLiteral("select 实付货款,折后金额 from 产品销售开票 where 单据编号='Q1'"));
    q.exec();
    while (q.next()) {
        // Each of the three lines ends with 实付货款 and 折后金额 both at 48.
        EXPECT_EQ(q.money(QStringLiteral("实付货款")), Money::fromYuan(48));
        EXPECT_EQ(q.money(QStringLiteral("折后金额")), Money::fromYuan(48));
    }
    // Once settled, the bill leaves the list even with no search text.
    EXPECT_EQ(rowsOf(CreditBills::search(db(), QString(), QDate(2026, 12, 1), QDate(2026, 12, 31))), 0);
    // addCustomer starts 购物金额 at 0, and settling the bill leaves it there.
    EXPECT_EQ(countersOf(db(), c).amount, Money());
    // Settling it again, as a second station would, is refused.
    EXPECT_EQ(CreditBills::settle(db(), r).message, CreditBills::kSettledElsewhere);
}

TEST_P(CreditBillTest, JointSettlementLowersTheBalanceByTheStoredValue) {
    // Balance 100 and one 80-yuan line at the default discount 10, so 80 is due.
    const qint64 c = addCustomer(db(), QStringLiteral("冯二"), Money::fromYuan(100));
    addOrder(db(), {.number = QStringLiteral("Q2"),
                    .customer = c,
                    .lines = {Money::fromYuan(80)},
                    .paid = true,
                    .payKind = QStringLiteral("签单")});
    PaymentRequest r;
    r.order = QStringLiteral("Q2");
    r.page = PayPage::Joint;
    r.cash = Money::fromYuan(50);
    r.stored = Money::fromYuan(30);
    ASSERT_TRUE(CreditBills::settle(db(), r).paid());
    // Only the stored part leaves the balance: 100 − 30 = 70; the 50 in cash does not touch it.
    EXPECT_EQ(countersOf(db(), c).balance, Money::fromYuan(70));
    EXPECT_DOUBLE_EQ(countersOf(db(), c).points, 0);
    EXPECT_EQ(orderColumn(db(), QStringLiteral("Q2"), QStringLiteral("收款方式")),
              QStringLiteral("联合结账"));
    // With no order number the same request is refused.
    r.order.clear();
    EXPECT_FALSE(CreditBills::settle(db(), r).paid());
}

TEST_P(CreditBillTest, CashUpCountsOnlyWhatTheWorkerCollectedAtTheDoorAsCash) {
    PaymentContext ctx;
    // A fixed time for the payments taken through Payment::pay.
    ctx.now = QDateTime(QDate(2026, 12, 12), QTime(11, 30));
    // Each collected order is paid 50, the fixture's default 30+20 at discount 10.
    auto collect = [&](const char* order, PayPage page) {
        PaymentRequest r;
        r.order = QString::fromUtf8(order);
        r.page = page;
        r.received = Money::fromYuan(50);
        r.signer = QStringLiteral("李经理");
        ASSERT_TRUE(Payment::pay(db(), r, ctx).paid()) << order;
    };
    addOrder(db(), {.number = QStringLiteral("W1")});
    collect("W1", PayPage::Cash);
    // A credit bill the counter settled in cash later: the money never passed through the worker.
    addOrder(db(), {.number = QStringLiteral("W2")});
    collect("W2", PayPage::Credit);
    PaymentRequest settle;
    settle.order = QStringLiteral("W2");
    settle.received = Money::fromYuan(50);
    ASSERT_TRUE(CreditBills::settle(db(), settle).paid());
    // After the counter's settlement W2 reads 现金 just as W1 does, yet the cash-up must still keep
    // it out of the worker's cash.
    ASSERT_EQ(orderColumn(db(), QStringLiteral("W2"), QStringLiteral("收款方式")), QStringLiteral("现金"));
    // Paid when it was taken (直接收款): the shop holds that cash already.
    addOrder(db(), {.number = QStringLiteral("W6"), .lines = {Money::fromYuan(18)}, .paid = true});
    // 现金收入 is set to the 18 due on W6's line, as an order paid at entry holds it.
    Query::run(db(), QStringLiteral("update 产品销售开票 set 现金收入=折后金额 where 单据编号='W6'"));
    addOrder(db(), {.number = QStringLiteral("W3"), .lines = {Money::fromYuan(12)}});
    // W4 is another worker's and W5 is from the day before, so neither enters 张三's cash-up for
    // 2026-12-12.
    addOrder(db(), {.number = QStringLiteral("W4"), .worker = QStringLiteral("别人")});
    addOrder(db(), {.number = QStringLiteral("W5"), .day = QDate(2026, 12, 11)});

    const CashUp up = WorkerCashUp::read(db(), QStringLiteral("张三"), QDate(2026, 12, 12));
    // W1, W2, W6 and W3 remain.
    ASSERT_EQ(up.orders.size(), 4u);
    // W1, W2 and W6 are paid; W3 is not.
    EXPECT_EQ(up.paidCount, 3);
    // Only W1's 50 is cash for 张三 to hand in; the 50 signed for is W2, collected on the credit
    // page.
    EXPECT_EQ(up.cashToHandIn, Money::fromYuan(50));
    EXPECT_EQ(up.signedFor, Money::fromYuan(50));
    EXPECT_EQ(up.paidAtEntry, Money::fromYuan(18));
    // W3's single 12-yuan line is still owed.
    EXPECT_EQ(up.outstanding, Money::fromYuan(12));
    const QStringList slip = WorkerCashUp::slipLines(up);
    // The slip writes amounts with two decimals.
    EXPECT_TRUE(slip.contains(QStringLiteral("应交现金：50.00元")));
    EXPECT_TRUE(slip.contains(QStringLiteral("开单已收：18.00元")));
}

INSTANTIATE_ENGINES(DispatchTest);
INSTANTIATE_ENGINES(CreditBillTest);
