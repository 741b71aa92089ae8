// Collecting the money for delivered orders: what each page writes, the customer's counters, and that
// nothing is credited for an order that ends up unpaid or was collected elsewhere.
#include <gtest/gtest.h>

#include "core/db/Query.h"
#include "settlement/MoneyInput.h"
#include "settlement/NextStep.h"
#include "settlement/Payment.h"
#include "settlement/SettlementTime.h"
#include "tests/settlement/OrderFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Every payment in this file is stamped with this fixed instant through context(), so stored times
// and minutes can be compared as exact text.
const QDateTime kNow(QDate(2026, 12, 12), QTime(11, 40, 0));

// With the default precision "角分", amounts are kept to the fen. Tests that check other rounding
// pass their own precision.
PaymentContext context(const QString& precision = QStringLiteral("角分")) {
    PaymentContext c;
    c.now = kNow;
    c.precision = precision;
    return c;
}

// The work time is 40 minutes before kNow, so a collection made with this request stores 20
// delivery minutes, half of the 40. Any other field a test needs is set on the returned copy.
PaymentRequest cash(const QString& order, Money received) {
    PaymentRequest r;
    r.order = order;
    r.received = received;
    r.workTime = QStringLiteral("2026-12-12 11:00:00");
    return r;
}

// Each TEST_P below runs once for every engine that INSTANTIATE_ENGINES registers at the end, each
// time against a fresh store reached through db().
class PaymentTest : public StoreTest {};

}  // namespace

// 100 yuan at discount 8 is 80, and taking 0.3 from it gives 79.70. That prints as "79.70" with
// 角分, "79.7" with 角, and "80" with 元.
TEST(PaymentRules, AmountDueFollowsThePrecisionOfTheStation) {
    struct Case {
        const char* precision;
        const char* text;
    } cases[] = {{"角分", "79.70"}, {"角", "79.7"}, {"元", "80"}};
    for (const Case& c : cases) {
        const QString precision = QString::fromUtf8(c.precision);
        const Money due =
            Payment::amountDue(Money::fromYuan(100), 8, *Money::parse(QStringLiteral("0.3")), precision);
        EXPECT_EQ(Payment::dueText(due, precision), QString::fromUtf8(c.text)) << c.precision;
    }
    // Under any other setting the amount is still one that can be paid: to the fen.
    EXPECT_EQ(Payment::amountDue(*Money::parse(QStringLiteral("33.33")), 8.5, Money(), QString()),
              *Money::parse(QStringLiteral("28.33")));
}

// 40 minutes since dispatch yield "20". An equal start and end yield "0". stamp and parse
// round-trip with the "/" separator, and text that is not a time gives an empty optional.
TEST(PaymentRules, DeliveryMinutesAreHalfTheTimeSinceDispatch) {
    EXPECT_EQ(SettlementTime::deliveryMinutes(kNow.addSecs(-40 * 60), kNow), QStringLiteral("20"));
    EXPECT_EQ(SettlementTime::deliveryMinutes(kNow, kNow), QStringLiteral("0"));
    EXPECT_EQ(SettlementTime::stamp(kNow, QStringLiteral("/")), QStringLiteral("2026/12/12 11:40:00"));
    EXPECT_EQ(SettlementTime::parse(QStringLiteral("2026/12/12 11:40:00")), kNow);
    EXPECT_FALSE(SettlementTime::parse(QStringLiteral("昨天")).has_value());
}

// A blank box reads as zero Money rather than as a refusal. Each refused value fills why with text
// starting with the box's label. A discount of 0 or 11 is refused, while 8.5 is accepted.
TEST(PaymentRules, MoneyBoxesRefuseLettersNegativesAndMoreThanTwoDecimals) {
    QString why;
    EXPECT_EQ(MoneyInput::read(QStringLiteral("收取"), QStringLiteral("12.50"), &why), Money::parse("12.5"));
    EXPECT_EQ(MoneyInput::read(QStringLiteral("收取"), QStringLiteral(" "), &why), Money());
    for (const char* bad : {"12a", "-3", "1.234", "abc", "1e3"}) {
        why.clear();
        EXPECT_FALSE(MoneyInput::read(QStringLiteral("收取"), QString::fromUtf8(bad), &why)) << bad;
        EXPECT_TRUE(why.startsWith(QStringLiteral("收取"))) << bad;
    }
    EXPECT_FALSE(MoneyInput::readDiscount(QStringLiteral("11"), &why));
    EXPECT_FALSE(MoneyInput::readDiscount(QStringLiteral("0"), &why));
    EXPECT_EQ(MoneyInput::readDiscount(QStringLiteral("8.5"), &why), 8.5);
}

// The fixture order totals 50 in two line rows. Discount 8 brings each row's 折后金额, 实付货款 and 现金收入
// to 40, as the while loop checks row by row. The customer's amount and points rise by 40 and the
// count by 1, so points here equal the yuan credited.
TEST_P(PaymentTest, CashWritesEveryLineAndCreditsTheDiscountedAmount) {
    const qint64 c = addCustomer(db(), QStringLiteral("王五"));
    addOrder(db(), {.number = QStringLiteral("A1"), .customer = c});
    // An empty string means the order may be opened. The named constants tested further down are
    // the refusal texts.
    ASSERT_EQ(Payment::refusalToOpen(db(), QStringLiteral("A1")), QString());
    const auto shown = Payment::read(db(), QStringLiteral("A1"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->total, Money::fromYuan(50));
    EXPECT_EQ(shown->customerName, QStringLiteral("王五"));
    EXPECT_EQ(shown->lines.size(), 2u);

    PaymentRequest r = cash(QStringLiteral("A1"), Money::fromYuan(50));
    r.discount = 8;  // 40
    r.feedback = QStringLiteral("基本满意");
    const PaymentOutcome o = Payment::pay(db(), r, context());
    ASSERT_TRUE(o.paid()) << o.message.toStdString();
    EXPECT_EQ(o.message, QStringLiteral("收取完毕！！"));
    EXPECT_TRUE(isPaid(db(), QStringLiteral("A1")));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("A1"), QStringLiteral("订单状态")),
              QStringLiteral("已发货已收款"));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("A1"), QStringLiteral("送货时间")), QStringLiteral("20"));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("A1"), QStringLiteral("用户反馈")),
              QStringLiteral("基本满意"));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("A1"), QStringLiteral("收款时间")),
              QStringLiteral("2026-12-12 11:40:00"));
    Query lines(db(),
                QStringLiteral("select 折后金额,实付货款,现金收入 from 产品销售开票 where 单据编号='A1'"));
    lines.exec();
    while (lines.next()) {
        EXPECT_EQ(lines.money(QStringLiteral("折后金额")), Money::fromYuan(40));
        EXPECT_EQ(lines.money(QStringLiteral("实付货款")), Money::fromYuan(40));
        EXPECT_EQ(lines.money(QStringLiteral("现金收入")), Money::fromYuan(40));
    }
    const CustomerCounters k = countersOf(db(), c);
    EXPECT_EQ(k.amount, Money::fromYuan(40));
    EXPECT_DOUBLE_EQ(k.points, 40);
    EXPECT_DOUBLE_EQ(k.count, 1);
    EXPECT_EQ(nextStepOf(db(), QStringLiteral("A1")), NextStep::None);
}

// With no work time, 送货时间 holds "0" instead of a count of minutes.
TEST_P(PaymentTest, EmptyWorkTimeStoresNoDeliveryMinutes) {
    addOrder(db(), {.number = QStringLiteral("A2")});
    PaymentRequest r = cash(QStringLiteral("A2"), Money::fromYuan(50));
    r.workTime.clear();
    ASSERT_TRUE(Payment::pay(db(), r, context()).paid());
    EXPECT_EQ(orderColumn(db(), QStringLiteral("A2"), QStringLiteral("送货时间")), QStringLiteral("0"));
}

// The customer starts with a balance of 10, and the order is due 50. The cases fail in turn as
// follows: 49 cash is short; a signer of spaces only is blank; 30 joint is not 50; 30 + 20 stored
// is 50 but exceeds the balance of 10; a write-off of 60 exceeds 50.
TEST_P(PaymentTest, RefusalsWriteNothing) {
    const qint64 c = addCustomer(db(), QStringLiteral("赵六"), Money::fromYuan(10));
    addOrder(db(), {.number = QStringLiteral("R1"), .customer = c});
    struct Case {
        PayPage page;
        Money received, cash, stored;
        QString signer;
        const char* message;
        // Left at zero in every case but the last.
        Money writeOff = {};
    } cases[] = {
        {PayPage::Cash, Money::fromYuan(49), {}, {}, {}, "付款少于应付款"},
        {PayPage::Credit, {}, {}, {}, QStringLiteral("  "), "请录入签单人姓名"},
        {PayPage::Joint,
         {},
         Money::fromYuan(30),
         {},
         {},
         "此收款模式为【联合结账】，【联合结账】金额与应付金额不等"},
        {PayPage::Joint, {}, Money::fromYuan(30), Money::fromYuan(20), {}, "帐户余额不足"},
        {PayPage::Cash,
         Money::fromYuan(100),
         {},
         {},
         {},
         "抹零金额不能大于应付金额！！",
         Money::fromYuan(60)},
    };
    // All the cases reuse R1. The checks after the loop would catch a partial write from any
    // refused case, since it would still show on the order or the customer.
    for (const Case& k : cases) {
        PaymentRequest r = cash(QStringLiteral("R1"), k.received);
        r.page = k.page;
        r.writeOff = k.writeOff;
        r.cash = k.cash;
        r.stored = k.stored;
        r.signer = k.signer;
        const PaymentOutcome o = Payment::pay(db(), r, context());
        EXPECT_EQ(o.kind, PaymentOutcome::Refused) << k.message;
        EXPECT_EQ(o.message, QString::fromUtf8(k.message));
    }
    EXPECT_FALSE(isPaid(db(), QStringLiteral("R1")));
    const CustomerCounters after = countersOf(db(), c);
    EXPECT_EQ(after.amount, Money());
    EXPECT_EQ(after.balance, Money::fromYuan(10));
}

// The order carries discount 8, yet the credit page credits the full 50 to both amount and points,
// not 40.
TEST_P(PaymentTest, CreditPageCreditsTheUndiscountedTotalAndMarksTheBill) {
    const qint64 c = addCustomer(db(), QStringLiteral("钱七"));
    addOrder(db(), {.number = QStringLiteral("C1"), .customer = c, .discount = 8});
    PaymentRequest r = cash(QStringLiteral("C1"), Money());
    r.page = PayPage::Credit;
    r.signer = QStringLiteral("李经理");
    ASSERT_TRUE(Payment::pay(db(), r, context()).paid());
    EXPECT_TRUE(isPaid(db(), QStringLiteral("C1")));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("C1"), QStringLiteral("收款方式")), QStringLiteral("签单"));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("C1"), QStringLiteral("签单人姓名")),
              QStringLiteral("李经理"));
    const CustomerCounters k = countersOf(db(), c);
    EXPECT_EQ(k.amount, Money::fromYuan(50));
    EXPECT_DOUBLE_EQ(k.points, 50);
}

// 20 cash, 10 card and 20 stored add up to the 50 due. Only the stored part is taken from the
// balance, so 100 falls to 80. The query then checks the first line row only.
TEST_P(PaymentTest, JointPaymentTakesTheStoredValueFromTheBalance) {
    const qint64 c = addCustomer(db(), QStringLiteral("孙八"), Money::fromYuan(100));
    addOrder(db(), {.number = QStringLiteral("J1"), .customer = c});
    PaymentRequest r = cash(QStringLiteral("J1"), Money());
    r.page = PayPage::Joint;
    r.cash = Money::fromYuan(20);
    r.card = Money::fromYuan(10);
    r.stored = Money::fromYuan(20);
    const PaymentOutcome o = Payment::pay(db(), r, context());
    ASSERT_TRUE(o.paid()) << o.message.toStdString();
    EXPECT_EQ(o.message, QStringLiteral("联合结账完毕"));
    const CustomerCounters k = countersOf(db(), c);
    EXPECT_EQ(k.balance, Money::fromYuan(80));
    EXPECT_EQ(k.amount, Money::fromYuan(50));
    Query q(db(),
            QStringLiteral("select 账户支付,信用卡收取,现金收入 from 产品销售开票 where 单据编号='J1'"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.money(QStringLiteral("账户支付")), Money::fromYuan(20));
    EXPECT_EQ(q.money(QStringLiteral("信用卡收取")), Money::fromYuan(10));
}

// P1 is already paid, U1 was never dispatched, and an empty number means no order was chosen. Each
// case has its own refusal constant, and the next step for U1 is dispatch.
TEST_P(PaymentTest, OpeningIsRefusedForPaidUndispatchedAndMissingOrders) {
    addOrder(db(), {.number = QStringLiteral("P1"), .paid = true});
    addOrder(db(), {.number = QStringLiteral("U1"), .dispatched = false});
    EXPECT_EQ(Payment::refusalToOpen(db(), QStringLiteral("P1")), Payment::kAlreadyPaid);
    EXPECT_EQ(Payment::refusalToOpen(db(), QStringLiteral("U1")), Payment::kNotDispatched);
    EXPECT_EQ(Payment::refusalToOpen(db(), QString()), Payment::kChooseOrder);
    EXPECT_EQ(nextStepOf(db(), QStringLiteral("U1")), NextStep::Dispatch);
    EXPECT_EQ(nextStepOf(db(), QStringLiteral("P1")), NextStep::None);
}

// The late attempt comes back as Failed rather than Refused, because the order passed the earlier
// read and changed only afterwards. The final counters of 1 and 50 show that neither late attempt
// credited the customer.
TEST_P(PaymentTest, AnOrderPaidOrDeletedByAnotherStationSinceItWasReadIsRefused) {
    const qint64 c = addCustomer(db(), QStringLiteral("周九"));
    addOrder(db(), {.number = QStringLiteral("S1"), .customer = c});
    addOrder(db(), {.number = QStringLiteral("S2"), .customer = c});
    // This is a second connection to the same store. Collections made through it act as another
    // station's.
    auto other = store->openAnother();
    // Both stations have the window open on S1; the other station collects first.
    ASSERT_TRUE(Payment::read(db(), QStringLiteral("S1")));
    ASSERT_TRUE(Payment::pay(*other, cash(QStringLiteral("S1"), Money::fromYuan(50)), context()).paid());
    const PaymentOutcome late =
        Payment::pay(db(), cash(QStringLiteral("S1"), Money::fromYuan(50)), context());
    EXPECT_EQ(late.kind, PaymentOutcome::Failed);
    EXPECT_EQ(late.message, Payment::kPaidElsewhere);

    Query::run(*other, QStringLiteral("delete from 产品销售开票 where 单据编号='S2'"));
    EXPECT_EQ(Payment::pay(db(), cash(QStringLiteral("S2"), Money::fromYuan(50)), context()).message,
              Payment::kDeletedElsewhere);
    const CustomerCounters k = countersOf(db(), c);
    EXPECT_DOUBLE_EQ(k.count, 1);
    EXPECT_EQ(k.amount, Money::fromYuan(50));
}

// Only B2's update of 交款完毕 is made to fail, after its customer has already been credited. Counters
// of 2 orders, 100 amount and 100 points show that the credit for B2 was undone along with the
// order, while B1 and B3 still went through.
TEST_P(PaymentTest, BatchFailureHalfWayLeavesThatOrderAndItsCustomerUntouched) {
    const qint64 c = addCustomer(db(), QStringLiteral("吴十"));
    for (const char* n : {"B1", "B2", "B3"}) {
        addOrder(db(), {.number = QString::fromLatin1(n), .customer = c});
    }
    // The lines of B2 cannot be written: the customer is credited first, then the write fails.
    failWrites(db(), QStringLiteral("产品销售开票"), QStringLiteral("update of 交款完毕"),
               QStringLiteral("new.单据编号='B2'"));
    // Results come back one per order, in the order given. A failure on one order does not stop
    // the orders after it.
    const auto results = Payment::payBatch(
        db(), {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")}, context());
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].paid);
    EXPECT_FALSE(results[1].paid);
    // The reason passes on the text of the injected write failure.
    EXPECT_TRUE(results[1].reason.contains(QStringLiteral("磁盘故障"))) << results[1].reason.toStdString();
    EXPECT_TRUE(results[2].paid);
    EXPECT_FALSE(isPaid(db(), QStringLiteral("B2")));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("B2"), QStringLiteral("收款时间")), QString());
    const CustomerCounters k = countersOf(db(), c);
    EXPECT_DOUBLE_EQ(k.count, 2);
    EXPECT_EQ(k.amount, Money::fromYuan(100));
    EXPECT_DOUBLE_EQ(k.points, 100);
}

// The taken list keeps the dispatched, unpaid orders in their given order. Each order left out
// gets one message naming it.
TEST_P(PaymentTest, BatchTakesOnlyDispatchedUnpaidRowsAndSaysWhyForTheRest) {
    for (int i = 1; i <= 3; ++i) {
        addOrder(db(), {.number = QStringLiteral("D%1").arg(i)});
    }
    addOrder(db(), {.number = QStringLiteral("N1"), .dispatched = false});
    QStringList messages;
    const QStringList taken = Payment::batchPrefill(
        db(), {QStringLiteral("D1"), QStringLiteral("N1"), QStringLiteral("D2"), QStringLiteral("D3")},
        &messages);
    EXPECT_EQ(taken, (QStringList{QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")}));
    EXPECT_EQ(messages, QStringList{QStringLiteral("N1已经收款或者未发货，不能添加到成批收款内")});
}

// A batch measures from each order's own dispatch time. For T1, 11:20 to 11:40 is 20 minutes,
// which stores 10. T2's dispatch time does not parse, so T2 stays unpaid.
TEST_P(PaymentTest, BatchUsesEachOrdersDispatchTimeAndRefusesOneThatDoesNotParse) {
    addOrder(db(), {.number = QStringLiteral("T1"), .dispatchTime = QStringLiteral("2026-12-12 11:20:00")});
    addOrder(db(), {.number = QStringLiteral("T2"), .dispatchTime = QStringLiteral("不是时间")});
    const auto results = Payment::payBatch(db(), {QStringLiteral("T1"), QStringLiteral("T2")}, context());
    EXPECT_TRUE(results[0].paid);
    EXPECT_EQ(orderColumn(db(), QStringLiteral("T1"), QStringLiteral("送货时间")), QStringLiteral("10"));
    EXPECT_FALSE(results[1].paid);
    EXPECT_FALSE(isPaid(db(), QStringLiteral("T2")));
}

// This registers both fixtures in this file for every engine, so each TEST_P runs once per engine.
INSTANTIATE_ENGINES(PaymentTest);
