/*
 * Collects payment for dispatched orders, writes it onto every line of the order in 产品销售开票, and
 * credits the customer through CustomerCredit. The collection window (pay), the ticked board rows
 * (payBatch) and settlement at save (collectStored) all go through collectLocked. collectLocked
 * re-reads the stored order, refuses a deleted, already paid or undispatched one, works out the
 * amount due and the delivery minutes, then issues one update for the chosen pay page. pay and
 * payBatch wrap it in an exclusive Transaction that is committed only on Paid, while collectStored
 * leaves the transaction to its caller. refusalToOpen, read and batchPrefill apply the same
 * stored-state checks before a window opens.
 */
#include "settlement/Payment.h"

#include "board/StoreChangeWatcher.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "orders/OrderSave.h"
#include "settlement/CustomerCredit.h"
#include "settlement/SettlementTime.h"

namespace lanze {

const QString Payment::kChooseOrder = QStringLiteral("请先选择订单单据！！");
const QString Payment::kAlreadyPaid = QStringLiteral("已经收款完毕，不能再收款了");
const QString Payment::kNotDispatched = QStringLiteral("没有发货，不能收款，否则无法计算送货时间");
const QString Payment::kPaidElsewhere = QStringLiteral("该订单已经在其他工作站收款，不能再收款了");
const QString Payment::kDeletedElsewhere = QStringLiteral("该订单已经被删除，不能收款");
const QString Payment::kFailed = QStringLiteral("收款失败");
const QString Payment::kAccountNotSettledAtSave =
    QStringLiteral("收款方式为帐户支付的订单不能立即结账，请保存修改后在收款窗口收款");

// Formats the amount with toPlainString rather than dueText, so the question ignores the station's
// 计算精度.
QString Payment::changedQuestion(Money due) {
    return QStringLiteral("该订单已在其他工作站修改，应付金额现为%1元，是否按新金额收款？")
        .arg(due.toPlainString());
}

namespace {

const QString kPaidDispatched = QStringLiteral("已发货已收款");
const QString kPaidUndispatched = QStringLiteral("未发货已收款");

// The order as it stands in the database at the moment of collecting.
struct StoredOrder {
    // Count of rows with this 单据编号; 0 means the order no longer exists.
    int lines = 0;
    // True when any line is marked 交款完毕, so a partly paid order counts as paid.
    bool anyPaid = false;
    bool dispatched = false;
    QString customerId;
    QString payKind;
    Money total;
    Money afterDiscount;
    QString dispatchTime;
};

StoredOrder readStored(Database& db, const QString& order) {
    Query q(db, QStringLiteral("select 交款完毕,发货完毕,客户编号,收款方式,折后金额,发货时间,应付货款 from "
                               "产品销售开票 where 单据编号=:bh order by id"));
    q.bindText(QStringLiteral("bh"), order).exec();
    StoredOrder s;
    while (q.next()) {
        if (s.lines == 0) {
            s.dispatched = q.yesNo(QStringLiteral("发货完毕"));
            s.customerId = q.text(QStringLiteral("客户编号"));
            s.payKind = q.text(QStringLiteral("收款方式"));
            s.afterDiscount = q.money(QStringLiteral("折后金额"));
            s.dispatchTime = q.text(QStringLiteral("发货时间"));
        }
        ++s.lines;
        s.anyPaid = s.anyPaid || q.yesNo(QStringLiteral("交款完毕"));
        s.total += q.money(QStringLiteral("应付货款"));
    }
    return s;
}

// Leaves freshTotal at its default; only the Changed case sets it afterwards.
PaymentOutcome outcome(PaymentOutcome::Kind kind, const QString& message) {
    PaymentOutcome o;
    o.kind = kind;
    o.message = message;
    return o;
}

// The collection itself, inside the caller's exclusive transaction, which it commits only when the
// outcome is Paid. In a batch the order is collected in cash at its stored amount, with its own dispatch
// time as the work time.
// settledAtSave: the order is collected where it is saved; without a dispatch time its work time is the
// payment time.
PaymentOutcome collectLocked(Database& db, const PaymentRequest& r, const PaymentContext& c, bool batch,
                             bool settledAtSave = false) {
    // Re-read inside the lock, so the checks see what other stations committed rather than what
    // the window read.
    const StoredOrder s = readStored(db, r.order);
    if (s.lines == 0) {
        return outcome(PaymentOutcome::Failed, Payment::kDeletedElsewhere);
    }
    if (s.anyPaid) {
        return outcome(PaymentOutcome::Failed, Payment::kPaidElsewhere);
    }
    if (!s.dispatched) {
        return outcome(PaymentOutcome::Failed, Payment::kNotDispatched);
    }
    // paidAt is both the 收款时间 written below and the fallback work time.
    const QString paidAt = SettlementTime::stamp(c.now, c.dateSeparator);
    // A batch or save-settlement uses the stored dispatch time. The window uses the operator's
    // 工作时间 or, when that is empty, the payment time, which gives 0 delivery minutes.
    QString workText = batch ? s.dispatchTime : (r.workTime.isEmpty() ? paidAt : r.workTime);
    // Only settlement at save falls back on a blank dispatch time; a plain batch with a blank one
    // fails to parse below and reports the text.
    if (settledAtSave && workText.trimmed().isEmpty()) {
        workText = paidAt;
    }
    const auto workTime = SettlementTime::parse(workText);
    if (!workTime) {
        return outcome(PaymentOutcome::Failed,
                       batch ? QStringLiteral("发货时间不是有效的日期时间：") + workText : Payment::kFailed);
    }
    // Minutes from the work time to c.now, stored as text in 送货时间.
    const QString minutes = SettlementTime::deliveryMinutes(*workTime, c.now);
    const QString status = s.dispatched ? kPaidDispatched : kPaidUndispatched;
    // A batch takes the stored 折后金额. The window recomputes from the summed total with its own
    // discount and write-off: total 100, discount 8.5 and write-off 0.30 give 84.70 under 角分.
    const Money due =
        batch ? s.afterDiscount : Payment::amountDue(s.total, r.discount, r.writeOff, c.precision);
    // Checked only when the window supplied shownTotal; a batch request never carries one.
    if (!batch && r.shownTotal && *r.shownTotal != s.total) {
        // Lines were added, removed or repriced elsewhere after the window read the order: the operator
        // decides on the new amount before anything is written.
        PaymentOutcome o = outcome(PaymentOutcome::Changed, Payment::changedQuestion(due));
        o.freshTotal = s.total;
        return o;
    }
    if (due < Money()) {
        // A write-off above the amount would credit the customer a negative purchase.
        return outcome(PaymentOutcome::Refused, Payment::kNegativeDue);
    }
    if (settledAtSave && s.payKind == OrderSave::kAccountPayment) {
        // Settled where it is saved, the order would be marked paid from an account it took nothing
        // from (nor checked): the collection window takes the balance instead.
        return outcome(PaymentOutcome::Refused, Payment::kAccountNotSettledAtSave);
    }
    // One object for the whole collection, so the balance check, withdrawals and credits below all
    // act on this order's customer.
    CustomerCredit customer(db, s.customerId);

    int written = 0;
    // A batch always pays in cash whatever the request's page, since its request carries only the
    // order.
    switch (batch ? PayPage::Cash : r.page) {
        case PayPage::Cash: {
            // Any received amount at or above due is accepted; no change is recorded, and 现金收入
            // stores due.
            if (!batch && r.received < due) {
                return outcome(PaymentOutcome::Refused, QStringLiteral("付款少于应付款"));
            }
            // An order saved as paid from the account has due taken from the balance before the
            // customer is credited.
            if (s.payKind == QStringLiteral("帐户支付")) {
                customer.takeFromBalance(due);
            }
            // Points follow points(): due 120 under rule "10" earns 12.
            customer.credit(due, Payment::points(due, c.pointsRule));
            Query u(
                db,
                batch
                    ? QStringLiteral("update 产品销售开票 set 交款完毕=:yes,实付货款=:due,用户反馈=:用户反馈,"
                                     "收款时间=:收款时间,送货时间=:送货时间,订单状态=:订单状态,"
                                     "现金收入=:due where 单据编号=:bh")
                    : QStringLiteral("update 产品销售开票 set 折后金额=:due,打折=:打折,抹零金额=:抹零金额,"
                                     "交款完毕=:yes,实付货款=:due,用户反馈=:用户反馈,收款时间=:收款时间,"
                                     "送货时间=:送货时间,订单状态=:订单状态,现金收入=:due "
                                     "where 单据编号=:bh"));
            // Only the window's request carries a discount and write-off to store; a batch leaves
            // 折后金额, 打折 and 抹零金额 as stored.
            if (!batch) {
                u.bindNumber(QStringLiteral("打折"), r.discount)
                    .bindMoney(QStringLiteral("抹零金额"), r.writeOff);
            }
            u.bindMoney(QStringLiteral("due"), due)
                .bindYesNo(QStringLiteral("yes"), true)
                .bindText(QStringLiteral("用户反馈"), batch ? QStringLiteral("非常满意") : r.feedback)
                .bindText(QStringLiteral("收款时间"), paidAt)
                .bindText(QStringLiteral("送货时间"), minutes)
                .bindText(QStringLiteral("订单状态"), status)
                .bindText(QStringLiteral("bh"), r.order)
                .exec();
            // Compared with s.lines below to detect lines changed by another writer.
            written = u.rowsAffected();
            break;
        }
        // Credits the full undiscounted total and sets 欠款 to 0; no payment time, delivery minutes
        // or cash income is written on this page.
        case PayPage::Credit: {
            // The signer is trimmed both for this check and for the stored value.
            if (r.signer.trimmed().isEmpty()) {
                return outcome(PaymentOutcome::Refused, QStringLiteral("请录入签单人姓名"));
            }
            customer.credit(s.total, Payment::points(s.total, c.pointsRule));
            Query u(db,
                    QStringLiteral("update 产品销售开票 set 交款完毕=:yes,欠款=:欠款,签单人姓名=:签单人姓名,"
                                   "收款方式=:收款方式,订单状态=:订单状态 where 单据编号=:bh"));
            u.bindYesNo(QStringLiteral("yes"), true)
                .bindMoney(QStringLiteral("欠款"), Money())
                .bindText(QStringLiteral("签单人姓名"), r.signer.trimmed())
                .bindText(QStringLiteral("收款方式"), QStringLiteral("签单"))
                .bindText(QStringLiteral("订单状态"), status)
                .bindText(QStringLiteral("bh"), r.order)
                .exec();
            written = u.rowsAffected();
            break;
        }
        case PayPage::Joint: {
            // The four parts must add up to due exactly, e.g. due 84.70 as 50 cash, 20 voucher and
            // 14.70 stored.
            if (r.cash + r.voucher + r.card + r.stored != due) {
                return outcome(PaymentOutcome::Refused,
                               QStringLiteral("此收款模式为【联合结账】，【联合结账】金额与应付金额不等"));
            }
            // A zero stored part skips the balance check, so a customer without balance can still
            // pay jointly by other means.
            if (!r.stored.isZero() && r.stored > customer.balance()) {
                return outcome(PaymentOutcome::Refused, QStringLiteral("帐户余额不足"));
            }
            customer.takeFromBalance(r.stored);
            customer.credit(s.total, Payment::points(s.total, c.pointsRule));
            // 实付货款 is copied from each line's stored 折后金额 column, not bound from due.
            Query u(db, QStringLiteral(
                            "update 产品销售开票 set 交款完毕=:yes,实付货款=折后金额,用户反馈=:用户反馈,"
                            "收款时间=:收款时间,送货时间=:送货时间,订单状态=:订单状态,"
                            "现金收入=:现金收入,代金卷=:代金卷,信用卡收取=:信用卡收取,"
                            "账户支付=:账户支付 where 单据编号=:bh"));
            u.bindYesNo(QStringLiteral("yes"), true)
                .bindText(QStringLiteral("用户反馈"), r.feedback)
                .bindText(QStringLiteral("收款时间"), paidAt)
                .bindText(QStringLiteral("送货时间"), minutes)
                .bindText(QStringLiteral("订单状态"), status)
                .bindMoney(QStringLiteral("现金收入"), r.cash)
                .bindMoney(QStringLiteral("代金卷"), r.voucher)
                .bindMoney(QStringLiteral("信用卡收取"), r.card)
                .bindMoney(QStringLiteral("账户支付"), r.stored)
                .bindText(QStringLiteral("bh"), r.order)
                .exec();
            written = u.rowsAffected();
            break;
        }
    }
    // Every line must have been updated. On a mismatch the credits and updates stay uncommitted,
    // because only a Paid outcome is committed.
    if (written != s.lines) {
        // The Exclusive transaction keeps other collectors out; another writer still changed the lines.
        return outcome(PaymentOutcome::Failed, Payment::kPaidElsewhere);
    }
    // Watchers are told only after a complete write; the commit follows in the caller.
    notifyOrdersChanged(db);
    // Credit succeeds with an empty message; Joint breaks out to the message after the switch.
    switch (batch ? PayPage::Cash : r.page) {
        case PayPage::Cash:
            return outcome(PaymentOutcome::Paid, QStringLiteral("收取完毕！！"));
        case PayPage::Credit:
            return outcome(PaymentOutcome::Paid, QString());
        case PayPage::Joint:
            break;
    }
    return outcome(PaymentOutcome::Paid, QStringLiteral("联合结账完毕"));
}

// The exclusive transaction spans the whole check and write. Any non-Paid outcome, or a DbError
// thrown through, leaves it uncommitted.
PaymentOutcome collect(Database& db, const PaymentRequest& r, const PaymentContext& c, bool batch) {
    Transaction t(db, Transaction::Lock::Exclusive);
    PaymentOutcome o = collectLocked(db, r, c, batch);
    if (o.paid()) {
        t.commit();
    }
    return o;
}

}  // namespace

// Batch mode with settledAtSave set. There is no transaction or DbError handling here; both belong
// to the caller.
PaymentOutcome Payment::collectStored(Database& db, const QString& order, const PaymentContext& context) {
    PaymentRequest r;
    r.order = order;
    return collectLocked(db, r, context, true, true);
}

// The same stored checks as collectLocked, but read without a lock, so collection checks them
// again. A deleted order gets kChooseOrder, like an empty one.
QString Payment::refusalToOpen(Database& db, const QString& order) {
    if (order.isEmpty()) {
        return kChooseOrder;
    }
    const StoredOrder s = readStored(db, order);
    if (s.lines == 0) {
        return kChooseOrder;
    }
    if (s.anyPaid) {
        return kAlreadyPaid;
    }
    if (!s.dispatched) {
        return kNotDispatched;
    }
    return QString();
}

// Totals every line but lists only the unpaid ones; header fields come from the first row in id
// order. A null 打折 reads as 10, i.e. no discount, since amountDue divides by 10.
std::optional<OrderToPay> Payment::read(Database& db, const QString& order) {
    Query q(db, QStringLiteral(
                    "select id,产品名称,应付货款,实付货款,客户编号,交款完毕,欠款,已发数量,发货时间,单价,"
                    "折后金额,抹零金额,打折,收款方式,客户姓名 from 产品销售开票 where 单据编号=:bh "
                    "order by id"));
    q.bindText(QStringLiteral("bh"), order).exec();
    OrderToPay o;
    o.order = order;
    bool any = false;
    while (q.next()) {
        if (!any) {
            any = true;
            o.customerId = q.text(QStringLiteral("客户编号"));
            o.customerName = q.text(QStringLiteral("客户姓名"));
            o.workTime = q.text(QStringLiteral("发货时间"));
            o.afterDiscount = q.money(QStringLiteral("折后金额"));
            o.writeOff = q.money(QStringLiteral("抹零金额"));
            o.discount = q.isNull(QStringLiteral("打折")) ? 10 : q.number(QStringLiteral("打折"));
            o.payKind = q.text(QStringLiteral("收款方式"));
        }
        o.total += q.money(QStringLiteral("应付货款"));
        if (!q.yesNo(QStringLiteral("交款完毕"))) {
            o.lines.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("产品名称")),
                               q.number(QStringLiteral("已发数量")), q.money(QStringLiteral("单价")),
                               q.money(QStringLiteral("应付货款"))});
        }
    }
    // No rows: the order was deleted or never existed.
    if (!any) {
        return std::nullopt;
    }
    // A registered customer's name replaces the one stored on the order line.
    const QString registered = CustomerCredit::name(db, o.customerId);
    if (!registered.isEmpty()) {
        o.customerName = registered;
    }
    return o;
}

// Example: total 100, discount 8.5, write-off 0.30 gives 84.70, which is 84.7 under 角 and 85 under
// 元.
Money Payment::amountDue(Money total, double discount, Money writeOff, const QString& precision) {
    const Money due = total * discount / 10.0 - writeOff;
    if (precision == QStringLiteral("角分")) {
        return due.rounded(2);
    }
    if (precision == QStringLiteral("角")) {
        return due.rounded(1);
    }
    if (precision == QStringLiteral("元")) {
        return due.rounded(0);
    }
    // No coin is finer than a fen: an amount to the ten-thousandth could never be paid exactly.
    return due.rounded(2);
}

// Under an unknown setting it falls back to toPlainString, whereas amountDue still rounds to two
// places.
QString Payment::dueText(Money due, const QString& precision) {
    if (precision == QStringLiteral("角分")) {
        return due.toString(2);
    }
    if (precision == QStringLiteral("角")) {
        return due.toString(1);
    }
    if (precision == QStringLiteral("元")) {
        return due.toString(0);
    }
    return due.toPlainString();
}

// Example: amount 120 under rule "10" gives 12; a rule of "0", "-5" or non-numeric text divides by
// 1 and gives 120.
double Payment::points(Money amount, const QString& pointsRule) {
    bool ok = false;
    const double rule = pointsRule.trimmed().toDouble(&ok);
    return amount.toDouble() / (ok && rule > 0 ? rule : 1.0);
}

// The empty-order check runs before any transaction opens. A DbError from collect becomes Failed,
// with the database message appended on a new line.
PaymentOutcome Payment::pay(Database& db, const PaymentRequest& request, const PaymentContext& context) {
    if (request.order.isEmpty()) {
        return outcome(PaymentOutcome::Failed, kChooseOrder);
    }
    try {
        return collect(db, request, context, false);
    } catch (const DbError& e) {
        PaymentOutcome o = outcome(PaymentOutcome::Failed, kFailed);
        o.message += QStringLiteral("\n") + e.message();
        return o;
    }
}

// Each order gets its own collect call and exclusive transaction, so one failure stops nothing and
// earlier orders stay committed. Results follow the input order, one per entry, duplicates
// included.
std::vector<BatchPaymentResult> Payment::payBatch(Database& db, const QStringList& orders,
                                                  const PaymentContext& context) {
    std::vector<BatchPaymentResult> results;
    for (const QString& order : orders) {
        PaymentRequest r;
        r.order = order;
        BatchPaymentResult one{order, false, QString()};
        try {
            const PaymentOutcome o = collect(db, r, context, true);
            one.paid = o.paid();
            // reason stays empty for a paid order and carries the outcome's message otherwise.
            one.reason = o.paid() ? QString() : o.message;
        } catch (const DbError& e) {
            one.reason = e.message();
        }
        results.push_back(one);
    }
    return results;
}

// Keeps each existing, dispatched, unpaid order once, in first-seen order; messages must not be
// null. A repeat of an accepted order is dropped silently, while every rejected occurrence appends
// a message.
QStringList Payment::batchPrefill(Database& db, const QStringList& orders, QStringList* messages) {
    QStringList taken;
    for (const QString& order : orders) {
        const StoredOrder s = readStored(db, order);
        if (s.lines == 0 || s.anyPaid || !s.dispatched) {
            messages->append(order + QStringLiteral("已经收款或者未发货，不能添加到成批收款内"));
        } else if (!taken.contains(order)) {
            taken.append(order);
        }
    }
    return taken;
}

}  // namespace lanze
