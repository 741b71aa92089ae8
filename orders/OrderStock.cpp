/*
 * Turns an order's item quantities into stock bookings. It drops zero quantities and reads all
 * remaining items' recipe rows in one query. It sums each ingredient's usage times its item's
 * quantity, then books the items first and the goods second.
 */
#include "orders/OrderStock.h"

#include <QStringList>

#include "core/db/Query.h"
#include "purchasing/StockBooking.h"

namespace lanze {

void OrderStock::take(Database& db, const std::map<QString, double>& itemsIn) {
    std::map<QString, double> items;
    for (const auto& [name, quantity] : itemsIn) {
        if (quantity != 0) {
            items.emplace(name, quantity);
        }
    }
    // With nothing left, no query runs, so the "in (...)" list below is never empty.
    if (items.empty()) {
        return;
    }
    // The recipes of every item in one read.
    QStringList names;
    // Placeholders :n0, :n1, ... are bound in the map's name order, the same order the binding
    // loop walks. For example, {"A":2,"B":-1} binds n0="A" and n1="B".
    for (int i = 0; i < int(items.size()); ++i) {
        names << QStringLiteral(":n%1").arg(i);
    }
    Query ingredients(db,
                      QStringLiteral("select 菜品名称,配料名称,使用量 from 菜品配料表 where 菜品名称 in (%1)")
                          .arg(names.join(QLatin1Char(','))));
    int i = 0;
    for (const auto& item : items) {
        ingredients.bindText(QStringLiteral("n%1").arg(i++), item.first);
    }
    ingredients.exec();
    std::map<QString, double> goods;
    while (ingredients.next()) {
        const auto item = items.find(ingredients.text(QStringLiteral("菜品名称")));
        if (item != items.end()) {
            // A recipe using 0.2 per dish at quantity 3 adds 0.6. Dishes sharing an ingredient add
            // into one goods entry, and a negative quantity subtracts.
            goods[ingredients.text(QStringLiteral("配料名称"))] +=
                ingredients.number(QStringLiteral("使用量")) * item->second;
        }
    }
    StockBooking::sell(db, StockTable::MenuItems, items, false);
    StockBooking::sell(db, StockTable::Goods, goods, true);
}

}  // namespace lanze
