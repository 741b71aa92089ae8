/*
 * Dispatches (发货) orders in 产品销售开票: it lists orders for the dispatch windows, decides whether an
 * order may be opened, and marks orders dispatched. An order is a set of rows sharing a 单据编号.
 * Flags are read from the row with the lowest id, while updates rewrite every row of the order.
 * search builds the list SQL from the OrderSearch filters and adds a state clause before the
 * grouping; undispatched and dispatchedUnpaid supply that clause and bind its parameters.
 * markDispatched does the write, one transaction per order, queuing a WorkerNotice when asked and
 * always announcing the change to the board.
 */
#include "settlement/Dispatch.h"

#include "board/StoreChangeWatcher.h"
#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "settlement/WorkerNotice.h"

namespace lanze {

const QString Dispatch::kChooseOrder = QStringLiteral("请先选择订单单据！！");
const QString Dispatch::kAlreadyDispatched = QStringLiteral("已经发货完毕了");
const QString Dispatch::kWrongQuantity = QStringLiteral("发货数量不正确！！");

namespace {

// Ends with "where 1=1" so every filter can be appended as " and ...". 折后金额 is listed under the
// name 应付货款.
const QString kListColumns = QStringLiteral(
    "select 单据编号,配送工,客户编号,客户姓名,区域,地址,交款完毕,发货完毕,时间,电话,折后金额 as "
    "应付货款,送餐日期,"
    "送餐时间,购物日期,发货备注,录音文件 from 产品销售开票 where 1=1");
// Grouping collapses an order's rows into one list row. Since 折后金额 is part of the grouping, rows
// of one order with different 折后金额 appear as separate list rows.
const QString kListGrouping = QStringLiteral(
    " group by "
    "单据编号,配送工,客户编号,客户姓名,区域,地址,交款完毕,发货完毕,时间,电话,送餐日期,送餐时间,购物日期,"
    "发货备注,录音文件,折后金额 order by 时间");

// Is the order there, and is its first line dispatched / paid.
struct Flags {
    bool found = false;
    bool dispatched = false;
    bool paid = false;
};

// Only the lowest-id row is read; the flags of the order's other rows are not looked at.
Flags flagsOf(Database& db, const QString& order) {
    Query q(db, QStringLiteral("select 发货完毕,交款完毕 from 产品销售开票 where 单据编号=:bh order by id"));
    q.bindText(QStringLiteral("bh"), order);
    Flags f;
    if (q.first()) {
        f.found = true;
        f.dispatched = q.yesNo(QStringLiteral("发货完毕"));
        f.paid = q.yesNo(QStringLiteral("交款完毕"));
    }
    return f;
}

Query search(Database& db, const OrderSearch& s, const QString& state) {
    QString sql = kListColumns;
    // An empty region and 全部区域 both mean no region filter.
    const bool byRegion = !s.region.isEmpty() && s.region != QStringLiteral("全部区域");
    if (byRegion) {
        sql += QStringLiteral(" and 区域=:区域");
    }
    if (s.byWorker) {
        sql += QStringLiteral(" and 配送工=:配送工");
    }
    if (s.byDeliveryDate) {
        sql += QStringLiteral(" and 送餐日期 between :sj1 and :sj2");
    }
    if (s.byAddress) {
        sql += QStringLiteral(" and 地址 like :地址");
    }
    // The state clause goes after the filters and before the grouping; its parameters are bound by
    // the caller on the returned Query.
    sql += state + kListGrouping;
    Query q(db, sql);
    if (byRegion) {
        q.bindText(QStringLiteral("区域"), s.region);
    }
    if (s.byWorker) {
        q.bindText(QStringLiteral("配送工"), s.worker);
    }
    if (s.byDeliveryDate) {
        // The promised delivery date; the whole of the last day counts.
        q.bindDateTime(QStringLiteral("sj1"), QDateTime(s.from, QTime(0, 0)));
        q.bindDateTime(QStringLiteral("sj2"), QDateTime(s.to, QTime(23, 59, 59)));
    }
    if (s.byAddress) {
        q.bindText(QStringLiteral("地址"), QStringLiteral("%") + s.address + QStringLiteral("%"));
    }
    return q;
}

// One order to dispatched, in its own transaction, announced to the board.
void markDispatched(Database& db, const QString& order, const QString& worker, const QString& stamp,
                    bool single, bool notify) {
    Transaction t(db);
    const Flags f = flagsOf(db, order);
    // The two windows have always stored their own wording of the state.
    const QString status = single
                               ? (f.paid ? QStringLiteral("已发货已收款") : QStringLiteral("已发货未收款"))
                               : (f.paid ? QStringLiteral("已发货已交款") : QStringLiteral("已发货未交款"));
    // The single path also sets 已发数量 to 数量 on every row; the batch path leaves 已发数量 unchanged.
    Query u(db, single
                    ? QStringLiteral("update 产品销售开票 set 已发数量=数量,发货完毕=:wb,配送工=:配送工,"
                                     "发货时间=:发货时间,订单状态=:订单状态 where 单据编号=:单据编号")
                    : QStringLiteral("update 产品销售开票 set 配送工=:配送工,发货完毕=:wb,发货时间=:发货时间,"
                                     "订单状态=:订单状态 where 单据编号=:单据编号"));
    u.bindYesNo(QStringLiteral("wb"), true)
        .bindText(QStringLiteral("配送工"), worker)
        .bindText(QStringLiteral("发货时间"), stamp)
        .bindText(QStringLiteral("订单状态"), status)
        .bindText(QStringLiteral("单据编号"), order)
        .exec();
    // A notice is queued only when at least one row changed.
    if (notify && u.rowsAffected() > 0) {
        WorkerNotice::queue(db, order, worker);
    }
    // The board is told even when no row changed.
    notifyOrdersChanged(db);
    t.commit();
}

}  // namespace

QString Dispatch::refusalToOpen(Database& db, const QString& order) {
    // Both an empty order number and an unknown one give kChooseOrder. An empty result means the
    // order may be opened.
    if (order.isEmpty()) {
        return kChooseOrder;
    }
    const Flags f = flagsOf(db, order);
    if (!f.found) {
        return kChooseOrder;
    }
    return f.dispatched ? kAlreadyDispatched : QString();
}

std::vector<DispatchLine> Dispatch::undispatchedLines(Database& db, const QString& order) {
    // Only rows not yet dispatched are returned, in id order.
    Query q(db, QStringLiteral("select id,产品名称,数量,已发数量,客户编号,配送工 from 产品销售开票 where "
                               "单据编号=:bh and 发货完毕=:发货完毕 order by id"));
    q.bindText(QStringLiteral("bh"), order).bindYesNo(QStringLiteral("发货完毕"), false).exec();
    std::vector<DispatchLine> lines;
    while (q.next()) {
        lines.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("产品名称")),
                         q.number(QStringLiteral("数量")), q.number(QStringLiteral("已发数量")),
                         q.text(QStringLiteral("客户编号")), q.text(QStringLiteral("配送工"))});
    }
    return lines;
}

QStringList Dispatch::customerNameAndRegion(Database& db, const QString& customerId) {
    bool ok = false;
    // Returns two empty strings when the id is not a number or has no record, so callers can
    // always read entries 0 and 1.
    const qint64 id = customerId.toLongLong(&ok);
    if (!ok) {
        return {QString(), QString()};
    }
    Query q(db, QStringLiteral("select 客户姓名,客户地区 from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), id);
    if (!q.first()) {
        return {QString(), QString()};
    }
    return {q.text(QStringLiteral("客户姓名")), q.text(QStringLiteral("客户地区"))};
}

QStringList Dispatch::workers(Database& db) {
    // The dialect supplies the sort expression for names.
    Query q(db, QStringLiteral("select 姓名 from 员工列表 order by ") +
                    db.dialect().displayOrder(QStringLiteral("姓名")));
    q.exec();
    QStringList names;
    while (q.next()) {
        names << q.text(QStringLiteral("姓名"));
    }
    return names;
}

QStringList Dispatch::previousWorkers(Database& db, const QString& customerId) {
    // Workers who have delivered this customer's orders before. group by gives each name once, and
    // empty names are dropped below.
    Query q(db, QStringLiteral("select 配送工 from 产品销售开票 where 客户编号=:bh and 发货完毕=:yes "
                               "group by 配送工"));
    q.bindText(QStringLiteral("bh"), customerId).bindYesNo(QStringLiteral("yes"), true).exec();
    QStringList names;
    while (q.next()) {
        const QString n = q.text(QStringLiteral("配送工"));
        if (!n.isEmpty()) {
            names << n;
        }
    }
    return names;
}

QString Dispatch::dispatchOne(Database& db, const QString& order, const DispatchLine& current,
                              const QString& worker, const QString& stamp, bool notify) {
    // The whole order goes at once: the quantity sent is always the line's quantity, which passes
    // only while nothing of the line has gone yet.
    const double outstanding = current.quantity - current.dispatched;
    // With quantity 3: nothing sent gives outstanding 3 and passes, while 1 sent gives outstanding
    // 2 and is refused.
    if (current.quantity > outstanding) {
        return kWrongQuantity;
    }
    markDispatched(db, order, worker, stamp, true, notify);
    return QString();
}

int Dispatch::dispatchBatch(Database& db, const QStringList& orders, const QString& worker,
                            const QString& stamp, bool notify) {
    int done = 0;
    for (const QString& order : orders) {
        // Each order is marked without checking its flags; batchPrefill is where already
        // dispatched orders are turned away. Each order commits on its own, so an exception part
        // way through leaves the earlier orders dispatched.
        markDispatched(db, order, worker, stamp, false, notify);
        ++done;
    }
    return done;
}

// messages must not be null whenever any order is dispatched. Unknown orders are dropped silently
// and duplicates are kept once. For example, A, A, B with B dispatched gives A, plus one message
// about B.
QStringList Dispatch::batchPrefill(Database& db, const QStringList& orders, QStringList* messages) {
    QStringList taken;
    for (const QString& order : orders) {
        const Flags f = flagsOf(db, order);
        if (f.dispatched) {
            messages->append(order + QStringLiteral("已经发货，不能添加到成批发货内"));
        } else if (f.found && !taken.contains(order)) {
            taken.append(order);
        }
    }
    return taken;
}

Query Dispatch::undispatched(Database& db, const OrderSearch& s) {
    // wb2 is bound on the Query that search returns, after its own filters were bound.
    Query q = search(db, s, QStringLiteral(" and 发货完毕=:wb2"));
    q.bindYesNo(QStringLiteral("wb2"), false);
    return q;
}

Query Dispatch::dispatchedUnpaid(Database& db, const OrderSearch& s) {
    Query q = search(
        db, s,
        QStringLiteral(" and 交款完毕=:wb2 and 发货完毕=:发货完毕 and coalesce(收款方式,'')<>'帐户支付'"));
    q.bindYesNo(QStringLiteral("wb2"), false).bindYesNo(QStringLiteral("发货完毕"), true);
    return q;
}

Query Dispatch::listOf(Database& db, const QStringList& orders) {
    QStringList names;
    // One placeholder per order: three orders give "in (:o0,:o1,:o2)".
    for (int i = 0; i < orders.size(); ++i) {
        names << QStringLiteral(":o%1").arg(i);
    }
    // No order at all lists nothing.
    const QString in = names.isEmpty() ? QStringLiteral(" and 1=0")
                                       : QStringLiteral(" and 单据编号 in (") + names.join(QLatin1Char(',')) +
                                             QStringLiteral(")");
    Query q(db, kListColumns + in + kListGrouping);
    for (int i = 0; i < orders.size(); ++i) {
        q.bindText(QStringLiteral("o%1").arg(i), orders.at(i));
    }
    return q;
}

QString Dispatch::totalLine(int count, Money total) {
    // The total is formatted with Money::toPlainString.
    return QStringLiteral("共%1份订单，总金额：%2元").arg(count).arg(total.toPlainString());
}

}  // namespace lanze
