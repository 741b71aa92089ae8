#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/db/Database.h"
#include "core/types/Money.h"
#include "core/types/NumberInput.h"

namespace lanze {

// The customer whose prepaid balance is topped up, as the customer list hands it over.
struct AccountHolder {
    qint64 id = 0;       // 客户资料.id, the log's 客户编号
    QString type;        // 客户类型
    QString region;      // 客户地区
    QString name;        // 客户姓名
    QString phone;       // 联系电话
    QString address;     // 联系地址
    QString cardNumber;  // 会员卡号 = 手工编码
    Money balance;       // 帐户余额 as the list showed it; only for display

    // The customer's row of 客户资料 (a missing balance reads as 0); nothing when there is no such id.
    static std::optional<AccountHolder> read(Database& db, qint64 id);
};

// Money paid into (or, to correct a wrong top-up, taken out of) a customer's prepaid balance. The
// balance and its 充值记录 row are written together or not at all.
class AccountTopUp {
  public:
    static inline const QString kDone = QStringLiteral("充值完毕");
    static inline const QString kNotAnAmount = QStringLiteral("本次充值必须是数字");
    static inline const QString kZero = QStringLiteral("本次充值不能为0");
    // Cash is paid in yuan and fen: a third decimal is a typing slip, never rounded away silently.
    static inline const QString kTooManyPlaces = QStringLiteral("本次充值最多只能有两位小数");
    static inline const QString kNoSuchCustomer = QStringLiteral("该客户已不存在，无法充值！！");

    // The typed amount: a money value other than 0 with at most two decimals ("1,000" and " 20.5 "
    // are fine; "", "abc", "1e3", "0.00", "12.345" are refused with the refusal text). Negative
    // amounts are read: they lower the balance after the caller's confirmation.
    static NumberReading<Money> readAmount(const QString& text);

    // The balance as it stands now, for the confirmation of a negative amount; nothing for a customer
    // that no longer exists.
    static std::optional<Money> currentBalance(Database& db, qint64 customerId);
    // The question asked before a negative amount is written: names the amount and the balance left.
    static QString lowerQuestion(Money amount, Money balanceNow);

    struct Result {
        Money before;
        Money amount;
        Money after;
    };
    // Adds amount to the balance and logs the top-up at `at` in one transaction. The log's balances
    // before and after are what the database held inside that transaction, so a change made by another
    // station since the list was read is accounted for. Nothing when the customer no longer exists
    // (nothing is written then). Throws DbError; the transaction is then rolled back whole.
    static std::optional<Result> topUp(Database& db, const AccountHolder& holder, Money amount,
                                       const QDateTime& at);
};

}  // namespace lanze
