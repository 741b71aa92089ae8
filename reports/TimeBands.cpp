/*
 * Counts sales lines per time band, using one band table for order time and another for delivery
 * time, and stores the counts in that table's 数量 column. count reads the bands in order and counts
 * each with one reused statement under the optional region, day and worker filters. It then writes
 * all counts inside one write transaction. rows reads the stored table for the grid, and print
 * builds the list print from the counted bands.
 */
#include "reports/TimeBands.h"

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"

namespace lanze {

// OrderTime selects the order-time table; any other kind selects the delivery-time table.
QString TimeBands::table(BandKind kind) {
    return kind == BandKind::OrderTime ? QStringLiteral("点餐时间统计临时表")
                                       : QStringLiteral("送餐时间统计临时表");
}

QList<BandCount> TimeBands::count(Database& db, BandKind kind, const BandFilter& filter) {
    QList<BandCount> bands;
    {
        Query q(db, QStringLiteral("select 时间段1,时间段2 from ") + table(kind) +
                        QStringLiteral(" order by 时间段1,时间段2"));
        q.exec();
        while (q.next()) {
            bands.append({q.text(QStringLiteral("时间段1")), q.text(QStringLiteral("时间段2")), 0});
        }
    }
    // The delivery time is a date-time: its time of day is what compares with the band's texts.
    const QString time = kind == BandKind::OrderTime ? QStringLiteral("时间")
                                                     : db.dialect().timeOfDay(QStringLiteral("送餐时间"));
    // between includes both ends, so when two bands share a boundary time, a line at exactly that
    // time counts in both.
    QString sql = QStringLiteral("select count(*) as cc from 产品销售开票 where ") + time +
                  QStringLiteral(" between :sj1 and :sj2");
    if (filter.region) {
        sql += QStringLiteral(" and 区域=:区域");
    }
    if (filter.days) {
        sql += QStringLiteral(" and 购物日期 between :rq1 and :rq2");
    }
    // The worker filter applies to delivery bands only; for order-time bands it is not added.
    if (kind == BandKind::DeliveryTime && filter.worker) {
        sql += QStringLiteral(" and 配送工=:配送工");
    }
    Query counting(db, sql);
    // One statement is reused for every band, with all its parameters rebound each time. A band
    // for which no row is read keeps its count of 0.
    for (BandCount& band : bands) {
        counting.bindText(QStringLiteral("sj1"), band.from).bindText(QStringLiteral("sj2"), band.to);
        if (filter.region) {
            counting.bindText(QStringLiteral("区域"), *filter.region);
        }
        if (filter.days) {
            counting.bindDate(QStringLiteral("rq1"), filter.days->first)
                .bindDate(QStringLiteral("rq2"), filter.days->second);
        }
        if (kind == BandKind::DeliveryTime && filter.worker) {
            counting.bindText(QStringLiteral("配送工"), *filter.worker);
        }
        if (counting.first()) {
            band.lines = counting.integer(QStringLiteral("cc"));
        }
    }
    // Counting a store's years takes a while; only the writing holds the other stations' saves back.
    Transaction t(db, Transaction::Lock::Write);
    // Matches a band row by both of its ends, so only the bands just counted are updated.
    Query write(db, QStringLiteral("update ") + table(kind) +
                        QStringLiteral(" set 数量=:数量 where 时间段1=:sj1 and 时间段2=:sj2"));
    for (const BandCount& band : bands) {
        write.bindNumber(QStringLiteral("数量"), double(band.lines))
            .bindText(QStringLiteral("sj1"), band.from)
            .bindText(QStringLiteral("sj2"), band.to)
            .exec();
    }
    t.commit();
    return bands;
}

// Joins both ends with ||, so 10:00 and 10:30 show as 10:00-10:30.
Query TimeBands::rows(Database& db, BandKind kind) {
    return Query(db, QStringLiteral("select 时间段1||'-'||时间段2 as 时间段,数量 from ") + table(kind) +
                         QStringLiteral(" order by 时间段1,时间段2"));
}

QList<GridColumn> TimeBands::columns(BandKind kind) {
    return {
        GridColumn(QStringLiteral("时间段"),
                   kind == BandKind::OrderTime ? QStringLiteral("时间段") : QStringLiteral("时间段（分钟）"),
                   CellKind::Text, 180)
            .withFooter(ColumnFooter::text(kCountFooter)),
        GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Number, 90)
            .withFooter(ColumnFooter::sum())};
}

// The subtitle names the region, or 全部区域, and the day range, or 全部时间. The footer total adds up the
// band counts as printed.
ListReportData TimeBands::print(const QList<BandCount>& bands, BandKind kind, const BandFilter& filter) {
    ListReportData d;
    d.title = kind == BandKind::OrderTime ? QStringLiteral("点餐时间统计") : QStringLiteral("工作时间统计");
    const QString region =
        QStringLiteral("区域：") + (filter.region ? *filter.region : QStringLiteral("全部区域"));
    const QString period =
        filter.days ? QStringLiteral("时间：从") + filter.days->first.toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral("到") + filter.days->second.toString(QStringLiteral("yyyy-MM-dd"))
                    : QStringLiteral("时间：全部时间");
    d.subtitle = region + QStringLiteral("    ") + period;
    d.columns = {{QStringLiteral("时间段"), 2}, {QStringLiteral("数量"), 1, true}};
    qint64 total = 0;
    for (const BandCount& b : bands) {
        d.rows << QStringList{b.from + QLatin1Char('-') + b.to, QString::number(b.lines)};
        total += b.lines;
    }
    d.footer = QStringList{QStringLiteral("合计："), QString::number(total)};
    return d;
}

}  // namespace lanze
