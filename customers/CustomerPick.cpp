/*
 * Reads a picked customer from the store and supplies the rules the asking windows apply to it.
 * read gathers the customer row, its further addresses, its type's discount rate and its most
 * recent order number. discountFor and creditColour turn those values into the rate and colour a
 * window uses.
 */
#include "customers/CustomerPick.h"

#include <algorithm>

#include "core/db/Query.h"
#include "customers/CustomerRecords.h"

namespace lanze {

std::optional<PickedCustomer> CustomerPick::read(Database& db, qint64 id) {
    Query q(db, QStringLiteral("select * from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), id);
    q.exec();
    // An unknown id gives nullopt before any further query runs.
    if (!q.next()) {
        return std::nullopt;
    }
    PickedCustomer c;
    c.id = id;
    c.type = q.text(QStringLiteral("客户类型"));
    c.region = q.text(QStringLiteral("客户地区"));
    c.name = q.text(QStringLiteral("客户姓名"));
    c.company = q.text(QStringLiteral("客户单位"));
    c.remark = q.text(QStringLiteral("客户备注"));
    c.manualCode = q.text(QStringLiteral("手工编码"));
    c.phone = q.text(QStringLiteral("联系电话"));
    c.qq = q.text(QStringLiteral("QQ"));
    c.address = q.text(QStringLiteral("联系地址"));
    c.points = q.number(QStringLiteral("积分"));
    c.purchaseCount = q.number(QStringLiteral("购物次数"));
    c.purchaseAmount = q.money(QStringLiteral("购物金额"));
    c.balance = q.money(QStringLiteral("帐户余额"));
    c.blacklisted = q.text(QStringLiteral("黑名单")) == CustomerRecords::kYes;
    c.creditLevel = q.text(QStringLiteral("信用等级"));
    // The default address always comes first, even when it is empty.
    c.addresses = QStringList{c.address} + CustomerRecords::addresses(db, id);

    Query type(db, QStringLiteral("select * from 客户类型 where 客户类型=:客户类型"));
    type.bindText(QStringLiteral("客户类型"), c.type);
    type.exec();
    // A type that is not found, or a null rate, leaves typeRate empty, which discountFor reads as
    // the type having no rate.
    if (type.next() && !type.isNull(QStringLiteral("折扣率"))) {
        c.typeRate = type.number(QStringLiteral("折扣率"));
    }

    // "Most recent" means the highest id in 产品销售开票; limit 1 keeps one line, whose 单据编号 names that
    // order.
    Query last(db,
               QStringLiteral(
                   "select 单据编号 from 产品销售开票 where 客户编号=:客户编号 order by id desc limit 1"));
    // Orders keep the customer's number as text.
    last.bindText(QStringLiteral("客户编号"), QString::number(id));
    last.exec();
    if (last.next()) {
        c.lastOrder = last.text(QStringLiteral("单据编号"));
    }
    return c;
}

double CustomerPick::discountFor(const QString& mode, std::optional<double> typeRate, double windowRate) {
    if (mode == kDelivery || mode == kCall) {
        // The lower rate is the larger discount. For example, a type rate of 8 and a window rate
        // of 9.5 give 8.
        return typeRate ? std::min(*typeRate, windowRate) : windowRate;
    }
    // Every other mode, not only dine-in and counter, takes the type's rate, or 10 without one.
    return typeRate.value_or(10);
}

QString CustomerPick::creditColour(const QString& level) {
    if (level == QStringLiteral("好")) {
        return QStringLiteral("green");
    }
    if (level == QStringLiteral("差")) {
        return QStringLiteral("red");
    }
    if (level == QStringLiteral("中")) {
        return QStringLiteral("blue");
    }
    // Any other level, empty included, gets no colour.
    return QString();
}

}  // namespace lanze
