#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace lanze {

// The times the settlement steps stamp on an order (发货时间, 收款时间) and the delivery minutes
// worked out from them.
class SettlementTime {
  public:
    // "yyyy-MM-dd hh:mm:ss", or with "/" between the date's parts when the station writes dates so.
    static QString stamp(const QDateTime& at, const QString& dateSeparator);
    // Reads a stamp back (either separator); nothing for text that is not a date and time.
    static std::optional<QDateTime> parse(const QString& text);
    // Half the minutes between the work time and the payment: the driver's trip out and back. Written
    // with at most one decimal ("20", "7.5").
    static QString deliveryMinutes(const QDateTime& workTime, const QDateTime& paidAt);
};

}  // namespace lanze
