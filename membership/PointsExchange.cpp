#include "membership/PointsExchange.h"

#include <algorithm>
#include <cmath>

#include "core/db/Transaction.h"

namespace lanze {

namespace {

// Far below the smallest points any shop shows, far above the error of adding up earned points.
constexpr double kPointsTolerance = 1e-6;

PointsHolder holderFrom(const Query& q) {
    PointsHolder h;
    h.id = q.integer(QStringLiteral("id"));
    h.type = q.text(QStringLiteral("客户类型"));
    h.manualCode = q.text(QStringLiteral("手工编码"));
    h.name = q.text(QStringLiteral("客户姓名"));
    h.company = q.text(QStringLiteral("客户单位"));
    h.address = q.text(QStringLiteral("联系地址"));
    h.phone = q.text(QStringLiteral("联系电话"));
    h.points = q.isNull(QStringLiteral("积分")) ? 0 : q.number(QStringLiteral("积分"));
    return h;
}

ExchangeOutcome refused(const QString& message) {
    ExchangeOutcome o;
    o.message = message;
    return o;
}

}  // namespace

NumberReading<double> PointsExchange::readPoints(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        return {std::nullopt, kNotANumber};
    }
    if (v < 0) {
        return {std::nullopt, kNegative};
    }
    return {v, QString()};
}

std::vector<PointsHolder> PointsExchange::byManualCode(Database& db, const QString& code, int limit) {
    Query q(db, QStringLiteral("select * from 客户资料 where 手工编码=:手工编码 order by id"));
    q.bindText(QStringLiteral("手工编码"), code);
    q.exec();
    std::vector<PointsHolder> found;
    while (int(found.size()) < limit && q.next()) {
        found.push_back(holderFrom(q));
    }
    return found;
}

std::optional<PointsHolder> PointsExchange::byId(Database& db, qint64 id) {
    Query q(db, QStringLiteral("select * from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), id);
    if (!q.first()) {
        return std::nullopt;
    }
    return holderFrom(q);
}

QStringList PointsExchange::giftNames(Database& db) {
    Query q(db, QStringLiteral("select 商品名称 from 积分兑换商品 order by ") + db.dialect().rowIdColumn());
    q.exec();
    QStringList names;
    while (q.next()) {
        names << q.text(QStringLiteral("商品名称"));
    }
    return names;
}

std::optional<double> PointsExchange::giftPoints(Database& db, const QString& gift) {
    Query q(db, QStringLiteral("select 兑换积分 from 积分兑换商品 where 商品名称=:商品名称 order by ") +
                    db.dialect().rowIdColumn());
    q.bindText(QStringLiteral("商品名称"), gift);
    if (!q.first() || q.isNull(QStringLiteral("兑换积分"))) {
        return std::nullopt;
    }
    return q.number(QStringLiteral("兑换积分"));
}

ExchangeOutcome PointsExchange::exchange(Database& db, const ExchangeRequest& request) {
    if (request.customerId <= 0) {
        return refused(kNoCustomer);
    }
    if (!request.priceLocked && (request.points < 0 || !std::isfinite(request.points))) {
        return refused(kNegative);
    }
    // Two stations exchanging for one customer take turns from reading the points to the commit: the
    // second one reads what the first one left.
    Transaction tx(db, Transaction::Lock::Exclusive);
    Query customer(
        db, QStringLiteral("select 客户姓名,积分 from 客户资料 where id=:id") + db.dialect().lockRowSuffix());
    customer.bindInteger(QStringLiteral("id"), request.customerId);
    if (!customer.first()) {
        return refused(kCustomerGone);
    }
    const QString name = customer.text(QStringLiteral("客户姓名"));
    const double available =
        customer.isNull(QStringLiteral("积分")) ? 0 : customer.number(QStringLiteral("积分"));
    double points = request.points;
    if (request.priceLocked) {
        const std::optional<double> price = giftPoints(db, request.gift);
        if (!price) {
            return refused(kNoSuchGift);
        }
        points = *price;
    }
    // Points are earned as amount ÷ rule and add up in binary fractions: 99.99999999999999 is shown
    // as 100 and pays for a gift of 100, taking the points to exactly 0, never below.
    if (available + kPointsTolerance < points) {
        return refused(kShort);
    }
    const double left = std::max(0.0, available - points);
    Query(db, QStringLiteral("insert into 积分兑换记录 (客户编号,客户姓名,兑换日期,兑换礼品,兑换积分,备注) "
                             "values (:客户编号,:客户姓名,:兑换日期,:兑换礼品,:兑换积分,:备注)"))
        .bindText(QStringLiteral("客户编号"), QString::number(request.customerId))
        .bindText(QStringLiteral("客户姓名"), name)
        .bindDate(QStringLiteral("兑换日期"), request.date)
        .bindText(QStringLiteral("兑换礼品"), request.gift)
        .bindNumber(QStringLiteral("兑换积分"), points)
        .bindText(QStringLiteral("备注"), request.remark)
        .exec();
    // The row is locked and every other exchange waits for this one: what is left can be written as is.
    Query(db, QStringLiteral("update 客户资料 set 积分=:积分 where id=:id"))
        .bindNumber(QStringLiteral("积分"), left)
        .bindInteger(QStringLiteral("id"), request.customerId)
        .exec();
    tx.commit();
    ExchangeOutcome o;
    o.done = true;
    o.message = kDone;
    o.pointsTaken = points;
    o.pointsLeft = left;
    return o;
}

TableRows ExchangeHistory::rows(Database& db) {
    return TableRows::byRowId(db, QStringLiteral("积分兑换记录"));
}

Query ExchangeHistory::statement(Database& db, const ExchangeFilter& filter) {
    QString sql = rows(db).listSql() + QStringLiteral(" where 1=1");
    if (filter.days) {
        // Up to the start of the day after the end date: the whole end day counts.
        sql += QStringLiteral(" and 兑换日期>=:sj1 and 兑换日期<:sj2");
    }
    if (filter.name) {
        sql += QStringLiteral(" and 客户姓名=:客户姓名");
    }
    if (filter.gift) {
        sql += QStringLiteral(" and 兑换礼品=:兑换礼品");
    }
    sql += QStringLiteral(" order by 兑换日期,") + db.dialect().rowIdColumn();
    Query q(db, sql);
    if (filter.days) {
        q.bindDate(QStringLiteral("sj1"), filter.days->first);
        q.bindDate(QStringLiteral("sj2"), filter.days->second.addDays(1));
    }
    if (filter.name) {
        q.bindText(QStringLiteral("客户姓名"), *filter.name);
    }
    if (filter.gift) {
        q.bindText(QStringLiteral("兑换礼品"), *filter.gift);
    }
    return q;
}

void ExchangeHistory::remove(Database& db, const RowIdentity& record) {
    // Under the exclusive lock two stations deleting the same record cannot both give its points back:
    // the second finds the record gone.
    Transaction tx(db, Transaction::Lock::Exclusive);
    TableRows table = rows(db);
    const std::optional<RowValues> values = table.read(record);
    if (!values) {
        throw RowChangedElsewhere();
    }
    table.remove(record);
    bool isId = false;
    const qint64 customer = values->text(QStringLiteral("客户编号")).toLongLong(&isId);
    if (isId) {
        Query(db, QStringLiteral("update 客户资料 set 积分=coalesce(积分,0)+:积分 where id=:id"))
            .bindNumber(QStringLiteral("积分"), values->number(QStringLiteral("兑换积分")))
            .bindInteger(QStringLiteral("id"), customer)
            .exec();
    }
    tx.commit();
}

TableRows ExchangeGifts::rows(Database& db) {
    return TableRows::byRowId(db, QStringLiteral("积分兑换商品"));
}

QString ExchangeGifts::listSql(Database& db) {
    return rows(db).listSql(QStringLiteral(" order by 兑换积分,") + db.dialect().rowIdColumn());
}

}  // namespace lanze
