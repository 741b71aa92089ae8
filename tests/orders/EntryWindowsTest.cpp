// The dine-in and counter windows driven through their controls: the draft each fills for the save
// (table, member, paid and dispatched flags, settlement page and boxes), the member choice, the item
// list's merge rule and the touch buttons, the settlement panel, the item-code box and the scanner.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryFile>
#include <QTest>
#include <optional>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "board/ui/Tmain.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/devices/CashDrawer.h"
#include "core/store/SkinFile.h"
#include "core/ui/DataGrid.h"
#include "orders/CallerPanel.h"
#include "orders/Cart.h"
#include "orders/ui/ScannerInput.h"
#include "orders/ui/SettlementPanel.h"
#include "orders/ui/Txiaoshou_tangshi.h"
#include "orders/ui/Txiaoshou_tiaoma.h"
#include "settings/StationSettings.h"
#include "tests/orders/OrderFixture.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// The code SetUp writes into the dish's 编号 column; typing or scanning it finds 宫保鸡丁.
const QString kBarcode = QStringLiteral("6901234567890");

// The windows as the program makes them, keeping the draft each save was handed.
template <typename Window>
class Kept : public Window {
  public:
    using Window::Window;
    // Empty until a save reaches saveDone; tests reset it before each save they check, so a value
    // means that save was reported to the window. Refused saves reach it too: the split-bill check
    // after F2 reads a draft from a save the store refused.
    std::optional<OrderDraft> saved;

  protected:
    // The draft is copied before the window's own saveDone runs, so whatever that step does to the
    // panel for the next order cannot change what was kept.
    void saveDone(const OrderSaveOutcome& outcome, bool throughPrompt) override {
        saved = this->draft();
        Window::saveDone(outcome, throughPrompt);
    }
};

// Builds the two windows directly on db(), with no registry, except in the last test, which goes
// through the main window; each TEST_P runs once per engine.
class EntryWindowsTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        // A skipped engine leaves the rest of SetUp undone.
        if (IsSkipped()) {
            return;
        }
        // A fresh sign-in state, with every rights string set to 31 '1' characters and printing
        // after a save turned off.
        signInState() = SignInState{};
        for (QString& r : signInState().rights) {
            r = QString(31, QLatin1Char('1'));
        }
        signInState().station.insert(QStringLiteral("开单后打印"), QStringLiteral("不打印"));
        // The windows stay for the next order.
        signInState().station.insert(QStringLiteral("开单后关闭"), QStringLiteral("不关闭"));
        // Three items whose ids the tests keep; the icon list and the touch buttons show the dish
        // first, and the searches for 'M' leave rice and noodles.
        dish = addItem(QStringLiteral("宫保鸡丁"), "18", "1", QStringLiteral("GBJD"), 1);
        rice = addItem(QStringLiteral("米饭"), "2", "0.5", QStringLiteral("MF"), 2);
        noodles = addItem(QStringLiteral("米线"), "12", "0", QStringLiteral("MX"), 3);
        // Gives the dish the barcode, so a scan of kBarcode finds it.
        Query(db(), QStringLiteral("update 菜单表 set 编号=:编号 where id=:id"))
            .bindText(QStringLiteral("编号"), kBarcode)
            .bindInteger(QStringLiteral("id"), dish)
            .exec();
    }
    // Only the sign-in state needs resetting: each window is owned by its test and goes with it.
    void TearDown() override { signInState() = SignInState{}; }

    template <typename Window>
    std::unique_ptr<Kept<Window>> open() {
        // The returned pointer owns the window, which is destroyed at the end of the test. Two
        // rounds of event processing after show let work queued while showing, and work that
        // queues in turn, run before the test drives the window.
        auto w = std::make_unique<Kept<Window>>(db());
        w->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return w;
    }
    // Reads the cart back from the database under the window's current key, so checks see the
    // stored lines, in the order the cart returns them.
    std::vector<CartLine> lines(OrderWindowBase* w) { return Cart(db(), w->cartKey()).lines(); }
    static QString box(QWidget* w, const QString& name) { return test::boxText(w, name); }
    template <typename T = QWidget>
    static T* child(QWidget* w, const QString& name) {
        // A missing child fails the check with its name, and null is returned.
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    // The first stored line of the newest order.
    Query newestOrder() {
        // Newest id first, so the row read is the one written last; an empty table fails the
        // check.
        Query q(db(), QStringLiteral("select * from 产品销售开票 order by id desc"));
        EXPECT_TRUE(q.first());
        return q;
    }
    static std::optional<Money> money(const Query& q, const char* column) {
        // A NULL column gives nullopt, so a money column the save never wrote does not compare
        // equal to a figure.
        const QString name = QString::fromUtf8(column);
        return q.isNull(name) ? std::nullopt : std::optional(q.money(name));
    }
    // A customer's purchase count, amount spent and points, read before and after a save; the
    // tests compare the differences, so the starting values do not matter.
    struct Figures {
        double count = 0;
        Money amount;
        double points = 0;
    };
    Figures figures(qint64 customer) {
        Query q(db(), QStringLiteral("select 购物次数,购物金额,积分 from 客户资料 where id=:id"));
        q.bindInteger(QStringLiteral("id"), customer);
        EXPECT_TRUE(q.first());
        return {q.number(QStringLiteral("购物次数")), q.money(QStringLiteral("购物金额")),
                q.number(QStringLiteral("积分"))};
    }
    // A member found by the phone box of the member panel.
    static void lookUpMember(QWidget* w, const QString& phone) {
        // The phone is typed in full and Return runs the lookup.
        type(w, QStringLiteral("登记电话"), phone);
        QTest::keyClick(w->findChild<QWidget*>(QStringLiteral("登记电话")), Qt::Key_Return);
    }
    // Keys at scanner speed into whatever control has the window's focus.
    static void scanInto(QWidget* to, const QString& text) {
        ASSERT_NE(to, nullptr);
        // No delay between keys, so they all arrive inside the scanner gap; toLatin1 is enough for
        // the digits of a barcode.
        for (const QChar c : text) {
            QTest::keyClick(to, c.toLatin1());
        }
        QTest::keyClick(to, Qt::Key_Return);
    }

    MessageRecorder messages;
    // Item ids set by SetUp; zero before it.
    qint64 dish = 0;
    qint64 rice = 0;
    qint64 noodles = 0;
};

// ---- dine-in ----

TEST_P(EntryWindowsTest, DineInFinishLeavesTheTableUnpaidAndSettleTakesTheSplitPage) {
    // Two tables, so the table box offers exactly two entries.
    Query::run(db(), QStringLiteral("insert into 餐台号 (餐台号) values ('5')"));
    Query::run(db(), QStringLiteral("insert into 餐台号 (餐台号) values ('6')"));
    auto w = open<Txiaoshou_tangshi>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("手工开单--堂食模式"));
    auto* table = child<QComboBox>(w.get(), Txiaoshou_tangshi::kTable);
    EXPECT_EQ(table->count(), 2);
    // Table 5 chosen and two items added: the save writes one row per line.
    table->setCurrentText(QStringLiteral("5"));
    w->addItem(dish);
    w->addItem(noodles);
    // The drawer opens after the save.
    QTemporaryFile drawer;
    // The drawer port is a temporary file, opened before its name goes into the station, so the
    // pulse the save sends can be read back from it; 开启钱箱 set to 是 turns the drawer on.
    ASSERT_TRUE(drawer.open());
    signInState().station.insert(QStringLiteral("开启钱箱"), QStringLiteral("是"));
    signInState().station.insert(QStringLiteral("钱箱端口"), drawer.fileName());

    const QString firstCart = w->cartKey();
    // kFinish saves without collecting: the rows are stored as 已发货未收款 and the draft has collectNow
    // false.
    click(w.get(), Txiaoshou_tangshi::kFinish);
    ASSERT_TRUE(w->saved);
    // Saved open for table 5 (with the save of the dine-in form), and the window ready for the next table.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 餐台号='5' and 订单类型='堂食' and "
                                       "订单状态='已发货未收款'")),
              2);
    // The window moves to a new, empty cart and stays open because 开单后关闭 is 不关闭.
    EXPECT_NE(w->cartKey(), firstCart);
    EXPECT_TRUE(lines(w.get()).empty());
    EXPECT_TRUE(w->isVisible());
    // The next table's typing goes to the search box, not to the hidden phone box.
    EXPECT_EQ(w->focusWidget(), child(w.get(), QStringLiteral("菜品搜索")));
    // The drawer file holds exactly the pulse command.
    EXPECT_EQ(drawer.readAll(), CashDrawer::pulseCommand());
    EXPECT_EQ(w->saved->form, OrderForm::DineIn);
    EXPECT_EQ(w->saved->tableNumber, QStringLiteral("5"));
    EXPECT_FALSE(w->saved->member);
    EXPECT_FALSE(w->saved->collectNow);
    EXPECT_TRUE(w->saved->consumedInShop);
    EXPECT_FALSE(w->saved->textStaff);
    EXPECT_EQ(w->saved->orderType, QStringLiteral("堂食"));

    // F2 on the split page: paid, with the four boxes as typed.
    w->saved.reset();
    // One dish of 18, to be settled on the split page with 50 in cash and 30 in vouchers.
    w->addItem(dish);
    SettlementPanel* panel = w->settlement();
    panel->showPage(EntrySettlement::Page::Split);
    panel->box(SettlementPanel::kCash)->setText(QStringLiteral("50"));
    panel->box(SettlementPanel::kVoucher)->setText(QStringLiteral("30"));
    // F2 from the cart grid saves with collecting; the two boxes left alone are sent as their
    // default 0.
    QTest::keyClick(child(w.get(), QStringLiteral("已点菜单")), Qt::Key_F2);
    ASSERT_TRUE(w->saved);
    EXPECT_TRUE(w->saved->collectNow);
    EXPECT_EQ(w->saved->settlement.page, EntrySettlement::Page::Split);
    EXPECT_EQ(w->saved->settlement.cashText, QStringLiteral("50"));
    EXPECT_EQ(w->saved->settlement.voucherText, QStringLiteral("30"));
    EXPECT_EQ(w->saved->settlement.storedValueText, QStringLiteral("0"));
    EXPECT_EQ(w->saved->settlement.cardText, QStringLiteral("0"));
    // 50 + 30 is not the total of 18: refused by the save, the lines stay.
    EXPECT_TRUE(messages.last().contains(QStringLiteral("联合结账"))) << messages.last().toStdString();
    // After the refusal the one line is still in the cart.
    EXPECT_EQ(lines(w.get()).size(), 1u);

    // F1 finishes from any control; Esc does not close the window.
    w->saved.reset();
    // F1 typed into the search box saves as kFinish does, without collecting.
    QTest::keyClick(child(w.get(), QStringLiteral("菜品搜索")), Qt::Key_F1);
    ASSERT_TRUE(w->saved);
    EXPECT_FALSE(w->saved->collectNow);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
}

TEST_P(EntryWindowsTest, DineInMemberChoiceShowsThePanelAndLooksUpByPhoneAtTheTypesRate) {
    // The member type gives 9.5, and a discount period covering the whole day gives 8, so the
    // window opens inside the period.
    addType(QStringLiteral("银卡"), 9.5);
    addPeriod(QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), 8);
    const qint64 id = addCustomer({QStringLiteral("张三"), QStringLiteral("13800138000"),
                                   QStringLiteral("人民路1号"), QStringLiteral("银卡")});
    auto w = open<Txiaoshou_tangshi>();
    // The period's rate is shown in the title.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("手工开单    优惠时段，优惠折扣：8"));
    auto* panel = child(w.get(), QStringLiteral("客户资料"));
    // The customer panel and the order panel are both hidden until the member choice is made.
    EXPECT_FALSE(panel->isVisibleTo(w.get()));
    EXPECT_FALSE(child(w.get(), QStringLiteral("订单信息"))->isVisibleTo(w.get()));
    child<QRadioButton>(w.get(), Txiaoshou_tangshi::kMember)->click();
    EXPECT_TRUE(panel->isVisibleTo(w.get()));

    // A number nobody has changes nothing.
    type(w.get(), QStringLiteral("客户姓名"), QStringLiteral("散客"));
    // A phone matching no customer keeps the typed name, no id (无) and the period's 8.
    type(w.get(), QStringLiteral("登记电话"), QStringLiteral("13999999999"));
    QTest::keyClick(child(w.get(), QStringLiteral("登记电话")), Qt::Key_Return);
    EXPECT_EQ(box(w.get(), QStringLiteral("客户姓名")), QStringLiteral("散客"));
    EXPECT_EQ(box(w.get(), QStringLiteral("客户编号")), QStringLiteral("无"));
    EXPECT_EQ(box(w.get(), QStringLiteral("打折")), QStringLiteral("8"));

    // A part of a stored number loads its customer, at the type's own rate even above the period's.
    type(w.get(), QStringLiteral("登记电话"), QStringLiteral("138001"));
    // 电话查询 searches with part of a number: 138001 is a part of 13800138000. The type's 9.5 then
    // replaces the period's 8, although it is the higher figure.
    click(w.get(), QStringLiteral("电话查询"));
    EXPECT_EQ(box(w.get(), QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(box(w.get(), QStringLiteral("客户姓名")), QStringLiteral("张三"));
    EXPECT_EQ(box(w.get(), QStringLiteral("打折")), QStringLiteral("9.5"));

    // Finishing with the member loaded puts the member flag and the customer's id into the draft.
    click(w.get(), Txiaoshou_tangshi::kFinish);
    ASSERT_TRUE(w->saved);
    EXPECT_TRUE(w->saved->member);
    EXPECT_EQ(w->saved->customer.id, QString::number(id));

    // The reset clears the phone and the address as well.
    w->findChild<QRadioButton*>(Txiaoshou_tangshi::kMember)->click();
    click(w.get(), QStringLiteral("重置为新客户"));
    EXPECT_EQ(box(w.get(), QStringLiteral("客户编号")), QStringLiteral("无"));
    EXPECT_EQ(box(w.get(), QStringLiteral("登记电话")), QString());
    EXPECT_EQ(box(w.get(), QStringLiteral("工作地址")), QString());

    // Switching to non-member hides the customer panel again.
    child<QRadioButton>(w.get(), Txiaoshou_tangshi::kNonMember)->click();
    EXPECT_FALSE(panel->isVisibleTo(w.get()));
}

TEST_P(EntryWindowsTest, DineInIconListMergesWithoutCommissionAndGivesDishesAway) {
    auto w = open<Txiaoshou_tangshi>();
    auto* list = child<QListWidget>(w.get(), QStringLiteral("菜品列表"));
    // One entry per item, the dish first, with its price and stock in the text.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("宫保鸡丁价:18元,库:10"));
    // A double click adds one dish with commission 1.
    emit list->itemDoubleClicked(list->item(0));
    std::vector<CartLine> got = lines(w.get());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].commission, 1);
    // The second double click merges into the same line: quantity 2, amount 2 × 18 = 36, and
    // commission 0 on the merged line.
    emit list->itemDoubleClicked(list->item(0));
    got = lines(w.get());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].quantity, 2);
    EXPECT_EQ(got[0].amount, yuan("36"));
    EXPECT_DOUBLE_EQ(got[0].commission, 0);
    // The received box follows the total.
    EXPECT_EQ(box(w.get(), SettlementPanel::kReceived), QStringLiteral("36"));

    // A double click on the cart changes nothing; the gift button gives the line away and back.
    auto* cart = child<DataGrid>(w.get(), QStringLiteral("已点菜单"));
    // Double-clicking a cart row neither adds to it nor changes it.
    emit cart->view()->doubleClicked(cart->model()->index(0, 1));
    EXPECT_EQ(lines(w.get())[0].quantity, 2);
    // The gift button acts on the current line.
    w->setCurrentLine(got[0].id);
    auto* gift = child<QPushButton>(w.get(), QStringLiteral("免费按钮"));
    EXPECT_EQ(gift->text(), OrderWindowBase::kGift);
    // Giving the line away sets its amount to zero and switches the caption; the second click
    // restores the 36 and the caption.
    gift->click();
    EXPECT_EQ(lines(w.get())[0].amount, Money());
    EXPECT_EQ(gift->text(), OrderWindowBase::kNoGift);
    gift->click();
    EXPECT_EQ(lines(w.get())[0].amount, yuan("36"));
    EXPECT_EQ(gift->text(), OrderWindowBase::kGift);
}

TEST_P(EntryWindowsTest, DineInTouchButtonsAppendALinePerTapFiveToARow) {
    // Four more items, 菜4 to 菜7 at 5 each, make seven buttons and a second row.
    for (int i = 4; i <= 7; ++i) {
        addItem(QStringLiteral("菜%1").arg(i), "5", "0.2", QString(), i);
    }
    // 堂食显示模式 set to 按钮 replaces the icon list with buttons.
    signInState().station.insert(QStringLiteral("堂食显示模式"), QStringLiteral("按钮"));
    auto w = open<Txiaoshou_tangshi>();
    EXPECT_FALSE(child(w.get(), QStringLiteral("菜品列表"))->isVisibleTo(w.get()));
    EXPECT_TRUE(child(w.get(), QStringLiteral("菜品按钮"))->isVisibleTo(w.get()));
    const QList<QPushButton*>& buttons = w->itemButtons();
    ASSERT_EQ(buttons.size(), 7);
    // Each button shows the name, unit price and stock on three lines.
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("宫保鸡丁\n单价：18元\n数量：10"));
    // Buttons are 110 by 80, five to a row: index 4 is the fifth, at x = 4 × 110 = 440; index 6
    // starts the second row at y = 80 and x = (6 − 5) × 110 = 110.
    EXPECT_EQ(buttons[0]->geometry(), QRect(0, 0, 110, 80));
    EXPECT_EQ(buttons[4]->geometry(), QRect(440, 0, 110, 80));
    EXPECT_EQ(buttons[6]->geometry(), QRect(110, 80, 110, 80));

    // Unlike the double click in the list, each tap adds its own line: two lines of quantity 1,
    // amount 18 and commission 1, and 36 received.
    buttons[0]->click();
    buttons[0]->click();
    std::vector<CartLine> got = lines(w.get());
    ASSERT_EQ(got.size(), 2u);
    for (const CartLine& l : got) {
        EXPECT_EQ(l.quantity, 1);
        EXPECT_EQ(l.amount, yuan("18"));
        EXPECT_DOUBLE_EQ(l.commission, 1);
    }
    EXPECT_EQ(box(w.get(), SettlementPanel::kReceived), QStringLiteral("36"));

    // A search rebuilds the buttons without the stock.
    auto* search = child<QLineEdit>(w.get(), QStringLiteral("菜品搜索"));
    // textEdited is emitted by hand because setText alone does not emit it; 'M' leaves two
    // buttons.
    search->setText(QStringLiteral("M"));
    emit search->textEdited(search->text());
    ASSERT_EQ(w->itemButtons().size(), 2);
    // After the search the buttons show the name and price only, with no stock line.
    EXPECT_EQ(w->itemButtons()[0]->text(), QStringLiteral("米饭\n单价：2"));
}

TEST_P(EntryWindowsTest, SettlementPanelShowsTheChangeAndTakesNoLetters) {
    auto w = open<Txiaoshou_tangshi>();
    w->addItem(dish);
    SettlementPanel* panel = w->settlement();
    // The total label reads 共:￥18.00 for the one dish of 18, and the received box starts at the
    // total.
    EXPECT_EQ(box(w.get(), SettlementPanel::kTotalPrefix), QStringLiteral("共:￥18.00"));
    QLineEdit* received = panel->receivedBox();
    EXPECT_EQ(received->text(), QStringLiteral("18"));
    // Typing 5a0 over the selection gives 50 because the letter is refused; the change is then 50
    // − 18 = 32.
    received->selectAll();
    QTest::keyClicks(received, QStringLiteral("5a0"));
    EXPECT_EQ(received->text(), QStringLiteral("50"));
    EXPECT_EQ(box(w.get(), SettlementPanel::kChange), QStringLiteral("32"));
    // Touching the discount box without changing the total keeps what was handed over; a new total
    // is taken as received again.
    w->recomputeTotals();
    EXPECT_EQ(received->text(), QStringLiteral("50"));
    // Rice at 2 makes the total 20, so the received box becomes 20 and the change 20 − 20 = 0.
    w->addItem(rice);
    EXPECT_EQ(received->text(), QStringLiteral("20"));
    EXPECT_EQ(box(w.get(), SettlementPanel::kChange), QStringLiteral("0"));

    // Each payment box starts at 0 and takes digits and one point with two decimals: x1.255 loses
    // the letter and the third decimal, leaving 1.25.
    for (const QString& caption : {SettlementPanel::kCash, SettlementPanel::kVoucher,
                                   SettlementPanel::kStoredValue, SettlementPanel::kCard}) {
        QLineEdit* e = panel->box(caption);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QStringLiteral("0"));
        e->clear();
        QTest::keyClicks(e, QStringLiteral("x1.255"));
        EXPECT_EQ(e->text(), QStringLiteral("1.25")) << caption.toStdString();
    }
    // The stored value counts only on the split page.
    panel->showPage(EntrySettlement::Page::Credit);
    child<QLineEdit>(w.get(), SettlementPanel::kSigner)->setText(QStringLiteral("李四"));
    // On the credit page the settlement carries the signer and gives the stored value as 0,
    // although the box still holds 1.25.
    EntrySettlement s = panel->settlement();
    EXPECT_EQ(s.page, EntrySettlement::Page::Credit);
    EXPECT_EQ(s.signer, QStringLiteral("李四"));
    EXPECT_EQ(s.storedValueText, QStringLiteral("0"));
    // Back on the split page the 1.25 is read again.
    panel->showPage(EntrySettlement::Page::Split);
    EXPECT_EQ(panel->settlement().storedValueText, QStringLiteral("1.25"));
    // reset returns to the cash page, sets the boxes back to 0 and empties the signer.
    panel->reset();
    EXPECT_EQ(panel->page(), EntrySettlement::Page::Cash);
    EXPECT_EQ(panel->box(SettlementPanel::kVoucher)->text(), QStringLiteral("0"));
    EXPECT_TRUE(panel->settlement().signer.isEmpty());
}

// ---- counter ----

TEST_P(EntryWindowsTest, CounterCodeBoxAddsOneMatchSaysNoneAndListsSeveral) {
    auto w = open<Txiaoshou_tiaoma>();
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("条形码模式---此模式与普通手工开单作用一样，但可以使用条形码"));
    auto* code = child<QLineEdit>(w.get(), Txiaoshou_tiaoma::kCodeBox);
    auto* grid = child<DataGrid>(w.get(), Txiaoshou_tiaoma::kItemGrid);
    // All three items are listed before anything is typed.
    EXPECT_EQ(grid->model()->rowCount(), 3);

    // The barcode typed in full and Enter: the item, the box cleared; again: quantity 2, commission 0.
    for (int scan = 1; scan <= 2; ++scan) {
        // The box filters the grid as the code is typed, down to the one dish; Enter adds it and
        // clears the box. The second pass merges into the line, as in the dine-in list: quantity 2
        // and commission 0.
        QTest::keyClicks(code, kBarcode);
        EXPECT_EQ(grid->model()->rowCount(), 1);
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_TRUE(code->text().isEmpty());
        const std::vector<CartLine> got = lines(w.get());
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].quantity, scan);
        EXPECT_DOUBLE_EQ(got[0].commission, scan == 1 ? 1 : 0);
    }
    // Two dishes of 18 make 36 received.
    EXPECT_EQ(w->settlement()->receivedBox()->text(), QStringLiteral("36"));

    // Nothing found: said, and every item listed again.
    code->setText(QStringLiteral("ZZZ"));
    // setText filters the grid to nothing; 确定 then gives kNotFound, lists all three items again
    // and clears the box.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    click(w.get(), QStringLiteral("确定"));
    EXPECT_EQ(messages.last(), Txiaoshou_tiaoma::kNotFound);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_TRUE(code->text().isEmpty());

    // Several: listed, nothing added; Enter in the grid adds the row chosen.
    code->setText(QStringLiteral("M"));
    // 'M' with Enter lists two items and adds none, so the cart keeps its one line; Down is
    // pressed in the box, row 1 is made current, and Enter on the grid adds that row, whose name
    // the new line carries.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(lines(w.get()).size(), 1u);
    QTest::keyClick(code, Qt::Key_Down);
    grid->view()->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid->view(), Qt::Key_Return);
    const std::vector<CartLine> got = lines(w.get());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].name, grid->model()->record(1).value(QStringLiteral("名称")).toString());
}

TEST_P(EntryWindowsTest, CounterTakesAScanFromTheCartOrAButtonButNeverFromATextBox) {
    auto w = open<Txiaoshou_tiaoma>();
    auto* cart = child<DataGrid>(w.get(), QStringLiteral("已点菜单"));
    auto* code = child<QLineEdit>(w.get(), Txiaoshou_tiaoma::kCodeBox);
    // Sends each character and a closing Return with delayMs before every key; 0 keeps all the
    // keys inside the scanner gap.
    const auto scan = [](QWidget* to, const QString& text, int delayMs) {
        for (const QChar c : text) {
            QTest::keyClick(to, c.toLatin1(), Qt::NoModifier, delayMs);
        }
        QTest::keyClick(to, Qt::Key_Return, Qt::NoModifier, delayMs);
    };
    // Holds the zero-delay scans below well inside the gap whatever its value.
    static_assert(ScannerInput::kKeyGapMs >= 20, "a test scan sends its keys well inside the gap");

    // At scanner speed on the cart grid and on a button: the item goes into the cart.
    w->addItem(rice);
    // Rice goes in first so the scan can be seen not to touch it; the scan lands on the cart grid
    // with the rice row current.
    cart->view()->setCurrentIndex(cart->model()->index(0, 1));
    scan(cart->view(), kBarcode, 0);
    std::vector<CartLine> got = lines(w.get());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].name, QStringLiteral("宫保鸡丁"));
    EXPECT_EQ(got[0].quantity, 1);  // the rice line was not typed into
    // The same code sent to the 删除 button merges into the dish's line, quantity 2: the line is not
    // deleted and no text reaches the code box.
    scan(child(w.get(), QStringLiteral("删除")), kBarcode, 0);
    got = lines(w.get());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].quantity, 2);
    EXPECT_TRUE(code->text().isEmpty());

    // A short item code at scanner speed is a scan too, not a number typed into a cell.
    Query(db(), QStringLiteral("update 菜单表 set 编号='77' where id=:id"))
        .bindInteger(QStringLiteral("id"), rice)
        .exec();
    const int quantity = cart->model()->columnOf(QStringLiteral("数量"));
    ASSERT_GE(quantity, 0);
    // Rice's code is now 77, and the current cell is the dish's quantity, where digits would
    // otherwise be typed; the fast 77 and Return add a rice instead, making rice 2 and leaving the
    // dish at 2.
    cart->view()->setCurrentIndex(cart->model()->index(1, quantity));
    scan(cart->view(), QStringLiteral("77"), 0);
    got = lines(w.get());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].quantity, 2);
    EXPECT_EQ(got[1].quantity, 2);
    // The gap is read from the keys' own times: a window that stalls between them keeps the scan whole.
    ulong stamp = 1000;
    // Presses stamped 5 ms apart, with real sleeps of three gaps between them: the scan is judged
    // by the stamps, so 77 again adds a rice, making it 3.
    for (const int key : {int(Qt::Key_7), int(Qt::Key_7), int(Qt::Key_Return)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("7"));
        press.setTimestamp(stamp += 5);
        QApplication::sendEvent(cart->view(), &press);
        QTest::qSleep(3 * ScannerInput::kKeyGapMs);
    }
    got = lines(w.get());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].quantity, 3);
    EXPECT_EQ(got[1].quantity, 2);

    // Typed by hand on the cart's quantity: no scan; the key opens that cell's editor and goes into it.
    cart->view()->setCurrentIndex(cart->model()->index(1, quantity));
    // One key with three gaps of delay before it counts as typing: it opens the quantity cell's
    // editor, a combo box whose text ends with 5.
    QTest::keyClick(cart->view(), '5', Qt::NoModifier, 3 * ScannerInput::kKeyGapMs);
    QTest::qWait(3 * ScannerInput::kKeyGapMs);
    QWidget* editor = w->focusWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(cart->view()->isAncestorOf(editor));
    auto* edited = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(edited->currentText().endsWith(QLatin1Char('5'))) << edited->currentText().toStdString();
    // Left without committing: no line changed, nothing scanned.
    // (a press alone: the editor is gone before a release could reach it)
    QTest::keyPress(editor, Qt::Key_Escape, Qt::NoModifier, 3 * ScannerInput::kKeyGapMs);
    // The editor is left with Escape: both lines keep 3 and 2, the code box is empty and no
    // message was shown.
    got = lines(w.get());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].quantity, 3);
    EXPECT_EQ(got[1].quantity, 2);
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();

    // At scanner speed into the received box or the signer: text, as typed there.
    QLineEdit* received = w->settlement()->receivedBox();
    // In a line edit even fast keys stay text: 6901 in the received box and the whole barcode in
    // the signer box add no line.
    received->clear();
    scan(received, QStringLiteral("6901"), 0);
    EXPECT_EQ(received->text(), QStringLiteral("6901"));
    QLineEdit* signer = w->settlement()->box(SettlementPanel::kSigner);
    scan(signer, kBarcode, 0);
    EXPECT_EQ(signer->text(), kBarcode);
    EXPECT_EQ(lines(w.get()).size(), 2u);
    EXPECT_EQ(lines(w.get())[1].quantity, 2);
}

TEST_P(EntryWindowsTest, CounterMemberPaidAndDispatchedChoicesFillTheDraft) {
    // The 会员 type gives 9, the rate the lookup below shows.
    addType(QStringLiteral("会员"), 9);
    const qint64 id =
        addCustomer({QStringLiteral("王五"), QStringLiteral("13500000000"), QStringLiteral("东街5号"),
                     QStringLiteral("会员"), QString(), false, "40"});
    auto w = open<Txiaoshou_tiaoma>();
    auto* member = child<QCheckBox>(w.get(), Txiaoshou_tiaoma::kMemberPurchase);
    auto* collect = child<QCheckBox>(w.get(), OrderWindowBase::kCollectNow);
    auto* panel = child(w.get(), QStringLiteral("客户资料"));
    QLineEdit* stored = w->settlement()->box(SettlementPanel::kStoredValue);
    // The counter window's defaults: no member purchase, so the panel is hidden and the
    // stored-value box disabled; collecting now and dispatched are checked, and the settlement
    // panel is shown.
    EXPECT_FALSE(member->isChecked());
    EXPECT_FALSE(panel->isVisibleTo(w.get()));
    EXPECT_FALSE(stored->isEnabled());
    EXPECT_TRUE(collect->isChecked());
    EXPECT_TRUE(w->settlement()->isVisibleTo(w.get()));
    EXPECT_TRUE(child<QCheckBox>(w.get(), Txiaoshou_tiaoma::kDispatched)->isChecked());

    // Checking the member purchase shows the panel and enables stored value; the full phone with
    // Return then loads the customer at the type's 9.
    member->setChecked(true);
    EXPECT_TRUE(panel->isVisibleTo(w.get()));
    EXPECT_TRUE(stored->isEnabled());
    type(w.get(), QStringLiteral("登记电话"), QStringLiteral("13500000000"));
    QTest::keyClick(child(w.get(), QStringLiteral("登记电话")), Qt::Key_Return);
    EXPECT_EQ(box(w.get(), QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(box(w.get(), QStringLiteral("打折")), QStringLiteral("9"));
    // A balance makes the hidden payment method 帐户支付, yet the sale is still paid now.
    EXPECT_TRUE(collect->isChecked());

    // F4: the credit page with its signer; the save gets the page, the member and the flags.
    w->addItem(dish);
    // F4 from the 删除 button turns the settlement to the credit page.
    QTest::keyClick(child(w.get(), QStringLiteral("删除")), Qt::Key_F4);
    EXPECT_EQ(w->settlement()->page(), EntrySettlement::Page::Credit);
    w->settlement()->box(SettlementPanel::kSigner)->setText(QStringLiteral("王五"));
    // Unchecking collecting hides the settlement panel, yet the credit page and signer still go
    // into the draft.
    collect->setChecked(false);
    EXPECT_FALSE(w->settlement()->isVisibleTo(w.get()));
    QTest::keyClick(child(w.get(), QStringLiteral("删除")), Qt::Key_F1);
    ASSERT_TRUE(w->saved);
    // A counter draft is marked consumed in the shop with order type 堂食, as the dine-in draft is.
    EXPECT_EQ(w->saved->form, OrderForm::Counter);
    EXPECT_TRUE(w->saved->member);
    EXPECT_FALSE(w->saved->collectNow);
    EXPECT_TRUE(w->saved->consumedInShop);
    EXPECT_EQ(w->saved->orderType, QStringLiteral("堂食"));
    EXPECT_EQ(w->saved->settlement.page, EntrySettlement::Page::Credit);
    EXPECT_EQ(w->saved->settlement.signer, QStringLiteral("王五"));

    // Unchecking the member purchase makes a new customer again, and leaves no stored value to pay.
    member->setChecked(true);
    // 30 typed into stored value goes back to 0 once the member purchase is unchecked, and the
    // loaded customer and phone are cleared.
    stored->setText(QStringLiteral("30"));
    member->setChecked(false);
    EXPECT_EQ(stored->text(), QStringLiteral("0"));
    EXPECT_EQ(box(w.get(), QStringLiteral("客户编号")), QStringLiteral("无"));
    EXPECT_EQ(box(w.get(), QStringLiteral("登记电话")), QString());
    EXPECT_FALSE(stored->isEnabled());
    EXPECT_FALSE(panel->isVisibleTo(w.get()));
}

TEST_P(EntryWindowsTest, CounterSavesANewCustomerAtOnceBesideANamesake) {
    // A 王五 already stored under another phone.
    addCustomer({QStringLiteral("王五"), QStringLiteral("13500000000"), QStringLiteral("东街5号")});
    auto w = open<Txiaoshou_tiaoma>();
    child<QCheckBox>(w.get(), Txiaoshou_tiaoma::kMemberPurchase)->setChecked(true);
    type(w.get(), QStringLiteral("客户姓名"), QStringLiteral("王五"));
    type(w.get(), QStringLiteral("登记电话"), QStringLiteral("13600000000"));
    child<QComboBox>(w.get(), QStringLiteral("工作地址"))->setEditText(QStringLiteral("东街5号"));
    // 保存客户信息 stores the panel's customer at once, before any order: a second 王五 with the new phone
    // and 黑名单 否, and the panel gets its id.
    click(w.get(), QStringLiteral("保存客户信息"));
    EXPECT_EQ(messages.texts(), QStringList{CallerPanel::kSaved});
    EXPECT_EQ(countRows(QStringLiteral("客户资料 where 客户姓名='王五'")), 2);
    EXPECT_EQ(countRows(QStringLiteral("客户资料 where 联系电话='13600000000' and 黑名单='否'")), 1);
    EXPECT_NE(box(w.get(), QStringLiteral("客户编号")), QStringLiteral("无"));
}

// ---- saved through the windows, read from the store ----

TEST_P(EntryWindowsTest, DineInSettlesASplitBillAndAMembersBillIntoTheStore) {
    // Items of 80 and 100 for the split bill and the member's bill.
    const qint64 feast = addItem(QStringLiteral("套餐"), "80");
    const qint64 banquet = addItem(QStringLiteral("宴席"), "100");
    addType(QStringLiteral("普通"), 10);
    const qint64 id = addCustomer({QStringLiteral("张三"), QStringLiteral("13800138000"),
                                   QStringLiteral("人民路1号"), QStringLiteral("普通")});
    // With pointsRule 4 the points earned are the amount divided by 4.
    signInState().pointsRule = QStringLiteral("4");
    auto w = open<Txiaoshou_tangshi>();
    // A table typed into the box; this test stores no 餐台号 rows.
    child<QComboBox>(w.get(), Txiaoshou_tangshi::kTable)->setEditText(QStringLiteral("8"));

    // 50 in cash and 30 in vouchers for 80.
    w->addItem(feast);
    // 50 + 30 = 80 matches the feast, so this split is accepted, unlike the 50 + 30 for 18 in the
    // first test.
    w->settlement()->showPage(EntrySettlement::Page::Split);
    w->settlement()->box(SettlementPanel::kCash)->setText(QStringLiteral("50"));
    w->settlement()->box(SettlementPanel::kVoucher)->setText(QStringLiteral("30"));
    click(w.get(), Txiaoshou_tangshi::kSettle);
    {
        // The newest row is the feast's line, with both payments and 交款完毕 set.
        const Query q = newestOrder();
        EXPECT_EQ(q.text(QStringLiteral("产品名称")), QStringLiteral("套餐"));
        EXPECT_EQ(q.text(QStringLiteral("餐台号")), QStringLiteral("8"));
        EXPECT_EQ(money(q, "现金收入"), yuan("50"));
        EXPECT_EQ(money(q, "代金卷"), yuan("30"));
        EXPECT_TRUE(q.yesNo(QStringLiteral("交款完毕")));
    }

    // A member settling 100 in cash: one purchase more, 100 more spent, 100 / 4 points.
    const Figures before = figures(id);
    child<QRadioButton>(w.get(), Txiaoshou_tangshi::kMember)->click();
    lookUpMember(w.get(), QStringLiteral("13800138000"));
    ASSERT_EQ(box(w.get(), QStringLiteral("客户编号")), QString::number(id));
    w->addItem(banquet);
    click(w.get(), Txiaoshou_tangshi::kSettle);
    const Figures after = figures(id);
    EXPECT_DOUBLE_EQ(after.count - before.count, 1);
    EXPECT_EQ(after.amount - before.amount, yuan("100"));
    EXPECT_DOUBLE_EQ(after.points - before.points, 25);
    // The member's row has the customer's id and the whole 100 in cash, and 100 / 4 gives the 25
    // points.
    const Query q = newestOrder();
    EXPECT_EQ(q.text(QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(money(q, "现金收入"), yuan("100"));
    EXPECT_TRUE(q.yesNo(QStringLiteral("交款完毕")));
}

TEST_P(EntryWindowsTest, CounterSalesOneAfterAnotherUnpaidOrByAMember) {
    addType(QStringLiteral("普通"), 10);
    const qint64 id = addCustomer({QStringLiteral("王五"), QStringLiteral("13500000000"),
                                   QStringLiteral("东街5号"), QStringLiteral("普通")});
    signInState().pointsRule = QStringLiteral("4");
    auto w = open<Txiaoshou_tiaoma>();
    auto* code = child<QLineEdit>(w.get(), Txiaoshou_tiaoma::kCodeBox);
    auto* collect = child<QCheckBox>(w.get(), OrderWindowBase::kCollectNow);

    // A first sale, paid in cash; the window stays with the code box ready for the next scan.
    w->addItem(dish);
    // F1 in the code box saves; the focus comes back to the code box, so the next scan needs no
    // click.
    QTest::keyClick(code, Qt::Key_F1);
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->focusWidget(), code);
    // The scan fills the new cart with the dish.
    scanInto(w->focusWidget(), kBarcode);
    ASSERT_EQ(lines(w.get()).size(), 1u);
    EXPECT_EQ(lines(w.get())[0].name, QStringLiteral("宫保鸡丁"));

    // The second, with 直接收款 off: dispatched, not paid.
    collect->setChecked(false);
    // The dish scanned above is this second sale.
    QTest::keyClick(code, Qt::Key_F1);
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 2);
    {
        const Query q = newestOrder();
        EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("已发货未收款"));
        EXPECT_FALSE(q.yesNo(QStringLiteral("交款完毕")));
    }

    // A member buying 30 without paying: counted, spent and earned on the total.
    const Figures before = figures(id);
    // Member purchase with the customer loaded, then dish 18 + noodles 12 = 30, unpaid.
    child<QCheckBox>(w.get(), Txiaoshou_tiaoma::kMemberPurchase)->setChecked(true);
    lookUpMember(w.get(), QStringLiteral("13500000000"));
    ASSERT_EQ(box(w.get(), QStringLiteral("客户编号")), QString::number(id));
    w->addItem(dish);
    w->addItem(noodles);
    collect->setChecked(false);
    QTest::keyClick(code, Qt::Key_F1);
    // This sale's two lines make four rows in all.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 4);
    const Figures after = figures(id);
    EXPECT_DOUBLE_EQ(after.count - before.count, 1);
    EXPECT_EQ(after.amount - before.amount, yuan("30"));
    // Unpaid, the sale still counts: one purchase more, 30 more spent and 30 / 4 = 7.5 points.
    EXPECT_DOUBLE_EQ(after.points - before.points, 7.5);
    const Query q = newestOrder();
    EXPECT_EQ(q.text(QStringLiteral("客户编号")), QString::number(id));
    EXPECT_FALSE(q.yesNo(QStringLiteral("交款完毕")));
}

TEST_P(EntryWindowsTest, SaveThenCloseClosesTheWindowAndIsKeptForTheStation) {
    for (const bool counter : {false, true}) {
        // Each pass starts from 不关闭, since the dine-in pass leaves 关闭 in the station.
        signInState().station.insert(QStringLiteral("开单后关闭"), QStringLiteral("不关闭"));
        std::unique_ptr<OrderWindowBase> w;
        if (counter) {
            w = open<Txiaoshou_tiaoma>();
        } else {
            w = open<Txiaoshou_tangshi>();
        }
        // With the station at 不关闭 the window starts with the option off.
        EXPECT_FALSE(w->closesAfterSaving());
        w->setClosesAfterSaving(true);
        w->addItem(dish);
        // F1 on the cart grid saves and, with the option set, closes the window; the choice goes
        // to the station as 关闭.
        QTest::keyClick(child(w.get(), QStringLiteral("已点菜单")), Qt::Key_F1);
        EXPECT_FALSE(w->isVisible()) << counter;
        EXPECT_EQ(signInState().station.value(QStringLiteral("开单后关闭")), QStringLiteral("关闭"))
            << counter;
        // Shown again, the window keeps the choice.
        w->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->closesAfterSaving()) << counter;
        w->hide();
    }
}

// The main window's tool buttons open the two windows modally, each prepared for a new order; a saved
// order puts the dine-in bills in front.
TEST_P(EntryWindowsTest, TheMainWindowOpensBothWindowsModallyAndShowsTheDineInBillsAfterASave) {
    // The main window is built from the store folder, so the skin file is made first and the
    // station options are read from the store's settings, replacing those SetUp wrote.
    SkinFile::ensure(store->folder());
    signInState().station = StationSettings(store->folder()).readAll();
    WindowRegistry windows;
    // The windows come from registerKnownWindows, so here they are the program's own windows, not
    // Kept ones.
    registerKnownWindows(windows, db());
    auto* main = windows.window<Tmain>(WindowRegistry::kMainWindow);
    ASSERT_NE(main, nullptr);
    main->show();  // its show steps listen for the orders saved
    QCoreApplication::processEvents();
    // Each command opens its window through its action, and no message may appear.
    for (const char* command : {"堂食开单F2", "快餐开单F3"}) {
        auto* action = main->findChild<QAction*>(QString::fromUtf8(command));
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    }
    auto* dineIn = windows.window<Txiaoshou_tangshi>(QStringLiteral("Txiaoshou_tangshi"));
    auto* counter = windows.window<Txiaoshou_tiaoma>(QStringLiteral("Txiaoshou_tiaoma"));
    ASSERT_NE(dineIn, nullptr);
    ASSERT_NE(counter, nullptr);
    // Both windows are shown application-modal, with 打印 disabled and 删除 enabled for the new order.
    for (QWidget* w : {static_cast<QWidget*>(dineIn), static_cast<QWidget*>(counter)}) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(child(w, QStringLiteral("打印"))->isEnabled());
        EXPECT_TRUE(child(w, QStringLiteral("删除"))->isEnabled());
    }
    auto* pages = main->findChild<QTabWidget*>(QStringLiteral("boardPages"));
    // The dine-in page is hidden before any save; after the finish the main window shows it and
    // makes it current.
    EXPECT_FALSE(pages->isTabVisible(Tmain::DineInPage));
    dineIn->addItem(dish);
    click(dineIn, Txiaoshou_tangshi::kFinish);
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 1);
    EXPECT_TRUE(pages->isTabVisible(Tmain::DineInPage));
    EXPECT_EQ(pages->currentIndex(), int(Tmain::DineInPage));
    // Both windows are hidden before main is deleted.
    dineIn->hide();
    counter->hide();
    delete main;
}

// Runs every TEST_P of this fixture once per engine.
INSTANTIATE_ENGINES(EntryWindowsTest);

}  // namespace
