// The stock an order's items move, as its save, its modification and its cancellation book it: a sale
// of an ingredient the goods no longer hold shows as owed, stock given back to such a name is dropped.
#include <gtest/gtest.h>

#include "core/db/Query.h"
#include "orders/OrderStock.h"
#include "purchasing/StockBooking.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

const QString kRice = QStringLiteral("盖饭");
const QString kGone = QStringLiteral("旧菜");    // no longer on the menu
const QString kOil = QStringLiteral("油");       // an ingredient the goods hold
const QString kScallion = QStringLiteral("葱");  // an ingredient removed from the goods

class OrderStockTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The menu keeps its stock as a currency column, the goods as a number.
        Query(db(), QStringLiteral("insert into 菜单表 (名称,单价,当前库存,单位成本,库存总额) values "
                                   "(:n,:price,:q,:cost,:value)"))
            .bindText(QStringLiteral("n"), kRice)
            .bindMoney(QStringLiteral("price"), Money::fromYuan(12))
            .bindMoney(QStringLiteral("q"), Money::fromYuan(10))
            .bindMoney(QStringLiteral("cost"), Money::fromYuan(2))
            .bindMoney(QStringLiteral("value"), Money::fromYuan(20))
            .exec();
        Query(db(), QStringLiteral("insert into 采购商品管理 (名称,当前库存,单位成本,库存总额) values "
                                   "(:n,50,:cost,:value)"))
            .bindText(QStringLiteral("n"), kOil)
            .bindMoney(QStringLiteral("cost"), Money::fromYuan(1))
            .bindMoney(QStringLiteral("value"), Money::fromYuan(50))
            .exec();
        for (const auto& [item, good] : {std::pair{kRice, kOil}, {kRice, kScallion}, {kGone, kOil}}) {
            Query(db(), QStringLiteral("insert into 菜品配料表 (菜品名称,配料名称,使用量) values (:a,:b,2)"))
                .bindText(QStringLiteral("a"), item)
                .bindText(QStringLiteral("b"), good)
                .exec();
        }
    }

    StockLevel menu(const QString& name) { return StockBooking::level(db(), StockTable::MenuItems, name); }
    StockLevel goods(const QString& name) { return StockBooking::level(db(), StockTable::Goods, name); }
    qint64 rowsOf(const QString& table, const QString& name) {
        return countRows(table + QStringLiteral(" where 名称=:n"), {{QStringLiteral("n"), name}});
    }
};

}  // namespace

TEST_P(OrderStockTest, OnlyASaleAppendsAMissingRowAndStockGivenBackToAMissingNameIsDropped) {
    // Given back (a cancelled order, a returned dish): the rows that exist get it at their cost, the
    // names without a row get none, whether the item left the menu or the ingredient left the goods.
    OrderStock::take(db(), {{kRice, -1}, {kGone, -1}});
    EXPECT_EQ(menu(kRice), (StockLevel{11, Money::fromYuan(2), Money::fromYuan(22)}));
    EXPECT_EQ(goods(kOil), (StockLevel{54, Money::fromYuan(1), Money::fromYuan(54)}));
    EXPECT_EQ(rowsOf(QStringLiteral("菜单表"), kGone), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("采购商品管理"), kScallion), 0);

    // Sold: the ingredient without a row is appended owing what was used; the item off the menu is not.
    OrderStock::take(db(), {{kRice, 2}, {kGone, 1}});
    EXPECT_EQ(menu(kRice), (StockLevel{9, Money::fromYuan(2), Money::fromYuan(18)}));
    EXPECT_EQ(goods(kOil), (StockLevel{48, Money::fromYuan(1), Money::fromYuan(48)}));
    EXPECT_EQ(goods(kScallion), (StockLevel{-4, Money(), Money()}));
    EXPECT_EQ(rowsOf(QStringLiteral("菜单表"), kGone), 0);

    // Once the owed row is there, stock given back lands on it.
    OrderStock::take(db(), {{kRice, -2}});
    EXPECT_EQ(goods(kScallion).quantity, 0);
    EXPECT_EQ(rowsOf(QStringLiteral("采购商品管理"), kScallion), 1);
}

INSTANTIATE_ENGINES(OrderStockTest);
