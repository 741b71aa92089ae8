#include <gtest/gtest.h>

#include "catalogue/GoodsCategories.h"
#include "catalogue/PurchaseGoods.h"
#include "core/db/Query.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

class PurchaseGoodsRules : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* table : {"采购商品管理", "采购商品类别", "菜品配料表", "采购进货明细表"}) {
            Query::run(db(), QStringLiteral("delete from ") + QString::fromUtf8(table));
        }
    }
    void good(const QString& name, const QString& category, const QString& unit = QStringLiteral("斤")) {
        Query q(db(), "insert into 采购商品管理 (名称,类别,单位) values (:名称,:类别,:单位)");
        q.bindText("名称", name).bindText("类别", category).bindText("单位", unit).exec();
    }
    void category(const QString& name) {
        Query(db(), "insert into 采购商品类别 (类别) values (:类别)").bindText("类别", name).exec();
    }
    void ingredient(const QString& item, const QString& good) {
        Query q(db(),
                "insert into 菜品配料表 (菜品名称,配料名称,使用量,单位) values (:菜品名称,:配料名称,2,'斤')");
        q.bindText("菜品名称", item).bindText("配料名称", good).exec();
    }
    // The identity of the first row of a table whose column holds the value, with the row as read.
    RowIdentity identityOf(TableRows rows, const QString& column, const QString& value) {
        Query q(db(), rows.listSql(QStringLiteral(" where %1=:v").arg(column)));
        q.bindText("v", value).exec();
        EXPECT_TRUE(q.next()) << value.toStdString();
        RowValues asRead;
        asRead.setText(column, value);
        return RowIdentity(q.value(TableRows::kIdentityField), asRead);
    }
    RowEdit editing(TableRows rows, const QString& column, const QString& value) {
        const RowIdentity id = identityOf(rows, column, value);
        const std::optional<RowValues> now = rows.read(id);
        EXPECT_TRUE(now.has_value());
        return RowEdit::editing(RowIdentity(id.value(), *now), now.value_or(RowValues()));
    }
    // "名称/类别/单位" of every good, by name.
    QStringList goods() {
        Query q(db(), "select * from 采购商品管理 order by 名称, 类别");
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.text("名称") + "/" + q.text("类别") + "/" + q.text("单位");
        }
        return out;
    }
    QStringList column(const QString& sql, const QString& name) {
        Query q(db(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.text(name);
        }
        return out;
    }
};

TEST_P(PurchaseGoodsRules, ANewGoodHasNoStockAndItsTypedCategoryJoinsTheCategoryList) {
    category("蔬菜");
    TableRows rows = PurchaseGoods::rows(db());
    for (const auto& [name, cat] :
         QList<std::pair<QString, QString>>{{" 白菜 ", "蔬菜"}, {"大米", " 粮油 "}, {"筷子", ""}}) {
        RowEdit edit = RowEdit::inserting();
        ASSERT_EQ(PurchaseGoods::fill(edit.values(), name, "瓶", cat), QString());
        PurchaseGoods::save(rows, edit);
    }
    EXPECT_EQ(goods(), (QStringList{"大米/粮油/瓶", "白菜/蔬菜/瓶", "筷子//瓶"}));
    // Stock comes with the first receipt, not with the good.
    EXPECT_EQ(countRows("采购商品管理 where 当前库存 is null and 单位成本 is null and 库存总额 is null"), 3);
    // A typed category is listed once; a blank one is none.
    EXPECT_EQ(GoodsCategories::names(db()), (QStringList{"粮油", "蔬菜"}));

    RowValues blank;
    EXPECT_EQ(PurchaseGoods::fill(blank, "  ", "斤", "调料"), PurchaseGoods::kEnterName);
    EXPECT_TRUE(blank.isEmpty());
}

TEST_P(PurchaseGoodsRules, ASecondGoodOfOneNameIsFoundAndDescribedButNotTheGoodItself) {
    good("Soy 酱油", "调料", "瓶");
    good("大米", "");
    EXPECT_EQ(PurchaseGoods::namesake(db(), " soy酱油"), QString("“Soy 酱油”（类别：调料，单位：瓶）"));
    EXPECT_EQ(PurchaseGoods::namesake(db(), "大米"), QString("“大米”（单位：斤）"));
    EXPECT_EQ(PurchaseGoods::namesake(db(), "面粉"), std::nullopt);
    const RowIdentity self = identityOf(PurchaseGoods::rows(db()), "名称", "大米");
    EXPECT_EQ(PurchaseGoods::namesake(db(), "大米", self), std::nullopt);
}

TEST_P(PurchaseGoodsRules, RenamingAGoodCarriesItsIngredientRowsUnlessAnotherGoodKeepsTheName) {
    good("鸡蛋", "蛋类");
    good("牛奶", "奶类");
    good("牛奶", "奶类");  // a second good of the name
    ingredient("蛋炒饭", "鸡蛋");
    ingredient("蛋羹", "鸡蛋");
    ingredient("奶茶", "牛奶");
    ingredient("奶茶", "茶叶");
    TableRows rows = PurchaseGoods::rows(db());

    RowEdit egg = editing(rows, "名称", "鸡蛋");
    PurchaseGoods::fill(egg.values(), "土鸡蛋", "个", "蛋类");
    PurchaseGoods::save(rows, egg);
    RowEdit milk = editing(rows, "名称", "牛奶");
    PurchaseGoods::fill(milk.values(), "鲜牛奶", "盒", "奶类");
    PurchaseGoods::save(rows, milk);

    EXPECT_EQ(goods(), (QStringList{"土鸡蛋/蛋类/个", "牛奶/奶类/斤", "鲜牛奶/奶类/盒"}));
    EXPECT_EQ(
        column("select 菜品名称 || ':' || 配料名称 as x from 菜品配料表 order by 菜品名称, 配料名称", "x"),
        (QStringList{"奶茶:牛奶", "奶茶:茶叶", "蛋炒饭:土鸡蛋", "蛋羹:土鸡蛋"}));
}

TEST_P(PurchaseGoodsRules, DeletingAGoodTheIngredientsNeedNamesThemAndLeavesTheirRows) {
    good("鸡蛋", "蛋类");
    good("牛奶", "奶类");
    good("牛奶", "奶类");
    good("吸管", "");
    ingredient("蛋炒饭", "鸡蛋");
    ingredient("蛋羹", "鸡蛋");
    ingredient("奶茶", "牛奶");
    Query(db(), "insert into 采购进货明细表 (货单编号,项目名称,数量) values ('JH2026121201','吸管',5)")
        .exec();
    TableRows rows = PurchaseGoods::rows(db());

    EXPECT_EQ(PurchaseGoods::removalNote(db(), "鸡蛋"),
              "工具“鸡蛋”是服务项目“蛋炒饭”、“蛋羹”的配料，删除后这些配料仍然保留。");
    // While another good of the name remains, the ingredients find it: nothing to say.
    EXPECT_EQ(PurchaseGoods::removalNote(db(), "牛奶"), QString());
    PurchaseGoods::remove(rows, identityOf(rows, "名称", "牛奶"));
    EXPECT_EQ(PurchaseGoods::removalNote(db(), "牛奶"),
              QString("工具“牛奶”是服务项目“奶茶”的配料，删除后这些配料仍然保留。"));
    EXPECT_EQ(PurchaseGoods::removalNote(db(), "吸管"), QString());
    // Deleted goods leave their ingredient rows and receipt lines: those record what was used and bought.
    PurchaseGoods::remove(rows, identityOf(rows, "名称", "鸡蛋"));
    PurchaseGoods::remove(rows, identityOf(rows, "名称", "吸管"));
    EXPECT_EQ(goods(), (QStringList{"牛奶/奶类/斤"}));
    EXPECT_EQ(countRows("采购进货明细表 where 项目名称='吸管'"), 1);
    EXPECT_EQ(countRows("菜品配料表"), 3);
}

TEST_P(PurchaseGoodsRules, ListsOfNamesAreCutAfterAFew) {
    EXPECT_EQ(PurchaseGoods::quotedList({"甲"}), "“甲”");
    EXPECT_EQ(PurchaseGoods::quotedList({"1", "2", "3", "4", "5", "6", "7"}), "“1”、“2”、“3”、“4”、“5”等7个");
}

TEST_P(PurchaseGoodsRules, DeletingACategoryNamesItsGoodsAndARenamedOneTakesThemAlong) {
    category("调料");
    category("蔬菜");
    category("蔬菜");
    category("空类");
    good("酱油", "调料");
    good("白菜", "蔬菜");
    good("土豆", "蔬菜");
    TableRows rows = GoodsCategories::rows(db());

    EXPECT_EQ(GoodsCategories::removalNote(db(), "调料"),
              "工具类别“调料”下还有工具“酱油”，删除后这些工具仍然保留原类别名称。");
    EXPECT_EQ(GoodsCategories::removalNote(db(), "空类"), QString());
    GoodsCategories::remove(rows, identityOf(rows, "类别", "空类"));
    // One of two categories of a name goes without a word; the last one's question names its goods.
    EXPECT_EQ(GoodsCategories::removalNote(db(), "蔬菜"), QString());
    GoodsCategories::remove(rows, identityOf(rows, "类别", "蔬菜"));
    EXPECT_EQ(GoodsCategories::removalNote(db(), "蔬菜"),
              "工具类别“蔬菜”下还有工具“白菜”、“土豆”，删除后这些工具仍然保留原类别名称。");
    EXPECT_EQ(GoodsCategories::names(db()), (QStringList{"调料", "蔬菜"}));  // 调 reads diao

    RowEdit edit = editing(rows, "类别", "调料");
    edit.values().setText("类别", "调味品");
    GoodsCategories::save(rows, edit);
    EXPECT_EQ(goods(), (QStringList{"土豆/蔬菜/斤", "白菜/蔬菜/斤", "酱油/调味品/斤"}));
    EXPECT_EQ(GoodsCategories::names(db()), (QStringList{"调味品", "蔬菜"}));
}

INSTANTIATE_ENGINES(PurchaseGoodsRules);

}  // namespace
