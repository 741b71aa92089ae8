/*
 * Reads and adjusts one customer's row in 客户资料, keyed by the numeric 客户编号 an order carries. The id
 * is parsed once in the constructor. When the id is not a whole number, every method reads nothing
 * and writes nothing. Updates add to or subtract from the stored columns in SQL with coalesce, so
 * an empty counter starts from 0 and no earlier value is written back.
 */
#include "settlement/CustomerCredit.h"

#include "core/db/Query.h"

namespace lanze {

namespace {
// Spaces around the number are ignored: " 42 " gives 42, while "", "abc" or "4.2" give nothing.
std::optional<qint64> idOf(const QString& text) {
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}
}  // namespace

CustomerCredit::CustomerCredit(Database& db, const QString& customerId) : db_(db), id_(idOf(customerId)) {}

QString CustomerCredit::name(Database& db, const QString& customerId) {
    const auto id = idOf(customerId);
    if (!id) {
        return QString();
    }
    Query q(db, QStringLiteral("select 客户姓名 from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), *id);
    // Empty both for a non-numeric id and for an id with no record.
    return q.first() ? q.text(QStringLiteral("客户姓名")) : QString();
}

Money CustomerCredit::balance() const {
    // Returns 0 both for an unknown id and for a missing record; storedBalance tells the two
    // apart.
    return storedBalance().value_or(Money());
}

std::optional<Money> CustomerCredit::storedBalance() const {
    if (!id_) {
        return std::nullopt;
    }
    Query q(db_, QStringLiteral("select 帐户余额 from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), *id_);
    return q.first() ? std::optional<Money>(q.money(QStringLiteral("帐户余额"))) : std::nullopt;
}

void CustomerCredit::credit(Money amount, double points) {
    if (!id_) {
        return;
    }
    // A new customer's counters may still be empty: they count as 0.
    Query q(db_, QStringLiteral("update 客户资料 set 积分=coalesce(积分,0)+:积分,"
                                "购物金额=coalesce(购物金额,0)+:购物金额,购物次数=coalesce(购物次数,0)+1 "
                                "where id=:id"));
    q.bindNumber(QStringLiteral("积分"), points)
        .bindMoney(QStringLiteral("购物金额"), amount)
        .bindInteger(QStringLiteral("id"), *id_)
        .exec();
}

void CustomerCredit::takeFromBalance(Money amount) {
    // A zero amount writes nothing.
    if (!id_ || amount.isZero()) {
        return;
    }
    Query q(db_, QStringLiteral("update 客户资料 set 帐户余额=coalesce(帐户余额,0)-:本次消费 where id=:id"));
    q.bindMoney(QStringLiteral("本次消费"), amount).bindInteger(QStringLiteral("id"), *id_).exec();
}

void CustomerCredit::reverse(Money amount, std::optional<double> points, Money toBalance) {
    if (!id_) {
        return;
    }
    // The 积分 clause is added only when points are given, so std::nullopt leaves 积分 untouched.
    // toBalance goes back onto 帐户余额, amount comes off 购物金额, and 购物次数 drops by one.
    Query q(db_, QStringLiteral("update 客户资料 set 帐户余额=coalesce(帐户余额,0)+:本次消费%1,"
                                "购物金额=coalesce(购物金额,0)-:购物金额,购物次数=coalesce(购物次数,0)-1 "
                                "where id=:id")
                     .arg(points ? QStringLiteral(",积分=coalesce(积分,0)-:积分") : QString()));
    q.bindMoney(QStringLiteral("本次消费"), toBalance)
        .bindMoney(QStringLiteral("购物金额"), amount)
        .bindInteger(QStringLiteral("id"), *id_);
    if (points) {
        q.bindNumber(QStringLiteral("积分"), *points);
    }
    q.exec();
}

}  // namespace lanze
