#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/grid/GridColumn.h"
#include "core/report/ListReport.h"

namespace lanze {

class Database;
class Query;

// Which time the bands count by: the time an order line was taken (时间, "HH:mm:ss" text) or the
// time it was delivered (送餐时间, a date-time whose time of day is compared).
enum class BandKind { OrderTime, DeliveryTime };

// The ticked filters of a time-band query; an unset member adds no clause.
struct BandFilter {
    std::optional<QString> region;                // 区域
    std::optional<std::pair<QDate, QDate>> days;  // 购物日期, both ends included
    std::optional<QString> worker;                // 配送工 (delivery times only)
};

// One band and its count of order lines.
struct BandCount {
    QString from;  // 时间段1
    QString to;    // 时间段2
    qint64 lines = 0;
};

// 订单时间统计 and 送餐效率统计: how many order lines fall into each band of the band table. The bands
// are the store's rows (one per hour in a new store); the counts are written into the table's 数量, where
// they stay until the next 查询 on any station.
class TimeBands {
  public:
    static inline const QString kOrderCaption = QStringLiteral("订单时间统计");
    static inline const QString kDeliveryCaption = QStringLiteral("送餐效率统计");
    static inline const QString kCountFooter = QStringLiteral("数量合计：");

    static QString table(BandKind kind);
    // Counts the lines of every band (bounds both included) and writes the counts, in one transaction;
    // returns the bands in order of 时间段1 with their counts.
    static QList<BandCount> count(Database& db, BandKind kind, const BandFilter& filter);
    // The grid's rows: 时间段 ("11:00:00-11:59:59") and 数量, as last written, in band order.
    static Query rows(Database& db, BandKind kind);
    static QList<GridColumn> columns(BandKind kind);

    // The print: "点餐时间统计" or "工作时间统计", the region and period lines, the bands and the total.
    static ListReportData print(const QList<BandCount>& bands, BandKind kind, const BandFilter& filter);
};

}  // namespace lanze
