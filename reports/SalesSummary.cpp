/*
 * Produces the sales summaries over 产品销售开票: item quantities by entry time, and takings per
 * business day with each order's 折后金额 counted once. The show methods run a query into a grid,
 * fetch it whole and copy the rows back as ItemQuantity or DayTotal lists. Those lists then feed
 * everyDay and takingsLine for a chart line without gaps, as well as the prints and the
 * spreadsheet exports. The grid and whatever is printed or exported therefore come from the same
 * rows.
 */
#include "reports/SalesSummary.h"

#include <QHash>
#include <algorithm>

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/grid/CellFormat.h"
#include "core/grid/GridModel.h"

namespace lanze {

namespace {

QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Formats a quantity as the grid displays number cells, so the print matches the screen.
QString quantityText(double quantity) {
    return CellFormat::display(CellKind::Number, quantity);
}

// Opens the sheet, writes the rows and closes it, and always reports the writer's path. If opening
// fails it returns at once with the error and no rows. A failed close keeps the counted rows but
// also records the error.
ExportResult writeSheet(const QString& path, const QString& caption, const QStringList& titles,
                        const QList<QList<SheetCell>>& rows) {
    ExportResult out;
    SheetWriter writer(path, caption, titles);
    out.path = writer.path();
    if (!writer.isOpen()) {
        out.error = writer.error();
        return out;
    }
    // Sets columns 0 to titles.size()-1 to width 16; two titles set columns 0 and 1.
    writer.setColumnWidth(0, int(titles.size()) - 1, 16);
    for (const QList<SheetCell>& row : rows) {
        writer.addRow(row);
    }
    out.rows = writer.rows();
    if (!writer.close()) {
        out.error = writer.error();
    }
    return out;
}

// The takings per business day of the lines whose period column lies between :sj1 and :sj2, each
// order's amount once.
Query takingsPerDay(Database& db, const QString& periodColumn) {
    // The inner select groups by day, order and amount, so an order's several lines give one row.
    // The outer sum then adds each order's amount once per 购物日期. Parameters are left to the caller
    // because the period column is a date in one use and a date-time in the other.
    return Query(
        db, QStringLiteral("select 购物日期,sum(折后金额) as 销售金额 from (select 购物日期,折后金额 from "
                           "产品销售开票 where ") +
                periodColumn +
                QStringLiteral(" between :sj1 and :sj2 group by 购物日期,单据编号,折后金额) a group by "
                               "a.购物日期 order by a.购物日期"));
}

}  // namespace

// Sums 数量 per 产品名称 for entry times in :sj1..:sj2; between includes both ends.
Query SalesSummary::items(Database& db, const QDateTime& from, const QDateTime& to) {
    // Items of equal quantity in the order a reader looks them up, so the list and the bars never
    // change places between two runs.
    Query q(db, QStringLiteral("select a.* from (select 产品名称,sum(数量) as 数量 from 产品销售开票 "
                               "where 开单日期时间 between :sj1 and :sj2 group by 产品名称) a "
                               "order by a.数量 desc,") +
                    db.dialect().displayOrder(QStringLiteral("a.产品名称")));
    q.bindDateTime(QStringLiteral("sj1"), from).bindDateTime(QStringLiteral("sj2"), to);
    return q;
}

// Filters on the business day 购物日期, so the bounds are bound as dates.
Query SalesSummary::days(Database& db, const QDate& from, const QDate& to) {
    Query q = takingsPerDay(db, QStringLiteral("购物日期"));
    q.bindDate(QStringLiteral("sj1"), from).bindDate(QStringLiteral("sj2"), to);
    return q;
}

// Uses the same statement as days but filters on the entry time 开单日期时间. It still groups by
// business day, so an order entered after midnight adds to the earlier day it was booked to. The
// rows go straight into a list, not a grid.
QList<DayTotal> SalesSummary::takingsOfEntries(Database& db, const QDateTime& from, const QDateTime& to) {
    Query q = takingsPerDay(db, QStringLiteral("开单日期时间"));
    q.bindDateTime(QStringLiteral("sj1"), from).bindDateTime(QStringLiteral("sj2"), to);
    q.exec();
    QList<DayTotal> out;
    while (q.next()) {
        out.append({q.date(QStringLiteral("购物日期")), q.money(QStringLiteral("销售金额"))});
    }
    return out;
}

QList<GridColumn> SalesSummary::itemColumns() {
    return {GridColumn(QStringLiteral("产品名称"), QStringLiteral("项目名称"), CellKind::Text, 200),
            GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Number, 90)
                .withFooter(ColumnFooter::sum())};
}

QList<GridColumn> SalesSummary::dayColumns() {
    return {GridColumn(QStringLiteral("购物日期"), QStringLiteral("购物日期"), CellKind::Date, 120),
            GridColumn(QStringLiteral("销售金额"), QStringLiteral("销售金额"), CellKind::Money, 120)
                .withFooter(ColumnFooter::sum())};
}

QList<ItemQuantity> SalesSummary::showItems(Database& db, const QDateTime& from, const QDateTime& to,
                                            GridModel& grid) {
    grid.setReadsWholeResult(true);
    grid.setQuery(items(db, from, to));
    grid.fetchAll();
    QList<ItemQuantity> out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Column 0 is 产品名称 and column 1 is 数量, in the order of the select a.*.
        out.append({Query::toText(grid.rawValue(r, 0)), grid.rawValue(r, 1).toDouble()});
    }
    return out;
}

QList<DayTotal> SalesSummary::showDays(Database& db, const QDate& from, const QDate& to, GridModel& grid) {
    grid.setReadsWholeResult(true);
    grid.setQuery(days(db, from, to));
    grid.fetchAll();
    QList<DayTotal> out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Column 0 is the business day and column 1 the summed takings, as selected by
        // takingsPerDay.
        out.append({Query::toDateTime(grid.rawValue(r, 0)).date(), Query::toMoney(grid.rawValue(r, 1))});
    }
    return out;
}

// Merges entries for the same day first: 10 and 5 on one day give 15. It then walks day by day
// from from to to inclusive, and a day with no entry gets Money(). An invalid from, or a from
// after to, gives an empty list.
QList<DayTotal> SalesSummary::everyDay(const QList<DayTotal>& totals, const QDate& from, const QDate& to) {
    QHash<QDate, Money> byDay;
    for (const DayTotal& t : totals) {
        byDay[t.day] += t.amount;
    }
    QList<DayTotal> out;
    for (QDate d = from; d.isValid() && d <= to; d = d.addDays(1)) {
        out.append({d, byDay.value(d)});
    }
    return out;
}

QList<DayTotal> SalesSummary::takingsLine(const QList<DayTotal>& takings, const QDateTime& from,
                                          const QDateTime& to) {
    QDate first = from.date();
    // A period ending exactly at 00:00 on a later day ends on the day before. From 08:00 on day 1
    // to 00:00 on day 3 gives a last day of day 2. A to of 00:00 on the same day as from keeps
    // that day.
    QDate last = to.time() == QTime(0, 0) && to.date() > from.date() ? to.date().addDays(-1) : to.date();
    // Widens the range to cover every valid takings day, so a business day before from still
    // appears on the line. Invalid days are skipped and do not move the range.
    for (const DayTotal& t : takings) {
        if (!t.day.isValid()) {
            continue;
        }
        first = std::min(first, t.day);
        last = std::max(last, t.day);
    }
    return everyDay(takings, first, last);
}

// Uses dates only; the times of a date-time period are not shown.
QString SalesSummary::periodText(const QDate& from, const QDate& to) {
    return QStringLiteral("从") + dayText(from) + QStringLiteral("到") + dayText(to);
}

ListReportData SalesSummary::itemPrint(const QList<ItemQuantity>& rows, const QDate& from, const QDate& to) {
    ListReportData d;
    d.title = kItemPrintTitle;
    d.subtitle = periodText(from, to);
    d.columns = {{QStringLiteral("菜品名称"), 2}, {QStringLiteral("份数"), 1, true}};
    for (const ItemQuantity& r : rows) {
        d.rows << QStringList{r.item, quantityText(r.quantity)};
    }
    return d;
}

ListReportData SalesSummary::dayPrint(const QList<DayTotal>& rows, const QDate& from, const QDate& to) {
    ListReportData d;
    d.title = kDayPrintTitle;
    d.subtitle = periodText(from, to);
    d.columns = {{QStringLiteral("日    期"), 1.5}, {QStringLiteral("金额"), 1, true}};
    // The footer total is summed from the rows as printed, so it equals the printed amounts added
    // up.
    Money total;
    for (const DayTotal& r : rows) {
        d.rows << QStringList{dayText(r.day), r.amount.toString(2)};
        total += r.amount;
    }
    d.footer = QStringList{QStringLiteral("合计金额"), total.toString(2)};
    return d;
}

ExportResult SalesSummary::exportItems(const QList<ItemQuantity>& rows, const QString& path) {
    QList<QList<SheetCell>> cells;
    for (const ItemQuantity& r : rows) {
        // Each row holds the item name as text and the quantity as a number cell.
        cells.append({r.item, r.quantity});
    }
    return writeSheet(path, kItemSheet, {QStringLiteral("项目名称"), QStringLiteral("数量")}, cells);
}

ExportResult SalesSummary::exportDays(const QList<DayTotal>& rows, const QString& path) {
    QList<QList<SheetCell>> cells;
    for (const DayTotal& r : rows) {
        // Each row holds the day as yyyy-MM-dd text and the amount as a number.
        cells.append({dayText(r.day), r.amount.toDouble()});
    }
    return writeSheet(path, kDaySheet, {QStringLiteral("购物日期"), QStringLiteral("销售金额")}, cells);
}

}  // namespace lanze
