#pragma once

#include <QString>

namespace lanze {

class Database;

// The text message that tells a worker about an order: queued in fasongneirong for the sender.
class WorkerNotice {
  public:
    // "客户姓名/电话/地址[菜品1份...]总计:X元" to the worker's telephone. Nothing is queued when the
    // worker has no row (or no telephone) in the worker list. Returns whether a row was queued.
    static bool queue(Database& db, const QString& order, const QString& worker);
    static QString text(Database& db, const QString& order);
};

}  // namespace lanze
