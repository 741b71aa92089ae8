#pragma once

#include <QDateTime>
#include <QString>

#include "core/report/ReportData.h"
#include "membership/AccountTopUp.h"

namespace lanze {

// The membership-card receipt printed after a top-up from the store folder's template.
class MemberCardReceipt {
  public:
    static inline const QString kTemplate = QStringLiteral("会员卡办卡收据.frf");

    // What the template asks for: the card, the customer, the amount (paid and credited alike), the
    // shop's name and the time of the top-up.
    static VariableMap variables(const AccountHolder& holder, Money amount, const QString& storeName,
                                 const QDateTime& at);
};

}  // namespace lanze
