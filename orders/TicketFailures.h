#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace lanze {

class Database;

// Tickets that did not print, by order and ticket kind (未打印小票), so that none is lost without a
// trace: the board marks the order until a reprint of that kind goes through.
class TicketFailures {
  public:
    struct Failure {
        QString kind;
        QString reason;
        QString at;  // yyyy-MM-dd hh:mm:ss
    };
    // The mark the board shows in the row of an order with a ticket that did not print.
    static inline const QString kNotPrinted = QStringLiteral("未打印");

    // One transaction: the kinds that failed are recorded (replacing an earlier record of that kind),
    // the kinds that printed are cleared. A kind this run did not print keeps its record, whoever
    // printed what: the mark stays until a station that prints that kind gets it out. The boards hear
    // of a mark that came or went. Throws DbError.
    static void settle(Database& db, const QString& order, const std::vector<Failure>& failed,
                       const QStringList& printed);
    static std::vector<Failure> of(Database& db, const QString& order);
};

}  // namespace lanze
