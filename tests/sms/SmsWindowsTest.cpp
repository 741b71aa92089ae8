// The compose, log and account windows driven end to end: controls filled, buttons clicked, the
// queue and the recorded messages read back.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>

#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "board/ui/Tmain.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "settings/StoreSettings.h"
#include "sms/SenderSwitch.h"
#include "sms/SmsAccount.h"
#include "sms/SmsCompose.h"
#include "sms/SmsQueue.h"
#include "sms/SmsSender.h"
#include "sms/ui/TFduanxin_fasong.h"
#include "sms/ui/TFduanxin_fasong_xiangxi.h"
#include "sms/ui/TFduanxin_zhanghu.h"
#include "tests/sms/TestGateway.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

class SmsWindowsTest : public StoreTest {
  protected:
    void addCustomer(const QString& name, const QString& phone, const QString& code) {
        Query(db(), QStringLiteral("insert into 客户资料 (客户姓名,联系电话,联系地址,手工编码) values "
                                   "(:n,:p,:a,:c)"))
            .bindText(QStringLiteral("n"), name)
            .bindText(QStringLiteral("p"), phone)
            .bindText(QStringLiteral("a"), name + QStringLiteral("路1号"))
            .bindText(QStringLiteral("c"), code)
            .exec();
    }
    QString plain(QWidget* w, const QString& box) {
        return w->findChild<QPlainTextEdit*>(box)->toPlainText();
    }
    void setPlain(QWidget* w, const QString& box, const QString& text) {
        w->findChild<QPlainTextEdit*>(box)->setPlainText(text);
    }
    // The grid row whose column holds the text.
    static int rowOf(DataGrid* grid, const QString& field, const QString& text) {
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->record(r).text(field) == text) {
                return r;
            }
        }
        return -1;
    }
    static void pick(DataGrid* grid, int row) {
        const QModelIndex index = grid->model()->index(row, 0);
        grid->view()->setCurrentIndex(index);
        emit grid->view()->doubleClicked(index);
    }

    MessageRecorder messages;
};

TEST_P(SmsWindowsTest, PickedCustomersGoIntoOneQueueRowInClickOrder) {
    addCustomer(QStringLiteral("张三"), QStringLiteral("13800000001"), QStringLiteral("A1"));
    addCustomer(QStringLiteral("李四"), QStringLiteral("13800000002,13800000003"), QStringLiteral("A2"));
    addCustomer(QStringLiteral("王五"), QStringLiteral("13800000004"), QStringLiteral("A3"));
    TFduanxin_fasong w(db());
    w.show();
    DataGrid* grid = w.customers();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    pick(grid, rowOf(grid, QStringLiteral("客户姓名"), QStringLiteral("王五")));
    pick(grid, rowOf(grid, QStringLiteral("客户姓名"), QStringLiteral("李四")));
    grid->view()->setCurrentIndex(
        grid->model()->index(rowOf(grid, QStringLiteral("客户姓名"), QStringLiteral("张三")), 0));
    click(&w, QStringLiteral(">>"));
    EXPECT_EQ(plain(&w, QStringLiteral("手机号")),
              QStringLiteral("13800000004,13800000002,13800000003,13800000001"));

    w.findChild<QComboBox*>(QStringLiteral("查询字段"))->setCurrentText(QStringLiteral("客户姓名"));
    setPlain(&w, QStringLiteral("短信内容"), QStringLiteral("&=#% 你好€"));
    click(&w, QStringLiteral("发送"));
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_TRUE(messages.last().startsWith(TFduanxin_fasong::kQueued));
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("€")));
    EXPECT_EQ(plain(&w, QStringLiteral("手机号")), QString());
    EXPECT_EQ(plain(&w, QStringLiteral("短信内容")), QString());
    Query q(db(), QStringLiteral("select * from fasongneirong"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("shouji")),
              QStringLiteral("13800000004,13800000002,13800000003,13800000001"));
    EXPECT_EQ(q.text(QStringLiteral("neirong")), QStringLiteral("&=#% 你好€"));
    EXPECT_EQ(q.text(QStringLiteral("xingming")), QStringLiteral("客户姓名"));
    EXPECT_EQ(q.text(QStringLiteral("fssj")), QString());
    EXPECT_FALSE(q.next());
}

TEST_P(SmsWindowsTest, AScheduledTimeMustBeAMoment) {
    TFduanxin_fasong w(db());
    w.show();
    w.findChild<QRadioButton*>(QStringLiteral("定时发送"))->setChecked(true);
    EXPECT_FALSE(w.findChild<QLineEdit*>(QStringLiteral("定时时间"))->isHidden());
    setPlain(&w, QStringLiteral("手机号"), QStringLiteral("13800000001"));
    setPlain(&w, QStringLiteral("短信内容"), QStringLiteral("明早送达"));
    type(&w, QStringLiteral("定时时间"), QStringLiteral("明天早上"));
    click(&w, QStringLiteral("发送"));
    EXPECT_EQ(messages.last(), SmsCompose::kBadTime);
    EXPECT_EQ(countRows(QStringLiteral("fasongneirong")), 0);
    EXPECT_EQ(plain(&w, QStringLiteral("短信内容")), QStringLiteral("明早送达"));
    type(&w, QStringLiteral("定时时间"), QStringLiteral("2026-12-14 8:05:00"));
    click(&w, QStringLiteral("发送"));
    EXPECT_EQ(messages.last(), TFduanxin_fasong::kQueued);
    EXPECT_EQ(countRows(QStringLiteral("fasongneirong where fssj=:t"),
                        {{QStringLiteral("t"), QStringLiteral("2026-12-14 08:05:00")}}),
              1);
}

TEST_P(SmsWindowsTest, TheSearchTakesTheTypedTextAsItStands) {
    addCustomer(QStringLiteral("张三"), QStringLiteral("13800000001"), QStringLiteral("A1"));
    addCustomer(QStringLiteral("张%四"), QStringLiteral("13800000002"), QStringLiteral("A2"));
    addCustomer(QStringLiteral("王五"), QStringLiteral("13800000003"), QStringLiteral("A'3"));
    TFduanxin_fasong w(db());
    w.show();
    struct Case {
        QString field;
        QString text;
        int rows;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("客户姓名"), QStringLiteral("张"), 2},
        {QStringLiteral("客户姓名"), QStringLiteral("%"), 1},
        {QStringLiteral("手工编号"), QStringLiteral("A'3"), 1},
        {QStringLiteral("手工编号"), QStringLiteral("A"), 0},
        {QStringLiteral("联系地址"), QStringLiteral("五路"), 1},
        {QString(), QStringLiteral("张"), 3},
    };
    for (const Case& c : cases) {
        w.findChild<QComboBox*>(QStringLiteral("查询字段"))->setCurrentText(c.field);
        type(&w, QStringLiteral("查询内容"), c.text);
        click(&w, QStringLiteral("查询"));
        EXPECT_EQ(w.customers()->model()->rowCount(), c.rows)
            << c.field.toStdString() << c.text.toStdString();
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(SmsWindowsTest, TheLogDeletesOneRowOrAllAndSaysSoWhenEmpty) {
    for (const QString& t : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}) {
        SmsQueue::add(db(), t, QStringLiteral("13800000001"), QStringLiteral("李四"), QString());
    }
    TFduanxin_fasong_xiangxi w(db());
    w.show();
    ASSERT_EQ(w.grid()->model()->rowCount(), 3);
    w.grid()->view()->setCurrentIndex(w.grid()->model()->index(1, 0));
    click(&w, QStringLiteral("删除"));
    EXPECT_EQ(messages.last(), TFduanxin_fasong_xiangxi::kDeleted);
    EXPECT_EQ(countRows(QStringLiteral("fasongneirong where neirong=:t"),
                        {{QStringLiteral("t"), QStringLiteral("二")}}),
              0);
    EXPECT_EQ(w.grid()->model()->rowCount(), 2);
    click(&w, QStringLiteral("全部删除"));
    EXPECT_EQ(messages.last(), TFduanxin_fasong_xiangxi::kCleared);
    EXPECT_EQ(countRows(QStringLiteral("fasongneirong")), 0);
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    for (const QString& button : {QStringLiteral("删除"), QStringLiteral("全部删除")}) {
        messages.clear();
        click(&w, button);
        EXPECT_EQ(messages.last(), TFduanxin_fasong_xiangxi::kNothing) << button.toStdString();
    }
}

TEST_P(SmsWindowsTest, TheLogSaysWhenAnAccountHasNoGatewayAddress) {
    struct Case {
        bool account;
        QString gateway;
        bool note;
    };
    for (const Case& c :
         {Case{true, QString(), true}, Case{true, QStringLiteral("http://sms.example.com"), false},
          Case{false, QString(), false}}) {
        SmsAccount::remove(db());
        if (c.account) {
            SmsAccount::write(db(), {QStringLiteral("shop"), QStringLiteral("secret")});
        }
        StoreSettings::writeSmsGateway(db(), c.gateway);
        TFduanxin_fasong_xiangxi w(db());
        w.show();
        auto* note = w.findChild<QLabel*>(QStringLiteral("网关提示"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->isVisible(), c.note) << c.gateway.toStdString() << c.account;
    }
}

TEST_P(SmsWindowsTest, TheAccountIsStoredOnlyAfterTheGatewayAcceptsIt) {
    TestGateway gateway;
    QSignalSpy on(&SenderSwitch::hub(), &SenderSwitch::onWanted);
    QSignalSpy off(&SenderSwitch::hub(), &SenderSwitch::offWanted);
    TFduanxin_zhanghu w(db());
    w.show();
    QSignalSpy done(&w.balanceCheck(), &BalanceCheck::done);
    type(&w, QStringLiteral("短信网关"), gateway.base());
    type(&w, QStringLiteral("帐户名"), QStringLiteral("shop"));
    type(&w, QStringLiteral("密码"), QStringLiteral("wrong"));
    click(&w, QStringLiteral("设置帐户"));
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(messages.last(), TFduanxin_zhanghu::kRefused);
    EXPECT_EQ(countRows(QStringLiteral("短信帐户")), 0);
    EXPECT_EQ(on.count(), 0);

    type(&w, QStringLiteral("密码"), QStringLiteral("secret"));
    click(&w, QStringLiteral("设置帐户"));
    // Fields edited while the gateway is asked change nothing: what it accepted is stored.
    type(&w, QStringLiteral("密码"), QStringLiteral("unchecked"));
    type(&w, QStringLiteral("短信网关"), QStringLiteral("http://elsewhere.example"));
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(messages.last(), TFduanxin_zhanghu::kDone);
    EXPECT_EQ(on.count(), 1);
    EXPECT_EQ(SmsAccount::read(db()).password, QStringLiteral("secret"));
    EXPECT_EQ(StoreSettings::read(db()).smsGateway, gateway.base());
    EXPECT_EQ(countRows(QStringLiteral("短信帐户 where 密码=:p"),
                        {{QStringLiteral("p"), QStringLiteral("XrQ_XbQp")}}),
              1);

    QUrl opened;
    {
        // The hook is process-wide: it goes back to what it was for the tests after this one.
        const std::function<void(const QUrl&)> before = SenderSwitch::browser();
        SenderSwitch::browser() = [&opened](const QUrl& url) { opened = url; };
        click(&w, QStringLiteral("查询余额"));
        SenderSwitch::browser() = before;
    }
    EXPECT_EQ(opened.path(), QStringLiteral("/ye.htm"));

    click(&w, QStringLiteral("删除帐户"));
    EXPECT_EQ(countRows(QStringLiteral("短信帐户")), 0);
    EXPECT_EQ(boxText(&w, QStringLiteral("帐户名")), QString());
    EXPECT_EQ(off.count(), 1);
}

INSTANTIATE_ENGINES(SmsWindowsTest);

}  // namespace

namespace {

TEST(SmsWindowsRegistry, TheMenuWindowsAreRegisteredAndTheMainWindowsTimerDrivesTheSender) {
    auto scratch = std::make_unique<TestStore>(Engine::SQLite);
    WindowRegistry windows;
    registerKnownWindows(windows, scratch->db());
    const std::pair<const char*, const char*> expected[] = {
        {"TFduanxin_zhanghu", "短信帐户设置"},
        {"TFduanxin_fasong", "短信发送"},
        {"TFduanxin_fasong_xiangxi", "短信平台发送详细情况"},
    };
    for (const auto& [name, caption] : expected) {
        QWidget* w = windows.window(QString::fromUtf8(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caption));
    }
    // The compose window is a window of its own, not one the main window owns.
    EXPECT_EQ(windows.window(QStringLiteral("TFduanxin_fasong"))->parentWidget(), nullptr);
    auto* main = windows.window<Tmain>(QStringLiteral("Tmain"));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->findChild<SmsSender*>(QStringLiteral("SmsSender")), nullptr);
    // The account dialog's switch starts the timer; its first tick finds no account and the sender
    // stops it again.
    // A short interval: the test waits on ticks, not on seconds.
    main->smsTimer().setInterval(1);
    SenderSwitch::hub().switchOn();
    EXPECT_TRUE(main->smsTimer().isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!main->smsTimer().isActive(), 5000);
    SmsAccount::write(scratch->db(), {QStringLiteral("shop"), QStringLiteral("secret")});
    SenderSwitch::hub().switchOn();
    QTest::qWait(30);
    EXPECT_TRUE(main->smsTimer().isActive());
    SenderSwitch::hub().switchOff();
    EXPECT_FALSE(main->smsTimer().isActive());
}

}  // namespace
