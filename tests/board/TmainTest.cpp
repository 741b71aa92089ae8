/*
 * Drives the main window Tmain end to end as a widget test. The TmainWindow fixture builds a
 * SQLite TestStore, a WindowRegistry whose order windows are StandInWindow recorders, and a
 * sign-in state with all rights granted; each test then creates and shows Tmain and works its
 * keys, buttons, menu entries and tool buttons. Results are read from the shared MessageRecorder,
 * from which registry windows were created and shown, from the board and dine-in GridModels, and
 * from rows queried back out of the store. Rights and station settings must be put into
 * signInState before make() or shown(), and applyRights() has to run again after any later change
 * to them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowRegistry.h"
#include "board/MainCommands.h"
#include "board/OrdersChanged.h"
#include "board/StoreChangeWatcher.h"
#include "board/ui/BoardFilterPanel.h"
#include "board/ui/ItemChartPage.h"
#include "board/ui/OrderListPage.h"
#include "board/ui/Tmain.h"
#include "board/ui/TodayPanel.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/devices/CashDrawer.h"
#include "core/grid/GridModel.h"
#include "core/report/print/ReportPrinting.h"
#include "core/store/SkinFile.h"
#include "core/ui/DataGrid.h"
#include "orders/ui/Txiaoshou.h"
#include "settings/StationOptions.h"
#include "settings/StationSettings.h"
#include "settlement/ui/CollectionWindow.h"
#include "settlement/ui/Tfahuo.h"
#include "signin/SignIn.h"
#include "tests/board/OrderFixture.h"
#include "tests/board/StandInWindow.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {
// One rights string made of 31 '1' characters; resetState copies it into each entry of
// signInState().rights, and tests then set single characters to '0' to refuse one permission at a
// time.
const QString kAllGranted = QString(31, QLatin1Char('1'));

// Reads the whole file as UTF-8, or gives an empty string when it cannot be opened, so comparing
// it with the application style sheet only passes when the skin file exists and was actually
// loaded.
QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

// Fixture shared by the tests below: store, registry and Tmain are held in unique_ptrs so single
// tests can rebuild the main window (main.reset() then shown()) to imitate a restart against the
// same store.
class TmainWindow : public testing::Test {
  protected:
    // The store comes first because the skin file, the station settings and the later windows all
    // live in its folder; resetState runs last because it reads the settings from that folder.
    void SetUp() override {
        store = std::make_unique<TestStore>(Engine::SQLite);
        windows = std::make_unique<WindowRegistry>();
        // Windows other issues build: stand-ins that record that they were opened.
        for (const char* name : {"Txiaoshou", "Txiaoshou_tangshi", "Txiaoshou_tiaoma"}) {
            // Each factory builds a fresh StandInWindow as a top-level window under the given
            // parent; the registry creates it only when a command first asks for it, which is what
            // isCreated and opened() report.
            windows->add(QString::fromUtf8(name), [](QWidget* parent) { return new StandInWindow(parent); });
        }
        // The birthday window is a plain QWidget, so only whether it was created and shown can be
        // checked.
        windows->add(QStringLiteral("TFjingri_shengri"),
                     [](QWidget* parent) { return new QWidget(parent, Qt::Window); });
        SkinFile::ensure(store->folder());
        resetState();
    }
    // Tmain was built over *windows, so it is destroyed before the registry; the skin is switched
    // off so the next test starts with an empty application style sheet.
    void TearDown() override {
        main.reset();
        windows.reset();
        Skin::switchOff();
    }
    // Replaces the global sign-in state wholesale, reloads the station section from the store's
    // settings file, then grants every right; tests that refuse rights one by one call it between
    // cases so that only one refusal is in force.
    void resetState() {
        signInState() = SignInState{};
        signInState().station = StationSettings(store->folder()).readAll();
        for (QString& r : signInState().rights) {
            r = kAllGranted;
        }
    }
    // Writes the value both to the station settings file and to the in-memory copy in signInState,
    // so a window built afterwards and code reading either source agree; the ASSERT only leaves
    // this helper, so callers keep running after a failed write.
    void setting(const QString& section, const QString& value) {
        ASSERT_TRUE(StationSettings(store->folder()).write(section, value));
        signInState().station.insert(section, value);
    }
    // Replaces any earlier Tmain, destroying it; applyRights reads signInState at this moment,
    // which is why rights changed later need another applyRights call on the window.
    Tmain& make() {
        main = std::make_unique<Tmain>(store->db(), *windows);
        main->setStoreDir(store->folder());
        main->applyRights();
        return *main;
    }
    // Reuses the existing window when there is one; the window is activated and waited for because
    // the key tests send keys to its children, and a failed wait is recorded without stopping the
    // test.
    Tmain& shown() {
        if (!main) {
            make();
        }
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }
    // True only when the registry has created the window and it is currently visible; a window
    // hidden by closeOpened counts as not opened, which lets one test open the same window several
    // times.
    bool opened(const char* name) {
        return windows->isCreated(QString::fromUtf8(name)) &&
               windows->window(QString::fromUtf8(name))->isVisible();
    }
    // Hides rather than destroys, so a later open reuses the same StandInWindow object with the
    // counters and lists it has gathered.
    void closeOpened() {
        for (const char* name : {"Txiaoshou", "Txiaoshou_tangshi", "Txiaoshou_tiaoma"}) {
            if (windows->isCreated(QString::fromUtf8(name))) {
                windows->window(QString::fromUtf8(name))->hide();
            }
        }
    }
    Database& db() { return store->db(); }

    // The code under test shows its messages and asks its questions through this recorder:
    // texts(), shown() and last() read what was said, and answerNext supplies the reply to the
    // next question.
    MessageRecorder messages;
    // Members are destroyed in reverse order, main before windows before store, which matches the
    // order TearDown uses.
    std::unique_ptr<TestStore> store;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<Tmain> main;
};

TEST_F(TmainWindow, FunctionKeysOpenTheOrderWindowsFromAFocusedInputBox) {
    Tmain& w = shown();
    auto* phone = w.findChild<QLineEdit*>(QStringLiteral("phoneNumber"));
    ASSERT_NE(phone, nullptr);
    // Each key and the registry name of the window it must open.
    struct Case {
        Qt::Key key;
        const char* window;
    } cases[] = {
        {Qt::Key_F2, "Txiaoshou_tangshi"}, {Qt::Key_F3, "Txiaoshou_tiaoma"}, {Qt::Key_F1, "Txiaoshou"}};
    for (const Case& c : cases) {
        // Focus is given back and checked each round so the key goes to the phone box and not to
        // the window opened in the round before.
        phone->setFocus();
        ASSERT_TRUE(phone->hasFocus());
        QTest::keyClick(phone, c.key);
        EXPECT_TRUE(opened(c.window)) << c.window;
        // preparedForNew counts prepareNewOrder calls, so 1 means the window was prepared for a
        // new order exactly once rather than handed an existing one.
        EXPECT_EQ(windows->window<StandInWindow>(QString::fromUtf8(c.window))->preparedForNew, 1) << c.window;
        // An empty box shows the key was taken as a command and never typed as text.
        EXPECT_EQ(phone->text(), QString());  // the key did not reach the box
        closeOpened();
    }

    // F1 runs 销售开单 and nothing else: without the right, the key does nothing.
    signInState().rights[1] = QStringLiteral("0") + kAllGranted.mid(1);
    // Only the first character of the second rights string is cleared; applyRights carries the
    // refusal onto the window already shown.
    w.applyRights();
    phone->setFocus();
    QTest::keyClick(phone, Qt::Key_F1);
    // Txiaoshou was hidden at the end of its round, so staying unopened means F1 did nothing at
    // all.
    EXPECT_FALSE(opened("Txiaoshou"));
    // F2 is governed by no right.
    QTest::keyClick(phone, Qt::Key_F2);
    EXPECT_TRUE(opened("Txiaoshou_tangshi"));
}

// Refuses the permissions of Permissions::table one at a time and checks that exactly the commands
// governed by the refused one are disabled, on every carrier they have.
TEST_F(TmainWindow, EachRightDisablesExactlyTheCommandsItGoverns) {
    Tmain& w = make();
    const QList<MainCommand>& all = MainCommands::all();
    // expectedEnabled maps a command to whether it should be enabled; "enabled" is read as a
    // property because carriers may be QActions or widgets, and a command without any carrier
    // fails outright.
    auto check = [&](auto expectedEnabled, const std::string& why) {
        for (const MainCommand& c : all) {
            const QList<QObject*> carriers = w.carriers(c);
            ASSERT_FALSE(carriers.isEmpty()) << c.caption.toStdString();
            for (QObject* o : carriers) {
                EXPECT_EQ(o->property("enabled").toBool(), expectedEnabled(c))
                    << why << ": " << c.caption.toStdString();
            }
        }
    };
    // Entry string and position are 1-based, hence the -1 on both: string 2, position 5 clears
    // rights[1][4], all else left granted by resetState.
    for (const Permissions::Entry& e : Permissions::table()) {
        resetState();
        signInState().rights[e.string - 1][e.position - 1] = QLatin1Char('0');
        w.applyRights();
        // A command stays enabled unless the refused permission is the one governing it; commands
        // governed by none stay enabled for each refusal.
        check([&](const MainCommand& c) { return MainCommands::governingPermission(c) != e.permission; },
              e.name.toStdString() + " refused");
    }
    // A new operator: every governed command off, the others on.
    for (QString& r : signInState().rights) {
        // All 31 characters '0' in each rights string, as for an operator with no right at all.
        r = QString(31, QLatin1Char('0'));
    }
    w.applyRights();
    // Only commands that no permission governs may remain enabled.
    check([](const MainCommand& c) { return !MainCommands::governingPermission(c).has_value(); },
          "new operator");
    // The dine-in list's entries follow the board's.
    EXPECT_EQ(MainCommands::governingPermission(
                  *MainCommands::find(CommandPlace::DineInContext, MainAction::DeleteOrder)),
              Permission::DeleteOrder);
}

// Runs once with the skin on and once with it off; the first close is answered no and must change
// nothing, the second answered yes must close.
TEST_F(TmainWindow, ClosingAsksFirstAndCancelLeavesTheSkinAsItWas) {
    for (const char* skin : {"是", "否"}) {
        // skinEnabled is set to match before switching, since the window's own logic reads this
        // flag.
        signInState().skinEnabled = QString::fromUtf8(skin);
        if (signInState().skinEnabled == QStringLiteral("是")) {
            Skin::switchOn(SkinFile::path(store->folder()));
        } else {
            Skin::switchOff();
        }
        // A new Tmain is made in each round because the previous round ends with main.reset().
        Tmain& w = shown();
        messages.clear();
        messages.answerNext(false);
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("确实要退出吗？")});
        // The style sheet is empty exactly when the skin is off, so a cancelled close neither
        // applied nor removed the skin.
        EXPECT_EQ(qApp->styleSheet().isEmpty(), signInState().skinEnabled == QStringLiteral("否")) << skin;

        messages.answerNext(true);
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(w.isVisible());
        main.reset();
    }
}

// The skin button is found by object name; each click flips the 换肤 station setting between 否 and
// 是, updates signInState, flips the button's caption and removes or reloads the style sheet.
TEST_F(TmainWindow, SkinToggleWritesTheStationSettingAndSwitchesTheSkin) {
    Tmain& w = shown();
    auto* button = w.findChild<QPushButton*>(QStringLiteral("取消换肤"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("取消换肤"));

    button->click();
    EXPECT_EQ(StationSettings(store->folder()).read(QStringLiteral("换肤")), QStringLiteral("否"));
    EXPECT_EQ(signInState().skinEnabled, QStringLiteral("否"));
    EXPECT_EQ(button->text(), QStringLiteral("恢复换肤"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    button->click();
    EXPECT_EQ(StationSettings(store->folder()).read(QStringLiteral("换肤")), QStringLiteral("是"));
    EXPECT_EQ(signInState().skinEnabled, QStringLiteral("是"));
    EXPECT_EQ(button->text(), QStringLiteral("取消换肤"));
    // With the skin back on, the style sheet is the skin file's text as it stands in the store
    // folder.
    EXPECT_EQ(qApp->styleSheet(), fileText(SkinFile::path(store->folder())));
}

// The language setting is written before the window is made, so showing it picks English for its
// title, menu bar, tool buttons and buttons.
TEST_F(TmainWindow, ShowSettlesTheTitleAndTheEnglishCaptions) {
    setting(QStringLiteral("版本语言"), QStringLiteral("英语"));
    Tmain& w = shown();
    EXPECT_EQ(signInState().programTitle, QStringLiteral("岚泽来电显示家政管理系统--中英文双语版"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lan Ze Vovorada Vevadode 2010"));
    EXPECT_EQ(w.menuBar()->actions().first()->text(), QStringLiteral("Basic data"));
    EXPECT_EQ(w.menuBar()->actions().last()->text(), QStringLiteral("Help"));
    // commands() looks a carrier up by its place and its Chinese caption; exactly one carrier must
    // answer, and its text is the English one.
    const auto order = w.commands({Command::Place::ToolButton, QStringLiteral("订单开单F1")});
    ASSERT_EQ(order.size(), 1);
    EXPECT_EQ(order.first()->property("text").toString(), QStringLiteral("T/W"));
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("开单2"))->text(), QStringLiteral("Open"));
}

// Four orders: A and B are delivery orders of today, C is a dine-in order of today and D belongs
// to yesterday; B carries an empty type and is dispatched and paid with 30.5 due.
TEST_F(TmainWindow, BoardListsTheBusinessDaysDeliveryOrdersInTheirColours) {
    const QDate today = QDate::currentDate();
    addOrder(db(), {.number = QStringLiteral("A"), .day = today, .period = QStringLiteral("午餐")});
    addOrder(db(), {.number = QStringLiteral("B"),
                    .day = today,
                    .period = QStringLiteral("晚餐"),
                    .type = QString(),
                    .dispatched = true,
                    .paid = true,
                    .due = QStringLiteral("30.5")});
    addOrder(db(), {.number = QStringLiteral("C"), .day = today, .type = QStringLiteral("堂食")});
    addOrder(db(), {.number = QStringLiteral("D"), .day = today.addDays(-1)});
    Tmain& w = shown();

    GridModel* board = w.board()->list()->model();
    // fetchAll loads every row before counting, in case the model fetches its rows in batches.
    board->fetchAll();
    ASSERT_EQ(board->rowCount(), 2);
    EXPECT_EQ(board->record(0).text(QStringLiteral("单据编号")), QStringLiteral("A"));
    EXPECT_EQ(board->record(1).text(QStringLiteral("单据编号")), QStringLiteral("B"));
    // The footer labels the count under the status column; the due total 50.50 is B's 30.50 plus
    // the amount the fixture gives A by default.
    EXPECT_EQ(board->footerText(board->columnOf(QStringLiteral("订单状态"))), QStringLiteral("当前订单："));
    EXPECT_EQ(board->footerText(board->columnOf(QStringLiteral("单据编号"))), QStringLiteral("2张"));
    EXPECT_EQ(board->footerText(board->columnOf(QStringLiteral("应付货款"))), QStringLiteral("50.50"));
    GridModel* dineIn = w.dineInList()->list()->model();
    // C appears only in the dine-in list, D in neither list.
    ASSERT_EQ(dineIn->rowCount(), 1);
    EXPECT_EQ(dineIn->record(0).text(QStringLiteral("单据编号")), QStringLiteral("C"));

    // The seeded store shows colours; the row of a new order is sky blue, a settled one light yellow.
    EXPECT_TRUE(w.colourDisplay());
    // colours() returns an optional background; row 0 is new order A, row 1 is dispatched and paid
    // order B.
    EXPECT_EQ(board->colours(0, 0).background, QColor(166, 202, 240));
    EXPECT_EQ(board->colours(1, 3).background, QColor(255, 255, 170));
    // Unticking the box clears the backgrounds and is stored in the 颜色显示 table's 需要颜色 flag, so the
    // choice outlasts the window.
    w.findChild<QCheckBox*>(QStringLiteral("需要颜色显示"))->setChecked(false);
    EXPECT_FALSE(board->colours(0, 0).background.has_value());
    Query flag(db(), QStringLiteral("select * from 颜色显示"));
    ASSERT_TRUE(flag.first());
    EXPECT_FALSE(flag.yesNo(QStringLiteral("需要颜色")));

    // The statistics count every order type of the business day.
    EXPECT_EQ(w.findChild<TodayPanel*>()->texts().first(), QStringLiteral("3  次"));

    // The detail grid holds the selected order's lines only.
    w.board()->list()->view()->selectRow(1);
    GridModel* detail = w.board()->detail()->model();
    ASSERT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(detail->footerText(3), QStringLiteral("30.50"));
}

// Drags a column, checks the new order is written to the 主窗口订单显示顺序 table, and that a new window
// rebuilt over the same store restores it.
TEST_F(TmainWindow, DraggedColumnOrderComesBackAtTheNextStart) {
    Tmain& first = shown();
    QHeaderView* header = first.board()->list()->view()->horizontalHeader();
    // Logical column 8 is 地址 here; moving its visual position to 0 puts it first, and the lowest
    // 排序编号 stored is then 地址.
    header->moveSection(header->visualIndex(8), 0);  // 地址 to the front
    Query stored(db(), QStringLiteral("select * from 主窗口订单显示顺序 order by 排序编号"));
    ASSERT_TRUE(stored.first());
    EXPECT_EQ(stored.text(QStringLiteral("字段名称")), QStringLiteral("地址"));
    const QStringList dragged = first.board()->list()->columnOrder();
    // Destroying the window and showing a new one imitates the next start against the same store.
    main.reset();

    Tmain& second = shown();
    EXPECT_EQ(second.board()->list()->columnOrder(), dragged);
    EXPECT_TRUE(messages.texts().isEmpty());

    // A field the board does not return leaves its column empty, without a message.
    Query(db(), QStringLiteral("update 主窗口订单显示顺序 set 字段名称='旧字段' where 排序编号=1")).exec();
    main.reset();
    Tmain& third = shown();
    EXPECT_EQ(third.board()->list()->columnOrder().value(1), QStringLiteral("旧字段"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// An order committed over another connection shows up on the board while the current row, the
// wider selection and the phone box text all survive the reload.
TEST_F(TmainWindow, AnotherStationsOrderAppearsWithoutLosingTheSelection) {
    const QDate today = QDate::currentDate();
    for (const char* n : {"A", "B", "C"}) {
        addOrder(db(), {.number = QString::fromUtf8(n), .day = today});
    }
    Tmain& w = shown();
    DataGrid* grid = w.board()->list();
    grid->view()->selectRow(1);
    // Adds row 2 to the selection so B is current and B and C are both selected.
    grid->view()->selectionModel()->select(grid->model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto* phone = w.findChild<QLineEdit*>(QStringLiteral("phoneNumber"));
    phone->setText(QStringLiteral("1380"));

    // openAnother opens a second connection to the same store, the way a second station would;
    // nothing is announced to this program's hub, so only the store watcher can bring the new
    // order in, hence the wait of up to five seconds.
    auto other = store->openAnother();
    addOrder(*other, {.number = QStringLiteral("0"), .day = today});
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() == 4; }, 5000));
    EXPECT_EQ(w.board()->currentOrder(), QStringLiteral("B"));
    // Selection is kept by order number: B stays current and B and C stay selected even though a
    // row was added.
    EXPECT_EQ(w.board()->selectedOrders(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(phone->text(), QStringLiteral("1380"));
}

// A change committed here with notifyOrdersChanged reaches the board and the day's figures without
// the writer knowing of Tmain.
TEST_F(TmainWindow, AnOrderChangeCommittedHereRefreshesTheBoardAndTheFigures) {
    const QDate today = QDate::currentDate();
    addOrder(db(), {.number = QStringLiteral("A"), .day = today});
    Tmain& w = shown();
    DataGrid* grid = w.board()->list();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    ASSERT_EQ(w.findChild<TodayPanel*>()->texts().first(), QStringLiteral("1  次"));

    // The writer only announces its change; it does not know the main window.
    {
        Transaction tx(db());
        addOrder(db(), {.number = QStringLiteral("B"), .day = today});
        notifyOrdersChanged(db());
        tx.commit();
    }
    // The notice is delivered after the commit, through the event loop, so the row count is polled
    // for up to two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() == 2; }, 2000));
    EXPECT_EQ(w.findChild<TodayPanel*>()->texts().first(), QStringLiteral("2  次"));
}

// Filters the board to dispatched-and-paid orders and moves to the chart page; a real Tfahuo save
// must then bring back the orders page with the filter dropped.
TEST_F(TmainWindow, ASettlementWindowsSaveBringsBackTheWholeBoardOnItsFirstPage) {
    const QDate today = QDate::currentDate();
    addOrder(db(), {.number = QStringLiteral("A"), .day = today});
    addOrder(db(), {.number = QStringLiteral("B"), .day = today, .dispatched = true, .paid = true});
    Tmain& w = shown();
    w.findChild<QRadioButton*>(QStringLiteral("已派工已收款"))->setChecked(true);
    w.search();
    ASSERT_EQ(w.board()->list()->model()->rowCount(), 1);
    w.showPage(Tmain::ChartPage);

    // The settlement windows are built directly on the database, not through the registry or
    // Tmain, so whatever they change reaches the board without a reference to it.
    Tfahuo dispatch(db());
    ASSERT_TRUE(dispatch.takeOrder(QStringLiteral("A")));
    dispatch.findChild<QPushButton*>(QStringLiteral("确定"))->click();
    ASSERT_EQ(messages.last(), QStringLiteral("发货登记完毕！！"));
    EXPECT_EQ(w.currentPage(), Tmain::OrdersPage);
    GridModel* board = w.board()->list()->model();
    // Two rows again: B matched the filter, A came back with it lifted, and A's state now reads
    // dispatched but unpaid.
    ASSERT_EQ(board->rowCount(), 2);  // the state filter no longer applies
    EXPECT_EQ(board->record(0).text(QStringLiteral("订单状态")), QStringLiteral("已发货未收款"));

    // A collection refused before anything is written (a validation stop) leaves the board where it is.
    w.showPage(Tmain::ChartPage);
    Tshoukuan pay(db());
    ASSERT_TRUE(pay.takeOrder(QStringLiteral("A")));
    pay.findChild<QLineEdit*>(QStringLiteral("收取"))->setText(QStringLiteral("1"));
    pay.collect();
    ASSERT_EQ(messages.last(), QStringLiteral("付款少于应付款"));
    EXPECT_EQ(w.currentPage(), Tmain::ChartPage);
    pay.findChild<QLineEdit*>(QStringLiteral("收取"))->setText(QStringLiteral("100"));
    pay.collect();
    EXPECT_EQ(w.currentPage(), Tmain::OrdersPage);
    EXPECT_EQ(board->record(0).text(QStringLiteral("订单状态")), QStringLiteral("已发货已收款"));
}

// First start with no customer born today: after 1.3 seconds the birthday window must still be
// uncreated; after a customer is added with today's month and day, a new window must open it
// within three seconds.
TEST_F(TmainWindow, BirthdayWindowOpensOnlyWhenACustomerHasHisBirthdayToday) {
    shown();
    QTest::qWait(1300);
    EXPECT_FALSE(windows->isCreated(QStringLiteral("TFjingri_shengri")));
    main.reset();

    // Month and day are bound from today's date, so the customer's birthday always matches the day
    // the test runs.
    Query(db(), QStringLiteral("insert into 客户资料 (客户姓名,生日月,生日日) values ('王芳',:m,:d)"))
        .bindInteger(QStringLiteral("m"), QDate::currentDate().month())
        .bindInteger(QStringLiteral("d"), QDate::currentDate().day())
        .exec();
    shown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened("TFjingri_shengri"); }, 3000));
}

// shuaxinmain reloads the board but not the day's figures; only the 刷新 button updates those, and
// the chart fills only when its tab is chosen.
TEST_F(TmainWindow, StatisticsChangeOnlyWhenRefreshedAndTheChartWhenItsPageIsChosen) {
    const QDate today = QDate::currentDate();
    addOrder(db(), {.number = QStringLiteral("A"), .day = today, .items = {{QStringLiteral("宫保鸡丁"), 2}}});
    Tmain& w = shown();
    auto* panel = w.findChild<TodayPanel*>();
    EXPECT_EQ(panel->texts().first(), QStringLiteral("1  次"));

    addOrder(db(), {.number = QStringLiteral("B"), .day = today, .items = {{QStringLiteral("米饭"), 3}}});
    w.shuaxinmain();
    EXPECT_EQ(w.board()->list()->model()->rowCount(), 2);
    EXPECT_EQ(panel->texts().first(), QStringLiteral("1  次"));  // the board moved on, the figures did not
    w.findChild<QPushButton*>(QStringLiteral("刷新"))->click();
    EXPECT_EQ(panel->texts().first(), QStringLiteral("2  次"));

    auto* chart = w.findChild<ItemChartPage*>();
    // The chart page has not been shown yet, so it holds no bars.
    EXPECT_TRUE(chart->bars().isEmpty());
    w.findChild<QTabWidget*>(QStringLiteral("boardPages"))->setCurrentIndex(Tmain::ChartPage);
    // One bar per item: 2 of the first and 3 of the second, which sum to 5.
    ASSERT_EQ(chart->bars().size(), 2);
    double total = 0;
    for (const ItemQuantity& b : chart->bars()) {
        total += b.quantity;
    }
    EXPECT_EQ(total, 5);
}

// setDispatchUsed(false) hides the undispatched-state widgets and the dispatch tool buttons and
// board menu entries, while the menu bar entry and the 已派工未收款 widget stay.
TEST_F(TmainWindow, StationWithoutDispatchHidesTheUndispatchedStatesAndDispatchCommands) {
    Tmain& w = shown();
    // Reads the visible property of the first carrier of the command at that place.
    auto visibleCarriers = [&](CommandPlace place, MainAction action) {
        const MainCommand* c = MainCommands::find(place, action);
        return w.carriers(*c).first()->property("visible").toBool();
    };
    for (bool used : {false, true}) {
        w.setDispatchUsed(used);
        for (const char* name : {"未派工，未交款：", "未派工，已收款：", "未派工未交款", "未派工已收款"}) {
            // isHidden checks the widget's own hidden flag, independent of whether its parents are
            // on screen.
            EXPECT_EQ(w.findChild<QWidget*>(QString::fromUtf8(name))->isHidden(), !used) << name;
        }
        EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("已派工未收款"))->isHidden());
        EXPECT_EQ(visibleCarriers(CommandPlace::ToolButton, MainAction::DispatchSingle), used);
        EXPECT_EQ(visibleCarriers(CommandPlace::ToolButton, MainAction::DispatchBatch), used);
        EXPECT_EQ(visibleCarriers(CommandPlace::BoardContext, MainAction::DispatchSingle), used);
        EXPECT_TRUE(visibleCarriers(CommandPlace::MenuItem, MainAction::DispatchSingle));
    }

    // The filter panel: shown while ticked; its own tick hides it and clears both.
    auto* show = w.findChild<QCheckBox*>(QStringLiteral("显示查询条件"));
    auto* panel = w.findChild<BoardFilterPanel*>();
    show->setChecked(true);
    EXPECT_TRUE(panel->isVisible());
    panel->hideTick()->setChecked(true);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(show->isChecked());
    EXPECT_FALSE(panel->hideTick()->isChecked());
}

// Uses the program's known windows: each lookup command opens its modal dialog, and closing it
// refills the filter panel's combo boxes from the store.
TEST_F(TmainWindow, LookupCommandsOpenTheirWindowsAndClosingRefillsTheFilterLists) {
    registerKnownWindows(*windows, db());
    Tmain& w = shown();
    // Collects the items of every combo box in the filter panel into one list.
    auto filterLists = [&w] {
        QStringList items;
        for (auto* box : w.findChild<BoardFilterPanel*>()->findChildren<QComboBox*>()) {
            for (int i = 0; i < box->count(); ++i) {
                items << box->itemText(i);
            }
        }
        return items;
    };
    // findChildren filters by object name; the text is compared as well, so the entry found has
    // both equal to the caption, or nullptr is returned.
    auto menuEntry = [&w](const QString& caption) {
        for (QAction* a : w.findChildren<QAction*>(caption)) {
            if (a->text() == caption) {
                return a;
            }
        }
        return static_cast<QAction*>(nullptr);
    };
    struct Case {
        const char* command;
        const char* window;
        const char* change;  // what the window writes while open; nullptr for none
        const char* listed;  // what the filter lists then hold
    };
    for (const Case& c :
         {Case{"工作人员管理", "Tpeisongyuan_list", "insert into 员工列表 (姓名) values ('孙八')", "孙八"},
          Case{"客户区域管理", "Tqvyu_shezhi", "insert into 区域 (区域) values ('城南')", "城南"},
          Case{"客户类型设置", "TFkehu_leixing", nullptr, nullptr},
          Case{"业务类别设置", "TFzhonglei_shezhi", nullptr, nullptr},
          Case{"服务项目", "Tcaidan_guanli", nullptr, nullptr},
          Case{"工具管理", "Tfcaigou_guanli", nullptr, nullptr},
          Case{"工具类别设置", "Tfcaigou_leibie", nullptr, nullptr},
          Case{"服务要求设置", "Tfkouwei_shezhi", nullptr, nullptr},
          Case{"优惠时段设置", "TFyouhui_shiduan", nullptr, nullptr}}) {
        QAction* entry = menuEntry(QString::fromUtf8(c.command));
        ASSERT_NE(entry, nullptr) << c.command;
        bool seen = false;
        // onNextModal runs the lambda once the next modal dialog is up; the lambda checks the
        // dialog's object name, makes the write, and rejects the dialog to let the command return.
        onNextModal([&](QDialog* d) {
            seen = true;
            EXPECT_EQ(d->objectName(), QString::fromUtf8(c.window));
            if (c.change) {
                Query::run(db(), QString::fromUtf8(c.change));
                // While the dialog is still open the new value must not be listed yet, so the
                // refill is shown to come from closing the dialog and not from the write.
                EXPECT_FALSE(filterLists().contains(QString::fromUtf8(c.listed)));
            }
            d->reject();
        });
        entry->trigger();
        // seen stays false when no modal opened, which would otherwise pass silently.
        EXPECT_TRUE(seen) << c.command;
        if (c.listed) {
            EXPECT_TRUE(filterLists().contains(QString::fromUtf8(c.listed))) << c.command;
        }
    }
}

namespace {
// Runs a carrier the way the operator does: picks its menu entry or tool button, or clicks its button.
void press(QObject* carrier) {
    // A QAction is triggered, a button clicked; any other carrier records a failure and does
    // nothing.
    if (auto* action = qobject_cast<QAction*>(carrier)) {
        action->trigger();
    } else if (auto* button = qobject_cast<QAbstractButton*>(carrier)) {
        button->click();
    } else {
        ADD_FAILURE() << "carrier of an unknown kind";
    }
}

// Collects visible top-level widgets; QMenu popups are top-level too and are skipped so an open
// menu is not taken for a new window.
QWidgetList visibleWindows() {
    QWidgetList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->inherits("QMenu")) {
            out << w;
        }
    }
    return out;
}
}  // namespace

// Every order command is pressed in four successive situations, and its outcome, the messages it
// showed or the orders it handed on, is compared with a table per action.
TEST_F(TmainWindow, OrderCommandsTakeTheOrderOfTheirListOrSayThereIsNone) {
    for (const char* name :
         {"Tfahuo", "TFfahuo_chengpi", "Tshoukuan", "TFshoukuan_chengpi", "Ttuihuo", "Ttuikuan", "Ttuidan"}) {
        // The settlement and refund windows become StandInWindow recorders so pressing a command
        // only records the orders handed over.
        windows->add(QString::fromUtf8(name), [](QWidget* parent) { return new StandInWindow(parent); });
    }
    Tmain& w = shown();
    // Reprint and playback belong to their devices; here they only report what they were given.
    QString handled;
    for (MainAction a : {MainAction::PrintOne, MainAction::PlayRecording}) {
        // Reprint and playback get handlers that write "开:" and the order they were given, so they
        // take part in the same comparison.
        w.setHandler(a, [&handled](const CommandOrders& o) { handled = QStringLiteral("开:") + o.order; });
    }
    // What pressing the carrier did: "开:" and the orders the command went to work on, or what it said.
    auto outcome = [&](const MainCommand& c) {
        messages.clear();
        handled.clear();
        press(w.carriers(c).first());
        QString result = messages.texts().join(QLatin1Char('|'));
        if (!c.window.isEmpty() && windows->isCreated(c.window)) {
            auto* window = windows->window<StandInWindow>(c.window);
            if (window->isVisible()) {
                result += QStringLiteral("开:") + window->taken.join(QLatin1Char(','));
            }
            window->hide();
            window->taken.clear();
        }
        return result + handled;
    };

    const QString first = QStringLiteral("请先选择订单单据！！");
    const QString one = QStringLiteral("请选择一个订单");
    const QString unpaid = QStringLiteral("此单还未交款！！");
    const QString a = QStringLiteral("开:A");
    const QString t = QStringLiteral("开:T");
    // Per situation: empty board; board row A on the orders page; dine-in page with no row chosen
    // (board row A still current); dine-in page with row T.
    struct Expected {
        // Expected outcomes indexed by situation 0 to 3 in the order of the situations list.
        QString outcomes[4];
    };
    using A = MainAction;
    // For example PaySingle on the dine-in page with no dine-in row gives the "select an order
    // first" message even though board row A is current, while DispatchSingle there still takes A.
    const QHash<int, Expected> byAction = {
        {int(A::DispatchSingle), {{first, a, a, a}}},
        {int(A::CancelDispatch), {{one, a, a, a}}},
        {int(A::PlayRecording), {{first, a, a, a}}},
        {int(A::DispatchBatch), {{QStringLiteral("开:"), a, a, a}}},
        {int(A::PayBatch), {{QStringLiteral("开:"), a, a, a}}},
        {int(A::PaySingle), {{first, a, first, t}}},
        {int(A::PrintOne), {{first, a, first, t}}},
        {int(A::Refund), {{unpaid, a, unpaid, t}}},
        {int(A::DeleteOrder), {{one, a, one, t}}},
    };
    // The dine-in list's own context menu works on its row only.
    const QHash<int, Expected> dineInMenu = {
        {int(A::PaySingle), {{first, first, first, t}}},
        {int(A::Refund), {{unpaid, unpaid, unpaid, t}}},
        {int(A::DeleteOrder), {{one, one, one, t}}},
    };
    const char* situations[] = {"empty board", "board row", "dine-in page, no row", "dine-in row"};

    for (int s = 0; s < 4; ++s) {
        // Situations build on each other: row A is added and chosen in 1, the dine-in page is
        // brought forward in 2 with A still current, and dine-in row T is chosen in 3.
        if (s == 1) {
            addOrder(db(), {.number = QStringLiteral("A"), .day = QDate::currentDate()});
            // T is a dine-in order stored as dispatched, so it appears only in the dine-in list.
            addOrder(db(), {.number = QStringLiteral("T"),
                            .day = QDate::currentDate(),
                            .type = QStringLiteral("堂食"),
                            .dispatched = true});
            w.shuaxinmain();
            w.board()->list()->view()->selectRow(0);
            ASSERT_EQ(w.board()->currentOrder(), QStringLiteral("A"));
        } else if (s == 2) {
            w.showPage(Tmain::DineInPage);
        } else if (s == 3) {
            w.dineInList()->list()->view()->selectRow(0);
            ASSERT_EQ(w.dineInList()->currentOrder(), QStringLiteral("T"));
        }
        int checked = 0;
        for (const MainCommand& c : MainCommands::all()) {
            // Commands of the dine-in context menu use their own table, all others the board
            // table; commands whose action is in neither are skipped.
            const auto& table = c.place == CommandPlace::DineInContext ? dineInMenu : byAction;
            const auto expected = table.constFind(int(c.action));
            if (expected == table.constEnd()) {
                continue;
            }
            ++checked;
            EXPECT_EQ(outcome(c), expected->outcomes[s]) << situations[s] << ": " << c.caption.toStdString();
        }
        // Twenty commands are checked in each situation, so a command entering or leaving the
        // tables is noticed.
        EXPECT_EQ(checked, 20) << situations[s];
    }
}

// Runs a refund from the board, two dispatch cancellations and a dine-in deletion through the
// program's real windows and checks the stored state after each.
TEST_F(TmainWindow, ARefundFromTheBoardAndADeletionFromTheDineInListRunThroughTheirWindows) {
    // The fixture's registry is replaced before any Tmain exists, so the window is built over the
    // known windows only.
    windows = std::make_unique<WindowRegistry>();
    registerKnownWindows(*windows, db());
    // The operator's name is set so the deletion log can be checked for it.
    signInState().operatorName = QStringLiteral("小王");
    const QDate today = QDate::currentDate();
    addOrder(db(), {.number = QStringLiteral("P"), .day = today, .dispatched = true, .paid = true});
    addOrder(db(), {.number = QStringLiteral("D1"), .day = today, .dispatched = true});
    addOrder(db(), {.number = QStringLiteral("D2"), .day = today, .dispatched = true});
    addOrder(
        db(),
        {.number = QStringLiteral("T"), .day = today, .type = QStringLiteral("堂食"), .dispatched = true});
    Tmain& w = shown();
    const auto selectOnBoard = [&w](const QString& order) {
        GridModel* board = w.board()->list()->model();
        board->fetchAll();
        for (int row = 0; row < board->rowCount(); ++row) {
            if (board->record(row).text(QStringLiteral("单据编号")) == order) {
                w.board()->list()->view()->selectRow(row);
            }
        }
        ASSERT_EQ(w.board()->currentOrder(), order);
    };
    // Reads the stored state of one order, or an empty string when no such order exists.
    const auto statusOf = [this](const QString& order) {
        Query q(db(), QStringLiteral("select 订单状态 from 产品销售开票 where 单据编号=:bh"));
        q.bindText(QStringLiteral("bh"), order);
        return q.first() ? q.text(QStringLiteral("订单状态")) : QString();
    };
    selectOnBoard(QStringLiteral("P"));
    // The dialog that opens is answered by clicking its 退款 button; the refund takes P from paid
    // back to dispatched but unpaid.
    onNextModal([](QDialog* d) { click(d, QStringLiteral("退款")); });
    press(w.carriers(*MainCommands::find(CommandPlace::ToolButton, MainAction::Refund)).first());
    EXPECT_EQ(messages.last(), QStringLiteral("退款登记完毕！！"));
    EXPECT_EQ(statusOf(QStringLiteral("P")), QStringLiteral("已发货未收款"));

    // The tool button 退货 and the menu's 取消派工 take the board's row even with the dine-in list in
    // front, its dispatched dine-in order chosen there.
    for (const auto& [place, order] : {std::pair{CommandPlace::ToolButton, QStringLiteral("D1")},
                                       {CommandPlace::MenuItem, QStringLiteral("D2")}}) {
        // Board row chosen first, then the dine-in page brought forward with T chosen there: the
        // cancellation must still take the board's row.
        selectOnBoard(order);
        w.showPage(Tmain::DineInPage);
        w.dineInList()->list()->view()->selectRow(0);
        ASSERT_EQ(w.dineInList()->currentOrder(), QStringLiteral("T"));
        onNextModal([](QDialog* d) { click(d, QStringLiteral("确定")); });
        press(w.carriers(*MainCommands::find(place, MainAction::CancelDispatch)).first());
        // Cancelling dispatch runs through the return-goods window, hence its completion notice,
        // and brings the orders page back.
        EXPECT_EQ(messages.last(), QStringLiteral("退货登记完毕！！")) << order.toStdString();
        EXPECT_EQ(statusOf(order), QStringLiteral("未发货未收款"));
        EXPECT_EQ(w.currentPage(), Tmain::OrdersPage);
    }
    // T was never touched by either cancellation.
    EXPECT_EQ(statusOf(QStringLiteral("T")), QStringLiteral("已发货未收款"));

    // The dine-in order is stored as dispatched; from its own list it is deleted all the same.
    w.showPage(Tmain::DineInPage);
    w.dineInList()->list()->view()->selectRow(0);
    ASSERT_EQ(w.dineInList()->currentOrder(), QStringLiteral("T"));
    // The deletion asks for confirmation first, answered yes here, and then the dialog's 退单 button
    // is clicked.
    messages.answerNext(true);
    onNextModal([](QDialog* d) { click(d, QStringLiteral("退单")); });
    press(w.carriers(*MainCommands::find(CommandPlace::DineInContext, MainAction::DeleteOrder)).first());
    EXPECT_EQ(messages.last(), QStringLiteral("定单删除完毕！！"));
    // The deletion is logged with the order number and the signed-in operator's name.
    Query logged(
        db(), QStringLiteral("select count(*) as n from 订单删除日志 where 单据编号='T' and 删除人='小王'"));
    ASSERT_TRUE(logged.first());
    EXPECT_EQ(logged.integer(QStringLiteral("n")), 1);
    EXPECT_EQ(w.currentPage(), Tmain::OrdersPage);
}

// Signs in as the admin operator of a fresh store and presses each carrier of each command but
// five, expecting a window, a changed caption or a message from each.
TEST_F(TmainWindow, EveryCommandOnAFreshStoreOpensAWindowOrSaysSomething) {
    // The program's own windows, as they stand; the others are still to come.
    windows = std::make_unique<WindowRegistry>();
    registerKnownWindows(*windows, db());
    // SignIn::find looks the operator up in the store and fillOperator copies it into the sign-in
    // state, replacing the rights fixture values.
    const auto admin = SignIn::find(db(), QStringLiteral("admin"));
    ASSERT_TRUE(admin);
    SignIn::fillOperator(*admin, signInState());
    Tmain& w = shown();
    // Their effect is on the main window itself or on a device, and is tested where it shows: the figures,
    // the board, the drawer, the sound player (stopping what is not playing is silent). 帮助 does nothing
    // by design.
    const QStringList elsewhere = {QStringLiteral("刷新"), QStringLiteral("查询"), QStringLiteral("打开钱箱"),
                                   QStringLiteral("帮助"), QStringLiteral("停止播放录音")};
    int pressed = 0;
    for (const MainCommand& c : MainCommands::all()) {
        if (elsewhere.contains(c.caption)) {
            continue;
        }
        for (QObject* carrier : w.carriers(c)) {
            ++pressed;
            messages.clear();
            // 退出 asks before closing; answering no keeps the main window for the remaining
            // presses.
            messages.answerNext(false);  // 退出 asks first; the window stays
            const QWidgetList before = visibleWindows();
            const QString text = carrier->property("text").toString();
            QString modal;
            // The zero-delay timer is queued before the press: a modal dialog runs its own event
            // loop, where the timer fires, records the dialog's name and closes it so press
            // returns; without a modal it fires in processEvents and finds nothing.
            QTimer::singleShot(0, [&modal] {
                if (QWidget* d = QApplication::activeModalWidget()) {
                    modal = d->objectName();
                    d->close();
                }
            });
            press(carrier);
            QApplication::processEvents();
            bool opened = !modal.isEmpty();
            // Any top-level window that was not visible before counts as opened and is hidden
            // again, so the next press starts from the same set of windows.
            for (QWidget* after : visibleWindows()) {
                if (!before.contains(after)) {
                    opened = true;
                    after->hide();
                }
            }
            // The skin button does its work on the skin and shows it only by changing its own
            // caption.
            const bool changed = carrier->property("text").toString() != text;  // the skin button
            EXPECT_TRUE(opened || changed || !messages.shown().isEmpty())
                << c.menu.toStdString() << " " << c.caption.toStdString() << " does nothing";
        }
    }
    // Over 70 carriers pressed shows the loop actually reached the commands and did not pass by
    // skipping.
    EXPECT_GT(pressed, 70);
    EXPECT_TRUE(w.isVisible());
}

// A command whose window is not registered reports 该功能尚未开放 with its caption; registering the
// window makes it open without rebuilding Tmain.
TEST_F(TmainWindow, ANotYetOpenCommandSaysSoUntilItsWindowIsRegistered) {
    Tmain& w = shown();
    const MainCommand* tools = nullptr;
    for (const MainCommand& c : MainCommands::all()) {
        if (c.caption == QStringLiteral("工具管理")) {
            tools = &c;
        }
    }
    ASSERT_NE(tools, nullptr);
    EXPECT_FALSE(w.isOpen(*tools));
    press(w.carriers(*tools).first());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该功能尚未开放：工具管理")});

    messages.clear();
    windows->add(QStringLiteral("Tfcaigou_guanli"),
                 [](QWidget* parent) { return new StandInWindow(parent); });
    // isOpen looks the window up at call time, so the registration just made already counts.
    EXPECT_TRUE(w.isOpen(*tools));
    press(w.carriers(*tools).first());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(opened("Tfcaigou_guanli"));

    // A command without a window of its own is open once its handler is set.
    const MainCommand* compact = MainCommands::find(CommandPlace::MenuItem, MainAction::Compact);
    press(w.carriers(*compact).first());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该功能尚未开放：数据库压缩修复工具")});
    bool ran = false;
    w.setHandler(MainAction::Compact, [&ran](const CommandOrders&) { ran = true; });
    messages.clear();
    press(w.carriers(*compact).first());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The registered windows are plain QWidgets lacking the roles their commands expect, so running
// the command shows one error naming the window and leaves it shut.
TEST_F(TmainWindow, AWindowWithoutTheRoleItsCommandNeedsIsReportedAndStaysShut) {
    struct Case {
        MainAction action;
        const char* window;
    } cases[] = {{MainAction::DispatchBatch, "TFfahuo_chengpi"},
                 {MainAction::CustomerList, "Tkehu_list"},
                 {MainAction::Backup, "Tshujv_guanli"},
                 {MainAction::Restore, "Tshujv_guanli"}};
    for (const Case& c : cases) {
        windows->add(QString::fromUtf8(c.window),
                     [](QWidget* parent) { return new QWidget(parent, Qt::Window); });
    }
    Tmain& w = shown();
    for (const Case& c : cases) {
        messages.clear();
        w.run(c.action);
        ASSERT_EQ(messages.shown().size(), 1) << c.window;
        EXPECT_EQ(messages.shown().first().kind, Messages::Kind::Error) << c.window;
        EXPECT_TRUE(messages.last().contains(QString::fromUtf8(c.window))) << messages.last().toStdString();
        EXPECT_FALSE(opened(c.window)) << c.window;
    }
}

TEST_F(TmainWindow, CashDrawerButtonPulsesThePortAndIsQuietWithoutOne) {
    Tmain& w = shown();
    auto* button = w.findChild<QPushButton*>(QStringLiteral("打开钱箱"));
    ASSERT_NE(button, nullptr);
    // The port is an ordinary file in the store folder, created empty first so the pulse can be
    // written into it and read back.
    const QString port = store->folder() + QStringLiteral("/drawer");
    {
        QFile f(port);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    setting(QStringLiteral("钱箱端口"), port);
    button->click();
    QFile written(port);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds exactly CashDrawer::pulseCommand's bytes, and nothing was said.
    EXPECT_EQ(written.readAll(), CashDrawer::pulseCommand());
    EXPECT_TRUE(messages.texts().isEmpty());

    // A path that was not created in the folder must produce exactly one error beginning with
    // 开钱箱出错！.
    setting(QStringLiteral("钱箱端口"), store->folder() + QStringLiteral("/lp9"));
    button->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("开钱箱出错！"))) << messages.last().toStdString();

    // The port cleared, as that message asks of a station without a drawer: nothing is sent, nothing said.
    messages.clear();
    // An empty port is also written to the settings file, where reading it back gives an empty
    // string; clicking then neither writes nor speaks.
    setting(QStringLiteral("钱箱端口"), QString());
    ASSERT_EQ(StationSettings(store->folder()).read(QStringLiteral("钱箱端口")), QString());
    button->click();
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The quick-order phone box shows a whole mobile number with room to spare, takes only what a number
// holds, and hands 开单 the number in the form a call from it has, so both reach the same window.
TEST_F(TmainWindow, QuickOrderPhoneBoxFitsANumberTakesOnlyNumbersAndNormalisesIt) {
    Tmain& w = shown();
    auto* phone = w.findChild<QLineEdit*>(QStringLiteral("phoneNumber"));
    ASSERT_NE(phone, nullptr);
    QString handed;
    // The handler reads quickOrderPhone when the command runs, so it records the number as the box
    // hands it over at that moment.
    w.setHandler(MainAction::QuickOrderByPhone, [&](const CommandOrders&) { handed = w.quickOrderPhone(); });

    phone->setFocus();
    // Letters are refused as they are typed, while digits and dashes stay: 1a3b8-0013-8000x
    // becomes 138-0013-8000.
    QTest::keyClicks(phone, QStringLiteral("1a3b8-0013-8000x"));
    EXPECT_EQ(phone->text(), QStringLiteral("138-0013-8000"));
    QTest::keyClick(phone, Qt::Key_Return);
    // On Return the dashes go both in what is handed over and in the box itself.
    EXPECT_EQ(handed, QStringLiteral("13800138000"));
    EXPECT_EQ(phone->text(), QStringLiteral("13800138000"));

    phone->setText(QStringLiteral("+86 139 0000 1111"));
    w.findChild<QPushButton*>(QStringLiteral("开单"))->click();
    // A leading +86 and the spaces are dropped as well, leaving the eleven digits.
    EXPECT_EQ(handed, QStringLiteral("13900001111"));
    // One leading 0 goes, in the box as in the window it opens.
    for (const char* typed : {"013800138000", "0138-0013-8000"}) {
        phone->setText(QString::fromUtf8(typed));
        w.findChild<QPushButton*>(QStringLiteral("开单"))->click();
        EXPECT_EQ(phone->text(), QStringLiteral("13800138000")) << typed;
        EXPECT_EQ(handed, QStringLiteral("13800138000")) << typed;
    }

    // Thirteen digits show whole, without the box scrolling them sideways, with the skin off and on.
    for (bool skin : {false, true}) {
        if (skin) {
            ASSERT_TRUE(Skin::switchOn(SkinFile::path(store->folder())));
            QCoreApplication::processEvents();
        }
        // The cursor travels the whole width of the digits from the first to the last: the box did
        // not scroll them.
        phone->setText(QStringLiteral("8613800138000"));
        // Moves the cursor, repaints the box so its horizontal scroll is brought up to date, and
        // returns the x centre of the cursor rectangle.
        auto cursorAt = [phone](int position) {
            phone->setCursorPosition(position);
            phone->grab();  // the box scrolls its text as it paints
            return phone->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        };
        const int start = cursorAt(0);
        const int digits = QFontMetrics(phone->font()).horizontalAdvance(phone->text());
        // The cursor moving by at least the text's full width, and coming back to the same
        // starting x, means the box never scrolled its text.
        EXPECT_GE(cursorAt(int(phone->text().size())) - start, digits) << "skin " << skin;
        EXPECT_EQ(cursorAt(0), start) << "skin " << skin;
        // When LANZE_SCREENSHOTS names a folder, a picture of the quick-order area is saved there
        // for each skin state.
        if (const char* shots = getenv("LANZE_SCREENSHOTS")) {
            w.findChild<QWidget*>(QStringLiteral("快速手工开单"))
                ->grab()
                .save(
                    QDir(QString::fromUtf8(shots)).filePath(QStringLiteral("quick-order-%1.png").arg(skin)));
        }
    }
}

TEST_F(TmainWindow, ASelectedRowKeepsItsStateColourInADarkerShade) {
    const QDate today = QDate::currentDate();
    // A is new, B dispatched and paid, C dispatched but unpaid: sky blue, light yellow and light
    // red rows.
    addOrder(db(), {.number = QStringLiteral("A"), .day = today});
    addOrder(db(), {.number = QStringLiteral("B"), .day = today, .dispatched = true, .paid = true});
    addOrder(db(), {.number = QStringLiteral("C"), .day = today, .dispatched = true});
    Tmain& w = shown();
    // The window's own size: the test screen is narrower, and the board's first columns must be in sight.
    w.resize(1280, 800);
    QCoreApplication::processEvents();
    DataGrid* grid = w.board()->list();
    QTableView* view = grid->view();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // Rows 0 and 2 selected, row 1 left unselected for comparison.
    view->selectRow(0);
    view->selectionModel()->select(grid->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // A cell's background as painted, away from its text and its grid lines.
    auto painted = [&] {
        const QImage image = view->viewport()->grab().toImage();
        return [image, view](int row) {
            const QRect cell = view->visualRect(view->model()->index(row, 1));
            return image.pixelColor(cell.right() - 6, cell.center().y());
        };
    };
    const QColor skyBlue(166, 202, 240), lightYellow(255, 255, 170), lightRed(255, 149, 149);
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    auto at = painted();
    EXPECT_EQ(at(1), lightYellow);  // not selected: the state colour itself
    for (const auto& [row, state] : {std::pair{0, skyBlue}, {2, lightRed}}) {
        const QColor selected = at(row);
        // The state's hue, darker, and not the grid's own highlight.
        EXPECT_NEAR(selected.hsvHue(), state.hsvHue(), 3) << row;
        EXPECT_LT(selected.value(), state.value()) << row;
        EXPECT_GT(selected.value(), 100) << row;  // black text stays readable
        EXPECT_NE(selected, highlight) << row;
        EXPECT_EQ(grid->model()->index(row, 0).data(GridModel::SelectedBackgroundRole).value<QColor>().rgb(),
                  selected.rgb())
            << row;
    }
    // Text stays black on the coloured rows.
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    // Colours off: the grid's own selection again.
    w.setColourDisplay(false);
    ASSERT_EQ(w.board()->selectedOrders(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_FALSE(grid->model()->index(0, 0).data(GridModel::SelectedBackgroundRole).isValid());
    // With colours off the model gives no selected background and the painted row is the palette
    // highlight, active or inactive depending on focus.
    const QColor plain = painted()(0);
    EXPECT_TRUE(plain == highlight || plain == view->palette().color(QPalette::Inactive, QPalette::Highlight))
        << plain.name().toStdString();
}

// Enter on a board row hands the order to its next step: a new one to Tfahuo, a dispatched one to
// Tshoukuan, a settled one to neither and without a message.
TEST_F(TmainWindow, EnterOnABoardRowTakesTheOrderToItsNextStep) {
    for (const char* name : {"Tfahuo", "Tshoukuan"}) {
        windows->add(QString::fromUtf8(name), [](QWidget* parent) { return new StandInWindow(parent); });
    }
    const QDate today = QDate::currentDate();
    // The times set the orders in a known sequence; enterOn still looks rows up by number.
    addOrder(db(), {.number = QStringLiteral("A"), .day = today, .time = QStringLiteral("10:00:00")});
    addOrder(db(), {.number = QStringLiteral("B"),
                    .day = today,
                    .dispatched = true,
                    .time = QStringLiteral("10:01:00")});
    addOrder(db(), {.number = QStringLiteral("C"),
                    .day = today,
                    .dispatched = true,
                    .paid = true,
                    .time = QStringLiteral("10:02:00")});
    Tmain& w = shown();
    QTableView* view = w.board()->list()->view();
    GridModel* board = w.board()->list()->model();
    board->fetchAll();
    ASSERT_EQ(board->rowCount(), 3);
    auto enterOn = [&](const QString& order) {
        for (int row = 0; row < board->rowCount(); ++row) {
            if (board->record(row).text(QStringLiteral("单据编号")) == order) {
                view->selectRow(row);
            }
        }
        QTest::keyClick(view, Qt::Key_Return);
    };
    // Returns nullptr while the window was never created, which tells apart not opened from opened
    // but handed nothing.
    auto standIn = [&](const char* name) {
        return windows->isCreated(QString::fromUtf8(name))
                   ? static_cast<StandInWindow*>(windows->window(QString::fromUtf8(name)))
                   : nullptr;
    };
    enterOn(QStringLiteral("A"));
    ASSERT_NE(standIn("Tfahuo"), nullptr);
    EXPECT_EQ(standIn("Tfahuo")->taken, QStringList{QStringLiteral("A")});
    // Tshoukuan was never created by the first Enter.
    EXPECT_EQ(standIn("Tshoukuan"), nullptr);
    standIn("Tfahuo")->hide();

    enterOn(QStringLiteral("B"));
    ASSERT_NE(standIn("Tshoukuan"), nullptr);
    EXPECT_EQ(standIn("Tshoukuan")->taken, QStringList{QStringLiteral("B")});
    standIn("Tshoukuan")->hide();

    // The lists are emptied so anything taken on C's Enter would show.
    standIn("Tfahuo")->taken.clear();
    standIn("Tshoukuan")->taken.clear();
    enterOn(QStringLiteral("C"));
    EXPECT_TRUE(standIn("Tfahuo")->taken.isEmpty());
    EXPECT_TRUE(standIn("Tshoukuan")->taken.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

namespace {
// The board's reprint: the order of the board's current row, through the preview the program installs.
struct PreviewCatcher {
    // Installs a previewer on construction that appends each laid-out report; the destructor
    // installs an empty one so later code does not call into a destroyed object.
    PreviewCatcher() { install(); }
    ~PreviewCatcher() { ReportPrinting::installPreviewer({}); }
    void install() {
        ReportPrinting::installPreviewer([this](const LaidOutReport& report, int) { shown << report; });
    }
    QList<LaidOutReport> shown;
};

// Joins the text of each item on each page, each followed by '|', so one contains() call can
// search the whole report.
QString textsOf(const LaidOutReport& report) {
    QString all;
    for (const LaidOutPage& page : report.pages) {
        for (const ReportItem& item : page.items) {
            all += item.text + QLatin1Char('|');
        }
    }
    return all;
}
}  // namespace

TEST_F(TmainWindow, SingleReprintPrintsTheCurrentOrderMarkedAndTheBoardMarksATicketThatDidNotPrint) {
    const QDate today = QDate::currentDate();
    addOrder(db(), {.number = QStringLiteral("A"), .day = today, .time = QStringLiteral("10:00:00")});
    addOrder(db(), {.number = QStringLiteral("B"), .day = today, .time = QStringLiteral("10:01:00")});
    PreviewCatcher previews;
    Tmain& w = shown();
    GridModel* board = w.board()->list()->model();
    // Loads the whole board each time, since reprinting may reload it, and returns -1 when the
    // order is not listed.
    auto rowOf = [&](const QString& order) {
        board->fetchAll();
        for (int row = 0; row < board->rowCount(); ++row) {
            if (board->record(row).text(QStringLiteral("单据编号")) == order) {
                return row;
            }
        }
        return -1;
    };
    // "<absent>" keeps a missing row from comparing equal to an empty print mark.
    auto markOf = [&](const QString& order) {
        const int row = rowOf(order);
        return row < 0 ? QStringLiteral("<absent>") : board->record(row).text(QStringLiteral("打印"));
    };
    const MainCommand* printOne = nullptr;
    for (const MainCommand& c : MainCommands::all()) {
        if (c.action == MainAction::PrintOne && c.place == CommandPlace::Button) {
            printOne = &c;
        }
    }
    ASSERT_NE(printOne, nullptr);
    w.board()->list()->view()->selectRow(rowOf(QStringLiteral("B")));

    // 普通样式 (the style box's start) on the preview (开单后打印's default): the normal receipt of B,
    // marked as a reprint.
    press(w.carriers(*printOne).first());
    // The preview arrives through the event loop, so QTRY_COMPARE keeps waiting until it has.
    QTRY_COMPARE(previews.shown.size(), 1);
    EXPECT_TRUE(textsOf(previews.shown.front()).contains(QStringLiteral("B 重打")))
        << textsOf(previews.shown.front()).toStdString();
    EXPECT_EQ(markOf(QStringLiteral("B")), QString());

    // No preview to show it in: the ticket did not come out, and the board says so in B's row alone.
    ReportPrinting::installPreviewer({});
    messages.clear();
    press(w.carriers(*printOne).first());
    QTRY_COMPARE(markOf(QStringLiteral("B")), QStringLiteral("未打印"));
    EXPECT_EQ(markOf(QStringLiteral("A")), QString());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().front().contains(QStringLiteral("顾客小票")))
        << messages.texts().front().toStdString();

    // The reprint goes through: the mark goes.
    previews.install();
    // B is chosen again before the third press so it works on B whatever the reload did to the
    // current row.
    w.board()->list()->view()->selectRow(rowOf(QStringLiteral("B")));
    press(w.carriers(*printOne).first());
    // A reprint that goes through clears the mark, and the catcher holds two reports.
    QTRY_COMPARE(markOf(QStringLiteral("B")), QString());
    EXPECT_EQ(previews.shown.size(), 2);
}

// "订单开单F1" with the program's own windows: the delivery order window opens modally, and after its
// order the main window shows its board from the first page; the dine-in windows ask for the dine-in
// bills instead.
TEST_F(TmainWindow, F1OpensTheDeliveryWindowAndItsOrderBringsTheBoardToTheFront) {
    // The order window stays open after saving and prints nothing, so the test can close it itself
    // and no print gets in the way.
    setting(StationOptions::kCloseAfterSavingSection, QStringLiteral("不关闭"));
    setting(QStringLiteral("开单后打印"), QStringLiteral("不打印"));
    qint64 item = 0;
    {
        // A menu item with price 100000 and stock 10 is inserted; its new id comes back through
        // the returning clause and is used to add it to the order.
        Query q(db(), QStringLiteral(
                          "insert into 菜单表 (名称,单价,当前库存) values ('炒饭',100000,10) returning id"));
        ASSERT_TRUE(q.first());
        item = q.integer(QStringLiteral("id"));
    }
    WindowRegistry real;
    // The registry is installed globally so the program's windows find each other through it; it
    // is uninstalled after the block that destroys the window.
    WindowRegistry::install(&real);
    registerKnownWindows(real, db());
    {
        // Tmain lives on the stack in this block over the real registry; the fixture's main stays
        // empty, so TearDown has nothing to destroy.
        Tmain w(db(), real);
        w.setStoreDir(store->folder());
        w.applyRights();
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto* phone = w.findChild<QLineEdit*>(QStringLiteral("phoneNumber"));
        ASSERT_NE(phone, nullptr);
        phone->setFocus();
        QTest::keyClick(phone, Qt::Key_F1);
        auto* order = real.window<Txiaoshou>(QStringLiteral("Txiaoshou"));
        ASSERT_NE(order, nullptr);
        EXPECT_TRUE(order->isVisible());
        EXPECT_EQ(order->windowModality(), Qt::ApplicationModal);
        // No message may say the order window is not yet open.
        for (const QString& text : messages.texts()) {
            EXPECT_FALSE(text.startsWith(MainCommands::kNotYetOpen)) << text.toStdString();
        }

        // The dine-in page is brought forward first, so the return to the orders page after saving
        // shows.
        w.showPage(Tmain::DineInPage);
        type(order, QStringLiteral("登记电话"), QStringLiteral("13700000010"));
        order->findChild<QComboBox*>(QStringLiteral("工作地址"))->setEditText(QStringLiteral("东街1号"));
        order->addItem(item);
        click(order, QStringLiteral("保存订单F1"));
        EXPECT_EQ(messages.last(), OrderWindowBase::kSavedNotice)
            << messages.texts().join('\n').toStdString();
        Query saved(db(), QStringLiteral("select count(*) as n from 产品销售开票 where 电话='13700000010'"));
        ASSERT_TRUE(saved.first());
        EXPECT_EQ(saved.integer(QStringLiteral("n")), 1);
        EXPECT_EQ(w.currentPage(), Tmain::OrdersPage);
        // A dine-in order's notice on the hub brings the dine-in page forward instead.
        OrdersChanged::hub().dineInOrderEntered();
        EXPECT_EQ(w.currentPage(), Tmain::DineInPage);
        order->close();
        w.close();
    }
    WindowRegistry::install(nullptr);
}
