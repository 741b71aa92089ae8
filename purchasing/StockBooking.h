#pragma once

#include <map>

#include <QString>
#include <QStringList>

#include "core/types/Money.h"

namespace lanze {

class Database;
class Query;

// Where a document's lines are booked: the purchase goods (采购商品管理) or the menu items (菜单表).
// Both keep 当前库存, 单位成本 and 库存总额, and both are found by 名称; the first row of a name counts.
enum class StockTable { Goods, MenuItems };

// One stock row's level: what is in stock, at what unit cost, worth how much.
struct StockLevel {
    double quantity = 0;
    Money unitCost;
    Money value;
    bool operator==(const StockLevel&) const = default;
};

// The moving average the shop values its stock at, and the statements that apply it to one row.
class StockBooking {
  public:
    // Bringing quantity in for amount (at lineCost each): the unit cost becomes the average of what was
    // held and what came, and the value is that cost times what is now held. When nothing is held
    // afterwards (oversold stock made good exactly) the unit cost is the line's and the value 0.
    static StockLevel movedIn(const StockLevel& before, double quantity, Money amount, Money lineCost);
    // Taking quantity out for amount: the same rule with the line subtracted.
    static StockLevel movedOut(const StockLevel& before, double quantity, Money amount, Money lineCost);

    // Books a line in. A name without a row gets one with the line's cost, quantity and amount. The row
    // is read locked against every other booking until the caller's transaction ends, so two stations
    // receiving into the same row both count. Stock columns that were never set count as 0. The
    // caller holds the transaction. Throws DbError.
    static void bookIn(Database& db, StockTable table, const QString& name, double quantity, Money amount,
                       Money lineCost);
    // Books a line out; a name without a row gets one holding minus the line.
    static void bookOut(Database& db, StockTable table, const QString& name, double quantity, Money amount,
                        Money lineCost);

    // Takes a sale out at each row's own unit cost (name → quantity: an order's items, or the ingredients
    // of them): the quantity falls by what was sold and the value by the unit cost times it; the unit
    // cost stays as it is (no averaging, so a row whose value was never set keeps its cost). A name
    // without a row is left alone unless appendMissing: then a row holding minus the quantity at value 0
    // is appended, so that what was used shows as owed stock until a receipt makes it good. Stock given
    // back (a negative quantity) never appends a row: nothing was owed on a name the shop no longer keeps.
    // Every row is read and locked by one statement, in the order of the names, so two sales locking
    // some of the same rows never wait for each other in a circle, and a busy server answers one read
    // instead of one a row.
    static void sell(Database& db, StockTable table, const std::map<QString, double>& quantities,
                     bool appendMissing);

    // Locks every row of the names in the one order every stock change takes them (by name, then row),
    // as a sale does: a document calls it before booking its lines in document order, so a document and
    // an order saved at the same moment never wait for each other in a circle. The caller holds the
    // transaction. Throws DbError.
    static void lockInOrder(Database& db, StockTable table, const QStringList& names);

    // The row's level, nothing held when there is no such row or its columns are unset. Throws DbError.
    static StockLevel level(Database& db, StockTable table, const QString& name);

  private:
    // The locking read of the rows of names (bound as :n0, :n1, ...), sorted by name, then row.
    static Query lockingRead(Database& db, StockTable table, const QStringList& names);
    static void book(Database& db, StockTable table, const QString& name, double quantity, Money amount,
                     Money lineCost, bool in);
};

}  // namespace lanze
