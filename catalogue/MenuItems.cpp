/*
 * Menu items in 菜单表: a fixed column list, lenient money parsing, a search statement with every
 * filter value bound, form checks that fill a RowValues, and saving. Saving gives the row a new
 * sort number and makes its ingredient rows follow a rename. save and fillPinyin each open a
 * transaction; the Ingredients calls inside save run within it.
 */
#include "catalogue/MenuItems.h"

#include "catalogue/Ingredients.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/text/PinyinInitials.h"

namespace lanze {

namespace {

// id breaks ties between equal sort numbers, so the order is stable.
const QString kOrder = QStringLiteral(" order by 排序编号, id");

// The name a money box is called by in its refusal.
QString moneyRefusal(const QString& label, const QString& text, std::optional<Money>& out,
                     bool mayBeNegative) {
    // out is set even when the text is refused; an empty return means the value was accepted.
    out = MenuItems::money(text);
    if (!out) {
        return label + QStringLiteral("必须是数字，不能含有字母或其他字符：") + text.trimmed();
    }
    if (!mayBeNegative && *out < Money()) {
        return label + QStringLiteral("不能是负数：") + text.trimmed();
    }
    return QString();
}

}  // namespace

const QStringList& MenuItems::columns() {
    // Split once on first use. The split order matches the export's columns and the import's A-I
    // layout.
    static const QStringList list = columnList().split(QLatin1Char(','));
    return list;
}

const QString& MenuItems::columnList() {
    static const QString list = QStringLiteral(
        "食物总类,编号,名称,单价,备注,拼音,当前库存,单位成本,库存总额,排序编号,id,业务员提成,风味");
    return list;
}

std::optional<Money> MenuItems::money(const QString& text) {
    // Blank or whitespace-only text is 0; any other text is left to Money::parse.
    if (text.trimmed().isEmpty()) {
        return Money();
    }
    return Money::parse(text);
}

QString MenuItems::checkSearch(const ItemSearch& search) {
    // The stock limit is checked only when the stock filter is on.
    if (search.byStock && !Money::parse(search.stockLimit)) {
        return QStringLiteral("数量请填写数字：") + search.stockLimit.trimmed();
    }
    return QString();
}

Query MenuItems::search(Database& db, const ItemSearch& search) {
    // id is selected under the identity field name as well as inside columnList.
    QString sql = QStringLiteral("select id as ") + TableRows::kIdentityField + QStringLiteral(",") +
                  columnList() + QStringLiteral(" from 菜单表 where 1=1");
    if (!search.category.isEmpty()) {
        sql += QStringLiteral(" and 食物总类=:食物总类");
    }
    // Ticking text search with an empty box adds no filter.
    const bool byText = search.byText && !search.text.isEmpty();
    if (byText) {
        sql += QStringLiteral(" and ((拼音 like :拼音) or (名称 like :名称) or (编号 like :编号))");
    }
    std::optional<Money> limit;
    if (search.byStock) {
        limit = Money::parse(search.stockLimit);
        if (!limit) {
            // The thrown message is the same text checkSearch gives, so a caller can check first
            // and show it.
            throw DbError(checkSearch(search));
        }
        // The limit is bound, never pasted into the statement: the box takes any text.
        sql += search.comparison == QStringLiteral(">") ? QStringLiteral(" and 当前库存 > :库存")
                                                        : QStringLiteral(" and 当前库存 < :库存");
    }
    Query q(db, sql + kOrder);
    if (!search.category.isEmpty()) {
        q.bindText(QStringLiteral("食物总类"), search.category);
    }
    if (byText) {
        // Example: "宫保" becomes "%宫保%", matched anywhere in the name, the code or the pinyin.
        const QString like = QStringLiteral("%") + search.text + QStringLiteral("%");
        // Initials are stored in lower case; GBJD finds them as gbjd does.
        q.bindText(QStringLiteral("拼音"), like.toLower());
        q.bindText(QStringLiteral("名称"), like);
        q.bindText(QStringLiteral("编号"), like);
    }
    if (limit) {
        q.bindMoney(QStringLiteral("库存"), *limit);
    }
    return q;
}

Query MenuItems::all(Database& db) {
    ItemSearch everything;
    // Only byText is switched off; the other filters keep ItemSearch's defaults.
    everything.byText = false;
    return search(db, everything);
}

QString MenuItems::fill(RowValues& values, const ItemForm& form, bool isNew) {
    // Refusals come in order: name, then price, then commission. Each returns before values is
    // touched.
    if (form.name.trimmed().isEmpty()) {
        return kNameMissing;
    }
    std::optional<Money> price;
    std::optional<Money> commission;
    if (QString refusal = moneyRefusal(QStringLiteral("单价"), form.price, price, false);
        !refusal.isEmpty()) {
        return refusal;
    }
    if (QString refusal = moneyRefusal(QStringLiteral("配送提成"), form.commission, commission, false);
        !refusal.isEmpty()) {
        return refusal;
    }
    values.setText(QStringLiteral("食物总类"), form.category)
        .setText(QStringLiteral("编号"), form.code)
        .setText(QStringLiteral("名称"), form.name)
        .setMoney(QStringLiteral("单价"), *price)
        .setText(QStringLiteral("备注"), form.remark)
        .setMoney(QStringLiteral("业务员提成"), *commission)
        .setText(QStringLiteral("拼音"), form.pinyin.trimmed().toLower().left(20))
        .setText(QStringLiteral("风味"), form.flavour);
    if (isNew) {
        // Every new item starts with no stock, so that the stock search and the order save find a number.
        values.setMoney(QStringLiteral("当前库存"), Money())
            .setMoney(QStringLiteral("单位成本"), Money())
            .setMoney(QStringLiteral("库存总额"), Money());
    }
    return QString();
}

void MenuItems::save(Database& db, RowEdit edit, const std::optional<QList<Ingredient>>& ingredients) {
    Transaction t(db);
    // Every save, edits included, takes the next sort number, so a saved item moves after the
    // others.
    edit.values().setInteger(SortOrder::kSortColumn, order(db).nextSortNumber());
    TableRows table = rows(db);
    edit.write(table);
    const QString name = edit.values().text(QStringLiteral("名称"));
    // The old name comes from the row as it was read before editing; a new row, or one with no
    // read values, uses the new name.
    const QString previous = !edit.isInsert() && edit.identity().asRead()
                                 ? edit.identity().asRead()->text(QStringLiteral("名称"))
                                 : name;
    // Ingredient rows are found by the item's name: while another item keeps the old name, its rows
    // stay with it and the renamed item takes a copy.
    bool previousStillUsed = false;
    if (previous != name) {
        // The count runs after the write, so the edited row no longer counts under its old name.
        Query q(db, QStringLiteral("select count(*) as n from 菜单表 where 名称=:名称"));
        q.bindText(QStringLiteral("名称"), previous);
        q.first();
        previousStillUsed = q.integer(QStringLiteral("n")) > 0;
    }
    if (ingredients) {
        // When another item keeps the old name, only rows under the new name are replaced, and the
        // old rows stay with that item.
        Ingredients::replace(db, previousStillUsed ? name : previous, name, *ingredients);
    } else if (previous != name) {
        if (previousStillUsed) {
            Ingredients::copy(db, previous, name);
        } else {
            Ingredients::rename(db, previous, name);
        }
    }
    t.commit();
}

int MenuItems::fillPinyin(Database& db, const ItemSearch& shown) {
    // The ids are gathered first, and the list query is closed by its scope before the updates
    // run.
    QList<std::pair<qint64, QString>> missing;
    {
        Query list = search(db, shown);
        list.exec();
        while (list.next()) {
            if (list.text(QStringLiteral("拼音")).isEmpty()) {
                missing.append({list.integer(QStringLiteral("id")), list.text(QStringLiteral("名称"))});
            }
        }
    }
    if (missing.isEmpty()) {
        return 0;
    }
    Transaction t(db);
    // A pinyin another station typed in the meantime stays.
    Query q(db, QStringLiteral("update 菜单表 set 拼音=:拼音 where id=:id and (拼音 is null or 拼音='')"));
    for (const auto& [id, name] : missing) {
        // The initials come from pinyinKey applied to the item's name.
        q.bindText(QStringLiteral("拼音"), pinyinKey(name)).bindInteger(QStringLiteral("id"), id).exec();
    }
    t.commit();
    // This counts the rows found empty, including any that another station filled in the meantime
    // and the update skipped.
    return int(missing.size());
}

}  // namespace lanze
