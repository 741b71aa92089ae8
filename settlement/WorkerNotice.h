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
};

}  // namespace lanze
