/*
 * Fixture for the top-up tests. addCustomer inserts one 客户资料 row with fixed type, region, phone
 * and address, finds it again by its card code and reads it back as an AccountHolder. balanceOf
 * reads the balance through AccountTopUp, and yuan turns amount text into Money.
 */
#pragma once

#include "core/db/Query.h"
#include "membership/AccountTopUp.h"
#include "tests/support/TestStore.h"

namespace lanze::test {

// A store with one customer whose balance is given.
class AccountStore : public StoreTest {
  protected:
    AccountHolder addCustomer(const QString& name, const QString& card, Money balance) {
        Query(db(),
              QStringLiteral(
                  "insert into 客户资料 (客户姓名,联系电话,联系地址,客户类型,客户地区,手工编码,帐户余额) "
                  "values (:n,:p,:a,'金卡','城东',:c,:b)"))
            .bindText(QStringLiteral("n"), name)
            .bindText(QStringLiteral("p"), QStringLiteral("13800001111"))
            .bindText(QStringLiteral("a"), QStringLiteral("人民路8号"))
            .bindText(QStringLiteral("c"), card)
            .bindMoney(QStringLiteral("b"), balance)
            .exec();
        // The row is found by its card code, so each customer added in one test needs its own
        // card.
        Query q(db(), QStringLiteral("select id from 客户资料 where 手工编码=:c"));
        q.bindText(QStringLiteral("c"), card);
        EXPECT_TRUE(q.first());
        auto h = AccountHolder::read(db(), q.integer(QStringLiteral("id")));
        EXPECT_TRUE(h.has_value());
        // A failed find or read has already failed the test; the empty holder only lets the test
        // carry on.
        return h.value_or(AccountHolder{});
    }
    Money balanceOf(qint64 id) {
        // When no balance can be read, this sentinel stands in, so it cannot equal any balance a
        // test expects.
        return AccountTopUp::currentBalance(db(), id).value_or(Money::fromUnits(-999999));
    }
    static Money yuan(const char* text) { return Money::parse(QString::fromLatin1(text)).value(); }
};

}  // namespace lanze::test
