/*
 * Puts tickets on real devices for TicketRun: report tickets on a system printer or in the preview
 * window, raw bytes on a port. Every failure comes back as false with a message in error.
 */
#include "orders/print/PrinterOutput.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "core/devices/CashDrawer.h"
#include "core/report/RawTicket.h"
#include "core/report/print/ReportPrinting.h"

namespace lanze {

bool PrinterOutput::print(const LaidOutReport& report, const QString& printer, int copies, QString* error) {
    const QString chosen = ReportPrinting::choosePrinter(printer, ReportPrinting::installedPrinters(),
                                                         ReportPrinting::defaultPrinter());
    if (chosen.isEmpty()) {
        *error = ReportPrinting::kNoPrinter;
        return false;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(chosen);
    // A stopped queue takes the job and keeps it: the ticket would not come out while the kitchen waits.
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted) {
        *error = QStringLiteral("打印机“%1”已停止").arg(chosen);
        return false;
    }
    QPrinter device(info, QPrinter::HighResolution);
    device.setDocName(report.name);
    // The device state is checked again after printing, so a job the printing system aborted or
    // failed counts as not printed.
    if (!ReportPrinting::printOn(device, report, copies) || device.printerState() == QPrinter::Error ||
        device.printerState() == QPrinter::Aborted) {
        *error = QStringLiteral("打印机“%1”无法打印").arg(chosen);
        return false;
    }
    return true;
}

bool PrinterOutput::preview(const LaidOutReport& report, int copies, QString* error) {
    if (ReportPrinting::preview(report, copies)) {
        return true;
    }
    *error = QStringLiteral("没有可用的打印预览窗口");
    return false;
}

bool PrinterOutput::writeRaw(const QString& port, const QByteArray& bytes, QString* error) {
    // The port name becomes a device path through the same mapping the cash drawer uses.
    return RawTicket::write(CashDrawer::devicePath(port), bytes, error);
}

}  // namespace lanze
