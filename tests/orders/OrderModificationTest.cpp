// Modifying a saved order: its lines in this station's scratch rows, the two return rules, the stored
// total shown until something changes, the save as one transaction (lines, stock, customer, the
// settlement's payment record), and two stations modifying the same order.
#include <gtest/gtest.h>

#include <map>

#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/OrderModification.h"
#include "orders/OrderSave.h"
#include "purchasing/StockBooking.h"
#include "settlement/Payment.h"
#include "tests/orders/OrderFixture.h"

using namespace lanze;
using namespace lanze::test;

namespace {

const QDateTime kEvening(QDate(2026, 12, 12), QTime(18, 0, 0));
const QString kFish = QStringLiteral("红烧鱼");
const QString kRice = QStringLiteral("米饭");
const QString kSoup = QStringLiteral("汤");

// Each test first saves one order through OrderSave, then opens it with OrderModification under a
// station name. The station name picks which rows of 订单修改临时表 an instance works on, and the
// ReturnRule decides whether stored lines may be edited or only returned.
class OrderModificationTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        // When the base fixture skipped the test there is no store to seed, so the rest of the
        // setup is left out.
        if (IsSkipped()) {
            return;
        }
        // The third text is the commission per unit: three fish carry 3 × 1.5 = 4.5. No order
        // starts with soup and it has no commission, so tests add it to make a change worth 5
        // yuan.
        fish = addItem(kFish, "10", "1.5");
        rice = addItem(kRice, "2", "0.1");
        soup = addItem(kSoup, "5");
        // There is no where clause, so every menu row is raised and no sale in these tests runs
        // stock short. Money columns are kept in ten-thousandths of a yuan, as 280000 reading back
        // as 28.00 shows, so each unit costs 5 yuan and each row is worth 500 yuan.
        Query::run(db(),
                   QStringLiteral("update 菜单表 set 当前库存=1000000, 单位成本=50000, 库存总额=5000000"));
        // The fish takes 0.5 of a goods row.
        Query::run(
            db(),
            QStringLiteral("insert into 菜品配料表 (菜品名称,配料名称,使用量) values ('红烧鱼','鲜鱼',0.5)"));
        // This is the goods row the fish's recipe draws on: 50 on hand at 3 yuan each, worth 150
        // yuan. Returning two fish under the locked rule gives back 2 × 0.5 = 1 of it.
        Query::run(db(), QStringLiteral("insert into 采购商品管理 (名称,当前库存,单位成本,库存总额) values "
                                        "('鲜鱼',50,30000,1500000)"));
        // This is the order's own customer. saveOrder sends this id, so the modification's
        // other-customer check compares the panel against it.
        customer =
            addCustomer({QStringLiteral("张三"), QStringLiteral("13800138000"), QStringLiteral("幸福路1号")});
        // Points are the amount divided by the rule's number, so settling 37 yuan adds 37 / 4 =
        // 9.25.
        settings.totalPrecision = QStringLiteral("角分");
        settings.pointsRule = QStringLiteral("4");
    }

    // 红烧鱼 × 3 (30 yuan) and 米饭 × 1 (2 yuan) for the customer, saved by the order save.
    QString saveOrder(bool dispatched, bool cashNow = false, const QString& discount = QStringLiteral("10")) {
        // Discount "10" leaves the 32 yuan as it is, and "9" gives 0.9 × 32 = 28.80. The
        // dispatched flag goes into consumedInShop, which is what marks an order dispatched at
        // save. cashNow collects at once.
        OrderDraft d;
        // The cart opens under the front-desk station and the customer's phone. The order save
        // reads its lines by this key and removes the cart once the order is written.
        d.cartKey = CartStore::open(db(), QStringLiteral("前台"), QStringLiteral("13800138000"));
        Cart c(db(), d.cartKey);
        // Three adds of one item merge into a single line of quantity 3, which is why a load finds
        // exactly two stored lines.
        for (int i = 0; i < 3; ++i) {
            c.addItem(fish);
        }
        c.addItem(rice);
        d.customer.id = QString::number(customer);
        d.customer.name = QStringLiteral("张三");
        d.customer.phone = QStringLiteral("13800138000");
        d.customer.address = QStringLiteral("幸福路1号");
        d.balanceText = QStringLiteral("0");
        d.pointsText = QStringLiteral("12");
        d.paymentMethod = QStringLiteral("现金");
        d.staff = QStringLiteral("小李");
        d.deliveryTime = QDateTime(QDate(2026, 12, 12), QTime(18, 40, 0));
        d.discountText = discount;
        d.mealPeriod = QStringLiteral("晚餐");
        d.openingMode = OrderSave::kCallOpening;
        d.recordingFile = QStringLiteral("rec-1.wav");
        d.consumedInShop = dispatched;
        d.collectNow = cashNow;
        OrderSaveSettings s;
        s.totalPrecision = QStringLiteral("角分");
        const OrderSaveOutcome o = OrderSave::save(db(), d, s, kEvening);
        // EXPECT is used rather than ASSERT because the helper returns a value. A failed save is
        // reported here, and the caller's load assertion then stops the test.
        EXPECT_TRUE(o.saved()) << o.message.toStdString();
        return o.orderNumber;
    }

    // The window's boxes as loaded.
    static OrderDraft draftOf(const OrderUnderChange& o) {
        OrderDraft d;
        d.customer = o.customer;
        d.qq = o.qq;
        d.paymentMethod = o.paymentMethod;
        d.staff = o.staff;
        d.deliveryTime = o.deliveryTime;
        d.dispatchRemark = o.dispatchRemark;
        d.discountText = o.discountText;
        d.roundOffText = o.roundOffText;
        // The loaded purchase amount goes back into the purchase-total box unchanged.
        d.purchaseTotalText = o.purchaseAmount;
        return d;
    }

    // Sums quantity per dish name, so a return row folds into its stored line: fish 3 and −2 read
    // as fish 1. Several rows of one name are added together, not overwritten.
    std::map<QString, double> storedLines(const QString& number) {
        std::map<QString, double> out;
        Query q(db(), QStringLiteral("select 产品名称,数量 from 产品销售开票 where 单据编号=:n"));
        q.bindText(QStringLiteral("n"), number).exec();
        while (q.next()) {
            out[q.text(QStringLiteral("产品名称"))] += q.number(QStringLiteral("数量"));
        }
        return out;
    }
    // Reads 折后金额 from whichever line comes first. Every line of an order holds the whole order's
    // total, so any line gives the same value.
    Money storedTotal(const QString& number) {
        Query q(db(), QStringLiteral("select 折后金额 from 产品销售开票 where 单据编号=:n"));
        q.bindText(QStringLiteral("n"), number);
        q.first();
        return q.money(QStringLiteral("折后金额"));
    }
    // Counts the order's lines marked 交款完毕. A collection marks each line, so a paid three-line
    // order gives 3 and an unpaid one gives 0.
    qint64 paidLines(const QString& number) {
        Query q(db(),
                QStringLiteral("select count(*) as n from 产品销售开票 where 单据编号=:n and 交款完毕=:y"));
        q.bindText(QStringLiteral("n"), number).bindYesNo(QStringLiteral("y"), true);
        q.first();
        return q.integer(QStringLiteral("n"));
    }
    // Both stock helpers read the level StockBooking reports for a menu item or a goods row, so
    // the tests see what the saves booked.
    double stock(StockTable table, const QString& name) {
        return StockBooking::level(db(), table, name).quantity;
    }
    Money stockValue(StockTable table, const QString& name) {
        return StockBooking::level(db(), table, name).value;
    }
    // Matches name and origin together, because under the locked rule a stored fish line and a new
    // fish line sit side by side in one cart. It returns nullopt when nothing matches, and the
    // tests dereference it only right after a load that made the line.
    std::optional<CartLine> lineOf(const Cart& c, const QString& name, const QString& origin) {
        for (const CartLine& l : c.lines()) {
            if (l.name == name && l.origin == origin) {
                return l;
            }
        }
        return std::nullopt;
    }

    // These are the ids of the seeded items and customer. SetUp fills them, and they stay 0 if it
    // was skipped.
    qint64 fish = 0, rice = 0, soup = 0, customer = 0;
    // These settings go to load, totals and save. A test copies them when a case must change
    // mayModify.
    ModificationSettings settings;
};

TEST_P(OrderModificationTest, LoadsTheOrderAsStoredLinesOfThisStationOnlyAndShowsTheStoredTotalUntilAChange) {
    // Discount 9 makes the computed total 0.9 × 32 = 28.80, which differs from the 28.00 written
    // next.
    const QString number = saveOrder(false, false, QStringLiteral("9"));
    // The stored total differs from what the lines give now (a total typed by an older version).
    Query::run(db(), QStringLiteral("update 产品销售开票 set 折后金额=280000"));
    // A second station loads the same order first. Its two scratch rows must outlive 甲's load and
    // reload.
    OrderModification other(db(), QStringLiteral("乙站"), ReturnRule::Free);
    ASSERT_TRUE(other.load(number, settings.totalPrecision));

    OrderModification m(db(), QStringLiteral("甲站"), ReturnRule::Free);
    // load returns the order's header as an optional. It is empty when there is no such order, as
    // the unknown number below shows.
    const auto o = m.load(number, settings.totalPrecision);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->customer.id, QString::number(customer));
    EXPECT_EQ(o->customer.name, QStringLiteral("张三"));
    EXPECT_EQ(o->staff, QStringLiteral("小李"));
    EXPECT_EQ(o->discountText, QStringLiteral("9"));
    EXPECT_EQ(o->roundOffText, QStringLiteral("0"));
    EXPECT_EQ(o->mealPeriod, QStringLiteral("晚餐"));
    EXPECT_EQ(o->deliveryTime, QDateTime(QDate(2026, 12, 12), QTime(18, 40, 0)));
    // saveOrder(false) left the order neither dispatched nor collected.
    EXPECT_FALSE(o->dispatched);
    EXPECT_FALSE(o->paid);
    EXPECT_EQ(o->addresses, QStringList{QStringLiteral("幸福路1号")});
    const std::vector<CartLine> lines = m.cart().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, kFish);
    // The three fish stayed one line: amount 3 × 10, commission 3 × 1.5.
    EXPECT_EQ(lines[0].quantity, 3);
    EXPECT_EQ(lines[0].amount, yuan("30"));
    EXPECT_DOUBLE_EQ(lines[0].commission, 4.5);
    EXPECT_EQ(lines[0].origin, CartScope::kStoredLine);
    // Each station's rows are its own: 甲 loading did not empty 乙's, and 乙 sees only its own.
    EXPECT_EQ(countRows(QStringLiteral("订单修改临时表 where 工作站='乙站'")), 2);
    EXPECT_EQ(other.cart().lines().size(), 2u);

    // With the same discount and round-off as stored and no line changed, the stored 28.00 is
    // shown, not the computed 28.80.
    EXPECT_EQ(m.totals(QStringLiteral("9"), QStringLiteral("0"), settings.totalPrecision).shown,
              QStringLiteral("28.00"));
    // A different discount, or a line, and the total is computed: 0.9 × 32 = 28.80, then 0.9 × 37.
    EXPECT_EQ(m.totals(QStringLiteral("10"), QStringLiteral("0"), settings.totalPrecision).shown,
              QStringLiteral("32.00"));
    // Adding soup makes 37 yuan, and at discount 9 the total becomes 0.9 × 37 = 33.30.
    m.cart().addItem(soup);
    EXPECT_EQ(m.totals(QStringLiteral("9"), QStringLiteral("0"), settings.totalPrecision).shown,
              QStringLiteral("33.30"));
    // 甲's added line went only into 甲's rows.
    EXPECT_EQ(other.cart().lines().size(), 2u);

    // Loading again empties this station's rows, not the other's.
    ASSERT_TRUE(m.load(number, settings.totalPrecision));
    // Reloading drops the soup, because the scratch rows are rebuilt from the stored lines.
    EXPECT_EQ(m.cart().lines().size(), 2u);
    // Two rows for each of the two stations.
    EXPECT_EQ(countRows(QStringLiteral("订单修改临时表")), 4);
    // A number with no order loads nothing, but 甲's rows are still emptied, so no stale lines are
    // left to be saved.
    EXPECT_FALSE(m.load(QStringLiteral("20990101999"), settings.totalPrecision));
    EXPECT_EQ(countRows(QStringLiteral("订单修改临时表 where 工作站='甲站'")), 0);
}

TEST_P(OrderModificationTest, UnderTheFreeRuleStoredLinesChangeFreelyAndANewItemMergesIntoThem) {
    const QString number = saveOrder(false);
    OrderModification m(db(), QStringLiteral("甲站"), ReturnRule::Free);
    ASSERT_TRUE(m.load(number, settings.totalPrecision));
    // Cart works on the station's scratch rows, so changes through c are seen through m, as the 退菜
    // below shows.
    Cart c = m.cart();
    const CartLine stored = *lineOf(c, kFish, CartScope::kStoredLine);
    // Under the free rule a new fish merges into the stored fish line: 3 + 1 = 4 at 10 yuan, so 40
    // yuan.
    c.addItem(fish);
    EXPECT_EQ(c.line(stored.id)->quantity, 4);
    EXPECT_EQ(c.line(stored.id)->amount, yuan("40"));
    // A dish not yet in the order gets a line of its own.
    const qint64 added = *c.addItem(soup);
    EXPECT_EQ(c.line(added)->origin, QString());  // lines added under 任意 carry no 新老
    // An empty message means the change was taken. Quantity 2 gives 2 × 10 = 20 yuan.
    EXPECT_TRUE(c.setQuantity(stored.id, QStringLiteral("2")).isEmpty());
    EXPECT_EQ(c.line(stored.id)->amount, yuan("20"));
    EXPECT_TRUE(c.decrement(stored.id).isEmpty());
    EXPECT_EQ(c.line(stored.id)->quantity, 1);
    // Under the free rule a double click lowers a line by one.
    EXPECT_TRUE(m.doubleClickLowers());
    // 退菜 under 任意 deletes the line without asking.
    const CartLine riceLine = *lineOf(c, kRice, CartScope::kStoredLine);
    // No count is asked, so returnDish gets an empty quantity text and takes the whole line away.
    EXPECT_FALSE(m.asksQuantity(riceLine));
    EXPECT_TRUE(m.returnDish(riceLine.id, QString()).isEmpty());
    EXPECT_FALSE(c.line(riceLine.id));
}

TEST_P(OrderModificationTest, UnderTheLockedRuleStoredLinesRefuseChangesAndAReturnIsANegativeNewLine) {
    const QString number = saveOrder(false);
    // Stock is read after the first save, so the return can be measured as what came back.
    const double fishBefore = stock(StockTable::MenuItems, kFish);
    const double goodsBefore = stock(StockTable::Goods, QStringLiteral("鲜鱼"));
    OrderModification m(db(), QStringLiteral("甲站"), ReturnRule::Locked);
    ASSERT_TRUE(m.load(number, settings.totalPrecision));
    Cart c = m.cart();
    const CartLine stored = *lineOf(c, kFish, CartScope::kStoredLine);
    // Under the locked rule a double click does not lower a line, and a stored line asks how many
    // to return.
    EXPECT_FALSE(m.doubleClickLowers());
    EXPECT_TRUE(m.asksQuantity(stored));
    // All six calls run while the list is built, before the loop checks their texts. Each must
    // come back as the locked-line refusal.
    for (const QString& refusal :
         {c.setQuantity(stored.id, QStringLiteral("1")), c.setPrice(stored.id, QStringLiteral("1")),
          c.setTaste(stored.id, QStringLiteral("辣")), c.toggleFree(stored.id), c.decrement(stored.id),
          c.remove(stored.id)}) {
        EXPECT_EQ(refusal, Cart::kLineLocked);
    }
    // None of the six calls changed the stored line.
    EXPECT_EQ(c.line(stored.id)->quantity, 3);

    // A new item never merges into a stored line, only into a new one.
    const qint64 extra = *c.addItem(fish);
    EXPECT_NE(extra, stored.id);
    EXPECT_EQ(c.line(extra)->origin, CartScope::kNewLine);
    EXPECT_EQ(*c.addItem(fish), extra);
    EXPECT_EQ(c.line(extra)->quantity, 2);
    // A new line is deleted by 退菜 without asking.
    EXPECT_FALSE(m.asksQuantity(*c.line(extra)));
    EXPECT_TRUE(m.returnDish(extra, QString()).isEmpty());
    EXPECT_FALSE(c.line(extra));

    // Returning 2 of 3 × 10: a new line of −2 and −20, commission −(4.5 / 3) × 2.
    EXPECT_TRUE(m.returnDish(stored.id, QStringLiteral("0")).isEmpty());  // the dialog cancelled
    // The zero count added nothing, so the cart still has only the stored fish and rice.
    EXPECT_EQ(c.lines().size(), 2u);
    // These counts are refused: more than the 3 stored, a negative number, text that is not a
    // number, and a fraction.
    for (const char* bad : {"4", "-1", "x", "1.5"}) {
        EXPECT_EQ(m.returnDish(stored.id, QString::fromUtf8(bad)), OrderModification::kReturnRefused) << bad;
    }
    qint64 back = 0;
    // back receives the id of the return line this call creates.
    EXPECT_TRUE(m.returnDish(stored.id, QStringLiteral("2"), &back).isEmpty());
    const CartLine r = *c.line(back);
    EXPECT_EQ(r.name, kFish);
    EXPECT_EQ(r.quantity, -2);
    EXPECT_EQ(r.amount, yuan("-20"));
    // The return keeps the unit price and drops the taste. Only quantity, amount and commission
    // turn negative.
    EXPECT_EQ(r.price, yuan("10"));
    // The commission is the stored 4.5 spread over 3 and taken for 2: −(4.5 / 3) × 2 = −3.
    EXPECT_DOUBLE_EQ(r.commission, -3.0);
    EXPECT_EQ(r.taste, QString());
    EXPECT_EQ(r.origin, CartScope::kNewLine);
    // Only one more can be returned now; another fish added does not merge into the return line.
    EXPECT_EQ(m.returnDish(stored.id, QStringLiteral("2")), OrderModification::kReturnRefused);
    // A negative line takes no merges. The separate line is removed so the save writes only the
    // stored lines and the return.
    const qint64 plus = *c.addItem(fish);
    EXPECT_NE(plus, back);
    EXPECT_TRUE(c.remove(plus).isEmpty());

    // loaded() gives back the header the last load returned.
    const auto o = *m.loaded();
    const ModificationOutcome saved = m.save(draftOf(o), OrderModification::Mode::Modify, settings);
    ASSERT_TRUE(saved.saved()) << saved.message.toStdString();
    EXPECT_EQ(saved.message, OrderModification::kModified);
    // At discount 10 the order is 32 yuan, less 20 returned, so 12.
    EXPECT_EQ(storedTotal(number), yuan("12"));  // 32 − 20
    EXPECT_EQ(storedLines(number), (std::map<QString, double>{{kFish, 1}, {kRice, 1}}));
    // The return is stored as its own negative row; storedLines sums it with the stored fish to 1.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 数量<0")), 1);
    // Two fish and their ingredient came back.
    EXPECT_DOUBLE_EQ(stock(StockTable::MenuItems, kFish), fishBefore + 2);
    EXPECT_DOUBLE_EQ(stock(StockTable::Goods, QStringLiteral("鲜鱼")), goodsBefore + 1);
    // A successful save empties the station's scratch rows.
    EXPECT_EQ(countRows(QStringLiteral("订单修改临时表")), 0);
}

TEST_P(OrderModificationTest, SavingUnchangedRewritesTheSameLinesAndLeavesTotalsAndStockAsTheyWere) {
    // The order is dispatched, discounted to 9, and not collected.
    const QString number = saveOrder(true, false, QStringLiteral("9"));
    const Money total = storedTotal(number);
    const auto fishBefore = StockBooking::level(db(), StockTable::MenuItems, kFish);
    const auto goodsBefore = StockBooking::level(db(), StockTable::Goods, QStringLiteral("鲜鱼"));
    // Writes payment columns as a collection would, 1 yuan each on every line, so the test can
    // show a modification clears them.
    Query::run(db(),
               QStringLiteral("update 产品销售开票 set 现金收入=10000, 账户支付=10000, 实付货款=10000"));
    OrderModification m(db(), QStringLiteral("甲站"), ReturnRule::Locked);
    const auto o = m.load(number, settings.totalPrecision);
    ASSERT_TRUE(o);
    // This saves exactly what was loaded, and the lines are still written again.
    ASSERT_TRUE(m.save(draftOf(*o), OrderModification::Mode::Modify, settings).saved());
    EXPECT_EQ(storedTotal(number), total);
    EXPECT_EQ(storedLines(number), (std::map<QString, double>{{kFish, 3}, {kRice, 1}}));
    // The rewrite leaves both levels exactly as they were, for the item and for its ingredient.
    EXPECT_EQ(StockBooking::level(db(), StockTable::MenuItems, kFish), fishBefore);
    EXPECT_EQ(StockBooking::level(db(), StockTable::Goods, QStringLiteral("鲜鱼")), goodsBefore);
    Query q(db(), QStringLiteral("select * from 产品销售开票 where 单据编号=:n order by id"));
    q.bindText(QStringLiteral("n"), number).exec();
    int lines = 0;
    while (q.next()) {
        ++lines;
        // A dispatched order stays dispatched and still unpaid.
        EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("已发货未收款"));
        EXPECT_TRUE(q.yesNo(QStringLiteral("发货完毕")));
        EXPECT_FALSE(q.yesNo(QStringLiteral("交款完毕")));
        EXPECT_EQ(q.text(QStringLiteral("上下午")), QStringLiteral("晚餐"));
        // Date and time stay those of the first save's clock, not the modification's.
        EXPECT_EQ(q.date(QStringLiteral("购物日期")), QDate(2026, 12, 12));
        EXPECT_EQ(q.text(QStringLiteral("时间")), QStringLiteral("18:00:00"));
        // The dispatch time written at the first save is kept.
        EXPECT_FALSE(q.text(QStringLiteral("发货时间")).isEmpty());
        EXPECT_DOUBLE_EQ(q.number(QStringLiteral("打折")), 9);
        // A modified order loses what only its entry or a collection wrote.
        for (const char* gone : {"录音文件", "现金收入", "账户支付", "实付货款"}) {
            EXPECT_TRUE(q.isNull(QString::fromUtf8(gone))) << gone;
        }
        // On a dispatched line the shipped quantity equals the whole quantity.
        EXPECT_DOUBLE_EQ(q.number(QStringLiteral("已发数量")), q.number(QStringLiteral("数量")));
    }
    // The order still has the same two lines.
    EXPECT_EQ(lines, 2);
}

TEST_P(OrderModificationTest,
       SettleNowOnADispatchedCashOrderWritesAWholePaymentRecordAndTheCustomersCounters) {
    // The order is dispatched, because settling an undispatched order is refused, as the refusals
    // test shows.
    const QString number = saveOrder(true);
    // The counters are read first to measure what settling adds.
    Query before(db(), QStringLiteral("select 购物次数,购物金额,积分,帐户余额 from 客户资料 where id=:id"));
    before.bindInteger(QStringLiteral("id"), customer);
    before.first();
    const double count = before.number(QStringLiteral("购物次数"));
    const Money amount = before.money(QStringLiteral("购物金额"));
    const double points = before.number(QStringLiteral("积分"));
    const Money balance = before.money(QStringLiteral("帐户余额"));

    OrderModification m(db(), QStringLiteral("甲站"), ReturnRule::Free);
    const auto o = m.load(number, settings.totalPrecision);
    ASSERT_TRUE(o);
    m.cart().addItem(soup);  // 37 yuan now
    OrderDraft d = draftOf(*o);
    // The name typed into the panel goes onto the order's own customer record.
    d.customer.name = QStringLiteral("张三丰");
    // AddAddress keeps 幸福路1号 as the default and files 新街2号 among the customer's other addresses.
    d.addressChange = AddressChange::AddAddress;
    d.customer.address = QStringLiteral("新街2号");
    // SettleNow saves the lines and collects the whole total by the draft's payment method, cash
    // here.
    const ModificationOutcome r = m.save(d, OrderModification::Mode::SettleNow, settings);
    ASSERT_TRUE(r.saved()) << r.message.toStdString();
    EXPECT_EQ(r.message, OrderModification::kSettled);

    Query q(db(), QStringLiteral("select * from 产品销售开票 where 单据编号=:n"));
    q.bindText(QStringLiteral("n"), number).exec();
    while (q.next()) {
        EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("已发货已收款"));
        EXPECT_TRUE(q.yesNo(QStringLiteral("交款完毕")));
        // Each line carries the 37-yuan total as the discounted total, the amount paid and the
        // cash taken.
        EXPECT_EQ(q.money(QStringLiteral("折后金额")), yuan("37"));
        EXPECT_EQ(q.money(QStringLiteral("实付货款")), yuan("37"));
        EXPECT_EQ(q.money(QStringLiteral("现金收入")), yuan("37"));
        EXPECT_FALSE(q.text(QStringLiteral("收款时间")).isEmpty());
    }
    Query after(db(), QStringLiteral("select * from 客户资料 where id=:id"));
    after.bindInteger(QStringLiteral("id"), customer);
    after.first();
    // Settling counts one more purchase of 37 yuan and adds 37 / 4 = 9.25 points. A cash payment
    // leaves the account balance alone.
    EXPECT_DOUBLE_EQ(after.number(QStringLiteral("购物次数")), count + 1);
    EXPECT_EQ(after.money(QStringLiteral("购物金额")), amount + yuan("37"));
    EXPECT_DOUBLE_EQ(after.number(QStringLiteral("积分")), points + 37.0 / 4);
    EXPECT_EQ(after.money(QStringLiteral("帐户余额")), balance);
    EXPECT_EQ(after.text(QStringLiteral("客户姓名")), QStringLiteral("张三丰"));
    EXPECT_EQ(after.text(QStringLiteral("联系地址")), QStringLiteral("幸福路1号"));
    EXPECT_EQ(countRows(QStringLiteral("多个地址 where 客户地址='新街2号'")), 1);
    // Paid now: opened again, the order is for viewing only.
    const auto paid = m.load(number, settings.totalPrecision);
    ASSERT_TRUE(paid);
    EXPECT_TRUE(paid->paid);
    EXPECT_EQ(m.save(draftOf(*paid), OrderModification::Mode::Modify, settings).message,
              OrderModification::kPaidViewOnly);
}

TEST_P(OrderModificationTest, RefusalsWriteNothing) {
    const QString undispatched = saveOrder(false);
    OrderModification m(db(), QStringLiteral("甲站"), ReturnRule::Free);
    const auto o = m.load(undispatched, settings.totalPrecision);
    ASSERT_TRUE(o);
    // A real change is made, so no refusal below can come from there being nothing to save.
    m.cart().addItem(soup);
    // The stored total before any attempt, compared after all of them.
    const Money total = storedTotal(undispatched);
    // A second customer whose id one case puts into the panel.
    const qint64 other =
        addCustomer({QStringLiteral("李四"), QStringLiteral("13900139000"), QStringLiteral("后街9号")});
    // Each case carries one refusal: the mode, whether the user may modify, the round-off text,
    // and optionally a panel customer id in place of the order's.
    struct Case {
        const char* what;
        OrderModification::Mode mode;
        bool right;
        QString roundOff;
        QString message;
        QString customerId;  // the panel's, when not the order's
    };
    const std::vector<Case> cases = {
        {"settle an undispatched order",
         OrderModification::Mode::SettleNow,
         true,
         QStringLiteral("0"),
         OrderModification::kNotDispatched,
         {}},
        {"no right",
         OrderModification::Mode::Modify,
         false,
         QStringLiteral("0"),
         OrderModification::kNoRight,
         {}},
        {"round-off no number",
         OrderModification::Mode::Modify,
         true,
         QStringLiteral("x"),
         CartTotals::kRoundOffRefused,
         {}},
        // The panel's fields go onto the order's own customer record, never onto another's.
        {"another customer in the panel", OrderModification::Mode::Modify, true, QStringLiteral("0"),
         OrderModification::kOtherCustomer, QString::number(other)},
        {"no customer in the panel", OrderModification::Mode::Modify, true, QStringLiteral("0"),
         OrderModification::kOtherCustomer, CartStore::kNoCustomer},
    };
    // Each case starts from the loaded draft and the fixture settings, so only the field under
    // test differs.
    for (const Case& c : cases) {
        ModificationSettings s = settings;
        s.mayModify = c.right;
        OrderDraft d = draftOf(*o);
        d.roundOffText = c.roundOff;
        // An empty id keeps the order's own customer in the panel.
        if (!c.customerId.isEmpty()) {
            d.customer.id = c.customerId;
            d.customer.name = QStringLiteral("李四");
        }
        const ModificationOutcome r = m.save(d, c.mode, s);
        // Both the Refused kind and the exact message must match.
        EXPECT_EQ(r.kind, ModificationOutcome::Kind::Refused) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
    }
    // A cart emptied would delete the order: refused as an empty cart is everywhere.
    for (const CartLine& l : m.cart().lines()) {
        m.cart().remove(l.id);
    }
    EXPECT_EQ(m.save(draftOf(*o), OrderModification::Mode::Modify, settings).message, OrderSave::kEmptyCart);
    // After all the refusals the order is still 3 fish and 1 rice at its first total. No second 李四
    // record was made.
    EXPECT_EQ(storedTotal(undispatched), total);
    EXPECT_EQ(storedLines(undispatched), (std::map<QString, double>{{kFish, 3}, {kRice, 1}}));
    EXPECT_EQ(countRows(QStringLiteral("客户资料 where 客户姓名='李四'")), 1);
}

TEST_P(OrderModificationTest, SettlingAnAccountPaymentAtOnceIsRefusedAndTakesNothingFromTheBalance) {
    const QString number = saveOrder(true);
    // There is no where clause, so the customer gets 100 yuan, more than the order's 37.
    Query::run(db(), QStringLiteral("update 客户资料 set 帐户余额=1000000"));
    OrderModification m(db(), QStringLiteral("甲站"), ReturnRule::Free);
    const auto o = m.load(number, settings.totalPrecision);
    ASSERT_TRUE(o);
    m.cart().addItem(soup);
    OrderDraft d = draftOf(*o);
    // Account payment is chosen while settling at once.
    d.paymentMethod = OrderSave::kAccountPayment;
    const ModificationOutcome r = m.save(d, OrderModification::Mode::SettleNow, settings);
    EXPECT_EQ(r.kind, ModificationOutcome::Kind::Refused);
    // The refusal carries the settlement's own message. No line changed, none was paid, and none
    // switched to account payment.
    EXPECT_EQ(r.message, Payment::kAccountNotSettledAtSave);
    EXPECT_EQ(storedLines(number), (std::map<QString, double>{{kFish, 3}, {kRice, 1}}));
    EXPECT_EQ(paidLines(number), 0);
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 收款方式='帐户支付'")), 0);
    // Saved as a modification, the order keeps its account payment for the collection window.
    ASSERT_TRUE(m.save(d, OrderModification::Mode::Modify, settings).saved());
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 收款方式='帐户支付'")), 3);

    // The settlement at a save refuses such an order itself, whoever calls it.
    PaymentContext pc;
    pc.now = kEvening;
    {
        // Calls the settlement directly, inside an exclusive transaction as a save would, to show
        // it refuses an account-paid order by itself.
        Transaction tx(db(), Transaction::Lock::Exclusive);
        const PaymentOutcome paid = Payment::collectStored(db(), number, pc);
        EXPECT_EQ(paid.kind, PaymentOutcome::Refused);
        EXPECT_EQ(paid.message, Payment::kAccountNotSettledAtSave);
    }
    // The 100 yuan is still on the account and no line is paid.
    Query c(db(), QStringLiteral("select 帐户余额,购物次数 from 客户资料 where id=:id"));
    c.bindInteger(QStringLiteral("id"), customer);
    ASSERT_TRUE(c.first());
    EXPECT_EQ(c.money(QStringLiteral("帐户余额")), yuan("100"));
    EXPECT_EQ(paidLines(number), 0);
}

TEST_P(OrderModificationTest, AnOrderDeletedWhileOpenIsRefusedAndNothingComesBack) {
    const QString number = saveOrder(true);
    OrderModification m(db(), QStringLiteral("甲站"), ReturnRule::Free);
    const auto o = m.load(number, settings.totalPrecision);
    ASSERT_TRUE(o);
    m.cart().addItem(soup);
    const double fishStock = stock(StockTable::MenuItems, kFish);
    // Another hand deletes every line of the order between the load and the save.
    Query(db(), QStringLiteral("delete from 产品销售开票 where 单据编号=:n"))
        .bindText(QStringLiteral("n"), number)
        .exec();
    const ModificationOutcome r = m.save(draftOf(*o), OrderModification::Mode::Modify, settings);
    EXPECT_EQ(r.kind, ModificationOutcome::Kind::Refused);
    // The refusal re-creates none of the deleted lines.
    EXPECT_EQ(r.message, OrderModification::kGone);
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0);
    // Nothing went back to stock either: the fish level is as it was after the load.
    EXPECT_DOUBLE_EQ(stock(StockTable::MenuItems, kFish), fishStock);
}

TEST_P(OrderModificationTest, TwoStationsOnOneOrderTheSecondSaveIsRefusedAndNothingIsLost) {
    const QString number = saveOrder(true);
    // A second connection to the same store stands for another station.
    auto second = store->openAnother();
    OrderModification a(db(), QStringLiteral("甲站"), ReturnRule::Free);
    OrderModification b(*second, QStringLiteral("乙站"), ReturnRule::Free);
    const auto oa = a.load(number, settings.totalPrecision);
    // Both stations load the same order before either saves.
    const auto ob = b.load(number, settings.totalPrecision);
    ASSERT_TRUE(oa && ob);
    // 甲 adds one soup; 乙 adds two, which merge into one line of 2.
    a.cart().addItem(soup);
    b.cart().addItem(soup);
    b.cart().addItem(soup);
    // 甲 saves first, so 甲's version is kept.
    ASSERT_TRUE(a.save(draftOf(*oa), OrderModification::Mode::Modify, settings).saved());
    // 乙's save finds the order changed since its load and is refused with nothing written.
    const ModificationOutcome r = b.save(draftOf(*ob), OrderModification::Mode::Modify, settings);
    EXPECT_EQ(r.kind, ModificationOutcome::Kind::Refused);
    EXPECT_EQ(r.message, OrderModification::kChangedElsewhere);
    // The order holds 甲's lines: one soup, not 乙's two.
    EXPECT_EQ(storedLines(number), (std::map<QString, double>{{kFish, 3}, {kRice, 1}, {kSoup, 1}}));
    // 乙 keeps its lines to look at; loaded again it starts from 甲's order.
    EXPECT_EQ(b.cart().lines().size(), 3u);
    // Reloading gives 乙 甲's three lines: fish, rice and one soup.
    const auto again = b.load(number, settings.totalPrecision);
    ASSERT_TRUE(again);
    EXPECT_EQ(b.cart().lines().size(), 3u);

    // A collection between loading and saving is not undone either.
    PaymentRequest pay;
    pay.order = number;
    pay.received = yuan("100");
    PaymentContext pc;
    pc.now = kEvening.addSecs(3600);
    // 100 yuan is received for the 37-yuan order.
    ASSERT_TRUE(Payment::pay(db(), pay, pc).paid());
    // The collection counts as a change elsewhere, so 乙's save is refused again.
    EXPECT_EQ(b.save(draftOf(*again), OrderModification::Mode::Modify, settings).message,
              OrderModification::kChangedElsewhere);
    Query paid(db(),
               QStringLiteral("select count(*) as n from 产品销售开票 where 单据编号=:n and 交款完毕=:y"));
    paid.bindText(QStringLiteral("n"), number).bindYesNo(QStringLiteral("y"), true);
    paid.first();
    // All three lines stay paid.
    EXPECT_EQ(paid.integer(QStringLiteral("n")), 3);
}

// Runs each test of this fixture once per database engine the macro lists.
INSTANTIATE_ENGINES(OrderModificationTest);

}  // namespace
