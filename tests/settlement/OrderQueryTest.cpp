// 订单查询: the filters, lists, totals and shares on both engines, the spreadsheets read back, the
// prints' lists, and the window driven as the operator does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <functional>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/grid/GridModel.h"
#include "core/report/ListReport.h"
#include "core/sheets/SheetReader.h"
#include "core/ui/DataGrid.h"
#include "settlement/OrderQuery.h"
#include "settlement/ui/Tdangri_yeji.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// The day the default Line and the default period use; the window tests use the current date
// instead, since the window opens on today.
const QDate kToday(2026, 12, 1);

// Builds a timestamp on the given day; minutes and seconds default to 0, so at(kToday, 12) is
// noon.
QDateTime at(const QDate& day, int h, int m = 0, int s = 0) {
    return QDateTime(day, QTime(h, m, s));
}

// One order line as the order windows store it; the order-level columns repeat on every line.
struct Line {
    QString number;
    // The entry time, the column the period filters on.
    QDateTime entered = at(kToday, 12);
    QDate day = kToday;  // the business day, which the period does not look at
    QString item = QStringLiteral("宫保鸡丁");
    double quantity = 1;
    Money price = Money::fromYuan(20);
    // Commission per line; the order list sums it over the order's lines.
    Money commission = Money::fromYuan(1);
    Money due = Money::fromYuan(20);  // 折后金额, the order's total
    Money paid = Money::fromYuan(20);
    // By default the whole 20 paid is cash.
    Money account, cash = Money::fromYuan(20), voucher, card;
    QString type = QStringLiteral("外卖");
    QString worker = QStringLiteral("张三");
    QString region = QStringLiteral("东区");
    QString address = QStringLiteral("人民路1号");
    QString phone = QStringLiteral("13800000000");
    QString qq = QStringLiteral("10001");
    // Read back by the satisfaction filter and by the shares.
    QString feedback = QStringLiteral("非常满意");
    QString customer = QStringLiteral("李四");
};

void addLine(Database& db, const Line& l) {
    // 原价 takes the same price, 应付货款 is price × quantity, 打折 is always 10 and 订单状态 always '已收款';
    // both finished flags are yes, and 时间 is the entry time's clock part.
    Query q(db,
            QStringLiteral(
                "insert into 产品销售开票 "
                "(单据编号,购物日期,时间,开单日期时间,产品名称,数量,单价,原价,应付货款,提成,"
                "打折,折后金额,实付货款,账户支付,现金收入,代金卷,信用卡收取,订单类型,订单状态,餐台号,配送工,"
                "发货时间,收款时间,送货时间,用户反馈,客户姓名,区域,地址,电话,QQ,发货完毕,交款完毕) values "
                "(:bh,:day,:time,:entered,:item,:qty,:price,:price,:amount,:commission,10,:due,:paid,"
                ":account,:cash,:voucher,:card,:type,'已收款','',:worker,'12:10','12:40','30',:feedback,"
                ":customer,:region,:address,:phone,:qq,:yes,:yes)"));
    q.bindText(QStringLiteral("bh"), l.number)
        .bindDate(QStringLiteral("day"), l.day)
        .bindText(QStringLiteral("time"), l.entered.time().toString(QStringLiteral("HH:mm:ss")))
        .bindDateTime(QStringLiteral("entered"), l.entered)
        .bindText(QStringLiteral("item"), l.item)
        .bindNumber(QStringLiteral("qty"), l.quantity)
        .bindMoney(QStringLiteral("price"), l.price)
        .bindMoney(QStringLiteral("amount"), l.price * l.quantity)
        .bindMoney(QStringLiteral("commission"), l.commission)
        .bindMoney(QStringLiteral("due"), l.due)
        .bindMoney(QStringLiteral("paid"), l.paid)
        .bindMoney(QStringLiteral("account"), l.account)
        .bindMoney(QStringLiteral("cash"), l.cash)
        .bindMoney(QStringLiteral("voucher"), l.voucher)
        .bindMoney(QStringLiteral("card"), l.card)
        .bindText(QStringLiteral("type"), l.type)
        .bindText(QStringLiteral("worker"), l.worker)
        .bindText(QStringLiteral("feedback"), l.feedback)
        .bindText(QStringLiteral("customer"), l.customer)
        .bindText(QStringLiteral("region"), l.region)
        .bindText(QStringLiteral("address"), l.address)
        .bindText(QStringLiteral("phone"), l.phone)
        .bindText(QStringLiteral("qq"), l.qq)
        .bindYesNo(QStringLiteral("yes"), true)
        .exec();
}

// One column of a statement's rows, in its order.
QStringList column(Query q, const QString& field) {
    // Runs the statement itself and reads the named field as text from each row; no rows give an
    // empty list.
    QStringList out;
    q.exec();
    while (q.next()) {
        out << q.text(field);
    }
    return out;
}

QStringList orderNumbers(Database& db, const OrderQueryFilter& f) {
    // One entry per row of the order list, so an order that comes back as two rows appears twice.
    return column(OrderQuery::orders(db, f), QStringLiteral("单据编号"));
}

QStringList lineNumbers(Database& db, const OrderQueryFilter& f) {
    // The line list has a row per line; removeDuplicates keeps each number's first place, so the
    // result follows the line list's order.
    QStringList out = column(OrderQuery::lines(db, f), QStringLiteral("单据编号"));
    out.removeDuplicates();
    return out;
}

// N as the window takes it: the rows of the order list in its grid.
qint64 shownOrderCount(Database& db, const OrderQueryFilter& f) {
    // The model gets the order list's columns and statement, and the count is its totals' row
    // count, the N the shares are then divided by.
    GridModel model;
    model.setColumns(OrderQuery::orderColumns());
    model.setReadsWholeResult(true);
    model.setQuery(OrderQuery::orders(db, f));
    return model.totals().rowCount();
}

class OrderQueryTest : public StoreTest {};

}  // namespace

TEST_P(OrderQueryTest, DefaultPeriodTakesEntryTimesFromTodayToTomorrowBothIncludedAndEveryOrderType) {
    // Builds a line with its own number, entry time, business day and order type, everything else
    // at its default.
    auto line = [](const QString& number, const QDateTime& entered, const QDate& day, const QString& type) {
        Line l;
        l.number = number;
        l.entered = entered;
        l.day = day;
        l.type = type;
        return l;
    };
    const QDate tomorrow = kToday.addDays(1);
    // Entered at the first second, though its business day was the day before (late night).
    addLine(db(), line(QStringLiteral("A"), at(kToday, 0), kToday.addDays(-1), QStringLiteral("外卖")));
    // Entered at the very start of tomorrow: the period's end is included.
    addLine(db(), line(QStringLiteral("B"), at(tomorrow, 0), tomorrow, QStringLiteral("堂食")));
    addLine(db(), line(QStringLiteral("C"), at(kToday, 13), kToday, QStringLiteral("快餐")));
    // A second outside at either end, whatever their business day says.
    addLine(db(),
            line(QStringLiteral("D"), at(kToday.addDays(-1), 23, 59, 59), kToday, QStringLiteral("外卖")));
    // One second past tomorrow 00:00, although its business day is kToday.
    addLine(db(), line(QStringLiteral("E"), at(tomorrow, 0, 0, 1), kToday, QStringLiteral("外卖")));

    // From kToday 00:00 to tomorrow 00:00, both ends taken, with any order type (A 外卖, B 堂食, C
    // 快餐).
    const OrderQueryFilter f = OrderQueryFilter::defaultPeriod(kToday);
    const QStringList expected{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The order list gives A, B, C, while the lines come by entry time: A (00:00), C (13:00), B
    // (next day 00:00).
    EXPECT_EQ(orderNumbers(db(), f), expected);
    // The lines in the order of entry.
    EXPECT_EQ(lineNumbers(db(), f), (QStringList{"A", "C", "B"}));
    // N agrees with the three orders; an empty filter then finds all five, D and E included.
    EXPECT_EQ(shownOrderCount(db(), f), 3);
    // No tick at all: every order.
    EXPECT_EQ(orderNumbers(db(), OrderQueryFilter{}).size(), 5);
}

TEST_P(OrderQueryTest, EachFilterNarrowsToItsOrders) {
    const auto add = [this](const QString& number, const std::function<void(Line&)>& change) {
        // Each order starts from the default line, changes only what the lambda sets, and is
        // written as one line.
        Line l;
        l.number = number;
        change(l);
        addLine(db(), l);
    };
    // P1 keeps every default: 张三, 东区, 非常满意, QQ 10001, 人民路1号.
    add(QStringLiteral("P1"), [](Line&) {});
    add(QStringLiteral("P2"), [](Line& l) {
        l.worker = QStringLiteral("王五");
        l.region = QStringLiteral("西区");
        l.feedback = QStringLiteral("基本满意");
        l.qq = QStringLiteral("20002");
        // Latin letters in mixed case beside Chinese, for the address cases below.
        l.address = QStringLiteral("Room B, 解放路12号");
    });
    add(QStringLiteral("P3"), [](Line& l) {
        l.worker = QStringLiteral("王五");
        l.feedback = QStringLiteral("不满意");
        l.qq = QStringLiteral("100010");  // holds P1's number, but is not it
        l.address = QStringLiteral("解放路3号");
    });

    struct Case {
        const char* name;
        std::function<void(OrderQueryFilter&)> tick;
        QStringList expected;
    };
    // Each case ticks filters on top of the default period. The QQ case must not find P3, whose
    // 100010 contains 10001, so QQ is matched whole; the address cases match part of the text and
    // ignore letter case, so "room b" finds "Room B".
    const std::vector<Case> cases = {
        {"worker", [](OrderQueryFilter& f) { f.worker = QStringLiteral("王五"); }, {"P2", "P3"}},
        {"region", [](OrderQueryFilter& f) { f.region = QStringLiteral("西区"); }, {"P2"}},
        {"satisfaction", [](OrderQueryFilter& f) { f.satisfaction = QStringLiteral("不满意"); }, {"P3"}},
        {"qq whole number", [](OrderQueryFilter& f) { f.qq = QStringLiteral("10001"); }, {"P1"}},
        {"address part", [](OrderQueryFilter& f) { f.address = QStringLiteral("解放路"); }, {"P2", "P3"}},
        {"address letter case", [](OrderQueryFilter& f) { f.address = QStringLiteral("room b"); }, {"P2"}},
        {"two filters together",
         [](OrderQueryFilter& f) {
             // P2 and P3 are both 王五's, but only P2 is 基本满意, so both filters must hold at once.
             f.worker = QStringLiteral("王五");
             f.satisfaction = QStringLiteral("基本满意");
         },
         {"P2"}},
        {"nothing matches", [](OrderQueryFilter& f) { f.region = QStringLiteral("北区"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting afresh from the default period keeps one case's ticks out of the next.
        OrderQueryFilter f = OrderQueryFilter::defaultPeriod(kToday);
        c.tick(f);
        EXPECT_EQ(orderNumbers(db(), f), c.expected);
        // The line list must narrow to the same orders as the order list.
        EXPECT_EQ(lineNumbers(db(), f), c.expected);
    }
}

TEST_P(OrderQueryTest, SharesOverTheOrdersOrTheNoDataLine) {
    // Four orders: two very satisfied, one satisfied, one not.
    const QStringList feedback{QStringLiteral("非常满意"), QStringLiteral("非常满意"),
                               QStringLiteral("基本满意"), QStringLiteral("不满意")};
    for (int i = 0; i < feedback.size(); ++i) {
        for (int line = 0; line < 2; ++line) {  // two lines each: the shares count orders, not lines
            Line l;
            l.number = QStringLiteral("S%1").arg(i);
            l.feedback = feedback.at(i);
            addLine(db(), l);
        }
    }
    auto sharesOf = [this](const OrderQueryFilter& f) {
        // The shares are divided by the N the grid shows for the same filter.
        return OrderQuery::shares(db(), f, shownOrderCount(db(), f)).line();
    };
    OrderQueryFilter f = OrderQueryFilter::defaultPeriod(kToday);
    // 2 of the 4 orders are 非常满意, 50.00%; one each of the others, 25.00%.
    EXPECT_EQ(sharesOf(f), QStringLiteral("满意程度：非常满意：50.00% 基本满意：25.00% 不满意：25.00%"));
    f.satisfaction = QStringLiteral("非常满意");
    // Filtered to 非常满意, N is 2 and both are, so the other two kinds show 0.00% instead of
    // vanishing.
    EXPECT_EQ(sharesOf(f), QStringLiteral("满意程度：非常满意：100.00% 基本满意：0.00% 不满意：0.00%"));
    f.satisfaction.reset();
    f.worker = QStringLiteral("没有这个人");
    // A worker with no orders gives an N of 0 and the no-data line instead of shares.
    EXPECT_EQ(sharesOf(f), QStringLiteral("没有符合条件的数据！！"));
    // A week later the default period holds no entries either.
    EXPECT_EQ(sharesOf(OrderQueryFilter::defaultPeriod(kToday.addDays(7))),
              QStringLiteral("没有符合条件的数据！！"));
}

TEST_P(OrderQueryTest, AnOrderWhoseLinesDisagreeOnAnOrderColumnCountsOnceForEachVersion) {
    // X's two lines differ only in the item and in the feedback, an order-level column.
    Line first;
    first.number = QStringLiteral("X");
    addLine(db(), first);
    Line second = first;
    second.item = QStringLiteral("米饭");
    second.feedback = QStringLiteral("基本满意");  // changed on this line alone
    addLine(db(), second);
    Line other;
    other.number = QStringLiteral("Y");
    addLine(db(), other);

    const OrderQueryFilter f = OrderQueryFilter::defaultPeriod(kToday);
    // The order list gives one row for each version of X, so X appears twice before Y.
    EXPECT_EQ(orderNumbers(db(), f), (QStringList{"X", "X", "Y"}));
    const qint64 n = shownOrderCount(db(), f);
    // N counts rows, so X counts twice: 3.
    EXPECT_EQ(n, 3);
    // X is among the very satisfied and the satisfied orders: 2 of 3 and 1 of 3.
    EXPECT_EQ(OrderQuery::shares(db(), f, n).line(),
              QStringLiteral("满意程度：非常满意：66.67% 基本满意：33.33% 不满意：0.00%"));
}

TEST_P(OrderQueryTest, OrderListSumsItsLinesAndTheFootersTotalTheOrders) {
    // T1's two lines share the order values: due 45.5, paid 45.5, cash 40 and voucher 5.5.
    Line a;
    a.number = QStringLiteral("T1");
    a.quantity = 2;
    a.commission = Money::fromDouble(1.5);
    a.due = Money::fromDouble(45.5);
    a.paid = Money::fromDouble(45.5);
    a.cash = Money::fromYuan(40);
    a.voucher = Money::fromDouble(5.5);
    addLine(db(), a);
    // The second T1 line changes only item, quantity and commission.
    a.item = QStringLiteral("米饭");
    a.quantity = 1;
    a.commission = Money::fromDouble(0.5);
    addLine(db(), a);
    // T2 is one line of 3 portions paying 30 from the account and 20 by card, 50 of its 60 due.
    Line b;
    b.number = QStringLiteral("T2");
    b.quantity = 3;
    b.due = Money::fromYuan(60);
    b.paid = Money::fromYuan(50);
    b.cash = Money();
    b.account = Money::fromYuan(30);
    b.card = Money::fromYuan(20);
    addLine(db(), b);

    GridModel model;
    model.setColumns(OrderQuery::orderColumns());
    model.setQuery(OrderQuery::orders(db(), OrderQueryFilter::defaultPeriod(kToday)));
    model.fetchAll();
    ASSERT_EQ(model.rowCount(), 2);
    // T1's 份数 is 2 + 1 and its 提成 1.5 + 0.5.
    EXPECT_EQ(model.record(0).text(QStringLiteral("份数")), QStringLiteral("3"));
    EXPECT_EQ(model.record(0).money(QStringLiteral("提成")), Money::fromYuan(2));
    // 应付货款 here is T1's due of 45.5, not its lines' price × quantity, 40 + 20.
    EXPECT_EQ(model.record(0).money(QStringLiteral("应付货款")), Money::fromDouble(45.5));

    auto footer = [&model](const QString& field) { return model.footerText(model.columnOf(field)); };
    EXPECT_EQ(footer(QStringLiteral("单据编号")), QStringLiteral("定单合计："));
    // The date column's footer counts the orders: two.
    EXPECT_EQ(footer(QStringLiteral("购物日期")), QStringLiteral("2"));
    // 3 portions from T1 plus 3 from T2.
    EXPECT_EQ(footer(QStringLiteral("份数")), QStringLiteral("6"));
    EXPECT_EQ(footer(QStringLiteral("区域")), QStringLiteral("应收合计："));
    // 45.5 + 60, shown with 元 and no fixed decimals.
    EXPECT_EQ(footer(QStringLiteral("应付货款")), QStringLiteral("105.5元"));
    // 45.5 paid on T1 plus 50 on T2.
    EXPECT_EQ(footer(QStringLiteral("实付货款")), QStringLiteral("95.5元"));
    EXPECT_EQ(footer(QStringLiteral("配送工")), QStringLiteral("提成合计："));
    // T1's 2 plus T2's default 1, with two decimals.
    EXPECT_EQ(footer(QStringLiteral("提成")), QStringLiteral("3.00"));
    EXPECT_EQ(footer(QStringLiteral("账户支付")), QStringLiteral("30.00"));
    // The payment columns are the order's: once per order, not once per line.
    EXPECT_EQ(footer(QStringLiteral("现金收入")), QStringLiteral("40.00"));
    // T1's two lines each hold 5.5 in vouchers and 40 cash; summed per line they would read 11.00
    // and 80.00.
    EXPECT_EQ(footer(QStringLiteral("代金卷")), QStringLiteral("5.50"));
    EXPECT_EQ(footer(QStringLiteral("信用卡收取")), QStringLiteral("20.00"));
}

TEST_P(OrderQueryTest, SpreadsheetsHoldTheLineListWithTheirColumnsAndLeadingZeros) {
    Line l;
    // Codes with leading zeros, which a number cell would lose.
    l.number = QStringLiteral("0012");
    l.phone = QStringLiteral("01088886666");
    l.qq = QStringLiteral("012345");
    // A large amount with a half yuan, read back below.
    l.paid = Money::fromDouble(1234567.5);
    addLine(db(), l);
    l.item = QStringLiteral("米饭");
    l.quantity = 2;
    l.price = Money::fromDouble(1.5);
    // The second line: 2 × 1.5 = 3 in 应付货款, with the default commission of 1.
    addLine(db(), l);
    // lineFields opens with id and ends with 录音文件; the records sheet leaves out id and the dishes
    // sheet leaves out 录音文件, as the cases below build their headers.
    const QStringList& fields = OrderQuery::lineFields();
    ASSERT_EQ(fields.first(), QStringLiteral("id"));
    ASSERT_EQ(fields.last(), QStringLiteral("录音文件"));

    QTemporaryDir dir;
    const OrderQueryFilter f = OrderQueryFilter::defaultPeriod(kToday);
    struct Case {
        OrderQuery::Sheet sheet;
        QStringList header;
    };
    for (const Case& c : {Case{OrderQuery::Sheet::Records, fields.mid(1)},
                          Case{OrderQuery::Sheet::Dishes, fields.first(fields.size() - 1)}}) {
        // Each sheet is named by its caption inside the temporary folder.
        const QString path = dir.filePath(OrderQuery::caption(c.sheet) + QStringLiteral(".xlsx"));
        const ExportResult r = OrderQuery::exportLines(db(), f, c.sheet, path);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        // Two lines are written, read back as a header row and those two rows.
        EXPECT_EQ(r.rows, 2);
        const SheetReading sheet = SheetReader::readXlsx(path);
        ASSERT_EQ(sheet.rows.size(), 3);
        EXPECT_EQ(sheet.rows.at(0), c.header);
        auto cell = [&](int row, const QString& field) {
            // Finds a cell by its field's place in that sheet's own header, since the two sheets'
            // columns differ.
            return sheet.rows.at(row).value(c.header.indexOf(field));
        };
        // Codes and numbers of people stay text with their leading zeros.
        EXPECT_EQ(cell(1, QStringLiteral("单据编号")), QStringLiteral("0012"));
        EXPECT_EQ(cell(1, QStringLiteral("电话")), QStringLiteral("01088886666"));
        EXPECT_EQ(cell(1, QStringLiteral("QQ")), QStringLiteral("012345"));
        EXPECT_EQ(cell(2, QStringLiteral("产品名称")), QStringLiteral("米饭"));
        // Quantities and amounts are numbers to total: as numbers they read without text's "3.00".
        EXPECT_EQ(cell(2, QStringLiteral("数量")), QStringLiteral("2"));
        // Read back as numbers, 1.5, 3 and 1, rather than 1.50, 3.00 and 1.00.
        EXPECT_EQ(cell(2, QStringLiteral("单价")), QStringLiteral("1.5"));
        EXPECT_EQ(cell(2, QStringLiteral("应付货款")), QStringLiteral("3"));
        EXPECT_EQ(cell(2, QStringLiteral("提成")), QStringLiteral("1"));
        EXPECT_EQ(cell(1, QStringLiteral("实付货款")), QStringLiteral("1234567.5"));
        // Dates and times come back as text in this shape.
        EXPECT_EQ(cell(2, QStringLiteral("购物日期")), QStringLiteral("2026-12-01"));
        EXPECT_EQ(cell(2, QStringLiteral("开单日期时间")), QStringLiteral("2026-12-01 12:00:00"));
    }
    // The records start with the order number; the dishes with the line's id, its value in the store.
    Query ids(db(), QStringLiteral("select min(id) as id from 产品销售开票"));
    // The first line inserted has the smallest id, and it must lead the dishes sheet's first data
    // row.
    ASSERT_TRUE(ids.first());
    const QString dishes =
        dir.filePath(OrderQuery::caption(OrderQuery::Sheet::Dishes) + QStringLiteral(".xlsx"));
    EXPECT_EQ(SheetReader::readXlsx(dishes).rows.at(1).first(),
              QString::number(ids.integer(QStringLiteral("id"))));
}

TEST_P(OrderQueryTest, ASpreadsheetThatCannotBeWrittenWholeSaysWhy) {
    Line l;
    l.number = QStringLiteral("W1");
    // Three lines of one order, one more than the row limit used below.
    for (int i = 0; i < 3; ++i) {
        addLine(db(), l);
    }
    QTemporaryDir dir;
    const OrderQueryFilter f = OrderQueryFilter::defaultPeriod(kToday);
    // A path inside a folder that does not exist must fail with 无法写入文件 in the error.
    const ExportResult noFolder = OrderQuery::exportLines(
        db(), f, OrderQuery::Sheet::Records, dir.filePath(QStringLiteral("没有/订单销售记录.xlsx")));
    EXPECT_FALSE(noFolder.ok());
    EXPECT_TRUE(noFolder.error.contains(QStringLiteral("无法写入文件"))) << noFolder.error.toStdString();
    // More lines than a sheet holds: a failure, not a sheet cut short that passes for the whole list.
    const ExportResult full = OrderQuery::exportLines(db(), f, OrderQuery::Sheet::Records,
                                                      dir.filePath(QStringLiteral("满.xlsx")), 2);
    // With a limit of 2 rows the three lines do not fit, so the export fails and the error names
    // the limit.
    EXPECT_FALSE(full.ok());
    EXPECT_TRUE(full.error.contains(QStringLiteral("2 行"))) << full.error.toStdString();
}

TEST_P(OrderQueryTest, PrintsListOrdersAndLinesUnderThePeriod) {
    Line l;
    l.number = QStringLiteral("R1");
    // The phone number the order print shows under 联系电话.
    l.phone = QStringLiteral("13912345678");
    addLine(db(), l);
    l.item = QStringLiteral("米饭");
    l.quantity = 2;
    l.price = Money::fromDouble(1.5);
    addLine(db(), l);

    OrderQueryFilter f = OrderQueryFilter::defaultPeriod(kToday);
    // One row per order: R1's two lines make one row.
    const ListReportData orders = OrderQuery::orderPrint(db(), f);
    EXPECT_EQ(orders.title, QStringLiteral("订单销售查询"));
    // The subtitle gives the period's ends to the minute.
    EXPECT_EQ(orders.subtitle, QStringLiteral("从2026-12-01 00:00到2026-12-02 00:00"));
    // Portrait, as the page size below confirms.
    EXPECT_FALSE(orders.landscape);
    QStringList titles;
    for (const ListReportColumn& c : orders.columns) {
        titles << c.title;
    }
    EXPECT_EQ(titles, (QStringList{"单据编号", "购物日期", "客户姓名", "联系电话", "应付货款", "配送工",
                                   "用户反馈"}));
    ASSERT_EQ(orders.rows.size(), 1);
    // 应付货款 is R1's due of 20, with two decimals.
    EXPECT_EQ(orders.rows.at(0),
              (QStringList{"R1", "2026-12-01", "李四", "13912345678", "20.00", "张三", "非常满意"}));

    const ListReportData lines = OrderQuery::linePrint(db(), f);
    EXPECT_EQ(lines.title, QStringLiteral("菜品销售查询"));
    titles.clear();
    for (const ListReportColumn& c : lines.columns) {
        titles << c.title;
    }
    EXPECT_EQ(titles, (QStringList{"单据编号", "购物日期", "客户姓名", "菜品名称", "份数", "单价", "金额"}));
    ASSERT_EQ(lines.rows.size(), 2);
    // The second line: 2 portions at 1.50 for 3.00.
    EXPECT_EQ(lines.rows.at(1), (QStringList{"R1", "2026-12-01", "李四", "米饭", "2", "1.50", "3.00"}));

    // On paper: A4 portrait, the period under the title.
    const RenderedPdf pdf(ListReport::layOut(lines));
    // PdfProbe turns millimetres into points; A4 is 210 × 297 mm, each side checked within 2
    // points.
    const std::vector<QSizeF> pages = pdf.pageSizes();
    ASSERT_FALSE(pages.empty());
    EXPECT_NEAR(pages.front().width(), PdfProbe::mmToPt(210), 2);
    EXPECT_NEAR(pages.front().height(), PdfProbe::mmToPt(297), 2);
    // The title and the period must both appear in the rendered text.
    const QString text = pdf.text();
    EXPECT_TRUE(text.contains(QStringLiteral("菜品销售查询"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("从2026-12-01 00:00到2026-12-02 00:00"))) << text.toStdString();

    // Without the period the second line stays empty.
    f.from.reset();
    // With neither end of the period set, the subtitle stays empty.
    f.to.reset();
    EXPECT_TRUE(OrderQuery::orderPrint(db(), f).subtitle.isEmpty());
}

INSTANTIATE_ENGINES(OrderQueryTest);

namespace {
class OrderQueryWindowTest : public StoreTest {
  protected:
    // The tests read what the window showed through shown() and last().
    MessageRecorder messages;
};
}  // namespace

TEST_P(OrderQueryWindowTest, TickedFiltersQueryBothPagesWithFootersAndShares) {
    // The window opens on the current day, so these lines use the real date rather than kToday.
    const QDate today = QDate::currentDate();
    // Two workers in 员工列表 fill the worker box with two names.
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名) values ('张三')"));
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名) values ('王五')"));
    Query::run(db(), QStringLiteral("insert into 区域 (区域) values ('东区')"));
    Line l;
    l.entered = at(today, 11);
    l.day = today;
    l.number = QStringLiteral("K1");
    l.quantity = 2;
    addLine(db(), l);
    l.item = QStringLiteral("米饭");
    l.quantity = 1;
    // K1: two lines of 2 and 1 portions.
    addLine(db(), l);
    l.number = QStringLiteral("K2");
    l.feedback = QStringLiteral("不满意");
    // K2's first line: 不满意.
    addLine(db(), l);
    l.feedback = QStringLiteral("基本满意");  // changed on this line alone: K2 is two orders to N
    addLine(db(), l);
    l.number = QStringLiteral("K3");
    l.worker = QStringLiteral("王五");
    // K3 belongs to 王五.
    addLine(db(), l);
    l.number = QStringLiteral("K4");  // yesterday's: outside the period the window opens with
    l.worker = QStringLiteral("张三");
    l.entered = at(today.addDays(-1), 11);
    // K4 is 张三's but entered yesterday.
    addLine(db(), l);

    Tdangri_yeji w(db());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("订单查询"));
    EXPECT_EQ(w.pages()->currentIndex(), 0);
    // The window opens from today to tomorrow, with 到时间 00:00 closing the period at midnight.
    EXPECT_EQ(w.findChild<QDateEdit*>(QStringLiteral("从日期"))->date(), today);
    EXPECT_EQ(w.findChild<QDateEdit*>(QStringLiteral("到日期"))->date(), today.addDays(1));
    EXPECT_EQ(w.findChild<QTimeEdit*>(QStringLiteral("到时间"))->time(), QTime(0, 0));
    EXPECT_EQ(w.orderGrid()->model()->rowCount(), 0);  // nothing read before 查询
    EXPECT_EQ(boxText(&w, QStringLiteral("名词解释")),
              QStringLiteral("名词解释：工作用时=收款时间-发货时间"));

    w.findChild<QCheckBox*>(QStringLiteral("配送工"))->setChecked(true);
    auto* worker = w.findChild<QComboBox*>(QStringLiteral("配送工框"));
    // One entry for each worker in 员工列表.
    ASSERT_EQ(worker->count(), 2);
    worker->setCurrentText(QStringLiteral("张三"));
    click(&w, QStringLiteral("查询"));
    // A 查询 that works shows no message.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();

    DataGrid* orders = w.orderGrid();
    orders->model()->fetchAll();
    // K1 once and K2 twice for its two feedback versions; K3 is 王五's and K4 is outside the period.
    ASSERT_EQ(orders->model()->rowCount(), 3);
    EXPECT_EQ(orders->model()->record(0).text(QStringLiteral("单据编号")), QStringLiteral("K1"));
    // K1's 2 + 1 portions.
    EXPECT_EQ(orders->model()->record(0).text(QStringLiteral("份数")), QStringLiteral("3"));
    // Three order rows at the default due of 20 each.
    EXPECT_EQ(orders->model()->footerText(orders->model()->columnOf(QStringLiteral("应付货款"))),
              QStringLiteral("60元"));
    DataGrid* lines = w.lineGrid();
    lines->model()->fetchAll();
    // K1's two lines and K2's two.
    EXPECT_EQ(lines->model()->rowCount(), 4);
    // The date footer on the lines page shows N, 3, not the 4 lines.
    EXPECT_EQ(lines->model()->footerText(lines->model()->columnOf(QStringLiteral("购物日期"))),
              QStringLiteral("3"));
    // 2 + 1 + 1 + 1 portions.
    EXPECT_EQ(lines->model()->footerText(lines->model()->columnOf(QStringLiteral("数量"))),
              QStringLiteral("5"));
    // K2 is among the satisfied and the dissatisfied orders, each one of the three.
    EXPECT_EQ(boxText(&w, QStringLiteral("满意程度结果")),
              QStringLiteral("满意程度：非常满意：33.33% 基本满意：33.33% 不满意：33.33%"));

    // The title sort keeps N under the lines.
    lines->clickTitle(lines->model()->columnOf(QStringLiteral("产品名称")));
    // After sorting by 产品名称 the footer still shows N, 3.
    EXPECT_EQ(lines->model()->footerText(lines->model()->columnOf(QStringLiteral("购物日期"))),
              QStringLiteral("3"));

    // The prints and the spreadsheet repeat the last 查询, whatever the boxes say since.
    w.findChild<QCheckBox*>(QStringLiteral("配送工"))->setChecked(false);
    // Unticking the worker box after 查询 must not change the print: it still has the 3 rows.
    ListReportData printed;
    w.setPreview([&printed](const ListReportData& d) { printed = d; });
    click(&w, QStringLiteral("订单打印"));
    EXPECT_EQ(printed.title, QStringLiteral("订单销售查询"));
    EXPECT_EQ(printed.rows.size(), 3);
    QTemporaryDir dir;
    QString opened;
    // The chooser returns a path in the temporary folder, named by the sheet's caption.
    w.setSheetPathChooser(
        [&dir](const QString& caption) { return dir.filePath(caption + QStringLiteral(".xlsx")); });
    w.setSheetOpener([&opened](const QString& path) {
        // Returning false makes the window report that the sheet could not be opened, checked
        // below.
        opened = path;
        return false;
    });
    click(&w, QStringLiteral("按服务项目导出到EXCEL"));
    EXPECT_TRUE(opened.endsWith(QStringLiteral("菜品统计.xlsx"))) << opened.toStdString();
    // A header and the four lines.
    EXPECT_EQ(SheetReader::readXlsx(opened).rows.size(), 5);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("excel不存在！"))) << messages.last().toStdString();

    // Nothing matches: the no-data line and empty grids.
    w.findChild<QCheckBox*>(QStringLiteral("QQ号"))->setChecked(true);
    // No order has QQ 99999.
    type(&w, QStringLiteral("QQ号框"), QStringLiteral("99999"));
    click(&w, QStringLiteral("查询"));
    EXPECT_EQ(boxText(&w, QStringLiteral("满意程度结果")), QStringLiteral("没有符合条件的数据！！"));
    // Both grids empty out instead of keeping the last result.
    EXPECT_EQ(orders->model()->rowCount(), 0);
    EXPECT_EQ(lines->model()->rowCount(), 0);
}

TEST_P(OrderQueryWindowTest, RestoringKeepsTheQueryReopeningStartsAfreshAndAFailedQueryShowsNothing) {
    // R1 was entered yesterday by 王五, so the window's opening period of today finds nothing.
    const QDate today = QDate::currentDate();
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名) values ('张三')"));
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名) values ('王五')"));
    Line l;
    l.number = QStringLiteral("R1");
    l.entered = at(today.addDays(-1), 11);
    l.day = today.addDays(-1);
    l.worker = QStringLiteral("王五");
    addLine(db(), l);

    Tdangri_yeji w(db());
    int previews = 0;
    // Counting previews and path choices shows whether a button did anything.
    w.setPreview([&previews](const ListReportData&) { ++previews; });
    int chosen = 0;
    // Returns an empty path; only the count matters here.
    w.setSheetPathChooser([&chosen](const QString&) {
        ++chosen;
        return QString();
    });
    auto nothingShown = [&] {
        // Grids, the date footer and the shares must all be blank.
        EXPECT_EQ(w.orderGrid()->model()->rowCount(), 0);
        EXPECT_EQ(w.lineGrid()->model()->rowCount(), 0);
        EXPECT_EQ(
            w.lineGrid()->model()->footerText(w.lineGrid()->model()->columnOf(QStringLiteral("购物日期"))),
            QString());
        EXPECT_EQ(boxText(&w, QStringLiteral("满意程度结果")), QString());
        // The prints and spreadsheets repeat only a 查询 the pages show.
        for (const QString& b : {QStringLiteral("订单打印"), QStringLiteral("服务项目打印"),
                                 QStringLiteral("导出到EXCEL"), QStringLiteral("按服务项目导出到EXCEL")}) {
            // Each button is pressed; with no shown 查询 none may preview or ask for a path.
            click(&w, b);
        }
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(chosen, 0);
    };
    w.show();
    nothingShown();

    auto* fromDate = w.findChild<QDateEdit*>(QStringLiteral("从日期"));
    auto* byWorker = w.findChild<QCheckBox*>(QStringLiteral("配送工"));
    auto* worker = w.findChild<QComboBox*>(QStringLiteral("配送工框"));
    // Yesterday to tomorrow with worker 王五 takes in R1.
    fromDate->setDate(today.addDays(-1));
    byWorker->setChecked(true);
    worker->setCurrentText(QStringLiteral("王五"));
    click(&w, QStringLiteral("查询"));
    ASSERT_EQ(w.orderGrid()->model()->rowCount(), 1);
    // The second page, to check that restoring keeps it.
    w.pages()->setCurrentIndex(1);

    // Minimised and restored: the filters, the page and the rows stay as the operator left them.
    w.showMinimized();
    // Restoring must neither rerun nor reset anything.
    w.showNormal();
    EXPECT_EQ(fromDate->date(), today.addDays(-1));
    EXPECT_EQ(worker->currentText(), QStringLiteral("王五"));
    EXPECT_EQ(w.pages()->currentIndex(), 1);
    EXPECT_EQ(w.orderGrid()->model()->rowCount(), 1);
    // The print still works from the kept 查询.
    click(&w, QStringLiteral("订单打印"));
    EXPECT_EQ(previews, 1);

    // Closed and opened again: today's period on the first page, and nothing of the last 查询.
    previews = 0;
    // Hiding and showing again counts as reopening: the period goes back to today and the page to
    // the first.
    w.hide();
    w.show();
    EXPECT_EQ(fromDate->date(), today);
    EXPECT_EQ(w.pages()->currentIndex(), 0);
    nothingShown();

    // A 查询 that fails after the line list was read leaves neither list nor anything to print.
    fromDate->setDate(today.addDays(-1));
    // 信用卡收取 is among the order list's columns, its footer checked earlier, so dropping it makes
    // the next 查询 fail.
    Query::run(db(), QStringLiteral("alter table 产品销售开票 drop column 信用卡收取"));
    click(&w, QStringLiteral("查询"));
    // The failure is reported as a message.
    EXPECT_FALSE(messages.shown().isEmpty());
    // Nothing half-read stays on screen or behind the buttons.
    nothingShown();
}

INSTANTIATE_ENGINES(OrderQueryWindowTest);
