#pragma once

#include <QString>
#include <map>

namespace lanze {

class Database;

// The stock an order's lines move: each menu item by its name (a combined dish "A+B" is no menu item
// and moves none) and, through the items' recipes (菜品配料表), the purchase goods. Rows are booked in
// the order of their names, so two orders locking the same rows lock them in the same order and never
// wait for each other in a circle. The caller holds the transaction.
class OrderStock {
  public:
    // items: name → quantity taken out; a negative quantity brings stock back, 0 moves nothing. A sale of
    // an ingredient without a goods row appends one owing it; stock brought back to a name without a row
    // (an item or good since removed) is dropped and creates none. Throws DbError.
    static void take(Database& db, const std::map<QString, double>& items);
};

}  // namespace lanze
