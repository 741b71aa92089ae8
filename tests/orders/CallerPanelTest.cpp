/*
 * Checks how an incoming number, a manual code or a chosen id becomes a customer on the order
 * panel, and what else the panel shows around it. Each case seeds rows through the OrderStoreTest
 * helpers: customer types with a rate, customers, extra addresses, orders, menu items and discount
 * periods. It then calls the static lookups of CallerPanel, CallerGlance, MenuSearch and
 * OrderOpening directly on db(). These lookups return plain values such as PanelLookup and
 * CallerGlance, so every expectation reads fields off the result. INSTANTIATE_ENGINES at the end
 * repeats each case once per database engine.
 */
#include <gtest/gtest.h>

#include "core/db/Query.h"
#include "orders/CallerGlance.h"
#include "orders/CallerPanel.h"
#include "orders/MenuSearch.h"
#include "orders/OrderOpening.h"
#include "tests/orders/OrderFixture.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Adds nothing to OrderStoreTest: every case uses its store, db() and seeding helpers as they are.
class CallerPanelTest : public OrderStoreTest {};

// One customer holds two numbers in one comma-separated field. Each typed form below differs from
// one of them only by separators, a +86 prefix or brackets, and all must land on the same row with
// the same addresses, balance and discount.
TEST_P(CallerPanelTest, AKnownCallerIsFoundByAnyOfItsNumbersInAnyTypedForm) {
    addType(QStringLiteral("会员"), 8);
    const qint64 id = addCustomer({QStringLiteral("张三"), QStringLiteral("010-66668888,13800138000"),
                                   QStringLiteral("人民路1号"), QStringLiteral("会员"), QStringLiteral("好"),
                                   false, "50", QStringLiteral("A01")});
    Query::run(db(),
               QStringLiteral("insert into 多个地址 (客户编号,客户地址) values (%1,'解放路2号')").arg(id));
    Query::run(db(),
               QStringLiteral("insert into 多个地址 (客户编号,客户地址) values (%1,'中山路3号')").arg(id));
    addCustomer({QStringLiteral("李四"), QStringLiteral("13900000000"), QStringLiteral("别处")});

    // "(010)66668888" matches the first stored number and the other three forms match the second,
    // so each number in the list can be matched on its own.
    for (const char* typed : {"13800138000", "138-0013-8000", "+86 138 0013 8000", "(010)66668888"}) {
        const PanelLookup r = CallerPanel::byPhone(db(), QString::fromUtf8(typed), QString(), 10);
        ASSERT_TRUE(r.customer) << typed;
        EXPECT_FALSE(r.severalCustomers());
        EXPECT_EQ(r.customer->id, id);
        // The default address comes first, then the two 多个地址 rows in the order they were inserted.
        EXPECT_EQ(r.customer->addresses,
                  (QStringList{QStringLiteral("人民路1号"), QStringLiteral("解放路2号"),
                               QStringLiteral("中山路3号")}));
        EXPECT_EQ(r.customer->balance, yuan("50"));
        EXPECT_TRUE(r.customer->paysFromAccount());
        EXPECT_EQ(r.customer->creditLevel, QStringLiteral("好"));
        // The type 会员 has rate 8 and the period rate passed in is 10; the lookup takes the lower,
        // 8.
        EXPECT_DOUBLE_EQ(r.discount, 8);
    }
    const PanelLookup byCode = CallerPanel::byManualCode(db(), QStringLiteral("A01"));
    ASSERT_TRUE(byCode.customer);
    EXPECT_EQ(byCode.customer->id, id);
    // An empty manual code asks for the customer list instead of a lookup, while an unknown code
    // such as Z99 just finds nobody.
    EXPECT_TRUE(CallerPanel::byManualCode(db(), QString()).askCustomerList);
    EXPECT_FALSE(CallerPanel::byManualCode(db(), QStringLiteral("Z99")).customer);
}

TEST_P(CallerPanelTest, AnUnknownNumberIsANewCustomerAtThePeriodsRate) {
    addCustomer({QStringLiteral("张三"), QStringLiteral("13800138000"), QStringLiteral("人民路1号")});
    // 13911112222 belongs to nobody, so there is no customer and no candidate list, and the
    // discount is the period rate given, 9.
    const PanelLookup r = CallerPanel::byPhone(db(), QStringLiteral("13911112222"), QString(), 9);
    EXPECT_FALSE(r.customer);
    EXPECT_TRUE(r.matches.empty());
    EXPECT_DOUBLE_EQ(r.discount, 9);
    // A number of only spaces asks for the customer list, like an empty manual code.
    EXPECT_TRUE(CallerPanel::byPhone(db(), QStringLiteral("  "), QString(), 10).askCustomerList);
}

TEST_P(CallerPanelTest, DiscountIsTheLowerOfTypeAndPeriodOnALookupAndTheTypeAloneOnAPick) {
    addType(QStringLiteral("八折"), 8);
    addType(QStringLiteral("九五折"), 9.5);
    addType(QStringLiteral("普通"), std::nullopt);
    const qint64 eight = addCustomer({QStringLiteral("甲"), QStringLiteral("1"), "", QStringLiteral("八折")});
    const qint64 nineFive =
        addCustomer({QStringLiteral("乙"), QStringLiteral("2"), "", QStringLiteral("九五折")});
    const qint64 plain = addCustomer({QStringLiteral("丙"), QStringLiteral("3"), "", QStringLiteral("普通")});
    struct Case {
        qint64 id;
        const char* phone;
        double period;
        double lookup;
        double pick;
    };
    // For 八折 with period 9 the lookup gives min(8, 9) = 8 and the pick 8. For 九五折 the lookup gives
    // min(9.5, 9) = 9, but the pick keeps 9.5. 普通 has no rate, so the lookup gives the period (10
    // or 9) and the pick gives 10.
    for (const Case& k : {Case{eight, "1", 9, 8, 8}, Case{nineFive, "2", 9, 9, 9.5},
                          Case{plain, "3", 10, 10, 10}, Case{plain, "3", 9, 9, 10}}) {
        EXPECT_DOUBLE_EQ(CallerPanel::byPhone(db(), QString::fromUtf8(k.phone), QString(), k.period).discount,
                         k.lookup)
            << k.phone << " " << k.period;
        EXPECT_DOUBLE_EQ(CallerPanel::byId(db(), k.id).discount, k.pick);
    }
}

TEST_P(CallerPanelTest, SeveralCustomersOnOneNumberListEveryoneAndLoadTheFirst) {
    addType(QStringLiteral("会员"), 8);
    const qint64 first =
        addCustomer({QStringLiteral("张三"), QStringLiteral("13800138000"), QStringLiteral("一号")});
    const qint64 second = addCustomer({QStringLiteral("张太太"), QStringLiteral("13800138000"),
                                       QStringLiteral("二号"), QStringLiteral("会员")});
    // Two customers share 13800138000: matches lists both in the order they were added, customer
    // is loaded from the first, and picking the second by id gives its own type's rate 8.
    const PanelLookup r = CallerPanel::byPhone(db(), QStringLiteral("13800138000"), QString(), 10);
    ASSERT_TRUE(r.severalCustomers());
    EXPECT_EQ(r.matches[0].id, first);
    EXPECT_EQ(r.matches[1].id, second);
    EXPECT_EQ(r.matches[1].address, QStringLiteral("二号"));
    EXPECT_EQ(r.customer->id, first);
    EXPECT_DOUBLE_EQ(CallerPanel::byId(db(), second).discount, 8);
}

TEST_P(CallerPanelTest, BlacklistAndPoorCreditReachTheGlance) {
    const qint64 id = addCustomer({QStringLiteral("王五"), QStringLiteral("13700000000"),
                                   QStringLiteral("某处"), "", QStringLiteral("差"), true});
    const PanelLookup r = CallerPanel::byPhone(db(), QStringLiteral("13700000000"), QString(), 10);
    ASSERT_TRUE(r.customer);
    EXPECT_TRUE(r.customer->blacklisted);
    // The credit level 差 is shown in red.
    EXPECT_EQ(CustomerPick::creditColour(r.customer->creditLevel), QStringLiteral("red"));
    const CallerGlance g = CallerGlance::of(db(), *r.customer, QDate(2026, 12, 12));
    // The warning joins the blacklist text and the poor-credit text with a full-width comma,
    // blacklist first; with no orders the count is 0 and daysSinceLast stays empty.
    EXPECT_EQ(g.warning(), CallerGlance::kBlacklisted + QStringLiteral("，") + CallerGlance::kPoorCredit);
    EXPECT_EQ(g.orders, 0);
    EXPECT_FALSE(g.daysSinceLast);
    (void)id;
}

TEST_P(CallerPanelTest, TheGlanceSumsUpTheCustomersOrders) {
    const qint64 id =
        addCustomer({QStringLiteral("张三"), QStringLiteral("13800138000"), QStringLiteral("人民路1号")});
    const qint64 other =
        addCustomer({QStringLiteral("李四"), QStringLiteral("13900000000"), QStringLiteral("别处")});
    addOrder("202612010001", id, QDate(2026, 12, 1), "30", QStringLiteral("小王"),
             {{QStringLiteral("米饭"), 3}, {QStringLiteral("红烧鱼"), 1}});
    // 李四's order of 烤鸭×9 must stay out of 张三's glance, both from the count and from the
    // favourites.
    addOrder("202612020001", other, QDate(2026, 12, 2), "500", QStringLiteral("小李"),
             {{QStringLiteral("烤鸭"), 9}});
    addOrder("202612050001", id, QDate(2026, 12, 5), "50", QStringLiteral("小张"),
             {{QStringLiteral("米饭"), 2}, {QStringLiteral("烤鸭"), 1}});
    addOrder("202612080001", id, QDate(2026, 12, 8), "40", QString(),
             {{QStringLiteral("红烧鱼"), 2}, {QStringLiteral("米饭"), 1}});

    const CallerGlance g = CallerGlance::of(db(), *CustomerPick::read(db(), id), QDate(2026, 12, 12));
    EXPECT_EQ(g.orders, 3);
    // Three orders of 30, 50 and 40 give an average of 120 / 3 = 40.
    EXPECT_EQ(g.averageAmount, yuan("40"));
    // The newest order, of 12-08, supplies the last number, date, amount and items, listed as
    // name×quantity in stored order.
    EXPECT_EQ(g.lastOrder, QStringLiteral("202612080001"));
    EXPECT_EQ(g.lastDate, QDate(2026, 12, 8));
    EXPECT_EQ(g.lastAmount, yuan("40"));
    EXPECT_EQ(g.lastItems, (QStringList{QStringLiteral("红烧鱼×2"), QStringLiteral("米饭×1")}));
    // The newest order has no worker, so lastWorker is empty, while lastDeliveryWorker is 小张, the
    // name on the 12-05 order.
    EXPECT_TRUE(g.lastWorker.isEmpty());
    EXPECT_EQ(g.lastDeliveryWorker, QStringLiteral("小张"));
    // 2026-12-12 minus 2026-12-08 is 4 days.
    EXPECT_EQ(g.daysSinceLast, 4);
    // Favourites add up quantities over the customer's own orders: 米饭 3+2+1 = 6, 红烧鱼 1+2 = 3, 烤鸭
    // 1, ranked by that total.
    ASSERT_EQ(g.favourites.size(), 3u);
    EXPECT_EQ(g.favourites[0].item, QStringLiteral("米饭"));
    EXPECT_DOUBLE_EQ(g.favourites[0].quantity, 6);
    EXPECT_EQ(g.favourites[1].item, QStringLiteral("红烧鱼"));
    EXPECT_TRUE(g.warning().isEmpty());
}

TEST_P(CallerPanelTest, SavingANewCustomerTakesItsIdFromTheInsertAndAsksBeforeADuplicate) {
    PanelCustomer v{CallerPanel::kNewCustomer,
                    QStringLiteral("赵六"),
                    QStringLiteral("13600000000"),
                    QStringLiteral("和平路9号"),
                    QString(),
                    QString(),
                    QStringLiteral("东区"),
                    QString(),
                    false};
    // Another station's newer customer would be the table's highest id.
    const auto saved = CallerPanel::save(db(), v, AddressChange::None);
    addCustomer({QStringLiteral("后来的"), QStringLiteral("1"), QStringLiteral("x")});
    // No earlier customer has this name and address, so save writes a row and proposes no merge.
    ASSERT_FALSE(saved.mergeWith);
    Query q(db(), QStringLiteral("select 客户姓名,客户地区,帐户余额,黑名单 from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), saved.customerId);
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("客户姓名")), QStringLiteral("赵六"));
    // The false blacklist flag is stored as the text 否.
    EXPECT_EQ(q.text(QStringLiteral("黑名单")), QStringLiteral("否"));
    EXPECT_EQ(saved.addresses, QStringList{QStringLiteral("和平路9号")});

    // The same name and address again: nothing written, the question to ask.
    v.phone = QStringLiteral("13611111111");
    // A second save with a new phone but the same name and address finds the first row, returns
    // its id in mergeWith and leaves one 赵六 in the table.
    const auto ask = CallerPanel::save(db(), v, AddressChange::None);
    ASSERT_TRUE(ask.mergeWith);
    EXPECT_EQ(*ask.mergeWith, saved.customerId);
    EXPECT_EQ(countRows(QStringLiteral("客户资料 where 客户姓名='赵六'")), 1);

    // merge appends the new number to the stored one after a comma, after which a lookup by the
    // new number alone finds the same customer.
    const auto merged = CallerPanel::merge(db(), v, *ask.mergeWith);
    EXPECT_EQ(merged.customerId, saved.customerId);
    EXPECT_EQ(merged.phone, QStringLiteral("13600000000,13611111111"));
    const PanelLookup r = CallerPanel::byPhone(db(), QStringLiteral("13611111111"), QString(), 10);
    ASSERT_TRUE(r.customer);
    EXPECT_EQ(r.customer->id, saved.customerId);
}

TEST_P(CallerPanelTest, AnAddressTheCustomerDoesNotHaveIsAddedOrReplacesTheDefault) {
    const qint64 id =
        addCustomer({QStringLiteral("张三"), QStringLiteral("13800138000"), QStringLiteral("人民路1号")});
    const QStringList known{QStringLiteral("人民路1号")};
    // addressChanged is true for an address missing from the known list; with an empty list the
    // same new address gives false.
    EXPECT_FALSE(CallerPanel::addressChanged(known, QStringLiteral("人民路1号")));
    EXPECT_TRUE(CallerPanel::addressChanged(known, QStringLiteral("新街5号")));
    EXPECT_FALSE(CallerPanel::addressChanged({}, QStringLiteral("新街5号")));
    // With the first flag set the region is appended, and with the second it is put in front:
    // 新街5号东区 versus 东区新街5号.
    EXPECT_EQ(CallerPanel::withRegion(QStringLiteral("新街5号"), QStringLiteral("东区"), true, false),
              QStringLiteral("新街5号东区"));
    EXPECT_EQ(CallerPanel::withRegion(QStringLiteral("新街5号"), QStringLiteral("东区"), false, true),
              QStringLiteral("东区新街5号"));

    PanelCustomer v{QString::number(id),
                    QStringLiteral("张三"),
                    QStringLiteral("13800138000"),
                    QStringLiteral("新街5号"),
                    QString(),
                    QString(),
                    QString(),
                    QStringLiteral("常客"),
                    true};
    // AddAddress keeps the default and appends the new address; the same save writes the blacklist
    // flag set in v.
    auto r = CallerPanel::save(db(), v, AddressChange::AddAddress);
    EXPECT_EQ(r.addresses, (QStringList{QStringLiteral("人民路1号"), QStringLiteral("新街5号")}));
    EXPECT_TRUE(CustomerPick::read(db(), id)->blacklisted);

    v.address = QStringLiteral("滨江路7号");
    // ReplaceDefault puts 滨江路7号 in the first slot and keeps the added 新街5号 behind it.
    r = CallerPanel::save(db(), v, AddressChange::ReplaceDefault);
    EXPECT_EQ(r.addresses, (QStringList{QStringLiteral("滨江路7号"), QStringLiteral("新街5号")}));
}

TEST_P(CallerPanelTest, PreviousCustomerIsTheCustomerOfTheNewestOrderLine) {
    addType(QStringLiteral("会员"), 8);
    const qint64 id = addCustomer({QStringLiteral("张三"), QStringLiteral("1"), "", QStringLiteral("会员")});
    // With no order lines yet there is no previous customer.
    EXPECT_FALSE(CallerPanel::previousCustomer(db(), 9).customer);
    addOrder("202612010001", id, QDate(2026, 12, 1), "30", QString(), {{QStringLiteral("米饭"), 1}});
    const PanelLookup r = CallerPanel::previousCustomer(db(), 9);
    ASSERT_TRUE(r.customer);
    EXPECT_EQ(r.customer->id, id);
    // The previous customer's discount is min(会员 rate 8, period 9) = 8, as in a phone lookup.
    EXPECT_DOUBLE_EQ(r.discount, 8);
    EXPECT_EQ(r.customer->lastOrder, QStringLiteral("202612010001"));
    // orderLines hands back a Query that is exec()'d here before next() yields the stored line.
    Query lines = CallerPanel::orderLines(db(), r.customer->lastOrder);
    lines.exec();
    EXPECT_TRUE(lines.next());
}

TEST_P(CallerPanelTest, ItemSearchByInitialsCodeOrNameInDisplayOrder) {
    // After the name come price, commission, search code, display order and category; 红烧鱼 has
    // display order 1 and so sorts before 红烧肉.
    addItem(QStringLiteral("红烧肉"), "20", "0", QStringLiteral("HSR"), 2, QStringLiteral("热菜"));
    addItem(QStringLiteral("红烧鱼"), "12", "0", QStringLiteral("HSY"), 1, QStringLiteral("热菜"));
    addItem(QStringLiteral("米饭"), "2", "0", QStringLiteral("MF"), 3, QStringLiteral("主食"));
    auto names = [](const std::vector<MenuEntry>& list) {
        QStringList out;
        for (const MenuEntry& e : list) {
            out << e.name;
        }
        return out;
    };
    // Lower-case hs matches the codes HSY and HSR, and the results follow display order, not name
    // or insertion.
    EXPECT_EQ(names(MenuSearch::search(db(), QStringLiteral("hs"))), (QStringList{"红烧鱼", "红烧肉"}));
    EXPECT_EQ(names(MenuSearch::search(db(), QStringLiteral("C3"))), QStringList{"米饭"});
    // A part of a name, 烧肉, finds 红烧肉 alone.
    EXPECT_EQ(names(MenuSearch::search(db(), QStringLiteral("烧肉"))), QStringList{"红烧肉"});
    EXPECT_EQ(names(MenuSearch::category(db(), QStringLiteral("主食"))), QStringList{"米饭"});
    // kAll lists the whole menu, three items.
    EXPECT_EQ(MenuSearch::category(db(), MenuSearch::kAll).size(), 3u);
    // The caption joins name and price as 米饭-2元.
    EXPECT_EQ(MenuSearch::search(db(), QStringLiteral("米"))[0].caption(), QStringLiteral("米饭-2元"));
}

TEST_P(CallerPanelTest, OpeningTakesTheDiscountPeriodAndTheMealPeriod) {
    addPeriod(QStringLiteral("11:00:00"), QStringLiteral("13:00:00"), 8.5);
    const QDate day(2026, 12, 12);
    // The 11:00–13:00 period at 8.5 covers 12:00, so the opening takes rate 8.5 and adds it to the
    // caption. With the times 14:00 and 19:00 passed, it names the meal 午餐.
    OrderOpening o = OrderOpening::at(db(), QDateTime(day, QTime(12, 0)), "14:00:00", "19:00:00", "0");
    EXPECT_DOUBLE_EQ(o.periodRate, 8.5);
    EXPECT_EQ(o.captionSuffix(), QStringLiteral("    优惠时段，优惠折扣：8.5"));
    EXPECT_EQ(o.mealPeriod, QStringLiteral("午餐"));
    o = OrderOpening::at(db(), QDateTime(day, QTime(15, 0)), "14:00:00", "19:00:00", "0");
    // At 15:00 no period applies: the rate is 10, the caption gains nothing and the discount text
    // is "10". The meal is 晚餐.
    EXPECT_DOUBLE_EQ(o.periodRate, 10);
    EXPECT_TRUE(o.captionSuffix().isEmpty());
    EXPECT_EQ(o.discountText(), QStringLiteral("10"));
    EXPECT_EQ(o.mealPeriod, QStringLiteral("晚餐"));
    // 00:30 with the last argument "1" gives 夜宵.
    EXPECT_EQ(OrderOpening::at(db(), QDateTime(day, QTime(0, 30)), "14:00:00", "19:00:00", "1").mealPeriod,
              QStringLiteral("夜宵"));
}

// Runs each TEST_P in this file once for every engine the fixture knows.
INSTANTIATE_ENGINES(CallerPanelTest);

}  // namespace
