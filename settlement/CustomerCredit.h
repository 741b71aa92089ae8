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
    Money balance() const;
    // One more purchase of this amount and these points.
    void credit(Money amount, double points);
    // A payment from the stored value.
    void takeFromBalance(Money amount);

  private:
    Database& db_;
    std::optional<qint64> id_;
};

}  // namespace lanze
