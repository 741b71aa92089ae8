/*
 * Finds the caller for the order-taking panel and saves what the operator types about them. Each
 * lookup (by phone, by id, by manual code, or the previous order's customer) gathers matching
 * customers and passes them to load. load reads the first match in full through CustomerPick and
 * settles the discount. save writes a changed or new customer inside one transaction, and stops to
 * ask when a new one repeats an existing name and address. merge then folds the typed values into
 * that existing row. The other helpers query order lines and shape addresses.
 */
#include "orders/CallerPanel.h"

#include "core/db/Database.h"
#include "core/db/Transaction.h"
#include "core/records/TableRows.h"
#include "customers/CustomerRecords.h"

namespace lanze {

PanelLookup CallerPanel::load(Database& db, std::vector<CustomerMatch> matches,
                              std::optional<double> periodRate) {
    PanelLookup out;
    out.matches = std::move(matches);
    // With no match, customer and discount stay empty; byPhone fills the discount from the period
    // rate afterwards.
    if (out.matches.empty()) {
        return out;
    }
    // Only the first match is read. A match whose row CustomerPick cannot read ends with no
    // customer.
    out.customer = CustomerPick::read(db, out.matches.front().id);
    if (!out.customer) {
        return out;
    }
    // The call and delivery windows take the lower of the type's and the period's rate; a pick from the
    // several-customers page or the manual code takes the type's rate alone.
    out.discount = periodRate
                       ? CustomerPick::discountFor(CustomerPick::kCall, out.customer->typeRate, *periodRate)
                       : out.customer->typeRate.value_or(10);
    return out;
}

PanelLookup CallerPanel::byPhone(Database& db, const QString& typed, const QString& areaCode,
                                 double periodRate) {
    // A blank phone asks for the customer list instead of searching, still carrying the period
    // rate as the discount.
    if (typed.trimmed().isEmpty()) {
        PanelLookup ask;
        ask.askCustomerList = true;
        ask.discount = periodRate;
        return ask;
    }
    CustomerRecords::Search s;
    s.phone = typed;
    s.areaCode = areaCode;
    // Ordering by id makes the first match, the one load reads, the customer with the lowest id.
    s.orderById = true;
    Query q = CustomerRecords::search(db, s);
    q.exec();
    std::vector<CustomerMatch> matches;
    while (q.next()) {
        matches.push_back({q.integer(TableRows::kIdentityField), q.text(QStringLiteral("客户姓名")),
                           q.text(QStringLiteral("联系地址"))});
    }
    PanelLookup out = load(db, std::move(matches), periodRate);
    // When no customer could be read, the period rate alone becomes the discount.
    if (!out.customer) {
        out.discount = periodRate;
    }
    return out;
}

PanelLookup CallerPanel::byId(Database& db, qint64 id) {
    Query q(db, QStringLiteral("select id,客户姓名,联系地址 from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), id);
    std::vector<CustomerMatch> matches;
    // An id gives at most one match, and an id with no row gives an empty lookup.
    if (q.first()) {
        matches.push_back({id, q.text(QStringLiteral("客户姓名")), q.text(QStringLiteral("联系地址"))});
    }
    return load(db, std::move(matches), std::nullopt);
}

PanelLookup CallerPanel::byManualCode(Database& db, const QString& code) {
    if (code.trimmed().isEmpty()) {
        PanelLookup ask;
        ask.askCustomerList = true;
        return ask;
    }
    Query q(db,
            QStringLiteral("select id,客户姓名,联系地址 from 客户资料 where 手工编码=:手工编码 order by id"));
    q.bindText(QStringLiteral("手工编码"), code);
    q.exec();
    std::vector<CustomerMatch> matches;
    // Only the first row is kept, so a manual code shared by several customers picks the one with
    // the lowest id.
    if (q.next()) {
        matches.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("客户姓名")),
                           q.text(QStringLiteral("联系地址"))});
    }
    return load(db, std::move(matches), std::nullopt);
}

PanelLookup CallerPanel::previousCustomer(Database& db, double periodRate) {
    // The order line with the highest id names the previous caller.
    Query q(db,
            QStringLiteral("select 客户编号 from 产品销售开票 where id=(select max(id) from 产品销售开票)"));
    PanelLookup out;
    out.discount = periodRate;
    if (!q.first()) {
        return out;
    }
    bool isNumber = false;
    // 客户编号 is text on orders. A value that is not a whole number ends the lookup with only the
    // period-rate discount.
    const qint64 id = q.text(QStringLiteral("客户编号")).toLongLong(&isNumber);
    if (!isNumber) {
        return out;  // the newest order was a customer never stored ("无")
    }
    Query c(db, QStringLiteral("select id,客户姓名,联系地址 from 客户资料 where id=:id"));
    c.bindInteger(QStringLiteral("id"), id);
    // A customer deleted since that order also gives only the discount.
    if (!c.first()) {
        return out;
    }
    return load(db, {{id, c.text(QStringLiteral("客户姓名")), c.text(QStringLiteral("联系地址"))}},
                periodRate);
}

Query CallerPanel::history(Database& db, qint64 customerId) {
    Query q(db, QStringLiteral("select * from 产品销售开票 where 客户编号=:bh"));
    // The id is bound as its decimal text to match 客户编号 stored as text. The query is not run here;
    // the caller runs it.
    q.bindText(QStringLiteral("bh"), QString::number(customerId));
    return q;
}

Query CallerPanel::orderLines(Database& db, const QString& orderNumber) {
    Query q(db, QStringLiteral("select * from 产品销售开票 where 单据编号=:单据编号 order by id"));
    q.bindText(QStringLiteral("单据编号"), orderNumber);
    return q;
}

bool CallerPanel::addressChanged(const QStringList& addresses, const QString& typed) {
    // True only when the customer has addresses and the typed one is none of them. For example,
    // {"A","B"} with "C" gives true, while an empty list gives false whatever is typed.
    return !addresses.isEmpty() && !addresses.contains(typed);
}

QString CallerPanel::withRegion(const QString& address, const QString& region, bool newCustomer,
                                bool noticeShowing) {
    // With address "X" and region "R": a showing notice gives "RX", a new customer gives "XR", and
    // otherwise "X" comes back unchanged.
    if (noticeShowing) {
        return region + address;
    }
    return newCustomer ? address + region : address;
}

QStringList CallerPanel::addressesOf(Database& db, qint64 id) {
    Query q(db, QStringLiteral("select 联系地址 from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), id);
    QStringList out;
    // The default 联系地址 comes first, then the extra addresses; a missing row leaves just the
    // extras.
    if (q.first()) {
        out << q.text(QStringLiteral("联系地址"));
    }
    return out + CustomerRecords::addresses(db, id);
}

void CallerPanel::update(Database& db, qint64 id, const PanelCustomer& v, const QString& phone) {
    // phone is passed apart from v so that merge can write the combined number. 联系地址 is not
    // written here; save handles it through AddressChange.
    Query(db, QStringLiteral("update 客户资料 set 客户姓名=:客户姓名,联系电话=:联系电话,客户类型=:客户类型,"
                             "客户地区=:客户地区,客户备注=:客户备注,黑名单=:黑名单 where id=:id"))
        .bindText(QStringLiteral("客户姓名"), v.name)
        .bindText(QStringLiteral("联系电话"), phone)
        .bindText(QStringLiteral("客户类型"), v.type)
        .bindText(QStringLiteral("客户地区"), v.region)
        .bindText(QStringLiteral("客户备注"), v.remark)
        .bindText(QStringLiteral("黑名单"), v.blacklisted ? CustomerRecords::kYes : CustomerRecords::kNo)
        .bindInteger(QStringLiteral("id"), id)
        .exec();
}

CallerPanel::SaveResult CallerPanel::save(Database& db, const PanelCustomer& v, AddressChange change,
                                          Duplicates duplicates) {
    SaveResult r;
    r.phone = v.phone;
    bool existing = false;
    // existing is true only when v.id parses as a number, and even a parsing id equal to
    // kNewCustomer is treated as new.
    const qint64 id = v.id.toLongLong(&existing);
    Transaction tx(db);
    if (existing && v.id != kNewCustomer) {
        update(db, id, v, v.phone);
        // ReplaceDefault overwrites the default address. AddAddress keeps the default and stores
        // the typed address as an extra one. Any other change leaves the addresses alone.
        if (change == AddressChange::ReplaceDefault) {
            Query(db, QStringLiteral("update 客户资料 set 联系地址=:联系地址 where id=:id"))
                .bindText(QStringLiteral("联系地址"), v.address)
                .bindInteger(QStringLiteral("id"), id)
                .exec();
        } else if (change == AddressChange::AddAddress) {
            CustomerRecords::addAddress(db, id, v.address);
        }
        r.customerId = id;
    } else {
        Query same(
            db, QStringLiteral(
                    "select id from 客户资料 where 客户姓名=:客户姓名 and 联系地址=:联系地址 order by id"));
        same.bindText(QStringLiteral("客户姓名"), v.name).bindText(QStringLiteral("联系地址"), v.address);
        // Only Duplicates::Ask stops here, on the lowest id with the same name and address.
        // Otherwise a new row is inserted even when such a customer exists.
        if (duplicates == Duplicates::Ask && same.first()) {
            r.mergeWith = same.integer(QStringLiteral("id"));
            return r;  // nothing written until the operator answers
        }
        // The new customer's id comes back from the insert itself: the table's highest id may already
        // be another station's new customer.
        Query insert(
            db,
            QStringLiteral("insert into 客户资料 (客户姓名,联系电话,联系地址,客户类型,客户单位,客户地区,"
                           "客户备注,购物次数,购物金额,黑名单,帐户余额) values (:客户姓名,:联系电话,"
                           ":联系地址,:客户类型,:客户单位,:客户地区,:客户备注,0,0,:黑名单,0) returning id"));
        // 购物次数, 购物金额 and 帐户余额 start at 0 in the statement itself.
        insert.bindText(QStringLiteral("客户姓名"), v.name)
            .bindText(QStringLiteral("联系电话"), v.phone)
            .bindText(QStringLiteral("联系地址"), v.address)
            .bindText(QStringLiteral("客户类型"), v.type)
            .bindText(QStringLiteral("客户单位"), v.company)
            .bindText(QStringLiteral("客户地区"), v.region)
            .bindText(QStringLiteral("客户备注"), v.remark)
            .bindText(QStringLiteral("黑名单"), v.blacklisted ? CustomerRecords::kYes : CustomerRecords::kNo);
        insert.first();
        r.customerId = insert.integer(QStringLiteral("id"));
    }
    // The addresses are read again before commit, so an address just replaced or added is in the
    // result.
    r.addresses = addressesOf(db, r.customerId);
    tx.commit();
    return r;
}

CallerPanel::SaveResult CallerPanel::merge(Database& db, const PanelCustomer& v, qint64 existingId) {
    SaveResult r;
    Transaction tx(db);
    Query stored(db,
                 QStringLiteral("select 联系电话 from 客户资料 where id=:id") + db.dialect().lockRowSuffix());
    stored.bindInteger(QStringLiteral("id"), existingId);
    if (!stored.first()) {
        // Deleted by another station since the question was asked: nothing is written, and the window
        // keeps the customer it had rather than taking an id no row has.
        r.refusal = kMergeTargetGone;
        return r;
    }
    // The typed phone is appended to the stored one: "111" and "222" give "111,222". The existing
    // address is kept, since update does not write it.
    r.phone = stored.text(QStringLiteral("联系电话")) + QLatin1Char(',') + v.phone;
    update(db, existingId, v, r.phone);
    r.customerId = existingId;
    r.addresses = addressesOf(db, existingId);
    tx.commit();
    return r;
}

}  // namespace lanze
