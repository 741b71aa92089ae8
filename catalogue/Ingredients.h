#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace lanze {

class Database;

// One row of an item's ingredients: how much of a purchase good one portion uses.
struct Ingredient {
    QString good;  // the purchase good's name (采购商品管理.名称)
    double usage = 0;
    QString unit;  // the good's unit, as it was when the ingredient was chosen
    bool operator==(const Ingredient&) const = default;
};

// A purchase good as the ingredient page offers it.
struct PurchaseGood {
    QString name;
    QString unit;
};

// Item ingredients (菜品配料表), linked to the item and the good by their names: saving an order lowers
// the stock of each good by usage × quantity.
class Ingredients {
  public:
    static inline const QString kUsageRefused = QStringLiteral("使用量必须是大于0的数字");
    static inline const QString kAlreadyChosen = QStringLiteral("该配料已经选择，请直接修改使用量");

    // The item's ingredients in the order of the goods' names. Throws DbError.
    static QList<Ingredient> of(Database& db, const QString& item);
    // Every purchase good, in the order of their names. Throws DbError.
    static QList<PurchaseGood> goods(Database& db);

    // A usage typed by the operator: a number above 0, else nothing.
    static std::optional<double> parseUsage(const QString& text);

    // Inside the caller's transaction: the rows held under previousName go, the list is written under
    // item. Throws DbError.
    static void replace(Database& db, const QString& previousName, const QString& item,
                        const QList<Ingredient>& list);
    // Inside the caller's transaction: the rows of a renamed item follow it. Throws DbError.
    static void rename(Database& db, const QString& from, const QString& to);
    // Inside the caller's transaction: the item `to` gets the rows of `from` as its own (those of `to`
    // are replaced). Throws DbError.
    static void copy(Database& db, const QString& from, const QString& to);
};

}  // namespace lanze
