#pragma once

#include <QDate>
#include <QString>
#include <utility>

#include "core/db/Query.h"

namespace lanze {

// A search by whole days, both ends inclusive, over a date or date-time column: from the first day's
// start up to the start of the day after the last, so that the whole last day counts, times of day
// included, and the column's index serves the comparison.
class DayRange {
  public:
    // " and <column>>=:sj1 and <column><:sj2", for a statement that goes on with "where 1=1".
    static QString condition(const QString& column) {
        return QStringLiteral(" and ") + column + QStringLiteral(">=:sj1 and ") + column +
               QStringLiteral("<:sj2");
    }
    static void bind(Query& q, const std::pair<QDate, QDate>& days) {
        q.bindDate(QStringLiteral("sj1"), days.first);
        q.bindDate(QStringLiteral("sj2"), days.second.addDays(1));
    }
};

}  // namespace lanze
