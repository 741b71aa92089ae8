#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/records/RowEdit.h"
#include "core/records/TableRows.h"

namespace lanze {

class Database;

// The purchase goods (采购商品管理, called 工具 on screen): what receipts bring in and what item
// ingredients use up. A good has no key of its own; receipts and ingredient rows find it by 名称, so a
// good's name is what ties it to them. Its stock columns (当前库存, 单位成本, 库存总额) belong to the
// receipts and the sales: a new good has none until its first receipt.
class PurchaseGoods {
  public:
    static inline const QString kTable = QStringLiteral("采购商品管理");
    static inline const QString kConfirmDelete = QStringLiteral("确实要删除吗？");
    static inline const QString kEnterName = QStringLiteral("请输入工具名称");

    // The units the editor offers; any other may be typed.
    static const QStringList& units();

    static TableRows rows(Database& db) { return TableRows::byRowId(db, kTable); }
    // The goods list: by category, then by name, both in pinyin order.
    static QString listSql(Database& db);

    // The editor's boxes into the row (blanks around the texts dropped). A blank name gives the refusal
    // text and nothing is set.
    static QString fill(RowValues& row, const QString& name, const QString& unit, const QString& category);

    // Another good than self (an invalid identity: a new good) whose name reads the same, letter case and
    // blanks aside, described for the question asked before a second good of that name is written;
    // nothing when there is none. Throws DbError.
    static std::optional<QString> namesake(Database& db, const QString& name,
                                           const RowIdentity& self = RowIdentity());
    static QString namesakeQuestion(const QString& other);

    // Writes the good, in one transaction with what follows from it: a category the category list lacks
    // is added to it (the receipt window offers goods category by category), and a changed name is carried
    // into the ingredient rows that named the old one, unless another good still holds the old name.
    // Throws DbError, or RowChangedElsewhere when the row is no longer as it was read.
    static void save(TableRows& rows, const RowEdit& edit);

    // What the operator should know before deleting the good: the items whose ingredients name it, when
    // no other good of that name would remain for them. Empty when nothing uses it. Throws DbError.
    static QString removalNote(Database& db, const QString& name);
    // Deletes the good. Ingredient rows and receipt lines that name it stay: the receipts record what was
    // bought, and an order that uses the ingredient brings the good back. Throws DbError or
    // RowChangedElsewhere.
    static void remove(TableRows& rows, const RowIdentity& good);

    // "“甲”、“乙”、“丙”", at most a few names and then how many there are in all.
    static QString quotedList(const QStringList& names);
};

}  // namespace lanze
