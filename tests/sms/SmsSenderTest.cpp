// The text-message sender against a gateway of our own on loopback: outcomes, retries, schedules,
// encoding, two stations, and the account switch.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <functional>

#include "core/db/Query.h"
#include "settings/StoreSettings.h"
#include "sms/SmsAccount.h"
#include "sms/SmsQueue.h"
#include "sms/SmsSender.h"
#include "tests/sms/TestGateway.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// The fixed time the fake clock starts at; senders read the time through the fixture's now, so
// tests move time by changing that field.
const QDateTime kStart(QDate(2026, 12, 13), QTime(9, 0, 0));

class SmsSenderTest : public StoreTest {
  protected:
    // Every sender built later finds the test gateway's address and a matching account already
    // stored.
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        StoreSettings::writeSmsGateway(db(), gateway.base());
        SmsAccount::write(db(), {QStringLiteral("shop"), QStringLiteral("secret")});
    }

    // The 250 ms timeout keeps silent answers short; the 30-second back-off is what the tests step
    // over with 29 and 31 seconds; now reads the fixture's field at each call.
    std::unique_ptr<SmsSender> sender(Database& on) {
        auto s = std::make_unique<SmsSender>(on);
        s->setTiming({.timeoutMs = 250, .backoffSeconds = 30, .now = [this] { return now; }});
        return s;
    }

    // Ticks the senders as the main window's timer would, until every due row has been tried and no
    // reply is outstanding (or ten seconds pass).
    void drain(std::vector<SmsSender*> senders) {
        QElapsedTimer clock;
        clock.start();
        int quiet = 0;
        // The loop ends after five quiet rounds in a row, or after ten seconds.
        while (clock.elapsed() < 10000 && quiet < 5) {
            bool busy = false;
            for (SmsSender* s : senders) {
                s->tick();
                busy = busy || s->busy();
            }
            // Waiting runs the event loop, so gateway replies can arrive between ticks.
            QTest::qWait(5);
            // Busy is asked again after the wait, so a request still outstanding keeps this round
            // from counting as quiet.
            for (SmsSender* s : senders) {
                busy = busy || s->busy();
            }
            // A tick that finds a due row always leaves a request outstanding.
            quiet = busy ? 0 : quiet + 1;
        }
    }

    // One queue row as stored: zt is the status text, fssj the time text, fasongwanbi the sent
    // flag, cishu the try count.
    struct Row {
        QString zt;
        QString fssj;
        bool sent = false;
        int tries = 0;
    };
    // Finds the row by its message text; when there is none, the default Row comes back, which is
    // empty, unsent and with no tries.
    Row row(const QString& text) {
        Query q(db(), QStringLiteral("select * from fasongneirong where neirong=:t"));
        q.bindText(QStringLiteral("t"), text);
        Row r;
        if (q.first()) {
            r = {q.text(QStringLiteral("zt")), q.text(QStringLiteral("fssj")),
                 q.yesNo(QStringLiteral("fasongwanbi")), int(q.integer(QStringLiteral("cishu")))};
        }
        return r;
    }

    TestGateway gateway;
    QDateTime now = kStart;
};

// Pairs a message text with the gateway's answer and the status and sent flag its row must end
// with.
struct OutcomeCase {
    QString text;
    TestGateway::Answer answer;
    QString zt;
    bool sent;
    // An unknown page: the row is tried again after its back-off, four tries in all. Every other row
    // is done after one request: a request that went out without a clear answer may have reached the
    // gateway, so it is recorded as failed for good.
    bool retried;
};

TEST_P(SmsSenderTest, EachReplyLeavesItsRowInItsStateAndUnclearRowsNeverHoldUpTheQueue) {
    // The time text an ended row must carry, since the first drain runs at kStart.
    const QString now0 = SmsQueue::timeText(kStart);
    using A = TestGateway::Answer;
    // The unclear rows come first: the rows behind them must go out all the same.
    const std::vector<OutcomeCase> cases = {
        {QStringLiteral("unknown"), A::Unknown, QStringLiteral("系统维护中，请稍后再试"), false, true},
        {QStringLiteral("slow"), A::Silent, SmsSender::kNoAnswer, false, false},
        {QStringLiteral("drop"), A::Drop, SmsSender::kNoConnection, false, false},
        {QStringLiteral("redirect"), A::Redirect, SmsSender::kRedirected.arg(302), false, false},
        {QStringLiteral("kept open"), A::KeepOpen, QStringLiteral("发送成功"), true, false},
        {QStringLiteral("ok"), A::Sent, QStringLiteral("发送成功"), true, false},
        {QStringLiteral("bad"), A::BadNumber, QStringLiteral("发送的号码存在错误"), false, false},
        {QStringLiteral("quota"), A::NoCredit, QStringLiteral("余额不足"), false, false},
    };
    // The gateway answers each message by its text, so all eight rows go through one sender in one
    // drain.
    for (const OutcomeCase& c : cases) {
        gateway.answer(c.text, c.answer);
        SmsQueue::add(db(), c.text, QStringLiteral("13800000001"), QStringLiteral("客户姓名"), QString());
    }
    auto s = sender(db());
    drain({s.get()});
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Row r = row(c.text);
        EXPECT_EQ(r.zt, c.zt);
        EXPECT_EQ(r.sent, c.sent);
        // The three outcomes the gateway page names plainly.
        const bool recognised = c.zt == GatewayReply::kSent || c.zt == GatewayReply::kBadNumber ||
                                c.zt == GatewayReply::kNoCredit;
        // Rows failed for good after one request, such as the silent, dropped and redirected ones,
        // have their count set to kMaxTries; with one request each, this shows the count was
        // raised, not spent on retries.
        EXPECT_EQ(r.tries, c.retried || recognised ? 1 : SmsQueue::kMaxTries);
        EXPECT_EQ(gateway.requestsFor(c.text), 1);
        // An ended row carries the moment; one waiting for its next try keeps its time.
        EXPECT_EQ(r.fssj, c.retried ? QString() : now0);
    }

    // Within the back-off nothing is tried again; after it the unclear rows are, up to four tries.
    now = kStart.addSecs(29);
    // At 29 seconds, still inside the 30-second back-off, the unknown row is not requested again.
    drain({s.get()});
    EXPECT_EQ(gateway.requestsFor(QStringLiteral("unknown")), 1);
    // Five hourly passes give more than enough chances: the unknown row stops at kMaxTries
    // requests, and every other row stays at one.
    for (int pass = 0; pass < 5; ++pass) {
        now = now.addSecs(3600);
        drain({s.get()});
    }
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(gateway.requestsFor(c.text), c.retried ? SmsQueue::kMaxTries : 1);
        EXPECT_EQ(row(c.text).zt, c.zt);
    }
    // Every request the gateway received carried all the fields a send needs.
    EXPECT_TRUE(gateway.everySendRequestWellFormed());
}

TEST_P(SmsSenderTest, AGatewayThatCannotBeReachedIsTriedAgainAndTheMessageGoesOnce) {
    // Listening on port 0 picks a free port; closing the server right after leaves an address that
    // refuses connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    StoreSettings::writeSmsGateway(db(), QStringLiteral("http://127.0.0.1:%1").arg(port));
    SmsQueue::add(db(), QStringLiteral("later"), QStringLiteral("13800000001"), QString(), QString());
    auto s = sender(db());
    drain({s.get()});
    // Nothing reached a gateway, so, unlike the dropped case above, the row keeps a single try and
    // waits for its back-off.
    EXPECT_EQ(row(QStringLiteral("later")).zt, SmsSender::kNoConnection);
    EXPECT_EQ(row(QStringLiteral("later")).tries, 1);

    StoreSettings::writeSmsGateway(db(), gateway.base());
    // 31 seconds passes the 30-second back-off, so the row is tried again at the working gateway
    // and goes exactly once.
    now = now.addSecs(31);
    drain({s.get()});
    now = now.addSecs(3600);
    drain({s.get()});
    EXPECT_EQ(gateway.requestsFor(QStringLiteral("later")), 1);
    EXPECT_TRUE(row(QStringLiteral("later")).sent);
    EXPECT_EQ(row(QStringLiteral("later")).zt, QStringLiteral("发送成功"));
}

// A station that ended between handing a row to the gateway and recording the answer leaves the row
// claimed: once the claim has run out the row is recorded as unclear and never requested again.
TEST_P(SmsSenderTest, ARowLeftMidTryIsRecordedAsUnclearNotSentAgain) {
    SmsQueue::add(db(), QStringLiteral("left"), QStringLiteral("13800000001"), QString(), QString());
    SmsQueue::add(db(), QStringLiteral("behind"), QStringLiteral("13800000001"), QString(), QString());
    // The row found due is "left", which was added first.
    const std::optional<QueuedMessage> due = SmsQueue::nextDue(db(), now);
    ASSERT_TRUE(due);
    // Claiming it with no sender running stands for a station that stopped after claiming the row.
    ASSERT_TRUE(SmsQueue::claim(db(), *due, now.addSecs(SmsQueue::kClaimSeconds)));
    EXPECT_EQ(row(QStringLiteral("left")).zt, SmsQueue::kSending);

    auto s = sender(db());
    now = now.addSecs(SmsQueue::kClaimSeconds - 1);  // still claimed: the row behind goes on
    drain({s.get()});
    EXPECT_EQ(gateway.requestsFor(QStringLiteral("behind")), 1);
    EXPECT_EQ(row(QStringLiteral("left")).zt, SmsQueue::kSending);
    // Two more seconds put the time at kClaimSeconds + 1 past kStart, one second after the claim
    // ran out.
    now = now.addSecs(2);
    drain({s.get()});
    now = now.addSecs(3600);
    drain({s.get()});
    EXPECT_EQ(gateway.requestsFor(QStringLiteral("left")), 0);
    EXPECT_EQ(row(QStringLiteral("left")).zt, SmsQueue::kOutcomeUnknown);
    // The unclear status carries the moment it was found: (kClaimSeconds - 1) + 2 = kClaimSeconds
    // + 1 seconds after kStart.
    EXPECT_EQ(row(QStringLiteral("left")).fssj,
              SmsQueue::timeText(kStart.addSecs(SmsQueue::kClaimSeconds + 1)));
    EXPECT_FALSE(row(QStringLiteral("left")).sent);
}

// Two stations that both find the same row due: one claim wins, and only the winner's result counts.
TEST_P(SmsSenderTest, OfTwoStationsClaimingOneRowOneWinsAndOnlyItsResultIsWritten) {
    SmsQueue::add(db(), QStringLiteral("one"), QStringLiteral("13800000001"), QString(), QString());
    // A second connection to the same store stands for another station.
    std::unique_ptr<Database> other = store->openAnother();
    const std::optional<QueuedMessage> onA = SmsQueue::nextDue(db(), now);
    const std::optional<QueuedMessage> onB = SmsQueue::nextDue(*other, now);
    ASSERT_TRUE(onA && onB);
    const QDateTime until = now.addSecs(SmsQueue::kClaimSeconds);
    const bool a = SmsQueue::claim(db(), *onA, until);
    const bool b = SmsQueue::claim(*other, *onB, until);
    // Exactly one of the two claims succeeds, whichever station made it.
    EXPECT_NE(a, b);
    EXPECT_FALSE(SmsQueue::nextDue(db(), now));

    // A late answer for an earlier claim of the row writes nothing.
    EXPECT_FALSE(SmsQueue::recordOutcome(db(), onA->id, onA->tries, GatewayReply::Outcome::NoCredit, now));
    EXPECT_FALSE(SmsQueue::recordFailed(db(), onA->id, onA->tries, SmsSender::kNoAnswer, now));
    EXPECT_FALSE(SmsQueue::recordRetry(db(), onA->id, onA->tries, SmsSender::kNoAnswer, now));
    EXPECT_EQ(row(QStringLiteral("one")).zt, SmsQueue::kSending);
    // The same row with the try count the claim left, one above what nextDue saw, is written.
    EXPECT_TRUE(SmsQueue::recordOutcome(db(), onA->id, onA->tries + 1, GatewayReply::Outcome::Sent, now));
    EXPECT_TRUE(row(QStringLiteral("one")).sent);
}

TEST_P(SmsSenderTest, ValuesArriveAsTypedAndSeveralNumbersGoInOneRequest) {
    struct Case {
        QString text;
        QString arrives;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("&=#% 你好"), QStringLiteral("&=#% 你好")},
        {QStringLiteral("a+b&text=x"), QStringLiteral("a+b&text=x")},
        {QStringLiteral("a b"), QStringLiteral("a b")},
        {QStringLiteral("价格€5，¥8，￥8"), QStringLiteral("价格?5，?8，￥8")},
    };
    for (const Case& c : cases) {
        // Two comma-joined numbers in one row must go out as one request.
        SmsQueue::add(db(), c.text, QStringLiteral("13800000001,13900000002"), QString(), QString());
    }
    // A user and password full of '&', '=', '#' and '%' show whether each value is escaped as a
    // whole; the gateway is told to accept this account.
    SmsAccount::write(db(), {QStringLiteral("shop&user=x"), QStringLiteral("p&w=d#%")});
    gateway.setAccount(QStringLiteral("shop&user=x"), QStringLiteral("p&w=d#%"));
    auto s = sender(db());
    drain({s.get()});
    ASSERT_EQ(gateway.requests().size(), qsizetype(cases.size()));
    EXPECT_TRUE(gateway.everySendRequestWellFormed());
    for (size_t i = 0; i < cases.size(); ++i) {
        const TestGateway::Request& r = gateway.requests()[qsizetype(i)];
        // € and ¥ arrive as '?', while the fullwidth ￥ arrives unchanged.
        EXPECT_EQ(r.text(), cases[i].arrives);
        EXPECT_EQ(r.values.value(QStringLiteral("phonenumber")), QStringLiteral("13800000001,13900000002"));
        EXPECT_EQ(r.values.value(QStringLiteral("user")), QStringLiteral("shop&user=x"));
        EXPECT_EQ(r.values.value(QStringLiteral("password")), QStringLiteral("p&w=d#%"));
        EXPECT_TRUE(row(cases[i].text).sent);
    }
}

TEST_P(SmsSenderTest, ScheduledRowsGoWhenDueOnceAndFailedRowsNeverAgain) {
    struct Case {
        QString text;
        QString fssj;
        QString zt;
        bool goes;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("this second"), SmsQueue::timeText(kStart), QString(), true},
        {QStringLiteral("missed second"), SmsQueue::timeText(kStart.addSecs(-90)), QString(), true},
        {QStringLiteral("unpadded time"), QStringLiteral("2026-12-13 8:59:00"), QString(), true},
        {QStringLiteral("later today"), SmsQueue::timeText(kStart.addSecs(60)), QString(), false},
        {QStringLiteral("not a time"), QStringLiteral("明天早上"), QString(), false},
        {QStringLiteral("no credit before"), SmsQueue::timeText(kStart.addSecs(-60)),
         QStringLiteral("余额不足"), false},
        {QStringLiteral("bad number before"), SmsQueue::timeText(kStart.addSecs(-60)),
         QStringLiteral("发送的号码存在错误"), false},
    };
    for (const Case& c : cases) {
        // Each row is added with its time, then its status is overwritten; an empty status stands
        // for a fresh row.
        SmsQueue::add(db(), c.text, QStringLiteral("13800000001"), QString(), c.fssj);
        Query(db(), QStringLiteral("update fasongneirong set zt=:zt where neirong=:t"))
            .bindText(QStringLiteral("zt"), c.zt)
            .bindText(QStringLiteral("t"), c.text)
            .exec();
    }
    auto s = sender(db());
    drain({s.get()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(gateway.requestsFor(c.text), c.goes ? 1 : 0);
    }
    // At 61 seconds the later row becomes due, while the ones already sent are not requested
    // again.
    now = kStart.addSecs(61);
    drain({s.get()});
    EXPECT_EQ(gateway.requestsFor(QStringLiteral("later today")), 1);
    EXPECT_EQ(gateway.requestsFor(QStringLiteral("this second")), 1);
    EXPECT_EQ(gateway.requestsFor(QStringLiteral("no credit before")), 0);
}

TEST_P(SmsSenderTest, TwoStationsSendingAtOnceSendEachMessageOnce) {
    for (int i = 0; i < 12; ++i) {
        SmsQueue::add(db(), QStringLiteral("m%1").arg(i), QStringLiteral("13800000001"), QString(),
                      QString());
    }
    // m3 gets no answer and fails for good, which leaves 11 of the 12 rows sent.
    gateway.answer(QStringLiteral("m3"), TestGateway::Answer::Silent);
    std::unique_ptr<Database> other = store->openAnother();
    auto a = sender(db());
    auto b = sender(*other);
    // Both senders tick in the same rounds on separate connections; the claims keep each message
    // to a single request.
    drain({a.get(), b.get()});
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(gateway.requestsFor(QStringLiteral("m%1").arg(i)), 1) << i;
    }
    EXPECT_EQ(countRows(QStringLiteral("fasongneirong where zt=:zt"),
                        {{QStringLiteral("zt"), QStringLiteral("发送成功")}}),
              11);
}

TEST_P(SmsSenderTest, WithoutAnAccountTheSenderStopsAndTheRowsWaitForTheNextAccount) {
    SmsQueue::add(db(), QStringLiteral("waiting"), QStringLiteral("13800000001"), QString(), QString());
    SmsAccount::remove(db());
    auto s = sender(db());
    QSignalSpy stop(s.get(), &SmsSender::stopWanted);
    s->tick();
    // Each tick without an account asks once to be stopped.
    EXPECT_EQ(stop.count(), 1);
    // Ticking goes on without sending anything while there is no account, and the row stays
    // queued.
    drain({s.get()});
    EXPECT_EQ(gateway.requests().size(), 0);
    SmsAccount::write(db(), {QStringLiteral("shop"), QStringLiteral("secret")});
    // Once an account is written again, the next ticks send the waiting row.
    drain({s.get()});
    EXPECT_EQ(gateway.requestsFor(QStringLiteral("waiting")), 1);
    EXPECT_TRUE(row(QStringLiteral("waiting")).sent);
}

TEST_P(SmsSenderTest, APageEchoingTheRequestLeavesNoPasswordInTheLog) {
    // A password with '&' and a Chinese character has to be hidden in every spelling the echoed
    // page may use.
    SmsAccount::write(db(), {QStringLiteral("shop"), QStringLiteral("s3cr&t密")});
    gateway.answer(QStringLiteral("echo"), TestGateway::Answer::EchoRequest);
    SmsQueue::add(db(), QStringLiteral("echo"), QStringLiteral("13800000001"), QString(), QString());
    auto s = sender(db());
    drain({s.get()});
    ASSERT_EQ(gateway.requestsFor(QStringLiteral("echo")), 1);
    const QString zt = row(QStringLiteral("echo")).zt;
    // An echoed page is not a recognised reply; its status begins with 无法处理 and holds the page's
    // first line with the password hidden.
    EXPECT_TRUE(zt.startsWith(QStringLiteral("无法处理"))) << zt.toStdString();
    EXPECT_FALSE(zt.contains(QStringLiteral("s3cr"))) << zt.toStdString();
}

INSTANTIATE_ENGINES(SmsSenderTest);

// An answer is complete once its body reached its Content-Length, even on a connection kept open.
TEST(GatewayGetTest, AnAnswerOnAConnectionKeptOpenEndsWithItsBody) {
    TestGateway gateway;
    gateway.answer(QStringLiteral("x"), TestGateway::Answer::KeepOpen);
    GatewayGet get;
    QSignalSpy done(&get, &GatewayGet::finished);
    // The 60-second timeout is well above the 30-second wait, so finishing in time must come from
    // the body reaching its length, not from the timeout.
    get.start(
        QUrl(gateway.base() + QStringLiteral("/?user=a&password=b&phonenumber=1&text=x&charset=gb2312")),
        60000);
    ASSERT_TRUE(done.wait(30000));
    const auto r = done.first().first().value<GatewayGet::Result>();
    // The result shows that the request was written and answered, and did not time out.
    EXPECT_FALSE(r.timedOut);
    EXPECT_TRUE(r.answered);
    EXPECT_TRUE(r.requestWritten);
    EXPECT_EQ(GatewayReply::recognise(GatewayReply::pageText(r.body)), GatewayReply::Outcome::Sent);
}

}  // namespace
