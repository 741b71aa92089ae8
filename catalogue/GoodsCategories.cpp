/*
 * Keeps the purchase-goods categories in 采购商品类别, which goods in 采购商品管理 refer to by plain name. The
 * same name may appear on several category rows, so categoriesNamed counts them. A rename is
 * carried into the goods only once no row with the old name is left, and a removal note is given
 * only when the last row of a name goes. save and remove each run in their own transaction.
 */
#include "catalogue/GoodsCategories.h"

#include "catalogue/PurchaseGoods.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"

namespace lanze {

namespace {

const QString kCategory = QStringLiteral("类别");

// Returns the number of category rows whose name matches exactly, or 0 when the count query
// returns no row.
qint64 categoriesNamed(Database& db, const QString& name) {
    Query q(db, QStringLiteral("select count(*) as cc from 采购商品类别 where 类别=:类别"));
    q.bindText(kCategory, name);
    q.exec();
    return q.next() ? q.integer(QStringLiteral("cc")) : 0;
}

}  // namespace

QString GoodsCategories::listSql(Database& db) {
    return rows(db).listSql(QStringLiteral(" order by ") + db.dialect().displayOrder(kCategory));
}

QStringList GoodsCategories::names(Database& db) {
    Query q(db,
            QStringLiteral("select 类别 from 采购商品类别 order by ") + db.dialect().displayOrder(kCategory));
    q.exec();
    QStringList out;
    while (q.next()) {
        out << q.text(kCategory);
    }
    // Repeated names collapse to their first occurrence, so the pinyin order is kept.
    out.removeDuplicates();
    return out;
}

void GoodsCategories::save(TableRows& rows, const RowEdit& edit) {
    Database& db = rows.database();
    Transaction t(db);
    QString oldName;
    if (!edit.isInsert()) {
        // The old name is read inside the transaction, before the write changes it.
        if (const std::optional<RowValues> now = rows.read(edit.identity())) {
            oldName = now->text(kCategory);
        }
    }
    edit.write(rows);
    const QString newName = edit.values().text(kCategory);
    // The count is taken after the write. Example: with two rows named A, renaming one to B leaves
    // one A, so the goods stay under A.
    if (!edit.isInsert() && !oldName.isEmpty() && oldName != newName && categoriesNamed(db, oldName) == 0) {
        Query q(db, QStringLiteral("update 采购商品管理 set 类别=:新类别 where 类别=:旧类别"));
        q.bindText(QStringLiteral("新类别"), newName);
        q.bindText(QStringLiteral("旧类别"), oldName);
        q.exec();
    }
    t.commit();
}

QString GoodsCategories::removalNote(Database& db, const QString& name) {
    // The count still includes the row about to be deleted, so a count of 1 means it is the last
    // category of its name.
    if (name.isEmpty() || categoriesNamed(db, name) > 1) {
        return QString();
    }
    Query q(db, QStringLiteral("select 名称 from 采购商品管理 where 类别=:类别 order by ") +
                    db.dialect().displayOrder(QStringLiteral("名称")));
    q.bindText(kCategory, name);
    q.exec();
    QStringList goods;
    while (q.next()) {
        goods << q.text(QStringLiteral("名称"));
    }
    goods.removeDuplicates();
    if (goods.isEmpty()) {
        return QString();
    }
    return QStringLiteral("工具类别“%1”下还有工具%2，删除后这些工具仍然保留原类别名称。")
        .arg(name, PurchaseGoods::quotedList(goods));
}

void GoodsCategories::remove(TableRows& rows, const RowIdentity& category) {
    Database& db = rows.database();
    Transaction t(db, Transaction::Lock::Exclusive);
    // The row is read first under the exclusive lock, so a row already deleted elsewhere throws
    // instead of removing nothing.
    const std::optional<RowValues> now = rows.read(category);
    if (!now) {
        throw RowChangedElsewhere();
    }
    rows.remove(category);
    t.commit();
}

void GoodsCategories::ensure(Database& db, const QString& name) {
    // A blank check is done on the trimmed name, but the name is inserted as given.
    if (name.trimmed().isEmpty() || categoriesNamed(db, name) > 0) {
        return;
    }
    Query q(db, QStringLiteral("insert into 采购商品类别 (类别) values (:类别)"));
    q.bindText(kCategory, name);
    q.exec();
}

}  // namespace lanze
