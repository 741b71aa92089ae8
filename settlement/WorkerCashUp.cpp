/*
 * Gathers one worker's dispatched orders of a business day from the sales lines and sorts each
 * collected order's money into the cash-up buckets, then renders a CashUp as text lines. read()
 * keeps only the first row it meets for each order, since the order-level columns repeat on every
 * line of an order; slipLines() only formats a CashUp already read and touches no database.
 */
#include "settlement/WorkerCashUp.h"

#include <QSet>
#include <QStringList>

#include "core/db/Query.h"

namespace lanze {

CashUp WorkerCashUp::read(Database& db, const QString& worker, const QDate& businessDay) {
    // Only lines carried by this worker, of this business day and marked dispatched are read,
    // sorted by time, order number and id, which is the order the slip lists them in.
    Query q(db,
            QStringLiteral(
                "select 单据编号,时间,客户姓名,地址,折后金额,交款完毕,收款方式,现金收入,"
                "代金卷,信用卡收取,账户支付,收款时间,签单人姓名 from 产品销售开票 where 配送工=:配送工 and "
                "购物日期=:day and 发货完毕=:yes order by 时间, 单据编号, id"));
    q.bindText(QStringLiteral("配送工"), worker)
        .bindDate(QStringLiteral("day"), businessDay)
        .bindYesNo(QStringLiteral("yes"), true)
        .exec();
    CashUp c;
    c.worker = worker;
    c.day = businessDay;
    QSet<QString> seen;
    while (q.next()) {
        const QString order = q.text(QStringLiteral("单据编号"));
        if (seen.contains(order)) {
            continue;  // the order-level columns repeat on every line
        }
        seen.insert(order);
        CarriedOrder o;
        o.order = order;
        o.time = q.text(QStringLiteral("时间"));
        o.customer = q.text(QStringLiteral("客户姓名"));
        o.address = q.text(QStringLiteral("地址"));
        o.amount = q.money(QStringLiteral("折后金额"));
        o.paid = q.yesNo(QStringLiteral("交款完毕"));
        o.payKind = q.text(QStringLiteral("收款方式"));
        // These three amounts count toward otherwisePaid only for an order that reaches the last
        // branch below, a collection stamped by a window and paid in neither credit nor account
        // form.
        const Money others = q.money(QStringLiteral("代金卷")) + q.money(QStringLiteral("信用卡收取")) +
                             q.money(QStringLiteral("账户支付"));
        if (!o.paid) {
            // An unpaid order adds its whole after-discount amount to outstanding and is not
            // counted in paidCount.
            c.outstanding += o.amount;
        } else {
            ++c.paidCount;
            // A credit bill stays one after the counter settles it (收款方式 then reads 现金 or 联合结账,
            // 现金收入 the amount): that money reached the counter, never the worker's bag. Only a
            // collection window stamps 收款时间; an order paid without one was paid when it was taken.
            if (o.payKind == QStringLiteral("签单") || !q.text(QStringLiteral("签单人姓名")).isEmpty()) {
                c.signedFor += o.amount;
            } else if (q.text(QStringLiteral("收款时间")).isEmpty()) {
                c.paidAtEntry += o.amount;
            } else if (o.payKind == QStringLiteral("帐户支付")) {
                c.otherwisePaid += o.amount;
            } else {
                // Only this branch fills the order's cash; for every other kind it stays an empty
                // Money, and here only 现金收入 goes into the bag, not the whole 折后金额.
                o.cash = q.money(QStringLiteral("现金收入"));
                c.cashToHandIn += o.cash;
                c.otherwisePaid += others;
            }
        }
        c.orders.push_back(o);
    }
    return c;
}

QStringList WorkerCashUp::slipLines(const CashUp& c) {
    QStringList lines;
    // Worker and day first, one line per order, then the counts and the five totals in a fixed
    // order.
    lines << QStringLiteral("送餐员：") + c.worker;
    lines << QStringLiteral("营业日：") + c.day.toString(QStringLiteral("yyyy-MM-dd"));
    for (const CarriedOrder& o : c.orders) {
        lines << QStringLiteral("%1 %2 %3元 %4")
                     .arg(o.order, o.time, o.amount.toString(2),
                          o.paid ? (o.payKind.isEmpty() ? QStringLiteral("已收款") : o.payKind)
                                 : QStringLiteral("未收款"));
    }
    // Both counts are of distinct orders, not of lines.
    lines << QStringLiteral("送餐单数：%1  已收款：%2").arg(c.orders.size()).arg(c.paidCount);
    lines << QStringLiteral("应交现金：") + c.cashToHandIn.toString(2) + QStringLiteral("元");
    lines << QStringLiteral("签单金额：") + c.signedFor.toString(2) + QStringLiteral("元");
    lines << QStringLiteral("开单已收：") + c.paidAtEntry.toString(2) + QStringLiteral("元");
    lines << QStringLiteral("其他支付：") + c.otherwisePaid.toString(2) + QStringLiteral("元");
    lines << QStringLiteral("未收金额：") + c.outstanding.toString(2) + QStringLiteral("元");
    return lines;
}

}  // namespace lanze
