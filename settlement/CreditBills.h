#pragma once

#include <QDate>
#include <QString>

#include "core/types/Money.h"
#include "settlement/Payment.h"

namespace lanze {

class Database;
class Query;

// The order of a credit bill as the settlement window shows it.
struct CreditBill {
    QString order;
    QString customerId;
    QString customerName;
    QString dispatchTime;
    Money total;  // 消费合计
    Money afterDiscount;
    Money writeOff;
    double discount = 10;  // as stored with the order, not what the window showed last time
    std::vector<PaymentLine> lines;
};

// Settling a credit bill: the customer signed for the order when it was delivered and pays later.
// The bill leaves the list once its payment kind is no longer 签单. The customer's purchase and points
// were credited when the bill was signed and are not credited again.
class CreditBills {
  public:
    static const QString kSettledElsewhere;

    // The open bills of customers whose name contains the text, over the business days from .. to:
    // one row per order line.
    static Query search(Database& db, const QString& customerName, const QDate& from, const QDate& to);
    static std::optional<CreditBill> read(Database& db, const QString& order);

    // Cash (page Cash: discount, write-off, received) or joint payment (page Joint: the four amounts
    // against the amount due). Each in one transaction; a bill settled or deleted elsewhere is refused.
    static PaymentOutcome settle(Database& db, const PaymentRequest& request);
};

}  // namespace lanze
