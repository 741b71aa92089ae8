/*
 * Fills the variables the membership-card receipt template reads from the topped-up customer, the
 * amount, the store's name and the time of the top-up.
 */
#include "membership/MemberCardReceipt.h"

#include "core/db/Dialect.h"

namespace lanze {

VariableMap MemberCardReceipt::variables(const AccountHolder& holder, Money amount, const QString& storeName,
                                         const QDateTime& at) {
    VariableMap v;
    v.set(QStringLiteral("会员卡类型"), holder.type);
    v.set(QStringLiteral("会员卡号"), holder.cardNumber);
    v.set(QStringLiteral("支付金额"), amount.toString(2));
    v.set(QStringLiteral("入卡金额"), amount.toString(2));
    v.set(QStringLiteral("客户姓名"), holder.name);
    v.set(QStringLiteral("联系电话"), holder.phone);
    v.set(QStringLiteral("联系地址"), holder.address);
    v.set(QStringLiteral("公司名称"), storeName);
    // The time is written in the database dialect's date-time format, not in a locale format.
    v.set(QStringLiteral("办理时间"), at.toString(Dialect::dateTimeFormat()));
    return v;
}

}  // namespace lanze
