#pragma once

#include "orders/TicketRun.h"

namespace lanze {

// Tickets to the installed printers (through the printing system), the program's preview window and the
// line printer's port. A printer name that is not installed prints on the default printer; a stopped
// queue or a job the printing system refuses counts as not printed.
class PrinterOutput : public TicketOutput {
  public:
    bool print(const LaidOutReport& report, const QString& printer, int copies, QString* error) override;
    bool preview(const LaidOutReport& report, int copies, QString* error) override;
    bool writeRaw(const QString& port, const QByteArray& bytes, QString* error) override;
};

}  // namespace lanze
