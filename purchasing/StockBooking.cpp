#include "purchasing/StockBooking.h"

#include <cmath>
#include <optional>

#include <QStringList>

#include "core/db/Database.h"
#include "core/db/Query.h"

namespace lanze {

namespace {
QString tableName(StockTable t) {
    return t == StockTable::Goods ? QStringLiteral("采购商品管理") : QStringLiteral("菜单表");
}

// The goods have no key of their own: the engine's row address names a row.
QString keyColumn(const Database& db, StockTable t) {
    return t == StockTable::Goods ? db.dialect().rowIdColumn() : QStringLiteral("id");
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

// A sale takes the row's cost out and leaves that cost as it was: the value need not equal cost times
// stock (never set, or typed by hand), and averaging it back would change the cost itself.
StockLevel soldAtRowCost(const StockLevel& before, double quantity) {
    StockLevel after;
    after.quantity = before.quantity - quantity;
    after.unitCost = before.unitCost;
    after.value = before.value - before.unitCost * quantity;
    return after;
}

// The row's new level through its update statement; the row is named by the key its read returned.
void writeLevel(Query& change, StockTable t, const QVariant& row, const StockLevel& after) {
    bindQuantity(change, t, after.quantity);
    change.bindMoney(QStringLiteral("单位成本"), after.unitCost)
        .bindMoney(QStringLiteral("库存总额"), after.value);
    if (row.typeId() == QMetaType::LongLong || row.typeId() == QMetaType::Int) {
        change.bindInteger(QStringLiteral("行号"), row.toLongLong());
    } else {
        change.bindText(QStringLiteral("行号"), row.toString());
    }
    change.exec();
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

void StockBooking::sell(Database& db, StockTable table, const std::map<QString, double>& quantities,
                        bool appendMissing) {
    if (quantities.empty()) {
        return;
    }
    const QString t = tableName(table);
    const QString key = keyColumn(db, table);
    QStringList names;
    for (const auto& entry : quantities) {
        names << entry.first;
    }
    // Every row of the names, locked as the sorted rows come out: the first row of each name is booked.
    Query found = lockingRead(db, table, names);
    struct Row {
        QVariant key;
        StockLevel before;
    };
    std::map<QString, Row> rows;
    while (found.next()) {
        const QString name = found.text(QStringLiteral("名称"));
        if (rows.count(name) == 0) {
            StockLevel before;
            before.quantity = readQuantity(found, table);
            before.unitCost = found.money(QStringLiteral("单位成本"));
            before.value = found.money(QStringLiteral("库存总额"));
            rows.emplace(name, Row{found.value(QStringLiteral("行号")), before});
        }
    }
    std::optional<Query> change;
    std::optional<Query> add;
    for (const auto& [name, quantity] : quantities) {
        const auto row = rows.find(name);
        if (row == rows.end()) {
            // Stock given back to a name without a row has nowhere to go: only a sale shows as owed.
            if (!appendMissing || quantity < 0) {
                continue;
            }
            if (!add) {
                add.emplace(db, QStringLiteral("insert into %1 (名称,单位成本,当前库存,库存总额) values "
                                               "(:名称,:单位成本,:当前库存,:库存总额)")
                                    .arg(t));
            }
            add->bindText(QStringLiteral("名称"), name).bindMoney(QStringLiteral("单位成本"), Money());
            bindQuantity(*add, table, -quantity);
            add->bindMoney(QStringLiteral("库存总额"), Money());
            add->exec();
            continue;
        }
        if (!change) {
            change.emplace(db, QStringLiteral("update %1 set 当前库存=:当前库存, 单位成本=:单位成本, "
                                              "库存总额=:库存总额 where %2=:行号")
                                   .arg(t, key));
        }
        writeLevel(*change, table, row->second.key, soldAtRowCost(row->second.before, quantity));
    }
}

Query StockBooking::lockingRead(Database& db, StockTable table, const QStringList& names) {
    const QString key = keyColumn(db, table);
    QStringList placeholders;
    for (int i = 0; i < names.size(); ++i) {
        placeholders << QStringLiteral(":n%1").arg(i);
    }
    Query found(
        db,
        QStringLiteral("select %1 as 行号, 名称, 当前库存, 单位成本, 库存总额 from %2 where 名称 in "
                       "(%3) order by 名称, %1%4")
            .arg(key, tableName(table), placeholders.join(QLatin1Char(',')), db.dialect().lockRowSuffix()));
    for (int i = 0; i < names.size(); ++i) {
        found.bindText(QStringLiteral("n%1").arg(i), names[i]);
    }
    found.exec();
    return found;
}

void StockBooking::lockInOrder(Database& db, StockTable table, const QStringList& names) {
    if (names.isEmpty()) {
        return;
    }
    Query rows = lockingRead(db, table, names);
    while (rows.next()) {
        // reading every row is what takes the locks
    }
}

void StockBooking::book(Database& db, StockTable table, const QString& name, double quantity, Money amount,
                        Money lineCost, bool in) {
    const QString t = tableName(table);
    // The goods have no key of their own: the engine's row address names the row read, and the lock
    // taken by reading it keeps that address valid until the update.
    const QString key = keyColumn(db, table);
    Query found(db, QStringLiteral("select %1 as 行号, 当前库存, 单位成本, 库存总额 from %2 where 名称=:名称 "
                                   "order by %1 limit 1%3")
                        .arg(key, t, db.dialect().lockRowSuffix()));
    found.bindText(QStringLiteral("名称"), name);
    if (!found.first()) {
        Query add(db, QStringLiteral("insert into %1 (名称,单位成本,当前库存,库存总额) values "
                                     "(:名称,:单位成本,:当前库存,:库存总额)")
                          .arg(t));
        add.bindText(QStringLiteral("名称"), name).bindMoney(QStringLiteral("单位成本"), lineCost);
        bindQuantity(add, table, in ? quantity : -quantity);
        add.bindMoney(QStringLiteral("库存总额"), in ? amount : -amount);
        add.exec();
        return;
    }
    StockLevel before;
    before.quantity = readQuantity(found, table);
    before.unitCost = found.money(QStringLiteral("单位成本"));
    before.value = found.money(QStringLiteral("库存总额"));
    const StockLevel after =
        in ? movedIn(before, quantity, amount, lineCost) : movedOut(before, quantity, amount, lineCost);
    Query change(db,
                 QStringLiteral("update %1 set 当前库存=:当前库存, 单位成本=:单位成本, 库存总额=:库存总额 "
                                "where %2=:行号")
                     .arg(t, key));
    writeLevel(change, table, found.value(QStringLiteral("行号")), after);
}

StockLevel StockBooking::level(Database& db, StockTable table, const QString& name) {
    const QString key = keyColumn(db, table);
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
