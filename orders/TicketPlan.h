#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "core/report/ReceiptForm.h"
#include "core/report/ReportData.h"
#include "core/report/ReportLayout.h"
#include "orders/StoredOrder.h"
#include "orders/TicketRules.h"
#include "settings/StationOptions.h"
#include "settings/StoreSettings.h"

namespace lanze {

// One ticket to send: a laid-out report for a printer (or the preview), or the plain-text ticket for
// the station's line printer. A template that could not be read leaves only its fault, which the run
// reports and records like any other ticket that did not print.
struct TicketJob {
    QString kind;  // TicketPlan::kReceipt, kKitchen, ...: what the failures are recorded by
    LaidOutReport report;
    QByteArray raw;   // the plain-text ticket, when port is set
    QString port;     // the line printer's port
    QString printer;  // the wanted printer by name; empty: the default printer
    int copies = 1;
    int pauseAfterMs = 0;  // wait after this ticket (after each copy of the receipt but the first)
    QString fault;         // set: nothing to print, this is why

    bool isRaw() const { return !port.isEmpty(); }
};

// What the tickets of one order print, and on which printer: the built-in 58/76 mm receipt forms by
// the print style (normal receipt, feedback triplicate, kitchen ticket), the shop's receipt templates
// with the B and C tickets, or the plain-text ticket of a line printer. The windows print an order
// after saving it and the board reprints it through the same plan, from the stored order, so what is
// printed is what was saved.
class TicketPlan {
  public:
    static inline const QString kReceipt = QStringLiteral("顾客小票");
    static inline const QString kKitchen = QStringLiteral("后厨小票");
    static inline const QString kTriplicate = QStringLiteral("反馈三联单");
    static inline const QString kCustom = QStringLiteral("自定义报表");
    static inline const QString kTicketB = QStringLiteral("B小票");
    static inline const QString kTicketC = QStringLiteral("C小票");
    static inline const QString kLineTicket = QStringLiteral("串口小票");
    // Printed on every ticket of a reprint, so that the kitchen does not cook the order twice.
    static inline const QString kReprint = QStringLiteral("重打");

    static inline const QString kNormalStyle = QStringLiteral("普通样式");
    static inline const QString kTriplicateStyle = QStringLiteral("反馈三联单");
    static inline const QString kCustomStyle = QStringLiteral("自定义报表");

    struct Request {
        StationOptions::Tickets station;
        StoreRow store;
        QString folder;        // the store folder: templates and the logo picture
        QString operatorName;  // signed in now: 制单员
        QString printStyle;    // the window's or the board's style box
        bool reprint = false;  // the board's 单个打印
        // The order window's copies box; nothing takes 默认打印份数. A reprint leaves the kitchen
        // ticket, the triplicate and the templates at one copy.
        std::optional<int> copies;
        QDateTime now;
        // The lines that get a one-per-line kitchen ticket; every line when not set.
        std::optional<std::vector<bool>> kitchenLines;
        TicketRules rules;  // the saving window's own rules
    };

    TicketPlan(StoredOrder order, Request request);

    // Every ticket in printing order: the not-kitchen pass, the kitchen pass, then the templates.
    std::vector<TicketJob> jobs() const;
    // Said to the operator before the tickets go: the station's custom receipt style is none the program
    // knows, so that receipt is left out (and not recorded as a ticket that failed). Empty otherwise.
    QString styleWarning() const;

    // The answers to the custom receipt template's variables.
    VariableMap variables() const;
    // The B and C tickets' answers: after a save, without the customer's money and points (优惠金额,
    // 抹零金额, 前次积分, 客户类型, 手工编码, 账户余额), which a kitchen or dispatch slip does not show;
    // a reprint from the board gives them all the receipt's answers.
    VariableMap followTicketVariables() const;
    // The one-per-line kitchen template's variables for line i: "类型" is "点菜", or "退菜" for a line
    // that gives dishes back (a negative quantity) when the request marks returns.
    VariableMap lineVariables(std::size_t i) const;
    // The data band: the order's lines.
    ReportRows rows() const;
    ReceiptValues receiptValues(bool kitchenTicket) const;
    QList<ReceiptLine> receiptLines() const;
    QByteArray rawTicket() const;
    QString address() const;  // with the region in front when the station prints it
    // The after-discount total as the order window showed it: the station's 计算精度 (the message and
    // the clipboard say the same).
    QString totalShown() const;

  private:
    void receiptPass(std::vector<TicketJob>& out, bool kitchenPass) const;
    void templates(std::vector<TicketJob>& out) const;
    TicketJob form(const QString& kind, ReceiptForm::Layout layout, bool kitchenTicket,
                   const QString& printer, int copies) const;
    int copiesBox() const;
    QString orderNumberShown() const;

    StoredOrder order_;
    Request r_;
};

}  // namespace lanze
