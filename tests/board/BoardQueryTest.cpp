/*
 * Checks the SQL that BoardQuery builds for the delivery board and the dine-in list, then runs
 * those statements against a small day of orders on each engine. The string tests pin the exact
 * text: the shared column list and group-by, one " and " clause for each chosen search condition,
 * the day-part and order-type clauses, and the sort suffix, along with the bound parameters.
 * BoardQueryRunTest fills one day with orders that differ in day part, dispatch and payment flags,
 * region, worker and order type, plus one order from the day before. Its tests compare the order
 * numbers each statement returns. OrderStateColours is checked on its own against the four legend
 * colours.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "board/BoardQuery.h"
#include "board/OrderStateColours.h"
#include "tests/board/OrderFixture.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using lanze::test::FixtureOrder;
using P = Statement::Parameter;

namespace {
// The business day passed to every statement. In the plain queries it is bound as :rq.
const QDate kDay(2026, 12, 11);
const Dialect kEmbedded(Engine::SQLite);

// The fixed select list shared by every board statement. 打印 is '未打印' for any order that has a row
// in 未打印小票.
const QString kColumns = QStringLiteral(
    "select 单据编号,配送工,客户编号,客户姓名,区域,地址,交款完毕,发货完毕,时间,电话,折后金额 as "
    "应付货款,送餐日期,送餐时间,"
    "购物日期,发货备注,录音文件,订单状态,积分,客户单位,餐台号,sum(数量) as "
    "份数,账户余额,打折,抹零金额,客户类型,收款方式,"
    "case when 单据编号 in (select 单据编号 from 未打印小票) then '未打印' else '' end as 打印");
// Every column in the select list that is not aggregated is grouped, so each order yields one row
// and 份数 sums its line quantities. Each test appends its own sort column.
const QString kGroup = QStringLiteral(
    " group by "
    "单据编号,配送工,客户编号,客户姓名,区域,地址,交款完毕,发货完毕,时间,电话,送餐日期,送餐时间,购物日期,"
    "发货备注,"
    "录音文件,折后金额,订单状态,积分,客户单位,餐台号,账户余额,打折,抹零金额,客户类型,收款方式 order by ");
}  // namespace

TEST(BoardStatementTest, RefreshTakesBusinessDayDayPartAndSortOnly) {
    const Statement s = BoardQuery::refresh(kEmbedded, kDay, DayPart::Night, BoardSort::OrderNumber);
    // DayPart::Night adds 上下午='夜宵'. A delivery order is one whose 订单类型 is '外卖', null or empty.
    EXPECT_EQ(s.sql, kColumns +
                         QStringLiteral(
                             " from 产品销售开票 where 购物日期=:rq and 上下午='夜宵' and ((订单类型='外卖') "
                             "or (订单类型 is null) or (订单类型=''))") +
                         kGroup + QStringLiteral("单据编号"));
    // Only the business day is bound. The day part is written into the SQL as a literal.
    EXPECT_EQ(s.parameters, (QList<P>{{QStringLiteral("rq"), P::Kind::Date, kDay}}));

    // AllDay leaves out the day-part clause. Region sort appends the pinyin collation.
    const Statement all = BoardQuery::refresh(kEmbedded, kDay, DayPart::AllDay, BoardSort::Region);
    EXPECT_FALSE(all.sql.contains(QStringLiteral("上下午")));
    EXPECT_TRUE(all.sql.endsWith(QStringLiteral("order by 区域 collate pinyin")));
}

// A search starts from "where 1=1", so each chosen condition can be added with a plain " and ".
TEST(BoardStatementTest, SearchAppendsOneClausePerChosenCondition) {
    BoardSearch f;
    // With dateRange set, the day is tested with between :rq1 and :rq2 instead of being equal to
    // the business day.
    f.dateRange = true;
    f.from = QDate(2026, 12, 1);
    f.to = QDate(2026, 12, 31);
    f.region = QStringLiteral("总部");
    f.worker = QStringLiteral("李四");
    // A state filter binds two flags: wb1 for 交款完毕 (paid) and wb2 for 发货完毕 (dispatched).
    // DispatchedUnpaid gives wb1=false and wb2=true.
    f.state = StateFilter::DispatchedUnpaid;
    const Statement s = BoardQuery::search(kEmbedded, f, kDay, DayPart::Noon, BoardSort::Region);
    EXPECT_EQ(s.sql, kColumns +
                         QStringLiteral(
                             " from 产品销售开票 where 1=1 and 购物日期 between :rq1 and :rq2 and 区域=:区域 "
                             "and 配送工=:配送工 and 交款完毕=:wb1 and 发货完毕=:wb2 and 上下午='午餐' and "
                             "((订单类型='外卖') or (订单类型 is null) or (订单类型=''))") +
                         kGroup + QStringLiteral("区域 collate pinyin"));
    // Parameters follow the clause order: dates, region, worker, then the two state flags.
    EXPECT_EQ(s.parameters, (QList<P>{{QStringLiteral("rq1"), P::Kind::Date, f.from},
                                      {QStringLiteral("rq2"), P::Kind::Date, f.to},
                                      {QStringLiteral("区域"), P::Kind::Text, QStringLiteral("总部")},
                                      {QStringLiteral("配送工"), P::Kind::Text, QStringLiteral("李四")},
                                      {QStringLiteral("wb1"), P::Kind::YesNo, false},
                                      {QStringLiteral("wb2"), P::Kind::YesNo, true}}));

    // Today's business with nothing else chosen: the business day and no state clause.
    const Statement plain =
        BoardQuery::search(kEmbedded, BoardSearch{}, kDay, DayPart::AllDay, BoardSort::OrderNumber);
    // An empty BoardSearch with AllDay still filters to the business day and adds no state clause.
    EXPECT_EQ(plain.sql,
              kColumns +
                  QStringLiteral(" from 产品销售开票 where 1=1 and 购物日期=:rq and ((订单类型='外卖') or "
                                 "(订单类型 is null) or (订单类型=''))") +
                  kGroup + QStringLiteral("单据编号"));
    EXPECT_EQ(plain.parameters, (QList<P>{{QStringLiteral("rq"), P::Kind::Date, kDay}}));
}

// The dine-in statements replace the three-way delivery test with 订单类型='堂食'. Afternoon maps to
// 上下午='晚餐'.
TEST(BoardStatementTest, DineInListTakesOnlyDineInOrders) {
    const Statement r =
        BoardQuery::dineInRefresh(kEmbedded, kDay, DayPart::Afternoon, BoardSort::OrderNumber);
    EXPECT_TRUE(r.sql.contains(QStringLiteral(
        " from 产品销售开票 where 购物日期=:rq and 上下午='晚餐' and 订单类型='堂食' group by")));
    // No "is null" appears, so orders without a type never reach the dine-in list.
    EXPECT_FALSE(r.sql.contains(QStringLiteral("is null")));
    BoardSearch f;
    f.state = StateFilter::NotDispatchedPaid;
    const Statement s = BoardQuery::dineInSearch(kEmbedded, f, kDay, DayPart::AllDay, BoardSort::OrderNumber);
    EXPECT_TRUE(s.sql.contains(
        QStringLiteral(" from 产品销售开票 where 1=1 and 购物日期=:rq and 交款完毕=:wb1 and 发货完毕=:wb2 "
                       "and 订单类型='堂食' group by")));
    // Parameter 0 is the day. NotDispatchedPaid then binds paid=true and dispatched=false.
    EXPECT_EQ(s.parameters.at(1), (P{QStringLiteral("wb1"), P::Kind::YesNo, true}));
    EXPECT_EQ(s.parameters.at(2), (P{QStringLiteral("wb2"), P::Kind::YesNo, false}));
}

// sortFromText turns the sort box's text into a BoardSort, so only known values are ever appended
// after "order by".
TEST(BoardStatementTest, SortBoxAcceptsOnlyItsTwoEntries) {
    EXPECT_EQ(BoardQuery::sortFromText(QStringLiteral("区域")), BoardSort::Region);
    EXPECT_EQ(BoardQuery::sortFromText(QStringLiteral("单据编号")), BoardSort::OrderNumber);
    // Any other text gives no value, even text that begins with an accepted entry, so it never
    // reaches the SQL.
    EXPECT_FALSE(BoardQuery::sortFromText(QStringLiteral("单据编号; delete from 登陆")).has_value());
}

// Each dispatched/paid pair maps to a row colour and a legend caption.
TEST(OrderStateColoursTest, FourStatesGiveTheLegendColours) {
    struct Case {
        bool dispatched, paid;
        int r, g, b;
        const char* caption;
    };
    // The four cases cover every combination of the two flags.
    for (const Case& c : {Case{false, false, 166, 202, 240, "未派工，未交款："},
                          Case{false, true, 192, 220, 192, "未派工，已收款："},
                          Case{true, false, 255, 149, 149, "已派工，未交款："},
                          Case{true, true, 255, 255, 170, "已交款，已派工："}}) {
        const OrderStateLook look = OrderStateColours::look(c.dispatched, c.paid);
        EXPECT_EQ(look.rowColour, QColor(c.r, c.g, c.b)) << c.caption;
        EXPECT_EQ(look.legendCaption, QString::fromUtf8(c.caption));
    }
}

// The statements run on both engines against a small day of orders.
class BoardQueryRunTest : public lanze::test::StoreTest {
  protected:
    // Six orders are added. Five are on the business day; each differs in one or two fields from
    // the order added before it.
    void SetUp() override {
        StoreTest::SetUp();
        // When StoreTest::SetUp skipped this engine there is no database to fill.
        if (IsSkipped()) {
            return;
        }
        // Every order is written through the shared fixture helper, so the rows carry the
        // fixture's defaults.
        auto add = [&](FixtureOrder o) { lanze::test::addOrder(db(), o); };
        // One FixtureOrder is reused, so each later order keeps every field the earlier steps set
        // unless it is changed again.
        FixtureOrder o;
        o.day = kDay;
        o.number = QStringLiteral("202612110001");  // noon, not dispatched, unpaid, two lines
        o.items = {{QStringLiteral("宫保鸡丁"), 2}, {QStringLiteral("米饭"), 3}};
        add(o);
        // From here on each order has a single line of one 米饭.
        o.items = {{QStringLiteral("米饭"), 1}};
        o.number = QStringLiteral("202612110002");  // afternoon, dispatched by 李四, unpaid, 西城区
        o.period = QStringLiteral("晚餐");
        o.dispatched = true;
        o.worker = QStringLiteral("李四");
        o.region = QStringLiteral("西城区");
        add(o);
        // Inherits dispatched, 晚餐 and 西城区 from the previous order before the day part, payment and
        // worker change.
        o.number = QStringLiteral("202612110003");  // night, dispatched and paid, no order type written
        o.period = QStringLiteral("夜宵");
        o.paid = true;
        o.type = QString();
        o.worker = QStringLiteral("王五");
        add(o);
        // Resets dispatched and the worker but keeps paid=true, giving the not-dispatched-paid
        // case.
        o.number = QStringLiteral("202612110004");  // noon, paid but not dispatched
        o.period = QStringLiteral("午餐");
        o.dispatched = false;
        o.worker.clear();
        o.type = QStringLiteral("外卖");
        o.region = QStringLiteral("东城区");
        add(o);
        // Inherits paid, noon and 东城区, and differs from the previous order only in being dine-in.
        o.number = QStringLiteral("202612110005");  // dine-in
        o.type = QStringLiteral("堂食");
        add(o);
        // A noon delivery order in 东城区 on the day before, which only a date-range search reaches.
        o.number = QStringLiteral("202612100001");  // the day before
        o.day = kDay.addDays(-1);
        o.type = QStringLiteral("外卖");
        add(o);
    }
    // Collects 单据编号 in the order the statement returns its rows.
    QStringList numbers(const Statement& s) {
        Query q = s.run(db());
        QStringList out;
        while (q.next()) {
            out << q.text(QStringLiteral("单据编号"));
        }
        return out;
    }
};

// The dine-in order and the previous day's order never appear. The order with a null type does.
TEST_P(BoardQueryRunTest, RefreshShowsOneRowPerDeliveryOrderOfTheDayAndPart) {
    EXPECT_EQ(numbers(BoardQuery::refresh(db().dialect(), kDay, DayPart::AllDay, BoardSort::OrderNumber)),
              (QStringList{"202612110001", "202612110002", "202612110003", "202612110004"}));
    // The noon orders are the first one, whose period comes from the fixture, and the one set back
    // to 午餐.
    EXPECT_EQ(numbers(BoardQuery::refresh(db().dialect(), kDay, DayPart::Noon, BoardSort::OrderNumber)),
              (QStringList{"202612110001", "202612110004"}));
    EXPECT_EQ(numbers(BoardQuery::refresh(db().dialect(), kDay, DayPart::Night, BoardSort::OrderNumber)),
              QStringList{"202612110003"});

    // Ordered by number, the first noon row is the two-line order.
    Query q = BoardQuery::refresh(db().dialect(), kDay, DayPart::Noon, BoardSort::OrderNumber).run(db());
    ASSERT_TRUE(q.next());
    // 份数 is sum(数量) over the grouped lines: 2 + 3 = 5.
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("份数")), 5);
    EXPECT_EQ(q.money(QStringLiteral("应付货款")), Money::fromYuan(20));
    EXPECT_FALSE(q.yesNo(QStringLiteral("发货完毕")));
}

TEST_P(BoardQueryRunTest, SearchFiltersByStateRegionWorkerAndDates) {
    struct Case {
        StateFilter state;
        QStringList expected;
    };
    // Each state picks exactly one of the four delivery orders. All adds no state clause.
    for (const Case& c :
         {Case{StateFilter::All, {"202612110001", "202612110002", "202612110003", "202612110004"}},
          Case{StateFilter::NotDispatchedUnpaid, {"202612110001"}},
          Case{StateFilter::NotDispatchedPaid, {"202612110004"}},
          Case{StateFilter::DispatchedUnpaid, {"202612110002"}},
          Case{StateFilter::DispatchedPaid, {"202612110003"}}}) {
        BoardSearch f;
        f.state = c.state;
        EXPECT_EQ(
            numbers(BoardQuery::search(db().dialect(), f, kDay, DayPart::AllDay, BoardSort::OrderNumber)),
            c.expected)
            << int(c.state);
    }
    // Region and worker together match only the afternoon order.
    BoardSearch f;
    f.region = QStringLiteral("西城区");
    f.worker = QStringLiteral("李四");
    EXPECT_EQ(numbers(BoardQuery::search(db().dialect(), f, kDay, DayPart::AllDay, BoardSort::OrderNumber)),
              QStringList{"202612110002"});

    // The range reaches back one day. With Noon and 东城区 it returns both of today's noon orders
    // plus the previous day's order.
    BoardSearch range;
    range.dateRange = true;
    range.from = kDay.addDays(-1);
    range.to = kDay;
    range.region = QStringLiteral("东城区");
    // The previous day's number sorts first because ordering is by 单据编号.
    EXPECT_EQ(numbers(BoardQuery::search(db().dialect(), range, kDay, DayPart::Noon, BoardSort::OrderNumber)),
              (QStringList{"202612100001", "202612110001", "202612110004"}));
}

TEST_P(BoardQueryRunTest, RegionSortPutsRegionsInPinyinOrder) {
    FixtureOrder o;
    o.day = kDay;
    // Two more regions, added with the fixture's defaults, so all four regions appear in the day's
    // list.
    for (const auto& [number, region] : {std::pair{"202612110007", "朝阳区"}, {"202612110008", "大兴区"}}) {
        o.number = QString::fromUtf8(number);
        o.region = QString::fromUtf8(region);
        lanze::test::addOrder(db(), o);
    }
    // Collapses runs of equal regions so that only the order of the groups is compared.
    auto regions = [this](const Statement& s) {
        Query q = s.run(db());
        QStringList out;
        while (q.next()) {
            // Comparing with the last kept region assumes the sort keeps each region's rows
            // together.
            if (out.isEmpty() || out.last() != q.text(QStringLiteral("区域"))) {
                out << q.text(QStringLiteral("区域"));
            }
        }
        return out;
    };
    // In pinyin 朝 (chao), 大 (da), 东 (dong), 西 (xi). A plain byte comparison of the text would not
    // give this order.
    const QStringList inPinyin{"朝阳区", "大兴区", "东城区", "西城区"};
    EXPECT_EQ(regions(BoardQuery::refresh(db().dialect(), kDay, DayPart::AllDay, BoardSort::Region)),
              inPinyin);
    EXPECT_EQ(
        regions(BoardQuery::search(db().dialect(), BoardSearch{}, kDay, DayPart::AllDay, BoardSort::Region)),
        inPinyin);
}

TEST_P(BoardQueryRunTest, DineInOrdersShowOnlyInTheDineInList) {
    EXPECT_EQ(
        numbers(BoardQuery::dineInRefresh(db().dialect(), kDay, DayPart::AllDay, BoardSort::OrderNumber)),
        QStringList{"202612110005"});
    EXPECT_EQ(numbers(BoardQuery::dineInSearch(db().dialect(), BoardSearch{}, kDay, DayPart::Noon,
                                               BoardSort::Region)),
              QStringList{"202612110005"});
    EXPECT_FALSE(numbers(BoardQuery::refresh(db().dialect(), kDay, DayPart::AllDay, BoardSort::OrderNumber))
                     .contains(QStringLiteral("202612110005")));
}

// The dine-in list shows the same 未打印 mark as the board, and the entry time its grid has a column for.
TEST_P(BoardQueryRunTest, DineInListMarksUnprintedBillsAndGivesTheEntryTime) {
    // Sets the dine-in order's entry time directly, so the returned column can be compared
    // exactly.
    Query::run(db(), QStringLiteral("update 产品销售开票 set 开单日期时间='2026-12-11 11:02:03' "
                                    "where 单据编号='202612110005'"));
    // A row in 未打印小票 for the order is what turns the 打印 column into '未打印'.
    Query::run(db(), QStringLiteral("insert into 未打印小票 (单据编号,小票,原因,记录时间) values "
                                    "('202612110005','顾客小票','缺纸','2026-12-11 11:02:04')"));
    for (const Statement& s :
         {BoardQuery::dineInRefresh(db().dialect(), kDay, DayPart::AllDay, BoardSort::OrderNumber),
          BoardQuery::dineInSearch(db().dialect(), BoardSearch{}, kDay, DayPart::AllDay,
                                   BoardSort::OrderNumber)}) {
        Query q = s.run(db());
        // Both statements must give exactly one row, the dine-in order, which the second next()
        // confirms.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(QStringLiteral("打印")), QStringLiteral("未打印"));
        EXPECT_EQ(q.dateTime(QStringLiteral("开单日期时间")), QDateTime(kDay, QTime(11, 2, 3)));
        EXPECT_FALSE(q.next());
    }
}

TEST_P(BoardQueryRunTest, OrderWithAnEmptyTypeShowsOnTheBoardLikeOneWithoutAType) {
    FixtureOrder o;
    o.day = kDay;
    o.number = QStringLiteral("202612110006");
    // The delivery test checks null and '' separately, and this order covers the '' branch.
    o.type = QStringLiteral("");  // empty text, not null
    lanze::test::addOrder(db(), o);
    EXPECT_TRUE(numbers(BoardQuery::refresh(db().dialect(), kDay, DayPart::AllDay, BoardSort::OrderNumber))
                    .contains(o.number));
    EXPECT_TRUE(numbers(BoardQuery::search(db().dialect(), BoardSearch{}, kDay, DayPart::Noon,
                                           BoardSort::OrderNumber))
                    .contains(o.number));
    // An empty type is not '堂食', so the dine-in list leaves the order out.
    EXPECT_FALSE(
        numbers(BoardQuery::dineInRefresh(db().dialect(), kDay, DayPart::AllDay, BoardSort::OrderNumber))
            .contains(o.number));
}

TEST_P(BoardQueryRunTest, DetailListsTheOrdersLinesInSavedOrder) {
    // detail() takes only the order number. It lists the lines in the order they were saved, not
    // by name.
    Query q = BoardQuery::detail(QStringLiteral("202612110001")).run(db());
    QStringList items;
    while (q.next()) {
        items << q.text(QStringLiteral("产品名称"));
    }
    EXPECT_EQ(items, (QStringList{"宫保鸡丁", "米饭"}));
}

// Runs every BoardQueryRunTest case once for each engine TestStore provides.
INSTANTIATE_ENGINES(BoardQueryRunTest);
