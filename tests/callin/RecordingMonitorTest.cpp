/*
 * Tests how a recording box is watched. CallSources prepares numbers and builds window keys.
 * RecordingMonitor polls a box, given as a SimulatedRecordingBox or a vendor library loaded by
 * function names, once per round over every line. From what each poll finds it emits callerNumber
 * for rings, starts and stops recordings as handsets go up and down, and writes rows for outgoing
 * calls to 来电历史记录表. Watch records the signals and decides through the attach callback whether a
 * window takes a recording.
 */
#include <gtest/gtest.h>
#include <QDir>

#include "callin/CallSource.h"
#include "callin/RecordingMonitor.h"
#include "callin/SimulatedRecordingBox.h"
#include "core/db/Query.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {
// Runs once per database engine through INSTANTIATE_ENGINES. history returns one field of every
// row in 编号 order, with null shown as "<null>".
class RecordingMonitorTest : public StoreTest {
  protected:
    QStringList history(const QString& field) {
        Query q(db(), QStringLiteral("select * from 来电历史记录表 order by 编号"));
        q.exec();
        QStringList out;
        while (q.next()) {
            out << (q.isNull(field) ? QStringLiteral("<null>") : q.text(field));
        }
        return out;
    }
};

struct Watch {
    explicit Watch(RecordingMonitor& m) {
        QObject::connect(&m, &RecordingMonitor::callerNumber, [this](const QString& n, int line) {
            calls << QStringLiteral("%1:%2").arg(line).arg(n);
        });
        // Refuses the recording unless the test has opened a window for that exact number.
        m.setAttachRecording([this](const QString& number, const QString& file) {
            if (!openWindows.contains(number)) {
                return false;
            }
            attached << number + QLatin1Char('=') + file;
            return true;
        });
    }
    QStringList calls;
    QStringList openWindows;
    QStringList attached;
};
}  // namespace

TEST(CallSources, EachSourcePreparesItsNumberForTheWindowKey) {
    // Only Modem keeps the number as given. The two boxes drop one leading zero (001088886666
    // becomes 01088886666). The quick-order phone drops its dashes and leading zero, and Network
    // drops +86 and blanks, giving an empty string for a non-number.
    EXPECT_EQ(CallSources::prepare(CallSource::Modem, QStringLiteral("01088886666")), "01088886666");
    EXPECT_EQ(CallSources::prepare(CallSource::CallerIdBox, QStringLiteral("013800138000")), "13800138000");
    EXPECT_EQ(CallSources::prepare(CallSource::RecordingBox, QStringLiteral("001088886666")), "01088886666");
    EXPECT_EQ(CallSources::prepare(CallSource::QuickOrderPhone, QStringLiteral("0138-0013-8000")),
              "13800138000");
    EXPECT_EQ(CallSources::prepare(CallSource::Network, QStringLiteral("+86 138 0013 8000")), "13800138000");
    EXPECT_EQ(CallSources::prepare(CallSource::Network, QStringLiteral("anonymous")), QString());
    EXPECT_EQ(CallSources::windowKey(QStringLiteral("13800138000")), "a13800138000");
    // The manual code is lower-cased behind "asg", so it cannot equal the "a"-prefixed window key
    // of the same text.
    EXPECT_EQ(CallSources::manualCodeKey(QStringLiteral("VIP07")), "asgvip07");
    EXPECT_NE(CallSources::windowKey(QStringLiteral("123")),
              CallSources::manualCodeKey(QStringLiteral("123")));
}

TEST_P(RecordingMonitorTest, AnIncomingCallIsRoutedThenRecordedIntoItsWindow) {
    SimulatedRecordingBox box(2);
    RecordingMonitor monitor(box, db(), store->folder(), true);
    Watch watch(monitor);
    monitor.start(2);
    // start passes the line count to the box as its type.
    EXPECT_EQ(box.typeSet(), 2);

    box.ring(0, QStringLiteral("013800138000"));
    monitor.poll();
    // The signal carries the number as the box gave it, leading zero included.
    EXPECT_EQ(watch.calls, QStringList{"0:013800138000"});
    watch.openWindows << QStringLiteral("013800138000");

    box.lift(0, true);
    monitor.poll();
    ASSERT_EQ(box.started().size(), 1);
    EXPECT_TRUE(monitor.isRecording(0));
    ASSERT_EQ(watch.attached.size(), 1);
    const QString file = watch.attached.first().section(QLatin1Char('='), 1);
    EXPECT_TRUE(file.startsWith(QStringLiteral("录音文件/")) && file.endsWith(QStringLiteral(".wav")))
        << file.toStdString();
    // The window gets a path relative to the store, while the box is given the full path under the
    // store folder.
    EXPECT_EQ(box.started().first(), QStringLiteral("0:") + QDir(store->folder()).filePath(file));
    EXPECT_TRUE(QDir(store->folder()).exists(QStringLiteral("录音文件")));
    // An incoming call writes no history row here.
    EXPECT_TRUE(history(QStringLiteral("编号")).isEmpty()) << "the window writes its own history row";

    box.lift(0, false);
    monitor.poll();
    EXPECT_FALSE(monitor.isRecording(0));
    EXPECT_EQ(box.stopped(), QList<int>{0});
}

TEST_P(RecordingMonitorTest, AnOutgoingCallGetsItsRowAndTheDialledNumberAtHangUp) {
    SimulatedRecordingBox box(16);
    RecordingMonitor monitor(box, db(), store->folder(), true);
    Watch watch(monitor);
    monitor.start(16);
    // Line 12: beyond the few lines older boxes had, with a state of its own.
    box.lift(12, true);
    // A lift with no ring before it counts as outgoing and is written at once, with a null number.
    monitor.poll();
    EXPECT_EQ(history(QStringLiteral("方向")), QStringList{"打出"});
    EXPECT_EQ(history(QStringLiteral("处理结果")), QStringList{"打出"});
    EXPECT_EQ(history(QStringLiteral("线路")), QStringList{"12"});
    EXPECT_EQ(history(QStringLiteral("电话号码")), QStringList{"<null>"});
    box.dial(12, QStringLiteral("8001"));
    monitor.poll();
    // Digits dialled before and within the hang-up round are all gathered, giving 80012345.
    box.dial(12, QStringLiteral("2345"));
    box.lift(12, false);
    monitor.poll();
    EXPECT_EQ(history(QStringLiteral("电话号码")), QStringList{"80012345"});
    EXPECT_TRUE(watch.attached.isEmpty());
}

TEST_P(RecordingMonitorTest, RecordingsOfOneMomentGetTwoNamesAndAMonitorWithoutRecordingOnlyRoutes) {
    SimulatedRecordingBox box(2);
    RecordingMonitor monitor(box, db(), store->folder(), true);
    // Two names asked for at one moment still differ.
    EXPECT_NE(monitor.nextRecordingFile(), monitor.nextRecordingFile());
    box.lift(0, true);
    box.lift(1, true);
    monitor.start(2);
    monitor.poll();
    ASSERT_EQ(box.started().size(), 2);
    EXPECT_NE(box.started().at(0).section(QLatin1Char(':'), 1),
              box.started().at(1).section(QLatin1Char(':'), 1));

    SimulatedRecordingBox quiet(1);
    // false turns recording off: numbers are routed, and nothing is recorded.
    RecordingMonitor router(quiet, db(), store->folder(), false);
    Watch watch(router);
    router.start(1);
    quiet.ring(0, QStringLiteral("13900139000"));
    quiet.lift(0, true);
    router.poll();
    EXPECT_EQ(watch.calls, QStringList{"0:13900139000"});
    EXPECT_TRUE(quiet.started().isEmpty());
    EXPECT_FALSE(router.isRecording(0));
}

TEST_P(RecordingMonitorTest, ADeviceErrorOrARefusedRecordingEndsTheRound) {
    SimulatedRecordingBox box(3);
    RecordingMonitor monitor(box, db(), store->folder(), true);
    Watch watch(monitor);
    monitor.start(3);
    box.ring(0, QStringLiteral("111"));
    box.failLine(1, true);
    box.ring(2, QStringLiteral("222"));
    monitor.poll();
    EXPECT_EQ(watch.calls, QStringList{"0:111"});
    EXPECT_EQ(monitor.status(), RecordingMonitor::kDeviceError);
    box.failLine(1, false);
    monitor.poll();
    EXPECT_EQ(watch.calls, (QStringList{"0:111", "2:222"}));

    box.refuseRecording(true);
    box.lift(0, true);
    monitor.poll();
    // A refused start sets kRecordingFailed and leaves the line not recording.
    EXPECT_EQ(monitor.status(), RecordingMonitor::kRecordingFailed);
    EXPECT_FALSE(monitor.isRecording(0));
    box.refuseRecording(false);
    monitor.poll();
    EXPECT_TRUE(monitor.isRecording(0)) << "the next round tries again while the handset is up";
}

TEST_P(RecordingMonitorTest, TheVendorLibraryIsLoadedByItsFunctionNames) {
    QString reason;
    // The fake reports off-hook from its third check on and starts recording only with the size
    // limit it expects.
    auto box = RecordingBox::load(QStringLiteral(LANZE_FAKE_SWIND2), &reason);
    ASSERT_NE(box, nullptr) << reason.toStdString();
    RecordingMonitor monitor(*box, db(), store->folder(), true);
    Watch watch(monitor);
    monitor.start(1);
    monitor.poll();
    EXPECT_EQ(watch.calls, QStringList{"0:013800138000"});
    // The handset is lifted a few rounds later.
    for (int round = 0; round < 5 && !monitor.isRecording(0); ++round) {
        monitor.poll();
    }
    EXPECT_TRUE(monitor.isRecording(0));
    // The caller-ID box's library lacks the recording calls.
    EXPECT_EQ(RecordingBox::load(QStringLiteral(LANZE_INCOMPLETE_SWIND), &reason), nullptr);
    EXPECT_TRUE(reason.contains(QStringLiteral("SW_CheckOffHook"))) << reason.toStdString();
}

INSTANTIATE_ENGINES(RecordingMonitorTest);
