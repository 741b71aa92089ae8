/*
 * Sets up the delivery-form order window that is typed in by hand. traitsOf fixes the traits the
 * shared OrderWindowBase builds from, and the constructor keeps a printer-list source that asks
 * the system unless a test replaces it. openForCustomer starts a new order for a customer, either
 * in the window already showing or by showing it modally. printRefusal decides whether a print is
 * refused for lack of a printer.
 */
#include "orders/ui/Txiaoshou.h"

#include "app/SignInState.h"
#include "core/report/print/ReportPrinting.h"
#include "core/ui/Guarded.h"
#include "settings/StationOptions.h"

namespace lanze {

// This is static because the constructor passes its result to OrderWindowBase before the object
// exists.
OrderWindowTraits Txiaoshou::traitsOf() {
    OrderWindowTraits t;
    t.caption = QStringLiteral("手工开票--外卖形式");
    t.shownCaption = QStringLiteral("手工开单--外卖模式");
    t.periodCaption = QStringLiteral("手工开单");
    t.form = OrderForm::Delivery;
    t.pickMode = CustomerPick::kDelivery;
    t.openingMode = QStringLiteral("手工开单");
    t.orderType = QStringLiteral("外卖");
    t.callerBox = false;
    t.severalCustomersPage = false;
    t.resetKeepsPhone = false;
    t.roundOffDashRule = false;
    t.shownAgain = true;
    t.closeAfterSavingBox = OrderWindowTraits::CloseBox::Visible;
    t.announceSaved = true;
    t.collectNowCaption = QStringLiteral("直接收现金");
    t.reorderCaption = QStringLiteral("按上次开启订单记录点菜");
    t.saveCustomerCaption = QStringLiteral("只保存客户信息");
    return t;
}

Txiaoshou::Txiaoshou(Database& db, QWidget* parent)
    : OrderWindowBase(db, traitsOf(), parent), printers_([] { return ReportPrinting::installedPrinters(); }) {
    setObjectName(QStringLiteral("Txiaoshou"));
}

void Txiaoshou::openForCustomer(qint64 customerId) {
    // Runs in both branches, so every call starts a fresh order.
    prepareNewOrder();
    if (isVisible()) {
        // Already taking an order: the customer goes into it as a pick would put it.
        guarded([&] { loadCustomerById(customerId); });
        raise();
        activateWindow();
        return;
    }
    // Hidden window: the id is only set as the picked customer, and the window is then shown
    // application-modal.
    setPickedCustomer(customerId);
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

QString Txiaoshou::printRefusal(bool reprint) const {
    if (printStyle() != kCustomStyle) {
        return QString();
    }
    // A reprint skips the ticket-mode check, so a reprint with no printer is refused even when the
    // mode is None.
    if (!reprint && signInState().options().tickets().mode == StationOptions::Tickets::Mode::None) {
        return QString();  // nothing prints after a save
    }
    // An empty list gives kNoPrinter; any printer gives an empty string, which means no refusal.
    return printers_().isEmpty() ? ReportPrinting::kNoPrinter : QString();
}

}  // namespace lanze
