/*
 * Picks a printer by name and prints laid-out reports on it through ReportPainter, without a
 * dialog. The preview window is not built here: the program installs a Previewer callback, which
 * is kept in a function-local static, and preview only calls it.
 */
#include "core/report/print/ReportPrinting.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "core/report/ReportPainter.h"

namespace lanze {

namespace {
ReportPrinting::Previewer& installedPreviewer() {
    static ReportPrinting::Previewer previewer;
    return previewer;
}
}  // namespace

QString ReportPrinting::choosePrinter(const QString& wanted, const QStringList& installed,
                                      const QString& defaultName) {
    // With wanted "A" not installed and default "B" installed, the result is "B". With neither
    // installed, the first installed name is used.
    if (!wanted.isEmpty() && installed.contains(wanted)) {
        return wanted;
    }
    if (!defaultName.isEmpty() && installed.contains(defaultName)) {
        return defaultName;
    }
    return installed.isEmpty() ? QString() : installed.first();
}

QStringList ReportPrinting::installedPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

QString ReportPrinting::defaultPrinter() {
    return QPrinterInfo::defaultPrinterName();
}

bool ReportPrinting::printOn(QPrinter& printer, const LaidOutReport& report, int copies) {
    // Full-page mode puts the painter's origin at the sheet corner, matching the zero margins that
    // applyPageSize sets.
    printer.setFullPage(true);
    copies = std::max(copies, 1);
    // Only a native printer that supports multiple copies makes them itself. Any other printer,
    // PDF output included, has its own count set to 1 and gets every page painted copies times, so
    // the copies are never multiplied.
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        return ReportPainter::paint(report, printer, 1);
    }
    printer.setCopyCount(1);
    return ReportPainter::paint(report, printer, copies);
}

bool ReportPrinting::print(const LaidOutReport& report, const QString& printerName, int copies,
                           QString* error) {
    const QString chosen = choosePrinter(printerName, installedPrinters(), defaultPrinter());
    if (chosen.isEmpty()) {
        if (error) {
            *error = kNoPrinter;
        }
        return false;
    }
    QPrinter printer(QPrinterInfo::printerInfo(chosen), QPrinter::HighResolution);
    printer.setDocName(report.name);
    if (!printOn(printer, report, copies)) {
        if (error) {
            *error = QStringLiteral("打印机“%1”无法打印").arg(chosen);
        }
        return false;
    }
    return true;
}

void ReportPrinting::installPreviewer(Previewer previewer) {
    installedPreviewer() = std::move(previewer);
}

bool ReportPrinting::preview(const LaidOutReport& report, int copies) {
    // With no previewer installed, nothing is shown.
    if (!installedPreviewer()) {
        return false;
    }
    installedPreviewer()(report, copies);
    return true;
}

}  // namespace lanze
