#pragma once

#include <QString>

namespace lanze {

// The key that tags every line of one order window's cart in 销售临时表.时间. Stations share the table, and
// a station restarts with its earlier carts still there, so the key must never repeat: it is the
// station's name followed by a random UUID, never a clock reading (two stations, or one station after a
// restart, would draw the same tick and then total and delete each other's lines).
class CartKey {
  public:
    // At most 50 characters, the width of the column in the shop's older stores: up to 17 of the
    // station's name, ":" and the 32 hex digits of a new UUID.
    static QString make(const QString& station);
    // The name this station goes by among the stations of a store (StationName).
    static QString thisStation();
};

}  // namespace lanze
