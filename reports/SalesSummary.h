#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "board/TodayStatistics.h"
#include "core/grid/GridColumn.h"
#include "core/report/ListReport.h"
#include "core/sheets/SheetWriter.h"
#include "core/types/Money.h"

namespace lanze {

class Database;
class GridModel;
class Query;

// One day's takings: the business day and the orders' amounts, each order once.
struct DayTotal {
    QDate day;
    Money amount;
    bool operator==(const DayTotal&) const = default;
};

// 业务汇总查询 and 日销售汇总查询: what sold and what came in over a period, read-only. Every line of
// the period counts, whatever its payment, dispatch or order type; deleted orders have left the table.
class SalesSummary {
  public:
    static inline const QString kItemCaption = QStringLiteral("业务汇总查询");
    static inline const QString kDayCaption = QStringLiteral("日销售汇总查询");
    static inline const QString kChartTitle = QStringLiteral("销售量图");
    static inline const QString kTakingsTitle = QStringLiteral("每日营业额");
    static inline const QString kItemPrintTitle = QStringLiteral("菜品销售汇总");
    static inline const QString kDayPrintTitle = QStringLiteral("日销售汇总");
    static inline const QString kItemSheet = QStringLiteral("项目销售汇总");
    static inline const QString kDaySheet = QStringLiteral("每日销售汇总");

    // Quantity per item over the entry times from..to (both included), largest first.
    static Query items(Database& db, const QDateTime& from, const QDateTime& to);
    // Takings per business day over the business days from..to (both included), in day order: each
    // order's amount once however many lines it has.
    static Query days(Database& db, const QDate& from, const QDate& to);
    // Takings per business day of the orders entered from..to, the line chart beside the item bars.
    static QList<DayTotal> takingsOfEntries(Database& db, const QDateTime& from, const QDateTime& to);

    static QList<GridColumn> itemColumns();
    static QList<GridColumn> dayColumns();

    // 查询 as the windows run it: the statement read whole into the grid (its footers from those rows)
    // and the rows handed back for the chart, the print and the spreadsheet.
    static QList<ItemQuantity> showItems(Database& db, const QDateTime& from, const QDateTime& to,
                                         GridModel& grid);
    static QList<DayTotal> showDays(Database& db, const QDate& from, const QDate& to, GridModel& grid);

    // Every day of from..to, those without takings at 0: a line over the period has no gaps.
    static QList<DayTotal> everyDay(const QList<DayTotal>& totals, const QDate& from, const QDate& to);
    // The takings line of a period of entry times, by business day as the orders were booked: from the
    // earlier of the first day and the first takings (an order entered after midnight inside the
    // extension hours belongs to the day before) to the later of the period's last day and the last
    // takings. A period ending at 00:00 ends the day before: that day has no entry time in it.
    static QList<DayTotal> takingsLine(const QList<DayTotal>& takings, const QDateTime& from,
                                       const QDateTime& to);

    // "从2026-12-01到2026-12-02": the second title line of both prints (dates only).
    static QString periodText(const QDate& from, const QDate& to);
    static ListReportData itemPrint(const QList<ItemQuantity>& rows, const QDate& from, const QDate& to);
    static ListReportData dayPrint(const QList<DayTotal>& rows, const QDate& from, const QDate& to);

    // The spreadsheets: a title row of the grids' captions, then one row per result row.
    static ExportResult exportItems(const QList<ItemQuantity>& rows, const QString& path);
    static ExportResult exportDays(const QList<DayTotal>& rows, const QString& path);
};

}  // namespace lanze
