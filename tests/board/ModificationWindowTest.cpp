// The order modification window end to end: opened by a double click on a board row, changed, saved,
// and the database read back; a paid order opened for viewing only; one window taking orders one after
// another; the panel without a lookup; "立即结账" with a customer, its print and the board it leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "app/SignInState.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowRegistry.h"
#include "board/ui/OrderListPage.h"
#include "board/ui/Tmain.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/grid/GridModel.h"
#include "core/store/SkinFile.h"
#include "core/ui/DataGrid.h"
#include "orders/OrderModification.h"
#include "orders/TicketRun.h"
#include "orders/ui/TFdingdan_xiugai.h"
#include "settings/StationSettings.h"
#include "settlement/Payment.h"
#include "tests/board/OrderFixture.h"
#include "tests/orders/PdfTicketOutput.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Each test starts with a signed-in operator who holds every right, two dishes on the menu, and a
// registry that can build the modification window. The board itself is built lazily by
// doubleClick.
class ModificationWindow : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // A new registry per test, so no window survives from the previous case.
        windows = std::make_unique<WindowRegistry>();
        // The factory connects the window to the PDF sink and the store folder, so tickets are
        // written to the temporary directory.
        windows->add(QStringLiteral("TFdingdan_xiugai"), [this](QWidget* parent) {
            auto* w = new TFdingdan_xiugai(db(), parent);
            w->setTicketOutput(sink);
            w->setStoreFolder(store->folder());
            return w;
        });
        // This name gets a plain top-level window, so when the board opens it nothing else has to
        // be built.
        windows->add(QStringLiteral("TFjingri_shengri"),
                     [](QWidget* parent) { return new QWidget(parent, Qt::Window); });
        // SkinFile::ensure makes sure the store folder has a skin file before Tmain is shown.
        SkinFile::ensure(store->folder());
        signInState() = SignInState{};
        // With 计算精度 set to 角分, totals are kept to two decimals, which is why the window shows
        // values like "4.50".
        ASSERT_TRUE(
            StationSettings(store->folder()).write(QStringLiteral("计算精度"), QStringLiteral("角分")));
        signInState().station = StationSettings(store->folder()).readAll();
        // No pause between copies, so printing several copies does not slow the test down.
        signInState().station.insert(QStringLiteral("多份数停顿间隔"), QStringLiteral("0"));
        // Each rights string becomes 31 '1' characters, granting every right. One test later
        // zeroes one of the strings.
        for (QString& r : signInState().rights) {
            r = QString(31, QLatin1Char('1'));
        }
        // Prices of 5 and 2 yuan drive every total computed in the tests below.
        for (const auto& [name, price] : {std::pair{"宫保鸡丁", 5}, std::pair{"米饭", 2}}) {
            menu[QString::fromUtf8(name)] = addMenuItem(QString::fromUtf8(name), price);
        }
    }
    void TearDown() override {
        // Hiding a modal window that is still open ends its modality before it is destroyed.
        if (windows && windows->isCreated(QStringLiteral("TFdingdan_xiugai"))) {
            windows->window(QStringLiteral("TFdingdan_xiugai"))->hide();
        }
        // Ticket printing runs on after the click returns. Waiting up to 20 s for it keeps a print
        // job from outliving the window and store it uses.
        EXPECT_TRUE(QTest::qWaitFor([] { return TicketRun::unfinished() == 0; }, 20000));
        // Tmain was built from *windows, so it has to be destroyed before the registry.
        main.reset();
        windows.reset();
        Skin::switchOff();
        // signInState is global, so resetting it keeps rights and rules from leaking into the next
        // test.
        signInState() = SignInState{};
    }

    // Stock is set high enough that adding dishes never runs out. The new row's id is returned for
    // addItem.
    qint64 addMenuItem(const QString& name, int price) {
        Query q(db(), QStringLiteral("insert into 菜单表 (名称,单价,当前库存,单位成本,库存总额) values "
                                     "(:名称,:单价,100000,0,0) returning id"));
        q.bindText(QStringLiteral("名称"), name).bindMoney(QStringLiteral("单价"), Money::fromYuan(price));
        q.first();
        return q.integer(QStringLiteral("id"));
    }
    // A customer record with its counters; the order's lines name it.
    QString addCustomer(const QString& name, const QString& phone, const QString& order = QString()) {
        QString id;
        {
            // Money is stored in units of 1/10000 yuan: a balance of 500000 is 50 yuan and 购物金额
            // 1000000 is 100 yuan.
            Query q(db(),
                    QStringLiteral(
                        "insert into 客户资料 (客户姓名,联系电话,联系地址,帐户余额,购物次数,购物金额,积分) "
                        "values (:n,:p,'人民路1号',500000,3,1000000,10) returning id"));
            q.bindText(QStringLiteral("n"), name).bindText(QStringLiteral("p"), phone);
            q.first();
            id = q.text(QStringLiteral("id"));
        }
        // With an order number given, every line of that order is pointed at the new customer.
        if (!order.isEmpty()) {
            setCustomerOf(order, id);
        }
        return id;
    }
    void setCustomerOf(const QString& order, const QString& id) {
        Query(db(), QStringLiteral("update 产品销售开票 set 客户编号=:id where 单据编号=:n"))
            .bindText(QStringLiteral("id"), id)
            .bindText(QStringLiteral("n"), order)
            .exec();
    }
    struct Record {
        QString name, phone;
        double count = 0, points = 0;
        Money amount, balance;
    };
    // Reads back the counters that settling changes, so a test can compare them before and after.
    Record record(const QString& id) {
        Query q(db(), QStringLiteral("select * from 客户资料 where id=:id"));
        q.bindInteger(QStringLiteral("id"), id.toLongLong());
        EXPECT_TRUE(q.first()) << id.toStdString();
        return {q.text(QStringLiteral("客户姓名")),   q.text(QStringLiteral("联系电话")),
                q.number(QStringLiteral("购物次数")), q.number(QStringLiteral("积分")),
                q.money(QStringLiteral("购物金额")),  q.money(QStringLiteral("帐户余额"))};
    }

    // The board shown (once), and a double click on the order's row.
    TFdingdan_xiugai* doubleClick(const QString& order) {
        // The board is built and activated only once, and later calls reuse it, just as a second
        // double click does in the program.
        if (!main) {
            main = std::make_unique<Tmain>(db(), *windows);
            main->setStoreDir(store->folder());
            main->applyRights();
            main->show();
            QApplication::setActiveWindow(main.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        }
        main->showPage(Tmain::OrdersPage);
        // Reloading picks up rows the test wrote since the last call. fetchAll loads every row, so
        // the search below cannot miss a row that was not yet loaded.
        main->board()->reload();
        QTableView* view = main->board()->list()->view();
        GridModel* board = main->board()->list()->model();
        board->fetchAll();
        EXPECT_GT(board->rowCount(), 0) << "board empty";
        // Every row with the number is selected and double-clicked. The fixture gives each order a
        // single board row, so one window opens.
        for (int row = 0; row < board->rowCount(); ++row) {
            if (board->record(row).text(QStringLiteral("单据编号")) == order) {
                view->selectRow(row);
                // What the view says of a double click on the row's cell.
                emit view->doubleClicked(board->index(row, 1));
            }
        }
        // Asking for the window only when it already exists keeps window() from building one that
        // the double click did not open.
        return windows->isCreated(QStringLiteral("TFdingdan_xiugai"))
                   ? windows->window<TFdingdan_xiugai>(QStringLiteral("TFdingdan_xiugai"))
                   : nullptr;
    }
    // Quantities are summed per dish, so a return line of -2 nets against the stored line of 3.
    std::map<QString, double> stored(const QString& order) {
        std::map<QString, double> out;
        Query q(db(), QStringLiteral("select 产品名称,数量 from 产品销售开票 where 单据编号=:n"));
        q.bindText(QStringLiteral("n"), order).exec();
        while (q.next()) {
            out[q.text(QStringLiteral("产品名称"))] += q.number(QStringLiteral("数量"));
        }
        return out;
    }
    Money storedTotal(const QString& order) {
        Query q(db(), QStringLiteral("select 折后金额 from 产品销售开票 where 单据编号=:n"));
        q.bindText(QStringLiteral("n"), order);
        q.first();
        return q.money(QStringLiteral("折后金额"));
    }
    // Counts the order's lines that are marked paid. Zero means settling wrote nothing.
    qint64 paidLines(const QString& order) {
        Query q(db(),
                QStringLiteral("select count(*) as n from 产品销售开票 where 单据编号=:n and 交款完毕=:y"));
        q.bindText(QStringLiteral("n"), order).bindYesNo(QStringLiteral("y"), true);
        q.first();
        return q.integer(QStringLiteral("n"));
    }
    QStringList cartItems(TFdingdan_xiugai* w) {
        QStringList out;
        for (const CartLine& l : w->cart().lines()) {
            out << l.name;
        }
        return out;
    }

    MessageRecorder messages;
    QTemporaryDir tickets;
    std::shared_ptr<PdfOutput> sink = std::make_shared<PdfOutput>(tickets.path());
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<Tmain> main;
    std::map<QString, qint64> menu;
};

}  // namespace

// Covers the whole round trip: the board row opens the window, edits recompute total and change,
// and the save writes lines, total and remark back.
TEST_P(ModificationWindow, ADoubleClickOpensTheOrderAndASaveWritesItBack) {
    addOrder(db(), {.number = QStringLiteral("A1"),
                    .day = QDate::currentDate(),
                    .due = QStringLiteral("4.5"),
                    .items = {{QStringLiteral("宫保鸡丁"), 1}}});
    TFdingdan_xiugai* w = doubleClick(QStringLiteral("A1"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(w->windowTitle(), TFdingdan_xiugai::kCaption);
    EXPECT_EQ(w->order(), QStringLiteral("A1"));
    EXPECT_FALSE(w->viewOnly());
    // The stored total until something changes, and the address choice on 不变化.
    EXPECT_EQ(boxText(w, QStringLiteral("折后金额")), QStringLiteral("4.50"));
    auto* none = w->findChild<QRadioButton*>(OrderWindowBase::kNoAddressChange);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isChecked());
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(boxText(w, QStringLiteral("客户姓名")), QStringLiteral("张三"));

    w->addItem(menu.at(QStringLiteral("米饭")));
    EXPECT_EQ(boxText(w, QStringLiteral("折后金额")), QStringLiteral("7.00"));
    // Change is received minus total: 10 − 7 = 3.00.
    type(w, QStringLiteral("收 取"), QStringLiteral("10"));
    EXPECT_EQ(boxText(w, QStringLiteral("找 零")), QStringLiteral("3.00"));
    // The change follows the total too.
    w->addItem(menu.at(QStringLiteral("米饭")));
    EXPECT_EQ(boxText(w, QStringLiteral("找 零")), QStringLiteral("1.00"));
    w->findChild<QComboBox*>(QStringLiteral("打折"))->setCurrentText(QStringLiteral("5"));
    // 打折 5 halves the total to 4.50, which leaves 5.50 change. Setting it back to 10 restores full
    // price.
    EXPECT_EQ(boxText(w, QStringLiteral("找 零")), QStringLiteral("5.50"));
    w->findChild<QComboBox*>(QStringLiteral("打折"))->setCurrentText(QStringLiteral("10"));
    // A double click lowers the line again (任意).
    static_cast<OrderWindowBase*>(w)->lineDoubleClicked(w->cart().lines().back().id);
    EXPECT_EQ(boxText(w, QStringLiteral("找 零")), QStringLiteral("3.00"));
    type(w, QStringLiteral("发货备注"), QStringLiteral("多放辣"));
    click(w, TFdingdan_xiugai::kModify);
    EXPECT_TRUE(messages.texts().contains(OrderModification::kModified));
    EXPECT_FALSE(w->isVisible());
    // The net 米饭 quantity is 2 − 1 = 1, and the saved total is 5 + 2 = 7.
    EXPECT_EQ(stored(QStringLiteral("A1")),
              (std::map<QString, double>{{QStringLiteral("宫保鸡丁"), 1}, {QStringLiteral("米饭"), 1}}));
    EXPECT_EQ(storedTotal(QStringLiteral("A1")), Money::fromYuan(7));
    Query remark(db(), QStringLiteral("select 发货备注 from 产品销售开票 where 单据编号='A1'"));
    remark.first();
    EXPECT_EQ(remark.text(QStringLiteral("发货备注")), QStringLiteral("多放辣"));
}

// Under the locked rule, a stored line cannot be edited. A return adds a negative line instead.
TEST_P(ModificationWindow, UnderTheLockedRuleAStoredLineIsReturnedThroughTheReturnDialog) {
    signInState().returnRule = OrderModification::kLocked;
    addOrder(db(), {.number = QStringLiteral("B1"),
                    .day = QDate::currentDate(),
                    .dispatched = true,
                    .due = QStringLiteral("15"),
                    .items = {{QStringLiteral("宫保鸡丁"), 3}}});
    // 50000 per unit is 5 yuan, so the three units come to 15 yuan.
    Query::run(db(), QStringLiteral("update 产品销售开票 set 单价=50000, 原价=50000, 应付货款=150000"));
    TFdingdan_xiugai* w = doubleClick(QStringLiteral("B1"));
    ASSERT_NE(w, nullptr);
    const std::vector<CartLine> lines = w->cart().lines();
    ASSERT_EQ(lines.size(), 1u);
    w->setCurrentLine(lines.front().id);
    // The handler fills the return dialog that the return button opens, before its modal loop
    // blocks.
    onNextModal([](QDialog* d) {
        type(d, QStringLiteral("退菜数量"), QStringLiteral("2"));
        click(d, QStringLiteral("退菜"));
    });
    click(w, TFdingdan_xiugai::kReturn);
    ASSERT_EQ(w->cart().lines().size(), 2u);
    // The returned quantity appears as its own line of −2, after the stored line.
    EXPECT_EQ(w->cart().lines().back().quantity, -2);
    // The stored line stays as it was, whatever is typed over it.
    EXPECT_FALSE(w->editLine(lines.front().id, QStringLiteral("数量"), QStringLiteral("1")));
    click(w, TFdingdan_xiugai::kSettle);
    EXPECT_TRUE(messages.texts().contains(OrderModification::kSettled));
    // The net stored quantity is 3 − 2 = 1.
    EXPECT_EQ(stored(QStringLiteral("B1")), (std::map<QString, double>{{QStringLiteral("宫保鸡丁"), 1}}));
    Query q(db(),
            QStringLiteral("select 订单状态,实付货款 from 产品销售开票 where 单据编号='B1' and 数量<0"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("已发货已收款"));
    // The payment is 15 − 10 = 5 yuan for the one unit left.
    EXPECT_EQ(q.money(QStringLiteral("实付货款")), Money::fromYuan(5));
}

// A paid order can be opened, but its buttons and the current-purchase panel are disabled.
TEST_P(ModificationWindow, APaidOrderOpensForViewingOnly) {
    addOrder(db(),
             {.number = QStringLiteral("C1"), .day = QDate::currentDate(), .dispatched = true, .paid = true});
    TFdingdan_xiugai* w = doubleClick(QStringLiteral("C1"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->viewOnly());
    EXPECT_TRUE(messages.texts().contains(OrderModification::kPaidViewOnly));
    for (const QString& b :
         {TFdingdan_xiugai::kModify, TFdingdan_xiugai::kSettle, TFdingdan_xiugai::kReturn}) {
        EXPECT_FALSE(w->findChild<QPushButton*>(b)->isEnabled()) << b.toStdString();
    }
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("当前购物信息"))->isEnabled());
    // Calling save directly still changes nothing on a view-only window.
    w->save(OrderModification::Mode::Modify);
    EXPECT_EQ(stored(QStringLiteral("C1")), (std::map<QString, double>{{QStringLiteral("宫保鸡丁"), 1}}));
}

// The same window object is reused for a second order. It must rebuild its state from the new
// order and the current sign-in, and keep nothing from the previous order.
TEST_P(ModificationWindow, OneWindowTakesOrderAfterOrderAsIfShownForTheFirstTime) {
    addOrder(db(), {.number = QStringLiteral("D1"), .day = QDate::currentDate()});
    addOrder(db(), {.number = QStringLiteral("D2"),
                    .day = QDate::currentDate(),
                    .items = {{QStringLiteral("米饭"), 2}}});
    // '无' names no customer record, so the record fields stay hidden for D1.
    Query::run(db(), QStringLiteral("update 产品销售开票 set 客户编号='无' where 单据编号='D1'"));
    addCustomer(QStringLiteral("张三"), QStringLiteral("13800000000"), QStringLiteral("D2"));

    TFdingdan_xiugai* w = doubleClick(QStringLiteral("D1"));
    ASSERT_NE(w, nullptr);
    auto* balance = w->findChild<QLineEdit*>(QStringLiteral("帐户余额"));
    auto* discount = w->findChild<QComboBox*>(QStringLiteral("打折"));
    auto* search = w->findChild<QLineEdit*>(QStringLiteral("菜品搜索"));
    auto* items = w->findChild<QListWidget*>(QStringLiteral("菜品列表"));
    // No stored customer: no record details.
    EXPECT_FALSE(balance->isVisible());
    EXPECT_TRUE(discount->isEnabled());
    search->setText(QStringLiteral("米"));
    // setText does not emit textEdited, so the signal is sent by hand to run the dish filter.
    emit search->textEdited(search->text());  // as typing it says
    // Only 米饭 contains 米 among the two dishes.
    EXPECT_EQ(items->count(), 1);
    click(w, TFdingdan_xiugai::kExit);
    ASSERT_FALSE(w->isVisible());

    // Another operator without the discount right signs in; the menu and the staff grow meanwhile.
    signInState().rights[1] = QString(31, QLatin1Char('0'));
    addMenuItem(QStringLiteral("汤"), 3);
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名) values ('小王')"));

    ASSERT_EQ(doubleClick(QStringLiteral("D2")), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->order(), QStringLiteral("D2"));
    EXPECT_EQ(cartItems(w), QStringList{QStringLiteral("米饭")});
    EXPECT_TRUE(balance->isVisible());
    // The stored balance of 500000 is shown as 50 yuan.
    EXPECT_EQ(balance->text(), QStringLiteral("50"));
    EXPECT_FALSE(discount->isEnabled());
    EXPECT_FALSE(w->findChild<QLineEdit*>(QStringLiteral("抹零"))->isEnabled());
    // The filter text from the previous order is cleared, so the list shows every dish again.
    EXPECT_TRUE(search->text().isEmpty());
    // The new 汤 brings the list to three. The wait allows up to 5 s for the list to be refilled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return items->count() == 3; }, 5000)) << items->count();
    // The staff box is reloaded, so the worker added since the first opening can be chosen.
    EXPECT_GE(w->findChild<QComboBox*>(QStringLiteral("工作人员"))->findText(QStringLiteral("小王")), 0);
}

// The panel has no phone lookup. Whatever is typed into it edits the order's own customer record,
// never the customer it might match.
TEST_P(ModificationWindow, ThePanelLooksNobodyUpAndItsFieldsGoOntoTheOrdersOwnCustomer) {
    addOrder(db(), {.number = QStringLiteral("E1"), .day = QDate::currentDate()});
    const QString own =
        addCustomer(QStringLiteral("张三"), QStringLiteral("13800000000"), QStringLiteral("E1"));
    const QString other = addCustomer(QStringLiteral("李四"), QStringLiteral("13900000000"));
    TFdingdan_xiugai* w = doubleClick(QStringLiteral("E1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("电话查询")), nullptr);
    auto* phone = w->findChild<QLineEdit*>(QStringLiteral("登记电话"));
    phone->setFocus();
    phone->setText(QStringLiteral("13900000000"));
    // The typed phone belongs to the other customer, but Enter only moves the focus on.
    QTest::keyClick(phone, Qt::Key_Return);
    // Enter goes on to the next box; the panel keeps the order's customer.
    EXPECT_EQ(boxText(w, QStringLiteral("客户编号")), own);
    EXPECT_EQ(boxText(w, QStringLiteral("客户姓名")), QStringLiteral("张三"));
    click(w, TFdingdan_xiugai::kModify);
    EXPECT_TRUE(messages.texts().contains(OrderModification::kModified))
        << messages.texts().join('\n').toStdString();
    // The corrected phone is the order customer's; the other customer is as he was.
    EXPECT_EQ(record(own).phone, QStringLiteral("13900000000"));
    EXPECT_EQ(record(own).name, QStringLiteral("张三"));
    EXPECT_EQ(record(other).name, QStringLiteral("李四"));
    Query q(db(), QStringLiteral("select distinct 客户编号 from 产品销售开票 where 单据编号='E1'"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("客户编号")), own);
}

// Checks immediate settlement on a dispatched order: the customer's counters, the payment written
// to every line, the forced print, and the board page chosen afterwards.
TEST_P(ModificationWindow, SettlingAtOnceCreditsTheCustomerPrintsOnRequestAndShowsTheBoardsFirstPage) {
    // A points rule of "2" is read here as one point per 2 yuan. The checks below expect 7 / 2 =
    // 3.5 points.
    signInState().pointsRule = QStringLiteral("2");
    // The station prints nothing after an order's entry; "同时打印" asks for it all the same.
    signInState().station.insert(QStringLiteral("开单后打印"), QStringLiteral("不打印"));
    addOrder(db(), {.number = QStringLiteral("F1"),
                    .day = QDate::currentDate(),
                    .dispatched = true,
                    .due = QStringLiteral("5"),
                    .items = {{QStringLiteral("宫保鸡丁"), 1}}});
    // 5 yuan per unit for the stored dish. Adding 米饭 makes the total 5 + 2 = 7.
    Query::run(db(), QStringLiteral("update 产品销售开票 set 单价=50000, 发货时间='2026-12-12 11:20:00'"));
    const QString id =
        addCustomer(QStringLiteral("张三"), QStringLiteral("13800000000"), QStringLiteral("F1"));
    const Record before = record(id);
    TFdingdan_xiugai* w = doubleClick(QStringLiteral("F1"));
    ASSERT_NE(w, nullptr);
    w->addItem(menu.at(QStringLiteral("米饭")));

    // Paid from the account, the order is not settled here: the balance stays, nothing is written.
    w->findChild<QComboBox*>(QStringLiteral("收款方式"))->setCurrentText(QStringLiteral("帐户支付"));
    click(w, TFdingdan_xiugai::kSettle);
    EXPECT_EQ(messages.last(), Payment::kAccountNotSettledAtSave);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(paidLines(QStringLiteral("F1")), 0);
    EXPECT_EQ(stored(QStringLiteral("F1")), (std::map<QString, double>{{QStringLiteral("宫保鸡丁"), 1}}));

    w->findChild<QComboBox*>(QStringLiteral("收款方式"))->setCurrentText(QStringLiteral("现金"));
    w->findChild<QCheckBox*>(TFdingdan_xiugai::kPrintToo)->setChecked(true);
    // The dine-in page is shown first, so the switch back to the orders page after settling can be
    // seen.
    main->showPage(Tmain::DineInPage);
    click(w, TFdingdan_xiugai::kSettle);
    EXPECT_TRUE(messages.texts().contains(OrderModification::kSettled))
        << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(main->currentPage(), Tmain::OrdersPage);

    const Record after = record(id);
    // Settling adds one purchase and 7 yuan to the record. Because payment was cash, the account
    // balance is unchanged.
    EXPECT_DOUBLE_EQ(after.count, before.count + 1);
    EXPECT_EQ(after.amount, before.amount + Money::fromYuan(7));
    EXPECT_DOUBLE_EQ(after.points, before.points + 3.5);
    EXPECT_EQ(after.balance, before.balance);
    Query q(db(), QStringLiteral("select * from 产品销售开票 where 单据编号='F1'"));
    q.exec();
    int lines = 0;
    // Each line repeats the order-wide settlement fields, so 实付货款 and 现金收入 hold the full 7 yuan on
    // both lines.
    while (q.next()) {
        ++lines;
        EXPECT_TRUE(q.yesNo(QStringLiteral("交款完毕")));
        EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("已发货已收款"));
        EXPECT_EQ(q.money(QStringLiteral("实付货款")), Money::fromYuan(7));
        EXPECT_EQ(q.money(QStringLiteral("现金收入")), Money::fromYuan(7));
        EXPECT_EQ(q.text(QStringLiteral("收款方式")), QStringLiteral("现金"));
    }
    // Two lines: the stored dish and the added 米饭.
    EXPECT_EQ(lines, 2);
    // The ticket goes out after the window closes. Waiting for the run is what lets the sink's
    // contents be checked.
    ASSERT_TRUE(QTest::qWaitFor([] { return TicketRun::unfinished() == 0; }, 20000));
    EXPECT_FALSE(sink->sent.empty());
}

// Runs every ModificationWindow case once for each engine.
INSTANTIATE_ENGINES(ModificationWindow);
