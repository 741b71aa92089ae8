/*
 * Draws laid-out reports on any Qt paged device, whether a printer or an in-memory PDF writer.
 * paint gives each page its own millimetre size just before opening it, so pages of different
 * lengths keep their lengths, and it repeats the whole page sequence once per copy. paintPage
 * turns the millimetre coordinates of each item into device pixels using the device's logical DPI,
 * then draws texts, lines, boxes and pictures. toPdf runs paint into a memory buffer and writes
 * those bytes to the file only when painting succeeded.
 */
#include "core/report/ReportPainter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "core/store/FileWrite.h"

namespace lanze {

// An exact custom size with zero margins in full-page mode keeps Qt from snapping to a nearby
// standard paper size, so coordinates measured from the sheet's top left land where the layout put
// them.
void ReportPainter::applyPageSize(QPagedPaintDevice& device, const LaidOutPage& page) {
    const QPageSize size(QSizeF(page.width, page.height), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

void ReportPainter::paintPage(QPainter& painter, const LaidOutReport& report, const LaidOutPage& page) {
    QPaintDevice* device = painter.device();
    // 25.4 mm per inch turns DPI into pixels per millimetre; at 300 dpi an item at x = 10 mm is
    // drawn at about 118 px.
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    auto rect = [&](const ReportItem& it) { return QRectF(it.x * sx, it.y * sy, it.w * sx, it.h * sy); };
    auto pen = [&](const ReportItem& it) {
        QPen p(it.color);
        // At least one device pixel, so a thin line stays visible at low resolution.
        p.setWidthF(std::max(it.penWidth * sx, 1.0));
        if (it.dashed) {
            p.setStyle(Qt::DashLine);
        }
        return p;
    };
    // The painter state is restored at the end, so a caller that has translated or clipped the
    // painter gets its own pen, brush and font back.
    painter.save();
    for (const ReportItem& it : page.items) {
        switch (it.kind) {
            case ReportItem::Kind::Text: {
                const QRectF r = rect(it);
                if (it.frame) {
                    QPen p(it.color);
                    // Text frames use a fixed 0.2 mm pen, likewise never thinner than one pixel.
                    p.setWidthF(std::max(0.2 * sx, 1.0));
                    painter.setPen(p);
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(r);
                }
                // An empty text still gets its frame drawn above, but no text call.
                if (it.text.isEmpty()) {
                    break;
                }
                painter.setFont(ReportLayout::qfont(it.font));
                painter.setPen(it.color);
                // Unwrapped text is not clipped, so text longer than its box runs past it instead
                // of being cut off; wrapped text breaks at words within the box width.
                int flags = it.wrap ? int(Qt::TextWordWrap) : int(Qt::TextDontClip);
                flags |= it.align == ReportItem::Align::Center  ? Qt::AlignHCenter
                         : it.align == ReportItem::Align::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
                flags |= it.valign == ReportItem::VAlign::Middle   ? Qt::AlignVCenter
                         : it.valign == ReportItem::VAlign::Bottom ? Qt::AlignBottom
                                                                   : Qt::AlignTop;
                painter.drawText(r, flags, it.text);
                break;
            }
            case ReportItem::Kind::Line:
                painter.setPen(pen(it));
                painter.drawLine(QPointF(it.x * sx, it.y * sy), QPointF(it.x2 * sx, it.y2 * sy));
                break;
            case ReportItem::Kind::Box:
                painter.setPen(pen(it));
                painter.setBrush(it.fill ? QBrush(*it.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(rect(it));
                break;
            case ReportItem::Kind::Picture: {
                const QString path =
                    QFileInfo(it.text).isAbsolute() ? it.text : QDir(report.folder).filePath(it.text);
                const QImage image(path);
                if (image.isNull()) {
                    break;  // a missing logo leaves its place empty
                }
                const QRectF box = rect(it);
                // The image is scaled to fit the box while keeping its aspect ratio, then centred.
                // For example, a 200×100 image in a 50×50 box becomes 50×25 and is moved 12.5
                // down.
                QSizeF fit = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                const QRectF target(box.x() + (box.width() - fit.width()) / 2,
                                    box.y() + (box.height() - fit.height()) / 2, fit.width(), fit.height());
                painter.drawImage(target, image);
                break;
            }
        }
    }
    painter.restore();
}

bool ReportPainter::paint(const LaidOutReport& report, QPagedPaintDevice& device, int copies) {
    // An empty report counts as success, and the painter is never begun on the device.
    if (report.pages.empty()) {
        return true;
    }
    // The first page's size must be set before begin. Later pages set their size just before
    // newPage, so that it applies to the page newPage opens.
    applyPageSize(device, report.pages.front());
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    bool first = true;
    // A copy count below one is treated as one. first spans all copies, so only the very first
    // page skips newPage.
    for (int copy = 0; copy < std::max(copies, 1); ++copy) {
        for (const LaidOutPage& page : report.pages) {
            if (!first) {
                applyPageSize(device, page);
                device.newPage();
            }
            first = false;
            paintPage(painter, report, page);
        }
    }
    return painter.end();
}

bool ReportPainter::toPdf(const LaidOutReport& report, const QString& file, QString* error, int copies) {
    if (report.pages.empty()) {
        return true;  // nothing to print, no file
    }
    // Made in memory, then written in one go that replaces the target only when every byte is on the
    // disk: the PDF writer does not look at the results of its writes, so a full disk would otherwise
    // leave a cut-off PDF behind without a word.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool ok = false;
    {
        QPdfWriter writer(&pdf);
        // This is the resolution ReportLayout measures text at, so line breaks in the PDF match
        // the layout.
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("lanze"));
        writer.setTitle(report.name);
        ok = paint(report, writer, copies);
    }
    // The generic reason covers a failed paint, where FileWrite is never called;
    // FileWrite::replace can replace it with its own reason.
    QString reason = QStringLiteral("无法生成 PDF");
    if (ok && FileWrite::replace(file, pdf.data(), &reason)) {
        return true;
    }
    if (error) {
        *error = QStringLiteral("无法写入 PDF 文件 %1：%2").arg(QDir::toNativeSeparators(file), reason);
    }
    return false;
}

}  // namespace lanze
