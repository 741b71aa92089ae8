/*
 * Reverses settlement on an order by cancelling its dispatch, refunding its payment, or cancelling
 * (deleting) it, and reads back the log of deleted lines. Each reversal has a refusalTo… check for
 * the board and a for… reader that loads an OrderToReverse with its fingerprint inside a
 * Transaction. Each also has an action that takes an exclusive transaction and confirms through
 * stillAsShown that the fingerprint still matches and the refusal rule still passes. The action
 * then writes, notifies watchers and commits. cancel copies the lines into 订单删除日志 before deleting
 * them, and deletedColumns and deletedLines read that log for display.
 */
#include "settlement/Reversals.h"

#include <QStringList>
#include <functional>
#include <map>

#include "board/MainCommands.h"
#include "board/StoreChangeWatcher.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "orders/OrderModification.h"
#include "orders/OrderSave.h"
#include "orders/OrderStock.h"
#include "settlement/CustomerCredit.h"
#include "settlement/Dispatch.h"
#include "settlement/Payment.h"
#include "settlement/SettlementTime.h"

namespace lanze {

namespace {

// The order's state flags as stored now.
struct OrderState {
    int lines = 0;
    // dispatched and paid are true when any line carries the flag.
    bool dispatched = false;
    bool paid = false;
};

// Scans every line unordered; lines stays 0 when the order has no rows.
OrderState stateOf(Database& db, const QString& order) {
    Query q(db, QStringLiteral("select 发货完毕,交款完毕 from 产品销售开票 where 单据编号=:bh"));
    q.bindText(QStringLiteral("bh"), order).exec();
    OrderState s;
    while (q.next()) {
        ++s.lines;
        s.dispatched = s.dispatched || q.yesNo(QStringLiteral("发货完毕"));
        s.paid = s.paid || q.yesNo(QStringLiteral("交款完毕"));
    }
    return s;
}

// Both flags false; only refund's DbError path sets the second one.
ReversalOutcome refused(const QString& why) {
    return {false, false, why};
}

// Inside the caller's exclusive transaction: the order as the window read it, still open to the
// reversal the rule allows. Empty when it is; otherwise why not.
QString stillAsShown(Database& db, const OrderToReverse& shown, const std::function<QString()>& rule) {
    const QString now = OrderModification::fingerprintOf(db, shown.order, true);
    // An empty fingerprint means no lines remain for the order.
    if (now.isEmpty()) {
        return Reversals::kGone;
    }
    if (now != shown.fingerprint) {
        return Reversals::kChangedElsewhere;
    }
    // The caller's refusal rule runs against the current state only once the order is known to be
    // unchanged.
    return rule();
}

// What a reversal window reads of its order, inside the caller's transaction so that the fingerprint
// and the lines are of one moment: every line, or those with the flag column set when one is named, the
// first one also giving the order's customer. Nothing when no line matches.
std::optional<OrderToReverse> readOrder(Database& db, const QString& order, const QString& flag) {
    OrderToReverse o;
    o.order = order;
    // Taken in the same transaction as the select, so it describes the lines read below.
    o.fingerprint = OrderModification::fingerprintOf(db, order);
    Query q(db, QStringLiteral(
                    "select id,产品名称,应付货款,实付货款,客户编号,交款完毕,配送工,已发数量,数量,客户姓名,"
                    "区域 from 产品销售开票 where 单据编号=:bh%1 order by id")
                    .arg(flag.isEmpty() ? QString() : QStringLiteral(" and %1=:%1").arg(flag)));
    q.bindText(QStringLiteral("bh"), order);
    if (!flag.isEmpty()) {
        q.bindYesNo(flag, true);
    }
    q.exec();
    while (q.next()) {
        // Customer fields come from the first matching line in id order.
        if (o.lines.empty()) {
            o.customerId = q.text(QStringLiteral("客户编号"));
            o.customerName = q.text(QStringLiteral("客户姓名"));
            o.region = q.text(QStringLiteral("区域"));
        }
        ReversalLine l;
        l.id = q.integer(QStringLiteral("id"));
        l.item = q.text(QStringLiteral("产品名称"));
        l.quantity = q.number(QStringLiteral("数量"));
        l.dispatched = q.number(QStringLiteral("已发数量"));
        l.due = q.money(QStringLiteral("应付货款"));
        l.paid = q.money(QStringLiteral("实付货款"));
        l.worker = q.text(QStringLiteral("配送工"));
        l.paidLine = q.yesNo(QStringLiteral("交款完毕"));
        o.lines.push_back(l);
    }
    return o.lines.empty() ? std::nullopt : std::optional<OrderToReverse>(std::move(o));
}

}  // namespace

// An order whose lines are all undispatched is refused with kNotDispatched.
QString Reversals::refusalToCancelDispatch(Database& db, const QString& order) {
    if (order.isEmpty()) {
        return MainCommands::kChooseAnOrder;
    }
    const OrderState s = stateOf(db, order);
    if (s.lines == 0) {
        return kGone;
    }
    return s.dispatched ? QString() : kNotDispatched;
}

// An empty order is refused with kNotPaid rather than a choose-an-order message.
QString Reversals::refusalToRefund(Database& db, const QString& order) {
    if (order.isEmpty()) {
        return MainCommands::kNotPaid;
    }
    const OrderState s = stateOf(db, order);
    if (s.lines == 0) {
        return kGone;
    }
    return s.paid ? QString() : MainCommands::kNotPaid;
}

// From the board a dispatched order cannot be cancelled; any other source is blocked only by
// payment.
QString Reversals::refusalToCancel(Database& db, const QString& order, ReversalSource from) {
    if (order.isEmpty()) {
        return MainCommands::kChooseAnOrder;
    }
    const OrderState s = stateOf(db, order);
    if (s.lines == 0) {
        return kGone;
    }
    if (from == ReversalSource::Board && s.dispatched) {
        return kDispatchedCannotCancel;
    }
    return s.paid ? kPaidCannotCancel : QString();
}

std::optional<OrderToReverse> Reversals::forCancelDispatch(Database& db, const QString& order) {
    Transaction t(db);
    auto o = readOrder(db, order, QStringLiteral("发货完毕"));
    if (o) {
        // Replaces readOrder's name and region with Dispatch's; a missing entry yields an empty
        // string through value().
        const QStringList nameRegion = Dispatch::customerNameAndRegion(db, o->customerId);
        o->customerName = nameRegion.value(0);
        o->region = nameRegion.value(1);
    }
    return o;
}

std::optional<OrderToReverse> Reversals::forRefund(Database& db, const QString& order) {
    Transaction t(db);
    auto o = readOrder(db, order, QStringLiteral("交款完毕"));
    if (o) {
        // paidAmount is the 实付货款 of the order's first line in id order, whether or not that line
        // is paid.
        Query first(db,
                    QStringLiteral("select 实付货款 from 产品销售开票 where 单据编号=:单据编号 order by id"));
        first.bindText(QStringLiteral("单据编号"), order);
        if (first.first()) {
            o->paidAmount = first.money(QStringLiteral("实付货款"));
        }
    }
    return o;
}

std::optional<OrderToReverse> Reversals::forCancel(Database& db, const QString& order) {
    Transaction t(db);
    // Every line, unfiltered.
    return readOrder(db, order, QString());
}

ReversalOutcome Reversals::cancelDispatch(Database& db, const OrderToReverse& shown) {
    // There is no DbError handling here, unlike refund, so database errors propagate to the
    // caller.
    Transaction t(db, Transaction::Lock::Exclusive);
    const QString why = stillAsShown(db, shown, [&] { return refusalToCancelDispatch(db, shown.order); });
    if (!why.isEmpty()) {
        return refused(why);
    }
    Query paid(db, QStringLiteral("select 交款完毕 from 产品销售开票  where 单据编号=:单据编号 order by id"));
    paid.bindText(QStringLiteral("单据编号"), shown.order);
    // The paid state comes from the first line only.
    const bool isPaid = paid.first() && paid.yesNo(QStringLiteral("交款完毕"));
    // Resets every line: dispatched quantity 0, 发货完毕 false, and a status that keeps only the paid
    // half.
    Query u(db, QStringLiteral("update 产品销售开票 set 已发数量=:sl,发货完毕=:wb,订单状态=:订单状态 where "
                               "单据编号=:单据编号"));
    u.bindNumber(QStringLiteral("sl"), 0)
        .bindYesNo(QStringLiteral("wb"), false)
        .bindText(QStringLiteral("订单状态"),
                  isPaid ? QStringLiteral("未发货已收款") : QStringLiteral("未发货未收款"))
        .bindText(QStringLiteral("单据编号"), shown.order)
        .exec();
    notifyOrdersChanged(db);
    t.commit();
    return {true, false, kDispatchCancelled};
}

ReversalOutcome Reversals::refund(Database& db, const OrderToReverse& shown, const QString& pointsRule) {
    try {
        Transaction t(db, Transaction::Lock::Exclusive);
        const QString why = stillAsShown(db, shown, [&] { return refusalToRefund(db, shown.order); });
        if (!why.isEmpty()) {
            return refused(why);
        }
        Query first(db,
                    QStringLiteral("select 发货完毕,客户编号,折后金额,收款方式,账户支付 from 产品销售开票 "
                                   "where 单据编号=:bh order by id"));
        first.bindText(QStringLiteral("bh"), shown.order);
        if (!first.first()) {
            return refused(kGone);
        }
        // The status keeps the first line's dispatch state and drops the paid half.
        const QString status = first.yesNo(QStringLiteral("发货完毕")) ? QStringLiteral("已发货未收款")
                                                                       : QStringLiteral("未发货未收款");
        const Money amount = first.money(QStringLiteral("折后金额"));
        const QString payKind = first.text(QStringLiteral("收款方式"));
        const Money fromAccount = first.money(QStringLiteral("账户支付"));

        // A credit bill keeps the points it earned; every other payment gives them back.
        CustomerCredit customer(db, first.text(QStringLiteral("客户编号")));
        // Reverses the credit for 折后金额 and returns 账户支付 to the balance; nullopt points leaves the
        // earned points alone.
        customer.reverse(amount,
                         payKind == OrderSave::kCreditBill
                             ? std::nullopt
                             : std::optional<double>(Payment::points(amount, pointsRule)),
                         fromAccount);
        // An order without a customer record keeps the balance it was saved with.
        const std::optional<Money> balance = customer.storedBalance();
        // 账户余额 is set only when the customer has a stored balance; otherwise the column keeps its
        // saved value.
        Query u(db,
                QStringLiteral("update 产品销售开票 set 实付货款=:hk,交款完毕=:wb,实付票数=:实付票数,"
                               "订单状态=:订单状态,账户支付=:账户支付,现金收入=:现金收入,收款方式=:收款方式,"
                               "代金卷=:代金卷,信用卡收取=:信用卡收取%1 where 单据编号=:单据编号")
                    .arg(balance ? QStringLiteral(",账户余额=:账户余额") : QString()));
        u.bindMoney(QStringLiteral("hk"), Money())
            .bindYesNo(QStringLiteral("wb"), false)
            .bindNumber(QStringLiteral("实付票数"), 0)
            .bindText(QStringLiteral("订单状态"), status)
            .bindMoney(QStringLiteral("账户支付"), Money())
            .bindMoney(QStringLiteral("现金收入"), Money())
            .bindText(QStringLiteral("收款方式"), QStringLiteral("现金"))
            .bindMoney(QStringLiteral("代金卷"), Money())
            .bindMoney(QStringLiteral("信用卡收取"), Money())
            .bindText(QStringLiteral("单据编号"), shown.order);
        if (balance) {
            u.bindMoney(QStringLiteral("账户余额"), *balance);
        }
        u.exec();
        notifyOrdersChanged(db);
        t.commit();
        // An account-paid order reports kRefundedToCash, since its lines are reset to 现金.
        return {true, false, payKind == OrderSave::kAccountPayment ? kRefundedToCash : kRefunded};
    } catch (const DbError& e) {
        // The second flag marks a database failure; the transaction is left uncommitted.
        return {false, true, kRefundFailed + QStringLiteral("\n") + e.message()};
    }
}

ReversalOutcome Reversals::cancel(Database& db, const OrderToReverse& shown, ReversalSource from,
                                  const QString& operatorName, const QDateTime& now,
                                  const QString& dateSeparator) {
    Transaction t(db, Transaction::Lock::Exclusive);
    const QString why = stillAsShown(db, shown, [&] { return refusalToCancel(db, shown.order, from); });
    if (!why.isEmpty()) {
        return refused(why);
    }
    // The copied rows get their deleter and time in the copy itself: rows of other deletions, old ones
    // without a deleter among them, are never touched. The log repeats every order-line column under the
    // same name.
    const QString columns =
        Schema::table(QStringLiteral("产品销售开票"))->columnNames().join(QLatin1Char(','));
    Query copy(db, QStringLiteral("insert into 订单删除日志 (%1,删除人,删除时间) select %1,:删除人,:删除时间 "
                                  "from 产品销售开票 where 单据编号=:bh")
                       .arg(columns));
    copy.bindText(QStringLiteral("删除人"), operatorName)
        .bindText(QStringLiteral("删除时间"), SettlementTime::stamp(now, dateSeparator))
        .bindText(QStringLiteral("bh"), shown.order)
        .exec();

    // What the order took out of stock comes back: its items and their ingredients, by the same rule
    // the order's save and its modification move them. Items no longer on the menu move nothing. The
    // fingerprint covers every line's item and quantity, so the lines shown are the lines stored.
    std::map<QString, double> items;
    for (const ReversalLine& l : shown.lines) {
        // Quantities are negated and summed per item: two lines of one item, 2 and 1, give -3,
        // which OrderStock::take moves back into stock.
        items[l.item] -= l.quantity;
    }
    OrderStock::take(db, items);

    // The delete runs last, after the log copy and the stock return have read the lines.
    Query(db, QStringLiteral("delete from 产品销售开票 where 单据编号=:bh"))
        .bindText(QStringLiteral("bh"), shown.order)
        .exec();
    notifyOrdersChanged(db);
    t.commit();
    return {true, false, kCancelled};
}

QList<GridColumn> Reversals::deletedColumns() {
    using C = CellKind;
    // text() builds a Text column 80 wide unless a width is given; each field is also a column
    // that deletedLines selects.
    auto text = [](const char* field, const char* title, int width = 80) {
        return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), C::Text, width);
    };
    return {text("删除人", "删除人"),
            text("删除时间", "删除时间", 140),
            text("单据编号", "单据编号", 110),
            GridColumn(QStringLiteral("购物日期"), QStringLiteral("订单日期"), C::Date, 90),
            text("产品名称", "服务项目", 120),
            text("口味", "服务要求", 100),
            GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), C::Number, 50),
            GridColumn(QStringLiteral("单价"), QStringLiteral("单价"), C::Money, 70),
            GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), C::Money, 80),
            text("配送工", "工作人员"),
            text("客户姓名", "客户姓名"),
            GridColumn(QStringLiteral("提成"), QStringLiteral("提成"), C::Money, 60),
            text("区域", "区域"),
            text("地址", "地址", 140),
            text("电话", "电话", 100),
            text("时间", "时间"),
            GridColumn(QStringLiteral("送餐日期"), QStringLiteral("工作日期"), C::Date, 90),
            GridColumn(QStringLiteral("送餐时间"), QStringLiteral("工作时间"), C::DateTime, 140),
            text("发货备注", "发货备注", 100),
            text("用户反馈", "用户反馈"),
            text("发货时间", "发货时间", 140),
            text("收款时间", "收款时间", 140),
            text("送货时间", "送货时间")};
}

// 购物日期 is the order date, not the deletion time, and between includes both ends. Rows are sorted
// by deletion time, order number, then id. The query is returned bound but not executed.
Query Reversals::deletedLines(Database& db, const QDate& from, const QDate& to) {
    QStringList fields{QStringLiteral("id")};
    for (const GridColumn& c : deletedColumns()) {
        fields << c.field;
    }
    Query q(db, QStringLiteral("select %1 from 订单删除日志 where 购物日期 between :sj1 and :sj2 order by "
                               "删除时间,单据编号,id")
                    .arg(fields.join(QLatin1Char(','))));
    q.bindDate(QStringLiteral("sj1"), from).bindDate(QStringLiteral("sj2"), to);
    return q;
}

}  // namespace lanze
