#pragma once

#include <QString>
#include <optional>

#include "core/types/Money.h"

namespace lanze {

class Database;

// The customer's counters a collection changes (积分, 购物金额, 购物次数, 帐户余额), by the 客户编号 an
// order carries. An order without a registered customer (walk-in, or the customer since deleted)
// changes no counter.
class CustomerCredit {
  public:
    CustomerCredit(Database& db, const QString& customerId);

    static QString name(Database& db, const QString& customerId);

    bool known() const { return id_.has_value(); }
    // The stored value; 0 without a record.
    Money balance() const;
    // The stored value as the record holds it; nothing when the order's customer has no record.
    std::optional<Money> storedBalance() const;
    // One more purchase of this amount and these points.
    void credit(Money amount, double points);
    // A payment from the stored value.
    void takeFromBalance(Money amount);
    // A purchase taken back, as a refund takes it: one purchase of this amount off the counters, the
    // points off unless there are none to take (a credit bill keeps the points it earned), and what was
    // paid from the stored value back on the balance.
    void reverse(Money amount, std::optional<double> points, Money toBalance);

  private:
    Database& db_;
    std::optional<qint64> id_;
};

}  // namespace lanze
