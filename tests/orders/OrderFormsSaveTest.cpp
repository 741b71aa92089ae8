// The save's rules by the window an order comes from: the delivery window's checks, messages and customer
// columns, and the dine-in and counter windows that settle at entry (settlement pages, stored value,
// members, points, the lines written as eaten in).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/db/Query.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/CartTotals.h"
#include "orders/OrderSave.h"
#include "tests/orders/OrderFixture.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Every save gets this fixed clock, so the dispatch time written on a line is predictable:
// 12:00:00, checked in the open dine-in test.
const QDateTime kNoon(QDate(2026, 12, 12), QTime(12, 0, 0));

class OrderFormsSaveTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        // The engine under test may be unavailable, and then no items or cart are set up.
        if (IsSkipped()) {
            return;
        }
        rice = addItem(QStringLiteral("米饭"), "2", "0.1");
        fish = addItem(QStringLiteral("红烧鱼"), "12", "1.5");
        settings.extensionHours = QStringLiteral("1");
        settings.totalPrecision = QStringLiteral("角分");
        // With a points rule of 4, each 30-yuan cart earns 30 / 4 = 7.5 points in the tests below.
        settings.pointsRule = QStringLiteral("4");
        newCart();
    }

    // 红烧鱼 × 2 and 米饭 × 3: 30 yuan.
    void newCart() {
        // Each call opens a new cart key and replaces the old one, so later drafts built by
        // draft() point at the fresh cart.
        key = CartStore::open(db(), QStringLiteral("前台"), QString());
        Cart c(db(), key);
        // Repeated adds of one item stay on one cart line: the five adds leave two lines, and the
        // refusal tests check for exactly 2. The total is 2 × 12 + 3 × 2 = 30.
        for (int i = 0; i < 2; ++i) {
            c.addItem(fish);
        }
        for (int i = 0; i < 3; ++i) {
            c.addItem(rice);
        }
    }

    // The default id "无" is the value these tests use for a customer not yet stored. Such drafts
    // either insert a new customer or, with member off, are written with 无 as the customer number.
    // The balance and points boxes hold 50 and 12 whatever the customer.
    OrderDraft draft(OrderForm form, const QString& customerId = QStringLiteral("无")) {
        OrderDraft d;
        d.form = form;
        d.cartKey = key;
        d.customer.id = customerId;
        d.customer.name = QStringLiteral("李四");
        d.customer.phone = QStringLiteral("13900139000");
        d.customer.address = QStringLiteral("和平路2号");
        d.manualCode = QStringLiteral("A17");
        d.qq = QStringLiteral("20002");
        d.balanceText = QStringLiteral("50");
        d.pointsText = QStringLiteral("12");
        d.paymentMethod = QStringLiteral("现金");
        d.discountText = QStringLiteral("10");
        d.roundOffText = QStringLiteral("0");
        d.mealPeriod = QStringLiteral("午餐");
        d.openingMode = QStringLiteral("手工开单");
        d.orderType = form == OrderForm::Delivery ? QStringLiteral("外卖") : QStringLiteral("堂食");
        return d;
    }
    // A paid-at-entry draft on the split page.
    OrderDraft split(OrderForm form, const QString& customerId, const char* cash, const char* voucher,
                     const char* stored, const char* card) {
        // The four split figures must add up to the 30-yuan cart for a save to pass the split
        // check.
        OrderDraft d = draft(form, customerId);
        d.collectNow = true;
        d.settlement.page = EntrySettlement::Page::Split;
        d.settlement.cashText = QString::fromUtf8(cash);
        d.settlement.voucherText = QString::fromUtf8(voucher);
        d.settlement.storedValueText = QString::fromUtf8(stored);
        d.settlement.cardText = QString::fromUtf8(card);
        return d;
    }

    // The address differs from draft()'s default, so a default draft does not match this stored
    // customer on name and address.
    qint64 member(const char* balance = "50") {
        Customer c;
        c.name = QStringLiteral("李四");
        c.phone = QStringLiteral("13900139000");
        c.address = QStringLiteral("老地址");
        c.balance = balance;
        c.code = QStringLiteral("OLD");
        return addCustomer(c);  // points 12, count 3, amount = balance
    }

    struct Row {
        Money balance;
        double count = 0;
        Money amount;
        double points = 0;
        QString qq;
        QString code;
        bool codeNull = false;
    };
    // A missing id is reported by EXPECT_TRUE without stopping the test, so the row is still read.
    Row customer(qint64 id) {
        Query q(db(), QStringLiteral("select * from 客户资料 where id=:id"));
        q.bindInteger(QStringLiteral("id"), id);
        EXPECT_TRUE(q.first());
        return {q.money(QStringLiteral("帐户余额")), q.number(QStringLiteral("购物次数")),
                q.money(QStringLiteral("购物金额")), q.number(QStringLiteral("积分")),
                q.text(QStringLiteral("qq")),        q.text(QStringLiteral("手工编码")),
                q.isNull(QStringLiteral("手工编码"))};
    }

    // The first line of an order.
    Query line(const QString& number) {
        // Ordered by id so that first() yields the earliest line written for the order.
        Query q(db(), QStringLiteral("select * from 产品销售开票 where 单据编号=:n order by id"));
        q.bindText(QStringLiteral("n"), number);
        EXPECT_TRUE(q.first()) << number.toStdString();
        return q;
    }

    OrderSaveOutcome save(const OrderDraft& d) { return OrderSave::save(db(), d, settings, kNoon); }

    qint64 rice = 0, fish = 0;
    QString key;
    OrderSaveSettings settings;
};

// change edits a default draft into the refused case. An empty followUp means the save gives no
// second message.
struct Refusal {
    const char* what;
    OrderForm form;
    std::function<void(OrderDraft&)> change;
    QString message;
    QString followUp;
};

TEST_P(OrderFormsSaveTest, EachFormRefusesWithItsOwnMessagesAndWritesNothing) {
    // This member, with a balance of 10, is the only customer row. The stored-value cases point at
    // it to exceed its balance.
    const qint64 poor = member("10");
    const QString poorId = QString::number(poor);
    const auto splitPage = [](OrderDraft& d, const char* cash, const char* stored) {
        d.collectNow = true;
        d.settlement.page = EntrySettlement::Page::Split;
        d.settlement.cashText = QString::fromUtf8(cash);
        d.settlement.storedValueText = QString::fromUtf8(stored);
    };
    // The delivery and counter windows follow an empty-cart refusal with this prompt; dine-in does
    // not.
    const QString bccg = OrderSave::kPromptFailed;
    const std::vector<Refusal> cases = {
        // Delivery: phone and address only for an order not eaten in; the empty cart is followed.
        {"delivery without phone", OrderForm::Delivery, [](OrderDraft& d) { d.customer.phone.clear(); },
         OrderSave::kEmptyPhone, QString()},
        {"delivery without address", OrderForm::Delivery, [](OrderDraft& d) { d.customer.address = " "; },
         OrderSave::kEmptyAddress, QString()},
        {"delivery address before account check", OrderForm::Delivery,
         [](OrderDraft& d) {
             // Both address and account payment are wrong, and the expected message is the address
             // one, so the address is checked first.
             d.customer.address.clear();
             d.paymentMethod = OrderSave::kAccountPayment;
         },
         OrderSave::kEmptyAddress, QString()},
        {"delivery account for a new customer", OrderForm::Delivery,
         [](OrderDraft& d) { d.paymentMethod = OrderSave::kAccountPayment; }, OrderSave::kUnregisteredAccount,
         QString()},
        {"delivery empty cart", OrderForm::Delivery, [](OrderDraft& d) { d.cartKey = "前台:none"; },
         OrderSave::kEmptyCart, bccg},
        {"delivery lone dash round-off", OrderForm::Delivery, [](OrderDraft& d) { d.roundOffText = "-"; },
         CartTotals::kRoundOffRefused, QString()},
        // Dine-in: a member needs phone and address; the empty cart has no second message.
        {"dine-in member without phone", OrderForm::DineIn, [](OrderDraft& d) { d.customer.phone.clear(); },
         OrderSave::kEmptyPhone, QString()},
        {"dine-in member without address", OrderForm::DineIn,
         [](OrderDraft& d) { d.customer.address.clear(); }, OrderSave::kEmptyAddress, QString()},
        {"dine-in empty cart", OrderForm::DineIn,
         [](OrderDraft& d) {
             // Turning member off skips the member's phone and address checks, so the empty cart
             // is what gets refused.
             d.member = false;
             d.cartKey = "前台:none";
         },
         OrderSave::kEmptyCart, QString()},
        {"dine-in split short", OrderForm::DineIn, [&](OrderDraft& d) { splitPage(d, "20", "0"); },
         OrderSave::kSplitMismatch, QString()},
        {"dine-in split with letters", OrderForm::DineIn, [&](OrderDraft& d) { splitPage(d, "abc", "30"); },
         OrderSave::kSplitMismatch, QString()},
        {"dine-in stored value for a non-member", OrderForm::DineIn,
         [&](OrderDraft& d) {
             d.member = false;
             // 25 + 5 = 30 passes the split check, so the refusal comes from stored value used
             // without a member.
             splitPage(d, "25", "5");
         },
         OrderSave::kStoredValueWithoutMember, QString()},
        {"dine-in stored value for a new member", OrderForm::DineIn,
         [&](OrderDraft& d) { splitPage(d, "25", "5"); }, OrderSave::kStoredValueWithoutMember, QString()},
        {"dine-in stored value above the balance", OrderForm::DineIn,
         [&](OrderDraft& d) {
             d.customer.id = poorId;
             // 15 + 15 = 30 passes the split check, but 15 of stored value exceeds the poor
             // member's balance of 10.
             splitPage(d, "15", "15");
         },
         OrderSave::kStoredValueTooLow, QString()},
        // Counter: the signer of a credit bill, the split, the balance; the empty cart is followed.
        {"counter credit bill without signer", OrderForm::Counter,
         [](OrderDraft& d) {
             d.collectNow = true;
             d.settlement.page = EntrySettlement::Page::Credit;
             // A signer of only spaces counts as none.
             d.settlement.signer = "  ";
         },
         OrderSave::kNoSigner, QString()},
        {"counter split short", OrderForm::Counter, [&](OrderDraft& d) { splitPage(d, "29", "0"); },
         OrderSave::kSplitMismatch, QString()},
        {"counter stored value above the balance", OrderForm::Counter,
         [&](OrderDraft& d) {
             d.customer.id = poorId;
             // 10 + 20 = 30, but 20 exceeds the balance of 10.
             splitPage(d, "10", "20");
         },
         OrderSave::kStoredValueTooLow, QString()},
        {"counter stored value without a member", OrderForm::Counter,
         [&](OrderDraft& d) {
             d.member = false;
             splitPage(d, "10", "20");
         },
         OrderSave::kStoredValueTooLow, QString()},
        {"counter empty cart", OrderForm::Counter, [](OrderDraft& d) { d.cartKey = "前台:none"; },
         OrderSave::kEmptyCart, bccg},
    };
    // Every case reuses the same cart, so the checks after each save show that nothing from a
    // refusal is written. No line rows, no new customer, the poor member's balance untouched, and
    // both cart lines still there.
    for (const Refusal& c : cases) {
        OrderDraft d = draft(c.form);
        c.change(d);
        const OrderSaveOutcome o = save(d);
        EXPECT_EQ(o.kind, OrderSaveOutcome::Kind::Refused) << c.what;
        EXPECT_EQ(o.message, c.message) << c.what;
        EXPECT_EQ(o.followUp, c.followUp) << c.what;
        EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0) << c.what;
        EXPECT_EQ(countRows(QStringLiteral("客户资料")), 1) << c.what;
        EXPECT_EQ(customer(poor).balance, yuan("10")) << c.what;
        EXPECT_EQ(Cart(db(), key).lines().size(), 2u) << c.what;
    }
}

// Dropping the recipe table makes each save fail partway. Each form's message must start with its
// own prefix, end with the error text, and carry the right follow-up.
TEST_P(OrderFormsSaveTest, AFailedSaveSaysItsFormsPrefixAndTheDeliveryAndCounterFollowIt) {
    // The recipes are read after the customer and before the lines: their loss fails the save there.
    Query::run(db(), QStringLiteral("drop table 菜品配料表"));
    const qint64 id = member();
    struct Case {
        OrderForm form;
        const char* prefix;
        QString followUp;
    };
    for (const Case& c : {Case{OrderForm::Delivery, "101错误提示：", OrderSave::kPromptFailed},
                          Case{OrderForm::DineIn, "103错误提示：", QString()},
                          Case{OrderForm::Counter, "104错误提示：", OrderSave::kPromptFailed}}) {
        OrderDraft d = draft(c.form, QString::number(id));
        d.collectNow = true;
        const OrderSaveOutcome o = save(d);
        ASSERT_EQ(o.kind, OrderSaveOutcome::Kind::Failed) << c.prefix;
        EXPECT_TRUE(o.message.startsWith(QString::fromUtf8(c.prefix))) << o.message.toStdString();
        EXPECT_TRUE(o.message.endsWith(o.errorText));
        EXPECT_EQ(o.followUp, c.followUp) << c.prefix;
        EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0);
        // The member's purchase count stays at its fixture value of 3, so customer changes made
        // before the failure are not kept.
        EXPECT_DOUBLE_EQ(customer(id).count, 3);
        // The failed save leaves the cart's two lines in place.
        EXPECT_EQ(Cart(db(), key).lines().size(), 2u);
    }
}

TEST_P(OrderFormsSaveTest, ADeliveryOrderWritesQqAndCodeAndANewCustomerStartsWithNoBalance) {
    // A new customer whose balance box still shows the last customer's 50.
    OrderDraft d = draft(OrderForm::Delivery);
    d.collectNow = true;
    d.openingMode = OrderSave::kQuickOpening;  // never a call: no recording whatever the mode says
    d.roundOffText.clear();
    const OrderSaveOutcome o = save(d);
    ASSERT_TRUE(o.saved()) << o.message.toStdString() << o.errorText.toStdString();
    // The new customer's balance after the save is empty, not the 50 left in the balance box.
    EXPECT_EQ(o.balanceAfter, Money());
    EXPECT_FALSE(o.clipboard.isEmpty());
    const Row added = customer(o.customerId);
    EXPECT_EQ(added.qq, QStringLiteral("20002"));
    EXPECT_EQ(added.code, QStringLiteral("A17"));
    // 30 / 4 = 7.5 points from the 30-yuan cart under rule 4.
    EXPECT_DOUBLE_EQ(added.points, 30.0 / 4);
    Query q = line(o.orderNumber);
    EXPECT_EQ(q.money(QStringLiteral("账户余额")), Money());
    EXPECT_TRUE(q.isNull(QStringLiteral("录音文件")));
    // Clearing the round-off text writes a zero round-off, not a refusal.
    EXPECT_EQ(q.money(QStringLiteral("抹零金额")), Money());
    EXPECT_EQ(q.text(QStringLiteral("订单类型")), QStringLiteral("外卖"));
    // Collected at entry but not dispatched.
    EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("未发货已收款"));

    // The stored customer: QQ and manual code written, the account charged.
    const qint64 id = member("50");
    // Each later save in this test starts from a newly opened cart.
    newCart();
    OrderDraft again = draft(OrderForm::Delivery, QString::number(id));
    again.paymentMethod = OrderSave::kAccountPayment;
    const OrderSaveOutcome paid = save(again);
    ASSERT_TRUE(paid.saved()) << paid.message.toStdString();
    const Row after = customer(id);
    EXPECT_EQ(after.qq, QStringLiteral("20002"));
    EXPECT_EQ(after.code, QStringLiteral("A17"));
    // The account pays the whole cart: 50 − 30 = 20. The purchase count goes from 3 to 4.
    EXPECT_EQ(after.balance, yuan("20"));
    EXPECT_DOUBLE_EQ(after.count, 4);
    EXPECT_EQ(line(paid.orderNumber).money(QStringLiteral("账户余额")), yuan("20"));

    // Eaten in: neither phone nor address is needed.
    newCart();
    OrderDraft inShop = draft(OrderForm::Delivery);
    inShop.consumedInShop = true;
    inShop.customer.phone.clear();
    inShop.customer.address.clear();
    EXPECT_TRUE(save(inShop).saved());

    // A new customer of a stored name and address is asked about, as on the telephone.
    newCart();
    OrderDraft same = draft(OrderForm::Delivery);
    same.customer.address = QStringLiteral("老地址");
    // Name and phone come from draft() and the address matches the stored member's, so the
    // delivery window asks instead of saving.
    EXPECT_EQ(save(same).kind, OrderSaveOutcome::Kind::MergeQuestion);
}

TEST_P(OrderFormsSaveTest, ADineInBillLeftOpenIsDispatchedUnpaidAtItsTableAndChangesNoCustomer) {
    const qint64 id = member();
    OrderDraft d = draft(OrderForm::DineIn, QString::number(id));
    // With member off, the stored customer's balance, count and points stay as the fixture wrote
    // them, and the line's customer number is 无.
    d.member = false;  // 非会员: the panel's customer is not this order's
    d.tableNumber = QStringLiteral("5");
    // The staff row gives the chosen worker a stored name and phone.
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名,电话) values ('小李','13900000000')"));
    d.staff = QStringLiteral("小李");
    d.textStaff = true;  // hidden and unchecked in these windows: never a message
    // Settled later: the settlement panel is not read.
    d.settlement.page = EntrySettlement::Page::Split;
    // collectNow stays false, so this 30 of stored value is ignored and the balance stays 50.
    d.settlement.storedValueText = QStringLiteral("30");
    const OrderSaveOutcome o = save(d);
    ASSERT_TRUE(o.saved()) << o.message.toStdString() << o.errorText.toStdString();
    EXPECT_TRUE(o.clipboard.isEmpty());
    const Row after = customer(id);
    EXPECT_EQ(after.balance, yuan("50"));
    EXPECT_DOUBLE_EQ(after.count, 3);
    EXPECT_DOUBLE_EQ(after.points, 12);
    EXPECT_EQ(countRows(QStringLiteral("客户资料")), 1);
    // textStaff being set still adds no row to this table.
    EXPECT_EQ(countRows(QStringLiteral("fasongneirong")), 0);
    Query q = line(o.orderNumber);
    EXPECT_EQ(q.text(QStringLiteral("餐台号")), QStringLiteral("5"));
    EXPECT_EQ(q.text(QStringLiteral("订单类型")), QStringLiteral("堂食"));
    EXPECT_EQ(q.text(QStringLiteral("客户编号")), QStringLiteral("无"));
    // A dine-in order is marked dispatched at entry, at kNoon, but not paid.
    EXPECT_TRUE(q.yesNo(QStringLiteral("发货完毕")));
    EXPECT_EQ(q.text(QStringLiteral("发货时间")), QStringLiteral("2026-12-12 12:00:00"));
    EXPECT_FALSE(q.yesNo(QStringLiteral("交款完毕")));
    EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("已发货未收款"));
    EXPECT_TRUE(q.isNull(QStringLiteral("实付货款")));  // nothing paid yet
    EXPECT_EQ(q.money(QStringLiteral("账户支付")), Money());
    EXPECT_TRUE(q.isNull(QStringLiteral("现金收入")));
    EXPECT_TRUE(q.isNull(QStringLiteral("账户余额")));
    EXPECT_TRUE(q.isNull(QStringLiteral("录音文件")));
}

TEST_P(OrderFormsSaveTest, SettlingAtEntryWritesEachPagesMoneyAndTheMembersFigures) {
    const qint64 id = member("50");
    const QString sid = QString::number(id);
    struct Case {
        const char* what;
        OrderForm form;
        OrderDraft draft;
        bool member;
        const char* method;
        // An empty optional means the column must be NULL. Money() means a written zero.
        std::optional<Money> cash, voucher, card, account;
        const char* status;
        // countAdded also selects the purchase amount check: 30 is added when the count grows,
        // nothing otherwise.
        double countAdded;
        double pointsAdded;
        const char* balance;
    };
    // Every settlement page gets the same signer and received amount, so only the chosen page
    // decides what is written.
    auto page = [&](OrderForm form, EntrySettlement::Page p) {
        OrderDraft d = draft(form, sid);
        d.collectNow = true;
        d.settlement.page = p;
        d.settlement.signer = QStringLiteral("王经理");
        d.settlement.receivedText = QStringLiteral("50");
        return d;
    };
    // The line records 现金 as its method even though the payment method says account, so the cash
    // page decides it.
    OrderDraft dineCash = page(OrderForm::DineIn, EntrySettlement::Page::Cash);
    dineCash.paymentMethod = OrderSave::kAccountPayment;  // as a lookup of a member with a balance sets it
    // Not collected and no page set, yet the case table expects the member to gain a count and 7.5
    // points.
    OrderDraft counterOpen = draft(OrderForm::Counter, sid);
    counterOpen.consumedInShop = true;
    // With member off, the customer's figures are unchanged and the line's customer number is 无.
    OrderDraft counterNoMember = page(OrderForm::Counter, EntrySettlement::Page::Cash);
    counterNoMember.member = false;
    counterNoMember.consumedInShop = true;
    const std::vector<Case> cases = {
        {"dine-in cash, member",
         OrderForm::DineIn,
         dineCash,
         true,
         "现金",
         yuan("30"),
         {},
         {},
         {},
         "已发货已收款",
         1,
         30.0 / 4,
         "50"},
        {"dine-in credit bill",
         OrderForm::DineIn,
         page(OrderForm::DineIn, EntrySettlement::Page::Credit),
         true,
         "签单",
         {},
         {},
         {},
         {},
         "已发货已收款",
         1,
         30.0 / 4,
         "50"},
        {"dine-in split with stored value", OrderForm::DineIn,
         split(OrderForm::DineIn, sid, "10", "10", "5", "5"), true, "现金", yuan("10"), yuan("10"), yuan("5"),
         yuan("5"), "已发货已收款", 1, 30.0 / 4, "45"},
        {"dine-in left open",
         OrderForm::DineIn,
         draft(OrderForm::DineIn, sid),
         true,
         "现金",
         {},
         {},
         {},
         Money(),
         "已发货未收款",
         0,
         0,
         "50"},
        {"counter split", OrderForm::Counter, split(OrderForm::Counter, sid, "", "0", "30", "0"), true,
         "现金", Money(), Money(), Money(), yuan("30"), "未发货已收款", 1, 30.0 / 4, "20"},
        // Not collected, yet the member's order counts and earns at once.
        {"counter not collected",
         OrderForm::Counter,
         counterOpen,
         true,
         "现金",
         {},
         {},
         {},
         {},
         "已发货未收款",
         1,
         30.0 / 4,
         "50"},
        {"counter credit bill",
         OrderForm::Counter,
         page(OrderForm::Counter, EntrySettlement::Page::Credit),
         true,
         "签单",
         {},
         {},
         {},
         {},
         "未发货已收款",
         1,
         30.0 / 4,
         "50"},
        {"counter without member",
         OrderForm::Counter,
         counterNoMember,
         false,
         "现金",
         yuan("30"),
         {},
         {},
         {},
         "已发货已收款",
         0,
         0,
         "50"},
    };
    for (const Case& c : cases) {
        newCart();
        // Each draft was built with the cart key of its time, so it is pointed at the cart just
        // opened.
        OrderDraft d = c.draft;
        d.cartKey = key;
        const Row before = customer(id);
        const OrderSaveOutcome o = save(d);
        ASSERT_TRUE(o.saved()) << c.what << ": " << o.message.toStdString() << o.errorText.toStdString();
        const Row after = customer(id);
        EXPECT_DOUBLE_EQ(after.count - before.count, c.countAdded) << c.what;
        // Purchase amount grows by the 30 cart exactly when the count grows.
        EXPECT_EQ(after.amount - before.amount, c.countAdded > 0 ? yuan("30") : Money()) << c.what;
        EXPECT_DOUBLE_EQ(after.points - before.points, c.pointsAdded) << c.what;
        EXPECT_EQ(after.balance, yuan(c.balance)) << c.what;
        // Later cases start from this balance again.
        Query::run(db(), QStringLiteral("update 客户资料 set 帐户余额=500000"));
        Query q = line(o.orderNumber);
        EXPECT_EQ(q.text(QStringLiteral("收款方式")), QString::fromUtf8(c.method)) << c.what;
        EXPECT_EQ(q.text(QStringLiteral("订单状态")), QString::fromUtf8(c.status)) << c.what;
        EXPECT_EQ(q.text(QStringLiteral("订单类型")), QStringLiteral("堂食")) << c.what;
        EXPECT_EQ(q.text(QStringLiteral("客户编号")), c.member ? QString::number(id) : QStringLiteral("无"))
            << c.what;
        const auto money = [&](const char* column) -> std::optional<Money> {
            const QString name = QString::fromUtf8(column);
            // Maps a NULL column to an empty optional so it compares with the case's expectation.
            return q.isNull(name) ? std::nullopt : std::optional(q.money(name));
        };
        EXPECT_EQ(money("现金收入"), c.cash) << c.what;
        EXPECT_EQ(money("代金卷"), c.voucher) << c.what;
        EXPECT_EQ(money("信用卡收取"), c.card) << c.what;
        EXPECT_EQ(money("账户支付"), c.account) << c.what;
        // A status ending in 已收款 marks the order paid. The paid flag and the paid amount follow
        // from it.
        const bool paid = QString::fromUtf8(c.status).endsWith(QStringLiteral("已收款"));
        EXPECT_EQ(q.yesNo(QStringLiteral("交款完毕")), paid) << c.what;
        // Paid lines carry 24 as the amount paid, below the 30 of the lines. Unpaid lines leave it
        // NULL.
        EXPECT_EQ(money("实付货款"), paid ? std::optional(yuan("24")) : std::nullopt) << c.what;
        // None of these forms writes a balance or a table number on the line, whatever the page.
        EXPECT_TRUE(q.isNull(QStringLiteral("账户余额"))) << c.what;
        EXPECT_TRUE(q.isNull(QStringLiteral("餐台号"))) << c.what;
    }
}

TEST_P(OrderFormsSaveTest, ANewMemberIsInsertedWithoutAskingAndTakesTheIdOfItsInsert) {
    // Only the name matches the draft's default customer.
    member();  // a stored customer of the same name, not the same address
    for (OrderForm form : {OrderForm::DineIn, OrderForm::Counter}) {
        newCart();
        OrderDraft d = draft(form);
        // Name and address now both match the stored customer, which the delivery window asks
        // about, yet these two windows save without asking.
        d.customer.address = QStringLiteral("老地址");  // same name and address: no question here
        // Only dine-in settles at entry here. The counter leaves the order open and still inserts
        // the member.
        d.collectNow = form == OrderForm::DineIn;
        const OrderSaveOutcome o = save(d);
        ASSERT_TRUE(o.saved()) << o.message.toStdString() << o.errorText.toStdString();
        const Row added = customer(o.customerId);
        // The new member starts at count 0 but earns 7.5 points, with a zero balance despite the
        // balance box's 50.
        EXPECT_DOUBLE_EQ(added.count, 0);
        EXPECT_DOUBLE_EQ(added.points, 30.0 / 4);
        EXPECT_EQ(added.balance, Money());
        EXPECT_EQ(added.qq, QStringLiteral("20002"));
        // The dine-in window keeps the manual code out of its member's row; the counter writes it.
        EXPECT_EQ(added.codeNull, form == OrderForm::DineIn);
        EXPECT_EQ(line(o.orderNumber).text(QStringLiteral("客户编号")), QString::number(o.customerId));
    }
    // The fixture's member plus one new member inserted by each of the two forms.
    EXPECT_EQ(countRows(QStringLiteral("客户资料")), 3);
}

}  // namespace

// gtest runs TEST_P cases only through an instantiation; this one covers every test of the
// fixture.
INSTANTIATE_ENGINES(OrderFormsSaveTest);
