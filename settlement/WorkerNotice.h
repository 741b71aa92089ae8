#pragma once

#include <QString>

namespace lanze {

class Database;

// The text message that tells a worker about an order: queued in fasongneirong for the sender.
class WorkerNotice {
  public:
    // "客户姓名/电话/地址[菜品1份...]总计:X元" to the worker's telephone. Nothing is queued when the
    // worker has no row (or no telephone) in the worker list. Returns whether a row was queued.
    // shownTotal: the total as the order window showed it (its 计算精度), so that the message says what
    // the clipboard and the ticket say; empty: the stored after-discount amount.
    static bool queue(Database& db, const QString& order, const QString& worker,
                      const QString& shownTotal = QString());
    static QString text(Database& db, const QString& order, const QString& shownTotal = QString());
    // The same message made from the order's parts, for a save that has them at hand before its lines
    // are written: items are "名称数量份" each, in the order's line order.
    static QString compose(const QString& name, const QString& phone, const QString& address,
                           const QString& items, const QString& total);
    // Queues a message already made; false (nothing queued) as queue() says.
    static bool queueText(Database& db, const QString& worker, const QString& message);
};

}  // namespace lanze
