#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "core/types/Money.h"

namespace lanze {

class Database;
class Query;

// One line of a cart (a row of 销售临时表).
struct CartLine {
    qint64 id = 0;  // 销售临时表.ID
    QString name;   // 产品名称; a combined dish holds its names joined by "+"
    qint64 quantity = 0;
    Money price;            // 单价 charged
    Money basePrice;        // 原价: the item's price when the line was made; surcharges add to it
    Money amount;           // 应付货款
    QString taste;          // 口味, one name or several joined by ","
    double commission = 0;  // 提成
    QString origin;  // 新老 of a modified order's line ("老单", "新单" or empty); empty elsewhere
};

// Where a cart's lines are kept. Every statement on them is limited by all of `key`, so that a cart
// never reads, changes or deletes another cart's lines.
struct CartScope {
    QString table = QStringLiteral("销售临时表");
    QString idColumn = QStringLiteral("ID");
    std::vector<std::pair<QString, QString>> key;  // column → value
    // The table numbers new lines itself; otherwise a new line gets one past the cart's highest number.
    bool autoNumber = true;
    // 提成 is kept as an amount (ten-thousandths) rather than a plain number.
    bool commissionAsMoney = false;
    // The lines carry 新老: new lines get newLineOrigin; with onlyIntoNewLines an item merges only
    // into a line of that origin; with storedLinesLocked a "老单" line refuses every change.
    bool origin = false;
    QString newLineOrigin;
    bool onlyIntoNewLines = false;
    bool storedLinesLocked = false;

    static inline const QString kStoredLine = QStringLiteral("老单");
    static inline const QString kNewLine = QStringLiteral("新单");

    // A new-order window's cart in 销售临时表, keyed by 时间.
    static CartScope sales(const QString& cartKey);
    // "a=:k0 and b=:k1 ..." and its binding.
    QString where() const;
    void bindKey(Query& q) const;
    // The line's number as ID, then the line's columns (新老 too where the table has it).
    QString lineColumns() const;
    bool locked(const CartLine& line) const { return storedLinesLocked && line.origin == kStoredLine; }
};

// What adding an item does when the cart already holds a plain line of it: the telephone and delivery
// windows merge and price the commission by the quantity; the counter and the dine-in icon list merge
// but take the merged line's commission away (a repeat sale earns none); the dine-in touch buttons
// always start a line of their own, one tap one line.
enum class ItemMerge { Merge, MergeWithoutCommission, Append };

// How a combined dish ("拼菜") is priced: the station setting 双拼价格
// (StationOptions::combinedDishAtHigherPrice).
enum class CombinedPrice { Mean, Higher };

// The lines of one order window's cart, every statement limited by the cart's scope (the window's cart
// key, or a modified order's number and station): a window never reads, changes or deletes another
// window's lines, on this station or another. The rules the
// window applies while a line is edited live here, so every order window prices lines alike:
// - quantity: 应付货款 := 单价 × 数量, 提成 := the item's 业务员提成 × 数量;
// - price: 应付货款 := 单价 × 数量;
// - a non-empty taste: 单价 := 原价 + the taste's 加价 (0 when the text is not one taste name).
// Commands that refuse return the message for the operator and leave the line as it was; database
// errors throw DbError.
class Cart {
  public:
    static inline const QString kQuantityRefused = QStringLiteral("数量必须是整数");
    static inline const QString kPriceRefused = QStringLiteral("单价必须是数字");
    static inline const QString kNoSuchLine = QStringLiteral("购物车中没有这一行");
    static inline const QString kNoSuchItem = QStringLiteral("该菜品已经不存在");
    static inline const QString kFree = QStringLiteral("免费");
    static inline const QString kNotFree = QStringLiteral("不免");
    static inline const QString kLineLocked = QStringLiteral("原订单的菜品不能修改，请用退菜");

    Cart(Database& db, const QString& key) : Cart(db, CartScope::sales(key)) {}
    Cart(Database& db, CartScope scope) : db_(db), scope_(std::move(scope)) {}
    const CartScope& scope() const { return scope_; }

    // The window's lines in the order they were made.
    std::vector<CartLine> lines() const;
    std::optional<CartLine> line(qint64 id) const;

    // Adds one of the menu item (菜单表.id): into the plain line of the same item when there is one
    // (quantity + 1, amount + the menu's current price, commission by the merge rule), else as a new
    // line (quantity 1, the item's commission). Lines with a taste, and lines of a return (a negative
    // quantity), are never merged; ItemMerge::Append merges nothing. Returns the line's id, or nothing
    // when the item is gone from the menu.
    std::optional<qint64> addItem(qint64 menuId, ItemMerge merge = ItemMerge::Merge);

    // The quantity and price cells as typed. Empty counts as 0; text that is no number is refused.
    QString setQuantity(qint64 lineId, const QString& text);
    QString setPrice(qint64 lineId, const QString& text);
    // The taste cell; an empty taste leaves the price as it is.
    QString setTaste(qint64 lineId, const QString& taste);
    // What the taste editor hands back: the tastes and the price they make.
    QString setTastes(qint64 lineId, const QString& tastes, Money price);

    // "拼菜": the menu item combined into the line: names joined by "+", the price by the setting, the
    // quantity kept, the taste cleared; 原价 and 提成 stay the first item's.
    QString combine(qint64 lineId, qint64 menuId, CombinedPrice pricing);

    // The free button's caption for a line: "不免" on a line given away, "免费" otherwise.
    static QString freeCaption(const CartLine& line);
    // "免费" sets the amount to 0; "不免" prices the line again.
    QString toggleFree(qint64 lineId);

    // Double click on a line: one less, the line gone at quantity 1.
    QString decrement(qint64 lineId);
    QString remove(qint64 lineId);
    // Every line of this cart (a window closed, or reset after its order was saved).
    void clear();
    // A line as it is, appended to the cart (its id is ignored); returns the new line's id.
    qint64 append(const CartLine& line);

    // A line of a reordered order whose item is no longer on the menu.
    struct GoneItem {
        qint64 lineId = 0;
        QString name;
    };
    // "按上次订单记录开启订单": the lines of a stored order appended as they were taken: tasted lines
    // priced again with today's surcharge (单价 = 原价 + 加价, amount = 单价 × 数量), the others with
    // their stored price and amount, 提成 as stored. Returns the lines whose item (or one of a combined
    // dish's items) is gone from the menu; they are added all the same, for the operator to decide.
    std::vector<GoneItem> orderAgain(const QString& orderNumber);

  private:
    void write(const CartLine& line);
    void bindCommission(Query& q, double commission) const;
    Money surchargeOf(const QString& taste) const;
    double commissionPerUnit(const QString& name) const;
    bool onMenu(const QString& name) const;
    qint64 insert(const CartLine& line);

    Database& db_;
    CartScope scope_;
};

}  // namespace lanze
