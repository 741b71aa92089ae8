/*
 * Drives the sign-in dialog through its widgets as a user would, against a test store made for
 * each database engine, and checks what every sign-in leaves behind: the dialog's result and
 * visibility, the messages shown, the process-wide sign-in state, stored rows, and the main window
 * built through the window registry. Before each test, TloginFlow resets the sign-in state and
 * builds a fresh registry with the known windows registered, so no operator or window carries over
 * between tests. Tests that sign in a second time repeat that reset themselves. Controls are found
 * by object name, and the main window counts as made only once the registry reports it created.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "board/ui/Tmain.h"
#include "callin/ModemCallerId.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "settings/StationSettings.h"
#include "signin/Operators.h"
#include "signin/ui/Tlogin.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using lanze::test::TestStore;
using Place = Command::Place;

class TloginFlow : public lanze::test::StoreTest {
  protected:
    // The base SetUp may skip the test when its engine cannot be used; returning at once keeps the
    // fixture from touching a store that was never opened.
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // signInState() is shared by the whole process; a default state means operatorName starts
        // empty, which the refusal tests check to prove nothing was filled.
        signInState() = SignInState{};
        windows = std::make_unique<WindowRegistry>();
        registerKnownWindows(*windows, db());
    }
    // The dialog goes before the registry because Tlogin is built with a reference to *windows.
    void TearDown() override {
        login.reset();
        windows.reset();
    }
    // Station settings are written into the store folder, so they only take effect on a dialog
    // opened afterwards with open().
    void setting(const QString& section, const QString& value) {
        ASSERT_TRUE(StationSettings(store->folder()).write(section, value));
    }
    // Makes and shows the dialog as the program does.
    Tlogin& open() {
        // Each call replaces any earlier dialog; passing the store folder lets the new one read
        // the station settings and the stored serial port.
        login = std::make_unique<Tlogin>(db(), *windows, store->folder());
        login->show();
        return *login;
    }
    template <typename T>
    T* control(const char* name) {
        T* w = login->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Fills both fields and clicks the button, the same sign-in path that pressing Enter in the
    // password box takes in the first test.
    void signIn(const QString& user, const QString& password) {
        control<QComboBox>("userBox")->setCurrentText(user);
        control<QLineEdit>("passwordEdit")->setText(password);
        control<QPushButton>("signInButton")->click();
    }
    // isCreated is asked first, so a main window that was never made reads as null instead of
    // being requested from the registry.
    Tmain* mainWindow() {
        return windows->isCreated(QStringLiteral("Tmain")) ? windows->window<Tmain>(QStringLiteral("Tmain"))
                                                           : nullptr;
    }
    // A command can have several carriers under one place and caption; only the first one's
    // enabled property decides, and an empty list both fails the test and yields false.
    bool enabled(Place place, const QString& caption) {
        const auto carriers = mainWindow()->commands({place, caption});
        EXPECT_FALSE(carriers.isEmpty()) << caption.toStdString();
        return !carriers.isEmpty() && carriers.first()->property("enabled").toBool();
    }
    // Reads one column from the first row only; a query with no rows records a failure.
    QString one(const QString& sql, const QString& column) {
        Query q(db(), sql);
        EXPECT_TRUE(q.first());
        return q.text(column);
    }

    // Collects every message text shown during the test; tests compare the whole list, so any
    // extra message fails them.
    MessageRecorder messages;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<Tlogin> login;
};

TEST_P(TloginFlow, AdminWithTheInitialPasswordReachesTheMainWindow) {
    // A deletion-log row inserted with only its number gives the sign-in fix-ups a row to fill;
    // its deleter column is checked after sign-in.
    Query::run(db(), QStringLiteral("insert into 订单删除日志 (单据编号) values ('202612110001')"));
    Tlogin& dialog = open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("用户登陆"));
    EXPECT_EQ(control<QComboBox>("userBox")->currentText(), QStringLiteral("admin"));
    // With no station settings written, the default admin user and the initial password hint are
    // shown.
    EXPECT_TRUE(control<QLabel>("initialPasswordLabel")->text().contains(QStringLiteral("123456")));
    EXPECT_FALSE(control<QCheckBox>("serialCheck")->isChecked());
    // The port box stays hidden while the serial box is unticked.
    EXPECT_FALSE(control<QComboBox>("portBox")->isVisible());

    control<QLineEdit>("passwordEdit")->setText(QStringLiteral("123456"));
    // Enter in the password box signs in.
    emit control<QLineEdit>("passwordEdit")->returnPressed();

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(mainWindow()->isVisible());
    // A successful sign-in leaves the button enabled; only a main window that cannot be made
    // disables it.
    EXPECT_TRUE(control<QPushButton>("signInButton")->isEnabled());

    const SignInState& state = signInState();
    EXPECT_EQ(state.operatorName, QStringLiteral("admin"));
    EXPECT_EQ(state.operatorRole, QStringLiteral("管理员"));
    // The initial admin's ninth rights string holds 31 '1' flags.
    EXPECT_EQ(state.rights[8], QString(31, QLatin1Char('1')));
    EXPECT_EQ(state.callerIdMode, QStringLiteral("无来电登陆"));
    EXPECT_EQ(state.storeName, QStringLiteral("岚泽家政"));
    EXPECT_EQ(state.setting(QStringLiteral("默认送餐分钟")), QStringLiteral("30"));
    EXPECT_EQ(state.setting(QStringLiteral("钱箱端口")), QStringLiteral("LPT1"));
    EXPECT_EQ(state.skinEnabled, QStringLiteral("是"));
    // With no serial device ticked, the serial-port row stores 0.
    EXPECT_EQ(one(QStringLiteral("select * from 串口编号"), QStringLiteral("编号")), QStringLiteral("0"));
    // The sign-in fix-ups ran.
    EXPECT_EQ(one(QStringLiteral("select * from 订单删除日志"), QStringLiteral("删除人")),
              QStringLiteral("老记录"));
    EXPECT_TRUE(mainWindow()->helpMenuVisible());
    // The admin's flags enable the system-settings menu item.
    EXPECT_TRUE(enabled(Place::MenuItem, QStringLiteral("系统设置")));
}

TEST_P(TloginFlow, AWrongPasswordKeepsTheDialogAndMakesNoMainWindow) {
    Tlogin& dialog = open();
    signIn(QStringLiteral("admin"), QStringLiteral("654321"));
    // A wrong password gives exactly one message, the no-access text, and nothing else.
    EXPECT_EQ(messages.texts(), QStringList{SignIn::kNoAccess});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(control<QPushButton>("signInButton")->isEnabled());
    // The typed password stays in the box, and the sign-in state stays empty.
    EXPECT_EQ(control<QLineEdit>("passwordEdit")->text(), QStringLiteral("654321"));
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(signInState().operatorName.isEmpty());

    messages.clear();
    // A user and password made of quote characters and a comparison are refused with the same
    // message as any wrong pair.
    signIn(QStringLiteral("' or '1'='1"), QStringLiteral("' or '1'='1"));
    EXPECT_EQ(messages.texts(), QStringList{SignIn::kNoAccess});
}

TEST_P(TloginFlow, DeviceChecksRefuseBeforeAnythingIsWritten) {
    open();
    control<QCheckBox>("serialCheck")->setChecked(true);
    // Each case pairs a device type and a port with the one message that must refuse it.
    struct Case {
        const char* type;
        const char* port;
        QString message;
    } cases[] = {
        {"一路", "5", SignIn::kBoxPortRange},
        {"八路", "1", SignIn::kBadDeviceType},
        {"", "1", SignIn::kBadDeviceType},
        {"MODEM", "", SignIn::kChoosePort},
    };
    // Every case signs in with correct credentials, so only the device check can refuse; the loop
    // end shows that none of the four wrote the port row or made a main window.
    for (const auto& c : cases) {
        messages.clear();
        control<QComboBox>("deviceTypeBox")->setCurrentText(QString::fromUtf8(c.type));
        control<QComboBox>("portBox")->setCurrentText(QString::fromUtf8(c.port));
        signIn(QStringLiteral("admin"), QStringLiteral("123456"));
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.type << c.port;
        EXPECT_TRUE(control<QPushButton>("signInButton")->isEnabled());
    }
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(one(QStringLiteral("select * from 串口编号"), QStringLiteral("编号")), QStringLiteral("0"));
}

TEST_P(TloginFlow, AModemOnPortEightIsStoredAndShownAtTheNextStart) {
    open();
    control<QCheckBox>("serialCheck")->setChecked(true);
    // Ticking the serial box shows the port box.
    EXPECT_TRUE(control<QComboBox>("portBox")->isVisible());
    control<QComboBox>("deviceTypeBox")->setCurrentText(QStringLiteral("MODEM"));
    control<QComboBox>("portBox")->setCurrentText(QStringLiteral("8"));
    signIn(QStringLiteral("admin"), QStringLiteral("123456"));
    // The sign-in says nothing; the modem it starts may say that this machine has none on that port.
    for (const QString& text : messages.texts()) {
        EXPECT_EQ(text, ModemCallerId::kPortMissing);
    }
    // A ticked modem switches the sign-in state to the caller-id mode and records the device and
    // port number.
    EXPECT_EQ(signInState().callerIdMode, QStringLiteral("来电登陆"));
    EXPECT_EQ(signInState().callerIdDevice, QStringLiteral("MODEM"));
    EXPECT_EQ(signInState().serialPort, 8);
    // The chosen port is stored in the serial-port row, so the next start can read it back.
    EXPECT_EQ(one(QStringLiteral("select * from 串口编号"), QStringLiteral("编号")), QStringLiteral("8"));

    // The next start shows the stored port ticked; unticking it there stores 0.
    windows = std::make_unique<WindowRegistry>();
    // A new registry stands for the next program start; open() then builds a new dialog, which
    // shows the stored port 8 already ticked.
    registerKnownWindows(*windows, db());
    open();
    EXPECT_TRUE(control<QCheckBox>("serialCheck")->isChecked());
    EXPECT_EQ(control<QComboBox>("portBox")->currentText(), QStringLiteral("8"));
    control<QCheckBox>("serialCheck")->setChecked(false);
    EXPECT_FALSE(control<QComboBox>("portBox")->isVisible());
    signIn(QStringLiteral("admin"), QStringLiteral("123456"));
    // Unticking the box at that start stores 0 again and turns the caller-id mode off.
    EXPECT_EQ(one(QStringLiteral("select * from 串口编号"), QStringLiteral("编号")), QStringLiteral("0"));
    EXPECT_EQ(signInState().callerIdMode, QStringLiteral("无来电登陆"));
}

TEST_P(TloginFlow, TheTwoDeviceOptionsExcludeEachOther) {
    open();
    auto* serial = control<QCheckBox>("serialCheck");
    auto* recording = control<QCheckBox>("recordingCheck");
    // Ticking the recording box clears the serial box and hides its port box, while the model box
    // appears.
    serial->setChecked(true);
    recording->setChecked(true);
    EXPECT_FALSE(serial->isChecked());
    EXPECT_FALSE(control<QComboBox>("portBox")->isVisible());
    EXPECT_TRUE(control<QComboBox>("modelBox")->isVisible());
    // The reverse holds too: ticking serial clears recording and hides its lines box.
    serial->setChecked(true);
    EXPECT_FALSE(recording->isChecked());
    EXPECT_FALSE(control<QComboBox>("linesBox")->isVisible());
}

TEST_P(TloginFlow, StationSettingsShapeTheDialogAndTheMainWindow) {
    setting(QStringLiteral("版本语言"), QStringLiteral("英语"));
    // An empty value is written for the company short-name section.
    setting(QStringLiteral("公司简称"), QString());
    setting(QStringLiteral("是否需要发货功能"), QStringLiteral("不需要"));
    setting(QStringLiteral("默认送餐分钟"), QStringLiteral("45"));
    Tlogin& dialog = open();
    // Under these settings the title and every label and button below take the English texts
    // checked here.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vovorada Vevadode 2010"));
    EXPECT_EQ(control<QLabel>("userLabel")->text(), QStringLiteral("Login"));
    EXPECT_EQ(control<QLabel>("passwordLabel")->text(), QStringLiteral("Password"));
    EXPECT_EQ(control<QLabel>("initialPasswordLabel")->text(), QStringLiteral("Initial Password:123456"));
    EXPECT_EQ(control<QCheckBox>("serialCheck")->text(), QStringLiteral("Serial device"));
    EXPECT_EQ(control<QCheckBox>("recordingCheck")->text(), QStringLiteral("Usb device"));
    EXPECT_EQ(control<QPushButton>("signInButton")->text(), QStringLiteral("Sign In"));
    EXPECT_EQ(control<QPushButton>("quitButton")->text(), QStringLiteral("Cancel"));

    // The same settings reach the main window: the delivery-minutes setting written above is read
    // back from the sign-in state.
    signIn(QStringLiteral("admin"), QStringLiteral("123456"));
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(signInState().setting(QStringLiteral("默认送餐分钟")), QStringLiteral("45"));
    EXPECT_FALSE(mainWindow()->helpMenuVisible());
    // Each command is checked through its first carrier's visible property; all three are hidden
    // under these settings.
    for (const Command& c : {Command{Place::ToolButton, QStringLiteral("单一派工")},
                             Command{Place::ToolButton, QStringLiteral("成批派工")},
                             Command{Place::ContextItem, QStringLiteral("单一派工")}}) {
        EXPECT_FALSE(mainWindow()->commands(c).first()->property("visible").toBool())
            << c.caption.toStdString();
    }
    // The settings also hide one filter radio button on the main window and keep the other shown.
    EXPECT_TRUE(mainWindow()->findChild<QRadioButton*>(QStringLiteral("未派工未交款"))->isHidden());
    EXPECT_FALSE(mainWindow()->findChild<QRadioButton*>(QStringLiteral("已派工未收款"))->isHidden());
}

TEST_P(TloginFlow, TheFlagsNotTheRoleDecideOverTheCommands) {
    // An operator whose Right1 grants 服务项目 only.
    ASSERT_TRUE(
        Operators(db())
            .add(QStringLiteral("li"), QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("操作员"))
            .done());
    // Only the first of li's Right1 flags is set, so only that command may be enabled, whatever
    // the role.
    Query::run(db(), QStringLiteral("update 登陆 set right1='1000000' where 用户='li'"));
    // An administrator without the first flag of Right4.
    Query::run(db(), QStringLiteral("update 登陆 set right4='011111' where 用户='admin'"));

    open();
    signIn(QStringLiteral("li"), QStringLiteral("p"));
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(enabled(Place::MenuItem, QStringLiteral("服务项目")));
    EXPECT_FALSE(enabled(Place::MenuItem, QStringLiteral("客户管理")));
    EXPECT_FALSE(enabled(Place::ToolButton, QStringLiteral("订单开单F1")));
    EXPECT_FALSE(enabled(Place::MenuItem, QStringLiteral("权限管理")));

    // The second sign-in needs a clean state and registry, as a new program start would.
    signInState() = SignInState{};
    windows = std::make_unique<WindowRegistry>();
    registerKnownWindows(*windows, db());
    open();
    signIn(QStringLiteral("admin"), QStringLiteral("123456"));
    ASSERT_NE(mainWindow(), nullptr);
    // All three carriers of the system-settings commands follow that cleared flag, while 权限管理
    // stays enabled for admin.
    EXPECT_FALSE(enabled(Place::MenuItem, QStringLiteral("系统设置")));
    EXPECT_FALSE(enabled(Place::ToolButton, QStringLiteral("系统设置")));
    EXPECT_FALSE(enabled(Place::Button, QStringLiteral("系统功能设置")));
    EXPECT_TRUE(enabled(Place::MenuItem, QStringLiteral("权限管理")));
}

TEST_P(TloginFlow, AMainWindowThatCannotBeMadeLeavesOnlyQuitting) {
    windows = std::make_unique<WindowRegistry>();
    // The main-window factory throws, so the sign-in reaches window creation and fails there.
    windows->add(QStringLiteral("Tmain"), [](QWidget*) -> QWidget* { throw std::runtime_error("打印驱动"); });
    Tlogin& dialog = open();
    signIn(QStringLiteral("admin"), QStringLiteral("123456"));
    // The message is kWindowsFailed with the exception's text appended.
    EXPECT_EQ(messages.texts(), QStringList{SignIn::kWindowsFailed + QStringLiteral("打印驱动")});
    // The disabled sign-in button leaves quitting as the only way out of the dialog.
    EXPECT_FALSE(control<QPushButton>("signInButton")->isEnabled());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The sign-in state stays empty even though the credentials were right.
    EXPECT_TRUE(signInState().operatorName.isEmpty());
}

// Runs every TloginFlow test once for each database engine the test support provides.
INSTANTIATE_ENGINES(TloginFlow);
