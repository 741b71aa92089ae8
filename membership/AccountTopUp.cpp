#include "membership/AccountTopUp.h"

#include "core/db/Query.h"
#include "core/db/Transaction.h"

namespace lanze {

std::optional<AccountHolder> AccountHolder::read(Database& db, qint64 id) {
    Query q(db, QStringLiteral("select * from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), id);
    if (!q.first()) {
        return std::nullopt;
    }
    AccountHolder h;
    h.id = id;
    h.type = q.text(QStringLiteral("客户类型"));
    h.region = q.text(QStringLiteral("客户地区"));
    h.name = q.text(QStringLiteral("客户姓名"));
    h.phone = q.text(QStringLiteral("联系电话"));
    h.address = q.text(QStringLiteral("联系地址"));
    h.cardNumber = q.text(QStringLiteral("手工编码"));
    h.balance = q.money(QStringLiteral("帐户余额"));
    return h;
}

NumberReading<Money> AccountTopUp::readAmount(const QString& text) {
    const QString t = text.trimmed();
    const std::optional<Money> m = t.isEmpty() ? std::nullopt : Money::parse(t);
    if (!m) {
        return {std::nullopt, kNotAnAmount};
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point >= 0 && t.size() - point - 1 > 2) {
        return {std::nullopt, kTooManyPlaces};
    }
    if (m->isZero()) {
        return {std::nullopt, kZero};
    }
    return {m, QString()};
}

std::optional<Money> AccountTopUp::currentBalance(Database& db, qint64 customerId) {
    Query q(db, QStringLiteral("select 帐户余额 from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), customerId);
    if (!q.first()) {
        return std::nullopt;
    }
    return q.money(QStringLiteral("帐户余额"));
}

QString AccountTopUp::lowerQuestion(Money amount, Money balanceNow) {
    return QStringLiteral("本次充值为负数，将从帐户余额中扣除%1元，扣除后帐户余额为%2元。确定要扣除吗？")
        .arg((-amount).toString(2), (balanceNow + amount).toString(2));
}

std::optional<AccountTopUp::Result> AccountTopUp::topUp(Database& db, const AccountHolder& holder,
                                                        Money amount, const QDateTime& at) {
    // The embedded engine takes its write lock up front so that the balance read below cannot change
    // before the update; the server locks the customer's row with the read instead.
    Transaction tx(db, db.dialect().isSQLite() ? Transaction::Lock::Exclusive : Transaction::Lock::Shared);
    Query lock(db, QStringLiteral("select id from 客户资料 where id=:id") + db.dialect().lockRowSuffix());
    lock.bindInteger(QStringLiteral("id"), holder.id);
    if (!lock.first()) {
        return std::nullopt;
    }
    // The log names the customer as the row stands now, under the lock: another station may have
    // corrected the name or card number since the dialog was filled.
    const std::optional<AccountHolder> current = AccountHolder::read(db, holder.id);
    if (!current) {
        return std::nullopt;
    }
    Result r;
    r.before = current->balance;
    r.amount = amount;

    // A customer saved without a balance counts as 0, as the customer list shows it.
    Query(db, QStringLiteral("update 客户资料 set 帐户余额=coalesce(帐户余额,0)+:充值 where id=:id"))
        .bindMoney(QStringLiteral("充值"), amount)
        .bindInteger(QStringLiteral("id"), holder.id)
        .exec();
    const std::optional<Money> after = currentBalance(db, holder.id);
    if (!after) {
        return std::nullopt;
    }
    r.after = *after;

    Query(db, QStringLiteral(
                  "insert into 充值记录 (客户编号,客户姓名,客户类型,客户地区,联系电话,充值前余额,充值金额,"
                  "充值后余额,充值时间,会员卡号) values (:客户编号,:客户姓名,:客户类型,:客户地区,"
                  ":联系电话,:充值前余额,:充值金额,:充值后余额,:充值时间,:会员卡号)"))
        .bindText(QStringLiteral("客户编号"), QString::number(holder.id))
        .bindText(QStringLiteral("客户姓名"), current->name)
        .bindText(QStringLiteral("客户类型"), current->type)
        .bindText(QStringLiteral("客户地区"), current->region)
        .bindText(QStringLiteral("联系电话"), current->phone)
        .bindMoney(QStringLiteral("充值前余额"), r.before)
        .bindMoney(QStringLiteral("充值金额"), amount)
        .bindMoney(QStringLiteral("充值后余额"), r.after)
        .bindDateTime(QStringLiteral("充值时间"), at)
        .bindText(QStringLiteral("会员卡号"), current->cardNumber)
        .exec();
    tx.commit();
    return r;
}

}  // namespace lanze
