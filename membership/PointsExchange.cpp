#include "membership/PointsExchange.h"

#include <algorithm>
#include <cmath>

#include "core/db/DayRange.h"
#include "core/db/Transaction.h"

namespace lanze {

namespace {

// Far below the smallest points any shop shows, far above the error of adding up earned points.
constexpr double kPointsTolerance = 1e-6;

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

std::vector<PickedCustomer> PointsExchange::byManualCode(Database& db, const QString& code, int limit) {
    Query q(db, QStringLiteral("select id from 客户资料 where 手工编码=:手工编码 order by id"));
    q.bindText(QStringLiteral("手工编码"), code);
    q.exec();
    std::vector<qint64> ids;
    while (int(ids.size()) < limit && q.next()) {
        ids.push_back(q.integer(QStringLiteral("id")));
    }
    std::vector<PickedCustomer> found;
    for (qint64 id : ids) {
        if (std::optional<PickedCustomer> c = CustomerPick::read(db, id)) {
            found.push_back(std::move(*c));
        }
    }
    return found;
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
    const double points = request.points;
    if (request.priceLocked) {
        const std::optional<double> price = giftPoints(db, request.gift);
        if (!price) {
            return refused(kNoSuchGift);
        }
        // The operator confirmed the points shown when the gift was chosen; another station has
        // repriced the gift since: taking a different figure would surprise both of them.
        if (*price != points) {
            return refused(kPriceChanged.arg(pointsText(*price)));
        }
    }
    // Points are earned as amount ÷ rule and add up in binary fractions: 99.99999999999999 is shown
    // as 100 and pays for a gift of 100, taking the points to exactly 0, never below. What is taken
    // is what the record keeps, so deleting it gives back exactly that.
    if (available + kPointsTolerance < points) {
        return refused(kShort);
    }
    const double taken = std::min(points, available);
    Query(db, QStringLiteral("insert into 积分兑换记录 (客户编号,客户姓名,兑换日期,兑换礼品,兑换积分,备注) "
                             "values (:客户编号,:客户姓名,:兑换日期,:兑换礼品,:兑换积分,:备注)"))
        .bindText(QStringLiteral("客户编号"), QString::number(request.customerId))
        .bindText(QStringLiteral("客户姓名"), name)
        .bindDate(QStringLiteral("兑换日期"), request.date)
        .bindText(QStringLiteral("兑换礼品"), request.gift)
        .bindNumber(QStringLiteral("兑换积分"), taken)
        .bindText(QStringLiteral("备注"), request.remark)
        .exec();
    // Relative to what the row holds; the row is locked, so that is what was read above.
    Query(db, QStringLiteral("update 客户资料 set 积分=coalesce(积分,0)-:积分 where id=:id"))
        .bindNumber(QStringLiteral("积分"), taken)
        .bindInteger(QStringLiteral("id"), request.customerId)
        .exec();
    tx.commit();
    ExchangeOutcome o;
    o.done = true;
    o.message = kDone;
    o.pointsTaken = taken;
    o.pointsLeft = available - taken;
    return o;
}

TableRows ExchangeHistory::rows(Database& db) {
    return TableRows::byRowId(db, QStringLiteral("积分兑换记录"));
}

Query ExchangeHistory::statement(Database& db, const ExchangeFilter& filter) {
    QString sql = rows(db).listSql() + QStringLiteral(" where 1=1");
    if (filter.days) {
        sql += DayRange::condition(QStringLiteral("兑换日期"));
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
        DayRange::bind(q, *filter.days);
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
