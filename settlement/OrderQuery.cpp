/*
 * Builds the read-only statements of 订单查询 over the order-line table and turns their results into
 * grids, prints and spreadsheets. Every statement starts from a head ending in "where 1=1" and
 * gets one " and" clause per set filter from filterClauses, and bindFilter binds the same
 * parameters. The line list and the grouped order list share one filter. show reads the order list
 * whole and uses its row count as N for the line footer and the shares query. The prints step
 * through the same statements, and exportLines streams every field forward-only into a
 * SheetWriter, converting each cell by its schema column kind.
 */
#include "settlement/OrderQuery.h"

#include <QSqlQuery>
#include <algorithm>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/grid/CellFormat.h"
#include "core/grid/GridModel.h"

namespace lanze {

namespace {

// The one table every statement here reads; the schema lookups in lineFields and exportLines use
// it too.
const QString kLineTable = QStringLiteral("产品销售开票");

// The clauses of the ticked filters, in the filter bar's order.
QString filterClauses(const Dialect& dialect, const OrderQueryFilter& f) {
    // Each clause's parameter is named after its column, and bindFilter binds exactly these names
    // under the same tests, so a new filter needs a clause here and a binding there.
    QString sql;
    // Only when both ends are set: from alone adds no time clause. between keeps both ends, so an
    // entry stamped exactly at to is included.
    if (f.hasPeriod()) {
        sql += QStringLiteral(" and 开单日期时间 between :rq1 and :rq2");
    }
    if (f.worker) {
        sql += QStringLiteral(" and 配送工=:配送工");
    }
    if (f.region) {
        sql += QStringLiteral(" and 区域=:区域");
    }
    if (f.satisfaction) {
        sql += QStringLiteral(" and 用户反馈=:用户反馈");
    }
    if (f.qq) {
        sql += QStringLiteral(" and QQ=:QQ");
    }
    if (f.address) {
        // The dialect supplies the case-insensitive operator of the engine in use; the %-wrapped
        // pattern comes from bindFilter.
        sql += QStringLiteral(" and 地址 ") + dialect.caseInsensitiveLike() + QStringLiteral(" :地址");
    }
    return sql;
}

void bindFilter(Query& q, const OrderQueryFilter& f) {
    // The tests mirror filterClauses one for one, so every clause added there finds its value
    // here.
    if (f.hasPeriod()) {
        q.bindDateTime(QStringLiteral("rq1"), *f.from).bindDateTime(QStringLiteral("rq2"), *f.to);
    }
    if (f.worker) {
        q.bindText(QStringLiteral("配送工"), *f.worker);
    }
    if (f.region) {
        q.bindText(QStringLiteral("区域"), *f.region);
    }
    if (f.satisfaction) {
        q.bindText(QStringLiteral("用户反馈"), *f.satisfaction);
    }
    if (f.qq) {
        q.bindText(QStringLiteral("QQ"), *f.qq);
    }
    if (f.address) {
        // Wrapped in % on both sides, so any part of the address matches: 路 matches every address
        // containing it.
        q.bindText(QStringLiteral("地址"), QLatin1Char('%') + *f.address + QLatin1Char('%'));
    }
}

// The head must end inside a where clause (each one here ends with "where 1=1") so the " and"
// clauses attach to it; tail follows them and carries any group by and order by.
Query filtered(Database& db, const QString& head, const OrderQueryFilter& f, const QString& tail) {
    Query q(db, head + filterClauses(db.dialect(), f) + tail);
    bindFilter(q, f);
    return q;
}

// One row per distinct combination of the order-level columns, which form the group key; 提成 and 数量
// are summed over the order's lines. 折后金额 is in the key, so it is the stored amount, not a sum:
// three lines with 数量 1, 2 and 1 give 份数 4 and 折后金额 once.
const QString kOrderListHead = QStringLiteral(
    "select 用户反馈,单据编号,购物日期,时间,客户姓名,区域,配送工,地址,送货时间,电话,折后金额 as 应付货款,"
    "sum(提成) as 提成,订单状态,账户支付,现金收入,代金卷,信用卡收取,餐台号,实付货款,sum(数量) as 份数 "
    "from 产品销售开票 where 1=1");
// Every non-aggregated column of the head must appear here, since the same list is both the group
// by and the order by key; it starts with 单据编号, so rows come out by order number.
const QString kOrderListKey = QStringLiteral(
    "单据编号,购物日期,时间,客户姓名,区域,配送工,地址,电话,用户反馈,送货时间,折后金额,订单状态,"
    "账户支付,现金收入,代金卷,信用卡收取,餐台号,实付货款");
const QString kOrderListGroup = QStringLiteral(" group by ") + kOrderListKey;

// Business days and delivery days are stored at 00:00 and read as days; the other date-times keep
// their time.
bool isDayColumn(const QString& field) {
    // Only these two names are read as days; any other DateTime column is shown with its time.
    return field == QStringLiteral("购物日期") || field == QStringLiteral("送餐日期");
}

// A spreadsheet cell: quantities, prices, amounts and counts as numbers the operator can total; order
// numbers, phones, QQ and the other text as text, so their leading zeros stay.
SheetCell sheetCell(const QVariant& raw, const ColumnDef& column) {
    // A null cell becomes an empty text cell, whatever the column kind.
    if (raw.isNull()) {
        return QString();
    }
    // ok records whether the value became a number; when it stays false (a text column, or a
    // number column holding something unreadable) the cell falls back to the value's text, so
    // nothing is dropped.
    bool ok = false;
    double number = 0;
    switch (column.kind) {
        case ColumnKind::AutoNumber:
        case ColumnKind::Integer:
            number = double(raw.toLongLong(&ok));
            break;
        case ColumnKind::Number:
            // Number values go through their trimmed text, so a stored " 2.5" still becomes 2.5.
            number = raw.toString().trimmed().toDouble(&ok);
            break;
        case ColumnKind::Money:
            // A value toMoney cannot read throws DbError; catching it here writes that one cell as
            // text instead of ending the export.
            try {
                number = Query::toMoney(raw).toDouble();
                ok = true;
            } catch (const DbError&) {
            }
            break;
        // Yes/no and date-time cells return text at once and never become numbers.
        case ColumnKind::YesNo:
            return Query::toYesNo(raw) ? QStringLiteral("是") : QStringLiteral("否");
        case ColumnKind::DateTime:
            return CellFormat::display(isDayColumn(column.name) ? CellKind::Date : CellKind::DateTime, raw);
        case ColumnKind::Text:
        case ColumnKind::Memo:
            break;
    }
    if (ok) {
        return number;
    }
    return Query::toText(raw);
}

QString dayText(const QDateTime& dt) {
    // An invalid date-time, such as a null one, prints as an empty cell; otherwise only the day is
    // kept, whatever time is stored.
    return dt.isValid() ? dt.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

}  // namespace

OrderQueryFilter OrderQueryFilter::defaultPeriod(const QDate& today) {
    OrderQueryFilter f;
    // The upper end is tomorrow at 00:00, and between includes it, so the default covers all of
    // today plus that single instant.
    f.from = QDateTime(today, QTime(0, 0));
    f.to = QDateTime(today.addDays(1), QTime(0, 0));
    return f;
}

QString SatisfactionShares::line() const {
    // No orders means no shares: the no-data text, which also keeps the division below from
    // dividing by zero.
    if (orders == 0) {
        return OrderQuery::kNoData;
    }
    // Each share is counts[i] over orders as a percentage with two decimals: with 8 orders and
    // counts 5, 2 and 1 the line reads 62.50%, 25.00% and 12.50%. The three need not sum to 100,
    // since an order can have no feedback or lines with two values, and N can count one order
    // twice.
    auto share = [this](int i) {
        return QString::asprintf("%.2f", double(counts[i]) / double(orders) * 100.0);
    };
    return QStringLiteral("满意程度：非常满意：") + share(0) + QStringLiteral("% 基本满意：") + share(1) +
           QStringLiteral("% 不满意：") + share(2) + QStringLiteral("%");
}

const QStringList& OrderQuery::lineFields() {
    // Read from the schema once, at the first call, and kept for the program's life; the table
    // must be in the schema by then.
    static const QStringList fields = Schema::table(kLineTable)->columnNames();
    return fields;
}

const QStringList& OrderQuery::pageFields() {
    // Computed once: the fields lineColumns shows plus 开单日期时间 and id. They are taken in the
    // table's order by walking lineFields, so a column whose field is not in the table is left
    // out.
    static const QStringList fields = [] {
        QStringList shown;
        for (const GridColumn& c : lineColumns()) {
            shown << c.field;
        }
        QStringList out;
        for (const QString& f : lineFields()) {
            if (shown.contains(f) || f == QStringLiteral("开单日期时间") || f == QStringLiteral("id")) {
                out << f;
            }
        }
        return out;
    }();
    return fields;
}

// The public form always selects pageFields, so callers pass no field names of their own.
Query OrderQuery::lines(Database& db, const OrderQueryFilter& filter) {
    return lines(db, filter, pageFields());
}

// Q_ASSERT stops a debug build on a field outside lineFields; release builds compile the check
// out.
Query OrderQuery::lines(Database& db, const OrderQueryFilter& filter, const QStringList& fields) {
    // Names pasted into the statement come from the table's own list, never from elsewhere.
    Q_ASSERT(std::all_of(fields.begin(), fields.end(),
                         [](const QString& field) { return lineFields().contains(field); }));
    // In the order of entry, an order's lines together (they share its entry time) as they were saved.
    // The embedded engine reads them in the entry-time index's order without a sort; the server still
    // sorts on id among lines of the same entry time.
    return filtered(db,
                    QStringLiteral("select ") + fields.join(QLatin1Char(',')) +
                        QStringLiteral(" from 产品销售开票 where 1=1"),
                    filter, QStringLiteral(" order by 开单日期时间,id"));
}

Query OrderQuery::orders(Database& db, const OrderQueryFilter& filter) {
    // By order number; the whole key, so that the grouping's own sort serves the order too.
    return filtered(db, kOrderListHead, filter,
                    kOrderListGroup + QStringLiteral(" order by ") + kOrderListKey);
}

// orderCount is N from the order list; zero skips the statement and leaves every count at 0, so
// line() gives the no-data text.
SatisfactionShares OrderQuery::shares(Database& db, const OrderQueryFilter& filter, qint64 orderCount) {
    SatisfactionShares s;
    s.orders = orderCount;
    if (orderCount == 0) {
        return s;
    }
    // For each value, the orders with a line of that feedback among the lines the filters select; the
    // counted values are :用户反馈2..4, beside the satisfaction filter's own :用户反馈.
    QStringList counts;
    // One count column per kFeedback value, aliased cc2..cc4 after its parameter number. count
    // ignores the null the case yields for other values, and distinct counts an order once however
    // many of its lines carry the value.
    for (int i = 0; i < kFeedback.size(); ++i) {
        counts << QStringLiteral("count(distinct case when 用户反馈=:用户反馈%1 then 单据编号 end) as cc%1")
                      .arg(i + 2);
    }
    // Empty tail: an aggregate without group by returns a single row over every selected line.
    Query q = filtered(db,
                       QStringLiteral("select ") + counts.join(QLatin1Char(',')) +
                           QStringLiteral(" from 产品销售开票 where 1=1"),
                       filter, QString());
    // Bound after bindFilter under names that cannot clash with the filter's own :用户反馈, so both
    // can be set; with the filter at 不满意, the other two counts come out 0.
    for (int i = 0; i < kFeedback.size(); ++i) {
        q.bindText(QStringLiteral("用户反馈%1").arg(i + 2), kFeedback.at(i));
    }
    // If the statement returns no row, the counts stay at 0.
    if (q.first()) {
        for (int i = 0; i < kFeedback.size(); ++i) {
            s.counts[i] = q.integer(QStringLiteral("cc%1").arg(i + 2));
        }
    }
    return s;
}

QList<GridColumn> OrderQuery::orderColumns() {
    // Amount columns share an 80-wide cell and a plain sum footer.
    auto money = [](const QString& field) {
        return GridColumn(field, field, CellKind::Money, 80).withFooter(ColumnFooter::sum());
    };
    // The arguments are field, title, kind and width. Text footers label the sums that follow them
    // on the footer row; 送货时间 appears under the title 工作用时, which kNote explains.
    return {GridColumn(QStringLiteral("单据编号"), QStringLiteral("单据编号"), CellKind::Text, 110)
                .withFooter(ColumnFooter::text(QStringLiteral("定单合计："))),
            GridColumn(QStringLiteral("购物日期"), QStringLiteral("购物日期"), CellKind::Date, 90)
                .withFooter(ColumnFooter::count(QStringLiteral("#"))),
            GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), CellKind::Text, 70),
            GridColumn(QStringLiteral("餐台号"), QStringLiteral("餐台号"), CellKind::Text, 60),
            GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 90),
            GridColumn(QStringLiteral("份数"), QStringLiteral("份数"), CellKind::Number, 50)
                .withFooter(ColumnFooter::sum()),
            GridColumn(QStringLiteral("区域"), QStringLiteral("区域"), CellKind::Text, 80)
                .withFooter(ColumnFooter::text(QStringLiteral("应收合计："))),
            GridColumn(QStringLiteral("送货时间"), QStringLiteral("工作用时"), CellKind::Text, 60),
            GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), CellKind::Money, 90)
                .withFooter(ColumnFooter::sum(QStringLiteral("#.##元"))),
            GridColumn(QStringLiteral("实付货款"), QStringLiteral("实付货款"), CellKind::Money, 90)
                .withFooter(ColumnFooter::sum(QStringLiteral("#.##元"))),
            GridColumn(QStringLiteral("配送工"), QStringLiteral("工作人员"), CellKind::Text, 80)
                .withFooter(ColumnFooter::text(QStringLiteral("提成合计："))),
            money(QStringLiteral("提成")),
            money(QStringLiteral("账户支付")),
            money(QStringLiteral("现金收入")),
            money(QStringLiteral("代金卷")),
            money(QStringLiteral("信用卡收取")),
            GridColumn(QStringLiteral("地址"), QStringLiteral("地址"), CellKind::Text, 200),
            GridColumn(QStringLiteral("电话"), QStringLiteral("电话"), CellKind::Text, 100),
            GridColumn(QStringLiteral("用户反馈"), QStringLiteral("用户反馈"), CellKind::Text, 70),
            GridColumn(QStringLiteral("订单状态"), QStringLiteral("订单状态"), CellKind::Text, 70)};
}

QList<GridColumn> OrderQuery::lineColumns() {
    // pageFields is derived from these fields, so a column added here also adds its field to the
    // line statement. 购物日期 has no footer because show writes N into it; 应付货款 is titled 合计, and its
    // sum sits beside the 折前合计： label of 单价.
    return {GridColumn(QStringLiteral("单据编号"), QStringLiteral("单据编号"), CellKind::Text, 110)
                .withFooter(ColumnFooter::text(QStringLiteral("订单合计："))),
            GridColumn(QStringLiteral("购物日期"), QStringLiteral("购物日期"), CellKind::Date, 90),
            GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), CellKind::Text, 70),
            GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 90),
            GridColumn(QStringLiteral("区域"), QStringLiteral("区域"), CellKind::Text, 80),
            GridColumn(QStringLiteral("送货时间"), QStringLiteral("工作用时/分钟"), CellKind::Text, 90),
            GridColumn(QStringLiteral("产品名称"), QStringLiteral("产品名称"), CellKind::Text, 130)
                .withFooter(ColumnFooter::text(QStringLiteral("点菜合计："))),
            GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Number, 50)
                .withFooter(ColumnFooter::sum()),
            GridColumn(QStringLiteral("单价"), QStringLiteral("单价"), CellKind::Money, 70)
                .withFooter(ColumnFooter::text(QStringLiteral("折前合计："))),
            GridColumn(QStringLiteral("应付货款"), QStringLiteral("合计"), CellKind::Money, 80)
                .withFooter(ColumnFooter::sum()),
            GridColumn(QStringLiteral("配送工"), QStringLiteral("工作人员"), CellKind::Text, 80)
                .withFooter(ColumnFooter::text(QStringLiteral("提成合计："))),
            GridColumn(QStringLiteral("提成"), QStringLiteral("提成"), CellKind::Money, 60)
                .withFooter(ColumnFooter::sum()),
            GridColumn(QStringLiteral("地址"), QStringLiteral("地址"), CellKind::Text, 200),
            GridColumn(QStringLiteral("电话"), QStringLiteral("电话"), CellKind::Text, 100),
            GridColumn(QStringLiteral("用户反馈"), QStringLiteral("用户反馈"), CellKind::Text, 70),
            GridColumn(QStringLiteral("发货时间"), QStringLiteral("发货时间"), CellKind::Text, 130),
            GridColumn(QStringLiteral("收款时间"), QStringLiteral("收款时间"), CellKind::Text, 130)};
}

SatisfactionShares OrderQuery::show(Database& db, const OrderQueryFilter& filter, GridModel& lines,
                                    GridModel& orders) {
    lines.setQuery(OrderQuery::lines(db, filter));
    // The grouping finishes before the first order shows: the footers come from the rows read.
    orders.setReadsWholeResult(true);
    orders.setQuery(OrderQuery::orders(db, filter));
    // Because the whole result was read, the totals' row count covers every order row, not only
    // those fetched so far; it is N for the footer and the shares.
    const qint64 n = orders.totals().rowCount();
    // The footer is found by kLineOrderCountField, the column lineColumns leaves without a footer
    // of its own.
    lines.setFooterText(lines.columnOf(kLineOrderCountField), QString::number(n));
    // The shares run last because they divide by the N counted above.
    return shares(db, filter, n);
}

QString OrderQuery::periodText(const OrderQueryFilter& filter) {
    // Only when both ends are set; one end alone gives no subtitle, just as filterClauses then
    // adds no time clause.
    if (!filter.hasPeriod()) {
        return QString();
    }
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    return QStringLiteral("从") + filter.from->toString(format) + QStringLiteral("到") +
           filter.to->toString(format);
}

ListReportData OrderQuery::orderPrint(Database& db, const OrderQueryFilter& filter) {
    ListReportData d;
    d.title = kOrderPrintTitle;
    d.subtitle = periodText(filter);
    // Each print column has a title and a relative width; its title can differ from the field it
    // shows, as 联系电话 is filled from 电话.
    d.columns = {{QStringLiteral("单据编号"), 1.3},     {QStringLiteral("购物日期"), 1.1},
                 {QStringLiteral("客户姓名"), 1.1},     {QStringLiteral("联系电话"), 1.3},
                 {QStringLiteral("应付货款"), 1, true}, {QStringLiteral("配送工"), 0.9},
                 {QStringLiteral("用户反馈"), 0.9}};
    // The same grouped statement as the order page, executed here and read forward in its
    // order-number order.
    Query q = orders(db, filter);
    q.exec();
    while (q.next()) {
        // Each row follows the column list position by position: the day without its time, the
        // amount with two decimals.
        d.rows << QStringList{q.text(QStringLiteral("单据编号")),
                              dayText(q.dateTime(QStringLiteral("购物日期"))),
                              q.text(QStringLiteral("客户姓名")),
                              q.text(QStringLiteral("电话")),
                              q.money(QStringLiteral("应付货款")).toString(2),
                              q.text(QStringLiteral("配送工")),
                              q.text(QStringLiteral("用户反馈"))};
    }
    return d;
}

ListReportData OrderQuery::linePrint(Database& db, const OrderQueryFilter& filter) {
    ListReportData d;
    d.title = kLinePrintTitle;
    d.subtitle = periodText(filter);
    // 菜品名称, 份数 and 金额 are filled from 产品名称, 数量 and 应付货款.
    d.columns = {{QStringLiteral("单据编号"), 1.3},   {QStringLiteral("购物日期"), 1.1},
                 {QStringLiteral("客户姓名"), 1.1},   {QStringLiteral("菜品名称"), 1.5},
                 {QStringLiteral("份数"), 0.6, true}, {QStringLiteral("单价"), 0.8, true},
                 {QStringLiteral("金额"), 0.9, true}};
    // The pageFields statement holds every field read below, because each one is shown in
    // lineColumns.
    Query q = lines(db, filter);
    q.exec();
    while (q.next()) {
        d.rows << QStringList{q.text(QStringLiteral("单据编号")),
                              dayText(q.dateTime(QStringLiteral("购物日期"))),
                              q.text(QStringLiteral("客户姓名")),
                              q.text(QStringLiteral("产品名称")),
                              CellFormat::display(CellKind::Number, q.value(QStringLiteral("数量"))),
                              q.money(QStringLiteral("单价")).toString(2),
                              q.money(QStringLiteral("应付货款")).toString(2)};
    }
    return d;
}

QString OrderQuery::caption(Sheet sheet) {
    // Any sheet other than Records is the dish sheet.
    return sheet == Sheet::Records ? QStringLiteral("订单销售记录") : QStringLiteral("菜品统计");
}

QStringList OrderQuery::sheetFields(Sheet sheet) {
    const QStringList& all = lineFields();
    // Records drop the first field and dishes the last: with fields F0..F19, Records writes
    // F1..F19 and Dishes F0..F18, both with 19 titles.
    return sheet == Sheet::Records ? all.mid(1) : all.first(all.size() - 1);
}

ExportResult OrderQuery::exportLines(Database& db, const OrderQueryFilter& filter, Sheet sheet,
                                     const QString& path, int rowLimit) {
    ExportResult out;
    // The column kinds are indexed by the same positions as the selected fields, since lineFields
    // lists the schema's columns in order.
    const std::vector<ColumnDef>& table = Schema::table(kLineTable)->columns;
    // Records leave out the first field, dishes the last; the statement selects every field in order.
    const int first = sheet == Sheet::Records ? 1 : 0;
    const QStringList titles = sheetFields(sheet);
    // The loop below reads positions first to first+count-1 of each row; with 20 fields, Records
    // reads 1..19 and Dishes 0..18.
    const int count = int(titles.size());

    // Every field is selected whatever the sheet, so a value's position in a row equals its
    // column's position in the schema.
    Query statement = lines(db, filter, lineFields());
    // Forward-only and released as a bare QSqlQuery, the rows are read once and not kept, which
    // keeps memory flat over a long period.
    statement.setForwardOnly(true);
    statement.exec();
    QSqlQuery rows = statement.release();

    // The order number in the first column goes in as text, so it keeps its leading zeros without the
    // apostrophe a spreadsheet program would need when it is given numbers cell by cell.
    SheetWriter writer(path, caption(sheet), titles);
    out.path = writer.path();
    // A file that cannot be opened ends the export with the writer's error and path; no row is
    // read.
    if (!writer.isOpen()) {
        out.error = writer.error();
        return out;
    }
    // Columns 0 to count-1 all get width 12.
    writer.setColumnWidth(0, count - 1, 12);
    QList<SheetCell> cells;
    bool tooMany = false;
    while (rows.next()) {
        // Checked before each row is added, so exactly rowLimit rows are written and only a
        // further row sets tooMany; with rowLimit 2, a third line stops the loop.
        if (writer.rows() == rowLimit) {
            tooMany = true;
            break;
        }
        // The cell list is reused from row to row and cleared each time.
        cells.clear();
        for (int c = first; c < first + count; ++c) {
            cells << sheetCell(rows.value(c), table[std::size_t(c)]);
        }
        writer.addRow(cells);
    }
    // A sheet cut short would pass for the whole list.
    writer.finish(
        rows, out,
        tooMany ? QStringLiteral("记录超过一张工作表能容纳的 %1 行，请缩小查询范围后再导出").arg(rowLimit)
                : QString());
    return out;
}

}  // namespace lanze
