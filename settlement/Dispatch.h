#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/types/Money.h"

namespace lanze {

class Database;
class Query;

// One undispatched line of the order being dispatched.
struct DispatchLine {
    qint64 id = 0;
    QString item;
    double quantity = 0;    // 数量
    double dispatched = 0;  // 已发数量
    QString customerId;
    QString worker;  // chosen at order entry, if any
};

// What the batch windows search for (查询未发货, 查询已发货未收款).
struct OrderSearch {
    QString region;  // "全部区域" or empty: any
    bool byDeliveryDate = true;
    QDate from, to;
    bool byAddress = false;
    QString address;
    bool byWorker = false;
    QString worker;
};

// Sending a worker out with an order: the order's lines get the worker, the dispatch time and the
// dispatched state. Two stations dispatching the same order both succeed; the later worker and time win.
class Dispatch {
  public:
    static const QString kChooseOrder;        // 请先选择订单单据！！
    static const QString kAlreadyDispatched;  // 已经发货完毕了
    static const QString kWrongQuantity;      // 发货数量不正确！！

    // Why the single dispatch window must not open on this order; empty when it may.
    static QString refusalToOpen(Database& db, const QString& order);
    static std::vector<DispatchLine> undispatchedLines(Database& db, const QString& order);
    // 客户姓名 and 客户地区 of the customer record.
    static QStringList customerNameAndRegion(Database& db, const QString& customerId);
    static QStringList workers(Database& db);
    // The workers of this customer's earlier dispatched orders.
    static QStringList previousWorkers(Database& db, const QString& customerId);

    // Dispatches the whole order with the current line's check: a line that has anything dispatched
    // already refuses with kWrongQuantity. Returns the refusal, empty when done. With notify, the worker
    // gets a text message with the order (queued for the sender).
    static QString dispatchOne(Database& db, const QString& order, const DispatchLine& current,
                               const QString& worker, const QString& stamp, bool notify = false);

    // The ticked orders of the batch window, one statement per order: orders handled before a failure
    // stay dispatched. Returns how many orders were dispatched.
    static int dispatchBatch(Database& db, const QStringList& orders, const QString& worker,
                             const QString& stamp, bool notify = false);

    // Which board rows the batch window takes: the undispatched ones; a message for each other.
    static QStringList batchPrefill(Database& db, const QStringList& orders, QStringList* messages);

    // The list statements of the batch windows: undispatched orders, or dispatched unpaid ones
    // (stored-value orders aside, they were paid when taken). One row per order.
    static Query undispatched(Database& db, const OrderSearch& s);
    static Query dispatchedUnpaid(Database& db, const OrderSearch& s);

    // The given orders in the same columns (the list a batch window opens with).
    static Query listOf(Database& db, const QStringList& orders);

    // The batch windows' total line: "共3份订单，总金额：57.5元".
    static QString totalLine(int count, Money total);
};

}  // namespace lanze
