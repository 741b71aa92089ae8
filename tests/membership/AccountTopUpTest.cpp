/*
 * Tests the member account top-up: how AccountTopUp reads a typed amount into ten-thousandth units
 * or a refusal, the question shown when a negative amount lowers a balance, and topUp against each
 * engine. The TopUpStore fixture extends AccountStore with a reader for the 充值记录 log and a fixed
 * timestamp, so each test can compare the customer's balance with the logged before, amount and
 * after values. The store tests cover a null balance, a deleted customer, a failed log insert that
 * must roll back the balance, and a balance changed on another connection. TopUpHistory::statement
 * is checked for its day range and name filters.
 */
#include <gtest/gtest.h>

#include "core/db/DbError.h"
#include "membership/TopUpHistory.h"
#include "tests/membership/MembershipFixture.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// What the amount box accepts. Exponents and a third decimal are refused rather than guessed at: the
// amount is money counted out at the counter.
TEST(TopUpAmount, AcceptsMoneyOtherThanZeroAndRefusesTheRest) {
    // One row of the table of inputs: units is set only when the text is accepted, and refusal
    // stays empty in that case.
    struct Case {
        const char* text;
        std::optional<qint64> units;  // ten-thousandths when accepted
        QString refusal;
    };
    // Spaces around the text are ignored and a thousands comma is accepted: 1,000.05 is 10000500
    // units. Negative amounts pass, but any form of zero, -0 included, is refused as kZero.
    const Case cases[] = {
        {"100", 1000000, {}},
        {" 20.5 ", 205000, {}},
        {"1,000.05", 10000500, {}},
        {"-30", -300000, {}},
        {"-0.01", -100, {}},
        {"", std::nullopt, AccountTopUp::kNotAnAmount},
        {"   ", std::nullopt, AccountTopUp::kNotAnAmount},
        {"abc", std::nullopt, AccountTopUp::kNotAnAmount},
        {"1e3", std::nullopt, AccountTopUp::kNotAnAmount},
        {"12元", std::nullopt, AccountTopUp::kNotAnAmount},
        {"0", std::nullopt, AccountTopUp::kZero},
        {"0.00", std::nullopt, AccountTopUp::kZero},
        {"-0", std::nullopt, AccountTopUp::kZero},
        {"12.345", std::nullopt, AccountTopUp::kTooManyPlaces},
        {"0.001", std::nullopt, AccountTopUp::kTooManyPlaces},
    };
    for (const Case& c : cases) {
        const auto r = AccountTopUp::readAmount(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(r.refusal, c.refusal);
        ASSERT_EQ(r.value.has_value(), c.units.has_value());
        if (c.units) {
            EXPECT_EQ(r.value->units(), *c.units);
        }
    }
}

TEST(TopUpAmount, LoweringQuestionNamesTheAmountAndTheBalanceLeft) {
    // Lowering 20.5 by 30 leaves 20.5 - 30 = -9.50, and the question must show both that amount
    // and the remaining balance.
    const QString q =
        AccountTopUp::lowerQuestion(Money::fromYuan(-30), Money::parse(QStringLiteral("20.5")).value());
    EXPECT_TRUE(q.contains(QStringLiteral("30.00"))) << q.toStdString();
    EXPECT_TRUE(q.contains(QStringLiteral("-9.50"))) << q.toStdString();
}

class TopUpStore : public AccountStore {
  protected:
    // One row of 充值记录; the time is kept as formatted text so it can be compared to the second.
    struct LogRow {
        QString customer, name, card, time;
        Money before, amount, after;
    };
    // Rows come back ordered by 充值时间, which in these tests is the order of the top-ups.
    QList<LogRow> log() {
        Query q(db(), QStringLiteral("select * from 充值记录 order by 充值时间"));
        q.exec();
        QList<LogRow> rows;
        while (q.next()) {
            rows.append(
                {q.text(QStringLiteral("客户编号")), q.text(QStringLiteral("客户姓名")),
                 q.text(QStringLiteral("会员卡号")),
                 q.dateTime(QStringLiteral("充值时间")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 q.money(QStringLiteral("充值前余额")), q.money(QStringLiteral("充值金额")),
                 q.money(QStringLiteral("充值后余额"))});
        }
        return rows;
    }
    // A fixed top-up time, so the logged time can be compared as text.
    const QDateTime noon{QDate(2026, 3, 14), QTime(12, 30, 5)};
};

TEST_P(TopUpStore, AddsToTheBalanceAndLogsBeforeAmountAndAfter) {
    const AccountHolder h = addCustomer(QStringLiteral("王小明"), QStringLiteral("VIP001"), yuan("20.5"));
    // 20.5 + 100 = 120.5, returned as before and after and written both to the customer and to the
    // log.
    const auto r = AccountTopUp::topUp(db(), h, yuan("100"), noon);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->before, yuan("20.5"));
    EXPECT_EQ(r->after, yuan("120.5"));
    EXPECT_EQ(balanceOf(h.id), yuan("120.5"));
    const auto rows = log();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].customer, QString::number(h.id));
    EXPECT_EQ(rows[0].name, QStringLiteral("王小明"));
    EXPECT_EQ(rows[0].card, QStringLiteral("VIP001"));
    EXPECT_EQ(rows[0].time, QStringLiteral("2026-03-14 12:30:05"));
    EXPECT_EQ(rows[0].before, yuan("20.5"));
    EXPECT_EQ(rows[0].amount, yuan("100"));
    EXPECT_EQ(rows[0].after, yuan("120.5"));
}

TEST_P(TopUpStore, NegativeAmountLowersTheBalanceBelowZeroAndIsLogged) {
    const AccountHolder h = addCustomer(QStringLiteral("李四"), QStringLiteral("VIP002"), yuan("20.5"));
    // A negative amount is applied as it stands: 20.5 - 30 leaves the balance at -9.5.
    ASSERT_TRUE(AccountTopUp::topUp(db(), h, yuan("-30"), noon));
    EXPECT_EQ(balanceOf(h.id), yuan("-9.5"));
    ASSERT_EQ(log().size(), 1);
    EXPECT_EQ(log()[0].amount, yuan("-30"));
    EXPECT_EQ(log()[0].after, yuan("-9.5"));
}

TEST_P(TopUpStore, MissingBalanceCountsAsZero) {
    const AccountHolder h = addCustomer(QStringLiteral("赵六"), QStringLiteral("VIP003"), Money());
    // A null balance is read as zero, so before is logged as 0 and after as 15.
    Query(db(), QStringLiteral("update 客户资料 set 帐户余额=null where id=:id"))
        .bindInteger(QStringLiteral("id"), h.id)
        .exec();
    ASSERT_TRUE(AccountTopUp::topUp(db(), h, yuan("15"), noon));
    EXPECT_EQ(balanceOf(h.id), yuan("15"));
    EXPECT_EQ(log().value(0).before, Money());
}

TEST_P(TopUpStore, CustomerGoneWritesNothing) {
    const AccountHolder h = addCustomer(QStringLiteral("钱七"), QStringLiteral("VIP004"), yuan("5"));
    Query(db(), QStringLiteral("delete from 客户资料 where id=:id"))
        .bindInteger(QStringLiteral("id"), h.id)
        .exec();
    // With the customer row gone, topUp reports failure and no log row is written.
    EXPECT_FALSE(AccountTopUp::topUp(db(), h, yuan("15"), noon));
    EXPECT_EQ(countRows(QStringLiteral("充值记录")), 0);
}

// The log insert fails after the balance was raised inside the transaction: neither stays.
TEST_P(TopUpStore, FailedLogRowLeavesTheBalanceAsItWas) {
    const AccountHolder h = addCustomer(QStringLiteral("王小明"), QStringLiteral("VIP001"), yuan("20.5"));
    // Renaming the log table makes the insert fail after the balance update inside the same
    // transaction.
    db().execute(QStringLiteral("alter table 充值记录 rename to 充值记录_停用"));
    EXPECT_THROW(AccountTopUp::topUp(db(), h, yuan("100"), noon), DbError);
    // Depth 0 shows the transaction was closed after the throw, not left open.
    EXPECT_EQ(db().transactionDepth(), 0);
    // The table is renamed back before the checks so the log and a second top-up can be read.
    db().execute(QStringLiteral("alter table 充值记录_停用 rename to 充值记录"));
    EXPECT_EQ(balanceOf(h.id), yuan("20.5"));
    EXPECT_EQ(countRows(QStringLiteral("充值记录")), 0);
    // The connection is usable again afterwards.
    ASSERT_TRUE(AccountTopUp::topUp(db(), h, yuan("100"), noon));
    EXPECT_EQ(balanceOf(h.id), yuan("120.5"));
}

// Another station spent from the balance after this one loaded the customer: the log carries the
// balance the database held, not the one on screen.
TEST_P(TopUpStore, LogUsesTheBalanceReadInsideTheTransaction) {
    const AccountHolder shown = addCustomer(QStringLiteral("王小明"), QStringLiteral("VIP001"), yuan("20.5"));
    auto other = store->openAnother();
    // The other connection takes 8 off the balance and changes name and card: topUp must see 20.5
    // - 8 = 12.5 and end at 12.5 + 100 = 112.5.
    Query(*other,
          QStringLiteral(
              "update 客户资料 set 帐户余额=帐户余额-:x,客户姓名='王晓明',手工编码='VIP002' where id=:id"))
        .bindMoney(QStringLiteral("x"), yuan("8"))
        .bindInteger(QStringLiteral("id"), shown.id)
        .exec();
    const auto r = AccountTopUp::topUp(db(), shown, yuan("100"), noon);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->before, yuan("12.5"));
    EXPECT_EQ(r->after, yuan("112.5"));
    EXPECT_EQ(log().value(0).before, yuan("12.5"));
    EXPECT_EQ(log().value(0).after, yuan("112.5"));
    EXPECT_EQ(log().value(0).name, QStringLiteral("王晓明"));  // the customer as the row stands now
    EXPECT_EQ(log().value(0).card, QStringLiteral("VIP002"));
    EXPECT_EQ(balanceOf(shown.id), yuan("112.5"));
}

TEST_P(TopUpStore, HistoryByDaysCountsTheWholeEndDayAndByName) {
    const AccountHolder a = addCustomer(QStringLiteral("王小明"), QStringLiteral("VIP001"), Money());
    const AccountHolder b = addCustomer(QStringLiteral("李大明"), QStringLiteral("VIP002"), Money());
    const AccountHolder c = addCustomer(QStringLiteral("张三"), QStringLiteral("VIP003"), Money());
    const QDate day(2026, 3, 14);
    // Five top-ups around day: 1 a second before it, 2 at its first moment, 3 at 13:00, 4 at its
    // last second and 5 at the next midnight.
    AccountTopUp::topUp(db(), a, yuan("1"), QDateTime(day.addDays(-1), QTime(23, 59, 59)));
    AccountTopUp::topUp(db(), a, yuan("2"), QDateTime(day, QTime(0, 0, 0)));
    AccountTopUp::topUp(db(), b, yuan("3"), QDateTime(day, QTime(13, 0, 0)));
    AccountTopUp::topUp(db(), c, yuan("4"), QDateTime(day, QTime(23, 59, 59)));
    AccountTopUp::topUp(db(), b, yuan("5"), QDateTime(day.addDays(1), QTime(0, 0, 0)));

    auto amounts = [this](const TopUpFilter& f) {
        // The expected strings list the amounts in top-up time order.
        Query q = TopUpHistory::statement(db(), f);
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.money(QStringLiteral("充值金额")).toPlainString();
        }
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(amounts({}), QStringLiteral("1 2 3 4 5"));
    // A one-day range takes the whole day up to 23:59:59 but not the next midnight: 2 3 4.
    EXPECT_EQ(amounts({std::pair(day, day), std::nullopt}), QStringLiteral("2 3 4"));
    EXPECT_EQ(amounts({std::pair(day.addDays(-1), day), std::nullopt}), QStringLiteral("1 2 3 4"));
    // The name matches as part of the customer name: 大明 finds 李大明's 3 and 5, and 明 finds both 王小明
    // and 李大明.
    EXPECT_EQ(amounts({std::nullopt, QStringLiteral("大明")}), QStringLiteral("3 5"));
    EXPECT_EQ(amounts({std::nullopt, QStringLiteral("明")}), QStringLiteral("1 2 3 5"));
    EXPECT_EQ(amounts({std::pair(day, day), QStringLiteral("明")}), QStringLiteral("2 3"));
    // A name matching nobody yields no rows, so the joined text is empty.
    EXPECT_EQ(amounts({std::nullopt, QStringLiteral("无此人")}), QString());
}

INSTANTIATE_ENGINES(TopUpStore);

}  // namespace
