#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/types/Money.h"

namespace lanze {

class Database;
class Query;

// One entry of an order window's item list.
struct MenuEntry {
    qint64 id = 0;
    QString name;
    Money price;
    double stock = 0;  // 当前库存
    QString code;      // 编号

    // "名称-单价元", the entry's caption.
    QString caption() const;
    // The dine-in icon list: "名称价:单价元,库:当前库存".
    QString stockCaption() const;
    // A touch button: the name broken into lines of 10 bytes, then "单价：" + price; with withStock
    // (the buttons made when the window is shown) "元" and the stock as "数量：" + 当前库存.
    QString buttonCaption(bool withStock) const;
};

// The item list of the order windows: the search box (pinyin initials, item code or name, any part of
// them, letters in either case) and the category strip, in display order.
class MenuSearch {
  public:
    static inline const QString kAll = QStringLiteral("全部");
    static inline const QString kSearchHint = QStringLiteral("请输入拼音或编号进行快速开启订单");

    static std::vector<MenuEntry> search(Database& db, const QString& text);
    // kAll lists every item.
    static std::vector<MenuEntry> category(Database& db, const QString& category);
    // "全部" followed by the categories in display order.
    static QStringList categories(Database& db);
    // The dine-in touch buttons when the window is shown: every item in display order.
    static std::vector<MenuEntry> all(Database& db);

    // The counter's item grid: every item by code and name, or those whose code, initials or name
    // hold the text typed into the item-code box.
    static Query codeGrid(Database& db, const QString& text = QString());
    // The items the item-code box finds, in the grid's order.
    static std::vector<MenuEntry> byCode(Database& db, const QString& text);
};

}  // namespace lanze
