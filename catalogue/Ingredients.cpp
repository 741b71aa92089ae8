/*
 * Reads and writes item ingredients in 菜品配料表 and lists the purchase goods to choose from.
 * Ingredient rows are tied to an item only by its name text. replace, copy and rename open no
 * transaction of their own; each runs its delete before its insert or update inside the caller's
 * transaction.
 */
#include "catalogue/Ingredients.h"

#include <cmath>

#include "core/db/Database.h"
#include "core/db/Query.h"

namespace lanze {

QList<Ingredient> Ingredients::of(Database& db, const QString& item) {
    Query q(db,
            QStringLiteral("select 配料名称,使用量,单位 from 菜品配料表 where 菜品名称=:菜品名称 order by ") +
                db.dialect().displayOrder(QStringLiteral("配料名称")));
    q.bindText(QStringLiteral("菜品名称"), item);
    q.exec();
    QList<Ingredient> out;
    while (q.next()) {
        out.append({q.text(QStringLiteral("配料名称")), q.number(QStringLiteral("使用量")),
                    q.text(QStringLiteral("单位"))});
    }
    return out;
}

QList<PurchaseGood> Ingredients::goods(Database& db) {
    Query q(db, QStringLiteral("select 名称,单位 from 采购商品管理 order by ") +
                    db.dialect().displayOrder(QStringLiteral("名称")));
    q.exec();
    QList<PurchaseGood> out;
    while (q.next()) {
        out.append({q.text(QStringLiteral("名称")), q.text(QStringLiteral("单位"))});
    }
    return out;
}

std::optional<double> Ingredients::parseUsage(const QString& text) {
    bool ok = false;
    const double usage = text.trimmed().toDouble(&ok);
    // Examples: " 2.5 " gives 2.5, while "0", "-1" and "abc" give nothing. A non-finite result is
    // also refused.
    if (!ok || !std::isfinite(usage) || usage <= 0) {
        return std::nullopt;
    }
    return usage;
}

void Ingredients::replace(Database& db, const QString& previousName, const QString& item,
                          const QList<Ingredient>& list) {
    Query gone(db, QStringLiteral("delete from 菜品配料表 where 菜品名称=:菜品名称"));
    gone.bindText(QStringLiteral("菜品名称"), previousName);
    gone.exec();
    // On a rename, rows already under the new name are deleted too, so the list replaces them
    // rather than adding to them. The same statement is re-bound and run again.
    if (previousName != item) {
        gone.bindText(QStringLiteral("菜品名称"), item);
        gone.exec();
    }
    Query add(db, QStringLiteral("insert into 菜品配料表 (菜品名称,配料名称,使用量,单位) values "
                                 "(:菜品名称,:配料名称,:使用量,:单位)"));
    // One prepared insert serves every ingredient. An empty list leaves the item with no rows.
    for (const Ingredient& i : list) {
        add.bindText(QStringLiteral("菜品名称"), item)
            .bindText(QStringLiteral("配料名称"), i.good)
            .bindNumber(QStringLiteral("使用量"), i.usage)
            .bindText(QStringLiteral("单位"), i.unit)
            .exec();
    }
}

void Ingredients::copy(Database& db, const QString& from, const QString& to) {
    Query gone(db, QStringLiteral("delete from 菜品配料表 where 菜品名称=:菜品名称"));
    // The rows of `to` are cleared first, so the insert-select replaces them instead of adding to
    // them.
    gone.bindText(QStringLiteral("菜品名称"), to).exec();
    Query q(db, QStringLiteral(
                    "insert into 菜品配料表 (菜品名称,配料名称,使用量,单位) select :新名称,配料名称,使用量,"
                    "单位 from 菜品配料表 where 菜品名称=:菜品名称"));
    q.bindText(QStringLiteral("新名称"), to).bindText(QStringLiteral("菜品名称"), from).exec();
}

void Ingredients::rename(Database& db, const QString& from, const QString& to) {
    // Every row of `from` moves, and rows already under `to` stay beside them.
    Query q(db, QStringLiteral("update 菜品配料表 set 菜品名称=:新名称 where 菜品名称=:菜品名称"));
    q.bindText(QStringLiteral("新名称"), to).bindText(QStringLiteral("菜品名称"), from).exec();
}

}  // namespace lanze
