/*
 * Holds the rules for purchase goods that the list and editor windows call. fill trims the
 * editor's boxes and checks them, namesake scans every good for another whose name compares equal,
 * and save and remove write inside a transaction. Ingredient rows name a good only by 名称, so save
 * carries a rename into 菜品配料表 and removalNote lists the items that would lose their good. Both
 * first count, through goodsNamed, how many goods hold that exact name.
 */
#include "catalogue/PurchaseGoods.h"

#include "catalogue/GoodsCategories.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/records/LookupName.h"

namespace lanze {

namespace {

const QString kName = QStringLiteral("名称");
const QString kUnit = QStringLiteral("单位");
const QString kCategory = QStringLiteral("类别");

// Counts the goods whose 名称 equals name exactly, unlike namesake's looser comparison; when no row
// is read it gives 0.
qint64 goodsNamed(Database& db, const QString& name) {
    Query q(db, QStringLiteral("select count(*) as cc from 采购商品管理 where 名称=:名称"));
    q.bindText(kName, name);
    q.exec();
    return q.next() ? q.integer(QStringLiteral("cc")) : 0;
}

}  // namespace

const QStringList& PurchaseGoods::units() {
    static const QStringList list = {QStringLiteral("斤"), QStringLiteral("瓶"), QStringLiteral("盒"),
                                     QStringLiteral("袋"), QStringLiteral("只"), QStringLiteral("把"),
                                     QStringLiteral("个"), QStringLiteral("箱"), QStringLiteral("克"),
                                     QStringLiteral("罐")};
    return list;
}

QString PurchaseGoods::listSql(Database& db) {
    const Dialect& d = db.dialect();
    return rows(db).listSql(
        QStringLiteral(" order by %1, %2").arg(d.displayOrder(kCategory), d.displayOrder(kName)));
}

QString PurchaseGoods::fill(RowValues& row, const QString& name, const QString& unit,
                            const QString& category) {
    // The name is checked after trimming, so a name of only blanks is refused and the row is left
    // untouched.
    if (name.trimmed().isEmpty()) {
        return kEnterName;
    }
    row.setText(kName, name.trimmed());
    row.setText(kUnit, unit.trimmed());
    row.setText(kCategory, category.trimmed());
    return QString();
}

std::optional<QString> PurchaseGoods::namesake(Database& db, const QString& name, const RowIdentity& self) {
    const QString wanted = LookupName::comparable(name);
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    const TableRows table = rows(db);
    // The goods list is short, and the comparison (case and blanks aside) is the same on both engines
    // when it is made here.
    Query q(db, QStringLiteral("select %1 as %2, 名称, 单位, 类别 from 采购商品管理")
                    .arg(table.identityColumn(), TableRows::kIdentityField));
    q.exec();
    // A new good has an invalid identity, so no row is skipped; an existing good is left out so
    // that it is not its own namesake.
    const QString own = self.isValid() ? self.value().toString() : QString();
    while (q.next()) {
        if (!own.isEmpty() && q.text(TableRows::kIdentityField) == own) {
            continue;
        }
        if (LookupName::comparable(q.text(kName)) == wanted) {
            // The first match in the query's row order is described. Category B and unit C give
            // “A”（类别：B，单位：C）; an empty part is dropped, and with neither the parentheses go too.
            QString other = QStringLiteral("“%1”").arg(q.text(kName));
            QStringList details;
            if (!q.text(kCategory).isEmpty()) {
                details << QStringLiteral("类别：%1").arg(q.text(kCategory));
            }
            if (!q.text(kUnit).isEmpty()) {
                details << QStringLiteral("单位：%1").arg(q.text(kUnit));
            }
            if (!details.isEmpty()) {
                other += QStringLiteral("（%1）").arg(details.join(QStringLiteral("，")));
            }
            return other;
        }
    }
    return std::nullopt;
}

QString PurchaseGoods::namesakeQuestion(const QString& other) {
    return QStringLiteral(
               "已经有同名的工具%"
               "1。\n进货和服务项目配料按名称找工具，只会用到先找到的那一个。\n确定还要保存吗？")
        .arg(other);
}

void PurchaseGoods::save(TableRows& rows, const RowEdit& edit) {
    Database& db = rows.database();
    Transaction t(db);
    // The old name must be read before edit.write replaces it. A row that cannot be read leaves
    // oldName empty, and then no rename follows.
    QString oldName;
    if (!edit.isInsert()) {
        if (const std::optional<RowValues> now = rows.read(edit.identity())) {
            oldName = now->text(kName);
        }
    }
    edit.write(rows);
    GoodsCategories::ensure(db, edit.values().text(kCategory));
    const QString newName = edit.values().text(kName);
    // The count runs after the write, so the renamed good no longer holds oldName. A count of 0
    // moves the ingredient rows to the new name; 1 or more leaves them to the good that still has
    // the old name.
    if (!edit.isInsert() && !oldName.isEmpty() && oldName != newName && goodsNamed(db, oldName) == 0) {
        Query q(db, QStringLiteral("update 菜品配料表 set 配料名称=:新名称 where 配料名称=:旧名称"));
        q.bindText(QStringLiteral("新名称"), newName);
        q.bindText(QStringLiteral("旧名称"), oldName);
        q.exec();
    }
    t.commit();
}

QString PurchaseGoods::removalNote(Database& db, const QString& name) {
    // Another good of the same name serves the ingredients once this one is gone.
    if (goodsNamed(db, name) > 1) {
        return QString();
    }
    Query q(db, QStringLiteral("select 菜品名称 from 菜品配料表 where 配料名称=:名称 order by ") +
                    db.dialect().displayOrder(QStringLiteral("菜品名称")));
    q.bindText(kName, name);
    q.exec();
    QStringList items;
    while (q.next()) {
        items << q.text(QStringLiteral("菜品名称"));
    }
    // An item may name the good in several ingredient rows; each item is kept once, at its first
    // place in the sorted order.
    items.removeDuplicates();
    if (items.isEmpty()) {
        return QString();
    }
    return QStringLiteral("工具“%1”是服务项目%2的配料，删除后这些配料仍然保留。")
        .arg(name, quotedList(items));
}

void PurchaseGoods::remove(TableRows& rows, const RowIdentity& good) {
    Database& db = rows.database();
    // The row is read again under an exclusive lock, so a good already deleted elsewhere raises
    // RowChangedElsewhere rather than silently removing nothing.
    Transaction t(db, Transaction::Lock::Exclusive);
    const std::optional<RowValues> now = rows.read(good);
    if (!now) {
        throw RowChangedElsewhere();
    }
    rows.remove(good);
    t.commit();
}

QString PurchaseGoods::quotedList(const QStringList& names) {
    constexpr int kShown = 5;
    QStringList quoted;
    for (const QString& n : names.mid(0, kShown)) {
        quoted << QStringLiteral("“%1”").arg(n);
    }
    QString out = quoted.join(QStringLiteral("、"));
    // Beyond five names only the first five are shown, followed by the total: seven names give
    // five quoted names joined by 、 and then 等7个.
    if (names.size() > kShown) {
        out += QStringLiteral("等%1个").arg(names.size());
    }
    return out;
}

}  // namespace lanze
