// Collections run by separate programs: two stations on one order at once, and programs killed with
// SIGKILL at random moments of a single or batch collection. Afterwards every order is wholly collected
// or wholly not, and every customer's counters are exactly what its collected orders give.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <map>

#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "tests/settlement/OrderFixture.h"
#include "tests/support/ProcessTrials.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

const QString kAdmin = QStringLiteral(LANZE_ADMIN);

class PaymentTrials : public StoreTest {
  protected:
    // Customers with empty counters and their unpaid, dispatched orders: names prefix + number.
    QStringList makeOrders(const QString& prefix, int count, const std::vector<qint64>& customers) {
        QStringList names;
        Transaction t(db());
        for (int i = 0; i < count; ++i) {
            OrderSpec o{.number = prefix + QString::number(i),
                        .customer = customers[size_t(i) % customers.size()],
                        .lines = {Money::fromYuan(10 + i % 7), *Money::parse(QStringLiteral("3.5"))}};
            addOrder(db(), o);
            names << o.number;
        }
        t.commit();
        return names;
    }

    std::vector<qint64> makeCustomers(int count) {
        std::vector<qint64> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(addCustomer(db(), QStringLiteral("顾客%1").arg(i)));
        }
        return ids;
    }

    ProgramRun pay(const QStringList& orders, bool batch) {
        QStringList args{QStringLiteral("pay"), store->location()};
        args += orders;
        if (batch) {
            args << QStringLiteral("--batch");
        }
        return {kAdmin, args};
    }

    // Every order wholly collected or not; the customers' counters are what the collected orders give.
    void expectWholeOrdersAndTrueCounters(const std::vector<qint64>& customers, int* paidOrders) {
        Query q(db(), QStringLiteral("select 单据编号,客户编号,交款完毕,折后金额 from 产品销售开票"));
        q.exec();
        std::map<QString, std::pair<int, int>> lines;  // order: paid lines, all lines
        std::map<QString, std::pair<QString, Money>> orderOf;
        while (q.next()) {
            const QString n = q.text(QStringLiteral("单据编号"));
            auto& l = lines[n];
            l.first += q.yesNo(QStringLiteral("交款完毕")) ? 1 : 0;
            ++l.second;
            orderOf[n] = {q.text(QStringLiteral("客户编号")), q.money(QStringLiteral("折后金额"))};
        }
        QHash<QString, Money> amount;
        QHash<QString, int> count;
        *paidOrders = 0;
        for (const auto& [n, l] : lines) {
            ASSERT_TRUE(l.first == 0 || l.first == l.second) << "half collected: " << n.toStdString();
            if (l.first > 0) {
                ++*paidOrders;
                amount[orderOf[n].first] += orderOf[n].second;
                ++count[orderOf[n].first];
            }
        }
        for (qint64 id : customers) {
            const QString key = QString::number(id);
            const CustomerCounters c = countersOf(db(), id);
            EXPECT_EQ(c.amount, amount.value(key)) << "customer " << id;
            EXPECT_DOUBLE_EQ(c.count, count.value(key)) << "customer " << id;
            EXPECT_NEAR(c.points, amount.value(key).toDouble(), 1e-6) << "customer " << id;
            EXPECT_EQ(c.balance, Money()) << "customer " << id;
        }
    }
};

}  // namespace

TEST_P(PaymentTrials, TwoStationsCollectingTheSameOrderAtOnceCollectItOnce) {
    const auto customers = makeCustomers(2);
    const QStringList orders = makeOrders(QStringLiteral("T"), 6, customers);
    for (const QString& order : orders) {
        const auto outcomes = runTogether({pay({order}, false), pay({order}, false)});
        int succeeded = 0;
        for (const auto& o : outcomes) {
            ASSERT_TRUE(o.finished);
            succeeded += o.exitCode == 0 ? 1 : 0;
            if (o.exitCode != 0) {
                EXPECT_TRUE(o.out.contains(QStringLiteral("其他工作站收款")))
                    << o.out.toStdString() << o.err.toStdString();
            }
        }
        EXPECT_EQ(succeeded, 1) << order.toStdString();
    }
    int paid = 0;
    expectWholeOrdersAndTrueCounters(customers, &paid);
    EXPECT_EQ(paid, orders.size());
}

TEST_P(PaymentTrials, KilledSingleAndBatchCollectionsLeaveWholeOrdersAndTrueCounters) {
    const auto customers = makeCustomers(7);
    const QStringList single = makeOrders(QStringLiteral("S"), 300, customers);
    const QStringList batch = makeOrders(QStringLiteral("B"), 500, customers);
    // How long a whole run takes here sets the range of kill moments.
    QElapsedTimer clock;
    clock.start();
    runToEnd(pay({QStringLiteral("nothing")}, false));
    const int span = std::max(50, int(clock.elapsed()) + 60);
    crashTrials(100, span,
                [&](int trial, int delayMs) { killAfter(pay(single.mid(trial * 3, 3), false), delayMs); });
    crashTrials(100, span,
                [&](int trial, int delayMs) { killAfter(pay(batch.mid(trial * 5, 5), true), delayMs); });
    int paid = 0;
    expectWholeOrdersAndTrueCounters(customers, &paid);
    // Some runs were killed before they collected anything and some after they collected everything.
    EXPECT_GT(paid, 0);
    EXPECT_LT(paid, single.size() + batch.size());
    const ProcessOutcome check = runToEnd({kAdmin, {QStringLiteral("check"), store->location()}});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
}

INSTANTIATE_ENGINES(PaymentTrials);
