#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/types/Money.h"

namespace lanze {

class Database;

// One entry of an order window's item list.
struct MenuEntry {
    qint64 id = 0;
    QString name;
    Money price;
    double stock = 0;  // 当前库存
    QString code;      // 编号

    // "名称-单价元", the entry's caption.
    QString caption() const;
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
};

}  // namespace lanze
