#pragma once

#include <QString>
#include <QStringList>

#include "core/records/LookupName.h"
#include "core/records/RowEdit.h"
#include "core/records/TableRows.h"

namespace lanze {

class Database;

// The categories of the purchase goods (采购商品类别). A good refers to its category by name, and the
// receipt window offers goods category by category: a good whose category is not in this list cannot be
// picked there.
class GoodsCategories {
  public:
    static inline const QString kTable = QStringLiteral("采购商品类别");
    static inline const QString kConfirmDelete = QStringLiteral("确实要进行删除吗？？");

    static LookupName nameColumn() { return LookupName(QStringLiteral("类别"), QStringLiteral("工具类别")); }
    static TableRows rows(Database& db) { return TableRows::byRowId(db, kTable); }
    // The category list, in pinyin order.
    static QString listSql(Database& db);
    // Every category name once, in pinyin order: the goods editor's drop-down.
    static QStringList names(Database& db);

    // Writes the category; a changed name is carried into the goods of the old name, unless another
    // category of the old name remains. One transaction. Throws DbError or RowChangedElsewhere.
    static void save(TableRows& rows, const RowEdit& edit);

    // What the operator should know before deleting the category: the goods in it, when no other category
    // of that name would remain. Empty when it holds none. Throws DbError.
    static QString removalNote(Database& db, const QString& name);
    // Deletes the category; its goods keep the name. Throws DbError or RowChangedElsewhere.
    static void remove(TableRows& rows, const RowIdentity& category);

    // Adds the category when no row holds that name; a blank name adds nothing. Throws DbError.
    static void ensure(Database& db, const QString& name);
};

}  // namespace lanze
