/*
 * Builds report templates for roll receipts 76 mm or 58 mm wide in five layouts: a normal receipt,
 * the three copies of a feedback form and a kitchen ticket. FormBuilder places items in form
 * pixels, converts each to millimetres by ReceiptForm::kPixelMm, keeps a cursor down the current
 * band and sizes each band when the next one starts. build fills the title, column header, detail
 * and, except in the kitchen layout, summary bands. rows gives the line items under the field
 * names the detail cells refer to. layOut sets the page length from pageLength and lengthens it
 * when the content needs more.
 */
#include "core/report/ReceiptForm.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/text/ReceiptWrap.h"

namespace lanze {

namespace {

constexpr double kRow = 20;  // one line of the title and summary bands, pixels

// Doubles each '[' so fixed text such as a store name is not read as a field reference like
// '[产品名称]'.
QString literal(QString text) {
    return text.replace(QLatin1Char('['), QStringLiteral("[["));
}

// Each '\r' in a text starts another printed line, so 'a\rb\rc' counts 3.
int lineCount(const QString& text) {
    return int(text.count(QLatin1Char('\r')) + 1);
}

// Places items on bands in form pixels; the template itself is in millimetres.
class FormBuilder {
  public:
    FormBuilder(ReceiptForm::Width width, double fontSize) : width_(width) {
        t_.pageWidth = ReceiptForm::pageWidthMm(width);
        t_.font.size = fontSize;
        t_.marginBottom = 0;  // the page length formulas already hold the bottom space
    }

    // Band widths in form pixels; every column table in build adds up to one of these, 268 or 200.
    double bandWidth() const { return width_ == ReceiptForm::Width::Mm76 ? 268 : 200; }

    // Closes the previous band, sizing it if needed, then starts a new one with height 0 (sized
    // later) and the cursor at its top.
    void band(ReportBand::Kind kind) {
        finishBand();
        t_.addBand(kind, 0);
        y_ = 0;
    }
    // Forces the current band's height; items placed after this no longer change it, and the
    // cursor moves to the band's end.
    void setBandHeight(double px) {
        finishBand();
        t_.bands.back().height = px * ReceiptForm::kPixelMm;
        y_ = px;
    }

    // An item of the current band at a place given in form pixels.
    ReportItem& place(ReportItem::Kind kind, double x, double y, double w, double h) {
        ReportItem it;
        it.kind = kind;
        it.x = x * ReceiptForm::kPixelMm;
        it.y = y * ReceiptForm::kPixelMm;
        it.w = w * ReceiptForm::kPixelMm;
        it.h = h * ReceiptForm::kPixelMm;
        t_.bands.back().items.push_back(it);
        // bottom_ tracks the lowest item edge, so a band whose items reach below the cursor still
        // grows to hold them.
        bottom_ = std::max(bottom_, y + h);
        // The reference is valid only until the next item of the band is added.
        return t_.bands.back().items.back();
    }
    ReportItem& text(double x, double y, double w, double h, const QString& text) {
        ReportItem& it = place(ReportItem::Kind::Text, x, y, w, h);
        it.text = text;
        it.font = t_.font;
        return it;
    }
    // A full-width line of text at the cursor; multi-line texts take one row per line.
    ReportItem& row(const QString& content, double height = kRow) {
        // A text with two '\r' at the default 20 px takes 60 px, and the cursor moves past it.
        const double h = height * lineCount(content);
        ReportItem& it = text(0, y_, bandWidth(), h, content);
        y_ += h;
        return it;
    }
    void line(double y, bool dashed) {
        ReportItem it;
        it.kind = ReportItem::Kind::Line;
        it.x = 0;
        it.x2 = bandWidth() * ReceiptForm::kPixelMm;
        it.y = it.y2 = y * ReceiptForm::kPixelMm;
        it.dashed = dashed;
        t_.bands.back().items.push_back(it);
        // A line counts as 1 px tall for the band's height.
        bottom_ = std::max(bottom_, y + 1);
    }
    void box(double x, double y, double w, double h) { place(ReportItem::Kind::Box, x, y, w, h); }
    void picture(double x, double y, double w, double h, const QString& file) {
        place(ReportItem::Kind::Picture, x, y, w, h).text = file;
    }
    void skip(double px) { y_ += px; }
    double y() const { return y_; }

    ReportTemplate finish() {
        finishBand();
        return t_;
    }
    ReportTemplate& report() { return t_; }

  private:
    // A band is as tall as its cursor or its lowest item, unless set explicitly.
    void finishBand() {
        if (t_.bands.empty()) {
            return;
        }
        ReportBand& b = t_.bands.back();
        if (b.height == 0) {
            // Height 0 means not set: with the cursor at 40 px and an item ending at 45 px, the
            // band becomes 45 px.
            b.height = std::max(y_, bottom_) * ReceiptForm::kPixelMm;
        }
        // Reset here so one band's items never size the next.
        bottom_ = 0;
    }

    ReceiptForm::Width width_;
    ReportTemplate t_;
    double y_ = 0;
    double bottom_ = 0;
};

}  // namespace

ReceiptForm::Width ReceiptForm::widthFor(const QString& printWidthSetting) {
    // Only the exact setting '58mm' gives the narrow form; any other text gives 76 mm.
    return printWidthSetting == QLatin1String("58mm") ? Width::Mm58 : Width::Mm76;
}

double ReceiptForm::pageWidthMm(Width width) {
    return width == Width::Mm76 ? 75.0 : 56.9;
}

int ReceiptForm::pageLength(Layout layout, Width width, int lines, int bottomMargin) {
    const bool wide = width == Width::Mm76;
    switch (layout) {
        case Layout::Normal:
            // Lengths are in form pixels: a 76 mm normal receipt of 3 lines with bottom margin 10
            // is 24·3 + 10 + 426 = 508. The 58 mm normal and kitchen formulas take 32 px a line
            // and ignore the bottom margin.
            return wide ? 24 * lines + bottomMargin + 426 : 32 * lines + 418;
        case Layout::Kitchen:
            return wide ? 24 * lines + bottomMargin + 126 : 32 * lines + 118;
        case Layout::Copy1:
        case Layout::Copy2:
        case Layout::Copy3:
            // The three copies share one formula in both widths.
            return 24 * lines + bottomMargin + 475;
    }
    return 0;
}

ReportRows ReceiptForm::rows(const QList<ReceiptLine>& lines) {
    ReportRows r;
    // These column names are the field names the detail cells refer to, as in '[产品名称]', so each
    // must match the fields in build's column tables. Each row takes its values from a line in
    // this same order.
    r.columns = {QStringLiteral("产品名称"), QStringLiteral("口味"), QStringLiteral("单价"),
                 QStringLiteral("数量"), QStringLiteral("应付货款")};
    for (const ReceiptLine& l : lines) {
        r.rows.append({l.item, l.taste, l.unitPrice, l.quantity, l.amount});
    }
    return r;
}

ReportTemplate ReceiptForm::build(Layout layout, Width width, const ReceiptValues& v) {
    const bool wide = width == Width::Mm76;
    const bool kitchen = layout == Layout::Kitchen;
    FormBuilder f(width, wide ? 9 : 8);
    const double w = f.bandWidth();
    ReportTemplate& t = f.report();
    // Indexed by int(layout), so Layout's values must run from 0 in the order of these names.
    static const char* const names[] = {"普通小票", "反馈三联单第一联", "反馈三联单第二联",
                                        "反馈三联单第三联", "后厨小票"};
    t.name = QStringLiteral("%1（%2）")
                 .arg(QString::fromUtf8(names[int(layout)]),
                      wide ? QStringLiteral("76mm") : QStringLiteral("58mm"));
    if (!kitchen) {
        // The store's margins replace the form's own on the receipts a customer gets.
        if (v.marginLeft) {
            t.marginLeft = *v.marginLeft;
        }
        if (v.marginRight) {
            t.marginRight = *v.marginRight;
        }
        if (v.marginTop) {
            t.marginTop = *v.marginTop;
        }
    }
    // Kitchen rows are 18 px, against 20 px on the other layouts.
    const double row = kitchen ? 18 : kRow;

    // Title band.
    f.band(ReportBand::Kind::Title);
    const double titleHeight = kitchen ? 30 : 36;
    // With a logo, the store name is placed at x 1000 px, right of either band width, and the logo
    // picture takes the title's place.
    const double titleLeft = v.printLogo ? 1000 : v.titleLeft;
    ReportItem& title = f.text(titleLeft, 0, w, titleHeight, literal(v.storeName));
    title.font.size = wide ? 15 : 13;
    title.font.bold = true;
    if (v.printLogo && !v.logoFile.isEmpty()) {
        f.picture(0, 0, w, titleHeight, v.logoFile);
    }
    // Items placed at a fixed y do not move the cursor, so it is moved past the title here.
    f.skip(titleHeight + 2);
    const int addressWidth = wide ? 28 : 20;
    if (kitchen) {
        f.row(QStringLiteral("来电时间：") + literal(v.printTime), row);
        f.row(QStringLiteral("订单号码：") + literal(v.orderNumber), row);
    } else {
        // On the 58 mm normal receipt the delivery time and the dashed line under it are left blank.
        const bool blankDelivery = !wide && layout == Layout::Normal;
        // The blank delivery row still takes its 20 px, so the rows below keep their places.
        f.row(blankDelivery ? QString() : QStringLiteral("上门时间：") + literal(v.deliveryTime));
        if (!blankDelivery) {
            f.line(f.y() + 1, true);
        }
        f.skip(3);
        f.row(QStringLiteral("订单号码：") + literal(v.orderNumber));
        f.row(QStringLiteral("员工姓名：") + literal(v.staff));
        f.row(QStringLiteral("姓    名：") + literal(v.customerName));
        if (layout == Layout::Normal) {
            f.row(QStringLiteral("积  分：") + literal(v.points));
        }
        const bool wrapPhone = !wide && layout == Layout::Normal;
        // Where the phone is not cut into receipt lines, a long one still wraps rather than running off.
        ReportItem& phone = f.row(QStringLiteral("联系电话：") +
                                  literal(wrapPhone ? ReceiptWrap::wrap(20, v.phone) : v.phone));
        // The 58 mm normal receipt runs the phone through ReceiptWrap::wrap with width 20, so its
        // item does not wrap; the others wrap inside the item.
        phone.wrap = !wrapPhone;
        f.row(QStringLiteral("地    址：") + literal(ReceiptWrap::wrap(addressWidth, v.address)));
        f.row(QStringLiteral("单    位：") + literal(v.company));
        f.row(QStringLiteral("金额合计：") + literal(v.total));
    }
    ReportItem& section = f.row(kitchen ? QStringLiteral("订餐明细") : literal(v.sectionTitle), row + 2);
    section.font.bold = true;
    section.align = ReportItem::Align::Center;

    // Column header and detail band.
    struct Column {
        QString caption;
        QString field;
        double x, w;
        ReportItem::Align align;
    };
    QList<Column> columns;
    using A = ReportItem::Align;
    double detailHeight = 24;
    bool tasteUnderItem = false;
    if (kitchen) {
        detailHeight = wide ? 24 : 32;
        if (wide) {
            // Each column table spans the whole band: 140 + 88 + 40 = 268 px here.
            columns = {{QStringLiteral("服务项目"), QStringLiteral("产品名称"), 0, 140, A::Left},
                       {QStringLiteral("要求"), QStringLiteral("口味"), 140, 88, A::Left},
                       {QStringLiteral("份数"), QStringLiteral("数量"), 228, 40, A::Right}};
        } else {
            columns = {{QStringLiteral("服务项目"), QStringLiteral("产品名称"), 0, 110, A::Left},
                       {QStringLiteral("口味"), QStringLiteral("口味"), 110, 60, A::Left},
                       {QStringLiteral("份"), QStringLiteral("数量"), 170, 30, A::Right}};
        }
    } else if (layout == Layout::Normal) {
        if (wide) {
            columns = {{QStringLiteral("服务项目"), QStringLiteral("产品名称"), 0, 100, A::Left},
                       {QStringLiteral("要求"), QStringLiteral("口味"), 100, 60, A::Left},
                       {QStringLiteral("单价"), QStringLiteral("单价"), 160, 36, A::Right},
                       {QStringLiteral("数量"), QStringLiteral("数量"), 196, 28, A::Right},
                       {QStringLiteral("合计"), QStringLiteral("应付货款"), 224, 44, A::Right}};
            if (!v.printTaste) {
                // Without the taste column the other columns keep their places, leaving 100 to 160
                // px empty.
                columns.removeAt(1);
            }
        } else {
            detailHeight = 32;
            // On the 58 mm normal receipt the taste has no column; it prints under the item name
            // in a 32 px detail row.
            tasteUnderItem = true;
            columns = {{QStringLiteral("服务项目"), QStringLiteral("产品名称"), 0, 92, A::Left},
                       {QStringLiteral("单价"), QStringLiteral("单价"), 92, 36, A::Right},
                       {QStringLiteral("数量"), QStringLiteral("数量"), 128, 28, A::Right},
                       {QStringLiteral("小计"), QStringLiteral("应付货款"), 156, 44, A::Right}};
        }
    } else if (wide) {
        columns = {{QStringLiteral("服务项目"), QStringLiteral("产品名称"), 0, 120, A::Left},
                   {QStringLiteral("要求"), QStringLiteral("口味"), 120, 70, A::Left},
                   {QStringLiteral("数量"), QStringLiteral("数量"), 190, 30, A::Right},
                   {QStringLiteral("合计"), QStringLiteral("应付货款"), 220, 48, A::Right}};
    } else {
        columns = {{QStringLiteral("服务项目"), QStringLiteral("产品名称"), 0, 82, A::Left},
                   {QStringLiteral("要求"), QStringLiteral("口味"), 82, 52, A::Left},
                   {QStringLiteral("数量"), QStringLiteral("数量"), 134, 26, A::Right},
                   {QStringLiteral("合计"), QStringLiteral("应付货款"), 160, 40, A::Right}};
    }
    f.band(ReportBand::Kind::Header);
    for (const Column& c : columns) {
        ReportItem& it = f.text(c.x, 0, c.w, row, c.caption);
        it.font.bold = true;
        it.align = c.align;
    }
    f.line(row, false);
    // The header band is the caption row plus 2 px for the rule at its foot, for example 22 px
    // with 20 px rows.
    f.setBandHeight(row + 2);

    f.band(ReportBand::Kind::Data);
    // Cells start 2 px down. With the taste below, the item row is 16 px high, so the taste line
    // at 17 to 31 px fits the 32 px band. Otherwise cells are 4 px shorter than the row, for
    // example 20 of 24.
    const double cellHeight = tasteUnderItem ? 16 : detailHeight - 4;
    for (const Column& c : columns) {
        ReportItem& it = f.text(c.x, 2, c.w, cellHeight, QLatin1Char('[') + c.field + QLatin1Char(']'));
        it.align = c.align;
        if (kitchen) {
            it.font.size += 2;
            // Kitchen cells print 2 points larger, and all are bold except the taste.
            it.font.bold = c.field != QStringLiteral("口味");
        }
    }
    if (tasteUnderItem) {
        ReportItem& taste = f.text(8, 17, w - 8, 14, QStringLiteral("[口味]"));
        taste.font.size = 7;
    }
    f.setBandHeight(detailHeight);

    // Summary band.
    if (!kitchen) {
        f.band(ReportBand::Kind::Summary);
        // A dashed rule at 2 px, after which the rows start at 4 px.
        f.line(2, true);
        f.skip(4);
        f.row(QStringLiteral("来电时间：") + literal(v.printTime));
        // The third copy has no 制单人 row.
        if (layout != Layout::Copy3) {
            f.row(QStringLiteral("制 单 人：") + literal(v.operatorName));
        }
        if (layout == Layout::Normal) {
            const QString remark = v.wrapRemark ? ReceiptWrap::wrap(20, v.dispatchRemark) : v.dispatchRemark;
            ReportItem& it = f.row(QStringLiteral("备注：") + literal(remark));
            // An unwrapped remark wraps inside its item instead.
            it.wrap = !v.wrapRemark;
        } else if (layout == Layout::Copy2) {
            ReportItem& it = f.row(QStringLiteral("发货备注：") + literal(v.dispatchRemark));
            it.wrap = true;
        }
        if (layout == Layout::Normal || layout == Layout::Copy2) {
            for (const QString& footer : {v.slogan, v.storePhone, v.webAddress}) {
                f.row(literal(footer));
            }
        }
        if (layout == Layout::Copy1) {
            ReportItem& ask = f.row(QStringLiteral("请您评价我们的服务，非常感谢"));
            ask.font.bold = true;
            const double y = f.y() + 2;
            // The three choices share the width, about 89.3 px each on 76 mm (268 / 3). Each has
            // an 11 px box 4 px below the row top, with its label 14 px to the right.
            const double step = w / 3;
            const QStringList choices = {QStringLiteral("非常满意"), QStringLiteral("基本满意"),
                                         QStringLiteral("不满意")};
            for (int i = 0; i < choices.size(); ++i) {
                f.box(i * step, y + 4, 11, 11);
                f.text(i * step + 14, y, step - 14, kRow, choices.at(i));
            }
            f.skip(kRow + 8);
            f.text(0, f.y() + 6, 70, kRow, QStringLiteral("客户签名"));
            // A solid line under the signature label; the cursor then moves past both.
            f.line(f.y() + 6 + kRow, false);
            f.skip(kRow + 12);
        }
    }
    ReportTemplate done = f.finish();
    done.name = t.name;
    // This is the length for no lines; layOut sets the length for its actual lines instead.
    const int length = pageLength(layout, width, 0, v.bottomMargin);
    done.pageHeight = length * kPixelMm;
    return done;
}

LaidOutReport ReceiptForm::layOut(Layout layout, Width width, const ReceiptValues& values,
                                  const QList<ReceiptLine>& lines) {
    ReportTemplate t = build(layout, width, values);
    const ReportRows data = rows(lines);
    // The page grows with the cart: the formulas give the length for this many lines.
    t.pageHeight = pageLength(layout, width, int(lines.size()), values.bottomMargin) * kPixelMm;
    // The formulas count one row each for the address, phone and remark and leave out the top margin.
    // A roll receipt is one page whatever it holds: when wrapped texts or the store's top margin need
    // more, the page grows to the end of the summary plus 下边距 (where the formula adds it) and the
    // form's own 2 mm, so the summary never spills onto a second slip.
    ReportTemplate measure = t;
    // A copy laid out with autoHeight gives the content's real end in millimetres, while t itself
    // keeps the formula length.
    measure.autoHeight = true;
    const double contentEnd = ReportLayout::layOut(measure, VariableMap(), data).pages.front().height;
    // This is the bottom margin as far as the formula adds it: the margin itself for 76 mm normal
    // and kitchen and for the copies, 0 for 58 mm normal and kitchen.
    const int bottomSpace =
        pageLength(layout, width, 0, values.bottomMargin) - pageLength(layout, width, 0, 0);
    const double needed = contentEnd + bottomSpace * kPixelMm;
    if (needed > t.pageHeight) {
        // The page is only ever lengthened: the formula length stays when it is enough, otherwise
        // the page becomes the content end plus bottom space plus 2 mm.
        t.pageHeight = needed + 2.0;
    }
    return ReportLayout::layOut(t, VariableMap(), data);
}

}  // namespace lanze
