#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/db/Query.h"
#include "core/records/TableRows.h"

namespace lanze {

class Database;

// What the customer editor's controls hold, as typed.
struct CustomerForm {
    QString type;
    QString region;
    QString name;
    QString manualCode;
    QString phone;
    QString address;
    QString idCard;
    QString creditLevel;
    QString company;
    QString remark;
    QString qq;
    QString points;
    QString purchaseAmount;
    QString birthday;  // yyyy-MM-dd, or empty
    bool blacklisted = false;
};

// The customers (客户资料) and their further addresses (多个地址): the editor's checks and the values it
// writes, the list's search, and the phone lookup every caller of the program shares.
class CustomerRecords {
  public:
    static inline const QString kNoName = QStringLiteral("请填写客户姓名！！");
    static inline const QString kNoAddress = QStringLiteral("请填写客户地址！！");
    static inline const QString kNoPhone = QStringLiteral("请填写电话号码！！");
    static inline const QString kSaved = QStringLiteral("保存成功");
    static inline const QString kBadBirthday =
        QStringLiteral("生日不是有效的日期，请按“年-月-日”填写，如 1980-05-17");
    static inline const QString kPointsCaption = QStringLiteral("可用积分");
    static inline const QString kPurchaseCaption = QStringLiteral("购物金额");
    static inline const QString kSaveFirst = QStringLiteral("请先保存客户信息，才能编辑该客户的其他地址");
    static inline const QString kConfirmDelete = QStringLiteral("确实要删除吗？");
    static inline const QString kNoCustomer = QStringLiteral("没有选择任何客户！！");
    static inline const QString kYes = QStringLiteral("是");
    static inline const QString kNo = QStringLiteral("否");
    static inline const QString kCreditMiddle = QStringLiteral("中");
    static QStringList creditLevels() {
        return {QStringLiteral("好"), QStringLiteral("中"), QStringLiteral("差")};
    }

    static TableRows rows(Database& db) {
        return TableRows::byKey(db, QStringLiteral("客户资料"), QStringLiteral("id"));
    }
    static TableRows addressRows(Database& db) { return TableRows::byRowId(db, QStringLiteral("多个地址")); }

    // The columns a new customer starts with before the editor fills it: no balance yet.
    static RowValues newCustomer();

    // The editor's controls into the row, checked in the order the operator is told: name, address,
    // phone, then the birthday and the number boxes. A refusal sets nothing. A new customer starts
    // with no purchases (count and amount 0, whatever was typed) and 0 points unless points were typed.
    // 生日月 and 生日日 always follow the birthday (0 without one), for new customers too, so the
    // birthday searches find every customer whose birthday is stored.
    static QString fill(RowValues& row, const CustomerForm& form, bool isNew);
    // "yyyy-MM-dd" (also with one-digit month and day, or '/' or '.' between); nothing for a text that
    // is no date. An empty text is a valid "no birthday" (the caller checks for it first).
    static std::optional<QDate> readBirthday(const QString& text);

    // Another customer holding one of the phone numbers typed (several are separated by commas), the
    // numbers compared in their normalised form; the customer with id `self` does not count. Returns
    // the warning question, or empty when nobody else has the number.
    static QString sharedPhoneQuestion(Database& db, const QString& phones, std::optional<qint64> self,
                                       const QString& areaCode = QString());

    // 客户地址 of the customer's further addresses, in the order they were added.
    static QStringList addresses(Database& db, qint64 customerId);
    static void addAddress(Database& db, qint64 customerId, const QString& address);

    // The list's column list; "where 1=1" follows.
    static QString listColumns();
    // The customer columns the list shows, in its order (the spreadsheet export writes the same).
    static const QStringList& columns();

    // The list's search conditions; an unset condition is not applied.
    struct Search {
        std::optional<QString> region;
        std::optional<QString> phone;
        std::optional<QString> qq;
        std::optional<QString> name;
        std::optional<QString> address;
        std::optional<QDate> birthday;  // month and day of this date
        std::optional<QString> type;
        QString areaCode;  // the store's telephone area code: "010" or empty
        bool orderById = false;
    };
    static Query search(Database& db, const Search& search);

    // The digits the phone search looks for in the stored numbers with their separators taken out:
    // the typed number normalised, and a landline typed with the store's own area code looked for
    // without it (customers' local numbers are often stored without it). Empty when the text is no
    // number at all: the search then looks for the text as typed.
    static QString phoneDigits(const QString& typed, const QString& areaCode);
    // The stored phone column with the separators a typed number may carry taken out.
    static QString storedDigitsExpression();
};

}  // namespace lanze
