#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/types/Money.h"

namespace lanze {

class Database;
struct PickedCustomer;

// The caller at a glance, beside the customer panel: what the operator needs to know about a known
// caller before the first word, from a few queries on the customer's order lines.
struct CallerGlance {
    struct Favourite {
        QString item;
        double quantity = 0;
    };

    qint64 orders = 0;    // number of orders
    Money averageAmount;  // mean 折后金额 per order
    // The last order; empty when the customer never ordered.
    QString lastOrder;
    QDate lastDate;
    QStringList lastItems;  // item + "×" + quantity, in the order's line order
    Money lastAmount;
    QString lastWorker;  // 配送工 of the last order
    std::optional<qint64> daysSinceLast;
    std::vector<Favourite> favourites;  // the five items ordered most, by quantity
    QString lastDeliveryWorker;         // the newest order that had a delivery worker
    bool blacklisted = false;
    bool poorCredit = false;  // 信用等级 "差"

    // The warning the panel must not let pass unseen; empty when there is none.
    QString warning() const;
    static inline const QString kBlacklisted = QStringLiteral("黑名单客户");
    static inline const QString kPoorCredit = QStringLiteral("信用等级：差");

    // customer as the panel's lookup (CustomerPick::read) gives it, with its newest order. Throws DbError.
    static CallerGlance of(Database& db, const PickedCustomer& customer, const QDate& today);
};

}  // namespace lanze
