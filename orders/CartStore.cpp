/*
 * Keeps one header row per order window's cart in 购物车表头: key, station, caller number, customer,
 * opening time and call details. The cart's lines stay in 销售临时表 under 时间 equal to the key. open()
 * makes the key and stores the header, and setCall and setCustomer change it while the window
 * runs. leftovers(), adopt() and discard() deal with a station's carts that no window holds.
 * closeSaved removes the header and lines once the order is saved.
 */
#include "orders/CartStore.h"

#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "orders/CartKey.h"

namespace lanze {

namespace {
CartHeader headerFrom(const Query& q) {
    CartHeader h;
    h.key = q.text(QStringLiteral("购物车"));
    h.station = q.text(QStringLiteral("工作站"));
    h.callerNumber = q.text(QStringLiteral("来电号码"));
    h.customerId = q.text(QStringLiteral("客户编号"));
    // The time is parsed with the same Dialect format that store() writes; text that does not fit
    // gives an invalid QDateTime.
    h.openedAt = QDateTime::fromString(q.text(QStringLiteral("开单时间")), Dialect::dateTimeFormat());
    h.call.openingMode = q.text(QStringLiteral("开单方式"));
    h.call.caption = q.text(QStringLiteral("窗口标题"));
    h.call.historyId = q.integer(QStringLiteral("来电编号"));
    h.call.recordingFile = q.text(QStringLiteral("录音文件"));
    return h;
}

// A header's call columns, bound for an insert or an update.
void bindCall(Query& q, const CartCall& call) {
    q.bindText(QStringLiteral("开单方式"), call.openingMode)
        .bindText(QStringLiteral("窗口标题"), call.caption)
        .bindText(QStringLiteral("录音文件"), call.recordingFile);
    // A history id of 0 or less is stored as null.
    if (call.historyId > 0) {
        q.bindInteger(QStringLiteral("来电编号"), call.historyId);
    } else {
        q.bindNull(QStringLiteral("来电编号"));
    }
}

void addLineTotals(Database& db, CartHeader& h) {
    // Lines are counted by key alone, so every line tagged with this key is counted.
    Query q(db, QStringLiteral("select count(*) as n, sum(应付货款) as je from 销售临时表 where 时间=:时间"));
    q.bindText(QStringLiteral("时间"), h.key);
    q.first();
    h.lines = q.integer(QStringLiteral("n"));
    h.amount = q.money(QStringLiteral("je"));
}
}  // namespace

QString CartStore::open(Database& db, const QString& station, const QString& callerNumber,
                        const QString& customerId, const CartCall& call) {
    // Each call draws a new key, so reopening a window never reuses an earlier cart's lines.
    const QString key = CartKey::make(station);
    store(db, key, station, callerNumber, customerId, call);
    return key;
}

void CartStore::store(Database& db, const QString& key, const QString& station, const QString& callerNumber,
                      const QString& customerId, const CartCall& call) {
    Query q(db, QStringLiteral(
                    "insert into 购物车表头 (购物车,工作站,来电号码,客户编号,开单时间,开单方式,窗口标题,"
                    "来电编号,录音文件) values (:购物车,:工作站,:来电号码,:客户编号,:开单时间,:开单方式,"
                    ":窗口标题,:来电编号,:录音文件)"));
    q.bindText(QStringLiteral("购物车"), key)
        .bindText(QStringLiteral("工作站"), station)
        .bindText(QStringLiteral("来电号码"), callerNumber)
        .bindText(QStringLiteral("客户编号"), customerId)
        .bindText(QStringLiteral("开单时间"),
                  QDateTime::currentDateTime().toString(Dialect::dateTimeFormat()));
    bindCall(q, call);
    q.exec();
}

void CartStore::setCall(Database& db, const QString& key, const CartCall& call) {
    Query q(db,
            QStringLiteral("update 购物车表头 set 开单方式=:开单方式,窗口标题=:窗口标题,来电编号=:来电编号,"
                           "录音文件=:录音文件 where 购物车=:购物车"));
    bindCall(q, call);
    // Only the call columns change; the station, caller and customer stay as stored.
    q.bindText(QStringLiteral("购物车"), key).exec();
}

void CartStore::setCustomer(Database& db, const QString& key, const QString& customerId) {
    Query(db, QStringLiteral("update 购物车表头 set 客户编号=:客户编号 where 购物车=:购物车"))
        .bindText(QStringLiteral("客户编号"), customerId)
        .bindText(QStringLiteral("购物车"), key)
        .exec();
}

std::vector<CartHeader> CartStore::leftovers(Database& db, const QString& station,
                                             const QStringList& openKeys) {
    // Every header is read, and the select is finished, before the per-header queries and deletes
    // run. Ordering is oldest first, with ties broken by key.
    std::vector<CartHeader> all;
    {
        Query q(db,
                QStringLiteral("select * from 购物车表头 where 工作站=:工作站 order by 开单时间, 购物车"));
        q.bindText(QStringLiteral("工作站"), station);
        q.exec();
        while (q.next()) {
            CartHeader h = headerFrom(q);
            // Carts of windows open now are neither offered nor deleted.
            if (!openKeys.contains(h.key)) {
                all.push_back(h);
            }
        }
    }
    std::vector<CartHeader> out;
    for (CartHeader& h : all) {
        addLineTotals(db, h);
        if (h.lines > 0) {
            out.push_back(h);
        } else {
            // A header whose cart has no lines is deleted rather than offered.
            Query(db, QStringLiteral("delete from 购物车表头 where 购物车=:购物车 and 工作站=:工作站"))
                .bindText(QStringLiteral("购物车"), h.key)
                .bindText(QStringLiteral("工作站"), station)
                .exec();
        }
    }
    return out;
}

std::optional<CartHeader> CartStore::adopt(Database& db, const QString& station, const QString& key) {
    // Only this station's header is returned, with its line count and total.
    Query q(db, QStringLiteral("select * from 购物车表头 where 购物车=:购物车 and 工作站=:工作站"));
    q.bindText(QStringLiteral("购物车"), key).bindText(QStringLiteral("工作站"), station);
    if (!q.first()) {
        return std::nullopt;
    }
    CartHeader h = headerFrom(q);
    addLineTotals(db, h);
    return h;
}

bool CartStore::discard(Database& db, const QString& station, const QString& key) {
    Transaction tx(db);
    Query header(db, QStringLiteral("delete from 购物车表头 where 购物车=:购物车 and 工作站=:工作站"));
    header.bindText(QStringLiteral("购物车"), key).bindText(QStringLiteral("工作站"), station).exec();
    // The lines are deleted only after the header delete has matched this station's row.
    if (header.rowsAffected() < 1) {
        return false;  // not this station's cart: its lines stay where they are
    }
    Query(db, QStringLiteral("delete from 销售临时表 where 时间=:时间"))
        .bindText(QStringLiteral("时间"), key)
        .exec();
    tx.commit();
    return true;
}

void CartStore::renameStation(Database& db, const QString& from, const QString& to) {
    // Moves every header to the new name, so a later leftovers() under that name finds them.
    Query(db, QStringLiteral("update 购物车表头 set 工作站=:新 where 工作站=:旧"))
        .bindText(QStringLiteral("新"), to)
        .bindText(QStringLiteral("旧"), from)
        .exec();
}

qint64 CartStore::closeSaved(Database& db, const QString& key) {
    // Unlike discard, there is no station condition. The return value is the number of lines
    // deleted.
    Query(db, QStringLiteral("delete from 购物车表头 where 购物车=:购物车"))
        .bindText(QStringLiteral("购物车"), key)
        .exec();
    Query lines(db, QStringLiteral("delete from 销售临时表 where 时间=:时间"));
    lines.bindText(QStringLiteral("时间"), key).exec();
    return lines.rowsAffected();
}

}  // namespace lanze
