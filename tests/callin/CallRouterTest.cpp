/*
 * Tests CallRouter and CallDevices. CallRouter turns a number reported by any call source into one
 * call window and one 来电历史记录表 row. CallDevices starts the sources the station's choices turn on
 * and feeds them into the router. ListedWindows records each window request and hands back a fixed
 * call time and customer, so the router's key, caption and history row can be checked without a
 * real window. The router writes the row and hands its 编号 to the window through setCallRow; a
 * later recording reaches the window through the same key. Simulated boxes, a loopback TCP server
 * and nonexistent paths drive both successful and failing starts.
 */
#include <gtest/gtest.h>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "callin/CallDevices.h"
#include "callin/CallHistory.h"
#include "callin/CallRouter.h"
#include "callin/CallWebhook.h"
#include "callin/CallerIdBoxPoller.h"
#include "callin/ModemCallerId.h"
#include "callin/NcidClient.h"
#include "callin/RecordingMonitor.h"
#include "callin/SimulatedCallerIdBox.h"
#include "callin/SimulatedRecordingBox.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// The list of open call windows as the routing sees it: every window "shown" at the same second, its
// lookup finding a customer only for the numbers it knows.
class ListedWindows : public CallWindows {
  public:
    // A key counts as open from the moment openCallWindow runs, which is why a second route of the
    // same caller returns AlreadyOpen.
    bool hasCallWindow(const QString& key) const override { return open.contains(key); }
    // Only 13911112222 is a known customer; any other number gets kNoCustomer, which shows up as 无
    // in the row's 客户编号.
    std::optional<Shown> openCallWindow(const Request& request) override {
        requests << request;
        // -1 marks a window whose history row has not been handed over yet; it stays -1 when
        // writing the row fails.
        open[request.key] = -1;
        Shown s;
        s.callTime = callTime;
        if (request.number == QStringLiteral("13911112222")) {
            s.customerName = QStringLiteral("张三");
            s.customerId = QStringLiteral("7");
            s.address = QStringLiteral("人民路1号");
        } else {
            s.customerId = CallHistory::kNoCustomer;
        }
        return s;
    }
    void setCallRow(const QString& key, qint64 id) override { open[key] = id; }
    // Refuses a recording for a key with no open window and returns false; otherwise it keeps the
    // latest file for that key.
    bool attachRecording(const QString& key, const QString& file) override {
        if (!open.contains(key)) {
            return false;
        }
        recordings[key] = file;
        return true;
    }

    // Every window reports this same second, so two calls cannot be told apart by their time.
    QDateTime callTime = QDateTime(QDate::currentDate(), QTime(12, 30, 5));
    QList<Request> requests;
    QHash<QString, qint64> open;  // key → the call row handed over (-1 until then)
    QHash<QString, QString> recordings;
};

class CallRouterTest : public StoreTest {
  protected:
    // Flattens each row, in 编号 order, to number|name|customer id|address|result|direction|line,
    // with - for a NULL line, so whole rows can be compared as strings.
    QStringList rows() {
        Query q(db(), QStringLiteral("select * from 来电历史记录表 order by 编号"));
        q.exec();
        QStringList out;
        while (q.next()) {
            out << QStringList{q.text(QStringLiteral("电话号码")),
                               q.text(QStringLiteral("客户名称")),
                               q.text(QStringLiteral("客户编号")),
                               q.text(QStringLiteral("联系地址")),
                               q.text(QStringLiteral("处理结果")),
                               q.text(QStringLiteral("方向")),
                               q.isNull(QStringLiteral("线路")) ? QStringLiteral("-")
                                                                : q.text(QStringLiteral("线路"))}
                       .join(QLatin1Char('|'));
        }
        return out;
    }
    MessageRecorder messages;
    ListedWindows windows;
};

}  // namespace

TEST_P(CallRouterTest, EachSourceOpensItsWindowOnceAndWritesOneRow) {
    CallRouter router(db(), windows);
    QSignalSpy quickBox(&router, &CallRouter::quickOrderNumber);
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const struct {
        CallSource source;
        const char* reported;
        int line;
        const char* key;
        QString caption;
        const char* row;
    } cases[] = {
        {CallSource::CallerIdBox, "013911112222", 0, "a13911112222", QStringLiteral("串口来电：13911112222"),
         "13911112222|张三|7|人民路1号|直接关闭|打入|-"},
        // The modem keeps the leading 0: another window than the box's.
        {CallSource::Modem, "013911112222", 0, "a013911112222", QStringLiteral("来电MODEM：013911112222"),
         "013911112222||无||直接关闭|打入|-"},
        {CallSource::RecordingBox, "01088886666", 2, "a1088886666",
         QStringLiteral("线路3--来电订餐：1088886666    ----时间：") + today,
         "1088886666||无||直接关闭|打入|2"},
        {CallSource::Network, "+86 138-0013-8000", 0, "a13800138000", QStringLiteral("网络来电：13800138000"),
         "13800138000||无||直接关闭|打入|-"},
    };
    QStringList expectedRows;
    for (const auto& c : cases) {
        // Each case adds one row and one window, and the expected rows are gathered in routing
        // order.
        EXPECT_EQ(router.route(c.source, QString::fromUtf8(c.reported), c.line), CallRouter::Routed::Opened)
            << c.key;
        ASSERT_FALSE(windows.requests.isEmpty());
        EXPECT_EQ(windows.requests.last().key, QString::fromUtf8(c.key));
        EXPECT_EQ(windows.requests.last().caption, c.caption);
        EXPECT_EQ(windows.requests.last().openingMode, QStringLiteral("来电开单"));
        expectedRows << QString::fromUtf8(c.row);
        // The window holds the 编号 of its own row.
        EXPECT_GT(windows.open.value(QString::fromUtf8(c.key)), 0) << c.key;

        // The same caller again, from whichever source, while the window is open: nothing new.
        EXPECT_EQ(router.route(c.source, QString::fromUtf8(c.reported), c.line),
                  CallRouter::Routed::AlreadyOpen);
    }
    EXPECT_EQ(rows(), expectedRows);
    // Four sources opened four windows; the repeated routes added none.
    EXPECT_EQ(windows.requests.size(), 4);
    // Only the recording box leaves its number in the quick-order box (each time it rings).
    ASSERT_EQ(quickBox.size(), 2);
    EXPECT_EQ(quickBox.at(0).at(0).toString(), QStringLiteral("1088886666"));

    // Reports that hold no number open nothing.
    for (const char* noise : {"", "   ", "P", "OUT-OF-AREA"}) {
        EXPECT_EQ(router.route(CallSource::Modem, QString::fromUtf8(noise)), CallRouter::Routed::NoNumber)
            << noise;
    }
    EXPECT_EQ(windows.requests.size(), 4);
}

// Each call still gets its own row although ListedWindows gives every window the same callTime;
// finishing the first by its 编号 must leave the second row as it was.
TEST_P(CallRouterTest, TwoCallsInOneSecondKeepTheirOwnRows) {
    CallRouter router(db(), windows);
    router.route(CallSource::CallerIdBox, QStringLiteral("13911112222"));
    router.route(CallSource::CallerIdBox, QStringLiteral("13922223333"));
    const qint64 first = windows.open.value(QStringLiteral("a13911112222"));
    const qint64 second = windows.open.value(QStringLiteral("a13922223333"));
    ASSERT_GT(first, 0);
    ASSERT_NE(first, second);
    // Both windows were shown in the same second; the first closes with an order, the second without.
    CallHistory::finish(db(), first, QStringLiteral("订餐"), QStringLiteral("录音文件/a.wav"),
                        QStringLiteral("D0001"));
    // Reads the second row back by its 编号 to confirm that finish did not touch it.
    Query q(db(), QStringLiteral("select 处理结果,订单编号 from 来电历史记录表 where 编号=:编号"));
    q.bindInteger(QStringLiteral("编号"), second);
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("处理结果")), QStringLiteral("直接关闭"));
    EXPECT_TRUE(q.text(QStringLiteral("订单编号")).isEmpty());
}

TEST_P(CallRouterTest, AHistoryFailureIsShownAndTheWindowStaysOpen) {
    // Drops the history table, so the router's insert fails.
    Query(db(), QStringLiteral("drop table 来电历史记录表")).exec();
    CallRouter router(db(), windows);
    EXPECT_EQ(router.route(CallSource::Modem, QStringLiteral("13911112222")), CallRouter::Routed::Opened);
    // The window still opens, but setCallRow is never called because there is no row, so the key
    // keeps -1.
    EXPECT_EQ(windows.open.value(QStringLiteral("a13911112222")), -1);  // no row to finish
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().kind, Messages::Kind::Error);
}

// The devices the sign-in and the station settings turn on, each feeding the routing.
TEST_P(CallRouterTest, DevicesStartAsChosenAndFeedTheRouting) {
    CallRouter router(db(), windows);
    const QString storeDir = store->folder();

    {  // A recording box that records: the caller's window, then the handset lifted takes the recording.
        // Each block builds its own CallDevices and destroys it at the block's end, so the second
        // block starts with no running devices while sharing the router and windows.
        CallDevices devices(db(), storeDir, router);
        auto box = std::make_unique<SimulatedRecordingBox>(2);
        // The box is moved into devices; sim keeps a reference for driving rings and lifts, which
        // is valid only while devices lives.
        SimulatedRecordingBox& sim = *box;
        devices.useRecordingBox(std::move(box));
        CallDevices::Choice choice;
        choice.callerIdMode = QStringLiteral("录音登陆H型");
        choice.recordingLines = 2;
        devices.start(choice);
        ASSERT_NE(devices.recordingMonitor(), nullptr);
        EXPECT_EQ(devices.modem(), nullptr);
        EXPECT_EQ(devices.ncid(), nullptr);
        EXPECT_EQ(devices.webhook(), nullptr);
        // A ring reaches the router only when the monitor polls, and polling is driven by hand
        // here.
        sim.ring(1, QStringLiteral("013911112222"));
        devices.recordingMonitor()->poll();
        ASSERT_TRUE(windows.open.contains(QStringLiteral("a13911112222")));
        sim.lift(1, true);
        devices.recordingMonitor()->poll();
        EXPECT_TRUE(windows.recordings.value(QStringLiteral("a13911112222"))
                        .startsWith(RecordingMonitor::kFolder + QLatin1Char('/')));
        // A call, not an outgoing one: the only row is the window's.
        EXPECT_EQ(countRows(QStringLiteral("来电历史记录表")), 1);
    }

    {  // A caller-ID box on port 2 with two lines, and the HTTP endpoint on.
        // Finds a free local port by listening on any port and closing again, then passes that
        // number to the webhook through the 网络来电端口 option.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        CallDevices devices(db(), storeDir, router);
        auto box = std::make_unique<SimulatedCallerIdBox>(2);
        SimulatedCallerIdBox& sim = *box;
        devices.useCallerIdBox(std::move(box));
        CallDevices::Choice choice;
        choice.callerIdMode = QStringLiteral("来电登陆");
        choice.callerIdDevice = QStringLiteral("二路");
        choice.serialPort = 2;
        choice.options = StationOptions({{QStringLiteral("网络来电端口"), QString::number(port)}});
        devices.start(choice);
        devices.start(choice);  // shown again: nothing starts twice
        ASSERT_NE(devices.callerIdBoxPoller(), nullptr);
        // 5 is the code for 二路 on port 2, since (2 − 1) × 3 + 2 = 5, and start sets it on the box.
        EXPECT_EQ(sim.typeSet(), 5);
        sim.ring(0, QStringLiteral("013922223333"));
        devices.callerIdBoxPoller()->poll();
        EXPECT_TRUE(windows.open.contains(QStringLiteral("a13922223333")));
        ASSERT_NE(devices.webhook(), nullptr);
        EXPECT_EQ(devices.webhook()->port(), port);
        // Neither the caller-ID box nor the webhook left a message while starting.
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
    }
}

// Each case breaks one device with a bad path in the station options. start must give exactly one
// warning about that device and still start NCID against the loopback server.
TEST_P(CallRouterTest, ADeviceThatCannotStartIsSaidAndTheOthersGoOn) {
    CallRouter router(db(), windows);
    QTcpServer ncidServer;
    ASSERT_TRUE(ncidServer.listen(QHostAddress::LocalHost));
    const QString ncidSetting = QStringLiteral("127.0.0.1:%1").arg(ncidServer.serverPort());
    const struct {
        const char* mode;
        const char* device;
        const char* section;
        const char* value;
        QString said;
    } cases[] = {
        {"来电登陆", "二路", "来电盒驱动库", "/nonexistent/libSWIND.so", CallerIdBoxPoller::kNotReady},
        {"录音登陆H型", "", "录音盒驱动库", "/nonexistent/libSWIND2.so", RecordingMonitor::kNotReady},
        {"来电登陆", "MODEM", "来电串口设备", "/nonexistent/ttyS9", ModemCallerId::kPortMissing},
    };
    for (const auto& c : cases) {
        messages.clear();
        CallDevices devices(db(), store->folder(), router);
        CallDevices::Choice choice;
        choice.callerIdMode = QString::fromUtf8(c.mode);
        choice.callerIdDevice = QString::fromUtf8(c.device);
        choice.serialPort = 1;
        choice.recordingLines = 4;
        choice.options = StationOptions({{QString::fromUtf8(c.section), QString::fromUtf8(c.value)},
                                         {QStringLiteral("NCID服务器"), ncidSetting}});
        // The spy catches statusText signals emitted during start and the connection that follows.
        QSignalSpy status(&devices, &CallDevices::statusText);
        devices.start(choice);
        ASSERT_EQ(messages.shown().size(), 1) << c.section;
        EXPECT_EQ(messages.shown().first().kind, Messages::Kind::Warning);
        // Only the start of the warning is checked against the device's constant; the rest of the
        // text may vary.
        EXPECT_TRUE(messages.last().startsWith(c.said)) << messages.last().toStdString();
        // The network caller ID starts all the same and says where it stands.
        ASSERT_NE(devices.ncid(), nullptr);
        // Connecting is asynchronous, so the event loop runs for up to five seconds until the
        // client reports Connected.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return devices.ncid()->status() == NcidClient::Status::Connected; }, 5000));
        ASSERT_FALSE(status.isEmpty());
        EXPECT_TRUE(status.last().at(0).toString().startsWith(QStringLiteral("NCID已连接")));
        // Frees the sockets this case's client opened, so none is left pending into the next case.
        while (QTcpSocket* s = ncidServer.nextPendingConnection()) {
            delete s;
        }
    }
    // A setting that names no server is said, not tried.
    messages.clear();
    CallDevices devices(db(), store->folder(), router);
    CallDevices::Choice choice;
    choice.options = StationOptions({{QStringLiteral("NCID服务器"), QStringLiteral("pbx:99999")}});
    devices.start(choice);
    // start rejects the setting before any connection attempt, creates no client and quotes the
    // setting in its message.
    EXPECT_EQ(devices.ncid(), nullptr);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("pbx:99999")));
}

INSTANTIATE_ENGINES(CallRouterTest);
