#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/records/RowEdit.h"
#include "core/records/SortOrder.h"
#include "core/types/Money.h"

namespace lanze {

class Database;
class Query;
struct Ingredient;

// What the item list is narrowed to: the category drop-down, the pinyin/code/name box and the stock
// comparison.
struct ItemSearch {
    QString category;                          // empty: every category
    bool byText = true;                        // "拼音、编号或者名称"
    QString text;                              // part of the pinyin, name or code
    bool byStock = false;                      // "数量"
    QString comparison = QStringLiteral("<");  // "<" or ">"
    QString stockLimit = QStringLiteral("10");
};

// The editor's boxes as typed.
struct ItemForm {
    QString category;
    QString code;
    QString name;
    QString price;
    QString remark;
    QString commission;
    QString pinyin;
    QString flavour;
};

// The sellable items (菜单表): the one column list every item statement is built from, the search,
// the checks of the editor, the save with the item's ingredients and the pinyin fill. Orders find an
// item, its ingredients and its commission by the item's name.
class MenuItems {
  public:
    static inline const QString kTable = QStringLiteral("菜单表");
    static inline const QString kNameMissing = QStringLiteral("请填写菜品名称");
    static inline const QString kConfirmDelete = QStringLiteral("确实要删除吗？");
    static inline const QString kPinyinDone = QStringLiteral("拼音补充完毕");

    // The list's columns in the order it selects them and the export writes them.
    static const QStringList& columns();
    // The same as one text: "食物总类,编号,...,风味".
    static const QString& columnList();

    static TableRows rows(Database& db) { return TableRows::byKey(db, kTable, QStringLiteral("id")); }
    static SortOrder order(Database& db) { return SortOrder(db, kTable, QStringLiteral("id")); }

    // The refusal text for a stock limit that is not a number, else empty.
    static QString checkSearch(const ItemSearch& search);
    // The list statement (identity field 行号 first), not yet executed, ordered by sort number; the
    // default search lists every item. Throws DbError.
    static Query search(Database& db, const ItemSearch& search = {});
    // Every item as the list opens.
    static Query all(Database& db);

    // Reads the editor's boxes into the row; the refusal text for bad input, else empty. A new item
    // starts with no stock: stock, unit cost and stock value 0.
    static QString fill(RowValues& values, const ItemForm& form, bool isNew);

    // "保存": the item gets the next sort number (a changed item thereby moves to the end of the order)
    // and is written. With an ingredient list the item's ingredient rows become that list; without
    // one they stay and follow a renamed item. All in one transaction. Throws DbError,
    // RowChangedElsewhere.
    static void save(Database& db, RowEdit edit, const std::optional<QList<Ingredient>>& ingredients = {});

    // "自动补充拼音": every item of the list whose pinyin is empty gets the initials of its name; a pinyin
    // typed by hand stays. One transaction. Returns how many items got one. Throws DbError.
    static int fillPinyin(Database& db, const ItemSearch& shown = {});

    // Money typed into a box: empty gives 0, letters give nothing.
    static std::optional<Money> money(const QString& text);
};

}  // namespace lanze
