/*
 * Computes the day's figures and the item chart from 产品销售开票, where one order spans several rows
 * that share its 单据编号. Order counts wrap a grouped select in count(*) so that each order counts
 * once, and the sums run on the server. texts() then formats the seven figures for the panel.
 */
#include "board/TodayStatistics.h"

#include "board/BoardQuery.h"
#include "core/db/Query.h"

namespace lanze {

namespace {
// The panel shows how many orders a grouped statement lists; the server counts them instead of
// sending every order number across.
qint64 countGroups(Query& q) {
    // No row at all counts as zero.
    q.exec();
    return q.next() ? q.integer(QStringLiteral("cc")) : 0;
}

QString wrapCount(const QString& grouped) {
    // The grouped select becomes a single row: with three orders listed, cc is 3. The derived
    // table needs the alias a.
    return QStringLiteral("select count(*) as cc from (") + grouped + QStringLiteral(") a");
}
}  // namespace

// Panel order is orders, portions rounded to a whole number (12.6 gives 13), dispatched,
// undispatched, takings, outstanding, then credit bills.
QStringList TodayFigures::texts() const {
    return {
        QStringLiteral("%1  次").arg(orders),
        QStringLiteral("%1  份").arg(qRound64(portions)),
        QStringLiteral("%1  次").arg(workDone),
        QStringLiteral("%1  次").arg(workOpen),
        // Amounts as plain currency text: "12", "38.75", never "12.00".
        takings.toPlainString() + QStringLiteral("  元"),
        outstanding.toPlainString() + QStringLiteral("  元"),
        QStringLiteral("%1  张").arg(creditBills),
    };
}

TodayFigures TodayStatistics::compute(Database& db, const QDate& businessDay) {
    const QString rq = QStringLiteral("rq");
    TodayFigures f;
    {
        Query q(db, wrapCount(QStringLiteral(
                        "select 单据编号 from 产品销售开票 where 购物日期=:rq group by 单据编号")));
        q.bindDate(rq, businessDay);
        f.orders = countGroups(q);
    }
    {
        Query q(db, QStringLiteral("select sum(数量) as cc from 产品销售开票 where 购物日期=:rq"));
        q.bindDate(rq, businessDay);
        // No row gives 0 portions.
        f.portions = q.first() ? q.number(QStringLiteral("cc")) : 0;
    }
    const QString byDispatch = wrapCount(QStringLiteral(
        "select 单据编号 from 产品销售开票 where 购物日期=:rq and 发货完毕=:发货完毕 group by 单据编号"));
    // One statement runs twice: 发货完毕 true fills workDone and false fills workOpen.
    for (bool dispatched : {true, false}) {
        Query q(db, byDispatch);
        q.bindDate(rq, businessDay).bindYesNo(QStringLiteral("发货完毕"), dispatched);
        (dispatched ? f.workDone : f.workOpen) = countGroups(q);
    }
    // Each order once (its amount repeats on every line); credit bills are settled later and a null
    // payment kind fails the inequality, so neither counts as money taken or owed today.
    const QString money = QStringLiteral(
        "select sum(折后金额) as cc from (select 单据编号,折后金额 from 产品销售开票 where 购物日期=:rq and "
        "交款完毕=:交款完毕 and 收款方式<>:收款方式 group by 单据编号,折后金额) a");
    // paid true fills takings and false fills outstanding; no row leaves an empty Money. An order
    // of three lines that each carry 折后金额 38.75 groups to one row and adds 38.75 once.
    for (bool paid : {true, false}) {
        Query q(db, money);
        q.bindDate(rq, businessDay)
            .bindYesNo(QStringLiteral("交款完毕"), paid)
            .bindText(QStringLiteral("收款方式"), kCreditBill);
        (paid ? f.takings : f.outstanding) = q.first() ? q.money(QStringLiteral("cc")) : Money();
    }
    {
        Query q(db, wrapCount(QStringLiteral("select 单据编号 from 产品销售开票 where 购物日期=:rq and "
                                             "收款方式=:收款方式 group by 单据编号")));
        // Credit bills are counted here by order, although the money sums above leave them out.
        q.bindDate(rq, businessDay).bindText(QStringLiteral("收款方式"), kCreditBill);
        f.creditBills = countGroups(q);
    }
    return f;
}

QList<ItemQuantity> TodayStatistics::itemChart(Database& db, const QDate& calendarToday, DayPart part) {
    // Spans calendarToday to the next day, narrowed by the day part's clause, and lists items in
    // the dialect's display order of their names.
    QString sql = QStringLiteral(
        "select 产品名称,sum(数量) as 数量 from 产品销售开票 where 购物日期 between :sj1 and :sj2");
    sql += BoardQuery::dayPartClause(part) + QStringLiteral(" group by 产品名称 order by ") +
           db.dialect().displayOrder(QStringLiteral("产品名称"));
    Query q(db, sql);
    q.bindDate(QStringLiteral("sj1"), calendarToday)
        .bindDate(QStringLiteral("sj2"), calendarToday.addDays(1));
    q.exec();
    QList<ItemQuantity> bars;
    while (q.next()) {
        bars.append({q.text(QStringLiteral("产品名称")), q.number(QStringLiteral("数量"))});
    }
    return bars;
}

}  // namespace lanze
