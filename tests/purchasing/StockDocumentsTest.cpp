// Receipts, finished-goods movements and their numbers on a store of each engine.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>
#include <thread>

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "purchasing/DocumentNumbers.h"
#include "purchasing/StockDocuments.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Turns a decimal literal into Money through Money::parse and dereferences the result, so every
// literal passed here must be one that parses.
Money yuan(const char* text) {
    return *Money::parse(QString::fromUtf8(text));
}

// Builds a line whose amount comes from StockDocuments::amountOf rather than being written by
// hand. For example, the four lines of the main receipt test give 7×10=70, 3.2×5=16, 6×5=30 and
// 12×2=24, which is the 140 its header must owe.
StockLine line(const QString& name, const char* cost, double quantity) {
    return {name, yuan(cost), quantity, StockDocuments::amountOf(yuan(cost), quantity)};
}

class StockDocumentsTest : public StoreTest {
  protected:
    // Empties the goods, receipt header, both line tables and the menu before each test, so counts
    // and numbering start from nothing on every engine. This is not done when the base setup
    // skipped the engine.
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* t : {"采购商品管理", "采购进货主表", "采购进货明细表", "采购退货明细表", "菜单表"}) {
            Query::run(db(), QStringLiteral("delete from ") + QString::fromUtf8(t));
        }
    }
    // A good as the goods list makes it: stock columns unset until its first receipt.
    void good(const QString& name) {
        Query(db(), "insert into 采购商品管理 (名称,类别,单位) values (:名称,'肉类','斤')")
            .bindText("名称", name)
            .exec();
    }
    // Writes the stock columns directly rather than through a receipt, so a test can begin from
    // any level, negative ones included.
    void goodWith(const QString& name, double quantity, const char* value, const char* cost) {
        Query q(db(),
                "insert into 采购商品管理 (名称,类别,单位,当前库存,库存总额,单位成本) values "
                "(:名称,'肉类','斤',:q,:v,:c)");
        q.bindText("名称", name)
            .bindNumber("q", quantity)
            .bindMoney("v", yuan(value))
            .bindMoney("c", yuan(cost));
        q.exec();
    }
    // Gives a menu item a starting stock, value and cost, the finished-goods counterpart of
    // goodWith.
    void item(const QString& name, const char* stock, const char* value, const char* cost) {
        Query q(db(),
                "insert into 菜单表 (名称,食物总类,单价,当前库存,库存总额,单位成本) values "
                "(:名称,'热菜',10000,:q,:v,:c)");
        q.bindText("名称", name)
            .bindMoney("q", yuan(stock))
            .bindMoney("v", yuan(value))
            .bindMoney("c", yuan(cost));
        q.exec();
    }
    // Due and paid are both set to the lines' total, so the header's amounts follow from the
    // lines.
    StockDocument receipt(const QString& number, QList<StockLine> lines) {
        StockDocument d;
        d.number = number;
        d.date = QDate::currentDate();
        d.employee = "admin";
        d.remark = "早市";
        d.supplier = "东方粮油";
        d.lines = std::move(lines);
        d.due = d.paid = StockDocuments::total(d.lines);
        return d;
    }
    QString today() { return QDate::currentDate().toString("yyyyMMdd"); }
    // Reads the level back through StockBooking::level, the same reader for goods and menu items,
    // so the tests compare whole StockLevel values.
    StockLevel goods(const QString& name) { return StockBooking::level(db(), StockTable::Goods, name); }
    StockLevel menuItem(const QString& name) {
        return StockBooking::level(db(), StockTable::MenuItems, name);
    }
};

TEST(StockBookingRule, MovingAverageOverTheCasesThatMatter) {
    struct Case {
        const char* what;
        StockLevel before;
        double quantity;
        const char* amount;
        const char* lineCost;
        StockLevel after;
    };
    // Each case is a before level, a line, and the expected after level. The third case: 2 at 6
    // (value 12) plus 1 for 5 holds 3 worth 17, and 17/3 rounds to 5.6667. The value is then
    // recomputed as 5.6667×3=17.0001 rather than kept at 17. In the oversold case the quantity
    // lands on 0, so the cost becomes the line's 7 and the value 0.
    const Case cases[] = {
        {"10 at 5 and 10 at 7", {10, yuan("5"), yuan("50")}, 10, "70", "7", {20, yuan("6"), yuan("120")}},
        {"oversold made good exactly", {-5, yuan("4"), yuan("-20")}, 5, "35", "7", {0, yuan("7"), Money()}},
        {"never stocked", {0, Money(), Money()}, 3, "9.3", "3.1", {3, yuan("3.1"), yuan("9.3")}},
        {"a third to four decimals",
         {2, yuan("6"), yuan("12")},
         1,
         "5",
         "5",
         {3, yuan("5.6667"), yuan("17.0001")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StockBooking::movedIn(c.before, c.quantity, yuan(c.amount), yuan(c.lineCost)), c.after)
            << c.what;
    }
    // Out: the same rule with the line subtracted; exactly the stock leaves 0 at the line's cost.
    EXPECT_EQ(StockBooking::movedOut({4, yuan("6"), yuan("24")}, 4, yuan("26"), yuan("6.5")),
              (StockLevel{0, yuan("6.5"), Money()}));
    EXPECT_EQ(StockBooking::movedOut({4, yuan("6"), yuan("24")}, 6, yuan("36"), yuan("6")),
              (StockLevel{-2, yuan("6"), yuan("-12")}));
}

TEST(StockLineInput, LettersAndZeroQuantitiesAreRefused) {
    // A cost may be zero and have surrounding spaces, but the cases below show a unit suffix, an
    // exponent, a minus sign and empty text all being refused.
    EXPECT_EQ(StockDocuments::parseCost("12.5"), yuan("12.5"));
    EXPECT_EQ(StockDocuments::parseCost(" 0 "), Money());
    for (const char* bad : {"", "abc", "5元", "1e3", "-1"}) {
        EXPECT_FALSE(StockDocuments::parseCost(QString::fromUtf8(bad))) << bad;
    }
    // A quantity may be negative but never zero, in any spelling.
    EXPECT_EQ(StockDocuments::parseQuantity("2.5"), 2.5);
    EXPECT_EQ(StockDocuments::parseQuantity("-3"), -3.0);
    for (const char* bad : {"0", "0.00", "", "x2", "2斤"}) {
        EXPECT_FALSE(StockDocuments::parseQuantity(QString::fromUtf8(bad))) << bad;
    }
}

TEST(StockLineInput, OnlyAdministratorsAndStockKeepersMoveFinishedGoods) {
    EXPECT_TRUE(StockDocuments::mayMoveFinishedGoods("管理员"));
    EXPECT_TRUE(StockDocuments::mayMoveFinishedGoods("库管员"));
    EXPECT_TRUE(StockDocuments::mayMoveFinishedGoods("系统管理员"));
    EXPECT_FALSE(StockDocuments::mayMoveFinishedGoods("收银员"));
    EXPECT_FALSE(StockDocuments::mayMoveFinishedGoods(""));
}

// A number is the prefix, the day as yyyyMMdd, then the running number, at least two digits. Only
// the given day's documents count.
TEST_P(StockDocumentsTest, NumbersStartEachDayAtOneAndGoOnPastNinetyNine) {
    const QDate day = QDate::currentDate();
    EXPECT_EQ(DocumentNumbers::next(db(), "JH", day), "JH" + today() + "01");
    // Earlier days do not count.
    StockDocument old = receipt("JH" + day.addDays(-1).toString("yyyyMMdd") + "07", {line("鸡肉", "5", 1)});
    old.date = day.addDays(-1);
    ASSERT_TRUE(StockDocuments::saveReceipt(db(), old));
    EXPECT_EQ(DocumentNumbers::next(db(), "JH", day), "JH" + today() + "01");
    ASSERT_TRUE(StockDocuments::saveReceipt(db(), receipt("JH" + today() + "01", {line("鸡肉", "5", 1)})));
    EXPECT_EQ(DocumentNumbers::next(db(), "JH", day), "JH" + today() + "02");
    // A stock-out counts for the next stock-in; a stock-out counts only stock-outs.
    StockDocument out = receipt("TH" + today() + "02", {line("红烧肉", "8", 1)});
    ASSERT_TRUE(StockDocuments::saveFinishedOut(db(), out));
    EXPECT_EQ(DocumentNumbers::next(db(), "JH", day), "JH" + today() + "03");
    EXPECT_EQ(DocumentNumbers::next(db(), "TH", day), "TH" + today() + "03");
    Query::run(db(), "delete from 采购进货主表 where 单据类型='退货'");
    EXPECT_EQ(DocumentNumbers::next(db(), "TH", day), "TH" + today() + "01");

    // The 99th of the day is followed by the 100th, not by a number that reads as the next day's.
    ASSERT_TRUE(StockDocuments::saveReceipt(db(), receipt("JH" + today() + "99", {line("鸡肉", "5", 1)})));
    const QString hundredth = DocumentNumbers::next(db(), "JH", day);
    EXPECT_EQ(hundredth, "JH" + today() + "100");
    ASSERT_TRUE(StockDocuments::saveReceipt(db(), receipt(hundredth, {line("鸡肉", "5", 1)})));
    EXPECT_EQ(DocumentNumbers::next(db(), "JH", day), "JH" + today() + "101");
    EXPECT_EQ(DocumentNumbers::next(db(), "JH", day.addDays(1)),
              "JH" + day.addDays(1).toString("yyyyMMdd") + "01");
    // The 99th keeps the day and running number as an integer in the auxiliary column. The 100th
    // leaves that column null.
    EXPECT_EQ(countRows("采购进货主表 where 货单辅助编号=" + today() + "99"), 1);
    EXPECT_EQ(countRows("采购进货主表 where 货单编号='" + hundredth + "' and 货单辅助编号 is null"), 1);
}

TEST_P(StockDocumentsTest, AReceiptBooksItsLinesAtTheMovingAverageAndCreatesMissingGoods) {
    goodWith("鸡肉", 10, "50", "5");
    good("大米");  // never received: its stock columns are unset
    // Going in at −5 worth −20, adding 5 at 6 lands on 0, so the expected level takes the line
    // cost 6 and value 0. 香油 does not exist yet and is created, with category and unit left null.
    goodWith("花生", -5, "-20", "4");
    const StockDocument r = receipt("JH" + today() + "01", {line("鸡肉", "7", 10), line("大米", "3.2", 5),
                                                            line("花生", "6", 5), line("香油", "12", 2)});
    ASSERT_TRUE(StockDocuments::saveReceipt(db(), r));
    EXPECT_EQ(goods("鸡肉"), (StockLevel{20, yuan("6"), yuan("120")}));
    EXPECT_EQ(goods("大米"), (StockLevel{5, yuan("3.2"), yuan("16")})) << "unset stock counts as 0";
    EXPECT_EQ(goods("花生"), (StockLevel{0, yuan("6"), Money()}));
    EXPECT_EQ(goods("香油"), (StockLevel{2, yuan("12"), yuan("24")}));
    EXPECT_EQ(countRows("采购商品管理 where 名称='香油' and 类别 is null and 单位 is null"), 1);

    Query h(db(), "select * from 采购进货主表 where 货单编号=:n");
    h.bindText("n", r.number);
    ASSERT_TRUE(h.first());
    EXPECT_EQ(h.text("单据类型"), "进货");
    EXPECT_EQ(h.text("供货商"), "东方粮油");
    EXPECT_EQ(h.money("应付货款"), yuan("140"));
    EXPECT_EQ(h.integer("货单辅助编号"), (today() + "01").toLongLong());
    EXPECT_EQ(h.date("填表日期"), QDate::currentDate());
    const QList<StockLine> lines = StockDocuments::lines(db(), StockDocuments::kInLines, r.number);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].name, "大米");
    EXPECT_EQ(lines[1].amount, yuan("16"));

    // The same number again is refused whole.
    EXPECT_FALSE(StockDocuments::saveReceipt(db(), receipt(r.number, {line("鸡肉", "7", 10)})));
    EXPECT_EQ(goods("鸡肉").quantity, 20);
    EXPECT_EQ(countRows("采购进货明细表"), 4);

    // Deleting the receipt takes its lines and header and leaves the stock.
    StockDocuments::removeDocument(db(), r.number);
    EXPECT_EQ(countRows("采购进货主表"), 0);
    EXPECT_EQ(countRows("采购进货明细表"), 0);
    EXPECT_EQ(goods("鸡肉"), (StockLevel{20, yuan("6"), yuan("120")}));
}

TEST_P(StockDocumentsTest, AReceiptThatFailsHalfwayWritesNothing) {
    // Goods the store refuses to create under one name: the second line fails after the first was booked.
    Query::run(db(), "drop table 采购商品管理");
    // The check constraint lets 鸡肉 be booked and then fails on creating 坏. The DbError must roll
    // back that first booking and the header.
    Query::run(db(),
               "create table 采购商品管理 (名称 TEXT check (名称 <> '坏'), 类别 TEXT, 单位 TEXT, 当前库存 " +
                   db().dialect().numberType() + ", 单位成本 BIGINT, 库存总额 BIGINT)");
    goodWith("鸡肉", 10, "50", "5");
    const StockDocument r = receipt("JH" + today() + "01", {line("鸡肉", "7", 10), line("坏", "1", 1)});
    EXPECT_THROW(StockDocuments::saveReceipt(db(), r), DbError);
    EXPECT_EQ(countRows("采购进货主表"), 0);
    EXPECT_EQ(countRows("采购进货明细表"), 0);
    EXPECT_EQ(goods("鸡肉"), (StockLevel{10, yuan("5"), yuan("50")}));
}

// A receipt takes its goods' rows in the order an order's save takes them (by name), not in the order of
// its lines: holding the first good, another station can still take the second, so a save locking the two
// by name and a receipt listing them the other way round never wait for each other in a circle.
TEST_P(StockDocumentsTest, AReceiptLocksItsGoodsInNameOrderWhateverItsLinesSay) {
    if (GetParam() == Engine::SQLite) {
        GTEST_SKIP() << "the embedded engine's write lock covers the whole store: no row is locked alone";
    }
    goodWith("A米", 10, "50", "5");
    goodWith("B面", 10, "50", "5");
    // A second connection holds A米's row in an open transaction. The receipt, on its own
    // connection in a thread, lists B面 first.
    auto other = store->openAnother();
    Transaction hold(*other);
    const QString lockRow =
        QStringLiteral("select 名称 from 采购商品管理 where 名称=:名称") + other->dialect().lockRowSuffix();
    ASSERT_TRUE(Query(*other, lockRow).bindText("名称", "A米").first());

    bool saved = false;
    std::thread receiving([&] {
        auto station = store->openAnother();
        saved = StockDocuments::saveReceipt(
            *station, receipt("JH" + today() + "01", {line("B面", "7", 10), line("A米", "7", 10)}));
    });
    // Until the receipt waits for the good held here.
    QElapsedTimer waited;
    waited.start();
    int waiting = 0;
    // Polls every 20 ms, for up to 20 s, until one session of this database waits on a lock,
    // meaning the receipt is blocked.
    while (waiting == 0 && waited.elapsed() < 20000) {
        Query q(db(),
                "select count(*) as n from pg_stat_activity where wait_event_type='Lock' and "
                "datname=current_database()");
        waiting = q.first() ? int(q.integer("n")) : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(waiting, 1);
    // The receipt waits before taking B面: this station gets it at once.
    EXPECT_NO_THROW(
        Query(*other, QStringLiteral("select 名称 from 采购商品管理 where 名称='B面' for update nowait"))
            .first());
    // Committing releases A米, so the blocked receipt can finish and book 10 more into each good.
    hold.commit();
    receiving.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(goods("A米").quantity, 20);
    EXPECT_EQ(goods("B面").quantity, 20);
}

TEST_P(StockDocumentsTest, FinishedGoodsInNeedEveryItemAndBookAtTheAverage) {
    item("红烧肉", "10", "50", "5");
    item("米饭", "0", "0", "0");
    const StockDocument missingSecond =
        receipt("JH" + today() + "01", {line("红烧肉", "7", 10), line("不存在的菜", "1", 1)});
    // The second line names no menu item, so the save refuses the whole document. Nothing is
    // written, no item is created, and 红烧肉 keeps 10 at 5.
    EXPECT_EQ(StockDocuments::missingItem(db(), missingSecond.lines), "不存在的菜");
    EXPECT_FALSE(StockDocuments::saveFinishedIn(db(), missingSecond));
    EXPECT_EQ(countRows("采购进货主表"), 0);
    EXPECT_EQ(countRows("采购进货明细表"), 0);
    EXPECT_EQ(menuItem("红烧肉"), (StockLevel{10, yuan("5"), yuan("50")}));
    EXPECT_EQ(countRows("菜单表 where 名称='不存在的菜'"), 0);

    ASSERT_TRUE(StockDocuments::saveFinishedIn(
        db(), receipt("JH" + today() + "01", {line("红烧肉", "7", 10), line("米饭", "1.5", 4)})));
    EXPECT_EQ(menuItem("红烧肉"), (StockLevel{20, yuan("6"), yuan("120")}));
    EXPECT_EQ(menuItem("米饭"), (StockLevel{4, yuan("1.5"), yuan("6")}));
    EXPECT_EQ(countRows("采购进货明细表"), 2);
}

TEST_P(StockDocumentsTest, FinishedGoodsOutGoBelowZeroAndCreateUnknownItems) {
    item("红烧肉", "4", "24", "6");
    item("米饭", "4", "6", "1.5");
    // 红烧肉 4 at 6, less 6 at 6, goes to −2 worth −12. 米饭 4, less 4 for 8, lands on 0 and takes the
    // line cost 2. 外卖盒 is created at −10, cost 0.5, value −5.
    StockDocument out = receipt("TH" + today() + "01",
                                {line("红烧肉", "6", 6), line("米饭", "2", 4), line("外卖盒", "0.5", 10)});
    out.supplier.clear();
    ASSERT_TRUE(StockDocuments::saveFinishedOut(db(), out));
    EXPECT_EQ(menuItem("红烧肉"), (StockLevel{-2, yuan("6"), yuan("-12")}));
    EXPECT_EQ(menuItem("米饭"), (StockLevel{0, yuan("2"), Money()})) << "exactly the stock taken out";
    EXPECT_EQ(menuItem("外卖盒"), (StockLevel{-10, yuan("0.5"), yuan("-5")}));
    // Stock-out lines go to the return-lines table only. The header records 36+8+5=49 as
    // receivable and leaves payable null.
    EXPECT_EQ(countRows("采购退货明细表"), 3);
    EXPECT_EQ(countRows("采购进货明细表"), 0);
    Query h(db(), "select * from 采购进货主表");
    ASSERT_TRUE(h.first());
    EXPECT_EQ(h.text("单据类型"), "退货");
    EXPECT_EQ(h.money("应收帐款"), yuan("49"));
    EXPECT_TRUE(h.isNull("应付货款"));
}

INSTANTIATE_ENGINES(StockDocumentsTest);

}  // namespace
