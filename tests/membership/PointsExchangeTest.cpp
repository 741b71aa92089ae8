/*
 * Tests for PointsExchange and ExchangeHistory on each engine. They use the PointsStore helpers to
 * add members and gifts and to read back points and the record count. The in-process tests cover
 * which exchanges are refused, what a record holds, and how a delete gives points back. They also
 * show that a failure part-way leaves nothing behind. PointsTrials starts the admin program twice
 * at once against one store. From the two outputs and the final rows, it checks that stations
 * working at the same moment never take more points than a customer holds.
 */
#include <gtest/gtest.h>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "core/db/DbError.h"
#include "membership/PointsExchange.h"
#include "tests/membership/PointsFixture.h"
#include "tests/support/ProcessTrials.h"

using namespace lanze;
using namespace lanze::test;

namespace {

class PointsExchangeTest : public PointsStore {};

TEST_P(PointsExchangeTest, ExactlyEnoughPointsSucceedAndFewerAreRefusedWithNothingWritten) {
    // available empty means the points column is left unset; left is the member's points after the
    // exchange.
    struct Case {
        std::optional<double> available;
        double needed;
        bool done;
        double left;
    };
    // The 99.5 case is refused and keeps 99.5. The 0-for-0 case succeeds and takes nothing. The
    // unset column is refused even for 1 point, and pointsOf reads it as 0. The 0.7 - 0.4 case
    // comes out a hair below 0.3 in double arithmetic, yet it still pays and leaves exactly 0.
    const Case cases[] = {
        {100, 100, true, 0},
        {99.5, 100, false, 99.5},
        {150.25, 100, true, 50.25},
        {std::nullopt, 1, false, 0},
        {0, 0, true, 0},
        // Earned in fractions: shown as 0.3, it pays for 0.3.
        {0.7 - 0.4, 0.3, true, 0},
        {12.5, 12.5, true, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // Each case makes its own member, so the cases never share points; the trace tags a
        // failure with its case number.
        SCOPED_TRACE(n);
        const qint64 id =
            addMember(QStringLiteral("会员%1").arg(n), QStringLiteral("K%1").arg(n), c.available);
        // Counted before each case, so the check covers only this case's write: one new record
        // when done, none when refused.
        const qint64 before = records();
        const ExchangeOutcome o =
            PointsExchange::exchange(db(), request(id, QStringLiteral("雨伞"), c.needed));
        EXPECT_EQ(o.done, c.done);
        // Every refusal in this table is a shortfall, the unset-points member included.
        EXPECT_EQ(o.message, c.done ? PointsExchange::kDone : PointsExchange::kShort);
        EXPECT_DOUBLE_EQ(pointsOf(id), c.left);
        EXPECT_EQ(records(), before + (c.done ? 1 : 0));
    }
}

// The date and remark come from the fixed values that request() fills in.
TEST_P(PointsExchangeTest, TheRecordHoldsTheCustomerTheDayTheGiftThePointsAndTheRemark) {
    const qint64 id = addMember(QStringLiteral("王小明"), QStringLiteral("VIP1"), 300);
    ASSERT_TRUE(PointsExchange::exchange(db(), request(id, QStringLiteral("保温杯"), 120)).done);
    Query q(db(), QStringLiteral("select * from 积分兑换记录"));
    ASSERT_TRUE(q.first());
    // The customer number is stored as text, so it is compared with the decimal form of the id.
    EXPECT_EQ(q.text(QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(q.text(QStringLiteral("客户姓名")), QStringLiteral("王小明"));
    EXPECT_EQ(q.date(QStringLiteral("兑换日期")), QDate(2026, 12, 13));
    EXPECT_EQ(q.text(QStringLiteral("兑换礼品")), QStringLiteral("保温杯"));
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("兑换积分")), 120);
    EXPECT_EQ(q.text(QStringLiteral("备注")), QStringLiteral("前台领取"));
    EXPECT_DOUBLE_EQ(pointsOf(id), 180);
}

TEST_P(PointsExchangeTest, RefusalsWriteNothing) {
    const qint64 id = addMember(QStringLiteral("李四"), QStringLiteral("L1"), 50);
    addGift(QStringLiteral("毛巾"), 80);
    auto locked = request(id, QStringLiteral("毛巾"), 80);
    // A locked request must match the gift list. A gift that is not listed is refused, not taken
    // at the typed points.
    locked.priceLocked = true;
    auto typedOver = request(id, QStringLiteral("毛巾"), 10);
    typedOver.priceLocked = true;
    auto unknown = request(id, QStringLiteral("自带礼品"), 10);
    unknown.priceLocked = true;
    // One refusal for each check: an id of 0 has no customer, and an id past the last row is gone.
    // Negative points are refused, and a locked 80 against 50 points is short. A locked 10 for a
    // gift listed at 80 is refused and names the listed 80. An unlisted gift is refused as well.
    // After all six, the 50 points and the empty record table are unchanged.
    const std::pair<ExchangeRequest, QString> cases[] = {
        {request(0, QStringLiteral("毛巾"), 10), PointsExchange::kNoCustomer},
        {request(id + 100, QStringLiteral("毛巾"), 10), PointsExchange::kCustomerGone},
        {request(id, QStringLiteral("毛巾"), -5), PointsExchange::kNegative},
        {locked, PointsExchange::kShort},
        // Locked to the list: points other than the gift's are never taken.
        {typedOver, PointsExchange::kPriceChanged.arg(QStringLiteral("80"))},
        {unknown, PointsExchange::kNoSuchGift},
    };
    for (const auto& [r, message] : cases) {
        const ExchangeOutcome o = PointsExchange::exchange(db(), r);
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.message, message);
    }
    EXPECT_DOUBLE_EQ(pointsOf(id), 50);
    EXPECT_EQ(records(), 0);
}

TEST_P(PointsExchangeTest, ALockedPriceIsTakenAsShownAndAGiftRepricedSinceItWasChosenIsRefused) {
    const qint64 id = addMember(QStringLiteral("赵六"), QStringLiteral("Z1"), 100);
    addGift(QStringLiteral("雨伞"), 30);
    auto r = request(id, QStringLiteral("雨伞"), 30);
    r.priceLocked = true;
    const ExchangeOutcome o = PointsExchange::exchange(db(), r);
    ASSERT_TRUE(o.done);
    EXPECT_DOUBLE_EQ(o.pointsTaken, 30);
    EXPECT_DOUBLE_EQ(pointsOf(id), 70);
    // Another station reprices the gift after this one showed 30.
    Query::run(db(), QStringLiteral("update 积分兑换商品 set 兑换积分=35"));
    const ExchangeOutcome again = PointsExchange::exchange(db(), r);
    EXPECT_FALSE(again.done);
    // The refusal names the price now listed, not the one in the request.
    EXPECT_EQ(again.message, PointsExchange::kPriceChanged.arg(QStringLiteral("35")));
    EXPECT_DOUBLE_EQ(pointsOf(id), 70);
    EXPECT_EQ(records(), 1);
}

// When a shortfall is forgiven as rounding, the record keeps what was actually taken (earned), not
// the gift's 0.3. That way the points reach exactly 0, and a delete restores exactly earned.
TEST_P(PointsExchangeTest, AShortfallForgivenAsRoundingIsRecordedAsTakenSoADeleteGivesBackExactlyThat) {
    // Earned in fractions: a hair below 0.3, shown as 0.3, pays for a gift of 0.3.
    const double earned = 0.7 - 0.4;
    // Guards the premise: if the difference were not below 0.3, no shortfall would be forgiven and
    // the test would prove nothing.
    ASSERT_LT(earned, 0.3);
    const qint64 id = addMember(QStringLiteral("钱九"), QStringLiteral("Q9"), earned);
    const ExchangeOutcome o = PointsExchange::exchange(db(), request(id, QStringLiteral("雨伞"), 0.3));
    ASSERT_TRUE(o.done);
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ: the taken amount must be bit-for-bit what was held.
    EXPECT_EQ(o.pointsTaken, earned);
    EXPECT_EQ(pointsOf(id), 0);
    // An empty filter lists every record; first() lands on the only one.
    Query list = ExchangeHistory::statement(db(), {});
    ASSERT_TRUE(list.first());
    EXPECT_EQ(list.number(QStringLiteral("兑换积分")), earned);
    // remove works from the row identity read out of the listed row under
    // TableRows::kIdentityField.
    ExchangeHistory::remove(db(), RowIdentity(list.value(TableRows::kIdentityField)));
    EXPECT_EQ(pointsOf(id), earned);
}

// readPoints trims surrounding spaces and accepts 0. Empty text, text that is not digits, and inf
// all give kNotANumber, and a value below zero gives kNegative. value_or(-1) makes a missing value
// fail the comparison.
TEST_P(PointsExchangeTest, TypedPointsAreANumberNotBelowZero) {
    EXPECT_DOUBLE_EQ(PointsExchange::readPoints(QStringLiteral(" 99.5 ")).value.value_or(-1), 99.5);
    EXPECT_DOUBLE_EQ(PointsExchange::readPoints(QStringLiteral("0")).value.value_or(-1), 0);
    EXPECT_EQ(PointsExchange::readPoints(QString()).refusal, PointsExchange::kNotANumber);
    EXPECT_EQ(PointsExchange::readPoints(QStringLiteral("一百")).refusal, PointsExchange::kNotANumber);
    EXPECT_EQ(PointsExchange::readPoints(QStringLiteral("-1")).refusal, PointsExchange::kNegative);
    EXPECT_EQ(PointsExchange::readPoints(QStringLiteral("inf")).refusal, PointsExchange::kNotANumber);
}

// Trace: 200 - 33.3 - 50 = 116.7. Deleting the umbrella record gives back its recorded 33.3, not
// the repriced 90, which leaves 150.
TEST_P(PointsExchangeTest, DeletingARecordRestoresExactlyItsPointsEvenAfterThePriceChanged) {
    const qint64 id = addMember(QStringLiteral("孙七"), QStringLiteral("S1"), 200);
    addGift(QStringLiteral("雨伞"), 33.3);
    auto r = request(id, QStringLiteral("雨伞"), 33.3);
    r.priceLocked = true;
    ASSERT_TRUE(PointsExchange::exchange(db(), r).done);
    ASSERT_TRUE(PointsExchange::exchange(db(), request(id, QStringLiteral("毛巾"), 50)).done);
    Query::run(db(), QStringLiteral("update 积分兑换商品 set 兑换积分=90"));

    // Filtering by gift picks out the umbrella record among the two.
    Query list = ExchangeHistory::statement(db(), {.gift = QStringLiteral("雨伞")});
    ASSERT_TRUE(list.first());
    const RowIdentity umbrella(list.value(TableRows::kIdentityField));
    ExchangeHistory::remove(db(), umbrella);
    EXPECT_DOUBLE_EQ(pointsOf(id), 150);
    EXPECT_EQ(records(), 1);
    // The same record deleted again (a second station): nothing more comes back.
    EXPECT_THROW(ExchangeHistory::remove(db(), umbrella), RowChangedElsewhere);
    EXPECT_DOUBLE_EQ(pointsOf(id), 150);
}

// Four records on four days in a row. The exact-name case skips the member whose longer name
// starts with the shorter one. The exact-gift case skips the gift whose name starts with the
// umbrella's. Day ranges include both ends: two days give 2 rows, one day gives 1.
TEST_P(PointsExchangeTest, HistoryConditionsSelectByDaysInclusiveExactNameAndExactGift) {
    const qint64 a = addMember(QStringLiteral("王五"), QStringLiteral("W1"), 1000);
    const qint64 b = addMember(QStringLiteral("王五一"), QStringLiteral("W2"), 1000);
    // ASSERT inside the lambda returns only from the lambda, so a failed setup exchange does not
    // stop the test at once.
    auto on = [&](qint64 id, const char* gift, QDate day) {
        auto r = request(id, QString::fromUtf8(gift), 10);
        r.date = day;
        ASSERT_TRUE(PointsExchange::exchange(db(), r).done);
    };
    on(a, "雨伞", QDate(2026, 12, 1));
    on(a, "毛巾", QDate(2026, 12, 2));
    on(b, "雨伞", QDate(2026, 12, 3));
    on(b, "雨伞伞", QDate(2026, 12, 4));
    const std::pair<ExchangeFilter, int> cases[] = {
        {{}, 4},
        {{.days = std::pair(QDate(2026, 12, 2), QDate(2026, 12, 3))}, 2},
        {{.days = std::pair(QDate(2026, 12, 4), QDate(2026, 12, 4))}, 1},
        {{.name = QStringLiteral("王五")}, 2},
        {{.gift = QStringLiteral("雨伞")}, 2},
        {{.days = std::pair(QDate(2026, 12, 1), QDate(2026, 12, 3)),
          .name = QStringLiteral("王五一"),
          .gift = QStringLiteral("雨伞")},
         1},
    };
    int n = 0;
    for (const auto& [filter, rows] : cases) {
        // The statement is executed here and its rows are stepped through one by one to count the
        // matches.
        Query q = ExchangeHistory::statement(db(), filter);
        q.exec();
        int count = 0;
        while (q.next()) {
            ++count;
        }
        EXPECT_EQ(count, rows) << "case " << n++;
    }
}

// 100 - 40 leaves 60. Once point updates fail, both the second exchange and the delete throw
// DbError. The exchange's record, written before its points update, does not stay: the record
// count is still 1.
TEST_P(PointsExchangeTest, AFailureHalfWayLeavesPointsAndRecordsAsBefore) {
    const qint64 id = addMember(QStringLiteral("周八"), QStringLiteral("Z8"), 100);
    ASSERT_TRUE(PointsExchange::exchange(db(), request(id, QStringLiteral("雨伞"), 40)).done);
    Query list = ExchangeHistory::statement(db(), {});
    ASSERT_TRUE(list.first());
    const RowIdentity record(list.value(TableRows::kIdentityField));
    // The record is written first, then the points cannot be: neither stays.
    breakPointUpdates();
    EXPECT_THROW(PointsExchange::exchange(db(), request(id, QStringLiteral("毛巾"), 10)), DbError);
    // Giving the points back is itself an update of 积分, so the delete fails too and its record
    // stays.
    EXPECT_THROW(ExchangeHistory::remove(db(), record), DbError);
    EXPECT_DOUBLE_EQ(pointsOf(id), 60);
    EXPECT_EQ(records(), 1);
}

// A code no one holds gives an empty list, a unique code gives one customer, and a shared code
// gives both holders. company carries the 客户单位 the fixture writes.
TEST_P(PointsExchangeTest, ManualCodeFindsNoneOneOrSeveralCustomers) {
    addMember(QStringLiteral("甲"), QStringLiteral("A1"), 10);
    addMember(QStringLiteral("乙"), QStringLiteral("B1"), 20);
    addMember(QStringLiteral("丙"), QStringLiteral("B1"), 30);
    EXPECT_TRUE(PointsExchange::byManualCode(db(), QStringLiteral("X")).empty());
    const auto one = PointsExchange::byManualCode(db(), QStringLiteral("A1"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].name, QStringLiteral("甲"));
    EXPECT_EQ(one[0].company, QStringLiteral("好运公司"));
    EXPECT_DOUBLE_EQ(one[0].points, 10);
    EXPECT_EQ(PointsExchange::byManualCode(db(), QStringLiteral("B1")).size(), 2u);
}

// Instantiates the parameterised tests above once for each engine.
INSTANTIATE_ENGINES(PointsExchangeTest);

// Stations exchanging for one customer at the same moment, as separate programs.
class PointsTrials : public PointsStore {
  protected:
    // lanze-admin exchange-points exits with this when some exchange was refused (1 is a failure).
    static constexpr int kSomeRefused = 3;

    // Command line for the admin program: a comma-joined list of customer ids, the gift, exchanges
    // per customer, and the pause in ms between exchanges.
    ProgramRun exchange(const QString& customers, const QString& gift, int count = 1, int pauseMs = 0) {
        return {
            QStringLiteral(LANZE_ADMIN),
            {QStringLiteral("exchange-points"), store->location(), customers, gift, QStringLiteral("--count"),
             QString::number(count), QStringLiteral("--pause-ms"), QString::number(pauseMs)}};
    }
    // Qt notes a missing runtime folder on stderr: the stations get one, so that their stderr holds
    // nothing but their own errors.
    std::vector<ProcessOutcome> together(const std::vector<ProgramRun>& runs) {
        QTemporaryDir runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        return runTogether(runs, 120000, env);
    }
    // coalesce turns a customer with no records into 0 rather than null. The customer number is
    // bound as text because it is stored as text.
    double recordedPoints(qint64 customer) {
        Query q(db(),
                QStringLiteral("select coalesce(sum(兑换积分),0) as s from 积分兑换记录 where 客户编号=:c"));
        q.bindText(QStringLiteral("c"), QString::number(customer));
        q.first();
        return q.number(QStringLiteral("s"));
    }
    // A station that ran to its end: no error, an outcome line for each of its exchanges, every
    // refusal one of points. Gives the number it made.
    static int exchangesMade(const ProcessOutcome& o, int attempts) {
        // stdout and stderr are joined so that each failed expectation shows everything the
        // station printed.
        const std::string said = o.out.toStdString() + o.err.toStdString();
        EXPECT_TRUE(o.finished) << said;
        EXPECT_TRUE(o.exitCode == 0 || o.exitCode == kSomeRefused) << o.exitCode << said;
        EXPECT_TRUE(o.err.isEmpty()) << said;
        // Outcome lines are counted by their markers. Any refusal whose line lacks kShort makes
        // the two counts differ, so refusals for other reasons fail.
        const int made = int(o.out.count(QStringLiteral("已兑换")));
        const int refused = int(o.out.count(QStringLiteral("未兑换")));
        EXPECT_EQ(made + refused, attempts) << said;
        EXPECT_EQ(refused, int(o.out.count(PointsExchange::kShort))) << said;
        EXPECT_EQ(o.exitCode == kSomeRefused, refused > 0) << said;
        return made;
    }
};

// Trace: each customer holds 100 points and the gift costs 60, so after one exchange only 40 is
// left, below 60. Both stations try every customer once. The sum made must equal the customer
// count, and each customer must end at 40 with 60 recorded.
TEST_P(PointsTrials, TwoStationsExchangingWhenOnlyOneCanBePaidForExchangeOnce) {
    addGift(QStringLiteral("电饭煲"), 60);
    // Each customer can pay for one gift only. The stations walk the customers from opposite ends, so
    // they cross: each one gets some of the customers first, and they meet on one of them mid-way. A
    // moment between exchanges, as at a counter, lets each take its turn at the embedded engine's lock.
    std::vector<qint64> ids;
    QStringList idList;
    const int customers = trialCount(40, 400);
    for (int t = 0; t < customers; ++t) {
        ids.push_back(addMember(QStringLiteral("会员%1").arg(t), QStringLiteral("T%1").arg(t), 100));
        idList << QString::number(ids.back());
    }
    // The same ids in reverse, built from reverse iterators, so the second station starts at the
    // other end.
    QStringList reversed(idList.crbegin(), idList.crend());
    const auto outcomes =
        together({exchange(idList.join(QLatin1Char(',')), QStringLiteral("电饭煲"), 1, 20),
                  exchange(reversed.join(QLatin1Char(',')), QStringLiteral("电饭煲"), 1, 20)});
    int done = 0;
    for (const ProcessOutcome& o : outcomes) {
        const int made = exchangesMade(o, customers);
        // Only a station that ran while the other did gets some customers first.
        EXPECT_GE(made, 1);
        done += made;
    }
    EXPECT_EQ(done, customers);
    for (qint64 id : ids) {
        SCOPED_TRACE(id);
        EXPECT_DOUBLE_EQ(pointsOf(id), 40);
        EXPECT_DOUBLE_EQ(recordedPoints(id), 60);
    }
}

// Two stations each try the same customer `each` times. Any attempt after the 33rd that fits must
// be refused as short, so the total made is 33 whatever the interleaving.
TEST_P(PointsTrials, ManyExchangesAtOnceNeverTakeMoreThanThereIs) {
    addGift(QStringLiteral("纸巾"), 30);
    const qint64 id = addMember(QStringLiteral("大户"), QStringLiteral("D1"), 1000);
    const int each = trialCount(25, 100);
    const auto outcomes = together({exchange(QString::number(id), QStringLiteral("纸巾"), each),
                                    exchange(QString::number(id), QStringLiteral("纸巾"), each)});
    int done = 0;
    for (const ProcessOutcome& o : outcomes) {
        done += exchangesMade(o, each);
    }
    // 1000 points pay for 33 gifts of 30: every one that could be paid for was made, no more.
    EXPECT_EQ(done, 33);
    EXPECT_EQ(records(), 33);
    // 1000 - 33 * 30 = 10 points left, and the records sum to the 990 taken.
    EXPECT_DOUBLE_EQ(pointsOf(id), 10);
    EXPECT_DOUBLE_EQ(recordedPoints(id), 990);
}

INSTANTIATE_ENGINES(PointsTrials);

}  // namespace
