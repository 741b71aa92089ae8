// Two stations receiving into the same goods at once, as two lanze-admin processes on one store: every
// receipt counts, every number is unique, and the goods end at the value the receipts add up to.
#include <gtest/gtest.h>

#include <QSet>
#include <cmath>
#include <map>

#include "core/db/Query.h"
#include "purchasing/DocumentNumbers.h"
#include "tests/support/ProcessTrials.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {
const QString kAdmin = QStringLiteral(LANZE_ADMIN);

class ReceiptTrials : public EngineTest {};

// The moving average worked by hand in ten-thousandths of a yuan, in the order the receipts were numbered.
struct Reference {
    long double quantity = 0;
    qint64 value = 0;
    qint64 cost = 0;
    long double roundingRoom = 0;  // how far the value may stray from what was paid: half a unit per held
    void receive(long double q, qint64 amount, qint64 lineCost) {
        quantity += q;
        roundingRoom += std::fabs(double(quantity)) / 2;
        if (std::fabs(double(quantity)) < 1e-9) {
            cost = lineCost;
            value = 0;
            return;
        }
        cost = std::llround((long double)(value + amount) / quantity);
        value = std::llround((long double)cost * quantity);
    }
};

TEST_P(ReceiptTrials, TwoStationsReceivingIntoOneGoodBothCount) {
    TestStore store(GetParam());
    Query::run(store.db(), "insert into 采购商品管理 (名称,类别,单位) values ('面粉','粮油','袋')");
    const int each = 200;
    auto run = [&](const char* quantity, const char* cost, const char* who) {
        return ProgramRun{kAdmin,
                          {"receive", store.location(), "--goods", "面粉", "--count", QString::number(each),
                           "--quantity", quantity, "--cost", cost, "--employee", who}};
    };
    const auto outcomes = runTogether({run("3", "4.1", "甲"), run("2", "5.35", "乙")}, 300000);
    for (const auto& o : outcomes) {
        ASSERT_TRUE(o.finished);
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    }

    // Every receipt is there once, under a number of its own.
    const QDate day = QDate::currentDate();
    Query docs(store.db(),
               "select h.货单编号, h.经手员工, l.数量, l.金额, l.单位成本 from 采购进货主表 h "
               "join 采购进货明细表 l on l.货单编号=h.货单编号");
    docs.exec();
    std::map<int, std::tuple<double, qint64, qint64>> byNumber;
    QSet<QString> numbers;
    int fromFirst = 0;
    while (docs.next()) {
        const QString number = docs.text("货单编号");
        numbers.insert(number);
        const auto running = DocumentNumbers::runningNumber(number, day);
        ASSERT_TRUE(running) << number.toStdString();
        byNumber[*running] = {docs.number("数量"), docs.money("金额").units(),
                              docs.money("单位成本").units()};
        fromFirst += docs.text("经手员工") == "甲" ? 1 : 0;
    }
    ASSERT_EQ(numbers.size(), 2 * each);
    ASSERT_EQ(int(byNumber.size()), 2 * each);
    EXPECT_EQ(fromFirst, each);
    EXPECT_EQ(byNumber.begin()->first, 1);
    EXPECT_EQ(byNumber.rbegin()->first, 2 * each) << "numbers run on without gaps past 99";

    Reference ref;
    qint64 sumOfAmounts = 0;
    for (const auto& [n, l] : byNumber) {
        ref.receive(std::get<0>(l), std::get<1>(l), std::get<2>(l));
        sumOfAmounts += std::get<1>(l);
    }
    Query g(store.db(), "select * from 采购商品管理 where 名称='面粉'");
    ASSERT_TRUE(g.first());
    EXPECT_EQ(g.number("当前库存"), each * 3 + each * 2);
    EXPECT_EQ(sumOfAmounts, (each * 12.3 + each * 10.7) * 10000);
    EXPECT_EQ(g.money("单位成本").units(), ref.cost);
    EXPECT_EQ(g.money("库存总额").units(), ref.value);
    // Valued at the four-decimal cost times what is held, the value strays from what was paid by no more
    // than the cost's rounding allows; one lost receipt would be a whole amount off.
    EXPECT_LE(std::llabs(g.money("库存总额").units() - sumOfAmounts), qint64(ref.roundingRoom));
    RecordProperty("value_rounding_units", int(g.money("库存总额").units() - sumOfAmounts));
}

INSTANTIATE_ENGINES(ReceiptTrials);

}  // namespace
