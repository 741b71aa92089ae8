#include "purchasing/StockBooking.h"

#include <cmath>

#include "core/db/Database.h"
#include "core/db/Query.h"

namespace lanze {

namespace {
QString tableName(StockTable t) {
    return t == StockTable::Goods ? QStringLiteral("采购商品管理") : QStringLiteral("菜单表");
}

// The menu items keep their quantity in the currency column kind (four decimals); the goods as a number.
double readQuantity(const Query& q, StockTable t) {
    if (q.isNull(QStringLiteral("当前库存"))) {
        return 0;
    }
    return t == StockTable::Goods ? q.number(QStringLiteral("当前库存"))
                                  : q.money(QStringLiteral("当前库存")).toDouble();
}

void bindQuantity(Query& q, StockTable t, double quantity) {
    if (t == StockTable::Goods) {
        q.bindNumber(QStringLiteral("当前库存"), quantity);
    } else {
        q.bindMoney(QStringLiteral("当前库存"), Money::fromDouble(quantity));
    }
}

// Quantities are typed with a few decimals; a sum that should be 0 must not divide by a rounding rest.
bool nothingHeld(double quantity) {
    return std::abs(quantity) < 1e-9;
}

StockLevel averaged(const StockLevel& before, double quantity, Money amount, Money lineCost) {
    StockLevel after;
    after.quantity = before.quantity + quantity;
    if (nothingHeld(after.quantity)) {
        after.quantity = 0;
        after.unitCost = lineCost;
        after.value = Money();
        return after;
    }
    after.unitCost = (before.value + amount) / after.quantity;
    after.value = after.unitCost * after.quantity;
    return after;
}
}  // namespace

StockLevel StockBooking::movedIn(const StockLevel& before, double quantity, Money amount, Money lineCost) {
    return averaged(before, quantity, amount, lineCost);
}

StockLevel StockBooking::movedOut(const StockLevel& before, double quantity, Money amount, Money lineCost) {
    return averaged(before, -quantity, -amount, lineCost);
}

void StockBooking::bookIn(Database& db, StockTable table, const QString& name, double quantity, Money amount,
                          Money lineCost) {
    book(db, table, name, quantity, amount, lineCost, true);
}

void StockBooking::bookOut(Database& db, StockTable table, const QString& name, double quantity, Money amount,
                           Money lineCost) {
    book(db, table, name, quantity, amount, lineCost, false);
}

bool StockBooking::sell(Database& db, StockTable table, const QString& name, double quantity,
                        bool appendMissing) {
    return book(db, table, name, quantity, Money(), Money(), false, Cost::OfRow, appendMissing);
}

bool StockBooking::book(Database& db, StockTable table, const QString& name, double quantity, Money amount,
                        Money lineCost, bool in, Cost cost, bool appendMissing) {
    const QString t = tableName(table);
    // The goods have no key of their own: the engine's row address names the row read, and the lock
    // taken by reading it keeps that address valid until the update.
    const QString key = table == StockTable::Goods ? db.dialect().rowIdColumn() : QStringLiteral("id");
    Query found(db, QStringLiteral("select %1 as 行号, 当前库存, 单位成本, 库存总额 from %2 where 名称=:名称 "
                                   "order by %1 limit 1%3")
                        .arg(key, t, db.dialect().lockRowSuffix()));
    found.bindText(QStringLiteral("名称"), name);
    if (!found.first()) {
        if (!appendMissing) {
            return false;
        }
        Query add(db, QStringLiteral("insert into %1 (名称,单位成本,当前库存,库存总额) values "
                                     "(:名称,:单位成本,:当前库存,:库存总额)")
                          .arg(t));
        add.bindText(QStringLiteral("名称"), name).bindMoney(QStringLiteral("单位成本"), lineCost);
        bindQuantity(add, table, in ? quantity : -quantity);
        add.bindMoney(QStringLiteral("库存总额"), in ? amount : -amount);
        add.exec();
        return true;
    }
    StockLevel before;
    before.quantity = readQuantity(found, table);
    before.unitCost = found.money(QStringLiteral("单位成本"));
    before.value = found.money(QStringLiteral("库存总额"));
    StockLevel after;
    if (cost == Cost::OfRow) {
        // A sale takes the row's cost out and leaves that cost as it was: the value need not equal cost
        // times stock (never set, or typed by hand), and averaging it back would change the cost itself.
        after.quantity = before.quantity - quantity;
        after.unitCost = before.unitCost;
        after.value = before.value - before.unitCost * quantity;
    } else {
        after =
            in ? movedIn(before, quantity, amount, lineCost) : movedOut(before, quantity, amount, lineCost);
    }
    const QVariant row = found.value(QStringLiteral("行号"));
    Query change(db,
                 QStringLiteral("update %1 set 当前库存=:当前库存, 单位成本=:单位成本, 库存总额=:库存总额 "
                                "where %2=:行号")
                     .arg(t, key));
    bindQuantity(change, table, after.quantity);
    change.bindMoney(QStringLiteral("单位成本"), after.unitCost)
        .bindMoney(QStringLiteral("库存总额"), after.value);
    if (row.typeId() == QMetaType::LongLong || row.typeId() == QMetaType::Int) {
        change.bindInteger(QStringLiteral("行号"), row.toLongLong());
    } else {
        change.bindText(QStringLiteral("行号"), row.toString());
    }
    change.exec();
    return true;
}

StockLevel StockBooking::level(Database& db, StockTable table, const QString& name) {
    const QString key = table == StockTable::Goods ? db.dialect().rowIdColumn() : QStringLiteral("id");
    Query q(db,
            QStringLiteral("select 当前库存, 单位成本, 库存总额 from %1 where 名称=:名称 order by %2 limit 1")
                .arg(tableName(table), key));
    q.bindText(QStringLiteral("名称"), name);
    StockLevel l;
    if (q.first()) {
        l.quantity = readQuantity(q, table);
        l.unitCost = q.money(QStringLiteral("单位成本"));
        l.value = q.money(QStringLiteral("库存总额"));
    }
    return l;
}

}  // namespace lanze
