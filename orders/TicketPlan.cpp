/*
 * Builds, from one stored order and a print request, the ordered list of ticket jobs. jobs() runs
 * receiptPass once for non-kitchen tickets, then again when the station names a kitchen printer.
 * It runs templates() only for the custom style. Jobs are laid out from the helpers here:
 * variables and rows for templates, receiptValues and receiptLines for built-in forms, rawTicket
 * for the line printer. Reprints take their dates from the stored order and first prints from the
 * request's now, and a template that fails to load yields a fault job in place of its report.
 */
#include "orders/TicketPlan.h"

#include <QDir>

#include "core/report/RawTicket.h"
#include "core/report/ReportTemplates.h"
#include "orders/CartTotals.h"

namespace lanze {

namespace {
// Shared date and time patterns, so every ticket of one run formats alike.
const QString kDate = QStringLiteral("yyyy-MM-dd");
const QString kTime = QStringLiteral("hh:mm:ss");

// A job with nothing to print: its kind, its intended printer and the load error, so the failure
// is recorded under that kind.
TicketJob faultJob(const QString& kind, const QString& fault, const QString& printer) {
    TicketJob job;
    job.kind = kind;
    job.fault = fault;
    job.printer = printer;
    return job;
}
}  // namespace

TicketPlan::TicketPlan(StoredOrder order, Request request)
    : order_(std::move(order)), r_(std::move(request)) {}

// The request's copies box wins over the station count, and anything below 1, such as 0 or -2,
// prints once.
int TicketPlan::copiesBox() const {
    return std::max(r_.copies.value_or(r_.station.copies), 1);
}

QString TicketPlan::orderNumberShown() const {
    // On a reprint, number 1001 shows as "1001 重打".
    return r_.reprint ? order_.number + QLatin1Char(' ') + kReprint : order_.number;
}

QString TicketPlan::totalShown() const {
    return CartTotals::format(order_.total, r_.station.totalPrecision);
}

QString TicketPlan::address() const {
    // Plain concatenation with no separator: region "东区" and address "1号" give "东区1号".
    return r_.station.addressWithRegion ? order_.region + order_.address : order_.address;
}

VariableMap TicketPlan::variables() const {
    VariableMap v;
    v.set(QStringLiteral("公司名称"), r_.store.storeName);
    v.set(QStringLiteral("订单号码"), orderNumberShown());
    // A reprint shows the day and time the order was saved; a first print shows the moment of
    // printing.
    v.set(QStringLiteral("订餐日期"),
          r_.reprint ? order_.businessDay.toString(kDate) : r_.now.toString(kDate));
    v.set(QStringLiteral("订餐时间"), r_.reprint ? order_.time : r_.now.toString(kTime));
    v.set(QStringLiteral("制单员"), r_.operatorName);
    v.set(QStringLiteral("送餐员"), order_.staff);
    v.set(QStringLiteral("送餐时间"), order_.deliveryTime);
    v.set(QStringLiteral("姓名"), order_.customerName);
    v.set(QStringLiteral("电话"), order_.phone);
    v.set(QStringLiteral("单位"), order_.company);
    v.set(QStringLiteral("地址"), address());
    v.set(QStringLiteral("合计"), totalShown());
    v.set(QStringLiteral("合计份数"), StoredOrder::quantityText(order_.quantity()));
    const Money sum = order_.amountSum();
    v.set(QStringLiteral("原价合计"), sum.toString(2));
    // Full price (10) prints as 无, otherwise the stored text such as "8.5".
    v.set(QStringLiteral("折扣率"), order_.discount == 10 ? QStringLiteral("无") : order_.discountText);
    v.set(QStringLiteral("支付方式"), order_.paymentMethod);
    v.set(QStringLiteral("客户备注"), order_.customerRemark);
    v.set(QStringLiteral("发货备注"), order_.dispatchRemark);
    v.set(QStringLiteral("区域"), order_.region);
    // From the lines before the discount, so that an order stored at discount 0 gives its full amount
    // instead of a division by nothing.
    v.set(QStringLiteral("优惠金额"), (sum * ((10 - order_.discount) / 10)).toString(2));
    v.set(QStringLiteral("抹零金额"), order_.roundOff.toString(2));
    v.set(QStringLiteral("前次积分"), order_.points);
    v.set(QStringLiteral("客户类型"), order_.customerType);
    v.set(QStringLiteral("手工编码"), order_.manualCode);
    v.set(QStringLiteral("账户余额"), order_.balance.toString(2));
    v.set(QStringLiteral("餐台号"), order_.table);
    // The 重打 variable holds its own name on a reprint and is empty otherwise, so a template can
    // show it as a field.
    v.set(kReprint, r_.reprint ? kReprint : QString());
    return v;
}

VariableMap TicketPlan::followTicketVariables() const {
    VariableMap all = variables();
    // A reprint keeps every answer, customer money included.
    if (r_.reprint) {
        return all;
    }
    static const QStringList kReceiptOnly = {QStringLiteral("优惠金额"), QStringLiteral("抹零金额"),
                                             QStringLiteral("前次积分"), QStringLiteral("客户类型"),
                                             QStringLiteral("手工编码"), QStringLiteral("账户余额")};
    VariableMap v;
    // Copies every answer except the receipt-only keys, names unchanged.
    for (auto it = all.values().constBegin(); it != all.values().constEnd(); ++it) {
        if (!kReceiptOnly.contains(it.key())) {
            v.set(it.key(), it.value());
        }
    }
    return v;
}

VariableMap TicketPlan::lineVariables(std::size_t i) const {
    // at() throws std::out_of_range for an index past the last line.
    const StoredOrderLine& line = order_.lines.at(i);
    VariableMap v;
    v.set(QStringLiteral("订单号"), orderNumberShown());
    v.set(QStringLiteral("份数"), StoredOrder::quantityText(line.quantity));
    v.set(QStringLiteral("菜品"), line.item);
    v.set(QStringLiteral("口味"), line.taste);
    // Unlike the receipt variables, this is always the current time, also on a reprint.
    v.set(QStringLiteral("订餐时间"), r_.now.toString(kDate + QLatin1Char(' ') + kTime));
    // A negative quantity prints as 退菜 only when the rules mark returns; otherwise it prints as
    // 点菜.
    v.set(QStringLiteral("类型"),
          r_.rules.returnsMarked && line.quantity < 0 ? QStringLiteral("退菜") : QStringLiteral("点菜"));
    v.set(QStringLiteral("该账单所有菜品总数"), StoredOrder::quantityText(order_.quantity()));
    // Order-wide totals: lines of 2 rice, 1 soup and -1 rice give 2 in all and 1 for rice.
    v.set(QStringLiteral("该账单该菜品总数"), StoredOrder::quantityText(order_.quantityOf(line.item)));
    v.set(kReprint, r_.reprint ? kReprint : QString());
    return v;
}

ReportRows TicketPlan::rows() const {
    ReportRows rows;
    rows.columns = {QStringLiteral("产品名称"), QStringLiteral("数量"),     QStringLiteral("单价"),
                    QStringLiteral("原价"),     QStringLiteral("应付货款"), QStringLiteral("提成"),
                    QStringLiteral("口味")};
    for (const StoredOrderLine& l : order_.lines) {
        // Values follow the column order above, with money at two decimals.
        rows.rows.append({l.item, StoredOrder::quantityText(l.quantity), l.unitPrice.toString(2),
                          l.basePrice.toString(2), l.amount.toString(2), l.commission.toString(2), l.taste});
    }
    return rows;
}

QList<ReceiptLine> TicketPlan::receiptLines() const {
    QList<ReceiptLine> lines;
    for (const StoredOrderLine& l : order_.lines) {
        lines.append({l.item, l.taste, l.unitPrice.toString(2), StoredOrder::quantityText(l.quantity),
                      l.amount.toString(2)});
    }
    return lines;
}

ReceiptValues TicketPlan::receiptValues(bool kitchenTicket) const {
    const StoreRow& s = r_.store;
    ReceiptValues v;
    v.storeName = s.storeName;
    v.printLogo = s.printLogo;
    // The logo path is set whatever printLogo says.
    v.logoFile = QDir(r_.folder).filePath(QStringLiteral("店标.bmp"));
    v.titleLeft = s.titleLeftMargin;
    // A reprint prefixes the stored delivery date; trimming removes the space left when the date
    // or time is empty.
    v.deliveryTime = r_.reprint ? (order_.deliveryDate + QLatin1Char(' ') + order_.deliveryTime).trimmed()
                                : order_.deliveryTime;
    v.orderNumber = orderNumberShown();
    v.staff = order_.staff;
    v.customerName = order_.customerName;
    v.points = order_.points;
    v.phone = order_.phone;
    v.address = address();
    v.company = order_.company;
    v.total = totalShown();
    if (r_.reprint) {
        // Only a reprint sets a section title: the table when there is one, else 订单明细.
        v.sectionTitle =
            order_.table.isEmpty() ? QStringLiteral("订单明细") : QStringLiteral("餐台号：") + order_.table;
        // On a reprint the kitchen form shows only the saved time, and the receipt shows the saved
        // day and time.
        v.printTime =
            kitchenTicket ? order_.time : order_.businessDay.toString(kDate) + QLatin1Char(' ') + order_.time;
    } else {
        v.printTime = r_.now.toString(kDate + QLatin1Char(' ') + kTime);
    }
    v.operatorName = r_.operatorName;
    v.dispatchRemark = order_.dispatchRemark;
    // Remark wrapping is on for first prints and off for reprints.
    v.wrapRemark = !r_.reprint;
    v.slogan = s.servicePhrase;
    v.storePhone = s.phone;
    v.webAddress = s.webAddress;
    v.printTaste = r_.station.printTaste;
    // Left, right and top margins go only to non-kitchen forms, while the bottom margin goes to
    // both.
    if (!kitchenTicket) {
        v.marginLeft = s.leftMargin;
        v.marginRight = s.rightMargin;
        v.marginTop = s.topMargin;
    }
    v.bottomMargin = s.bottomMargin;
    return v;
}

QByteArray TicketPlan::rawTicket() const {
    RawTicketValues v;
    // The plain ticket has no order number: a reprint says so in its first line.
    v.storeName = r_.reprint ? r_.store.storeName + QStringLiteral("（") + kReprint + QStringLiteral("）")
                             : r_.store.storeName;
    for (const StoredOrderLine& l : order_.lines) {
        v.lines.append({l.item, StoredOrder::quantityText(l.quantity), l.amount.toString(2)});
    }
    v.total = totalShown();
    v.address = address();
    if (r_.reprint) {
        // A reprint always labels the phone 下单人电话:. A first print uses the rules' label when it is
        // not empty and otherwise leaves the label unset.
        v.phoneLabel = QStringLiteral("下单人电话:");
    } else if (!r_.rules.phoneLabel.isEmpty()) {
        v.phoneLabel = r_.rules.phoneLabel;
    }
    v.phone = order_.phone;
    v.slogan = r_.store.servicePhrase;
    return RawTicket::compose(v);
}

TicketJob TicketPlan::form(const QString& kind, ReceiptForm::Layout layout, bool kitchenTicket,
                           const QString& printer, int copies) const {
    const ReceiptForm::Width width = ReceiptForm::widthFor(r_.store.printWidth);
    ReceiptValues values = receiptValues(kitchenTicket);
    // A reprint's normal form at 76 mm drops the company line; other layouts and widths keep it.
    if (r_.reprint && layout == ReceiptForm::Layout::Normal && width == ReceiptForm::Width::Mm76) {
        values.company.clear();
    }
    TicketJob job;
    job.kind = kind;
    job.report = ReceiptForm::layOut(layout, width, values, receiptLines());
    job.report.name = order_.number + QLatin1Char(' ') + kind;
    job.printer = printer;
    // Never fewer than one copy.
    job.copies = std::max(copies, 1);
    return job;
}

void TicketPlan::receiptPass(std::vector<TicketJob>& out, bool kitchenPass) const {
    const auto& st = r_.station;
    // On a line-printer station each pass pushes only the plain-text ticket and no form; an empty
    // port falls back to LPT1.
    if (st.lineTicket) {
        TicketJob job;
        job.kind = kLineTicket;
        job.port = st.linePort.isEmpty() ? QStringLiteral("LPT1") : st.linePort;
        job.raw = rawTicket();
        out.push_back(std::move(job));
        return;
    }
    // A reprint leaves these at the one copy each report holds.
    const int copies = r_.reprint ? 1 : copiesBox();
    if (r_.printStyle == kNormalStyle) {
        if (!kitchenPass) {
            // The receipt is one single-copy job per station copy, or just one under the
            // receiptOnce rule; the copies box does not apply to it.
            const int receipts = r_.rules.receiptOnce ? 1 : st.copies;
            for (int i = 0; i < receipts; ++i) {
                TicketJob job = form(kReceipt, ReceiptForm::Layout::Normal, false, QString(), 1);
                // Each job after the first carries the station pause in ms: 3 copies at 2 s give
                // 0, 2000, 2000.
                job.pauseAfterMs = i > 0 ? st.pauseSeconds * 1000 : 0;
                out.push_back(std::move(job));
            }
        } else {
            // The kitchen form goes to the kitchen printer with the copies box count, which is 1
            // on a reprint.
            out.push_back(form(kKitchen, ReceiptForm::Layout::Kitchen, true, st.kitchenPrinter, copies));
        }
    } else if (r_.printStyle == kTriplicateStyle) {
        if (!kitchenPass) {
            // Copies 1 and 2 go to the default printer in the non-kitchen pass.
            out.push_back(form(kTriplicate, ReceiptForm::Layout::Copy1, false, QString(), copies));
            out.push_back(form(kTriplicate, ReceiptForm::Layout::Copy2, false, QString(), copies));
        }
        // Copy 3 normally goes in the kitchen pass to the kitchen printer. With no kitchen printer
        // only one pass runs, so it goes in that pass to the default printer.
        if (kitchenPass || st.kitchenPrinter.isEmpty()) {
            out.push_back(form(kTriplicate, ReceiptForm::Layout::Copy3, false, st.kitchenPrinter, copies));
        }
    }
}

void TicketPlan::templates(std::vector<TicketJob>& out) const {
    const auto& st = r_.station;
    const int lines = int(order_.lines.size());
    // Computed once from the station's item height and the line count, then added to both the
    // custom receipt and the follow tickets.
    const int extra = ReportTemplate::extraLengthForLines(st.itemHeight, lines);
    const VariableMap vars = variables();
    const VariableMap followVars = followTicketVariables();
    const ReportRows data = rows();
    const int copies = r_.reprint ? 1 : copiesBox();

    auto laidOut = [&](const QString& kind, const ReportTemplate& t, const ReportVariables& v,
                       const ReportRows& rows, const QString& printer, int n) {
        TicketJob job;
        job.kind = kind;
        job.report = ReportLayout::layOut(t, v, rows);
        job.report.name = order_.number + QLatin1Char(' ') + kind;
        job.printer = printer;
        job.copies = n;
        return job;
    };

    // Set only when the custom receipt loaded; the follow tickets then build on its first-page
    // length.
    std::optional<int> customLength;
    const QString custom = ReportTemplates::customTemplateFor(st.language, st.customStyle);
    if (custom.isEmpty()) {
        // An unrecognised style loads nothing new: no custom receipt, and no mark on the order that no
        // reprint could clear while the setting stays as it is (styleWarning says it to the operator).
    } else {
        TemplateLoad load = ReportTemplates::load(r_.folder, custom);
        if (!load.ok()) {
            out.push_back(faultJob(kCustom, load.errorText(), QString()));
        } else {
            load.report->lengthenFirstPage(extra);
            customLength = load.report->firstPageLength();
            out.push_back(laidOut(kCustom, *load.report, vars, data, QString(), copies));
        }
    }

    // A B or C ticket follows the receipt on the roll: its first page is as long as the receipt's plus
    // the same extra again.
    auto followTicket = [&](const QString& kind, const QString& file, const QString& printer) {
        TemplateLoad load = ReportTemplates::load(r_.folder, file);
        if (!load.ok()) {
            out.push_back(faultJob(kind, load.errorText(), printer));
            return;
        }
        // A custom receipt of 100 with extra 20 is lengthened to 120, so B gets 120 + 20 = 140.
        // Without a custom receipt, B takes its own length plus 20.
        load.report->setFirstPageLength(customLength.value_or(load.report->firstPageLength()) + extra);
        out.push_back(laidOut(kind, *load.report, followVars, data, printer, 1));
    };
    // With this rule only the custom receipt prints, and neither B nor C does.
    if (r_.rules.customReceiptOnly) {
        return;
    }
    if (st.ticketB) {
        followTicket(kTicketB, ReportTemplates::kTicketB, st.printerB);
    }
    if (st.ticketC) {
        const QString file = ReportTemplates::kitchenTicketFor(st.typeC);
        // The C type selects either the follow-ticket template or a one-per-line kitchen template.
        if (file == ReportTemplates::kTicketC) {
            followTicket(kTicketC, file, st.printerC);
        } else {
            TemplateLoad load = ReportTemplates::load(r_.folder, file);
            if (!load.ok()) {
                out.push_back(faultJob(kTicketC, load.errorText(), st.printerC));
                // A failed per-line template leaves a single fault job and ends the method, since
                // C is the last ticket here.
                return;
            }
            for (std::size_t i = 0; i < order_.lines.size(); ++i) {
                if (r_.kitchenLines && (i >= r_.kitchenLines->size() || !(*r_.kitchenLines)[i])) {
                    continue;
                }
                out.push_back(
                    laidOut(kTicketC, *load.report, lineVariables(i), ReportRows(), st.printerC, 1));
            }
        }
    }
}

QString TicketPlan::styleWarning() const {
    const auto& st = r_.station;
    // Warns only under the custom style when no template matches the name, the same test
    // templates() uses to skip the custom receipt.
    if (r_.printStyle != kCustomStyle ||
        !ReportTemplates::customTemplateFor(st.language, st.customStyle).isEmpty()) {
        return QString();
    }
    return QStringLiteral("不认识的自定义报表样式“%1”，自定义报表没有打印").arg(st.customStyle);
}

std::vector<TicketJob> TicketPlan::jobs() const {
    std::vector<TicketJob> out;
    receiptPass(out, false);
    // The kitchen pass runs only when a kitchen printer is named.
    if (!r_.station.kitchenPrinter.isEmpty()) {
        receiptPass(out, true);
    }
    if (r_.printStyle == kCustomStyle) {
        templates(out);
    }
    return out;
}

}  // namespace lanze
