// Sales summaries, staff commission, time bands and customer consumption on both engines, against
// small fixtures whose totals are worked out by hand here; one window of each family driven as the
// operator does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "board/ui/ItemChartPage.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/grid/GridModel.h"
#include "core/sheets/SheetReader.h"
#include "core/ui/DataGrid.h"
#include "customers/CustomerPick.h"
#include "customers/ui/Tkehu_list.h"
#include "reports/CustomerConsumption.h"
#include "reports/SalesSummary.h"
#include "reports/StaffCommission.h"
#include "reports/TimeBands.h"
#include "reports/ui/SalesCharts.h"
#include "reports/ui/TFkehu_xiaofei.h"
#include "reports/ui/TFxiaoshou_huizong.h"
#include "reports/ui/Tchaxun.h"
#include "reports/ui/TimeBandWindow.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

const QDate kDay(2026, 12, 1);

Money yuan(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// One order line as the order windows store it; the order-level columns repeat on every line.
struct Line {
    QString number;
    QDate day = kDay;                                   // 购物日期, the business day
    QDateTime entered = QDateTime(kDay, QTime(12, 0));  // 开单日期时间
    QString time = QStringLiteral("12:00:00");          // 时间, as taken
    QString item = QStringLiteral("宫保鸡丁");
    double quantity = 1;
    Money commission;
    Money due = Money::fromYuan(20);  // 折后金额, the order's total
    QString mealPeriod = QStringLiteral("午餐");
    QString worker = QStringLiteral("王五");
    QDateTime delivered;  // 送餐时间
    QString region = QStringLiteral("东区");
    QString customerId = QStringLiteral("1");
    QString customer = QStringLiteral("张三");
    QString phone = QStringLiteral("13800000001");
};

void addLine(Database& db, const Line& l) {
    Query q(db,
            QStringLiteral("insert into 产品销售开票 (单据编号,购物日期,时间,开单日期时间,产品名称,数量,单价,"
                           "应付货款,提成,折后金额,上下午,配送工,送餐时间,区域,客户编号,客户姓名,电话,地址,"
                           "用户反馈,发货完毕,交款完毕) values (:bh,:day,:time,:entered,:item,:qty,:price,"
                           ":price,:commission,:due,:part,:worker,:delivered,:region,:cid,:customer,:phone,"
                           "'人民路1号','',false,false)"));
    q.bindText(QStringLiteral("bh"), l.number)
        .bindDate(QStringLiteral("day"), l.day)
        .bindText(QStringLiteral("time"), l.time)
        .bindDateTime(QStringLiteral("entered"), l.entered)
        .bindText(QStringLiteral("item"), l.item)
        .bindNumber(QStringLiteral("qty"), l.quantity)
        .bindMoney(QStringLiteral("price"), Money::fromYuan(10))
        .bindMoney(QStringLiteral("commission"), l.commission)
        .bindMoney(QStringLiteral("due"), l.due)
        .bindText(QStringLiteral("part"), l.mealPeriod)
        .bindText(QStringLiteral("worker"), l.worker)
        .bindDateTime(QStringLiteral("delivered"), l.delivered)
        .bindText(QStringLiteral("region"), l.region)
        .bindText(QStringLiteral("cid"), l.customerId)
        .bindText(QStringLiteral("customer"), l.customer)
        .bindText(QStringLiteral("phone"), l.phone)
        .exec();
}

void addWorker(Database& db, const QString& name, std::optional<Money> rate) {
    Query q(db, QStringLiteral("insert into 员工列表 (姓名,送餐次数提成) values (:n,:r)"));
    q.bindText(QStringLiteral("n"), name);
    if (rate) {
        q.bindMoney(QStringLiteral("r"), *rate);
    } else {
        q.bindNull(QStringLiteral("r"));
    }
    q.exec();
}

// The rows of a statement as texts "a|b|c": the named columns, money with two decimals.
QStringList rowsOf(Query q, const QStringList& columns, const QStringList& money = {}) {
    q.exec();
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (const QString& c : columns) {
            cells << (money.contains(c) ? q.money(c).toString(2) : q.text(c));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

class ReportsTest : public StoreTest {};

// ---- Sales summaries --------------------------------------------------------------------------------

// Order A: three lines of one item (1 + 2 + 1.5) and a line of rice (2), 58.50 once.
// Order B: entered the evening before but on today's business day: out of today's item totals,
//          in today's takings.
// Order C: entered at tomorrow 00:00 exactly, business day tomorrow: the period's upper bound counts.
// Order D: not dispatched, not paid, also 40 like B: it still counts, and not as B's twin.
void addSalesOrders(Database& db) {
    for (double qty : {1.0, 2.0, 1.5}) {
        addLine(db, {.number = QStringLiteral("A"),
                     .entered = QDateTime(kDay, QTime(10, 0)),
                     .quantity = qty,
                     .due = yuan("58.50")});
    }
    addLine(db, {.number = QStringLiteral("A"),
                 .entered = QDateTime(kDay, QTime(10, 0)),
                 .item = QStringLiteral("米饭"),
                 .quantity = 2,
                 .due = yuan("58.50")});
    addLine(db, {.number = QStringLiteral("B"),
                 .entered = QDateTime(kDay.addDays(-1), QTime(23, 59, 59)),
                 .quantity = 10,
                 .due = Money::fromYuan(40)});
    addLine(db, {.number = QStringLiteral("C"),
                 .day = kDay.addDays(1),
                 .entered = QDateTime(kDay.addDays(1), QTime(0, 0)),
                 .item = QStringLiteral("米饭"),
                 .due = Money::fromYuan(12)});
    addLine(db, {.number = QStringLiteral("D"),
                 .item = QStringLiteral("可乐"),
                 .due = Money::fromYuan(40),
                 .worker = QString()});
}

TEST_P(ReportsTest, ItemTotalsCoverTodayToTomorrowMidnightByEntryTimeLargestFirst) {
    addSalesOrders(db());
    // Order E: entered at 01:00 today, inside the extension hours, so booked on yesterday's business day.
    addLine(db(), {.number = QStringLiteral("E"),
                   .day = kDay.addDays(-1),
                   .entered = QDateTime(kDay, QTime(1, 0)),
                   .item = QStringLiteral("米饭"),
                   .due = Money::fromYuan(15)});
    const QDateTime from(kDay, QTime(0, 0));
    const QDateTime to(kDay.addDays(1), QTime(0, 0));
    GridModel grid;
    grid.setColumns(SalesSummary::itemColumns());
    const QList<ItemQuantity> items = SalesSummary::showItems(db(), from, to, grid);
    // 宫保鸡丁 1+2+1.5 (B entered yesterday), 米饭 2 (A) + 1 (E at 01:00) + 1 (C at midnight), 可乐 1 (D).
    const QList<ItemQuantity> expected = {
        {QStringLiteral("宫保鸡丁"), 4.5}, {QStringLiteral("米饭"), 4}, {QStringLiteral("可乐"), 1}};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(grid.footerText(1), QStringLiteral("9.5"));

    // The takings line over the same entries, by the days they were booked on: E 15 yesterday, A + D
    // today, C tomorrow; B was entered before the period.
    const QList<DayTotal> takings =
        SalesSummary::takingsLine(SalesSummary::takingsOfEntries(db(), from, to), from, to);
    const QList<DayTotal> line = {{kDay.addDays(-1), Money::fromYuan(15)},
                                  {kDay, yuan("98.50")},
                                  {kDay.addDays(1), Money::fromYuan(12)}};
    EXPECT_EQ(takings, line);
    // Without an order at midnight the default period is today alone: no day at 0 after it.
    EXPECT_EQ(SalesSummary::takingsLine({{kDay, Money::fromYuan(5)}}, from, to),
              (QList<DayTotal>{{kDay, Money::fromYuan(5)}}));
    // A period ending inside a day keeps that day, with or without takings.
    EXPECT_EQ(SalesSummary::takingsLine({}, from, QDateTime(kDay.addDays(1), QTime(2, 0))).size(), 2);
}

TEST_P(ReportsTest, DailyTotalsTakeEachOrderOnceAndFillNoGapsInTheGridButInTheLine) {
    addSalesOrders(db());
    GridModel grid;
    grid.setColumns(SalesSummary::dayColumns());
    const QList<DayTotal> days = SalesSummary::showDays(db(), kDay.addDays(-2), kDay.addDays(1), grid);
    // Today: A 58.50 once (four lines) + B 40 + D 40; tomorrow: C 12.
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].day, kDay);
    EXPECT_EQ(days[0].amount, yuan("138.50"));
    EXPECT_EQ(days[1].amount, Money::fromYuan(12));
    EXPECT_EQ(grid.footerText(1), QStringLiteral("150.50"));

    const QList<DayTotal> line = SalesSummary::everyDay(days, kDay.addDays(-2), kDay.addDays(1));
    ASSERT_EQ(line.size(), 4);
    EXPECT_EQ(line[0].amount, Money());
    EXPECT_EQ(line[2].amount, yuan("138.50"));

    const ListReportData print = SalesSummary::dayPrint(days, kDay.addDays(-2), kDay.addDays(1));
    EXPECT_EQ(print.title, QStringLiteral("日销售汇总"));
    EXPECT_EQ(print.subtitle, QStringLiteral("从2026-11-29到2026-12-02"));
    EXPECT_EQ(print.footer, (QStringList{QStringLiteral("合计金额"), QStringLiteral("150.50")}));

    QTemporaryDir dir;
    const ExportResult out = SalesSummary::exportDays(days, dir.filePath(QStringLiteral("d.xlsx")));
    ASSERT_TRUE(out.ok()) << out.error.toStdString();
    const SheetReading sheet = SheetReader::readXlsx(out.path);
    ASSERT_EQ(sheet.rows.size(), 3);
    EXPECT_EQ(sheet.rows[0], (QStringList{QStringLiteral("购物日期"), QStringLiteral("销售金额")}));
    EXPECT_EQ(sheet.rows[1], (QStringList{QStringLiteral("2026-12-01"), QStringLiteral("138.5")}));
}

// ---- Staff commission ---------------------------------------------------------------------------

// 王五 (rate 0.5): five orders, portions 3+3+2+2+2 = 12; four at noon (one of them two lines of 1.5), one
// in the evening; amounts 10, 20, 30, 40, 50; line commission 1 a portion.
// 赵六 (not in 员工列表): one order, 7 at noon. 孙七 (rate empty): one order, 2 portions, 9 at noon.
// An order of 王五 the day before the period stays out.
void addStaffOrders(Database& db) {
    auto line = [&db](const QString& number, const QString& worker, double qty, int due,
                      const QString& part) {
        addLine(db, {.number = number,
                     .quantity = qty,
                     .commission = Money::fromYuan(1) * qty,
                     .due = Money::fromYuan(due),
                     .mealPeriod = part,
                     .worker = worker});
    };
    const QString noon = QStringLiteral("午餐");
    const QString w = QStringLiteral("王五");
    line(QStringLiteral("W1"), w, 1.5, 10, noon);
    line(QStringLiteral("W1"), w, 1.5, 10, noon);
    line(QStringLiteral("W2"), w, 3, 20, noon);
    line(QStringLiteral("W3"), w, 2, 30, noon);
    line(QStringLiteral("W4"), w, 2, 40, noon);
    line(QStringLiteral("W5"), w, 2, 50, QStringLiteral("晚餐"));
    line(QStringLiteral("Z1"), QStringLiteral("赵六"), 1, 7, noon);
    line(QStringLiteral("S1"), QStringLiteral("孙七"), 2, 9, noon);
    addLine(
        db,
        {.number = QStringLiteral("W0"), .day = kDay.addDays(-1), .quantity = 5, .due = Money::fromYuan(99)});
    addWorker(db, w, yuan("0.5"));
    addWorker(db, QStringLiteral("孙七"), std::nullopt);
}

TEST_P(ReportsTest, EveryCommissionModeAndDayPart) {
    addStaffOrders(db());
    struct Case {
        QString mode;
        DayPart part;
        QStringList rows;  // 配送工|总数量|总提成|送餐总额, by amount, largest first
    };
    const QString perItem = StaffCommission::kPerItem, perOrder = StaffCommission::kPerOrder;
    const QString workerOrders = StaffCommission::kWorkerPerOrder,
                  workerItems = StaffCommission::kWorkerPerItem;
    const std::vector<Case> cases = {
        // Line commissions; each order's amount once per worker.
        {perItem, DayPart::AllDay, {"王五|12|12.00|150.00", "孙七|2|2.00|9.00", "赵六|1|1.00|7.00"}},
        {perItem, DayPart::Noon, {"王五|10|10.00|100.00", "孙七|2|2.00|9.00", "赵六|1|1.00|7.00"}},
        // 次提成金额 2: five orders give 10.
        {perOrder, DayPart::AllDay, {"王五|5|10.00|150.00", "孙七|1|2.00|9.00", "赵六|1|2.00|7.00"}},
        {perOrder, DayPart::Afternoon, {"王五|1|2.00|50.00"}},
        {perOrder, DayPart::Night, {}},
        // The worker's own rate: 5 × 0.5, 12 × 0.5; an empty rate counts 0; 赵六 has no row and drops out.
        {workerOrders, DayPart::AllDay, {"王五|5|2.50|150.00", "孙七|1|0.00|9.00"}},
        {workerItems, DayPart::AllDay, {"王五|12|6.00|150.00", "孙七|2|0.00|9.00"}},
        {workerItems, DayPart::Noon, {"王五|10|5.00|100.00", "孙七|2|0.00|9.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mode + QLatin1Char(' ') + StaffCommission::dayPartText(c.part)).toStdString());
        std::optional<Query> q =
            StaffCommission::summary(db(), c.mode, Money::fromYuan(2), {kDay, kDay, c.part});
        ASSERT_TRUE(q.has_value());
        QStringList got;
        q->exec();
        while (q->next()) {
            got << QStringLiteral("%1|%2|%3|%4")
                       .arg(q->text(QStringLiteral("配送工")))
                       .arg(q->number(QStringLiteral("总数量")))
                       .arg(q->money(QStringLiteral("总提成")).toString(2))
                       .arg(q->money(QStringLiteral("送餐总额")).toString(2));
        }
        EXPECT_EQ(got, c.rows);
    }
    EXPECT_FALSE(
        StaffCommission::summary(db(), QStringLiteral("按月"), Money(), {kDay, kDay, DayPart::AllDay}));
}

TEST_P(ReportsTest, DetailsListTheWorkersLinesAndCountTrips) {
    addStaffOrders(db());
    const StaffPeriod noon{kDay, kDay, DayPart::Noon};
    Query lines = StaffCommission::details(db(), QStringLiteral("王五"), noon);
    lines.exec();
    QStringList numbers;
    while (lines.next()) {
        numbers << lines.text(QStringLiteral("单据编号"));
    }
    EXPECT_EQ(numbers, (QStringList{"W1", "W1", "W2", "W3", "W4"}));
    const StaffCommission::Trips trips =
        StaffCommission::trips(db(), QStringLiteral("王五"), noon, Money::fromYuan(2));
    EXPECT_EQ(trips.orders, 4);
    EXPECT_EQ(trips.commission, Money::fromYuan(8));
}

// ---- Time bands ---------------------------------------------------------------------------------

TEST_P(ReportsTest, BandsCountLinesWithBothBoundsIncludedByTheTickedFilters) {
    // Each line delivered an hour after it was taken: the delivery counts sit a band later than the
    // order-time counts, so a count by the wrong column shows.
    auto line = [this](const QString& time, const QString& region, const QString& worker, const QDate& day) {
        addLine(db(), {.number = time + region,
                       .day = day,
                       .time = time,
                       .worker = worker,
                       .delivered =
                           QDateTime(day, QTime::fromString(time, QStringLiteral("HH:mm:ss")).addSecs(3600)),
                       .region = region});
    };
    const QString east = QStringLiteral("东区"), west = QStringLiteral("西区");
    const QString w = QStringLiteral("王五"), z = QStringLiteral("赵六");
    line(QStringLiteral("10:59:59"), east, w, kDay);
    line(QStringLiteral("11:00:00"), east, w, kDay);
    line(QStringLiteral("11:59:59"), west, z, kDay);
    line(QStringLiteral("12:00:00"), east, z, kDay);
    line(QStringLiteral("11:30:00"), east, w, kDay.addDays(-3));

    struct Case {
        BandKind kind;
        BandFilter filter;
        qint64 ten, eleven, twelve;
    };
    const std::pair<QDate, QDate> today{kDay, kDay};
    const std::vector<Case> cases = {
        {BandKind::OrderTime, {}, 1, 3, 1},
        {BandKind::OrderTime, {.days = today}, 1, 2, 1},
        {BandKind::OrderTime, {.region = east, .days = today}, 1, 1, 1},
        // Delivered 11:59:59, 12:00:00, 12:59:59, 13:00:00 and (three days before) 12:30:00.
        {BandKind::DeliveryTime, {}, 0, 1, 3},
        {BandKind::DeliveryTime, {.days = today, .worker = z}, 0, 0, 1},
        {BandKind::DeliveryTime, {.region = west}, 0, 0, 1},
        // The order-time window has no worker box: a worker given is not a filter there.
        {BandKind::OrderTime, {.worker = z}, 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases.data()));
        const QList<BandCount> bands = TimeBands::count(db(), c.kind, c.filter);
        ASSERT_EQ(bands.size(), 24);  // a new store's bands: one an hour
        EXPECT_EQ(bands[10].lines, c.ten);
        EXPECT_EQ(bands[11].lines, c.eleven);
        EXPECT_EQ(bands[12].lines, c.twelve);
        // What the grid shows is what was written into the band table.
        const QStringList shown = rowsOf(TimeBands::rows(db(), c.kind), {QStringLiteral("时间段")});
        EXPECT_EQ(shown.at(11), QStringLiteral("11:00:00-11:59:59"));
        Query written(db(), QStringLiteral("select 数量 from ") + TimeBands::table(c.kind) +
                                QStringLiteral(" where 时间段1='11:00:00'"));
        ASSERT_TRUE(written.first());
        EXPECT_EQ(written.number(QStringLiteral("数量")), double(c.eleven));
    }
    const ListReportData print =
        TimeBands::print(TimeBands::count(db(), BandKind::DeliveryTime, {}), BandKind::DeliveryTime, {});
    EXPECT_EQ(print.title, QStringLiteral("工作时间统计"));
    EXPECT_TRUE(print.subtitle.contains(QStringLiteral("区域：全部区域")));
    EXPECT_TRUE(print.subtitle.contains(QStringLiteral("时间：全部时间")));
    EXPECT_EQ(print.footer, (QStringList{QStringLiteral("合计："), QStringLiteral("5")}));
}

// ---- Customer consumption -----------------------------------------------------------------------

// Customer 1 ordered as 张三 (two orders, 30 of two lines and 20) and then as 张三丰 (10); customer 2
// 李四 ordered 60 three days before.
void addCustomerOrders(Database& db) {
    addLine(db,
            {.number = QStringLiteral("K1"), .commission = Money::fromYuan(1), .due = Money::fromYuan(30)});
    addLine(db,
            {.number = QStringLiteral("K1"), .commission = Money::fromYuan(2), .due = Money::fromYuan(30)});
    addLine(db, {.number = QStringLiteral("K2"), .due = Money::fromYuan(20)});
    addLine(
        db,
        {.number = QStringLiteral("K3"), .due = Money::fromYuan(10), .customer = QStringLiteral("张三丰")});
    addLine(db, {.number = QStringLiteral("K4"),
                 .day = kDay.addDays(-3),
                 .due = Money::fromYuan(60),
                 .customerId = QStringLiteral("2"),
                 .customer = QStringLiteral("李四"),
                 .phone = QStringLiteral("13900000002")});
}

TEST_P(ReportsTest, OrderListOneRowPerOrderWithTotalAndAverage) {
    addCustomerOrders(db());
    GridModel grid;
    grid.setColumns(CustomerConsumption::orderColumns());
    // No tick box: every order ever taken.
    CustomerConsumption::showOrders(db(), {}, grid);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.footerText(grid.columnOf(QStringLiteral("应付货款"))), QStringLiteral("120元"));
    EXPECT_EQ(grid.footerText(grid.columnOf(QStringLiteral("电话"))), QStringLiteral("30元"));

    struct Case {
        ConsumptionFilter filter;
        QStringList orders;
        QString average;
    };
    const std::vector<Case> cases = {
        {{.days = std::pair(kDay, kDay)}, {"K1", "K2", "K3"}, QStringLiteral("20元")},
        {{.name = QStringLiteral("张三")}, {"K1", "K2", "K3"}, QStringLiteral("20元")},
        {{.name = QStringLiteral("三丰")}, {"K3"}, QStringLiteral("10元")},
        {{.phone = QStringLiteral("0002")}, {"K4"}, QStringLiteral("60元")},
        {{.days = std::pair(kDay.addDays(1), kDay.addDays(2))}, {}, QStringLiteral("0元")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases.data()));
        CustomerConsumption::showOrders(db(), c.filter, grid);
        QStringList orders;
        for (int r = 0; r < grid.rowCount(); ++r) {
            orders << grid.rawValue(r, grid.columnOf(QStringLiteral("单据编号"))).toString();
        }
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(grid.footerText(grid.columnOf(QStringLiteral("电话"))), c.average);
    }
    // The print is the grid as shown: an order saved after 查询 stays out until the grid reads again.
    CustomerConsumption::showOrders(db(), {.name = QStringLiteral("张三")}, grid);
    addLine(db(), {.number = QStringLiteral("K5"), .due = Money::fromYuan(5)});
    const ListReportData print = CustomerConsumption::orderPrint(grid);
    EXPECT_EQ(print.title, QStringLiteral("客户日消费详细记录"));
    ASSERT_EQ(print.rows.size(), 3);
    EXPECT_EQ(print.rows[2],
              (QStringList{"2026-12-01", "K3", "1", "10.00", "13800000001", "张三丰", "人民路1号"}));
    // A title sort reads again, in its order: so does the print.
    ASSERT_TRUE(grid.clickTitle(grid.columnOf(QStringLiteral("应付货款"))));
    QStringList sorted;
    for (const QStringList& row : CustomerConsumption::orderPrint(grid).rows) {
        sorted << row[1];
    }
    EXPECT_EQ(sorted, (QStringList{"K5", "K3", "K2", "K1"}));
}

TEST_P(ReportsTest, TotalsPerNameAndIdWithTheAmountIncludedAsLowerBound) {
    addCustomerOrders(db());
    const QStringList money = {QStringLiteral("应付货款")};
    const QStringList columns = {QStringLiteral("客户姓名"), QStringLiteral("客户编号"),
                                 QStringLiteral("应付货款")};
    // 张三: 30 once (two lines) + 20; 张三丰 is the same customer under his later name.
    EXPECT_EQ(rowsOf(CustomerConsumption::totals(db(), {}, std::nullopt), columns, money),
              (QStringList{"李四|2|60.00", "张三|1|50.00", "张三丰|1|10.00"}));
    EXPECT_EQ(rowsOf(CustomerConsumption::totals(db(), {}, Money::fromYuan(50)), columns, money),
              (QStringList{"李四|2|60.00", "张三|1|50.00"}));
    EXPECT_EQ(rowsOf(CustomerConsumption::totals(db(), {.days = std::pair(kDay, kDay)}, Money::fromYuan(50)),
                     columns, money),
              (QStringList{"张三|1|50.00"}));
    EXPECT_EQ(rowsOf(CustomerConsumption::totals(db(), {.name = QStringLiteral("三丰")}, std::nullopt),
                     columns, money),
              (QStringList{"张三丰|1|10.00"}));
}

INSTANTIATE_ENGINES(ReportsTest);

// ---- Windows ------------------------------------------------------------------------------------

class ReportWindowsTest : public StoreTest {};

TEST_P(ReportWindowsTest, SalesSummaryShowsBarsPrintsWithTheChartAndExportsSheetAndPicture) {
    addSalesOrders(db());
    TFxiaoshou_huizong w(db());
    w.show();
    // Every opening starts at today 00:00 up to tomorrow 00:00.
    EXPECT_EQ(w.period(), std::pair(QDateTime(QDate::currentDate(), QTime(0, 0)),
                                    QDateTime(QDate::currentDate().addDays(1), QTime(0, 0))));
    // Before 查询 there is nothing to print.
    int previews = 0;
    ListReportData printed;
    w.setPreview([&](const ListReportData& d) {
        ++previews;
        printed = d;
    });
    click(&w, QStringLiteral("打印"));
    EXPECT_EQ(previews, 0);

    w.findChild<QDateEdit*>(QStringLiteral("开始日期"))->setDate(kDay);
    w.findChild<QDateEdit*>(QStringLiteral("结束日期"))->setDate(kDay.addDays(1));
    click(&w, QStringLiteral("查询"));
    EXPECT_EQ(w.grid()->model()->rowCount(), 3);
    ASSERT_EQ(w.charts()->bars().size(), 3);
    EXPECT_EQ(w.charts()->bars().first().item, QStringLiteral("宫保鸡丁"));
    EXPECT_EQ(w.charts()->takings().size(), 2);

    click(&w, QStringLiteral("打印"));
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(printed.title, QStringLiteral("菜品销售汇总"));
    EXPECT_EQ(printed.subtitle, QStringLiteral("从2026-12-01到2026-12-02"));
    EXPECT_EQ(printed.rows.first(), (QStringList{QStringLiteral("宫保鸡丁"), QStringLiteral("4.5")}));
    EXPECT_FALSE(QImage(printed.picture).isNull());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("项目销售汇总.xlsx"));
    // A picture of that name from an earlier export stays as it was; the new one takes a free name.
    QFile earlier(dir.filePath(QStringLiteral("项目销售汇总.png")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    QString opened;
    w.setSheetPathChooser([&](const QString&) { return path; });
    w.setSheetOpener([&](const QString& p) {
        opened = p;
        return true;
    });
    click(&w, QStringLiteral("导出到EXCEL"));
    EXPECT_EQ(opened, path);
    EXPECT_EQ(SheetReader::readXlsx(path).rows.size(), 4);
    EXPECT_EQ(earlier.size(), 7);
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("项目销售汇总 (2).png"))).isNull());
}

TEST_P(ReportWindowsTest, StaffWindowUsesTheStoreModeAndOpensTheWorkersDetails) {
    addStaffOrders(db());
    Query::run(db(), QStringLiteral("update 店名 set 提成设置='次数',次提成金额=20000"));
    Tchaxun w(db());
    w.show();
    // 孙七's rate as stored: "empty" or the amount.
    auto rateOf孙七 = [this] {
        Query q(db(), QStringLiteral("select 送餐次数提成 from 员工列表 where 姓名='孙七'"));
        if (!q.first()) {
            return QStringLiteral("no row");
        }
        const QString rate = QStringLiteral("送餐次数提成");
        return q.isNull(rate) ? QStringLiteral("empty") : q.money(rate).toString(2);
    };
    ASSERT_EQ(rateOf孙七(), QStringLiteral("empty"));
    w.findChild<QDateEdit*>(QStringLiteral("开始日期"))->setDate(kDay);
    w.findChild<QDateEdit*>(QStringLiteral("结束日期"))->setDate(kDay);
    w.findChild<QRadioButton*>(QStringLiteral("全天"))->setChecked(true);
    click(&w, QStringLiteral("查询"));
    // The staff query gives the workers without a rate the rate 0.
    EXPECT_EQ(rateOf孙七(), QStringLiteral("0.00"));
    GridModel& m = *w.grid()->model();
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.footerText(m.columnOf(QStringLiteral("总提成"))), QStringLiteral("14.00"));
    w.openDetails(0);
    auto* details = w.findChild<Tticheng_mingxi*>();
    ASSERT_NE(details, nullptr);
    GridModel& d = *details->grid()->model();
    EXPECT_EQ(d.rowCount(), 6);
    EXPECT_EQ(d.footerText(d.columnOf(QStringLiteral("购物日期"))), QStringLiteral("送餐5次"));
    EXPECT_EQ(d.footerText(d.columnOf(QStringLiteral("产品名称"))), QStringLiteral("提成10.00元"));
    EXPECT_TRUE(details->grid()->view()->isColumnHidden(d.columnOf(QStringLiteral("提成"))));
}

TEST_P(ReportWindowsTest, TimeBandWindowBarsPerBandAndCustomerTotalsRefuseAnAmountThatIsNone) {
    addLine(
        db(),
        {.number = QStringLiteral("T1"), .day = QDate::currentDate(), .time = QStringLiteral("11:20:00")});
    TFdiandan_shijian_tongji bands(db());
    bands.show();
    click(&bands, QStringLiteral("查询"));
    ASSERT_EQ(bands.chart()->bars().size(), 24);
    EXPECT_EQ(bands.chart()->bars()[11].item, QStringLiteral("11:00"));
    EXPECT_EQ(bands.chart()->bars()[11].quantity, 1);
    EXPECT_EQ(bands.grid()->model()->footerText(1), QStringLiteral("1"));
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("bands.png"));
    bands.setPicturePathChooser([&](const QString&) { return picture; });
    click(&bands, QStringLiteral("保存图表"));
    EXPECT_FALSE(QImage(picture).isNull());

    MessageRecorder messages;
    TFkehu_xiaofei_huizong totals(db());
    totals.show();
    totals.findChild<QCheckBox*>(QStringLiteral("消费金额大于"))->setChecked(true);
    type(&totals, QStringLiteral("消费金额框"), QStringLiteral("五十"));
    click(&totals, QStringLiteral("查询"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, CustomerConsumption::kAmountWrong);
    type(&totals, QStringLiteral("消费金额框"), QStringLiteral("20"));
    click(&totals, QStringLiteral("查询"));
    EXPECT_EQ(totals.grid()->model()->rowCount(), 1);  // 张三 20, the amount itself kept
}

TEST_P(ReportWindowsTest, CustomerPickOpensTheListUsableOverTheModalWindowAndFillsTheBoxes) {
    WindowRegistry windows;
    registerKnownWindows(windows, db());
    WindowRegistry::install(&windows);
    auto* w = windows.window<TFkehu_xiaofei_chaxun>(QStringLiteral("TFkehu_xiaofei_chaxun"));
    ASSERT_NE(w, nullptr);
    // The main window runs its dialogs application-modal.
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    click(w, QStringLiteral("选择客户"));
    auto* list = windows.window<Tkehu_list>(QStringLiteral("Tkehu_list"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(list->pickMode(), CustomerPick::kConsumptionQuery);
    w->takeCustomer(CustomerPick::kConsumptionQuery,
                    PickedCustomer{.name = QStringLiteral("张三"), .phone = QStringLiteral("13800000001")});
    EXPECT_EQ(boxText(w, QStringLiteral("客户姓名框")), QStringLiteral("张三"));
    EXPECT_EQ(boxText(w, QStringLiteral("联系电话框")), QStringLiteral("13800000001"));
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("客户姓名"))->isChecked());
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("联系电话"))->isChecked());
    list->close();
    w->close();
    WindowRegistry::install(nullptr);
}

INSTANTIATE_ENGINES(ReportWindowsTest);

}  // namespace
