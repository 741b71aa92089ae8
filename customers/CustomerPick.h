#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/types/Money.h"

namespace lanze {

class Database;

// A customer as the customer list hands it to the window that asked for one: everything the order
// windows, the consumption query and the points exchange fill from it.
struct PickedCustomer {
    qint64 id = 0;
    QString type;
    QString region;
    QString name;
    QString company;
    QString remark;
    QString manualCode;
    QString phone;
    QString qq;
    QString address;        // the default address
    QStringList addresses;  // the default address first, then the further ones
    double points = 0;
    double purchaseCount = 0;
    Money purchaseAmount;
    Money balance;
    bool blacklisted = false;
    QString creditLevel;
    std::optional<double> typeRate;  // 折扣率 of the customer's type, when the type has one
    QString lastOrder;               // 单据编号 of the customer's most recent order, or empty

    bool paysFromAccount() const { return balance > Money(); }
};

// The windows that ask the customer list for a customer, by the word the list keeps for each.
class CustomerPick {
  public:
    static inline const QString kDelivery = QStringLiteral("销售");
    static inline const QString kCall = QStringLiteral("销售2");
    static inline const QString kDineIn = QStringLiteral("堂食");
    static inline const QString kCounter = QStringLiteral("条码销售");
    static inline const QString kConsumptionQuery = QStringLiteral("客户消费查询");
    static inline const QString kPointsExchange = QStringLiteral("积分兑换");
    static inline const QString kAskerGone = QStringLiteral("要选择客户的窗口已经关闭，客户没有带入任何窗口");

    static bool isOrderWindow(const QString& mode) {
        return mode == kDelivery || mode == kCall || mode == kDineIn || mode == kCounter;
    }
    static bool isKnown(const QString& mode) {
        return isOrderWindow(mode) || mode == kConsumptionQuery || mode == kPointsExchange;
    }

    // The customer with the further addresses, the type's rate and the most recent order; nothing
    // when the customer is gone. Throws DbError.
    static std::optional<PickedCustomer> read(Database& db, qint64 id);

    // The discount rate an order window takes with the customer: the dine-in and counter windows the
    // type's rate (10, no discount, without one); the delivery and call windows the lower of the type's
    // rate and the rate they hold, keeping theirs when the type has none.
    static double discountFor(const QString& mode, std::optional<double> typeRate, double windowRate);

    // The credit level's marker: its colour name and hint; empty for no level.
    static QString creditHint(const QString& level) {
        return level.isEmpty() ? QString() : QStringLiteral("客户信用等级：") + level;
    }
    static QString creditColour(const QString& level);
};

}  // namespace lanze
