#pragma once

#include <QString>
#include <QStringList>

namespace lanze {

// What the main window asks of the windows its commands open. A window takes a role by deriving from
// it; the main window finds the role through the registry's typed lookup, so every call is checked by
// the compiler, and a registered window that lacks the role its command needs is reported, never
// passed over.

// A window working on one order (dispatch, payment, refund, ...): handed the order before it opens.
// It answers false when it will not open on that order, having told the operator why.
class OrderTaking {
  public:
    virtual bool takeOrder(const QString& order) = 0;
    // The same, saying which list the order was taken from: a window whose rule differs for the dine-in
    // list (whose orders are stored as dispatched) takes this one; the others need not.
    virtual bool takeOrderFromList(const QString& order, bool /*fromDineIn*/) { return takeOrder(order); }

  protected:
    ~OrderTaking() = default;
};

// A window working on several orders at once: handed the board's selection before it opens.
class BatchOrderTaking {
  public:
    virtual void takeOrders(const QStringList& orders) = 0;

  protected:
    ~BatchOrderTaking() = default;
};

// An order window opened for a new order: it clears what the last order left (printing off, deleting
// on, panels shown) before it opens.
class NewOrderPreparing {
  public:
    virtual void prepareNewOrder() = 0;

  protected:
    ~NewOrderPreparing() = default;
};

// The delivery order window as the customer list's "直接开单" opens it: prepared for a new order, the
// customer loaded into its panel (its type's rate against the window's), then shown modally.
class CustomerOrderOpening {
  public:
    virtual void openForCustomer(qint64 customerId) = 0;

  protected:
    ~CustomerOrderOpening() = default;
};

// The customer list: opened from the menu, it forgets the search another window set for it.
class PresetSearchClearing {
  public:
    virtual void clearPresetSearch() = 0;

  protected:
    ~PresetSearchClearing() = default;
};

// The data maintenance window, opened on its backup or on its restore page.
class BackupRestoreModes {
  public:
    virtual void backupMode() = 0;
    virtual void restoreMode() = 0;

  protected:
    ~BackupRestoreModes() = default;
};

}  // namespace lanze
