/*
 * Stands in for the real ticket output in tests by rendering each printed or previewed ticket to a
 * PDF in the given folder and keeping raw port writes in memory. print refuses any printer listed
 * in broken and sets the error text. Otherwise print and preview both go through keep, which
 * appends a Sent record only once its PDF is written. Tests read sent and raw afterwards, and they
 * may clear sent between runs.
 */
#pragma once

#include <QDir>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/report/ReportPainter.h"
#include "orders/TicketRun.h"

namespace lanze::test {

// Tickets land as PDF files, one per ticket and copy, named in printing order; a printer named in
// `broken` refuses, as a missing or stopped printer would.
class PdfOutput : public TicketOutput {
  public:
    struct Sent {
        QString name;
        QString printer;
        int copies = 0;
        QString pdf;
        bool preview = false;
    };
    explicit PdfOutput(QString dir) : dir_(std::move(dir)) {}
    bool print(const LaidOutReport& report, const QString& printer, int copies, QString* error) override {
        if (broken.contains(printer)) {
            *error = QStringLiteral("打印机“%1”无法打印").arg(printer);
            return false;
        }
        return keep(report, printer, copies, false);
    }
    // A preview never checks broken and is recorded with an empty printer.
    bool preview(const LaidOutReport& report, int copies, QString*) override {
        return keep(report, QString(), copies, true);
    }
    // Raw writes always succeed; the port and bytes are kept in call order.
    bool writeRaw(const QString& port, const QByteArray& bytes, QString*) override {
        raw.append({port, bytes});
        return true;
    }
    QStringList broken;
    std::vector<Sent> sent;
    QList<std::pair<QString, QByteArray>> raw;

  private:
    bool keep(const LaidOutReport& report, const QString& printer, int copies, bool preview) {
        // The name is the count already kept: the first ticket is 0.pdf and the third is 2.pdf.
        // Clearing sent starts again at 0.pdf.
        const QString pdf = QDir(dir_).filePath(QStringLiteral("%1.pdf").arg(sent.size()));
        // On a failed render nothing is recorded, and false is returned without an error text.
        if (!ReportPainter::toPdf(report, pdf, nullptr, copies)) {
            return false;
        }
        sent.push_back({report.name, printer, copies, pdf, preview});
        return true;
    }
    QString dir_;
};

}  // namespace lanze::test
