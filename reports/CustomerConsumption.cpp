/*
 * Builds the customer consumption queries over 产品销售开票: a list with one row per order, and a total
 * per customer. Both use the same optional filters. filterClauses appends one " and …" clause for
 * each set filter member to a statement that ends in "where 1=1". bindFilter then binds exactly
 * the parameters those clauses name, so the two are always called together on the same filter.
 * showOrders runs the order list into a grid and writes the average per order into the footer of
 * the 电话 column. orderPrint turns the grid's fully fetched rows into a landscape list print.
 */
#include "reports/CustomerConsumption.h"

#include "core/db/Database.h"
#include "core/db/DayRange.h"
#include "core/db/Query.h"
#include "core/grid/GridModel.h"
#include "core/grid/GridTotals.h"

namespace lanze {

namespace {

// Each clause starts with " and ", so the result only fits after an existing condition such as
// "where 1=1". With no member set it returns an empty string and the statement is left unfiltered.
// The name and phone clauses use the operator the dialect returns from caseInsensitiveLike.
QString filterClauses(const Dialect& dialect, const ConsumptionFilter& f) {
    QString sql;
    // The day condition text comes from DayRange; its parameters are bound by DayRange::bind in
    // bindFilter.
    if (f.days) {
        sql += DayRange::condition(QStringLiteral("购物日期"));
    }
    if (f.name) {
        sql +=
            QStringLiteral(" and 客户姓名 ") + dialect.caseInsensitiveLike() + QStringLiteral(" :客户姓名");
    }
    if (f.phone) {
        sql += QStringLiteral(" and 电话 ") + dialect.caseInsensitiveLike() + QStringLiteral(" :电话");
    }
    return sql;
}

// Binds only the parameters that filterClauses added for the same filter, so both must be given
// the same ConsumptionFilter.
void bindFilter(Query& q, const ConsumptionFilter& f) {
    if (f.days) {
        DayRange::bind(q, *f.days);
    }
    if (f.name) {
        // Wraps the text in % on both sides so it matches anywhere in the field: a name of 王
        // matches both 王芳 and 小王.
        q.bindText(QStringLiteral("客户姓名"), QLatin1Char('%') + *f.name + QLatin1Char('%'));
    }
    if (f.phone) {
        q.bindText(QStringLiteral("电话"), QLatin1Char('%') + *f.phone + QLatin1Char('%'));
    }
}

// The order grid's column whose footer showOrders fills with the average per order, and whose cell
// orderPrint prints under 联系电话. The field itself is 电话.
const QString kAverageField = QStringLiteral("电话");

}  // namespace

// The group by lists every selected column except 提成. An order whose lines all carry the same 折后金额
// therefore folds into one row: its amount appears once as 应付货款 and 提成 is the sum over its lines.
Query CustomerConsumption::orders(Database& db, const ConsumptionFilter& filter) {
    Query q(db,
            QStringLiteral("select 客户编号,用户反馈,单据编号,购物日期,时间,客户姓名,区域,地址,电话,"
                           "折后金额 as 应付货款,sum(提成) as 提成 from 产品销售开票 where 1=1") +
                filterClauses(db.dialect(), filter) +
                QStringLiteral(" group by 单据编号,购物日期,时间,客户姓名,区域,地址,电话,用户反馈,客户编号,"
                               "折后金额 order by 单据编号"));
    bindFilter(q, filter);
    return q;
}

// Each column gives field, caption, cell kind and width. The footers place the label 应付款合计: beside
// the 应付货款 sum and 平均每单消费: beside the 电话 column, whose footer text showOrders supplies.
QList<GridColumn> CustomerConsumption::orderColumns() {
    return {GridColumn(QStringLiteral("单据编号"), QStringLiteral("单据编号"), CellKind::Text, 120),
            GridColumn(QStringLiteral("购物日期"), QStringLiteral("购物日期"), CellKind::Date, 100)
                .withFooter(ColumnFooter::text(QStringLiteral("应付款合计:"))),
            GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), CellKind::Money, 100)
                .withFooter(ColumnFooter::sum(QStringLiteral("#.##元"))),
            GridColumn(QStringLiteral("客户编号"), QStringLiteral("客户编号"), CellKind::Text, 80),
            GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 90),
            GridColumn(QStringLiteral("区域"), QStringLiteral("区域"), CellKind::Text, 80),
            GridColumn(QStringLiteral("地址"), QStringLiteral("地址"), CellKind::Text, 200)
                .withFooter(ColumnFooter::text(QStringLiteral("平均每单消费:"))),
            GridColumn(kAverageField, QStringLiteral("电话"), CellKind::Text, 110),
            GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), CellKind::Text, 70),
            GridColumn(QStringLiteral("用户反馈"), QStringLiteral("用户反馈"), CellKind::Text, 80)};
}

void CustomerConsumption::showOrders(Database& db, const ConsumptionFilter& filter, GridModel& grid) {
    // Reads the whole result so the totals below cover every row of the query.
    grid.setReadsWholeResult(true);
    grid.setQuery(orders(db, filter));
    const GridTotals& totals = grid.totals();
    // Average = sum ÷ order count: 3 orders totalling 90.00 give 30.00元. With no rows the footer
    // shows an empty Money instead of dividing by zero.
    const qint64 n = totals.rowCount();
    const Money sum = totals.moneySum(grid.columnOf(QStringLiteral("应付货款")));
    grid.setFooterText(grid.columnOf(kAverageField),
                       ColumnFooter::formatSum(QStringLiteral("#.##元"), n > 0 ? sum / double(n) : Money()));
}

ListReportData CustomerConsumption::orderPrint(GridModel& grid) {
    ListReportData d;
    d.title = kPrintTitle;
    d.landscape = true;
    d.columns = {{QStringLiteral("购物日期"), 1},   {QStringLiteral("单据编号"), 1.2},
                 {QStringLiteral("客户编号"), 0.8}, {QStringLiteral("应付货款"), 0.9, true},
                 {QStringLiteral("联系电话"), 1.2}, {QStringLiteral("客户姓名"), 1},
                 {QStringLiteral("联系地址"), 2.2}};
    // Fetches all remaining rows first so the loop prints every order, not only those the grid has
    // loaded.
    grid.fetchAll();
    // Looks cells up by field name, so the print does not depend on the grid's column order.
    const auto cell = [&grid](int row, const QString& field) {
        return grid.rawValue(row, grid.columnOf(field));
    };
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Cells follow the order of d.columns: the date cut to yyyy-MM-dd, the amount with two
        // decimals, the 电话 cell under 联系电话 and 地址 under 联系地址.
        d.rows << QStringList{Query::toDateTime(cell(r, QStringLiteral("购物日期")))
                                  .date()
                                  .toString(QStringLiteral("yyyy-MM-dd")),
                              Query::toText(cell(r, QStringLiteral("单据编号"))),
                              Query::toText(cell(r, QStringLiteral("客户编号"))),
                              Query::toMoney(cell(r, QStringLiteral("应付货款"))).toString(2),
                              Query::toText(cell(r, kAverageField)),
                              Query::toText(cell(r, QStringLiteral("客户姓名"))),
                              Query::toText(cell(r, QStringLiteral("地址")))};
    }
    return d;
}

// Uses three levels of grouping. The innermost groups by order, so an order with several lines
// counts its 折后金额 once. Level a sums those amounts per name and id, and b lets atLeast compare
// against the summed amount. Example: a customer with orders of 30 and 50, where the first order
// has two lines, gets 80, not 110.
Query CustomerConsumption::totals(Database& db, const ConsumptionFilter& filter,
                                  std::optional<Money> atLeast) {
    // Works on a copy, so clearing phone leaves the caller's filter unchanged.
    ConsumptionFilter f = filter;
    f.phone.reset();  // the totals window has no phone box
    Query q(
        db,
        QStringLiteral("select * from (select 客户姓名,客户编号,sum(应付货款) as 应付货款 from (select "
                       "客户编号,客户姓名,折后金额 as 应付货款,单据编号 from 产品销售开票 where 1=1") +
            filterClauses(db.dialect(), f) +
            QStringLiteral(" group by 客户姓名,客户编号,单据编号,折后金额) a group by 客户姓名,客户编号) b "
                           "where 1=1") +
            (atLeast ? QStringLiteral(" and 应付货款>=:应付货款") : QString()) +
            QStringLiteral(" order by 应付货款 desc,客户编号"));
    bindFilter(q, f);
    // The amount is bound only when its clause was added to the statement.
    if (atLeast) {
        q.bindMoney(QStringLiteral("应付货款"), *atLeast);
    }
    return q;
}

// The per-customer grid: id, name, and the spent amount with its sum in the footer.
QList<GridColumn> CustomerConsumption::totalsColumns() {
    return {GridColumn(QStringLiteral("客户编号"), QStringLiteral("客户编号"), CellKind::Text, 100),
            GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 120),
            GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), CellKind::Money, 120)
                .withFooter(ColumnFooter::sum(QStringLiteral("#.##元")))};
}

}  // namespace lanze
