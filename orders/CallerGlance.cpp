#include "orders/CallerGlance.h"

#include "core/db/Query.h"
#include "customers/CustomerPick.h"

namespace lanze {

QString CallerGlance::warning() const {
    QStringList w;
    if (blacklisted) {
        w << kBlacklisted;
    }
    if (poorCredit) {
        w << kPoorCredit;
    }
    return w.join(QStringLiteral("，"));
}

CallerGlance CallerGlance::of(Database& db, const PickedCustomer& customer, const QDate& today) {
    CallerGlance g;
    g.blacklisted = customer.blacklisted;
    g.poorCredit = customer.creditLevel == QStringLiteral("差");
    // Orders keep the customer's number as text; the counts and favourites come from the indexes that
    // lead with 客户编号 and hold what they add up.
    const QString bh = QString::number(customer.id);

    {
        Query q(db, QStringLiteral(
                        "select count(*) as n, sum(je) as total from (select 单据编号, max(折后金额) as je "
                        "from 产品销售开票 where 客户编号=:bh group by 单据编号) o"));
        q.bindText(QStringLiteral("bh"), bh);
        q.first();
        g.orders = q.integer(QStringLiteral("n"));
        if (g.orders > 0) {
            g.averageAmount = q.money(QStringLiteral("total")) / double(g.orders);
        }
    }
    if (g.orders == 0) {
        return g;
    }
    // The customer's newest order, as the panel read it with the customer: its lines carry the header.
    g.lastOrder = customer.lastOrder;
    {
        // Found by its number alone (a handful of lines) and checked for the customer here: with the
        // customer in the statement the embedded engine walks all of a regular's lines instead.
        Query q(db, QStringLiteral("select 产品名称,数量,购物日期,折后金额,配送工,客户编号 from 产品销售开票 "
                                   "where 单据编号=:单据编号 order by id"));
        q.bindText(QStringLiteral("单据编号"), g.lastOrder).exec();
        while (q.next()) {
            if (q.text(QStringLiteral("客户编号")) != bh) {
                continue;
            }
            if (g.lastItems.isEmpty()) {
                g.lastDate = q.date(QStringLiteral("购物日期"));
                g.lastAmount = q.money(QStringLiteral("折后金额"));
                g.lastWorker = q.text(QStringLiteral("配送工"));
            }
            g.lastItems << q.text(QStringLiteral("产品名称")) + QStringLiteral("×") +
                               QString::number(q.number(QStringLiteral("数量")));
        }
        if (g.lastDate.isValid()) {
            g.daysSinceLast = g.lastDate.daysTo(today);
        }
    }
    {
        Query q(db, QStringLiteral("select 产品名称, sum(数量) as sl from 产品销售开票 where 客户编号=:bh "
                                   "group by 产品名称 order by sl desc, 产品名称 limit 5"));
        q.bindText(QStringLiteral("bh"), bh).exec();
        while (q.next()) {
            g.favourites.push_back({q.text(QStringLiteral("产品名称")), q.number(QStringLiteral("sl"))});
        }
    }
    g.lastDeliveryWorker = g.lastWorker;
    if (g.lastDeliveryWorker.isEmpty()) {
        Query q(db, QStringLiteral("select 配送工 from 产品销售开票 where 客户编号=:bh and 配送工<>'' "
                                   "order by id desc limit 1"));
        q.bindText(QStringLiteral("bh"), bh);
        if (q.first()) {
            g.lastDeliveryWorker = q.text(QStringLiteral("配送工"));
        }
    }
    return g;
}

}  // namespace lanze
