#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/grid/GridColumn.h"
#include "core/report/ListReport.h"
#include "core/sheets/SheetWriter.h"

namespace lanze {

class Database;
class GridModel;
class Query;

// The filters of 订单查询, each one in force only when its tick box is: an unset member adds no clause.
struct OrderQueryFilter {
    // 时间从: both ends of the period of entry (开单日期时间), both included.
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    std::optional<QString> worker;        // 配送工, as stored
    std::optional<QString> region;        // 区域, as stored
    std::optional<QString> satisfaction;  // 用户反馈: 非常满意, 基本满意 or 不满意
    std::optional<QString> qq;            // QQ, the whole number
    std::optional<QString> address;       // any part of 地址

    bool hasPeriod() const { return from.has_value() && to.has_value(); }
    // What the window shows on opening: from today 00:00 to tomorrow 00:00.
    static OrderQueryFilter defaultPeriod(const QDate& today);
};

// The satisfaction result line of a query.
struct SatisfactionShares {
    qint64 orders = 0;             // N: the rows of the order list
    qint64 counts[3] = {0, 0, 0};  // orders per feedback value, in kFeedback order
    QString line() const;          // "满意程度：非常满意：…%" or the no-data text
};

// 订单查询: orders and their lines over any period, by the filters above, with their totals, the
// customers' satisfaction shares, two printed lists and two spreadsheets. It reads and never writes.
//
// Every order type appears (delivery, dine-in, counter): no clause on 订单类型. The order list groups the
// lines by the order-level columns, so an order whose lines disagree on one of them (a line changed by
// hand, say) makes more than one row and counts more than once in N; the shares divide by that N.
class OrderQuery {
  public:
    static inline const QString kCaption = QStringLiteral("订单查询");
    static inline const QString kNote = QStringLiteral("名词解释：工作用时=收款时间-发货时间");
    static inline const QString kNoData = QStringLiteral("没有符合条件的数据！！");
    static inline const QStringList kFeedback = {QStringLiteral("非常满意"), QStringLiteral("基本满意"),
                                                 QStringLiteral("不满意")};
    static inline const QString kOrderPrintTitle = QStringLiteral("订单销售查询");
    static inline const QString kLinePrintTitle = QStringLiteral("菜品销售查询");

    // Every field of the order lines in the table's order, as the spreadsheets write them.
    static const QStringList& lineFields();
    // The fields the page 按服务项目 and the line print show, in the table's order: a month of lines
    // crosses from the server in a third of the time it takes with every field.
    static const QStringList& pageFields();

    // The line list (page 按服务项目, the line print) with pageFields(), not yet executed, in the order
    // of entry.
    static Query lines(Database& db, const OrderQueryFilter& filter);
    // The order list (page 按订单, the order print): one row per order and set of order-level values.
    static Query orders(Database& db, const OrderQueryFilter& filter);
    // The orders of each feedback value among those the filters select, over N (the order list's rows):
    // one pass over the lines counts the three values.
    static SatisfactionShares shares(Database& db, const OrderQueryFilter& filter, qint64 orderCount);

    // The grids' columns with their titles and footers. The line page's 购物日期 footer is N, which the
    // window writes in once the order list has been read (kLineOrderCountField).
    static QList<GridColumn> orderColumns();
    static QList<GridColumn> lineColumns();
    static inline const QString kLineOrderCountField = QStringLiteral("购物日期");
    // 查询 as the window runs it: the line list into lines, the order list read whole into orders, N
    // written into the lines' footer; the shares over that N come back.
    static SatisfactionShares show(Database& db, const OrderQueryFilter& filter, GridModel& lines,
                                   GridModel& orders);

    // The second title line of both prints: the period when the time filter is on, else empty.
    static QString periodText(const OrderQueryFilter& filter);
    // 订单打印 and 服务项目打印: A4 portrait, one row per order and per line.
    static ListReportData orderPrint(Database& db, const OrderQueryFilter& filter);
    static ListReportData linePrint(Database& db, const OrderQueryFilter& filter);

    // The two spreadsheets of the line list.
    enum class Sheet {
        Records,  // 导出到EXCEL of the filter bar: "订单销售记录", every field but the first (id)
        Dishes    // 导出到EXCEL of the page 按服务项目: "菜品统计", every field but the last
    };
    static QString caption(Sheet sheet);
    static QStringList sheetFields(Sheet sheet);
    // The most rows a worksheet holds below its title row.
    static constexpr int kSheetRowLimit = 1048575;
    // Writes the line list to path row by row (constant memory); the result says why when it could not.
    // More lines than a worksheet holds (rowLimit) is such a failure, never a sheet silently cut short.
    static ExportResult exportLines(Database& db, const OrderQueryFilter& filter, Sheet sheet,
                                    const QString& path, int rowLimit = kSheetRowLimit);

  private:
    // The line list with the given fields, each one of lineFields(): they are written into the statement.
    static Query lines(Database& db, const OrderQueryFilter& filter, const QStringList& fields);
};

}  // namespace lanze
