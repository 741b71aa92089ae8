// The delivery order window driven through its controls: orders one after the other in the one window,
// closing after a save when asked, the failure and empty-cart messages, the custom receipt without a
// printer and "直接开单" from the customer list. (The main window's F1 is in the board's tests.)
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/SignInState.h"
#include "app/ui/WindowRegistry.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/report/print/ReportPrinting.h"
#include "core/ui/DataGrid.h"
#include "customers/ui/Tkehu_list.h"
#include "orders/Cart.h"
#include "orders/OrderSave.h"
#include "orders/TicketRun.h"
#include "orders/ui/Txiaoshou.h"
#include "settings/StationOptions.h"
#include "tests/orders/OrderFixture.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Copied into every entry of the sign-in rights by SetUp: a run of 31 '1' characters, so each
// position of each rights string reads '1'.
const QString kAllGranted = QString(31, QLatin1Char('1'));

// Each TEST_P here runs once per engine named by INSTANTIATE_ENGINES; db(), store, addItem,
// addType, addCustomer and countRows come from OrderStoreTest or the included test helpers.
class DeliveryWindowTest : public OrderStoreTest {
  protected:
    // The base SetUp runs first because it may skip the current engine, and a skipped run returns
    // before any sign-in state, registry or item is touched. After that the order matters: the
    // sign-in state is reset before the rights and station options are written into it, and the
    // registry is installed before any test asks it for a window.
    void SetUp() override {
        OrderStoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Starting from a default SignInState keeps the options and rights of an earlier test from
        // reaching this one.
        signInState() = SignInState{};
        for (QString& r : signInState().rights) {
            r = kAllGranted;
        }
        // Saves print nothing unless a test sets 开单后打印 again, as the custom-receipt test does with
        // 直接打印; the close-after-saving option starts at 不关闭, which the first test reads back both
        // from the box and from the station.
        station(QStringLiteral("开单后打印"), QStringLiteral("不打印"));
        station(StationOptions::kCloseAfterSavingSection, QStringLiteral("不关闭"));
        // From here windows.window looks windows up in this fixture's registry; TearDown installs
        // nullptr again.
        WindowRegistry::install(&windows);
        // The one item every order in these tests is made of; its id is what the window's addItem
        // takes.
        dish = addItem(QStringLiteral("宫保鸡丁"), "18", "1", QStringLiteral("gbjd"), 1);
    }
    // Waits up to 20 seconds for every ticket run to finish before the registry and the sign-in
    // state are cleared, so no run outlives the state it reads; a run still going after that fails
    // the test.
    void TearDown() override {
        EXPECT_TRUE(QTest::qWaitFor([] { return TicketRun::unfinished() == 0; }, 20000));
        WindowRegistry::install(nullptr);
        signInState() = SignInState{};
    }
    // An insert under an existing section replaces its value, so a test can override what SetUp
    // wrote.
    static void station(const QString& section, const QString& value) {
        signInState().station.insert(section, value);
    }
    // The window as "订单开单F1" opens it.
    Txiaoshou* opened() {
        // The registry hands out the same window on every call, as the first test checks after
        // closing it.
        auto* w = windows.window<Txiaoshou>(QStringLiteral("Txiaoshou"));
        EXPECT_NE(w, nullptr);
        // prepareNewOrder readies the window for a fresh order each time, and the modality is set
        // before show because Qt applies a modality change only when the window is next shown.
        w->prepareNewOrder();
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        return w;
    }
    static QCheckBox* check(QWidget* w, const QString& name) { return w->findChild<QCheckBox*>(name); }
    // Fills a whole order for one phone: the address is built from the phone, so each order
    // differs, and one line of the dish is added.
    void takeOrder(Txiaoshou* w, const QString& phone) {
        type(w, QStringLiteral("登记电话"), phone);
        type(w, QStringLiteral("客户姓名"), QStringLiteral("王五"));
        w->findChild<QComboBox*>(QStringLiteral("工作地址"))->setEditText(QStringLiteral("东街") + phone);
        w->addItem(dish);
    }
    // A bill with several lines has one row per line in 产品销售开票, hence the distinct; the sort puts
    // the earlier bill numbers first.
    QStringList ordersOf(const QString& phone) {
        Query q(db(),
                QStringLiteral("select distinct 单据编号 from 产品销售开票 where 电话=:p order by 单据编号"));
        q.bindText(QStringLiteral("p"), phone).exec();
        QStringList out;
        while (q.next()) {
            out << q.text(QStringLiteral("单据编号"));
        }
        return out;
    }

    // Records the message texts shown while the test runs, in order; tests clear it before the
    // step whose messages they compare.
    MessageRecorder messages;
    WindowRegistry windows;
    // Zero until SetUp adds the item.
    qint64 dish = 0;

    // Every test calls this before opening a window; the factories build each window on the test's
    // db(), the customer list also given the store folder.
    void registerWindows() {
        windows.add(QStringLiteral("Txiaoshou"),
                    [this](QWidget* parent) { return new Txiaoshou(db(), parent); });
        windows.add(QStringLiteral("Tkehu_list"), [this](QWidget* parent) {
            return new Tkehu_list(db(), store->folder(), nullptr, parent);
        });
    }
};

TEST_P(DeliveryWindowTest, TwoOrdersOneAfterTheOtherThenTheWindowClosesWhenAskedAndStartsAfreshWhenShown) {
    registerWindows();
    Txiaoshou* w = opened();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("手工开单--外卖模式"));
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("按上次开启订单记录点菜")) != nullptr);
    EXPECT_EQ(check(w, OrderWindowBase::kCollectNow)->text(), QStringLiteral("直接收现金"));
    // The close-after-saving box is shown and starts unchecked because SetUp set the station
    // option to 不关闭.
    ASSERT_TRUE(check(w, OrderWindowBase::kCloseAfterSaving)->isVisible());
    EXPECT_FALSE(check(w, OrderWindowBase::kCloseAfterSaving)->isChecked());

    // Kept to prove that the save moves the window onto another cart.
    const QString firstCart = w->cartKey();
    takeOrder(w, QStringLiteral("13700000001"));
    // A screenshot is saved only when LANZE_SHOTS names a folder, and only on the SQLite run, so
    // the engines do not write over one file.
    if (const QString shots = qEnvironmentVariable("LANZE_SHOTS");
        !shots.isEmpty() && GetParam() == Engine::SQLite) {
        w->grab().save(QDir(shots).filePath(QStringLiteral("delivery-window.png")));
    }
    // F1 on the window saves the order: one saved notice and the window still open, as the box is
    // unchecked.
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_EQ(messages.texts(), QStringList{OrderWindowBase::kSavedNotice});
    EXPECT_TRUE(w->isVisible());
    // The next order: a new cart, an empty panel, the save open again.
    EXPECT_NE(w->cartKey(), firstCart);
    EXPECT_TRUE(Cart(db(), w->cartKey()).lines().empty());
    EXPECT_EQ(boxText(w, QStringLiteral("登记电话")), QString());
    EXPECT_EQ(boxText(w, QStringLiteral("客户编号")), QStringLiteral("无"));
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("保存订单F1"))->isEnabled());

    messages.clear();
    takeOrder(w, QStringLiteral("13700000002"));
    // The second order is saved through the button instead of the key, and must give the same
    // single notice.
    click(w, QStringLiteral("保存订单F1"));
    EXPECT_EQ(messages.texts(), QStringList{OrderWindowBase::kSavedNotice});
    const QStringList first = ordersOf(QStringLiteral("13700000001"));
    const QStringList second = ordersOf(QStringLiteral("13700000002"));
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    // Bill numbers follow the save order: the first ends in 0001 and the second in 0002.
    EXPECT_TRUE(first[0].endsWith(QStringLiteral("0001")));
    EXPECT_TRUE(second[0].endsWith(QStringLiteral("0002")));
    // Each order has one line, so two rows in all, both stored as delivery orders with no 录音文件.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 订单类型='外卖' and 录音文件 is null")), 2);
    // Saving with the box unchecked leaves the station option as it was.
    EXPECT_EQ(signInState().station.value(StationOptions::kCloseAfterSavingSection),
              QStringLiteral("不关闭"));

    // Checked: the third order closes the window, and the station keeps the choice.
    check(w, OrderWindowBase::kCloseAfterSaving)->setChecked(true);
    takeOrder(w, QStringLiteral("13700000003"));
    const QString thirdCart = w->cartKey();
    QTest::keyClick(w, Qt::Key_F1);
    // The hide is awaited for up to 5 seconds instead of being checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000));
    EXPECT_EQ(ordersOf(QStringLiteral("13700000003")).size(), 1);
    // After that save the station holds 关闭, so the choice outlives the window being hidden.
    EXPECT_EQ(signInState().station.value(StationOptions::kCloseAfterSavingSection), QStringLiteral("关闭"));

    // Shown again: a new order under a new cart, the box as the station now says.
    Txiaoshou* again = opened();
    // The registry gives back the same window, and prepareNewOrder has given it a new cart and an
    // empty customer panel.
    EXPECT_EQ(again, w);
    EXPECT_NE(w->cartKey(), thirdCart);
    // The box now follows the station's 关闭.
    EXPECT_TRUE(check(w, OrderWindowBase::kCloseAfterSaving)->isChecked());
    EXPECT_EQ(boxText(w, QStringLiteral("客户姓名")), QString());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("当前购物信息"))->isEnabled());
    // Closing without saving discards the cart with its lines.
    w->addItem(dish);
    const QString dropped = w->cartKey();
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Nothing is left in 销售临时表 under the dropped cart's key, and 购物车表头 has no rows at all, so no
    // earlier cart remains either.
    EXPECT_EQ(countRows(QStringLiteral("销售临时表 where 时间='%1'").arg(dropped)), 0);
    EXPECT_EQ(countRows(QStringLiteral("购物车表头")), 0);
}

TEST_P(DeliveryWindowTest, ADatabaseErrorAndAnEmptyCartAreFollowedByBccg) {
    registerWindows();
    Txiaoshou* w = opened();
    takeOrder(w, QStringLiteral("13700000009"));
    // Selecting the only line and pressing 删除 empties the cart before the save.
    w->findChild<DataGrid*>(QStringLiteral("已点菜单"))->view()->selectRow(0);
    click(w, QStringLiteral("删除"));
    click(w, QStringLiteral("保存订单F1"));
    // An empty cart gives two messages in this order: the empty-cart text, then the failed-prompt
    // text.
    EXPECT_EQ(messages.texts(), (QStringList{OrderSave::kEmptyCart, OrderSave::kPromptFailed}));

    // The recipes are read while the order is written: their loss fails the save whole.
    Query::run(db(), QStringLiteral("drop table 菜品配料表"));
    messages.clear();
    // One line again, so the save gets past the empty-cart check and reaches the write.
    w->addItem(dish);
    click(w, QStringLiteral("保存订单F1"));
    // On failure the stream prints every recorded message, one per line.
    ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join('\n').toStdString();
    // The database error comes first, with the 101错误提示： prefix, then the same failed-prompt text
    // as for the empty cart.
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("101错误提示：")));
    EXPECT_EQ(messages.texts()[1], OrderSave::kPromptFailed);
    // The save fails whole: no row in 产品销售开票, the cart keeps its one line, and the window stays
    // open with the save button enabled for another try.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0);
    EXPECT_EQ(Cart(db(), w->cartKey()).lines().size(), 1u);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("保存订单F1"))->isEnabled());
    w->close();
}

TEST_P(DeliveryWindowTest, TheCustomReceiptWithoutAnInstalledPrinterSaysSoAndTheOrderStaysSaved) {
    registerWindows();
    // Overrides SetUp's 不打印 so the save goes on to print.
    station(QStringLiteral("开单后打印"), QStringLiteral("直接打印"));
    Txiaoshou* w = opened();
    // The window asks this function for the installed printers; the empty list means there are
    // none.
    w->setInstalledPrinters([] { return QStringList(); });
    w->findChild<QComboBox*>(QStringLiteral("打印样式"))->setCurrentText(Txiaoshou::kCustomStyle);
    takeOrder(w, QStringLiteral("13700000011"));
    click(w, QStringLiteral("保存订单F1"));
    // The save is reported first, then the missing printer.
    EXPECT_EQ(messages.texts(), (QStringList{OrderWindowBase::kSavedNotice, ReportPrinting::kNoPrinter}));
    EXPECT_EQ(ordersOf(QStringLiteral("13700000011")).size(), 1);
    // The failed print leaves no ticket run going.
    EXPECT_EQ(TicketRun::unfinished(), 0);
    w->close();
}

TEST_P(DeliveryWindowTest, TheCustomerListOpensTheWindowForItsCustomerAndAnEmptyPhoneAsksTheList) {
    // A customer type with 8, which later shows in the 打折 box and is stored with the bill.
    addType(QStringLiteral("金卡"), 8);
    Customer c;
    c.name = QStringLiteral("赵六");
    c.phone = QStringLiteral("13600000006");
    c.address = QStringLiteral("南路6号");
    c.type = QStringLiteral("金卡");
    const qint64 id = addCustomer(c);
    registerWindows();
    auto* list = windows.window<Tkehu_list>(QStringLiteral("Tkehu_list"));
    list->show();
    GridModel* m = list->grid()->model();
    // fetchAll loads every row before the count is read.
    m->fetchAll();
    ASSERT_GT(m->rowCount(), 0);
    // Column 1 of the first row becomes current; 直接开单 then opens the order window for that row's
    // customer.
    list->grid()->view()->setCurrentIndex(m->index(0, 1));
    click(list, QStringLiteral("直接开单"));

    auto* w = windows.window<Txiaoshou>(QStringLiteral("Txiaoshou"));
    ASSERT_TRUE(w->isVisible());
    // The list opens the window itself rather than through opened(), yet it is shown modal and
    // filled from the chosen customer.
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(boxText(w, QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(boxText(w, QStringLiteral("客户姓名")), QStringLiteral("赵六"));
    EXPECT_EQ(boxText(w, QStringLiteral("登记电话")), QStringLiteral("13600000006"));
    EXPECT_EQ(boxText(w, QStringLiteral("打折")), QStringLiteral("8"));
    w->addItem(dish);
    click(w, QStringLiteral("保存订单F1"));
    // The stored bill carries the customer's id and the type's 8.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 客户编号='%1' and 打折=8").arg(id)), 1);

    // The next order in the same window is no longer that customer's: its panel is empty, and an empty
    // phone box asks the customer list for one (pick mode 销售).
    list->hide();
    // After the save the panel no longer holds the customer.
    EXPECT_EQ(boxText(w, QStringLiteral("客户编号")), QStringLiteral("无"));
    // With the phone box empty, 电话查询 shows the customer list to pick from instead of searching.
    click(w, QStringLiteral("电话查询"));
    EXPECT_EQ(list->pickMode(), CustomerPick::kDelivery);
    EXPECT_TRUE(list->isVisible());
    m->fetchAll();
    ASSERT_GT(m->rowCount(), 0);
    list->grid()->view()->setCurrentIndex(m->index(0, 1));
    // chooseCurrent hands the current row back to the window, which fills in the customer's name.
    list->chooseCurrent();
    EXPECT_EQ(boxText(w, QStringLiteral("客户姓名")), QStringLiteral("赵六"));
    // Typed numbers are looked up by the phone box itself.
    click(w, QStringLiteral("重置为新客户"));
    EXPECT_EQ(boxText(w, QStringLiteral("登记电话")), QString());
    type(w, QStringLiteral("登记电话"), QStringLiteral("13600000006"));
    // Return in the phone box runs the lookup by the full number and fills in the customer's id.
    QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("登记电话")), Qt::Key_Return);
    EXPECT_EQ(boxText(w, QStringLiteral("客户编号")), QString::number(id));
    w->close();
}

}  // namespace

// Creates the runs of each TEST_P for every engine; GetParam() gives the engine of the current
// run.
INSTANTIATE_ENGINES(DeliveryWindowTest);
