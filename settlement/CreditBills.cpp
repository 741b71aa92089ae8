/*
 * Finds and settles credit orders (收款方式 签单) in 产品销售开票, where one order is several rows sharing a
 * 单据编号. search lists candidate rows, and read assembles one order into a CreditBill for display.
 * settle re-reads the order inside an exclusive transaction, checks that every row is still 签单,
 * computes the amount due, and rewrites all the rows to a cash or joint payment kind. That change
 * of kind is what drops the bill from later searches. Database errors in settle come back as a
 * Failed PaymentOutcome instead of propagating.
 */
#include "settlement/CreditBills.h"

#include "board/StoreChangeWatcher.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "settlement/CustomerCredit.h"

namespace lanze {

// Returned both when the order is missing or no longer 签单 at settle time and when the update
// touches a different number of rows than were read.
const QString CreditBills::kSettledElsewhere = QStringLiteral("该签单已经结账或者已被删除，不能再收款");

namespace {
const QString kCredit = QStringLiteral("签单");

PaymentOutcome outcome(PaymentOutcome::Kind kind, const QString& message) {
    PaymentOutcome o;
    o.kind = kind;
    o.message = message;
    return o;
}
}  // namespace

Query CreditBills::search(Database& db, const QString& customerName, const QDate& from, const QDate& to) {
    Query q(db,
            QStringLiteral("select * from 产品销售开票 where 客户姓名 like :客户姓名 and 购物日期 between "
                           ":sj1 and :sj2 and 收款方式=:收款方式 order by 单据编号, id"));
    // The name is matched as a substring with LIKE, so an empty name becomes '%%' and matches
    // every non-null name. The date range is inclusive at both ends.
    q.bindText(QStringLiteral("客户姓名"), QStringLiteral("%") + customerName + QStringLiteral("%"))
        .bindDate(QStringLiteral("sj1"), from)
        .bindDate(QStringLiteral("sj2"), to)
        .bindText(QStringLiteral("收款方式"), kCredit);
    return q;
}

std::optional<CreditBill> CreditBills::read(Database& db, const QString& order) {
    Query q(db,
            QStringLiteral("select id,产品名称,应付货款,已发数量,单价,客户编号,客户姓名,发货时间,折后金额,"
                           "抹零金额,打折 from 产品销售开票 where 单据编号=:bh order by id"));
    q.bindText(QStringLiteral("bh"), order).exec();
    CreditBill b;
    b.order = order;
    // Header fields come only from the first row by id; later rows add to total and lines.
    bool any = false;
    while (q.next()) {
        if (!any) {
            any = true;
            b.customerId = q.text(QStringLiteral("客户编号"));
            b.customerName = q.text(QStringLiteral("客户姓名"));
            b.dispatchTime = q.text(QStringLiteral("发货时间"));
            b.afterDiscount = q.money(QStringLiteral("折后金额"));
            b.writeOff = q.money(QStringLiteral("抹零金额"));
            // A missing 打折 is read as 10, the same value CreditBill defaults to.
            b.discount = q.isNull(QStringLiteral("打折")) ? 10 : q.number(QStringLiteral("打折"));
        }
        // total sums 应付货款 over all rows: rows of 30.00 and 12.50 give 42.50. afterDiscount and
        // writeOff, by contrast, come from the first row alone.
        b.total += q.money(QStringLiteral("应付货款"));
        b.lines.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("产品名称")),
                           q.number(QStringLiteral("已发数量")), q.money(QStringLiteral("单价")),
                           q.money(QStringLiteral("应付货款"))});
    }
    // No rows means no order with this number, so there is no bill.
    if (!any) {
        return std::nullopt;
    }
    // The name in 客户资料 wins over the name copied onto the order. The order's own name is kept when
    // the id is not numeric or has no record, because name then returns empty.
    const QString registered = CustomerCredit::name(db, b.customerId);
    if (!registered.isEmpty()) {
        b.customerName = registered;
    }
    return b;
}

PaymentOutcome CreditBills::settle(Database& db, const PaymentRequest& r) {
    if (r.order.isEmpty()) {
        return outcome(PaymentOutcome::Failed, Payment::kChooseOrder);
    }
    try {
        // The check of 收款方式 and the update run under one exclusive lock. A second settlement of
        // the same bill therefore finds it no longer 签单 and gets kSettledElsewhere.
        Transaction t(db, Transaction::Lock::Exclusive);
        Query s(db, QStringLiteral("select 收款方式,客户编号,应付货款 from 产品销售开票 where 单据编号=:bh"));
        s.bindText(QStringLiteral("bh"), r.order).exec();
        int lines = 0;
        bool open = true;
        QString customerId;
        Money total;
        while (s.next()) {
            if (lines++ == 0) {
                customerId = s.text(QStringLiteral("客户编号"));
            }
            // One row changed elsewhere is enough to refuse the whole order.
            open = open && s.text(QStringLiteral("收款方式")) == kCredit;
            total += s.money(QStringLiteral("应付货款"));
        }
        // The early returns below leave the transaction uncommitted, so nothing done inside it is
        // committed.
        if (lines == 0 || !open) {
            return outcome(PaymentOutcome::Failed, kSettledElsewhere);
        }
        // No 计算精度 here: the bill is settled to the fen it comes to.
        const Money due = Payment::amountDue(total, r.discount, r.writeOff, QString());
        // A negative due is refused before anything is written.
        if (due < Money()) {
            return outcome(PaymentOutcome::Refused, Payment::kNegativeDue);
        }
        int written = 0;
        if (r.page == PayPage::Joint) {
            // The four parts must equal due exactly. With due 100.00, cash 60.00 plus card 40.00
            // passes, but 60.00 plus 39.99 is refused.
            if (r.cash + r.voucher + r.card + r.stored != due) {
                return outcome(PaymentOutcome::Refused,
                               QStringLiteral("此收款模式为【联合结账】，【联合结账】金额与应付金额不等"));
            }
            CustomerCredit customer(db, customerId);
            // Checked only when stored value is used. A customer without a record has balance 0,
            // so any stored amount is refused for them.
            if (!r.stored.isZero() && r.stored > customer.balance()) {
                return outcome(PaymentOutcome::Refused, QStringLiteral("帐户余额不足"));
            }
            // Deducted inside the same transaction, so a later row-count refusal returns before
            // commit and the deduction is not committed.
            customer.takeFromBalance(r.stored);
            Query u(db, QStringLiteral(
                            "update 产品销售开票 set 实付货款=折后金额,现金收入=:现金收入,代金卷=:代金卷,"
                            "信用卡收取=:信用卡收取,账户支付=:账户支付,收款方式=:收款方式 where "
                            "单据编号=:单据编号"));
            u.bindMoney(QStringLiteral("现金收入"), r.cash)
                .bindMoney(QStringLiteral("代金卷"), r.voucher)
                .bindMoney(QStringLiteral("信用卡收取"), r.card)
                .bindMoney(QStringLiteral("账户支付"), r.stored)
                .bindText(QStringLiteral("收款方式"), QStringLiteral("联合结账"))
                .bindText(QStringLiteral("单据编号"), r.order)
                .exec();
            written = u.rowsAffected();
        } else {
            // Paying more than due is allowed, but received is not stored: 实付货款 and 现金收入 both get
            // due.
            if (r.received < due) {
                return outcome(PaymentOutcome::Refused, QStringLiteral("付款少于应付款"));
            }
            // The cash path overwrites 折后金额, 打折 and 抹零金额 with the values entered now; the joint
            // path leaves them as they were.
            Query u(db, QStringLiteral("update 产品销售开票 set 折后金额=:due,打折=:打折,抹零金额=:抹零金额,"
                                       "收款方式=:收款方式,实付货款=:due,现金收入=:due where 单据编号=:bh"));
            u.bindMoney(QStringLiteral("due"), due)
                .bindNumber(QStringLiteral("打折"), r.discount)
                .bindMoney(QStringLiteral("抹零金额"), r.writeOff)
                .bindText(QStringLiteral("收款方式"), QStringLiteral("现金"))
                .bindText(QStringLiteral("bh"), r.order)
                .exec();
            written = u.rowsAffected();
        }
        // Compares the rows updated with the rows read under the same lock; any difference is
        // reported as settled elsewhere.
        if (written != lines) {
            return outcome(PaymentOutcome::Failed, kSettledElsewhere);
        }
        // The board is notified inside the transaction, before commit.
        notifyOrdersChanged(db);
        t.commit();
        return outcome(PaymentOutcome::Paid, r.page == PayPage::Joint ? QStringLiteral("联合结账完毕")
                                                                      : QStringLiteral("收取完毕！！"));
    } catch (const DbError& e) {
        return outcome(PaymentOutcome::Failed, Payment::kFailed + QStringLiteral("\n") + e.message());
    }
}

}  // namespace lanze
