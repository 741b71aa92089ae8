/*
 * Tests the caller-ID box side. CallerIdBox::typeCode maps a box kind and serial port to the code
 * that start sends to the box. CallerIdBoxPoller asks each line of a started box once per poll and
 * emits callerNumber with the line's index. CallerIdBox::load binds a vendor library by its
 * function names. Heard collects both poller signals, so each test can compare numbers and
 * failures in order.
 */
#include <gtest/gtest.h>

#include "callin/CallerIdBox.h"
#include "callin/CallerIdBoxPoller.h"
#include "callin/SimulatedCallerIdBox.h"

using namespace lanze;

namespace {
struct Heard {
    explicit Heard(CallerIdBoxPoller& poller) {
        QObject::connect(&poller, &CallerIdBoxPoller::callerNumber, [this](const QString& n, int line) {
            calls << QStringLiteral("%1:%2").arg(line).arg(n);
        });
        QObject::connect(&poller, &CallerIdBoxPoller::failed, [this](const QString& m) { messages << m; });
    }
    QStringList calls;
    QStringList messages;
};
}  // namespace

// The codes shown follow (port − 1) × 3 plus 1, 2 or 3 for 一路, 二路 and 四路; for example, 四路 on port
// 4 gives 9 + 3 = 12. Port 5 and MODEM give 0.
TEST(CallerIdBox, TypeCodeOfEachBoxAndPort) {
    EXPECT_EQ(CallerIdBox::typeCode(QStringLiteral("一路"), 1), 1);
    EXPECT_EQ(CallerIdBox::typeCode(QStringLiteral("二路"), 1), 2);
    EXPECT_EQ(CallerIdBox::typeCode(QStringLiteral("四路"), 1), 3);
    EXPECT_EQ(CallerIdBox::typeCode(QStringLiteral("一路"), 2), 4);
    EXPECT_EQ(CallerIdBox::typeCode(QStringLiteral("四路"), 4), 12);
    EXPECT_EQ(CallerIdBox::typeCode(QStringLiteral("四路"), 5), 0);
    EXPECT_EQ(CallerIdBox::typeCode(QStringLiteral("MODEM"), 1), 0);
}

TEST(CallerIdBox, EachRoundAsksTheLinesInOrderAndAnErrorEndsIt) {
    SimulatedCallerIdBox box(4);
    CallerIdBoxPoller poller(box);
    Heard heard(poller);
    // 四路 on port 2 gives 3 + 3 = 6, the code the box then reports as set.
    ASSERT_TRUE(poller.start(CallerIdBox::typeCode(QStringLiteral("四路"), 2)));
    EXPECT_EQ(box.typeSet(), 6);
    EXPECT_EQ(poller.lineCount(), 4);

    // Two lines ringing in one interval: both in one round, line 0 first; each number once.
    box.ring(1, QStringLiteral("13900139000"));
    box.ring(0, QStringLiteral("013800138000"));
    poller.poll();
    // The second poll finds nothing new, so each number is emitted only once.
    poller.poll();
    EXPECT_EQ(heard.calls, (QStringList{"0:013800138000", "1:13900139000"}));

    // Line 1 fails: line 0's number of that round is routed, lines 2 and 3 wait for the next round.
    heard.calls.clear();
    box.ring(0, QStringLiteral("111"));
    box.ring(2, QStringLiteral("222"));
    box.failLine(1, true);
    poller.poll();
    EXPECT_EQ(heard.calls, QStringList{"0:111"});
    box.failLine(1, false);
    poller.poll();
    EXPECT_EQ(heard.calls, (QStringList{"0:111", "2:222"}));
}

TEST(CallerIdBox, ABoxThatIsNotReadySaysSo) {
    SimulatedCallerIdBox box;
    box.setReady(false);
    CallerIdBoxPoller poller(box);
    Heard heard(poller);
    EXPECT_FALSE(poller.start(1));
    EXPECT_EQ(heard.messages, QStringList{CallerIdBoxPoller::kNotReady});
}

TEST(CallerIdBox, TheVendorLibraryIsLoadedByItsFunctionNames) {
    QString reason;
    // The library path comes from a build macro; reason is filled only when loading fails.
    auto box = CallerIdBox::load(QStringLiteral(LANZE_FAKE_SWIND), &reason);
    ASSERT_NE(box, nullptr) << reason.toStdString();
    CallerIdBoxPoller poller(*box);
    Heard heard(poller);
    ASSERT_TRUE(poller.start(CallerIdBox::typeCode(QStringLiteral("二路"), 1)));
    poller.poll();
    poller.poll();
    // A number of 17 characters without its NUL is taken whole.
    EXPECT_EQ(heard.calls, (QStringList{"0:01234567890123456", "1:013800138000"}));

    // The incomplete library lacks SW_ReceiveCID, and load names the missing function in reason; a
    // missing file gives the 来电盒驱动库无法载入 text instead.
    EXPECT_EQ(CallerIdBox::load(QStringLiteral(LANZE_INCOMPLETE_SWIND), &reason), nullptr);
    EXPECT_TRUE(reason.contains(QStringLiteral("SW_ReceiveCID"))) << reason.toStdString();
    EXPECT_EQ(CallerIdBox::load(QStringLiteral("/nonexistent/libswind.so"), &reason), nullptr);
    EXPECT_TRUE(reason.contains(QStringLiteral("来电盒驱动库无法载入"))) << reason.toStdString();
}
