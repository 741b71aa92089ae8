#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/db/Query.h"

namespace lanze {

// The search of the top-up log: every row, or those of a date range and/or a customer name.
struct TopUpFilter {
    // Both ends inclusive; the end day counts whatever the time of its top-ups.
    std::optional<std::pair<QDate, QDate>> days;
    // Part of the customer's name.
    std::optional<QString> name;
};

class TopUpHistory {
  public:
    // The not yet executed statement over 充值记录, oldest top-up first.
    static Query statement(Database& db, const TopUpFilter& filter);
};

}  // namespace lanze
