#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "board/ui/Tmain.h"
#include "callin/CallDevices.h"
#include "callin/CallRouter.h"
#include "callin/CallerIdBoxPoller.h"
#include "callin/SimulatedCallerIdBox.h"
#include "core/Messages.h"
#include "core/store/SkinFile.h"
#include "orders/ui/OrderWindowOpener.h"
#include "settings/StationSettings.h"
#include "tests/orders/OrderFixture.h"

using namespace lanze;
using namespace lanze::test;

namespace {

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The main window as the program registers it, signed in with a two-line caller-ID box, the NCID client
// and the HTTP endpoint: every call reaches the one list of call windows.
class CallRoutingTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        if (IsSkipped()) {
            return;  // no server for this engine
        }
        SkinFile::ensure(store->folder());
        ASSERT_TRUE(ncidServer.listen(QHostAddress::LocalHost));
        httpPort = freePort();
        signInState() = SignInState{};
        SignInState& state = signInState();
        state.station = StationSettings(store->folder()).readAll();
        state.station[QStringLiteral("NCID服务器")] =
            QStringLiteral("127.0.0.1:%1").arg(ncidServer.serverPort());
        state.station[QStringLiteral("网络来电端口")] = QString::number(httpPort);
        state.callerIdMode = QStringLiteral("来电登陆");
        state.callerIdDevice = QStringLiteral("二路");
        state.serialPort = 1;
        for (QString& r : state.rights) {
            r = QString(31, QLatin1Char('1'));
        }
        windows = std::make_unique<WindowRegistry>();
        registerKnownWindows(*windows, db());
        main = windows->window<Tmain>(WindowRegistry::kMainWindow);
        main->setStoreDir(store->folder());
        opener = main->findChild<OrderWindowOpener*>(QStringLiteral("OrderWindowOpener"));
        router = main->findChild<CallRouter*>(QStringLiteral("CallRouter"));
        devices = main->findChild<CallDevices*>(QStringLiteral("CallDevices"));
        auto simulated = std::make_unique<SimulatedCallerIdBox>(2);
        box = simulated.get();
        devices->useCallerIdBox(std::move(simulated));
    }
    void TearDown() override {
        if (windows) {
            delete windows->window(WindowRegistry::kMainWindow);
            windows.reset();
        }
        signInState() = SignInState{};
    }

    QString row(qint64 id, const QString& field) {
        Query q(db(), QStringLiteral("select * from 来电历史记录表 where 编号=:编号"));
        q.bindInteger(QStringLiteral("编号"), id);
        return q.first() ? q.text(field) : QStringLiteral("<none>");
    }
    void post(const QByteArray& target) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, httpPort);
        ASSERT_TRUE(s.waitForConnected(5000));
        s.write("POST " + target + " HTTP/1.1\r\nHost: pbx\r\nContent-Length: 0\r\n\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.bytesAvailable() > 0; }, 5000));
        lastAnswer = s.readAll();
    }

    MessageRecorder messages;
    QTcpServer ncidServer;
    quint16 httpPort = 0;
    QByteArray lastAnswer;
    std::unique_ptr<WindowRegistry> windows;
    Tmain* main = nullptr;
    OrderWindowOpener* opener = nullptr;
    CallRouter* router = nullptr;
    CallDevices* devices = nullptr;
    SimulatedCallerIdBox* box = nullptr;
};

TEST_P(CallRoutingTest, EveryCallOpensOneWindowPerNumberAndItsRowFollowsTheWindow) {
    addCustomer({QStringLiteral("张三"), QStringLiteral("13911112222"), QStringLiteral("人民路1号")});
    ASSERT_NE(router, nullptr);
    ASSERT_NE(devices, nullptr);
    main->show();
    ASSERT_NE(devices->callerIdBoxPoller(), nullptr);

    // The box reports the trunk's 0; the window is the number's, the customer filled in, the row written.
    box->ring(0, QStringLiteral("013911112222"));
    devices->callerIdBoxPoller()->poll();
    ASSERT_EQ(opener->windows().size(), 1);
    Txiaoshou2* zhang = opener->find(QStringLiteral("a13911112222"));
    ASSERT_NE(zhang, nullptr);
    EXPECT_TRUE(zhang->windowTitle().startsWith(QStringLiteral("串口来电：13911112222")));
    EXPECT_EQ(zhang->draft().customer.name, QStringLiteral("张三"));
    ASSERT_TRUE(zhang->request().historyId);
    const qint64 zhangRow = *zhang->request().historyId;
    EXPECT_EQ(row(zhangRow, QStringLiteral("客户名称")), QStringLiteral("张三"));
    EXPECT_EQ(row(zhangRow, QStringLiteral("联系地址")), QStringLiteral("人民路1号"));

    // The same number on the other line while the window is open: nothing new.
    box->ring(1, QStringLiteral("013911112222"));
    devices->callerIdBoxPoller()->poll();
    EXPECT_EQ(opener->windows().size(), 1);
    EXPECT_EQ(countRows(QStringLiteral("来电历史记录表")), 1);

    // Typed with its 0 into the quick-order box: the zero goes, the box's window comes to the front.
    auto* phone = main->findChild<QLineEdit*>(QStringLiteral("phoneNumber"));
    phone->setText(QStringLiteral("013911112222"));
    QTest::keyClick(phone, Qt::Key_Return);
    EXPECT_EQ(opener->windows().size(), 1);
    EXPECT_EQ(phone->text(), QStringLiteral("13911112222"));
    // A manual code of the same characters is another window, with no call row.
    auto* code = main->findChild<QLineEdit*>(QStringLiteral("manualCode"));
    code->setText(QStringLiteral("13911112222"));
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_EQ(opener->windows().size(), 2);
    EXPECT_FALSE(opener->find(QStringLiteral("asg13911112222"))->request().historyId);

    // The modem keeps the 0: a window of its own.
    router->fromModem(QStringLiteral("013911112222"));
    Txiaoshou2* modem = opener->find(QStringLiteral("a013911112222"));
    ASSERT_NE(modem, nullptr);
    EXPECT_TRUE(modem->windowTitle().startsWith(QStringLiteral("来电MODEM：013911112222")));
    ASSERT_TRUE(modem->request().historyId);
    const qint64 modemRow = *modem->request().historyId;
    EXPECT_EQ(row(modemRow, QStringLiteral("客户编号")), QStringLiteral("无"));

    // NCID: the status bar says the server is there, and its call opens the number's window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ncidServer.hasPendingConnections(); }, 5000));
    QTcpSocket* ncid = ncidServer.nextPendingConnection();
    ncid->write(
        "200 Server: ncidd\r\nCID: *DATE*12122026*TIME*1405*LINE*-*NMBR*13800138000*MESG*NONE*NAME*X*\r\n");
    ncid->flush();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return opener->find(QStringLiteral("a13800138000")) != nullptr; }, 5000));
    EXPECT_TRUE(opener->find(QStringLiteral("a13800138000"))
                    ->windowTitle()
                    .startsWith(QStringLiteral("网络来电：13800138000")));
    EXPECT_TRUE(main->callerIdStatus().startsWith(QStringLiteral("NCID已连接")));

    // HTTP: a call from the PBX opens its window; what is no number opens nothing.
    post("/call?number=010-8888-6666");
    EXPECT_TRUE(lastAnswer.startsWith("HTTP/1.1 200")) << lastAnswer.constData();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return opener->find(QStringLiteral("a01088886666")) != nullptr; }, 5000));
    EXPECT_TRUE(opener->find(QStringLiteral("a01088886666"))->request().historyId);
    const int open = int(opener->windows().size());
    post("/call?number=hello");
    EXPECT_TRUE(lastAnswer.startsWith("HTTP/1.1 400")) << lastAnswer.constData();
    QTest::qWait(20);
    EXPECT_EQ(opener->windows().size(), open);
    EXPECT_EQ(countRows(QStringLiteral("来电历史记录表")), 4);

    // Two windows shown in the same second each finish their own row when they close.
    Query(db(), QStringLiteral("update 来电历史记录表 set 来电时间=:t"))
        .bindDateTime(QStringLiteral("t"), QDateTime(QDate::currentDate(), QTime(12, 0, 0)))
        .exec();
    ASSERT_TRUE(
        router->attachRecording(QStringLiteral("013911112222"), QStringLiteral("录音文件/zhang.wav")));
    zhang->close();
    QTest::qWait(10);
    EXPECT_EQ(row(zhangRow, QStringLiteral("录音文件")), QStringLiteral("录音文件/zhang.wav"));
    EXPECT_TRUE(row(modemRow, QStringLiteral("录音文件")).isEmpty());
    ASSERT_TRUE(router->attachRecording(QStringLiteral("13911112222"), QString()) == false);
    modem->setRecordingFile(QStringLiteral("录音文件/modem.wav"));
    modem->close();
    QTest::qWait(10);
    EXPECT_EQ(row(modemRow, QStringLiteral("录音文件")), QStringLiteral("录音文件/modem.wav"));
    EXPECT_EQ(row(zhangRow, QStringLiteral("录音文件")), QStringLiteral("录音文件/zhang.wav"));
    EXPECT_EQ(row(zhangRow, QStringLiteral("处理结果")), QStringLiteral("直接关闭"));

    // Closed, the number rings again: a new window and a new row.
    box->ring(0, QStringLiteral("013911112222"));
    devices->callerIdBoxPoller()->poll();
    ASSERT_NE(opener->find(QStringLiteral("a13911112222")), nullptr);
    EXPECT_EQ(countRows(QStringLiteral("来电历史记录表")), 5);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
}

INSTANTIATE_ENGINES(CallRoutingTest);

}  // namespace
