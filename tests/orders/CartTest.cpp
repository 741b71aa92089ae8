/*
 * Exercises the shopping cart that an order window keeps in the database under a key. CartStore
 * opens a key for a station and caller number, and later lists, adopts or discards carts. Cart
 * edits the lines under one key, and CartTotals reads the same key to sum, discount, round and
 * format. Because the lines live in tables, a fresh Cart or a second connection over the same key
 * sees the same state, which several cases rely on. The fixture seeds three menu items with a
 * per-unit commission and two tastes before opening one cart for station 前台.
 */
#include <gtest/gtest.h>

#include "core/db/Query.h"
#include "core/types/NumberInput.h"
#include "orders/Cart.h"
#include "orders/CartKey.h"
#include "orders/CartStore.h"
#include "orders/CartTotals.h"
#include "orders/TasteChoice.h"
#include "settings/StationOptions.h"
#include "tests/orders/OrderFixture.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Each case starts from one open cart for 前台 and caller 13800138000 and a small menu; when the
// engine is skipped, nothing is seeded.
class CartTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // addItem takes name, price and per-unit commission: rice 2/0.1, fish 12/1.5, duck 16/2.
        // The tastes are 微辣 with no surcharge and 加蛋 with 2.
        rice = addItem(QStringLiteral("米饭"), "2", "0.1");
        fish = addItem(QStringLiteral("红烧鱼"), "12", "1.5");
        duck = addItem(QStringLiteral("烤鸭"), "16", "2");
        addTaste(QStringLiteral("微辣"), "0");
        addTaste(QStringLiteral("加蛋"), "2");
        key = CartStore::open(db(), QStringLiteral("前台"), QStringLiteral("13800138000"));
    }
    // A new Cart on each call over the same key, so what one Cart object wrote is read back fresh
    // from the tables.
    Cart cart() { return Cart(db(), key); }
    // Expects exactly one line; on an empty cart it returns a default CartLine, so the case fails
    // on the expectation rather than on front().
    CartLine only() {
        const auto lines = cart().lines();
        EXPECT_EQ(lines.size(), 1u);
        return lines.empty() ? CartLine() : lines.front();
    }
    // Defaults: rate "10" means no discount, no round-off, and 角分 shows two decimals.
    CartTotals totals(const QString& discount = QStringLiteral("10"), const QString& roundOff = QString(),
                      const QString& precision = QStringLiteral("角分")) {
        return CartTotals::compute(db(), key, discount, roundOff, precision);
    }

    qint64 rice = 0, fish = 0, duck = 0;
    QString key;
};

TEST_P(CartTest, KeysNeverRepeatAndFitTheColumn) {
    QSet<QString> seen;
    // 200 keys for one long station name must all differ and stay within 50 characters.
    for (int i = 0; i < 200; ++i) {
        const QString k = CartKey::make(QStringLiteral("一个名字很长很长很长很长很长很长的收银台工作站"));
        EXPECT_LE(k.size(), 50);
        seen.insert(k);
    }
    EXPECT_EQ(seen.size(), 200);
    // A key starts with the station name and a colon.
    EXPECT_TRUE(CartKey::make(QStringLiteral("前台")).startsWith(QStringLiteral("前台:")));
}

TEST_P(CartTest, TheSameItemAddsUpOnOnePlainLineUntilItHasATaste) {
    Cart c = cart();
    for (int i = 0; i < 3; ++i) {
        // Three plain adds of fish merge into one line: quantity 3, amount 3 × 12 = 36, commission
        // 3 × 1.5 = 4.5.
        ASSERT_TRUE(c.addItem(fish));
    }
    CartLine l = only();
    EXPECT_EQ(l.quantity, 3);
    EXPECT_EQ(l.amount, yuan("36"));
    EXPECT_DOUBLE_EQ(l.commission, 4.5);

    // Once the line carries 加蛋 it is no longer plain, so the next fish starts a second line.
    EXPECT_EQ(c.setTaste(l.id, QStringLiteral("加蛋")), QString());
    const auto second = c.addItem(fish);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, l.id);
    const auto lines = c.lines();
    ASSERT_EQ(lines.size(), 2u);
    // The tasted line is repriced to 12 + 2 = 14 and its amount to 3 × 14 = 42; the new line is
    // one fish at 12.
    EXPECT_EQ(lines[0].price, yuan("14"));
    EXPECT_EQ(lines[0].amount, yuan("42"));
    EXPECT_EQ(lines[1].quantity, 1);
    EXPECT_EQ(lines[1].amount, yuan("12"));
    EXPECT_FALSE(c.addItem(999999)) << "an item gone from the menu adds nothing";
}

TEST_P(CartTest, ARepeatSaleEarnsNoCommissionAndATouchButtonAlwaysStartsALine) {
    Cart c = cart();
    // With MergeWithoutCommission the first add still earns 1.5. The second merges into the same
    // line id and leaves it at quantity 2, amount 24 and commission 0.
    const qint64 id = *c.addItem(fish, ItemMerge::MergeWithoutCommission);
    EXPECT_DOUBLE_EQ(only().commission, 1.5);
    EXPECT_EQ(c.addItem(fish, ItemMerge::MergeWithoutCommission), id);
    CartLine l = only();
    EXPECT_EQ(l.quantity, 2);
    EXPECT_EQ(l.amount, yuan("24"));
    EXPECT_DOUBLE_EQ(l.commission, 0);
    // A quantity typed afterwards prices the commission by the field rule again.
    c.setQuantity(id, QStringLiteral("3"));
    // 3 × 1.5 = 4.5.
    EXPECT_DOUBLE_EQ(only().commission, 4.5);

    c.clear();
    // Append never merges: two duck adds make two lines, each one duck at 16 with commission 2.
    ASSERT_TRUE(c.addItem(duck, ItemMerge::Append));
    ASSERT_TRUE(c.addItem(duck, ItemMerge::Append));
    std::vector<CartLine> lines = c.lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const CartLine& line : lines) {
        EXPECT_EQ(line.quantity, 1);
        EXPECT_EQ(line.amount, yuan("16"));
        EXPECT_DOUBLE_EQ(line.commission, 2);
    }
}

TEST_P(CartTest, FieldRulesAndRefusedTextLeaveTheLineAsItWas) {
    Cart c = cart();
    const qint64 id = *c.addItem(fish);
    // Quantity 2 at 12 gives 24 and commission 2 × 1.5 = 3.
    EXPECT_EQ(c.setQuantity(id, QStringLiteral("2")), QString());
    EXPECT_EQ(only().amount, yuan("24"));
    EXPECT_DOUBLE_EQ(only().commission, 3.0);

    const CartLine before = only();
    // A unit suffix, a fraction and a letter O in a price are each refused, and the line's
    // quantity, price and amount must stay as before.
    EXPECT_EQ(c.setQuantity(id, QStringLiteral("2份")), Cart::kQuantityRefused);
    EXPECT_EQ(c.setQuantity(id, QStringLiteral("1.5")), Cart::kQuantityRefused);
    EXPECT_EQ(c.setPrice(id, QStringLiteral("1O")), Cart::kPriceRefused);
    const CartLine after = only();
    EXPECT_EQ(after.quantity, before.quantity);
    EXPECT_EQ(after.price, before.price);
    EXPECT_EQ(after.amount, before.amount);

    EXPECT_EQ(c.setPrice(id, QStringLiteral("10.5")), QString());
    // Price 10.5 × quantity 2 = 21.
    EXPECT_EQ(only().amount, yuan("21"));

    // A taste reprices from the base price; clearing it keeps the price; a text that is no single
    // taste name adds nothing.
    EXPECT_EQ(c.setTaste(id, QStringLiteral("加蛋")), QString());
    // 12 + 2 = 14, not 10.5 + 2.
    EXPECT_EQ(only().price, yuan("14"));
    EXPECT_EQ(c.setTaste(id, QString()), QString());
    EXPECT_EQ(only().price, yuan("14"));
    EXPECT_EQ(c.setTaste(id, QStringLiteral("加蛋,微辣")), QString());
    // "加蛋,微辣" names no single taste, so the price is the base 12 and the amount 2 × 12 = 24.
    EXPECT_EQ(only().price, yuan("12"));
    EXPECT_EQ(only().amount, yuan("24"));

    EXPECT_EQ(c.setQuantity(id, QString()), QString());
    // An empty quantity is accepted and leaves an amount of zero.
    EXPECT_EQ(only().amount, Money());
}

TEST_P(CartTest, TheTasteEditorsTastesAndPriceGoOntoTheLine) {
    Cart c = cart();
    const qint64 id = *c.addItem(fish);
    c.setQuantity(id, QStringLiteral("2"));
    const CartLine l = only();
    // TasteChoice starts from the line's taste, base price and current price; each choose adds the
    // taste again, duplicates included.
    TasteChoice choice(l.taste, l.basePrice, l.price);
    choice.choose(db(), QStringLiteral("加蛋"));
    choice.choose(db(), QStringLiteral("微辣"));
    choice.choose(db(), QStringLiteral("加蛋"));
    EXPECT_EQ(c.setTastes(id, choice.tastes(), choice.price()), QString());
    EXPECT_EQ(only().taste, QStringLiteral("加蛋,微辣,加蛋"));
    // 12 + 2 + 0 + 2 = 16 per unit, 2 × 16 = 32, and CartTotals reads the same 32.
    EXPECT_EQ(only().price, yuan("16"));
    EXPECT_EQ(only().amount, yuan("32"));
    EXPECT_EQ(CartTotals::compute(db(), key, "10", "", "角分").sum, yuan("32"));
}

TEST_P(CartTest, CombiningPricesByTheSettingAndKeepsTheFirstDishsBaseAndCommission) {
    struct Case {
        const char* setting;
        const char* price;
    };
    // 平均 gives the mean (10 + 16) / 2 = 13, 最高 gives the higher 16, and an empty setting falls
    // back to the mean.
    for (const Case& k : {Case{"平均", "13"}, Case{"最高", "16"}, Case{"", "13"}}) {
        Cart c = cart();
        // clear() empties what the previous Case left, since every cart() shares the fixture key.
        c.clear();
        const qint64 id = *c.addItem(addItem(QStringLiteral("饺子"), "10", "1"));
        c.setQuantity(id, QStringLiteral("2"));
        c.setTaste(id, QStringLiteral("微辣"));
        const StationOptions options({{QStringLiteral("双拼价格"), QString::fromUtf8(k.setting)}});
        const CombinedPrice pricing =
            options.combinedDishAtHigherPrice() ? CombinedPrice::Higher : CombinedPrice::Mean;
        EXPECT_EQ(c.combine(id, duck, pricing), QString());
        const CartLine l = only();
        // The combined line keeps quantity 2 and the base price 10 and drops the taste 微辣. Its
        // commission, 2 × 1, comes from 饺子 and not from duck's rate.
        EXPECT_EQ(l.name, QStringLiteral("饺子+烤鸭"));
        EXPECT_EQ(l.quantity, 2);
        EXPECT_EQ(l.price, yuan(k.price)) << k.setting;
        EXPECT_EQ(l.amount, yuan(k.price) * 2.0);
        EXPECT_EQ(l.basePrice, yuan("10"));
        EXPECT_TRUE(l.taste.isEmpty());
        EXPECT_DOUBLE_EQ(l.commission, 2.0);
        // A later quantity change keeps the first dish's commission per unit.
        c.setQuantity(id, QStringLiteral("3"));
        EXPECT_DOUBLE_EQ(only().commission, 3.0);
        // Dropping 饺子 from the menu lets the next Case add it again as a fresh item.
        Query::run(db(), QStringLiteral("delete from 菜单表 where 名称='饺子'"));
    }
}

TEST_P(CartTest, FreeLinesDecrementAndDelete) {
    Cart c = cart();
    const qint64 id = *c.addItem(fish);
    c.setQuantity(id, QStringLiteral("2"));
    // freeCaption offers kFree for a charged line and kNotFree for a free one.
    EXPECT_EQ(Cart::freeCaption(only()), Cart::kFree);
    c.toggleFree(id);
    // Free sets the amount to zero; toggling back restores 2 × 12 = 24.
    EXPECT_EQ(only().amount, Money());
    EXPECT_EQ(Cart::freeCaption(only()), Cart::kNotFree);
    c.toggleFree(id);
    EXPECT_EQ(only().amount, yuan("24"));
    c.toggleFree(id);
    c.setQuantity(id, QStringLiteral("3"));
    EXPECT_EQ(only().amount, yuan("36")) << "a quantity change prices a free line again";

    const qint64 riceLine = *c.addItem(rice);
    // 3 × 12 + 2 = 38.
    EXPECT_EQ(totals().sum, yuan("38"));
    // decrement takes one unit off and reprices: 3 → 2, amount 24.
    c.decrement(id);
    EXPECT_EQ(c.line(id)->quantity, 2);
    EXPECT_EQ(c.line(id)->amount, yuan("24"));
    // Decrementing a line of quantity 1 deletes it.
    c.decrement(riceLine);
    EXPECT_FALSE(c.line(riceLine));
    EXPECT_EQ(totals().sum, yuan("24"));
    EXPECT_EQ(c.remove(id), QString());
    // A second remove of the same line reports kNoSuchLine.
    EXPECT_EQ(c.remove(id), Cart::kNoSuchLine);
    EXPECT_EQ(totals().sum, Money());
}

TEST_P(CartTest, TotalsDiscountRoundOffAndEachPrecision) {
    Cart c = cart();
    const qint64 id = *c.addItem(fish);
    // Price 100 on one fish makes every Case start from a sum of 100.
    c.setPrice(id, QStringLiteral("100"));
    struct Case {
        const char* discount;
        const char* roundOff;
        const char* precision;
        const char* shown;
    };
    // Rate 8 gives 80, and minus round-off 1.46 gives 78.54. 元 shows 79, 角 shows 78.5, and 角分 or
    // an empty precision shows 78.54. 其他 keeps four decimals: 80 − 1.4567 = 78.5433. An empty
    // rate, rate 10, or a round-off of "-" leaves 100.00, and 9.5 gives 95.00. 8.8 gives 88 − 0.05
    // = 87.95, shown at 角 as 88.0.
    for (const Case& k :
         {Case{"8", "1.46", "角分", "78.54"}, Case{"8", "1.46", "元", "79"}, Case{"8", "1.46", "角", "78.5"},
          Case{"8", "1.46", "", "78.54"}, Case{"8", "1.4567", "其他", "78.5433"},
          Case{"", "", "角分", "100.00"}, Case{"10", "-", "角分", "100.00"},
          Case{"9.5", "0", "角分", "95.00"}, Case{"8.8", "0.05", "角", "88.0"}}) {
        const CartTotals t = totals(QString::fromUtf8(k.discount), QString::fromUtf8(k.roundOff),
                                    QString::fromUtf8(k.precision));
        ASSERT_TRUE(t.ok()) << t.refusal.toStdString();
        EXPECT_EQ(t.shown, QString::fromUtf8(k.shown))
            << k.discount << " " << k.roundOff << " " << k.precision;
        // charged is the shown figure as money, while sum stays the undiscounted 100.
        EXPECT_EQ(t.charged, yuan(k.shown));
        EXPECT_EQ(t.sum, yuan("100"));
    }
    // A station that never chose a precision shows fen.
    EXPECT_EQ(totals("8", "1.46", StationOptions({}).totalPrecision()).shown, QStringLiteral("78.54"));
    // Round-off text with a unit character is refused.
    EXPECT_EQ(totals("8", "1.4元").refusal, CartTotals::kRoundOffRefused);
    // The rate is read once, as money: text another number reader would take is refused, not totalled.
    for (const char* rate : {"八", "11", "1e1", "5E0", "-1", "10.0001"}) {
        EXPECT_EQ(totals(rate).refusal, NumberInput::kRateRefused) << rate;
    }
}

TEST_P(CartTest, ClipboardSummaryListsEveryLine) {
    Cart c = cart();
    c.setQuantity(*c.addItem(fish), QStringLiteral("2"));
    c.addItem(rice);
    const QString text = CartTotals::summary(QStringLiteral("张三"), QStringLiteral("13800138000"),
                                             QStringLiteral("人民路1号"), c.lines(), QStringLiteral("26.00"),
                                             QStringLiteral("2026-12-12 12:30:00"), QStringLiteral("小王"));
    // Traced: name/phone/address, then each line as name and quantity with 份 inside brackets, then
    // 总计: with the total and 元, then time and worker.
    EXPECT_EQ(text, QStringLiteral(
                        "张三/13800138000/人民路1号[红烧鱼2份米饭1份]总计:26.00元/2026-12-12 12:30:00/小王"));
    // With no lines and the last argument false, the brackets are empty and the text ends after 元
    // without time or worker.
    EXPECT_EQ(CartTotals::summary("a", "b", "c", {}, "0", "t", "s", false),
              QStringLiteral("a/b/c[]总计:0元"));
}

TEST_P(CartTest, TwoStationsOnTwoConnectionsNeverTouchEachOthersLines) {
    auto other = store->openAnother();
    const QString otherKey = CartStore::open(*other, QStringLiteral("后台"), QStringLiteral("13900000000"));
    Cart mine = cart();
    Cart theirs(*other, otherKey);
    const qint64 myLine = *mine.addItem(fish);
    const qint64 theirLine = *theirs.addItem(fish);
    // 后台's second fish merges into its own line, quantity 2, while 前台 keeps one.
    theirs.addItem(fish);
    EXPECT_EQ(mine.lines().size(), 1u);
    EXPECT_EQ(mine.lines().front().quantity, 1);
    EXPECT_EQ(theirs.lines().front().quantity, 2);
    // 12 for one fish against 2 × 12 = 24 on the other connection.
    EXPECT_EQ(totals().sum, yuan("12"));
    EXPECT_EQ(CartTotals::compute(*other, otherKey, "10", "", "角分").sum, yuan("24"));

    // A line number of the other cart is no line of this one.
    EXPECT_EQ(mine.setQuantity(theirLine, QStringLiteral("9")), Cart::kNoSuchLine);
    EXPECT_EQ(mine.remove(theirLine), Cart::kNoSuchLine);
    EXPECT_EQ(mine.toggleFree(theirLine), Cart::kNoSuchLine);
    EXPECT_EQ(theirs.line(theirLine)->quantity, 2);

    // Neither station adopts or discards the other's cart.
    EXPECT_FALSE(CartStore::adopt(db(), QStringLiteral("前台"), otherKey));
    EXPECT_FALSE(CartStore::discard(db(), QStringLiteral("前台"), otherKey));
    EXPECT_EQ(theirs.lines().size(), 1u);

    // Closing one window leaves the other's cart whole.
    EXPECT_TRUE(CartStore::discard(db(), QStringLiteral("前台"), key));
    EXPECT_FALSE(mine.line(myLine));
    EXPECT_EQ(theirs.lines().size(), 1u);
}

TEST_P(CartTest, ACartLeftByALostWindowIsOfferedBackOnlyToItsStation) {
    {
        // The station's first run: a window fills a cart and is lost without closing it.
        auto firstRun = store->openAnother();
        const QString lost =
            CartStore::open(*firstRun, QStringLiteral("收银一"), QStringLiteral("13800138000"));
        // The customer id is kept on the cart as text, as read back from offered[0] below.
        CartStore::setCustomer(*firstRun, lost, QStringLiteral("7"));
        // The call's row and recording come after the header, as the call goes on.
        CartStore::setCall(*firstRun, lost,
                           {QStringLiteral("来电开单"), QStringLiteral("来电MODEM：13800138000"), 42,
                            QStringLiteral("/录音/42.wav")});
        Cart c(*firstRun, lost);
        // Fish × 2 = 24 plus rice 2 gives the 26 offered below.
        c.setQuantity(*c.addItem(fish), QStringLiteral("2"));
        c.addItem(rice);
        // A window lost before it took anything leaves nothing worth offering.
        CartStore::open(*firstRun, QStringLiteral("收银一"), QStringLiteral("13700000000"));
    }
    auto nextStart = store->openAnother();
    // By the time leftovers returns, only the cart with lines is offered and one header remains
    // for 收银一.
    const auto offered = CartStore::leftovers(*nextStart, QStringLiteral("收银一"));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].callerNumber, QStringLiteral("13800138000"));
    EXPECT_EQ(offered[0].customerId, QStringLiteral("7"));
    EXPECT_EQ(offered[0].lines, 2);
    EXPECT_EQ(offered[0].amount, yuan("26"));
    EXPECT_TRUE(offered[0].openedAt.isValid());
    EXPECT_EQ(offered[0].call, (CartCall{QStringLiteral("来电开单"), QStringLiteral("来电MODEM：13800138000"),
                                         42, QStringLiteral("/录音/42.wav")}));
    EXPECT_EQ(countRows(QStringLiteral("购物车表头 where 工作站='收银一'")), 1)
        << "the empty cart's header went";

    // Other stations neither see it nor are offered it; the window's own open cart is not offered.
    EXPECT_TRUE(CartStore::leftovers(db(), QStringLiteral("前台"), {key}).empty());

    // Reopened: the cart goes on under its key with its lines.
    const auto adopted = CartStore::adopt(*nextStart, QStringLiteral("收银一"), offered[0].key);
    ASSERT_TRUE(adopted);
    Cart again(*nextStart, adopted->key);
    again.addItem(rice);
    // 26 + 2 = 28.
    EXPECT_EQ(CartTotals::compute(*nextStart, adopted->key, "10", "", "角分").sum, yuan("28"));
    // Offered until the operator discards it; then header and lines go together.
    EXPECT_EQ(CartStore::leftovers(*nextStart, QStringLiteral("收银一")).size(), 1u);
    EXPECT_TRUE(CartStore::discard(*nextStart, QStringLiteral("收银一"), adopted->key));
    EXPECT_TRUE(CartStore::leftovers(*nextStart, QStringLiteral("收银一")).empty());
    EXPECT_TRUE(again.lines().empty());
}

TEST_P(CartTest, OrderAgainTakesTheStoredLinesAndMarksItemsGoneFromTheMenu) {
    // Each stored line gives name, quantity, price, base price, amount, taste and commission. The
    // menu has no 素鸡, so it and the combined 米饭+素鸡 count as gone.
    addOrder(QStringLiteral("202612100001"), 1, QDate(2026, 12, 10), "60", QStringLiteral("小王"),
             {{QStringLiteral("红烧鱼"), 2, "11", "12", "22", QString(), 3.5},
              {QStringLiteral("烤鸭"), 1, "16", "16", "0", QString(), 2},
              {QStringLiteral("红烧鱼"), 2, "13", "12", "26", QStringLiteral("加蛋"), 3},
              {QStringLiteral("素鸡"), 1, "8", "8", "8", QString(), 0},
              {QStringLiteral("米饭+素鸡"), 1, "5", "2", "5", QString(), 0}});
    Query::run(db(), QStringLiteral("update 口味 set 加价=30000 where 口味='加蛋'"));  // surcharge now 3

    Cart c = cart();
    const auto gone = c.orderAgain(QStringLiteral("202612100001"));
    const auto lines = c.lines();
    ASSERT_EQ(lines.size(), 5u);
    // Without a taste: stored price, amount (a free line stays free) and commission.
    EXPECT_EQ(lines[0].price, yuan("11"));
    EXPECT_EQ(lines[0].amount, yuan("22"));
    EXPECT_DOUBLE_EQ(lines[0].commission, 3.5);
    // 烤鸭 was stored with amount 0 and stays free.
    EXPECT_EQ(lines[1].amount, Money());
    // With a taste: today's surcharge on the base price.
    EXPECT_EQ(lines[2].price, yuan("15"));
    EXPECT_EQ(lines[2].amount, yuan("30"));
    EXPECT_DOUBLE_EQ(lines[2].commission, 3.0);
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(gone[0].name, QStringLiteral("素鸡"));
    // Gone items still get a line: 素鸡's entry points at lines[3].
    EXPECT_EQ(gone[0].lineId, lines[3].id);
    EXPECT_EQ(gone[1].name, QStringLiteral("米饭+素鸡"));
    // An unknown order number adds nothing and reports nothing gone.
    EXPECT_TRUE(c.orderAgain(QStringLiteral("没有这个单")).empty());
    EXPECT_EQ(c.lines().size(), 5u);
}

// Runs each case once per engine.
INSTANTIATE_ENGINES(CartTest);

}  // namespace
