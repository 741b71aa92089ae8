/*
 * Starts the tickets of one saved order. It checks the station's ticket mode, reads the order and
 * the store settings, and fills a TicketPlan request from them and from the caller's options. It
 * then hands the plan's jobs to TicketRun, with the caller's output or a new PrinterOutput. A
 * DbError from the reads ends here as an error box and a null result.
 */
#include "orders/print/OrderTickets.h"

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/db/DbError.h"
#include "orders/TicketRun.h"
#include "orders/print/PrinterOutput.h"

namespace lanze {

TicketRun* OrderTickets::print(Database& db, const QString& storeDir, const QString& orderNumber,
                               const Options& options) {
    const SignInState& state = signInState();
    TicketPlan::Request request;
    request.station = state.options().tickets();
    // 不打印 keeps the tickets from following a save; a reprint, or a print the operator asked for with
    // the save, prints.
    if (request.station.mode == StationOptions::Tickets::Mode::None && !options.reprint &&
        !options.askedFor) {
        return nullptr;
    }
    try {
        std::optional<StoredOrder> order = StoredOrder::read(db, orderNumber);
        if (!order) {
            Messages::current().warning(QStringLiteral("找不到订单%1，无法打印").arg(orderNumber));
            return nullptr;
        }
        request.store = StoreSettings::read(db);
        request.folder = storeDir;
        request.operatorName = state.operatorName;
        // An empty style from the window falls back to the store's print style.
        request.printStyle = options.printStyle.isEmpty() ? request.store.printStyle : options.printStyle;
        request.reprint = options.reprint;
        request.copies = options.copies;
        request.kitchenLines = options.kitchenLines;
        request.rules = options.rules;
        request.now = QDateTime::currentDateTime();
        // Only station mode Preview routes report tickets to the preview; raw jobs still go to
        // their port.
        const TicketRun::Output output = request.station.mode == StationOptions::Tickets::Mode::Preview
                                             ? TicketRun::Output::Preview
                                             : TicketRun::Output::Print;
        const TicketPlan plan(std::move(*order), request);
        if (const QString warning = plan.styleWarning(); !warning.isEmpty()) {
            Messages::current().warning(warning);
        }
        std::vector<TicketJob> jobs = plan.jobs();
        // No jobs means no run, so unfinished() is never raised for this order.
        if (jobs.empty()) {
            return nullptr;
        }
        std::shared_ptr<TicketOutput> sink = options.output;
        if (!sink) {
            sink = std::make_shared<PrinterOutput>();
        }
        return TicketRun::start(db, orderNumber, std::move(jobs), output, std::move(sink));
    } catch (const DbError& e) {
        Messages::current().error(QStringLiteral("订单%1的小票没有打印：%2").arg(orderNumber, e.message()));
        return nullptr;
    }
}

}  // namespace lanze
