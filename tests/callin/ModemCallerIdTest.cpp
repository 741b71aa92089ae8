/*
 * Tests ModemCallerId over a pseudo-terminal. PtyModem plays a modem that accepts only one
 * caller-ID command. ModemCallerId sends the known commands in turn until one is accepted, then
 * waits for calls and emits callerNumber for each reported number. Station wires a SerialPortLink
 * on the device path to a ModemCallerId that logs into a temporary folder, and it collects the
 * numbers and failure messages.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "callin/ModemCallerId.h"
#include "callin/SerialPortLink.h"
#include "tests/callin/PtyModem.h"

using namespace lanze;
using lanze::test::PtyModem;

namespace {
// Short enough for a quick test, long enough for an answer to arrive on a busy machine.
const ModemCallerId::Timing kQuick{20, 500};

// folder and link are declared before modem, so both are built before modem, which is given the
// folder's path and the link.
struct Station {
    explicit Station(const QString& device) : link(device), modem(link, folder.path(), kQuick) {
        QObject::connect(&modem, &ModemCallerId::callerNumber, [this](const QString& n) { numbers << n; });
        QObject::connect(&modem, &ModemCallerId::failed, [this](const QString& m) { messages << m; });
    }
    QTemporaryDir folder;
    SerialPortLink link;
    ModemCallerId modem;
    QStringList numbers;
    QStringList messages;
};
}  // namespace

TEST(ModemCallerId, EachDialectIsFoundByTrialAndItsCallsComeThrough) {
    // dialect() numbers these commands from 1 in this order, so the accepted one is expected as d
    // + 1.
    const QList<QByteArray> dialects = {"at+vcid=1", "at#cid=1", "at%ccid=1", "at#cc1", "at*id1"};
    for (int d = 0; d < dialects.size(); ++d) {
        PtyModem line(dialects.at(d));
        ASSERT_TRUE(line.isOpen());
        Station station(line.devicePath());
        ASSERT_TRUE(station.modem.start()) << station.modem.log().join('\n').toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return station.modem.state() == ModemCallerId::State::WaitingForCalls; }, 15000))
            << dialects.at(d).toStdString() << "\n"
            << station.modem.log().join('\n').toStdString();
        EXPECT_EQ(station.modem.dialect(), d + 1);
        // The dialects before were tried and given up, in order.
        EXPECT_TRUE(line.heard().startsWith(QByteArray(dialects.first()) + '\r'));
        EXPECT_TRUE(line.heard().endsWith(dialects.at(d) + '\r'));

        // The report arrives in four writes split mid-word and mid-number. The modem must buffer
        // across reads, take the number from the NMBR line and ignore RING, DATE and TIME.
        line.send(
            {"RING\r\n\r\nDATE = 1212\r\nTI", "ME = 1405\r\nNMBR = 138", "00138000", "\r\n\r\nRING\r\n"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !station.numbers.isEmpty(); }, 2000));
        // A short extra wait, so a duplicate emit would show up before the check.
        QTest::qWait(50);
        EXPECT_EQ(station.numbers, QStringList{QStringLiteral("13800138000")});
        EXPECT_TRUE(station.messages.isEmpty());
    }
}

TEST(ModemCallerId, AnOkSplitOverTwoReadsIsAccepted) {
    PtyModem line({});  // answers nothing by itself
    Station station(line.devicePath());
    ASSERT_TRUE(station.modem.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.heard().contains("at+vcid=1\r"); }, 2000));
    // The OK is split across two writes and is still taken as the answer to the first command.
    line.send({"\r\nO", "K\r\n"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return station.modem.state() == ModemCallerId::State::WaitingForCalls; }, 2000));
    EXPECT_EQ(station.modem.dialect(), 1);
}

TEST(ModemCallerId, AModemThatRefusesEveryDialectLeavesItsLogAndAMessage) {
    // at+unknown matches none of the five commands, so every trial fails.
    PtyModem line("at+unknown");
    Station station(line.devicePath());
    ASSERT_TRUE(station.modem.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !station.messages.isEmpty(); }, 15000));
    EXPECT_EQ(station.messages, QStringList{ModemCallerId::kNoDialect});
    EXPECT_EQ(station.modem.state(), ModemCallerId::State::GaveUp);
    // The log file in the modem's folder must mention the last command tried, at*id1, and the
    // failure of the fifth.
    QFile log(QDir(station.folder.path()).filePath(ModemCallerId::kLogFileName));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("发送at*id1来进行测试")));
    EXPECT_TRUE(text.contains(QStringLiteral("第5种命令仍然无效")));
    // After giving up, a report is read and dropped.
    line.send({"NMBR = 13800138000\r\n"});
    QTest::qWait(50);
    EXPECT_TRUE(station.numbers.isEmpty());
}

TEST(ModemCallerId, AMissingPortSaysSoAndStartsNothing) {
    // No device exists at this path, so start fails at once without sending any command.
    Station station(QStringLiteral("/dev/lanze-no-such-modem"));
    EXPECT_FALSE(station.modem.start());
    EXPECT_EQ(station.messages, QStringList{ModemCallerId::kPortMissing});
    EXPECT_EQ(station.modem.state(), ModemCallerId::State::Idle);
}
