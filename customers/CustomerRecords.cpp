/*
 * Turns the customer editor's typed values into a customer row, finds other customers already
 * holding a typed phone number, lists and adds a customer's further addresses, and builds the
 * customer list's search query. Phone numbers are split into single numbers by phoneParts, then
 * reduced by PhoneNumber::normalise and localForm. Both the duplicate check and the phone search
 * compare numbers only in this reduced form, while the stored text keeps whatever the operator
 * typed. The search appends one SQL condition for each set field of Search and later binds a value
 * to exactly that condition's placeholder.
 */
#include "customers/CustomerRecords.h"

#include <QRegularExpression>

#include "core/db/Database.h"
#include "core/records/TableRows.h"
#include "core/text/PhoneNumber.h"
#include "core/types/NumberInput.h"

namespace lanze {

namespace {

// These column names also serve as placeholder names in search, so the values fill writes and the
// values search binds refer to the same two columns.
const QString kBirthMonth = QStringLiteral("生日月");
const QString kBirthDay = QStringLiteral("生日日");

// The numbers of one phone box: several are separated by commas, ASCII or full-width.
QStringList phoneParts(const QString& phones) {
    static const QRegularExpression separators(QStringLiteral("[,，;；、]"));
    QStringList out;
    // SkipEmptyParts removes pieces between two adjacent separators, but a piece made only of
    // spaces survives the split; the trimmed check drops it too, so "138, ,139" yields two
    // numbers.
    for (const QString& part : phones.split(separators, Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty()) {
            out << part.trimmed();
        }
    }
    return out;
}

// A normalised number as the store's operators mean it: a landline of the store's own area is the
// same number with or without the area code.
QString localForm(const QString& normalised, const QString& areaCode) {
    // The area code is normalised the same way as the number, so the prefix test compares like
    // with like.
    const QString area = PhoneNumber::normalise(areaCode);
    // Example: area "010" and number "01062345678" (11 characters, more than 3+4) gives
    // "62345678". "0101234" (7 characters, not more than 7) is kept whole, and so is any number
    // isMobile accepts.
    if (!area.isEmpty() && normalised.size() > area.size() + 4 && normalised.startsWith(area) &&
        !PhoneNumber::isMobile(normalised)) {
        return normalised.mid(area.size());
    }
    return normalised;
}

}  // namespace

RowValues CustomerRecords::newCustomer() {
    RowValues row;
    row.setMoney(QStringLiteral("帐户余额"), Money());
    return row;
}

std::optional<QDate> CustomerRecords::readBirthday(const QString& text) {
    // Year, month and day may be separated by '-', '/' or '.', even mixed as in "1980-5/17", and
    // surrounding spaces are allowed.
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // The pattern only checks the shape, so "2023-02-30" matches it; QDate then rejects that date
    // and the text is refused.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

// An empty result means the row was filled. Otherwise the refusal text is returned before any
// setter runs, so the row stays as it was.
QString CustomerRecords::fill(RowValues& row, const CustomerForm& form, bool isNew) {
    if (form.name.trimmed().isEmpty()) {
        return kNoName;
    }
    if (form.address.trimmed().isEmpty()) {
        return kNoAddress;
    }
    if (form.phone.trimmed().isEmpty()) {
        return kNoPhone;
    }
    std::optional<QDate> birthday;
    if (!form.birthday.trimmed().isEmpty()) {
        birthday = readBirthday(form.birthday);
        if (!birthday) {
            return kBadBirthday;
        }
    }
    std::optional<double> points;
    if (!form.points.trimmed().isEmpty()) {
        bool ok = false;
        const double value = form.points.trimmed().toDouble(&ok);
        if (!ok) {
            return NumberInput::moneyRefusal(kPointsCaption);
        }
        points = value;
    }
    // The purchase amount is read and can refuse the save even for a new customer, although a new
    // customer's value is then ignored.
    const NumberReading<Money> purchases = NumberInput::money(form.purchaseAmount, kPurchaseCaption);
    if (!purchases.ok()) {
        return purchases.refusal;
    }

    row.setText(QStringLiteral("客户类型"), form.type.trimmed());
    row.setText(QStringLiteral("客户地区"), form.region.trimmed());
    row.setText(QStringLiteral("客户姓名"), form.name.trimmed());
    row.setText(QStringLiteral("手工编码"), form.manualCode.trimmed());
    // The numbers stay as typed; lookups compare them in their normalised form.
    row.setText(QStringLiteral("联系电话"), form.phone.trimmed());
    row.setText(QStringLiteral("联系地址"), form.address.trimmed());
    row.setText(QStringLiteral("身份证号"), form.idCard.trimmed());
    row.setText(QStringLiteral("信用等级"), form.creditLevel);
    row.setText(QStringLiteral("客户单位"), form.company.trimmed());
    row.setText(QStringLiteral("客户备注"), form.remark);
    row.setText(QStringLiteral("QQ"), form.qq.trimmed());
    row.setText(QStringLiteral("黑名单"), form.blacklisted ? kYes : kNo);
    // Points and purchases are added to by the order windows: an empty box counts as 0, never null.
    row.setNumber(QStringLiteral("积分"), points.value_or(0));
    // Only a new customer's purchase count is set. An existing row keeps its 购物次数 and receives the
    // typed amount, or 0 if the box is empty.
    if (isNew) {
        row.setNumber(QStringLiteral("购物次数"), 0);
        row.setMoney(QStringLiteral("购物金额"), Money());
    } else {
        row.setMoney(QStringLiteral("购物金额"), purchases.value.value_or(Money()));
    }
    if (birthday) {
        // The birthday is stored as a date-time at midnight. The separate month and day columns
        // let a birthday search ignore the year.
        row.setDateTime(QStringLiteral("生日"), QDateTime(*birthday, QTime(0, 0)));
        row.setInteger(kBirthMonth, birthday->month());
        row.setInteger(kBirthDay, birthday->day());
    } else {
        row.setNull(QStringLiteral("生日"));
        // A month and day of 0 match no real date, so customers without a birthday never appear in
        // a birthday search.
        row.setInteger(kBirthMonth, 0);
        row.setInteger(kBirthDay, 0);
    }
    return QString();
}

QString CustomerRecords::storedDigitsExpression() {
    // Used inside the like below, so a stored "010-6234 5678" is compared with its separators
    // removed, as long as those characters are in PhoneNumber::kSeparators.
    return Dialect::withoutChars(QStringLiteral("联系电话"), PhoneNumber::kSeparators);
}

QString CustomerRecords::phoneDigits(const QString& typed, const QString& areaCode) {
    return localForm(PhoneNumber::normalise(typed), areaCode);
}

QString CustomerRecords::sharedPhoneQuestion(Database& db, const QString& phones, std::optional<qint64> self,
                                             const QString& areaCode) {
    // Each typed number is checked on its own; the first number found on another customer ends the
    // check.
    for (const QString& typed : phoneParts(phones)) {
        const QString wanted = phoneDigits(typed, areaCode);
        // A piece that does not reduce to any number cannot be compared, so it never triggers the
        // warning.
        if (wanted.isEmpty()) {
            continue;
        }
        // The like narrows the rows; the numbers are then compared whole, so 8000 does not match 18000.
        Query q(db, QStringLiteral(
                        "select id, 客户姓名, 联系电话 from 客户资料 where %1 like :digits order by id")
                        .arg(storedDigitsExpression()));
        // The like only narrows the rows. A stored "18000" contains "8000", so such rows are
        // compared again below.
        q.bindText(QStringLiteral("digits"), QStringLiteral("%") + wanted + QStringLiteral("%"));
        q.exec();
        while (q.next()) {
            // The customer being edited is skipped, so saving an unchanged record does not warn
            // about its own number.
            if (self && q.integer(QStringLiteral("id")) == *self) {
                continue;
            }
            for (const QString& stored : phoneParts(q.text(QStringLiteral("联系电话")))) {
                // The stored numbers go through the same split and reduction as the typed one, so
                // "62345678" and "010 62345678" match when the area is "010".
                if (phoneDigits(stored, areaCode) == wanted) {
                    // Rows come in id order, so when several customers share the number, the one
                    // with the lowest id is named.
                    return QStringLiteral("电话 %1 已是客户“%2”（编号 %3）的电话。\n仍要保存吗？")
                        .arg(typed, q.text(QStringLiteral("客户姓名")))
                        .arg(q.integer(QStringLiteral("id")));
                }
            }
        }
    }
    return QString();
}

QStringList CustomerRecords::addresses(Database& db, qint64 customerId) {
    // Rows are ordered by the dialect's row-id column rather than by any column of the table.
    Query q(db, QStringLiteral("select 客户地址 from 多个地址 where 客户编号=:客户编号 order by ") +
                    db.dialect().rowIdColumn());
    q.bindInteger(QStringLiteral("客户编号"), customerId);
    q.exec();
    QStringList out;
    while (q.next()) {
        out << q.text(QStringLiteral("客户地址"));
    }
    return out;
}

void CustomerRecords::addAddress(Database& db, qint64 customerId, const QString& address) {
    // The address is inserted as given, without checking whether it exists: adding the same text
    // twice gives two rows.
    Query q(db, QStringLiteral("insert into 多个地址 (客户编号,客户地址) values (:客户编号,:客户地址)"));
    q.bindInteger(QStringLiteral("客户编号"), customerId);
    q.bindText(QStringLiteral("客户地址"), address);
    q.exec();
}

const QStringList& CustomerRecords::columns() {
    // The list is built once on the first call and shared by every later caller; "id" is its last
    // entry.
    static const QStringList list = {
        QStringLiteral("客户类型"), QStringLiteral("客户地区"), QStringLiteral("联系电话"),
        QStringLiteral("客户姓名"), QStringLiteral("客户单位"), QStringLiteral("身份证号"),
        QStringLiteral("生日"),     QStringLiteral("联系地址"), QStringLiteral("客户备注"),
        QStringLiteral("信用等级"), QStringLiteral("购物次数"), QStringLiteral("购物金额"),
        QStringLiteral("积分"),     QStringLiteral("手工编码"), QStringLiteral("黑名单"),
        QStringLiteral("QQ"),       QStringLiteral("帐户余额"), QStringLiteral("生日月"),
        QStringLiteral("生日日"),   QStringLiteral("id")};
    return list;
}

QString CustomerRecords::listColumns() {
    // id is selected twice: once under TableRows::kIdentityField and once as the plain "id" from
    // columns().
    return QStringLiteral("select id as %1, %2 from 客户资料")
        .arg(TableRows::kIdentityField, columns().join(QStringLiteral(", ")));
}

Query CustomerRecords::search(Database& db, const Search& s) {
    // "where 1=1" lets each condition below start with " and ", whichever conditions are set.
    QString sql = listColumns() + QStringLiteral(" where 1=1");
    QString phoneDigitsWanted;
    if (s.region) {
        sql += QStringLiteral(" and 客户地区=:客户地区");
    }
    if (s.type) {
        sql += QStringLiteral(" and 客户类型=:客户类型");
    }
    if (s.phone) {
        // The reduced number is computed once, here; it picks the SQL shape now and the bound
        // value later, so both always agree.
        phoneDigitsWanted = phoneDigits(*s.phone, s.areaCode);
        // A number is looked for with its separators out on both sides; a text that is no number (a
        // fragment with letters) is looked for as typed. Digits have no letter case, so the number is
        // looked for as it stands, without the case-folding "like".
        sql += phoneDigitsWanted.isEmpty()
                   ? QStringLiteral(" and 联系电话 like :联系电话")
                   : QStringLiteral(" and ") + db.dialect().containsWithout(QStringLiteral("联系电话"),
                                                                            QStringLiteral(":联系电话"),
                                                                            PhoneNumber::kSeparators);
    }
    if (s.qq) {
        sql += QStringLiteral(" and QQ like :QQ");
    }
    if (s.birthday) {
        sql += QStringLiteral(" and 生日月=:生日月 and 生日日=:生日日");
    }
    if (s.name) {
        sql += QStringLiteral(" and 客户姓名 like :客户姓名");
    }
    if (s.address) {
        sql += QStringLiteral(
            " and ((联系地址 like :联系地址1) or (id in (select 客户编号 from 多个地址 where 客户地址 like "
            ":联系地址2)))");
    }
    if (s.orderById) {
        sql += QStringLiteral(" order by id");
    }
    Query q(db, sql);
    const auto containing = [](const QString& text) {
        return QStringLiteral("%") + text + QStringLiteral("%");
    };
    // Each binding repeats the condition that added its placeholder. A new condition needs both
    // parts, or the query receives a value for a placeholder it lacks, or lacks a value it needs.
    if (s.region) {
        q.bindText(QStringLiteral("客户地区"), *s.region);
    }
    if (s.type) {
        q.bindText(QStringLiteral("客户类型"), *s.type);
    }
    if (s.phone) {
        q.bindText(QStringLiteral("联系电话"),
                   phoneDigitsWanted.isEmpty() ? containing(s.phone->trimmed()) : phoneDigitsWanted);
    }
    if (s.qq) {
        q.bindText(QStringLiteral("QQ"), containing(*s.qq));
    }
    if (s.birthday) {
        // Only the month and day are bound, so 2000-05-17 finds customers born on 17 May of any
        // year.
        q.bindInteger(kBirthMonth, s.birthday->month());
        q.bindInteger(kBirthDay, s.birthday->day());
    }
    if (s.name) {
        q.bindText(QStringLiteral("客户姓名"), containing(*s.name));
    }
    if (s.address) {
        // The address condition uses two placeholder names, so the same pattern is bound to both.
        q.bindText(QStringLiteral("联系地址1"), containing(*s.address));
        q.bindText(QStringLiteral("联系地址2"), containing(*s.address));
    }
    // The query is returned with its values bound but is not executed here.
    return q;
}

}  // namespace lanze
