/*
 * Keeps one order window's cart lines in a table, with every statement limited by the cart's
 * CartScope. where() and bindKey() build and bind the key condition, and lineColumns() and
 * lineFrom() decide what a line reads. Edit commands follow one path: line() fetches the row
 * inside the scope, locked() may refuse it, the new price, amount or commission is worked out, and
 * write() updates the row under the same condition. insert() numbers new lines either from the
 * table or as one past the cart's highest. addItem and orderAgain do their reads and inserts
 * inside one write transaction.
 */
#include "orders/Cart.h"

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"

namespace lanze {

// The new-order window's scope keeps the default table and ID column and has a single key column,
// 时间, equal to the cart key; it numbers lines automatically and has no 新老.
CartScope CartScope::sales(const QString& cartKey) {
    CartScope s;
    s.key = {{QStringLiteral("时间"), cartKey}};
    return s;
}

// Placeholders are numbered by position; for example, a key of 单据编号 then 工作站 gives "单据编号=:k0 and
// 工作站=:k1".
QString CartScope::where() const {
    QStringList parts;
    for (size_t i = 0; i < key.size(); ++i) {
        parts << QStringLiteral("%1=:k%2").arg(key[i].first).arg(i);
    }
    return parts.join(QStringLiteral(" and "));
}

// Walks the key in the same order as where(), so each value is bound to the k-placeholder that
// where() wrote for its column.
void CartScope::bindKey(Query& q) const {
    for (size_t i = 0; i < key.size(); ++i) {
        q.bindText(QStringLiteral("k%1").arg(i), key[i].second);
    }
}

// The id column is aliased as ID so that lineFrom always reads "ID", whatever the table calls it;
// 新老 is selected only when the scope has it, and lineFrom reads it only then.
QString CartScope::lineColumns() const {
    return idColumn + QStringLiteral(" as ID,产品名称,数量,单价,原价,应付货款,口味,提成") +
           (origin ? QStringLiteral(",新老") : QString());
}

namespace {
CartLine lineFrom(const Query& q, const CartScope& scope) {
    CartLine l;
    l.id = q.integer(QStringLiteral("ID"));
    l.name = q.text(QStringLiteral("产品名称"));
    l.quantity = q.integer(QStringLiteral("数量"));
    l.price = q.money(QStringLiteral("单价"));
    l.basePrice = q.money(QStringLiteral("原价"));
    l.amount = q.money(QStringLiteral("应付货款"));
    l.taste = q.text(QStringLiteral("口味"));
    // With commissionAsMoney the stored amount is turned into a double; otherwise the column is
    // read as a plain number.
    l.commission = scope.commissionAsMoney ? q.money(QStringLiteral("提成")).toDouble()
                                           : q.number(QStringLiteral("提成"));
    if (scope.origin) {
        l.origin = q.text(QStringLiteral("新老"));
    }
    return l;
}

struct MenuItem {
    QString name;
    Money price;
    Money commission;
};

// Gives nothing when the id is not in 菜单表; callers turn that into an empty result or kNoSuchItem.
std::optional<MenuItem> menuItem(Database& db, qint64 id) {
    Query q(db, QStringLiteral("select 名称,单价,业务员提成 from 菜单表 where id=:id"));
    q.bindInteger(QStringLiteral("id"), id);
    if (!q.first()) {
        return std::nullopt;
    }
    return MenuItem{q.text(QStringLiteral("名称")), q.money(QStringLiteral("单价")),
                    q.money(QStringLiteral("业务员提成"))};
}
}  // namespace

std::vector<CartLine> Cart::lines() const {
    // Ordered by the line number, so the lines come back in ascending order of their numbers.
    Query q(db_, QStringLiteral("select %1 from %2 where %3 order by %4")
                     .arg(scope_.lineColumns(), scope_.table, scope_.where(), scope_.idColumn));
    scope_.bindKey(q);
    q.exec();
    std::vector<CartLine> out;
    while (q.next()) {
        out.push_back(lineFrom(q, scope_));
    }
    return out;
}

std::optional<CartLine> Cart::line(qint64 id) const {
    // Both the id and the scope are in the condition, so the id of another cart's line gives
    // nothing.
    Query q(db_, QStringLiteral("select %1 from %2 where %3=:ID and %4")
                     .arg(scope_.lineColumns(), scope_.table, scope_.idColumn, scope_.where()));
    q.bindInteger(QStringLiteral("ID"), id);
    scope_.bindKey(q);
    if (!q.first()) {
        return std::nullopt;
    }
    return lineFrom(q, scope_);
}

// The commission is written in the form the scope stores it: as a Money amount or as a plain
// number.
void Cart::bindCommission(Query& q, double commission) const {
    if (scope_.commissionAsMoney) {
        q.bindMoney(QStringLiteral("提成"), Money::fromDouble(commission));
    } else {
        q.bindNumber(QStringLiteral("提成"), commission);
    }
}

void Cart::write(const CartLine& l) {
    // 新老 is not among the updated columns, so a line keeps its origin through every edit.
    Query q(db_, QStringLiteral("update %1 set 产品名称=:产品名称,数量=:数量,单价=:单价,原价=:原价,"
                                "应付货款=:应付货款,口味=:口味,提成=:提成 where %2=:ID and %3")
                     .arg(scope_.table, scope_.idColumn, scope_.where()));
    q.bindText(QStringLiteral("产品名称"), l.name)
        .bindInteger(QStringLiteral("数量"), l.quantity)
        .bindMoney(QStringLiteral("单价"), l.price)
        .bindMoney(QStringLiteral("原价"), l.basePrice)
        .bindMoney(QStringLiteral("应付货款"), l.amount)
        .bindText(QStringLiteral("口味"), l.taste)
        .bindInteger(QStringLiteral("ID"), l.id);
    bindCommission(q, l.commission);
    scope_.bindKey(q);
    q.exec();
}

// The column and value lists are built side by side in the same order; the key columns come first
// so the row belongs to this cart. The line's own id is never bound.
qint64 Cart::insert(const CartLine& l) {
    QStringList columns;
    QStringList values;
    for (size_t i = 0; i < scope_.key.size(); ++i) {
        columns << scope_.key[i].first;
        values << QStringLiteral(":k%1").arg(i);
    }
    qint64 number = 0;
    if (!scope_.autoNumber) {
        // Only this cart writes its lines (its key names its window), so one past its highest is free.
        Query top(db_, QStringLiteral("select max(%1) as m from %2 where %3")
                           .arg(scope_.idColumn, scope_.table, scope_.where()));
        scope_.bindKey(top);
        top.first();
        // For example, a cart whose highest number is 7 gets 8.
        number = top.integer(QStringLiteral("m")) + 1;
        columns << scope_.idColumn;
        values << QStringLiteral(":ID");
    }
    if (scope_.origin) {
        columns << QStringLiteral("新老");
        values << QStringLiteral(":新老");
    }
    columns << QStringLiteral("产品名称,数量,单价,原价,应付货款,口味,提成");
    values << QStringLiteral(":产品名称,:数量,:单价,:原价,:应付货款,:口味,:提成");
    // The new line's number comes back from the insert itself: another window may add a line at the
    // same moment, so the table's highest number need not be ours.
    Query q(db_, QStringLiteral("insert into %1 (%2) values (%3)%4")
                     .arg(scope_.table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')),
                          scope_.autoNumber ? QStringLiteral(" returning ") + scope_.idColumn : QString()));
    scope_.bindKey(q);
    if (!scope_.autoNumber) {
        q.bindInteger(QStringLiteral("ID"), number);
    }
    if (scope_.origin) {
        q.bindText(QStringLiteral("新老"), l.origin);
    }
    q.bindText(QStringLiteral("产品名称"), l.name)
        .bindInteger(QStringLiteral("数量"), l.quantity)
        .bindMoney(QStringLiteral("单价"), l.price)
        .bindMoney(QStringLiteral("原价"), l.basePrice)
        .bindMoney(QStringLiteral("应付货款"), l.amount)
        .bindText(QStringLiteral("口味"), l.taste);
    bindCommission(q, l.commission);
    // Without autoNumber the number worked out above is the id; there is no returned row to read.
    if (!scope_.autoNumber) {
        q.exec();
        return number;
    }
    // With autoNumber the insert yields one row that holds the id the table assigned.
    q.first();
    return q.integer(scope_.idColumn);
}

// The caller's price, amount, commission and origin are kept as given; the id in the line is
// ignored.
qint64 Cart::append(const CartLine& line) {
    return insert(line);
}

Money Cart::surchargeOf(const QString& taste) const {
    Query q(db_, QStringLiteral("select 加价 from 口味 where 口味=:口味"));
    q.bindText(QStringLiteral("口味"), taste);
    // A taste that is not a single row of 口味, such as several names joined by ",", adds nothing.
    return q.first() ? q.money(QStringLiteral("加价")) : Money();
}

double Cart::commissionPerUnit(const QString& name) const {
    // A combined dish is not on the menu under its joined name; its commission is the first dish's,
    // as when it was combined, rather than nothing once its quantity changes.
    for (const QString& candidate : {name, name.section(QLatin1Char('+'), 0, 0)}) {
        Query q(db_, QStringLiteral("select 业务员提成 from 菜单表 where 名称=:名称"));
        q.bindText(QStringLiteral("名称"), candidate);
        if (q.first()) {
            return q.money(QStringLiteral("业务员提成")).toDouble();
        }
    }
    return 0;
}

bool Cart::onMenu(const QString& name) const {
    // Counts exact name matches in 菜单表.
    Query q(db_, QStringLiteral("select count(*) as n from 菜单表 where 名称=:名称"));
    q.bindText(QStringLiteral("名称"), name);
    q.first();
    return q.integer(QStringLiteral("n")) > 0;
}

std::optional<qint64> Cart::addItem(qint64 menuId, ItemMerge merge) {
    // The menu is read before the transaction starts; a missing item returns nothing and leaves
    // the cart untouched.
    const auto item = menuItem(db_, menuId);
    if (!item) {
        return std::nullopt;
    }
    // Finding a line to merge into and then updating it, or inserting a new one, happen in one
    // write transaction.
    Transaction tx(db_, Transaction::Lock::Write);
    // Candidates are lines of the same item name whose taste is empty or null; with
    // onlyIntoNewLines they must also be of newLineOrigin with a positive quantity. Ordering by
    // number makes first() pick the oldest.
    Query plain(db_,
                QStringLiteral("select %1 from %2 where %3 and 产品名称=:产品名称 and "
                               "(口味=:口味 or 口味 is null)%4 order by %5")
                    .arg(scope_.lineColumns(), scope_.table, scope_.where(),
                         scope_.onlyIntoNewLines ? QStringLiteral(" and 新老=:新老 and 数量>0") : QString(),
                         scope_.idColumn));
    scope_.bindKey(plain);
    plain.bindText(QStringLiteral("产品名称"), item->name).bindText(QStringLiteral("口味"), QString());
    if (scope_.onlyIntoNewLines) {
        plain.bindText(QStringLiteral("新老"), scope_.newLineOrigin);
    }
    qint64 id = 0;
    // If the candidate is locked, a new line is started instead of refusing the add.
    if (merge != ItemMerge::Append && plain.first() && !scope_.locked(lineFrom(plain, scope_))) {
        CartLine l = lineFrom(plain, scope_);
        l.quantity += 1;
        // The menu's current price is added, not the line's own price: a line at 12 × 2 = 24 with
        // a menu price of 10 becomes 3 for 34.
        l.amount += item->price;
        // Merge recomputes the commission for the whole line, e.g. 1.5 × 3 = 4.5;
        // MergeWithoutCommission sets it to 0.
        l.commission = merge == ItemMerge::Merge ? item->commission.toDouble() * double(l.quantity) : 0.0;
        write(l);
        id = l.id;
    } else {
        // The price, base price and amount all start at the menu price. The origin is stored only
        // when the scope has 新老.
        CartLine l;
        l.name = item->name;
        l.quantity = 1;
        l.price = item->price;
        l.basePrice = item->price;
        l.amount = item->price;
        l.commission = item->commission.toDouble();
        l.origin = scope_.newLineOrigin;
        id = insert(l);
    }
    tx.commit();
    return id;
}

QString Cart::setQuantity(qint64 lineId, const QString& text) {
    const QString t = text.trimmed();
    bool ok = true;
    // An empty cell counts as 0. toLongLong refuses both "abc" and "2.5", and negative numbers are
    // accepted. Parsing comes first, so a refusal never reads or changes the line.
    const qint64 quantity = t.isEmpty() ? 0 : t.toLongLong(&ok);
    if (!ok) {
        return kQuantityRefused;
    }
    auto l = line(lineId);
    if (!l) {
        return kNoSuchLine;
    }
    if (scope_.locked(*l)) {
        return kLineLocked;
    }
    l->quantity = quantity;
    l->amount = l->price * double(quantity);
    // The commission comes from the menu's current 业务员提成 through commissionPerUnit, not from the
    // stored value; for example, price 8 and "3" give amount 24 and commission 3 × per-unit.
    l->commission = commissionPerUnit(l->name) * double(quantity);
    write(*l);
    return {};
}

QString Cart::setPrice(qint64 lineId, const QString& text) {
    const QString t = text.trimmed();
    // Empty text sets the price to zero; text that Money::parse rejects is refused. The commission
    // is left as it was.
    const std::optional<Money> price = t.isEmpty() ? std::optional<Money>(Money()) : Money::parse(t);
    if (!price) {
        return kPriceRefused;
    }
    auto l = line(lineId);
    if (!l) {
        return kNoSuchLine;
    }
    if (scope_.locked(*l)) {
        return kLineLocked;
    }
    l->price = *price;
    l->amount = l->price * double(l->quantity);
    write(*l);
    return {};
}

QString Cart::setTaste(qint64 lineId, const QString& taste) {
    auto l = line(lineId);
    if (!l) {
        return kNoSuchLine;
    }
    if (scope_.locked(*l)) {
        return kLineLocked;
    }
    l->taste = taste;
    // An empty taste is stored, and the price and amount stay as they were. Otherwise the price is
    // rebuilt from the base price: base 20 with a surcharge of 2 and quantity 3 gives 22 and 66.
    // An unknown taste brings the price back to the base.
    if (!taste.isEmpty()) {
        l->price = l->basePrice + surchargeOf(taste);
        l->amount = l->price * double(l->quantity);
    }
    write(*l);
    return {};
}

QString Cart::setTastes(qint64 lineId, const QString& tastes, Money price) {
    auto l = line(lineId);
    if (!l) {
        return kNoSuchLine;
    }
    if (scope_.locked(*l)) {
        return kLineLocked;
    }
    l->taste = tastes;
    // The editor's price is taken as given, without checking it against the base price or the
    // surcharges.
    l->price = price;
    l->amount = price * double(l->quantity);
    write(*l);
    return {};
}

QString Cart::combine(qint64 lineId, qint64 menuId, CombinedPrice pricing) {
    const auto item = menuItem(db_, menuId);
    if (!item) {
        return kNoSuchItem;
    }
    auto l = line(lineId);
    if (!l) {
        return kNoSuchLine;
    }
    if (scope_.locked(*l)) {
        return kLineLocked;
    }
    l->name += QLatin1Char('+') + item->name;
    // Mean of 12 and 16 is 14, while Higher gives 16. The base price and commission are left
    // alone, and clearing the taste means a later setTaste prices from the first item's base.
    l->price =
        pricing == CombinedPrice::Higher ? std::max(l->price, item->price) : (l->price + item->price) / 2.0;
    l->amount = l->price * double(l->quantity);
    l->taste.clear();
    write(*l);
    return {};
}

QString Cart::freeCaption(const CartLine& l) {
    // A line counts as given away when its amount is zero but its price is not, so a zero-price
    // line always shows kFree.
    return l.amount.isZero() && !l.price.isZero() ? kNotFree : kFree;
}

QString Cart::toggleFree(qint64 lineId) {
    auto l = line(lineId);
    if (!l) {
        return kNoSuchLine;
    }
    if (scope_.locked(*l)) {
        return kLineLocked;
    }
    // When the caption is kFree the amount drops to 0; otherwise it is priced again as price ×
    // quantity.
    l->amount = freeCaption(*l) == kFree ? Money() : l->price * double(l->quantity);
    write(*l);
    return {};
}

QString Cart::decrement(qint64 lineId) {
    auto l = line(lineId);
    if (!l) {
        return kNoSuchLine;
    }
    if (scope_.locked(*l)) {
        return kLineLocked;
    }
    // A quantity of 1 or less, including 0 or a negative quantity, removes the line. Otherwise
    // setQuantity reprices the amount and commission, e.g. 3 becomes "2".
    if (l->quantity <= 1) {
        return remove(lineId);
    }
    return setQuantity(lineId, QString::number(l->quantity - 1));
}

QString Cart::remove(qint64 lineId) {
    // The line is read only when stored lines can be locked; otherwise deleting a missing line
    // affects no rows and yields kNoSuchLine.
    if (scope_.storedLinesLocked) {
        const auto l = line(lineId);
        if (l && scope_.locked(*l)) {
            return kLineLocked;
        }
    }
    Query q(db_, QStringLiteral("delete from %1 where %2=:ID and %3")
                     .arg(scope_.table, scope_.idColumn, scope_.where()));
    q.bindInteger(QStringLiteral("ID"), lineId);
    scope_.bindKey(q);
    q.exec();
    return q.rowsAffected() > 0 ? QString() : kNoSuchLine;
}

void Cart::clear() {
    // Deletes every row that matches the scope's key.
    Query q(db_, QStringLiteral("delete from %1 where %2").arg(scope_.table, scope_.where()));
    scope_.bindKey(q);
    q.exec();
}

std::vector<Cart::GoneItem> Cart::orderAgain(const QString& orderNumber) {
    std::vector<CartLine> stored;
    {
        // The stored lines are read and the query is released before the write transaction starts.
        Query q(db_, QStringLiteral("select 产品名称,数量,单价,原价,应付货款,口味,提成 from 产品销售开票 "
                                    "where 单据编号=:单据编号 order by id"));
        q.bindText(QStringLiteral("单据编号"), orderNumber).exec();
        while (q.next()) {
            CartLine l;
            l.name = q.text(QStringLiteral("产品名称"));
            // Quantities are read as numbers and rounded to integers, e.g. 2.0 becomes 2.
            l.quantity = qRound64(q.number(QStringLiteral("数量")));
            l.price = q.money(QStringLiteral("单价"));
            l.basePrice = q.money(QStringLiteral("原价"));
            l.amount = q.money(QStringLiteral("应付货款"));
            l.taste = q.text(QStringLiteral("口味"));
            // The order lines keep the commission as an amount; the cart as a plain number.
            l.commission = q.money(QStringLiteral("提成")).toDouble();
            stored.push_back(l);
        }
    }
    std::vector<GoneItem> gone;
    Transaction tx(db_, Transaction::Lock::Write);
    for (CartLine& l : stored) {
        // The values are set in the order the window sets them, so only a taste reprices the line.
        if (!l.taste.isEmpty()) {
            l.price = l.basePrice + surchargeOf(l.taste);
            l.amount = l.price * double(l.quantity);
        }
        l.origin = scope_.newLineOrigin;
        // The line is inserted before the menu is checked, so lines whose item is gone are added
        // too.
        const qint64 id = insert(l);
        bool present = onMenu(l.name);
        // A combined name that is not itself on the menu counts as present only if every part is:
        // "A+B" with B removed is reported as gone.
        if (!present && l.name.contains(QLatin1Char('+'))) {
            present = true;
            for (const QString& part : l.name.split(QLatin1Char('+'))) {
                present = present && onMenu(part);
            }
        }
        if (!present) {
            gone.push_back({id, l.name});
        }
    }
    tx.commit();
    return gone;
}

}  // namespace lanze
