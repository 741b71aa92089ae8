#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "core/grid/GridColumn.h"
#include "core/types/Money.h"
#include "orders/OrderModification.h"

namespace lanze {

class Database;
class Query;

// Where the operator took the order from. Dine-in orders are stored as dispatched, so deleting one from
// the dine-in list does not ask whether it went out.
enum class ReversalSource { Board, DineIn };

// One line of an order as a reversal window shows it.
struct ReversalLine {
    qint64 id = 0;
    QString item;
    double quantity = 0;    // 数量
    double dispatched = 0;  // 已发数量
    Money due;              // 应付货款
    Money paid;             // 实付货款
    QString worker;         // 配送工
    bool paidLine = false;  // 交款完毕
};

// What a reversal window read of its order. The fingerprint of the stored lines goes back with the
// action: an order another station changed since (dispatched, collected, modified, deleted) is refused.
struct OrderToReverse {
    QString order;
    QString customerId;
    QString customerName;
    QString region;
    Money paidAmount;  // 已付货款 of the refund window: the first line's 实付货款
    std::vector<ReversalLine> lines;
    QString fingerprint;
};

struct ReversalOutcome {
    bool done = false;
    // Not done because the database failed (rather than because the order is no longer as shown): the
    // window stays open for the operator to try again.
    bool failed = false;
    QString message;  // done: what the operator is told; otherwise why nothing changed
};

// The three reversals of an order started from the board: cancelling its dispatch, refunding its
// collection and deleting it into the deletion log. Each runs in one exclusive transaction that reads
// the order again, so it is done whole or not at all, and never over a change another station made
// since the window read the order.
// The board's refusals of an empty choice and of an unpaid refund are MainCommands::kChooseAnOrder and
// MainCommands::kNotPaid.
class Reversals {
  public:
    static inline const QString kNotDispatched = QStringLiteral("此单还没有发货，所以不能退货！！");
    static inline const QString kDispatchedCannotCancel =
        QStringLiteral("此项定单已经发货完毕，不能退单，请退货后再退单！！");
    static inline const QString kPaidCannotCancel =
        QStringLiteral("此项定单已经收款完毕，不能退单，请退款后再退单！！");
    // The window closes on this refusal: the operator opens the order again to see it as it now is.
    static inline const QString kChangedElsewhere =
        OrderModification::kChangedByAnotherStation + QStringLiteral("，本次操作未执行，请重新打开该订单");
    static inline const QString kGone = QStringLiteral("该订单已经被删除");
    static inline const QString kDispatchCancelled = QStringLiteral("退货登记完毕！！");
    static inline const QString kRefunded = QStringLiteral("退款登记完毕！！");
    static inline const QString kRefundedToCash =
        QStringLiteral("退款登记完毕，该订单的收款方式已经变为现金方式！！");
    static inline const QString kRefundFailed = QStringLiteral("退款失败");
    static inline const QString kCancelQuestion = QStringLiteral("确实要删除此订货单吗？");
    static inline const QString kCancelled = QStringLiteral("定单删除完毕！！");

    // Why the window must not open on this order; empty when it may. Throws DbError.
    static QString refusalToCancelDispatch(Database& db, const QString& order);
    static QString refusalToRefund(Database& db, const QString& order);
    static QString refusalToCancel(Database& db, const QString& order, ReversalSource from);

    // What each window shows: the dispatched lines with the customer record's name and region; the
    // paid lines with the first line's customer name and paid amount; every line with the first line's
    // customer name and region. Nothing when the order has no such line. Throws DbError.
    static std::optional<OrderToReverse> forCancelDispatch(Database& db, const QString& order);
    static std::optional<OrderToReverse> forRefund(Database& db, const QString& order);
    static std::optional<OrderToReverse> forCancel(Database& db, const QString& order);

    // Back to undispatched: 已发数量 0, the status from the paid flag; worker and dispatch time stay.
    // Throws DbError.
    static ReversalOutcome cancelDispatch(Database& db, const OrderToReverse& shown);

    // Back to unpaid cash: the customer gets back the account payment and loses the purchase, its count
    // and (unless it was a credit bill) its points; the order's payment columns are cleared. A database
    // error is an outcome (kRefundFailed and the reason), nothing written.
    static ReversalOutcome refund(Database& db, const OrderToReverse& shown, const QString& pointsRule);

    // The order's lines into the deletion log (deleter and time set on the copied rows), their items
    // and the items' ingredients back to stock, the lines deleted. Throws DbError.
    static ReversalOutcome cancel(Database& db, const OrderToReverse& shown, ReversalSource from,
                                  const QString& operatorName, const QDateTime& now,
                                  const QString& dateSeparator = QStringLiteral("-"));

    // The deletion log's columns as the query window shows them, with their titles.
    static QList<GridColumn> deletedColumns();
    // The deletion log of the orders whose business day (not deletion time) is within the dates: id and
    // the columns of deletedColumns().
    static Query deletedLines(Database& db, const QDate& from, const QDate& to);
};

}  // namespace lanze
