/*
 * Turns a ListReportData into an A4 report template in millimetres and into the rows it prints,
 * then lays both out. Columns are named 列1, 列2, … by position in both the data band's field
 * references and the ReportRows, so each row text lands under the column of the same index. build
 * stacks a title band, a header between two rules, a one-line data band and, when there is footer
 * text or a picture, a summary band.
 */
#include "core/report/ListReport.h"

namespace lanze {

namespace {
// Doubles each '[' of fixed text, so a title or footer is not read as a field reference like the
// data band's '[列1]'.
QString literal(QString text) {
    return text.replace(QLatin1Char('['), QStringLiteral("[["));
}
QString cellName(qsizetype column) {
    return QStringLiteral("列%1").arg(column + 1);
}
}  // namespace

ReportRows ListReport::rows(const ListReportData& data) {
    ReportRows r;
    for (qsizetype c = 0; c < data.columns.size(); ++c) {
        r.columns << cellName(c);
    }
    r.rows = data.rows;
    return r;
}

ReportTemplate ListReport::build(const ListReportData& data) {
    ReportTemplate t;
    t.name = data.title;
    // Landscape swaps the A4 sides; with 15 mm margins the usable width is 180 mm portrait or 267
    // mm landscape.
    t.pageWidth = data.landscape ? 297 : 210;
    t.pageHeight = data.landscape ? 210 : 297;
    t.marginLeft = t.marginRight = 15;
    t.marginTop = t.marginBottom = 15;
    t.font.size = 9;
    const double usable = t.pageWidth - t.marginLeft - t.marginRight;

    double total = 0;
    for (const ListReportColumn& c : data.columns) {
        total += std::max(c.width, 0.0);
    }
    QList<double> xs, ws;
    double x = 0;
    for (const ListReportColumn& c : data.columns) {
        // Widths are shares of the usable width: portrait widths 1, 2 and 1 give 45, 90 and 45 mm
        // at x 0, 45 and 135. A negative width counts as zero, and when none is positive every
        // column gets an equal share.
        const double w = total > 0 ? usable * std::max(c.width, 0.0) / total : usable / data.columns.size();
        xs << x;
        ws << w;
        x += w;
    }
    auto text = [&](ReportBand& band, double tx, double ty, double tw, double th,
                    const QString& content) -> ReportItem& {
        ReportItem it;
        it.kind = ReportItem::Kind::Text;
        it.x = tx;
        it.y = ty;
        it.w = tw;
        it.h = th;
        it.text = content;
        it.font = t.font;
        band.items.push_back(it);
        // The returned reference stays usable only until the next item is added to the same band,
        // so each caller sets fonts and alignment straight away.
        return band.items.back();
    };
    auto rule = [&](ReportBand& band, double y, double width) {
        ReportItem it;
        it.kind = ReportItem::Kind::Line;
        it.x = 0;
        it.x2 = usable;
        it.y = it.y2 = y;
        it.penWidth = width;
        band.items.push_back(it);
    };

    // 14 mm holds the 10 mm title; 21 mm also holds the subtitle placed at 11 to 17 mm.
    ReportBand& title = t.addBand(ReportBand::Kind::Title, data.subtitle.isEmpty() ? 14 : 21);
    ReportItem& caption = text(title, 0, 0, usable, 10, literal(data.title));
    caption.font.size = 16;
    caption.font.bold = true;
    caption.align = ReportItem::Align::Center;
    if (!data.subtitle.isEmpty()) {
        ReportItem& sub = text(title, 0, 11, usable, 6, literal(data.subtitle));
        sub.font.size = 10;
        sub.align = ReportItem::Align::Center;
    }

    ReportBand& header = t.addBand(ReportBand::Kind::Header, 8);
    rule(header, 0.5, 0.4);
    for (qsizetype c = 0; c < data.columns.size(); ++c) {
        // Header, data and footer cells are inset 1 mm from each side of their column.
        ReportItem& it = text(header, xs[c] + 1, 1.5, ws[c] - 2, 5, literal(data.columns[c].title));
        it.font.bold = true;
        it.align = data.columns[c].alignRight ? ReportItem::Align::Right : ReportItem::Align::Left;
    }
    rule(header, 7.5, 0.4);

    ReportBand& row = t.addBand(ReportBand::Kind::Data, 6);
    for (qsizetype c = 0; c < data.columns.size(); ++c) {
        ReportItem& it =
            text(row, xs[c] + 1, 0.7, ws[c] - 2, 5, QLatin1Char('[') + cellName(c) + QLatin1Char(']'));
        it.wrap = true;
        it.align = data.columns[c].alignRight ? ReportItem::Align::Right : ReportItem::Align::Left;
    }

    bool hasFooter = false;
    for (const QString& f : data.footer) {
        // A footer made only of empty texts counts as none.
        hasFooter = hasFooter || !f.isEmpty();
    }
    if (hasFooter || !data.picture.isEmpty()) {
        const double footerHeight = hasFooter ? 9 : 0;
        const double pictureHeight = data.picture.isEmpty() ? 0 : data.pictureHeight + 4;
        // With both, the band is 9 + pictureHeight + 4 mm: a 100 mm picture gives 113 mm, with the
        // picture starting at 13 mm.
        ReportBand& summary = t.addBand(ReportBand::Kind::Summary, footerHeight + pictureHeight);
        if (hasFooter) {
            rule(summary, 0.5, 0.4);
            // Footer texts past the last column are ignored.
            for (qsizetype c = 0; c < data.columns.size() && c < data.footer.size(); ++c) {
                ReportItem& it = text(summary, xs[c] + 1, 2, ws[c] - 2, 5, literal(data.footer[c]));
                it.font.bold = true;
                it.wrap = true;
                it.align = data.columns[c].alignRight ? ReportItem::Align::Right : ReportItem::Align::Left;
            }
        }
        if (!data.picture.isEmpty()) {
            ReportItem it;
            it.kind = ReportItem::Kind::Picture;
            it.x = 0;
            it.y = footerHeight + 4;
            it.w = usable;
            it.h = data.pictureHeight;
            it.text = data.picture;
            summary.items.push_back(it);
        }
    }
    return t;
}

LaidOutReport ListReport::layOut(const ListReportData& data) {
    return ReportLayout::layOut(build(data), VariableMap(), rows(data));
}

}  // namespace lanze
