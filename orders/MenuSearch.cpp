/*
 * Queries 菜单表 for the order windows' item lists and formats each row as captions. Each list query
 * selects the same five columns, and entries() executes the query and turns every row into a
 * MenuEntry in result order. Search and code lookups wrap the typed text in % on both sides, so a
 * match anywhere in initials, code or name counts. codeGrid() alone hands back an unexecuted query
 * over every column for a grid to run.
 */
#include "orders/MenuSearch.h"

#include <QStringList>

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/text/ReceiptWrap.h"

namespace lanze {

namespace {
// entries() reads these columns by name, so each list query must start with this select.
const QString kColumns = QStringLiteral("select id,名称,单价,当前库存,编号 from 菜单表");

// Rows come back in the query's own order by, which is the order the window shows.
std::vector<MenuEntry> entries(Query& q) {
    q.exec();
    std::vector<MenuEntry> out;
    while (q.next()) {
        out.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("名称")),
                       q.money(QStringLiteral("单价")), q.number(QStringLiteral("当前库存")),
                       q.text(QStringLiteral("编号"))});
    }
    return out;
}
}  // namespace

QString MenuEntry::caption() const {
    return name + QLatin1Char('-') + price.toPlainString() + QStringLiteral("元");
}

QString MenuEntry::stockCaption() const {
    // The 'g' format with 12 significant digits prints whole stock without a fraction: 3.0 shows
    // as "3" and 2.5 as "2.5".
    return name + QStringLiteral("价:") + price.toPlainString() + QStringLiteral("元,库:") +
           QString::number(stock, 'g', 12);
}

QString MenuEntry::buttonCaption(bool withStock) const {
    // The wrapped name's breaks are carriage returns, as the receipt printer wants them; a button
    // breaks its caption at line feeds.
    // The buttons of the whole menu carry the unit and the stock; those a category or a search
    // rebuilds carry the bare price.
    QString c = ReceiptWrap::wrap(10, name).replace(ReceiptWrap::kLineBreak, QLatin1Char('\n')) +
                QStringLiteral("\n单价：") + price.toPlainString();
    if (withStock) {
        c += QStringLiteral("元\n数量：") + QString::number(stock, 'g', 12);
    }
    return c;
}

// The text is bound as a parameter, never spliced into the SQL, and one pattern serves all three
// columns.
std::vector<MenuEntry> MenuSearch::search(Database& db, const QString& text) {
    // Initials are stored in capitals and typed in either case: "like" ignores case on both engines.
    Query q(
        db,
        kColumns + QStringLiteral(
                       " where 拼音 like :拼音 or 编号 like :编号 or 名称 like :名称 order by 排序编号, id"));
    // With empty text the pattern is "%%", which matches every row whose column is not null.
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    q.bindText(QStringLiteral("拼音"), pattern)
        .bindText(QStringLiteral("编号"), pattern)
        .bindText(QStringLiteral("名称"), pattern);
    return entries(q);
}

std::vector<MenuEntry> MenuSearch::category(Database& db, const QString& category) {
    // kAll is the strip's first entry, listed by categories(), and it skips the category filter
    // altogether.
    if (category == kAll) {
        Query q(db, kColumns + QStringLiteral(" order by 排序编号, id"));
        return entries(q);
    }
    // In both branches id breaks ties between equal 排序编号, so the order stays the same from one
    // refresh to the next.
    Query q(db, kColumns + QStringLiteral(" where 食物总类=:食物总类 order by 排序编号, id"));
    q.bindText(QStringLiteral("食物总类"), category);
    return entries(q);
}

QStringList MenuSearch::categories(Database& db) {
    Query q(db, QStringLiteral("select 种类 from 种类 order by 排序编号"));
    q.exec();
    // kAll goes in first, so index 0 of the strip always means the whole menu, followed by 种类 in
    // 排序编号 order.
    QStringList out{kAll};
    while (q.next()) {
        out << q.text(QStringLiteral("种类"));
    }
    return out;
}

std::vector<MenuEntry> MenuSearch::all(Database& db) {
    // This orders by 排序编号 alone, with no id tiebreak.
    Query q(db, kColumns + QStringLiteral(" order by 排序编号"));
    return entries(q);
}

// The query is built and its parameters bound but not executed here; the grid takes every column
// of 菜单表, not the five of kColumns.
Query MenuSearch::codeGrid(Database& db, const QString& text) {
    if (text.isEmpty()) {
        return Query(db, QStringLiteral("select * from 菜单表 order by 编号,名称"));
    }
    Query q(db, QStringLiteral("select * from 菜单表 where 编号 like :编号 or 拼音 like :拼音 or 名称 like "
                               ":名称 order by 编号,名称"));
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    q.bindText(QStringLiteral("编号"), pattern)
        .bindText(QStringLiteral("拼音"), pattern)
        .bindText(QStringLiteral("名称"), pattern);
    return q;
}

// The filter and the 编号,名称 order match codeGrid(), so the entries found line up with the grid's
// rows for the same text.
std::vector<MenuEntry> MenuSearch::byCode(Database& db, const QString& text) {
    Query q(db, kColumns + QStringLiteral(" where 编号 like :编号 or 拼音 like :拼音 or 名称 like :名称 "
                                          "order by 编号,名称"));
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    q.bindText(QStringLiteral("编号"), pattern)
        .bindText(QStringLiteral("拼音"), pattern)
        .bindText(QStringLiteral("名称"), pattern);
    return entries(q);
}

}  // namespace lanze
