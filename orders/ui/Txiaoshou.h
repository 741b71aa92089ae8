#pragma once

#include <QStringList>
#include <functional>

#include "app/ui/WindowRoles.h"
#include "orders/ui/OrderWindowBase.h"

namespace lanze {

// The delivery order window (手工开票--外卖形式): an order typed in by hand, not arriving as a call. One
// window for the whole run, shown modally by "销售开单", "订单开单F1" and the customer list's "直接开单";
// every show starts a new order, and after a save it closes or takes the next order as its
// "保存后关闭" box says.
class Txiaoshou : public OrderWindowBase, public CustomerOrderOpening {
    Q_OBJECT
  public:
    static inline const QString kCustomStyle = QStringLiteral("自定义报表");

    explicit Txiaoshou(Database& db, QWidget* parent = nullptr);

    static OrderWindowTraits traitsOf();

    // "直接开单" of the customer list: a new order for that customer, the window shown modally.
    void openForCustomer(qint64 customerId) override;

    // The printers installed on this computer (the system's list unless a test gives its own).
    using PrinterList = std::function<QStringList()>;
    void setInstalledPrinters(PrinterList printers) { printers_ = std::move(printers); }

  protected:
    // The custom receipt prints on a printer: without one installed it says so and prints nothing.
    QString printRefusal(bool reprint) const override;

  private:
    PrinterList printers_;
};

}  // namespace lanze
