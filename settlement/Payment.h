#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/types/Money.h"

namespace lanze {

class Database;

// One unpaid line of the order being collected.
struct PaymentLine {
    qint64 id = 0;
    QString item;
    double quantity = 0;  // 已发数量: what went out
    Money unitPrice;
    Money due;  // 应付货款
};

// What the collection window shows of an order.
struct OrderToPay {
    QString order;
    QString customerId;
    QString customerName;
    QString workTime;  // the dispatch time of its first line
    Money total;       // 消费合计: the lines' 应付货款 before discount
    Money afterDiscount;
    Money writeOff;
    double discount = 10;
    QString payKind;
    std::vector<PaymentLine> lines;
};

// How the collection window takes the money.
enum class PayPage { Cash, Credit, Joint };

// What the operator filled in. The amounts are read by MoneyInput before they get here.
struct PaymentRequest {
    QString order;
    PayPage page = PayPage::Cash;
    double discount = 10;
    Money writeOff;
    Money received;                     // 收取, cash page
    QString signer;                     // 签单人签字, credit page
    Money cash, voucher, card, stored;  // 联合结账
    QString feedback = QStringLiteral("非常满意");
    QString workTime;  // 工作时间; empty: the payment time (0 delivery minutes)
    // The 消费合计 the operator was shown. When another station changed the order's lines since, the
    // collection stops with Changed instead of taking a sum the operator never saw.
    std::optional<Money> shownTotal;
};

// The station's side of a collection.
struct PaymentContext {
    QDateTime now;
    QString dateSeparator = QStringLiteral("-");
    QString pointsRule = QStringLiteral("1");
    QString precision = QStringLiteral("角分");  // 计算精度
};

struct PaymentOutcome {
    enum Kind {
        Paid,     // written
        Refused,  // nothing written; the window stays open for the operator to correct
        Failed,   // nothing written; the order cannot be collected here (paid or deleted elsewhere, error)
        Changed   // nothing written; the order's total is no longer the one shown (freshTotal, message)
    };
    Kind kind = Failed;
    QString message;
    Money freshTotal;  // Changed: the order's 消费合计 as it stands now
    bool paid() const { return kind == Paid; }
};

// One order of a batch and how it went.
struct BatchPaymentResult {
    QString order;
    bool paid = false;
    QString reason;  // why not, when not
};

// Collecting the money for delivered orders: each order's customer credits and its lines change in
// one transaction, or not at all, and an order another station collected or deleted since this one read
// it is refused rather than credited twice.
class Payment {
  public:
    static const QString kChooseOrder;    // 请先选择订单单据！！
    static const QString kAlreadyPaid;    // 已经收款完毕，不能再收款了
    static const QString kNotDispatched;  // 没有发货，不能收款，否则无法计算送货时间
    static const QString kPaidElsewhere;
    static const QString kDeletedElsewhere;
    static const QString kFailed;  // 收款失败
    // An order whose payment method is the account is not settled where it is saved: that settlement
    // takes nothing from the balance, so the collection window (which checks and takes it) does it.
    static const QString kAccountNotSettledAtSave;
    // The question put to the operator when the order's total changed: names the amount now due.
    static QString changedQuestion(Money due);

    // Why the collection window must not open on this order; empty when it may.
    static QString refusalToOpen(Database& db, const QString& order);
    // The order as the window shows it: its unpaid lines, totals, stored discount and write-off.
    static std::optional<OrderToPay> read(Database& db, const QString& order);

    // 消费合计 × discount / 10 − write-off, rounded as the station's 计算精度 says (to the fen under any
    // other setting).
    static inline const QString kNegativeDue = QStringLiteral("抹零金额不能大于应付金额！！");
    static Money amountDue(Money total, double discount, Money writeOff, const QString& precision);
    // The amount as the window shows it under 计算精度 ("角分" 79.70, "角" 79.7, "元" 80).
    static QString dueText(Money due, const QString& precision);
    // Points a purchase earns under the store's rule (amount ÷ rule; a rule that is not a positive
    // number counts as 1).
    static double points(Money amount, const QString& pointsRule);

    static PaymentOutcome pay(Database& db, const PaymentRequest& request, const PaymentContext& context);

    // An order settled at once where it is saved ("立即结账" of the order modification): collected in cash
    // at its stored 折后金额 with its own dispatch time as the work time, the same payment record and
    // customer counters as a batch collection writes. The caller holds a Transaction::Lock::Exclusive
    // and commits it only when the outcome is Paid. An order paid from the account is Refused
    // (kAccountNotSettledAtSave) and nothing is written. Throws DbError.
    static PaymentOutcome collectStored(Database& db, const QString& order, const PaymentContext& context);

    // The ticked orders of the batch window, in cash at their stored amount, each in its own transaction.
    // Orders collected before a failure stay collected; the result says which were and why not.
    static std::vector<BatchPaymentResult> payBatch(Database& db, const QStringList& orders,
                                                    const PaymentContext& context);

    // Which board rows the batch window takes: the dispatched unpaid ones; a message for each other.
    static QStringList batchPrefill(Database& db, const QStringList& orders, QStringList* messages);
};

}  // namespace lanze
