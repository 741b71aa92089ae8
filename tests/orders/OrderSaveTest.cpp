// The order save: numbering by business day, the lines' columns, the customer's balance, counters and
// points, stock of items and goods, the merge question's paths, refusals and failures that leave nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "customers/CustomerRecords.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/CartTotals.h"
#include "orders/OrderSave.h"
#include "purchasing/StockBooking.h"
#include "tests/orders/OrderFixture.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// This is the save's clock: lines get 购物日期 2026-12-12, 时间 18:00:00 and 开单日期时间 from it.
const QDateTime kEvening(QDate(2026, 12, 12), QTime(18, 0, 0));

// Prints both the refusal message and the database error text, so a failed save shows why.
void expectSaved(const OrderSaveOutcome& o) {
    EXPECT_TRUE(o.saved()) << o.message.toStdString() << " / " << o.errorText.toStdString();
}

// Each test starts with rice and fish on the menu, 10 of each in stock, and one cart opened at the
// front desk under the draft's phone. The draft helper points at that cart.
class OrderSaveTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        // When the base fixture skipped the test there is no store to seed.
        if (IsSkipped()) {
            return;
        }
        // The numbers are price, then commission per unit: fish is 12 yuan with 1.5, rice 2 yuan
        // with 0.1, so two fish give 提成 3.
        rice = addItem(QStringLiteral("米饭"), "2", "0.1");
        fish = addItem(QStringLiteral("红烧鱼"), "12", "1.5");
        // 10 of each at 5 yuan.
        Query::run(db(),
                   QStringLiteral("update 菜单表 set 当前库存=100000, 单位成本=50000, 库存总额=500000"));
        // With one extension hour, a save at 00:30 belongs to the day before, and one at 01:30
        // does not.
        settings.extensionHours = QStringLiteral("1");
        settings.totalPrecision = QStringLiteral("角分");
        // Points earned are the collected amount / 4, not rounded.
        settings.pointsRule = QStringLiteral("4");
        // Tests that save more than once open a fresh cart before each save, because a save
        // removes its cart.
        key = CartStore::open(db(), QStringLiteral("前台"), QStringLiteral("13800138000"));
    }

    // 红烧鱼 × 2 and 米饭 × 3: 30 yuan.
    void fillCart(const QString& cartKey) {
        // 2 × 12 + 3 × 2 = 30 yuan in two lines, because repeated adds of one item merge.
        Cart c(db(), cartKey);
        for (int i = 0; i < 2; ++i) {
            c.addItem(fish);
        }
        for (int i = 0; i < 3; ++i) {
            c.addItem(rice);
        }
    }

    // The default id "无" makes the save treat the customer as not on file, so the account-payment
    // case built from it is refused as unregistered. The balance box 50 and points box 12 are what
    // the window showed, and discount 10 keeps the total at 30.
    OrderDraft draft(const QString& customerId = QStringLiteral("无")) {
        OrderDraft d;
        d.cartKey = key;
        d.customer.id = customerId;
        d.customer.name = QStringLiteral("张三");
        d.customer.phone = QStringLiteral("13800138000");
        d.customer.address = QStringLiteral("幸福路1号");
        d.customer.type = QStringLiteral("会员");
        d.customer.company = QStringLiteral("岚泽公司");
        d.customer.region = QStringLiteral("东区");
        d.qq = QStringLiteral("10001");
        d.balanceText = QStringLiteral("50");
        d.pointsText = QStringLiteral("12");
        d.purchaseTotalText = QStringLiteral("50");
        d.paymentMethod = QStringLiteral("现金");
        d.staff = QStringLiteral("小李");
        d.deliveryTime = QDateTime(QDate(2026, 12, 12), QTime(18, 40, 0));
        d.dispatchRemark = QStringLiteral("带零钱");
        d.discountText = QStringLiteral("10");
        d.mealPeriod = QStringLiteral("晚餐");
        d.openingMode = OrderSave::kCallOpening;
        d.recordingFile = QStringLiteral("rec/0001.wav");
        return d;
    }

    // Seeds the customer row most tests charge and count against, and returns its id. The refusal
    // test passes 20 to get a balance below the order.
    qint64 storedCustomer(const char* balance = "50") {
        Customer c;
        c.name = QStringLiteral("张三");
        c.phone = QStringLiteral("13800138000");
        c.address = QStringLiteral("老地址");  // a new customer of the draft is no namesake
        c.balance = balance;
        return addCustomer(c);  // points 12, count 3, amount = balance
    }

    struct Counters {
        Money balance;
        double count = 0;
        Money amount;
        double points = 0;
        QString phones;
        QString address;
        QString qq;
    };
    // EXPECT on first() lets a missing row show as a failure without stopping the caller.
    Counters counters(qint64 id) {
        Query q(db(), QStringLiteral("select * from 客户资料 where id=:id"));
        q.bindInteger(QStringLiteral("id"), id);
        EXPECT_TRUE(q.first());
        return {q.money(QStringLiteral("帐户余额")), q.number(QStringLiteral("购物次数")),
                q.money(QStringLiteral("购物金额")), q.number(QStringLiteral("积分")),
                q.text(QStringLiteral("联系电话")),  q.text(QStringLiteral("联系地址")),
                q.text(QStringLiteral("qq"))};
    }
    double menuStock(const QString& name) {
        return StockBooking::level(db(), StockTable::MenuItems, name).quantity;
    }

    // Nothing of the order reached the store, and the cart is still there to be saved again.
    void expectNothingWritten(qint64 customers) {
        EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0);
        EXPECT_EQ(countRows(QStringLiteral("客户资料")), customers);
        EXPECT_EQ(countRows(QStringLiteral("多个地址")), 0);
        EXPECT_EQ(countRows(QStringLiteral("fasongneirong")), 0);
        EXPECT_DOUBLE_EQ(menuStock(QStringLiteral("红烧鱼")), 10);
        // No goods row may appear: outside the stock test these items have no recipe.
        EXPECT_EQ(countRows(QStringLiteral("采购商品管理")), 0);
        // Two lines, because fillCart's repeated adds merge per item.
        EXPECT_EQ(Cart(db(), key).lines().size(), 2u);
        EXPECT_EQ(countRows(QStringLiteral("购物车表头")), 1);
    }

    qint64 rice = 0, fish = 0;
    QString key;
    OrderSaveSettings settings;
};

TEST_P(OrderSaveTest, OrdersAreNumberedByBusinessDayFrom0001AndTheSmallHoursBelongToTheDayBefore) {
    // A registered customer, so no merge question or new record gets in the way of numbering.
    const qint64 id = storedCustomer();
    struct Case {
        QDateTime at;
        const char* number;
        QDate day;
    };
    // Each number is the business day as yyyyMMdd followed by that day's counter, which starts
    // again at 0001 on the next day.
    const std::vector<Case> cases = {
        {kEvening, "202612120001", QDate(2026, 12, 12)},
        {kEvening.addSecs(60), "202612120002", QDate(2026, 12, 12)},
        // 00:30 with 营业延长时间 1 still belongs to the 12th.
        {QDateTime(QDate(2026, 12, 13), QTime(0, 30)), "202612120003", QDate(2026, 12, 12)},
        {QDateTime(QDate(2026, 12, 13), QTime(1, 30)), "202612130001", QDate(2026, 12, 13)},
        // A day with 9 999 orders goes on with a longer counter, never into the next day's numbers.
        {QDateTime(QDate(2026, 12, 14), QTime(12, 0)), "2026121410000", QDate(2026, 12, 14)},
        {QDateTime(QDate(2026, 12, 14), QTime(12, 1)), "2026121410001", QDate(2026, 12, 14)},
    };
    // An order numbered 9999 already stands on the 14th, so that day's next number must go past
    // four digits.
    addOrder(QStringLiteral("202612149999"), id, QDate(2026, 12, 14), "1", QString(),
             {{QStringLiteral("米饭")}});
    for (const Case& c : cases) {
        // A fresh cart each time, because the previous save removed the last one.
        key = CartStore::open(db(), QStringLiteral("前台"), QString());
        fillCart(key);
        const OrderSaveOutcome o = OrderSave::save(db(), draft(QString::number(id)), settings, c.at);
        ASSERT_TRUE(o.saved()) << o.message.toStdString() << o.errorText.toStdString();
        EXPECT_EQ(o.orderNumber, QString::fromUtf8(c.number));
        Query q(db(), QStringLiteral("select 购物日期 from 产品销售开票 where 单据编号=:n"));
        q.bindText(QStringLiteral("n"), o.orderNumber).exec();
        int lines = 0;
        while (q.next()) {
            // Every line carries the business day, not the calendar day, so the save at 00:30 on
            // the 13th writes the 12th.
            EXPECT_EQ(q.date(QStringLiteral("购物日期")), c.day) << c.number;
            ++lines;
        }
        EXPECT_EQ(lines, 2) << c.number;
    }
}

TEST_P(OrderSaveTest, AccountPaymentChargesTheBalanceCountsTheOrderAndWritesEveryColumn) {
    const qint64 id = storedCustomer("50");
    fillCart(key);
    OrderDraft d = draft(QString::number(id));
    // Account payment takes the total from the balance: 50 − 30 = 20, reported in balanceAfter.
    d.paymentMethod = OrderSave::kAccountPayment;
    d.collectNow = true;  // the window unchecks it for an account payment; the account pays once
    const OrderSaveOutcome o = OrderSave::save(db(), d, settings, kEvening);
    ASSERT_TRUE(o.saved()) << o.message.toStdString() << o.errorText.toStdString();
    EXPECT_EQ(o.customerId, id);
    EXPECT_EQ(o.balanceAfter, yuan("20"));
    // The clipboard holds name, phone and address, each dish with its count, the total to two
    // decimals, the delivery time and the staff.
    EXPECT_EQ(
        o.clipboard,
        QStringLiteral("张三/13800138000/幸福路1号[红烧鱼2份米饭3份]总计:30.00元/2026-12-12 18:40:00/小李"));

    // The order counts once: count 3 → 4, amount 50 → 80, points 12 + 7.5.
    const Counters c = counters(id);
    EXPECT_EQ(c.balance, yuan("20"));
    EXPECT_DOUBLE_EQ(c.count, 4);
    EXPECT_EQ(c.amount, yuan("80"));
    EXPECT_DOUBLE_EQ(c.points, 12 + 30.0 / 4);  // not rounded

    Query q(db(), QStringLiteral("select * from 产品销售开票 order by id"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("单据编号")), QStringLiteral("202612120001"));
    EXPECT_EQ(q.date(QStringLiteral("购物日期")), QDate(2026, 12, 12));
    EXPECT_EQ(q.text(QStringLiteral("产品名称")), QStringLiteral("红烧鱼"));
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("数量")), 2);
    EXPECT_EQ(q.money(QStringLiteral("单价")), yuan("12"));
    EXPECT_EQ(q.money(QStringLiteral("原价")), yuan("12"));
    EXPECT_EQ(q.money(QStringLiteral("应付货款")), yuan("24"));
    // On an account-paid line, 欠款 and 实付货款 both equal the line's 2 × 12 = 24.
    EXPECT_EQ(q.money(QStringLiteral("欠款")), yuan("24"));
    EXPECT_EQ(q.money(QStringLiteral("实付货款")), yuan("24"));
    EXPECT_EQ(q.money(QStringLiteral("提成")), yuan("3"));
    EXPECT_EQ(q.text(QStringLiteral("配送工")), QStringLiteral("小李"));
    EXPECT_EQ(q.text(QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(q.text(QStringLiteral("区域")), QStringLiteral("东区"));
    EXPECT_EQ(q.text(QStringLiteral("地址")), QStringLiteral("幸福路1号"));
    EXPECT_EQ(q.text(QStringLiteral("电话")), QStringLiteral("13800138000"));
    // 时间 comes from the save's clock; 送餐日期 and 送餐时间 come from the draft's delivery time.
    EXPECT_EQ(q.text(QStringLiteral("时间")), QStringLiteral("18:00:00"));
    EXPECT_EQ(q.text(QStringLiteral("收款方式")), QStringLiteral("帐户支付"));
    EXPECT_EQ(q.text(QStringLiteral("客户姓名")), QStringLiteral("张三"));
    EXPECT_EQ(q.date(QStringLiteral("送餐日期")), QDate(2026, 12, 12));
    EXPECT_EQ(q.dateTime(QStringLiteral("送餐时间")).time(), QTime(18, 40));
    EXPECT_EQ(q.text(QStringLiteral("发货备注")), QStringLiteral("带零钱"));
    EXPECT_EQ(q.text(QStringLiteral("录音文件")), QStringLiteral("rec/0001.wav"));
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("打折")), 10);
    // 折后金额 holds the whole order's total on every line, so the rice line below shows 30 too.
    EXPECT_EQ(q.money(QStringLiteral("折后金额")), yuan("30"));
    EXPECT_EQ(q.money(QStringLiteral("抹零金额")), Money());
    EXPECT_EQ(q.text(QStringLiteral("QQ")), QStringLiteral("10001"));
    // Collected but not dispatched, so there is no dispatch time.
    EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("未发货已收款"));
    EXPECT_FALSE(q.yesNo(QStringLiteral("发货完毕")));
    EXPECT_TRUE(q.yesNo(QStringLiteral("交款完毕")));
    EXPECT_TRUE(q.isNull(QStringLiteral("发货时间")));
    // 账户支付 holds the order total; the cash, voucher and card columns stay null.
    EXPECT_EQ(q.money(QStringLiteral("账户支付")), yuan("30"));
    EXPECT_TRUE(q.isNull(QStringLiteral("现金收入")));
    EXPECT_TRUE(q.isNull(QStringLiteral("代金卷")));
    EXPECT_TRUE(q.isNull(QStringLiteral("信用卡收取")));
    // 积分 and 历史购物总额 store the box texts the window showed, 12 and 50, not the counters after the
    // save. 账户余额 stores the balance after the charge.
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("积分")), 12);
    EXPECT_EQ(q.text(QStringLiteral("上下午")), QStringLiteral("晚餐"));
    EXPECT_EQ(q.text(QStringLiteral("客户单位")), QStringLiteral("岚泽公司"));
    EXPECT_EQ(q.dateTime(QStringLiteral("开单日期时间")), kEvening);
    EXPECT_EQ(q.money(QStringLiteral("账户余额")), yuan("20"));
    EXPECT_EQ(q.text(QStringLiteral("客户类型")), QStringLiteral("会员"));
    EXPECT_EQ(q.money(QStringLiteral("历史购物总额")), yuan("50"));
    EXPECT_EQ(q.text(QStringLiteral("订单类型")), QStringLiteral("外卖"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("产品名称")), QStringLiteral("米饭"));
    EXPECT_EQ(q.money(QStringLiteral("实付货款")), yuan("6"));
    EXPECT_EQ(q.money(QStringLiteral("折后金额")), yuan("30"));
    EXPECT_FALSE(q.next());

    // The cart went with the save: nothing is offered back after a restart.
    EXPECT_TRUE(Cart(db(), key).lines().empty());
    EXPECT_EQ(countRows(QStringLiteral("购物车表头")), 0);
}

TEST_P(OrderSaveTest, CashStatusPointsAndCountersFollowTheTwoFlags) {
    // Each case gives the two flags, the expected status, cash and points, then the opening-mode,
    // round-off and purchase-total inputs, with what each should store.
    struct Case {
        const char* what;
        bool collectNow;
        bool inShop;
        const char* status;
        bool cashIn;
        double pointsAdded;
        // The other header columns the boxes fill, varied along: how the window was opened (录音文件),
        // the round-off box (抹零金额, also taken off the total) and the purchase total box.
        QString openingMode = OrderSave::kCallOpening;
        const char* roundOff = "";
        const char* purchaseTotal = "50";
        std::optional<QString> recording = QStringLiteral("rec/0001.wav");
        const char* roundOffStored = "0";
        const char* purchaseTotalStored = "50";
    };
    // Quick opening stores its mode text as 录音文件, "-" round-off stores 0, an empty purchase total
    // stores 0. Hand opening stores no recording; a 0.5 round-off leaves 29.5, earning 29.5 / 4
    // points. The third case keeps the call-opening defaults.
    const std::vector<Case> cases = {
        {"cash, not collected", false, false, "未发货未收款", false, 0, OrderSave::kQuickOpening, "-", "",
         OrderSave::kQuickOpening, "0", "0"},
        {"collected, eaten in the shop", true, true, "已发货已收款", true, 29.5 / 4,
         QStringLiteral("手工开单"), "0.5", " ", std::nullopt, "0.5", "0"},
        {"dispatched only", false, true, "已发货未收款", false, 0},
    };
    for (const Case& c : cases) {
        // A new customer per case, so counters start fresh. In every case here balance, count and
        // amount stay 50, 3 and 50; only points rise, and only when collected.
        const qint64 id = storedCustomer("50");
        key = CartStore::open(db(), QStringLiteral("前台"), QString());
        fillCart(key);
        OrderDraft d = draft(QString::number(id));
        d.collectNow = c.collectNow;
        d.consumedInShop = c.inShop;
        d.openingMode = c.openingMode;
        d.roundOffText = QString::fromUtf8(c.roundOff);
        d.purchaseTotalText = QString::fromUtf8(c.purchaseTotal);
        const OrderSaveOutcome o = OrderSave::save(db(), d, settings, kEvening);
        ASSERT_TRUE(o.saved()) << c.what;
        // The charge is 30 less the stored round-off, so 30 − 0.5 = 29.5 in the second case.
        const Money charged = yuan("30") - yuan(c.roundOffStored);
        const Counters after = counters(id);
        EXPECT_EQ(after.balance, yuan("50")) << c.what;
        EXPECT_DOUBLE_EQ(after.count, 3) << c.what;
        EXPECT_EQ(after.amount, yuan("50")) << c.what;
        EXPECT_DOUBLE_EQ(after.points, 12 + c.pointsAdded) << c.what;
        Query q(db(), QStringLiteral("select * from 产品销售开票 where 单据编号=:n order by id"));
        q.bindText(QStringLiteral("n"), o.orderNumber);
        ASSERT_TRUE(q.first());
        EXPECT_EQ(q.text(QStringLiteral("订单状态")), QString::fromUtf8(c.status)) << c.what;
        EXPECT_EQ(q.yesNo(QStringLiteral("交款完毕")), c.collectNow) << c.what;
        EXPECT_EQ(q.yesNo(QStringLiteral("发货完毕")), c.inShop) << c.what;
        // Cash is written only when collected, and then as the charged amount.
        EXPECT_EQ(q.isNull(QStringLiteral("现金收入")), !c.cashIn) << c.what;
        if (c.cashIn) {
            EXPECT_EQ(q.money(QStringLiteral("现金收入")), charged) << c.what;
        }
        EXPECT_EQ(q.money(QStringLiteral("折后金额")), charged) << c.what;
        EXPECT_EQ(q.isNull(QStringLiteral("录音文件")), !c.recording) << c.what;
        EXPECT_EQ(q.text(QStringLiteral("录音文件")), c.recording.value_or(QString())) << c.what;
        EXPECT_EQ(q.money(QStringLiteral("抹零金额")), yuan(c.roundOffStored)) << c.what;
        EXPECT_FALSE(q.isNull(QStringLiteral("历史购物总额"))) << c.what;
        EXPECT_EQ(q.money(QStringLiteral("历史购物总额")), yuan(c.purchaseTotalStored)) << c.what;
        // 实付货款 is null unless collected, and 账户支付 is null for a cash order.
        EXPECT_EQ(q.isNull(QStringLiteral("实付货款")), !c.collectNow) << c.what;
        EXPECT_TRUE(q.isNull(QStringLiteral("账户支付"))) << c.what;
        // A dispatched order gets the save's clock as 发货时间.
        EXPECT_EQ(q.text(QStringLiteral("发货时间")),
                  c.inShop ? QStringLiteral("2026-12-12 18:00:00") : QString())
            << c.what;
    }
}

TEST_P(OrderSaveTest, RefusalsComeInTheirOrderAndWriteNothing) {
    // A balance of 20 is below the 30-yuan order.
    const qint64 id = storedCustomer("20");
    fillCart(key);
    struct Case {
        const char* what;
        std::function<void(OrderDraft&)> change;
        QString message;
    };
    // The cases pin the order of checks. An unregistered account is found before an empty phone.
    // An empty cart is found before an empty phone. An empty phone is found before an unreadable
    // discount. An unregistered account is found before an unreadable round-off.
    const std::vector<Case> cases = {
        {"account for a new customer, even with no phone",
         [](OrderDraft& d) {
             d.paymentMethod = OrderSave::kAccountPayment;
             d.customer.phone.clear();
         },
         OrderSave::kUnregisteredAccount},
        {"account below the total",
         [&](OrderDraft& d) {
             d.customer.id = QString::number(id);
             d.balanceText = QStringLiteral("20");
             d.paymentMethod = OrderSave::kAccountPayment;
         },
         OrderSave::kBalanceTooLow},
        {"no phone", [](OrderDraft& d) { d.customer.phone = QStringLiteral("  "); }, OrderSave::kEmptyPhone},
        {"empty cart before empty phone",
         [](OrderDraft& d) {
             // A key no cart was opened under reads as an empty cart.
             d.cartKey = QStringLiteral("前台:nothing-here");
             d.customer.phone.clear();
         },
         OrderSave::kEmptyCart},
        // A discount or round-off that cannot be read is refused only after the four checks above.
        {"no phone before an unreadable discount",
         [](OrderDraft& d) {
             d.customer.phone.clear();
             d.discountText = QStringLiteral("abc");
         },
         OrderSave::kEmptyPhone},
        {"account for a new customer before an unreadable round-off",
         [](OrderDraft& d) {
             d.paymentMethod = OrderSave::kAccountPayment;
             d.roundOffText = QStringLiteral("abc");
         },
         OrderSave::kUnregisteredAccount},
        {"unreadable round-off", [](OrderDraft& d) { d.roundOffText = QStringLiteral("abc"); },
         CartTotals::kRoundOffRefused},
        // The box still shows 50, but another station has spent the account down to 20 meanwhile.
        {"account spent elsewhere",
         [&](OrderDraft& d) {
             d.customer.id = QString::number(id);
             d.paymentMethod = OrderSave::kAccountPayment;
         },
         OrderSave::kBalanceTooLow},
    };
    for (const Case& c : cases) {
        // Each case starts from the default draft, customer "无", and applies its own change.
        OrderDraft d = draft();
        c.change(d);
        const OrderSaveOutcome o = OrderSave::save(db(), d, settings, kEvening);
        EXPECT_EQ(o.kind, OrderSaveOutcome::Kind::Refused) << c.what;
        EXPECT_EQ(o.message, c.message) << c.what;
        // A refusal leaves the store as it was and the cart ready for another try.
        expectNothingWritten(1);
        // The seeded balance of 20 is never touched by a refusal.
        EXPECT_EQ(counters(id).balance, yuan("20")) << c.what;
    }
}

// A line added to the cart while the save waits (the same cart taken up at another start) is never
// removed with the cart unsaved. The file store makes the save wait for its write lock before it reads
// the cart, so the line is saved with the order; the server lets the save read first and wait on the
// customer's row, so the save fails whole and the cart keeps every line for the next try.
TEST_P(OrderSaveTest, ALineAddedWhileTheSaveWaitsIsNeverLost) {
    const qint64 id = storedCustomer();
    fillCart(key);
    const qint64 soup = addItem(QStringLiteral("汤"), "3");
    // The other connection stands for the station that holds a lock and then adds a line.
    auto other = store->openAnother();
    std::optional<Transaction> hold;
    // On SQLite a write transaction holds the whole file. On a server, only the customer's row is
    // held, through the dialect's row-lock suffix.
    if (GetParam() == Engine::SQLite) {
        hold.emplace(*other, Transaction::Lock::Write);
    } else {
        hold.emplace(*other);
        Query lock(*other,
                   QStringLiteral("select id from 客户资料 where id=:id") + other->dialect().lockRowSuffix());
        lock.bindInteger(QStringLiteral("id"), id);
        ASSERT_TRUE(lock.first());
    }
    OrderSaveOutcome o;
    // The save runs on its own connection in a thread, so the main thread can add the line while
    // the save waits.
    std::thread saving([&] {
        auto station = store->openAnother();
        o = OrderSave::save(*station, draft(QString::number(id)), settings, kEvening);
    });
    // Long enough for the save to be waiting for the other station's lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Added by the station holding the lock, so the line is there the moment the save goes on.
    EXPECT_TRUE(Cart(*other, key).addItem(soup));
    // Committing releases the lock and lets the save go on.
    hold->commit();
    saving.join();
    if (GetParam() == Engine::SQLite) {
        // The save read the cart after the soup was added, so it wrote three lines.
        expectSaved(o);
        EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 3);
    } else {
        // The save reports the cart changed since it read it and fails. No order line, stock
        // change or balance change is kept.
        EXPECT_EQ(o.kind, OrderSaveOutcome::Kind::Failed);
        EXPECT_TRUE(o.message.contains(OrderSave::kCartChanged)) << o.message.toStdString();
        EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0);
        EXPECT_DOUBLE_EQ(menuStock(QStringLiteral("红烧鱼")), 10);
        EXPECT_EQ(counters(id).balance, yuan("50"));
        EXPECT_EQ(Cart(db(), key).lines().size(), 3u) << "the cart keeps every line for the next try";
    }
}

TEST_P(OrderSaveTest, ANewCustomerGetsTheIdOfItsOwnInsert) {
    storedCustomer();
    fillCart(key);
    OrderDraft d = draft();
    // An empty name is stored as two spaces.
    d.customer.name.clear();
    // Collected at once, so the new record starts with 30 / 4 points and a zero balance.
    d.collectNow = true;
    const OrderSaveOutcome o = OrderSave::save(db(), d, settings, kEvening);
    ASSERT_TRUE(o.saved()) << o.message.toStdString() << o.errorText.toStdString();
    Query q(db(), QStringLiteral("select 客户姓名,积分,帐户余额 from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), o.customerId);
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("客户姓名")), QStringLiteral("  "));
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("积分")), 30.0 / 4);
    EXPECT_EQ(q.money(QStringLiteral("帐户余额")), Money());
    // Both lines name the id the insert returned, not the seeded customer's.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 客户编号='") + QString::number(o.customerId) +
                        QStringLiteral("'")),
              2);
}

TEST_P(OrderSaveTest, ASameNameAndAddressAsksFirstThenMergesOrAddsANewCustomer) {
    const qint64 old = storedCustomer();
    // The stored customer now has another phone, so only name and address match the draft.
    Query::run(db(), QStringLiteral("update 客户资料 set 联系电话='88886666'"));
    fillCart(key);
    OrderDraft d = draft();
    // The same name and address as the stored customer.
    d.customer.address = QStringLiteral("老地址");
    const OrderSaveOutcome ask = OrderSave::save(db(), d, settings, kEvening);
    // Before writing anything the save asks, reporting the matching customer's id and phones.
    ASSERT_EQ(ask.kind, OrderSaveOutcome::Kind::MergeQuestion);
    EXPECT_EQ(ask.message, QStringLiteral("客户姓名和联系地址同时存在，讲此电话合并到老客户资料并继续吗？"));
    EXPECT_EQ(ask.existingCustomerId, old);
    EXPECT_EQ(ask.existingPhones, QStringLiteral("88886666"));
    expectNothingWritten(1);

    // Collected at once: both paths earn points on what was paid, as the plain save does.
    d.collectNow = true;
    // saveMerged appends the draft's phone after the stored one, comma-joined, on the customer and
    // on every line, and writes the QQ.
    const OrderSaveOutcome merged = OrderSave::saveMerged(db(), d, old, settings, kEvening);
    ASSERT_TRUE(merged.saved()) << merged.message.toStdString();
    EXPECT_DOUBLE_EQ(counters(old).points, 12 + 30.0 / 4);
    EXPECT_EQ(merged.customerId, old);
    EXPECT_EQ(merged.phone, QStringLiteral("88886666,13800138000"));
    EXPECT_EQ(counters(old).phones, QStringLiteral("88886666,13800138000"));
    EXPECT_EQ(counters(old).qq, QStringLiteral("10001"));
    // Still only one customer row.
    EXPECT_EQ(countRows(QStringLiteral("客户资料")), 1);
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 电话='88886666,13800138000'")), 2);

    // A fresh cart, because the merged save removed the last one.
    key = CartStore::open(db(), QStringLiteral("前台"), QString());
    fillCart(key);
    d.cartKey = key;
    // saveAsNewCustomer skips the question and inserts a customer with only the draft's phone.
    const OrderSaveOutcome added = OrderSave::saveAsNewCustomer(db(), d, settings, kEvening);
    ASSERT_TRUE(added.saved()) << added.errorText.toStdString();
    EXPECT_NE(added.customerId, old);
    EXPECT_EQ(counters(added.customerId).qq, QStringLiteral("10001"));
    EXPECT_EQ(counters(added.customerId).phones, QStringLiteral("13800138000"));
    EXPECT_DOUBLE_EQ(counters(added.customerId).points, 30.0 / 4);
    // This is the second order of the business day.
    EXPECT_EQ(added.orderNumber, QStringLiteral("202612120002"));
}

TEST_P(OrderSaveTest, TheAddressNoticeEitherReplacesTheDefaultOrAddsAnAddress) {
    const qint64 id = storedCustomer();
    // The first save adds an address; the second replaces the default.
    for (AddressChange change : {AddressChange::AddAddress, AddressChange::ReplaceDefault}) {
        key = CartStore::open(db(), QStringLiteral("前台"), QString());
        fillCart(key);
        OrderDraft d = draft(QString::number(id));
        d.customer.address =
            change == AddressChange::AddAddress ? QStringLiteral("公司楼下") : QStringLiteral("新家");
        d.addressChange = change;
        expectSaved(OrderSave::save(db(), d, settings, kEvening));
    }
    // AddAddress filed 公司楼下 as an extra address. ReplaceDefault set 联系地址 to 新家 and added nothing
    // to the list.
    EXPECT_EQ(CustomerRecords::addresses(db(), id), QStringList{QStringLiteral("公司楼下")});
    EXPECT_EQ(counters(id).address, QStringLiteral("新家"));
}

TEST_P(OrderSaveTest, StockLeavesItemsAndTheirIngredientsButNotACombinedDish) {
    // Each fish uses 0.5 草鱼, 0.1 生姜, 1 酱油 and 1 香葱; 生姜 has no goods row.
    Query::run(db(), QStringLiteral("insert into 菜品配料表 (菜品名称,配料名称,使用量) values "
                                    "('红烧鱼','草鱼',0.5),('红烧鱼','生姜',0.1),"
                                    "('红烧鱼','酱油',1),('红烧鱼','香葱',1)"));
    // Two rows whose value does not match cost × stock (never set, set to 0): a sale takes cost × quantity
    // off the value and leaves the cost as typed.
    Query::run(db(), QStringLiteral("insert into 采购商品管理 (名称,当前库存,单位成本,库存总额) values "
                                    "('草鱼',10,200000,2000000),('酱油',10,50000,null),('香葱',10,50000,0)"));
    Cart c(db(), key);
    const auto first = c.addItem(fish);
    // Two fish on one line.
    c.setQuantity(*first, QStringLiteral("2"));
    const auto combined = c.addItem(rice);
    // Rice combined with a fish at the higher price becomes one line, 米饭+红烧鱼.
    ASSERT_TRUE(c.combine(*combined, fish, CombinedPrice::Higher).isEmpty());
    ASSERT_EQ(c.lines().back().name, QStringLiteral("米饭+红烧鱼"));
    expectSaved(OrderSave::save(db(), draft(), settings, kEvening));

    const StockLevel fishLeft = StockBooking::level(db(), StockTable::MenuItems, QStringLiteral("红烧鱼"));
    // Only the plain fish line books stock: 10 − 2 = 8, value 50 − 2 × 5 = 40. The fish inside the
    // combined dish takes none.
    EXPECT_DOUBLE_EQ(fishLeft.quantity, 8);
    EXPECT_EQ(fishLeft.value, yuan("40"));
    EXPECT_DOUBLE_EQ(menuStock(QStringLiteral("米饭")), 10);  // only in the combined dish
    // 草鱼: 10 − 2 × 0.5 = 9, value 200 − 1 × 20 = 180, cost still 20.
    const StockLevel carp = StockBooking::level(db(), StockTable::Goods, QStringLiteral("草鱼"));
    EXPECT_NEAR(carp.quantity, 9, 1e-9);
    EXPECT_EQ(carp.value, yuan("180"));
    EXPECT_EQ(carp.unitCost, yuan("20"));
    // 10 − 2 × 1 = 8. The value starts from null or 0 and loses 2 × 5, giving −10.
    for (const QString& name : {QStringLiteral("酱油"), QStringLiteral("香葱")}) {
        const StockLevel l = StockBooking::level(db(), StockTable::Goods, name);
        EXPECT_NEAR(l.quantity, 8, 1e-9) << name.toStdString();
        EXPECT_EQ(l.unitCost, yuan("5")) << name.toStdString();
        EXPECT_EQ(l.value, yuan("-10")) << name.toStdString();
    }
    // No goods row of that name: one is appended holding what was used, at value 0.
    const StockLevel ginger = StockBooking::level(db(), StockTable::Goods, QStringLiteral("生姜"));
    // 2 × 0.1 = 0.2 was used with nothing on hand, so the quantity is −0.2.
    EXPECT_NEAR(ginger.quantity, -0.2, 1e-9);
    EXPECT_EQ(ginger.value, Money());
}

TEST_P(OrderSaveTest, TheWorkerIsTextedOnlyWhenAskedAndKnown) {
    // 小李 is on the staff list with a phone, so the text can reach him.
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名,电话) values ('小李','13900000000')"));
    // The first save does not ask for a text and the second does. Their addresses differ, so the
    // one row can be matched to its save.
    for (bool ask : {false, true}) {
        key = CartStore::open(db(), QStringLiteral("前台"), QString());
        fillCart(key);
        OrderDraft d = draft();
        d.customer.address = ask ? QStringLiteral("二号楼") : QStringLiteral("一号楼");
        d.textStaff = ask;
        expectSaved(OrderSave::save(db(), d, settings, kEvening));
    }
    Query q(db(), QStringLiteral("select * from fasongneirong"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("shouji")), QStringLiteral("13900000000"));
    EXPECT_EQ(q.text(QStringLiteral("xingming")), QStringLiteral("小李"));
    // The text is the clipboard text without the delivery time and staff.
    EXPECT_EQ(q.text(QStringLiteral("neirong")),
              QStringLiteral("张三/13800138000/二号楼[红烧鱼2份米饭3份]总计:30.00元"));
    // Only the save that asked wrote a row.
    EXPECT_FALSE(q.next());
}

TEST_P(OrderSaveTest, AFailureAtTheLastStepLeavesNothingAndTheCartAsItWas) {
    const qint64 id = storedCustomer("50");
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名,电话) values ('小李','13900000000')"));
    fillCart(key);
    // The message queue is written after every line and all the stock: its loss fails the save there.
    Query::run(db(), QStringLiteral("drop table fasongneirong"));
    OrderDraft d = draft(QString::number(id));
    // Account payment, so the balance charge must be undone along with the lines.
    d.paymentMethod = OrderSave::kAccountPayment;
    d.textStaff = true;
    const OrderSaveOutcome o = OrderSave::save(db(), d, settings, kEvening);
    ASSERT_EQ(o.kind, OrderSaveOutcome::Kind::Failed);
    // The message is a fixed prefix followed by the database error text.
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("102错误提示："))) << o.message.toStdString();
    EXPECT_FALSE(o.errorText.isEmpty());
    EXPECT_TRUE(o.message.endsWith(o.errorText));
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0);
    // Balance, count and stock are as they were, and the cart keeps both lines and its header.
    EXPECT_EQ(counters(id).balance, yuan("50"));
    EXPECT_DOUBLE_EQ(counters(id).count, 3);
    EXPECT_DOUBLE_EQ(menuStock(QStringLiteral("红烧鱼")), 10);
    EXPECT_EQ(Cart(db(), key).lines().size(), 2u);
    EXPECT_EQ(countRows(QStringLiteral("购物车表头")), 1);

    // The prompt's paths say only that the save did not go through.
    OrderDraft asNew = draft();
    asNew.textStaff = true;
    // saveAsNewCustomer with a text asked for runs into the same missing table.
    const OrderSaveOutcome prompt = OrderSave::saveAsNewCustomer(db(), asNew, settings, kEvening);
    ASSERT_EQ(prompt.kind, OrderSaveOutcome::Kind::Failed);
    // This path reports only this fixed text, with the database error in errorText.
    EXPECT_EQ(prompt.message, QStringLiteral("bccg为假"));
    EXPECT_FALSE(prompt.errorText.isEmpty());
    // Its new-customer insert is gone too: still one customer row and no lines.
    EXPECT_EQ(countRows(QStringLiteral("客户资料")), 1);
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0);
}

}  // namespace

// Runs each OrderSaveTest test once per database engine the macro lists.
INSTANTIATE_ENGINES(OrderSaveTest);

TEST_P(OrderSaveTest, AnOrderOfMoreLinesThanOneInsertSendsKeepsEveryLineAndTakesEveryItemsStock) {
    // 120 dishes: the lines go to the server in more than one statement, and the stock is read in one.
    Cart c(db(), key);
    std::vector<QString> names;
    for (int i = 0; i < 120; ++i) {
        // Zero-padded names sort by name in the order they were added, so the read-back compares
        // position by position.
        names.push_back(QStringLiteral("菜%1").arg(i, 3, 10, QLatin1Char('0')));
        // Price 1, commission 0. Each add returns the new line's id, which must be present.
        ASSERT_TRUE(c.addItem(addItem(names.back(), "1", "0")).has_value());
    }
    // Set after the 120 items exist, so they too start with 10 in stock at 5 yuan.
    Query::run(db(), QStringLiteral("update 菜单表 set 当前库存=100000, 单位成本=50000, 库存总额=500000"));
    const OrderSaveOutcome o = OrderSave::save(db(), draft(), settings, kEvening);
    expectSaved(o);
    Query q(db(), QStringLiteral("select 产品名称,数量,单据编号 from 产品销售开票 order by 产品名称"));
    q.exec();
    size_t i = 0;
    while (q.next()) {
        // Stops before indexing past names if more rows come back than were added.
        ASSERT_LT(i, names.size());
        EXPECT_EQ(q.text(QStringLiteral("产品名称")), names[i]);
        EXPECT_EQ(q.number(QStringLiteral("数量")), 1);
        EXPECT_EQ(q.text(QStringLiteral("单据编号")), o.orderNumber);
        ++i;
    }
    // Exactly 120 lines came back.
    EXPECT_EQ(i, names.size());
    // The first, a middle and the last item each lost one: 9 left, value 50 − 5 = 45.
    for (const QString& name : {names.front(), names[50], names.back()}) {
        const StockLevel l = StockBooking::level(db(), StockTable::MenuItems, name);
        EXPECT_NEAR(l.quantity, 9, 1e-9) << name.toStdString();
        EXPECT_EQ(l.value, Money::fromDouble(45));
    }
}
