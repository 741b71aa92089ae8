/*
 * Drives the order window up to the moment of saving, through OrderWindowOpener opening by phone,
 * by manual code, by a call request, or from a cart left behind. The tests cover several things.
 * One is how a caller fills the panel, the previous-order page, the glance and the discount rate.
 * Others are the address notice, the blacklist mark, the cart's line editing and totals, the order
 * of Enter, the station's language, screen width and rights, and carts kept apart between windows
 * and stations. The fixture grants every right and builds a fresh opener each test. The tests read
 * boxes by object name and check the database with countRows and Cart.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/SignInState.h"
#include "callin/CallHistory.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/store/StationName.h"
#include "core/ui/DataGrid.h"
#include "orders/CartKey.h"
#include "orders/CartStore.h"
#include "orders/ui/LeftCartOffer.h"
#include "orders/ui/OrderWindowOpener.h"
#include "orders/ui/TFkouwei_bianji.h"
#include "tests/orders/OrderFixture.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Thirty-one '1's: written into every rights slot, so no right is withheld unless a test sets a
// '0' at some position.
const QString kAllGranted = QString(31, QLatin1Char('1'));

// Unlike the save tests, this fixture adds no items and sets no print mode. knownCaller or the
// test itself adds what it needs.
class OrderWindowTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        signInState() = SignInState{};
        for (QString& r : signInState().rights) {
            r = kAllGranted;
        }
        opener = std::make_unique<OrderWindowOpener>(db());
    }
    void TearDown() override {
        opener.reset();
        signInState() = SignInState{};
    }
    static QString box(QWidget* w, const QString& name) { return test::boxText(w, name); }
    // The tab that the window chose when it opened: the previous-order page for a single known
    // customer, or the several page when a number has two.
    static QWidget* page(Txiaoshou2* w) {
        return w->findChild<QTabWidget*>(QStringLiteral("客户信息页"))->currentWidget();
    }
    // Reads the cart's lines from the database by the window's key, not from the grid.
    std::vector<CartLine> lines(Txiaoshou2* w) { return Cart(db(), w->cartKey()).lines(); }
    // Sets up 张三 of type 会员 (rate 8), credit 好, balance 50 and manual code A01. He gets a second
    // address 解放路2号, so the address combo has two entries. Two items are added, and one earlier
    // order of 38 with two lines.
    qint64 knownCaller() {
        addType(QStringLiteral("会员"), 8);
        const qint64 id =
            addCustomer({QStringLiteral("张三"), QStringLiteral("13800138000"), QStringLiteral("人民路1号"),
                         QStringLiteral("会员"), QStringLiteral("好"), false, "50", QStringLiteral("A01")});
        Query::run(
            db(), QStringLiteral("insert into 多个地址 (客户编号,客户地址) values (%1,'解放路2号')").arg(id));
        addItem(QStringLiteral("宫保鸡丁"), "18", "1", QStringLiteral("gbjd"), 1);
        addItem(QStringLiteral("米饭"), "2", "0", QStringLiteral("mf"), 2);
        addOrder(
            QStringLiteral("202612010001"), id, QDate(2026, 12, 1), "38", QStringLiteral("小王"),
            {{QStringLiteral("宫保鸡丁"), 2, "18", "18", "36"}, {QStringLiteral("米饭"), 1, "2", "2", "2"}});
        return id;
    }

    MessageRecorder messages;
    std::unique_ptr<OrderWindowOpener> opener;
};

TEST_P(OrderWindowTest, AKnownCallerFillsThePanelTheGlanceAndThePreviousOrder) {
    const qint64 id = knownCaller();
    // The number typed with a leading 0 comes out as 13800138000 in the key, the title and 来电号码.
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("013800138000"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("a13800138000"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("快速手工开单：13800138000"));
    EXPECT_EQ(box(w, QStringLiteral("来电号码")), QStringLiteral("13800138000"));
    EXPECT_EQ(box(w, QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(box(w, QStringLiteral("客户姓名")), QStringLiteral("张三"));
    EXPECT_EQ(box(w, QStringLiteral("工作地址")), QStringLiteral("人民路1号"));
    // The main address and the one from 多个地址.
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("工作地址"))->count(), 2);
    EXPECT_EQ(box(w, QStringLiteral("帐户余额")), QStringLiteral("50.00"));
    // The customer's type rate, with no period set in this test.
    EXPECT_EQ(box(w, QStringLiteral("打折")), QStringLiteral("8"));
    // A balance pays from the account, which the order itself collects.
    EXPECT_EQ(box(w, QStringLiteral("收款方式")), OrderWindowBase::kAccountPayment);
    // On account payment, 直接收款 is off and greyed. Turning the method to 签单 enables it, and
    // checking it turns the method to cash.
    EXPECT_FALSE(w->findChild<QCheckBox*>(OrderWindowBase::kCollectNow)->isEnabled());
    w->findChild<QComboBox*>(QStringLiteral("收款方式"))->setCurrentText(OrderWindowBase::kCredit);
    EXPECT_TRUE(w->findChild<QCheckBox*>(OrderWindowBase::kCollectNow)->isEnabled());
    w->findChild<QCheckBox*>(OrderWindowBase::kCollectNow)->setChecked(true);
    EXPECT_EQ(box(w, QStringLiteral("收款方式")), OrderWindowBase::kCash);

    EXPECT_EQ(page(w)->objectName(), OrderWindowBase::kPreviousOrderPage);
    // Two rows, one per line of the earlier order.
    EXPECT_EQ(w->findChild<DataGrid*>(OrderWindowBase::kPreviousOrderPage)->model()->rowCount(), 2);
    // Both pages show the order's time, promised delivery date and time and what was paid; never the
    // minutes the delivery took.
    for (const QString& page : {OrderWindowBase::kPreviousOrderPage, OrderWindowBase::kHistoryPage}) {
        const GridModel* m = w->findChild<DataGrid*>(page)->model();
        for (const char* field : {"时间", "送餐日期", "送餐时间", "实付货款"}) {
            EXPECT_GE(m->columnOf(QString::fromUtf8(field)), 0) << field;
        }
        EXPECT_LT(m->columnOf(QStringLiteral("送货时间")), 0);
    }
    // The glance lists the earlier order's dish with its quantity, ×2.
    EXPECT_TRUE(box(w, QStringLiteral("来电一览内容")).contains(QStringLiteral("宫保鸡丁×2")));
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("再来一单"))->isEnabled());
    // 警示 stays empty for a caller who is neither blacklisted nor of poor credit. The credit label
    // still shows the level in its tooltip.
    EXPECT_TRUE(box(w, QStringLiteral("警示")).isEmpty());
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("信用等级"))->isVisibleTo(w));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("信用等级"))->toolTip(),
              QStringLiteral("客户信用等级：好"));

    // The history page lists every line of the customer, and its titles sort.
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("客户信息页"));
    auto* history = w->findChild<DataGrid*>(OrderWindowBase::kHistoryPage);
    tabs->setCurrentWidget(history);
    EXPECT_EQ(history->model()->rowCount(), 2);
    // A click on a title leaves a sort marker on that column.
    history->clickTitle(history->model()->columnOf(QStringLiteral("产品名称")));
    EXPECT_NE(history->model()->sortMarker(history->model()->columnOf(QStringLiteral("产品名称"))),
              SortMarker{});

    // The cart keeps the customer it belongs to, for a cart offered back after a crash (its header is
    // written once the window is on the screen).
    QCoreApplication::processEvents();
    // The header is looked up by this station and the window's key, and holds the customer and the
    // number.
    const std::optional<CartHeader> header = CartStore::adopt(db(), CartKey::thisStation(), w->cartKey());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->customerId, QString::number(id));
    EXPECT_EQ(header->callerNumber, QStringLiteral("13800138000"));

    // The draft is what the boxes show.
    w->findChild<QLineEdit*>(QStringLiteral("发货备注"))->setText(QStringLiteral("不要辣"));
    w->findChild<QLineEdit*>(QStringLiteral("抹零"))->setText(QStringLiteral("0.5"));
    const OrderDraft d = w->draft();
    EXPECT_EQ(d.cartKey, w->cartKey());
    EXPECT_EQ(d.customer.id, QString::number(id));
    EXPECT_EQ(d.customer.name, QStringLiteral("张三"));
    EXPECT_EQ(d.customer.phone, QStringLiteral("13800138000"));
    EXPECT_EQ(d.customer.address, QStringLiteral("人民路1号"));
    EXPECT_EQ(d.customer.type, QStringLiteral("会员"));
    EXPECT_EQ(d.manualCode, QStringLiteral("A01"));
    EXPECT_EQ(d.balanceText, QStringLiteral("50.00"));
    // Cash, because collect-now was checked above after 签单.
    EXPECT_EQ(d.paymentMethod, OrderWindowBase::kCash);
    EXPECT_TRUE(d.collectNow);
    EXPECT_EQ(d.dispatchRemark, QStringLiteral("不要辣"));
    EXPECT_EQ(d.discountText, QStringLiteral("8"));
    EXPECT_EQ(d.roundOffText, QStringLiteral("0.5"));
    // The opening mode of a quick opening by phone.
    EXPECT_EQ(d.openingMode, QStringLiteral("快速开单"));
    // The address came from the list, so the draft has no address change.
    EXPECT_EQ(d.addressChange, AddressChange::None);
    EXPECT_FALSE(d.mealPeriod.isEmpty());
    // With no 默认送餐分钟 set in this test, the delivery time still lies more than 25 minutes ahead.
    EXPECT_GT(d.deliveryTime, QDateTime::currentDateTime().addSecs(25 * 60));
}

TEST_P(OrderWindowTest, AnUnknownNumberIsANewCustomerSavedWithItsOwnIdOrMergedOnRequest) {
    // Two stored customers: 王五 to merge into, and 赵六 to be deleted while the question is open.
    const qint64 old =
        addCustomer({QStringLiteral("王五"), QStringLiteral("13500000000"), QStringLiteral("东街5号")});
    addCustomer({QStringLiteral("赵六"), QStringLiteral("13600000000"), QStringLiteral("西街6号")});
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13911112222"));
    // An unregistered number: 客户编号 shows 无, the number goes into 登记电话, the rate is 10 and the
    // glance says 新客户.
    EXPECT_EQ(box(w, QStringLiteral("客户编号")), QStringLiteral("无"));
    EXPECT_EQ(box(w, QStringLiteral("登记电话")), QStringLiteral("13911112222"));
    EXPECT_EQ(box(w, QStringLiteral("打折")), QStringLiteral("10"));
    EXPECT_EQ(box(w, QStringLiteral("来电一览内容")), QStringLiteral("新客户"));

    // A new name and address: a new customer, whose id is the one its insert gave.
    type(w, QStringLiteral("客户姓名"), QStringLiteral("钱七"));
    w->findChild<QComboBox*>(QStringLiteral("工作地址"))->setEditText(QStringLiteral("北街7号"));
    click(w, QStringLiteral("保存客户资料"));
    EXPECT_EQ(messages.last(), QStringLiteral("客户资料保存成功"));
    // The id is read back from the box and looked up, so the box shows the id of the row that was
    // inserted.
    const QString newId = box(w, QStringLiteral("客户编号"));
    EXPECT_EQ(
        countRows(
            QStringLiteral("客户资料 where id=%1 and 客户姓名='钱七' and 联系电话='13911112222'").arg(newId)),
        1);

    // A name and address already stored: the question, then the number joins the stored customer.
    Txiaoshou2* second = opener->openQuickPhone(QStringLiteral("13922223333"));
    type(second, QStringLiteral("客户姓名"), QStringLiteral("王五"));
    second->findChild<QComboBox*>(QStringLiteral("工作地址"))->setEditText(QStringLiteral("东街5号"));
    // The next confirmation, the merge question, is answered yes.
    messages.answerNext(true);
    click(second, QStringLiteral("保存客户资料"));
    EXPECT_TRUE(messages.texts().contains(CallerPanel::kMergeQuestion));
    EXPECT_EQ(box(second, QStringLiteral("客户编号")), QString::number(old));
    // The stored number comes first, then the new one after a comma. Still only one 王五 row.
    EXPECT_EQ(box(second, QStringLiteral("登记电话")), QStringLiteral("13500000000,13922223333"));
    EXPECT_EQ(countRows(QStringLiteral("客户资料 where 客户姓名='王五'")), 1);

    // The customer to merge into is deleted at another station while the question is open: nothing is
    // saved and the window keeps "无", never an id no row has.
    struct DeletedWhileAsking : MessageRecorder {
        std::function<void()> meanwhile;
        // meanwhile runs before the answer is given, so the row goes away between the question and
        // the save.
        bool confirm(const QString& text) override {
            meanwhile();
            return MessageRecorder::confirm(text);
        }
    } asking;
    // Deletes 赵六, the customer the third window's name and address would merge into.
    asking.meanwhile = [this] {
        Query::run(db(), QStringLiteral("delete from 客户资料 where 客户姓名='赵六'"));
    };
    Txiaoshou2* third = opener->openQuickPhone(QStringLiteral("13933334444"));
    type(third, QStringLiteral("客户姓名"), QStringLiteral("赵六"));
    third->findChild<QComboBox*>(QStringLiteral("工作地址"))->setEditText(QStringLiteral("西街6号"));
    click(third, QStringLiteral("保存客户资料"));
    // The question was answered, but the save stops with kMergeTargetGone and never says kSaved.
    EXPECT_EQ(asking.last(), CallerPanel::kMergeTargetGone);
    EXPECT_FALSE(asking.texts().contains(CallerPanel::kSaved));
    EXPECT_EQ(box(third, QStringLiteral("客户编号")), QStringLiteral("无"));
    EXPECT_EQ(countRows(QStringLiteral("客户资料 where 联系电话 like '%13933334444%'")), 0);
}

TEST_P(OrderWindowTest, ATypedAddressOutsideTheListShowsTheNoticeAndSavingAddsIt) {
    const qint64 id = knownCaller();
    // A second customer on the same number, so the window opens on the several page.
    addCustomer({QStringLiteral("张三弟"), QStringLiteral("13800138000"), QStringLiteral("人民路1号后院")});
    // A region for the address notice to prefix.
    Query::run(db(), QStringLiteral("insert into 区域 (区域) values ('城东')"));
    // An all-day period at rate 9. 张三's type rate of 8 is lower, so the first load shows 8.
    addPeriod(QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), 9);
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13800138000"));
    // Two customers on one number: the page lists both, the first is loaded with its previous order
    // (the lower of type and period rate), a click on a row loads that row.
    EXPECT_EQ(page(w)->objectName(), OrderWindowBase::kSeveralPage);
    EXPECT_EQ(box(w, QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(box(w, QStringLiteral("打折")), QStringLiteral("8"));
    auto* previous = w->findChild<DataGrid*>(OrderWindowBase::kPreviousOrderPage);
    EXPECT_EQ(previous->model()->rowCount(), 2);
    // Sorted by name, last first: the row clicked is the row loaded, whatever order the lookup had.
    auto* matches = w->findChild<DataGrid*>(OrderWindowBase::kSeveralPage);
    const int nameColumn = matches->model()->columnOf(QStringLiteral("客户姓名"));
    // Two clicks sort the names descending. 张三 is a prefix of 张三弟, so 张三弟 comes first as row 0 and
    // 张三 is row 1.
    matches->clickTitle(nameColumn);
    matches->clickTitle(nameColumn);
    auto clickRow = [matches](int row) {
        QTableView* view = matches->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    };
    clickRow(0);
    EXPECT_EQ(box(w, QStringLiteral("客户姓名")), QStringLiteral("张三弟"));
    // A row clicked takes its type's rate, else 10: the period is not consulted.
    EXPECT_EQ(box(w, QStringLiteral("打折")), QStringLiteral("10"));
    // 张三弟 has no earlier order, so the previous-order grid is empty.
    EXPECT_EQ(previous->model()->rowCount(), 0);
    clickRow(1);
    EXPECT_EQ(box(w, QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(box(w, QStringLiteral("打折")), QStringLiteral("8"));
    EXPECT_EQ(previous->model()->rowCount(), 2);

    auto* address = w->findChild<QComboBox*>(QStringLiteral("工作地址"));
    auto* notice = w->findChild<QFrame*>(QStringLiteral("地址变化"));
    // An address already in the list shows no notice. One outside it shows the notice with 添加地址
    // checked.
    address->setEditText(QStringLiteral("解放路2号"));
    EXPECT_FALSE(notice->isVisibleTo(w));
    address->setEditText(QStringLiteral("和平路9号"));
    EXPECT_TRUE(notice->isVisibleTo(w));
    EXPECT_TRUE(w->findChild<QRadioButton*>(OrderWindowBase::kAddAddress)->isChecked());
    // While the notice shows, a region goes in front of the address.
    auto* region = w->findChild<QComboBox*>(QStringLiteral("客户区域"));
    region->setCurrentIndex(region->findText(QStringLiteral("城东")));
    // setCurrentIndex alone does not emit textActivated. The window adds the region only on
    // activation, so the signal is emitted by hand.
    emit region->textActivated(QStringLiteral("城东"));
    // 城东 + 和平路9号: the region goes in front of what was typed.
    EXPECT_EQ(address->currentText(), QStringLiteral("城东和平路9号"));
    EXPECT_EQ(w->draft().addressChange, AddressChange::AddAddress);

    // Saving adds the typed address to 多个地址 and leaves the main 联系地址 as it was. The list grows
    // from 2 entries to 3.
    click(w, QStringLiteral("保存客户资料"));
    EXPECT_FALSE(notice->isVisibleTo(w));
    EXPECT_EQ(countRows(QStringLiteral("多个地址 where 客户编号=%1 and 客户地址='城东和平路9号'").arg(id)),
              1);
    EXPECT_EQ(countRows(QStringLiteral("客户资料 where id=%1 and 联系地址='人民路1号'").arg(id)), 1);
    EXPECT_EQ(address->count(), 3);
}

TEST_P(OrderWindowTest, ABlacklistedCallerCannotBeMissed) {
    // The last two fields give credit 差 and the blacklist flag.
    addCustomer({QStringLiteral("黑客"), QStringLiteral("13700000000"), QStringLiteral("某处"), QString(),
                 QStringLiteral("差"), true});
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13700000000"));
    EXPECT_TRUE(w->findChild<QCheckBox*>(OrderWindowBase::kBlacklist)->isChecked());
    auto* mark = w->findChild<QLabel*>(QStringLiteral("黑名单标记"));
    // Either a bold font or a style sheet that names bold counts.
    EXPECT_TRUE(mark->font().bold() || mark->styleSheet().contains(QStringLiteral("bold")));
    // It blinks: shown and hidden in turn.
    const bool before = mark->isVisibleTo(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mark->isVisibleTo(w) != before; }, 2000));
    EXPECT_TRUE(box(w, QStringLiteral("警示")).contains(QStringLiteral("黑名单客户")));
    EXPECT_TRUE(box(w, QStringLiteral("警示")).contains(QStringLiteral("信用等级：差")));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("信用等级"))->toolTip(),
              QStringLiteral("客户信用等级：差"));
    // A new customer clears the mark.
    click(w, QStringLiteral("重置为新客户"));
    EXPECT_FALSE(mark->isVisibleTo(w));
    EXPECT_EQ(box(w, QStringLiteral("登记电话")), QStringLiteral("13700000000"));
    EXPECT_EQ(box(w, QStringLiteral("工作地址")), QStringLiteral("某处"));
}

TEST_P(OrderWindowTest, TheLowerOfTypeAndPeriodRateWinsAndThePeriodNamesItselfInTheCaption) {
    // An all-day period at rate 9 holds for every opening in this test.
    addPeriod(QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), 9);
    addType(QStringLiteral("八折"), 8);
    addType(QStringLiteral("九五折"), 9.5);
    addCustomer({QStringLiteral("甲"), QStringLiteral("13100000001"), QString(), QStringLiteral("八折")});
    addCustomer({QStringLiteral("乙"), QStringLiteral("13100000002"), QString(), QStringLiteral("九五折"),
                 QString(), false, "0", QStringLiteral("B02")});
    addCustomer({QStringLiteral("丙"), QStringLiteral("13100000004"), QString(), QString(), QString(), false,
                 "0", QStringLiteral("B04")});
    // A number takes the lower of type and period rate; a manual code its type's rate, else 10.
    struct Case {
        const char* phone;
        const char* code;
        const char* rate;
    };
    // With the period at 9, 甲 (type 8) gets 8 and 乙 (type 9.5) gets 9. An unregistered number gets
    // the period's 9. By code, B02 gets its type's 9.5 with the period ignored, and B04, with no
    // type, gets 10.
    for (const Case& k : {Case{"13100000001", "", "8"}, Case{"13100000002", "", "9"},
                          Case{"13100000003", "", "9"}, Case{"", "B02", "9.5"}, Case{"", "B04", "10"}}) {
        // An empty phone means the case opens by manual code.
        Txiaoshou2* w = *k.phone ? opener->openQuickPhone(QString::fromUtf8(k.phone))
                                 : opener->openManualCode(QString::fromUtf8(k.code));
        ASSERT_NE(w, nullptr);
        // Every opening names the period and its rate at the end of the title.
        EXPECT_EQ(box(w, QStringLiteral("打折")), QString::fromUtf8(k.rate)) << k.phone << k.code;
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("    优惠时段，优惠折扣：9")))
            << k.phone << k.code;
    }
    // A code nobody has clears the customer but keeps the code typed.
    Txiaoshou2* unknown = opener->openManualCode(QStringLiteral("Z99"));
    EXPECT_EQ(box(unknown, QStringLiteral("客户编号")), QStringLiteral("无"));
    EXPECT_EQ(box(unknown, QStringLiteral("手工编号")), QStringLiteral("Z99"));
}

TEST_P(OrderWindowTest, CartLinesFollowTheFieldRulesCombineTakeTastesAndRefuseLetters) {
    // 炒饭 at 10 and 炒面 at 16, with tastes 加辣 at 2 and 加蛋 at 3.
    const qint64 rice = addItem(QStringLiteral("炒饭"), "10", "0.5", QStringLiteral("cf"), 1);
    const qint64 noodles = addItem(QStringLiteral("炒面"), "16", "0", QStringLiteral("cm"), 2);
    addTaste(QStringLiteral("加辣"), "2");
    addTaste(QStringLiteral("加蛋"), "3");
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13911112222"));

    // The search box lists by pinyin initials; Enter goes to the first item and a second Enter adds it.
    auto* search = w->findChild<QLineEdit*>(QStringLiteral("菜品搜索"));
    auto* items = w->findChild<QListWidget*>(QStringLiteral("菜品列表"));
    // setText does not emit textEdited, and the list is filled on that signal, so it is emitted by
    // hand.
    search->setText(QStringLiteral("cf"));
    emit search->textEdited(QStringLiteral("cf"));
    ASSERT_EQ(items->count(), 1);
    EXPECT_EQ(items->item(0)->text(), QStringLiteral("炒饭-10元"));
    // Enter in the search box moves to the list, and Enter in the list adds 炒饭. The addItem that
    // follows joins the same line, which gives quantity 2 and a total of 20.00.
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(items, Qt::Key_Return);
    w->addItem(rice);
    ASSERT_EQ(lines(w).size(), 1u);
    EXPECT_EQ(lines(w)[0].quantity, 2);
    EXPECT_EQ(box(w, QStringLiteral("折后金额")), QStringLiteral("20.00"));

    // "拼菜": the mean price by default, the quantity kept.
    const qint64 line = lines(w)[0].id;
    w->setCurrentLine(line);
    // The line's price is (10 + 16) / 2 = 13, and its amount is 13 × 2 = 26.
    w->combineInto(noodles);
    EXPECT_EQ(lines(w)[0].name, QStringLiteral("炒饭+炒面"));
    EXPECT_EQ(lines(w)[0].price, yuan("13"));
    EXPECT_EQ(lines(w)[0].amount, yuan("26"));

    // A taste picked in the grid adds its surcharge to the base price.
    EXPECT_TRUE(w->editLine(line, QStringLiteral("口味"), QStringLiteral("加辣")));
    // 10 + 2 = 12: the surcharge goes onto 炒饭's own price, not onto the combined 13.
    EXPECT_EQ(lines(w)[0].price, yuan("12"));
    // Several tastes through the taste editor, each surcharge added.
    test::onNextModal([](QDialog* d) {
        auto* editor = qobject_cast<TFkouwei_bianji*>(d);
        ASSERT_NE(editor, nullptr);
        editor->choose(QStringLiteral("加蛋"));
        click(d, QStringLiteral("确定"));
    });
    w->setCurrentLine(line);
    w->editTastes();
    EXPECT_EQ(lines(w)[0].taste, QStringLiteral("加辣,加蛋"));
    // 10 + 2 + 3 = 15, and at quantity 2 the amount is 30.
    EXPECT_EQ(lines(w)[0].price, yuan("15"));
    EXPECT_EQ(lines(w)[0].amount, yuan("30"));

    // Letters in a quantity or a price are refused and the line stays as it was.
    messages.clear();
    EXPECT_FALSE(w->editLine(line, QStringLiteral("数量"), QStringLiteral("2x")));
    EXPECT_EQ(messages.last(), Cart::kQuantityRefused);
    EXPECT_FALSE(w->editLine(line, QStringLiteral("单价"), QStringLiteral("abc")));
    EXPECT_EQ(messages.last(), Cart::kPriceRefused);
    EXPECT_EQ(lines(w)[0].quantity, 2);
    EXPECT_EQ(lines(w)[0].price, yuan("15"));
    EXPECT_TRUE(w->editLine(line, QStringLiteral("数量"), QStringLiteral("3")));
    // At quantity 3 the amount is 15 × 3 = 45.
    EXPECT_EQ(lines(w)[0].amount, yuan("45"));

    // Free and not free, the caption following the line.
    auto* free = w->findChild<QPushButton*>(QStringLiteral("免费按钮"));
    w->setCurrentLine(line);
    EXPECT_EQ(free->text(), Cart::kFree);
    // Free sets the amount to zero and changes the caption. A second click restores 45.
    free->click();
    EXPECT_EQ(lines(w)[0].amount, Money());
    EXPECT_EQ(free->text(), Cart::kNotFree);
    free->click();
    EXPECT_EQ(lines(w)[0].amount, yuan("45"));

    // A double click on any cell of a line takes one off, and deletes the line at one; the cells the
    // operator types into too.
    auto* cart = w->findChild<DataGrid*>(QStringLiteral("已点菜单"));
    auto doubleClick = [cart](const char* field) {
        QTableView* view = cart->view();
        const QRect cell =
            view->visualRect(view->model()->index(0, cart->model()->columnOf(QString::fromUtf8(field))));
        // A real double click: a click, then the second press that the platform reports as double.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    };
    // Each double click takes one off: 3 to 2 on 数量, 2 to 1 on 口味. On 产品名称 the line at 1 is
    // deleted, and the total goes back to 0.00.
    doubleClick("数量");
    EXPECT_EQ(lines(w)[0].quantity, 2);
    doubleClick("口味");
    EXPECT_EQ(lines(w)[0].quantity, 1);
    doubleClick("产品名称");
    EXPECT_TRUE(lines(w).empty());
    EXPECT_EQ(box(w, QStringLiteral("折后金额")), QStringLiteral("0.00"));
}

TEST_P(OrderWindowTest, TheDeliveryTimeIsNowPlusTheStationsMinutesEvenOffTheStepsOfFive) {
    int caller = 0;
    // 32 is not a step of five, and it is still kept. Each pass uses a new number, so it gets a
    // new window that reads the station value again.
    for (int minutes : {0, 32, 90}) {
        signInState().station.insert(QStringLiteral("默认送餐分钟"), QString::number(minutes));
        // The times before and after the opening bracket the delivery time, with a second of slack
        // on each side.
        const QDateTime before = QDateTime::currentDateTime().addSecs(minutes * 60);
        Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("1370000000%1").arg(++caller));
        const QDateTime after = QDateTime::currentDateTime().addSecs(minutes * 60);
        EXPECT_EQ(box(w, QStringLiteral("分钟")), QString::number(minutes));
        const QDateTime at = w->draft().deliveryTime;
        EXPECT_GE(at, before.addSecs(-1)) << minutes;
        EXPECT_LE(at, after.addSecs(1)) << minutes;
    }
    // A number typed into the minutes box counts too.
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13700000009"));
    w->findChild<QComboBox*>(QStringLiteral("分钟"))->setEditText(QStringLiteral("47"));
    // Bounds of −2 and +1 seconds leave room for the time between the edit and each read.
    EXPECT_GE(w->draft().deliveryTime, QDateTime::currentDateTime().addSecs(47 * 60 - 2));
    EXPECT_LE(w->draft().deliveryTime, QDateTime::currentDateTime().addSecs(47 * 60 + 1));
}

TEST_P(OrderWindowTest, EnterWalksThePanelInTheOrderTheCallerIsAsked) {
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13911112222"));
    // Starting from 登记电话, each Enter moves the focus to the next box in the list.
    w->findChild<QWidget*>(QStringLiteral("登记电话"))->setFocus();
    for (const char* next : {"客户类型", "客户区域", "客户姓名", "客户单位", "工作地址"}) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        ASSERT_NE(w->focusWidget(), nullptr);
        EXPECT_EQ(w->focusWidget()->objectName(), QString::fromUtf8(next));
    }
}

TEST_P(OrderWindowTest, AWindowWhoseCartDidNotOpenRefusesCartCommands) {
    const qint64 dish = addItem(QStringLiteral("炒饭"), "10", "0", QStringLiteral("cf"), 1);
    // Without its header table the cart cannot open, so the window has no cart key.
    Query::run(db(), QStringLiteral("drop table 购物车表头"));
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13911112222"));
    ASSERT_NE(w, nullptr);
    // The cart's header is written just after the window is painted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->cartKey().isEmpty());
    messages.clear();
    w->addItem(dish);
    // Adding an item is refused with a message that begins with kNoCart, and no line is written.
    EXPECT_TRUE(messages.last().startsWith(OrderWindowBase::kNoCart)) << messages.last().toStdString();
    EXPECT_EQ(countRows(QStringLiteral("销售临时表")), 0);
}

TEST_P(OrderWindowTest, AnEnglishStationShowsTheEnglishCaptionsAndANarrowScreenDropsTheCategories) {
    // The station's 版本语言 is 英语, so the labels and buttons take the English captions, and 登记电话 no
    // longer appears.
    signInState().station.insert(QStringLiteral("版本语言"), QStringLiteral("英语"));
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13911112222"));
    QStringList captions;
    for (const QLabel* l : w->findChildren<QLabel*>()) {
        captions << l->text();
    }
    for (const char* english : {"Phone", "Customer Name", "Address", "Map/Dist"}) {
        EXPECT_TRUE(captions.contains(QString::fromUtf8(english))) << english;
    }
    EXPECT_FALSE(captions.contains(QStringLiteral("登记电话")));
    struct Button {
        const char* name;
        const char* caption;
    };
    for (const Button& b : {Button{"保存订单F1", "Accept"}, Button{"保存客户资料", "Keep Detail"},
                            Button{"删除", "cancel"}, Button{"打印", "Print"}}) {
        EXPECT_EQ(w->findChild<QPushButton*>(QString::fromUtf8(b.name))->text(),
                  QString::fromUtf8(b.caption));
    }
    // The test platform's screen is 800 pixels wide: the item list takes the strip's room.
    const bool narrow = QGuiApplication::primaryScreen()->geometry().width() == 800;
    EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("种类"))->isHidden(), narrow);
    EXPECT_EQ(w->isMaximized(), narrow);
}

TEST_P(OrderWindowTest, TheTotalTakesDiscountAndRoundOffInEachPrecision) {
    const qint64 dish = addItem(QStringLiteral("套餐"), "25", "0", QString(), 1);
    struct Case {
        const char* precision;
        const char* shown;
    };
    int caller = 0;
    // Four dishes at 25 make 100. At rate 8 that is 80, and less 1.46 it is 78.54. Rounded to 元 it
    // shows 79; rounded to 角 it shows 78.5.
    for (const Case& k : {Case{"角分", "78.54"}, Case{"元", "79"}, Case{"角", "78.5"}}) {
        signInState().station.insert(QStringLiteral("计算精度"), QString::fromUtf8(k.precision));
        Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("1390000000%1").arg(++caller));
        for (int i = 0; i < 4; ++i) {
            w->addItem(dish);
        }
        w->findChild<QComboBox*>(QStringLiteral("打折"))->setCurrentText(QStringLiteral("8"));
        w->findChild<QLineEdit*>(QStringLiteral("抹零"))->setText(QStringLiteral("1.46"));
        EXPECT_EQ(box(w, QStringLiteral("折后金额")), QString::fromUtf8(k.shown)) << k.precision;
        EXPECT_EQ(w->totals().charged, yuan(k.shown)) << k.precision;
        // An empty selector is full price again; a round-off of "-" counts 0.
        w->findChild<QComboBox*>(QStringLiteral("打折"))->setCurrentText(QString());
        EXPECT_EQ(box(w, QStringLiteral("打折")), QStringLiteral("10"));
        w->findChild<QLineEdit*>(QStringLiteral("抹零"))->setText(QStringLiteral("-"));
        EXPECT_EQ(w->totals().charged, yuan("100")) << k.precision;
        // Letters are no round-off: the total says so and nothing is charged from it.
        w->findChild<QLineEdit*>(QStringLiteral("抹零"))->setText(QStringLiteral("1a"));
        // A round-off with letters makes totals() not ok, and the total box shows
        // kRoundOffRefused.
        EXPECT_FALSE(w->totals().ok());
        EXPECT_EQ(box(w, QStringLiteral("折后金额")), CartTotals::kRoundOffRefused);
    }
}

TEST_P(OrderWindowTest, RightsDecideDiscountRoundOffAndFree) {
    QString& right2 = signInState().rights[1];
    // Positions 8, 9 and 10 of the second rights string are set to '0'. This greys the rate
    // selector, 抹零 and the free button.
    right2[8] = QLatin1Char('0');
    right2[9] = QLatin1Char('0');
    right2[10] = QLatin1Char('0');
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13911112222"));
    EXPECT_FALSE(w->findChild<QComboBox*>(QStringLiteral("打折"))->isEnabled());
    EXPECT_FALSE(w->findChild<QLineEdit*>(QStringLiteral("抹零"))->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("免费按钮"))->isEnabled());
    // A station without dispatch saves every order as consumed in the shop.
    signInState().station.insert(QStringLiteral("是否需要发货功能"), QStringLiteral("不需要"));
    Txiaoshou2* other = opener->openQuickPhone(QStringLiteral("13911113333"));
    // A window opened after 是否需要发货功能 is set to 不需要 saves as consumed in the shop, with the box
    // hidden. w was opened before the change and keeps false, so the station value is read at
    // opening.
    EXPECT_TRUE(other->draft().consumedInShop);
    EXPECT_FALSE(other->findChild<QCheckBox*>(QStringLiteral("店内消费"))->isVisibleTo(other));
    EXPECT_FALSE(w->draft().consumedInShop);
}

TEST_P(OrderWindowTest, TwoWindowsKeepTheirCartsApartAcrossStationsAndClosingTakesOnlyItsOwn) {
    const qint64 rice = addItem(QStringLiteral("炒饭"), "10", "0", QString(), 1);
    const qint64 noodles = addItem(QStringLiteral("炒面"), "16", "0", QString(), 2);
    Txiaoshou2* a = opener->openQuickPhone(QStringLiteral("13911111111"));
    Txiaoshou2* b = opener->openQuickPhone(QStringLiteral("13922222222"));
    a->addItem(rice);
    b->addItem(rice);
    b->addItem(noodles);
    // Another station on its own connection fills a cart of its own at the same time.
    std::unique_ptr<Database> other = store->openAnother();
    const QString foreign = CartStore::open(*other, QStringLiteral("前台2"), QStringLiteral("13933333333"));
    Cart(*other, foreign).addItem(rice);

    EXPECT_EQ(lines(a).size(), 1u);
    EXPECT_EQ(lines(b).size(), 2u);
    EXPECT_EQ(a->totals().charged, yuan("10"));
    EXPECT_EQ(b->totals().charged, yuan("26"));
    // Only this opener's two windows count, not the other station's cart.
    EXPECT_EQ(opener->openCartKeys().size(), 2);

    a->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(opener->windows().size(), 1);
    // Closing a removes only a's cart. b's two lines and the foreign line remain, leaving two
    // headers: b's and 前台2's.
    EXPECT_EQ(countRows(QStringLiteral("销售临时表 where 时间='%1'").arg(b->cartKey())), 2);
    EXPECT_EQ(Cart(*other, foreign).lines().size(), 1u);
    EXPECT_EQ(countRows(QStringLiteral("购物车表头")), 2);
    // The other station's cart is never offered here.
    EXPECT_TRUE(CartStore::leftovers(db(), CartKey::thisStation(), opener->openCartKeys()).empty());
}

TEST_P(OrderWindowTest, ACrashedWindowsCartIsOfferedBackOnceToReopenWithItsCustomerOrToDiscard) {
    const qint64 id = knownCaller();
    const qint64 rice = addItem(QStringLiteral("炒饭"), "10", "0", QString(), 3);
    // What two windows lost to a crash leave: headers and lines of this station, one of them a call's.
    const qint64 call =
        CallHistory::record(db(), {QStringLiteral("13800138000"), QDateTime::currentDateTime(), QString(),
                                   QString::number(id), QString(), std::nullopt});
    // A cart left by a call window: customer, opening mode, caption, call row and recording. The
    // second cart has only a number.
    const QString kept =
        CartStore::open(db(), CartKey::thisStation(), QStringLiteral("13800138000"), QString::number(id),
                        {QStringLiteral("来电开单"), QStringLiteral("来电MODEM：13800138000"), call,
                         QStringLiteral("rec/2.wav")});
    Cart(db(), kept).addItem(rice);
    Cart(db(), kept).addItem(rice);
    const QString dropped = CartStore::open(db(), CartKey::thisStation(), QStringLiteral("13944444444"));
    Cart(db(), dropped).addItem(rice);

    // Each cart in its own box: the caller's is reopened, the other discarded.
    QStringList shown;
    // After the first dialog, the handler is armed again so the second box is answered too. The
    // caller's cart is reopened and the other discarded.
    std::function<void(QDialog*)> answer = [&](QDialog* d) {
        const QString text = d->findChild<QLabel*>(QStringLiteral("购物车内容"))->text();
        shown << text;
        if (shown.size() == 1) {
            test::onNextModal(answer);
        }
        click(d, text.contains(QStringLiteral("13800138000")) ? QStringLiteral("重新打开")
                                                              : QStringLiteral("放弃"));
    };
    test::onNextModal(answer);
    opener->offerLeftovers(nullptr);
    ASSERT_EQ(shown.size(), 2);
    // The boxes may come in either order, so the caller's box is picked by its number.
    const QString offered = shown[0].contains(QStringLiteral("13800138000")) ? shown[0] : shown[1];
    EXPECT_TRUE(offered.contains(QStringLiteral("张三")));
    EXPECT_TRUE(offered.contains(QStringLiteral("炒饭×2")));
    // Two 炒饭 at 10 come to 20.00元, shown with the customer's name.
    EXPECT_TRUE(offered.contains(QStringLiteral("20.00元")));

    // The reopened window has the call's key and keeps the cart it was left with.
    Txiaoshou2* w = opener->find(QStringLiteral("a13800138000"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cartKey(), kept);
    EXPECT_EQ(box(w, QStringLiteral("客户姓名")), QStringLiteral("张三"));
    EXPECT_EQ(box(w, QStringLiteral("来电号码")), QStringLiteral("13800138000"));
    EXPECT_EQ(w->totals().sum, yuan("20"));
    // Back as the call it was: its opening mode and recording go with the order, its row is finished.
    EXPECT_EQ(w->draft().openingMode, QStringLiteral("来电开单"));
    EXPECT_EQ(w->draft().recordingFile, QStringLiteral("rec/2.wav"));
    EXPECT_EQ(w->request().caption, QStringLiteral("来电MODEM：13800138000"));
    // Discarding deletes the dropped cart's lines and header.
    EXPECT_EQ(countRows(QStringLiteral("销售临时表 where 时间='%1'").arg(dropped)), 0);
    EXPECT_EQ(countRows(QStringLiteral("购物车表头 where 购物车='%1'").arg(dropped)), 0);
    // Once per run: a second offer shows nothing.
    opener->offerLeftovers(nullptr);
    EXPECT_EQ(opener->windows().size(), 1);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the reopened window finishes the original call row as 直接关闭, with its recording.
    EXPECT_EQ(countRows(QStringLiteral("来电历史记录表 where 编号=%1 and 处理结果='直接关闭' and "
                                       "录音文件='rec/2.wav'")
                            .arg(call)),
              1);
}

TEST_P(OrderWindowTest, AStationWithANameOfItsOwnTakesBackTheCartsItKeptUnderItsHostName) {
    const qint64 rice = addItem(QStringLiteral("炒饭"), "10", "0", QString(), 3);
    // The cart is kept under the host name before the station takes a name of its own.
    const QString before = CartStore::open(db(), StationName::hostName(), QStringLiteral("13944444444"));
    Cart(db(), before).addItem(rice);
    QTemporaryDir folder;
    StationName::set(StationName::ofFolder(folder.path()));
    struct BackToHostName {
        // Restores the host name when the test ends, even when an assertion has stopped it early.
        ~BackToHostName() { StationName::set(QString()); }
    } backToHostName;
    // The station's key must now differ from the host name, or the test would prove nothing.
    ASSERT_NE(CartKey::thisStation(), StationName::hostName());

    QStringList shown;
    test::onNextModal([&](QDialog* d) {
        shown << d->findChild<QLabel*>(QStringLiteral("购物车内容"))->text();
        click(d, QStringLiteral("放弃"));
    });
    opener->offerLeftovers(nullptr);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("13944444444")));
    EXPECT_EQ(countRows(QStringLiteral("销售临时表 where 时间='%1'").arg(before)), 0);
    // The cart kept under the host name is offered here and, once discarded, leaves no lines and
    // no header.
    EXPECT_EQ(countRows(QStringLiteral("购物车表头")), 0);
}

TEST_P(OrderWindowTest, OrderAgainCopiesTheLastOrderAndMarksWhatIsGoneFromTheMenu) {
    knownCaller();
    addTaste(QStringLiteral("加辣"), "2");
    // Reads back 张三's id through the caller lookup, so the new order belongs to the same customer.
    const qint64 id = CallerPanel::byPhone(db(), QStringLiteral("13800138000"), QString(), 10).customer->id;
    // Dated after knownCaller's order, so this is the last order. It has a dish priced 20 with a
    // taste, and an item no longer on the menu.
    addOrder(QStringLiteral("202612060001"), id, QDate(2026, 12, 6), "31", QStringLiteral("小李"),
             {{QStringLiteral("宫保鸡丁"), 1, "20", "18", "20", QStringLiteral("加辣")},
              {QStringLiteral("已下架菜"), 1, "9", "9", "9"}});
    Txiaoshou2* w = opener->openQuickPhone(QStringLiteral("13800138000"));
    click(w, QStringLiteral("再来一单"));
    const std::vector<CartLine> got = lines(w);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, QStringLiteral("宫保鸡丁"));
    // The line keeps the price it was ordered at, 20, not the menu's 18.
    EXPECT_EQ(got[0].price, yuan("20"));
    EXPECT_EQ(got[1].name, QStringLiteral("已下架菜"));
    // The line whose item is gone is kept but marked. The message names it, and its row has a
    // background colour that the other row lacks.
    EXPECT_EQ(w->goneLines(), QSet<qint64>{got[1].id});
    EXPECT_TRUE(messages.last().contains(QStringLiteral("已下架菜")));
    // The marked line shows in its warning colour.
    auto* grid = w->findChild<DataGrid*>(QStringLiteral("已点菜单"));
    EXPECT_TRUE(grid->model()->colours(1, 1).background.has_value());
    EXPECT_FALSE(grid->model()->colours(0, 1).background.has_value());

    // The clipboard gets the summary.
    click(w, QStringLiteral("复制到剪贴板"));
    // The summary begins with name/number/address, then the lines in brackets.
    EXPECT_EQ(messages.last(), QStringLiteral("复制成功"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("张三/13800138000/人民路1号[宫保鸡丁1份")));
}

TEST_P(OrderWindowTest, TheQuickOrderBoxOpensOneWindowPerNumberOrCode) {
    knownCaller();
    Txiaoshou2* first = opener->openQuickPhone(QStringLiteral("13800138000"));
    // Dashes in the number are dropped, so the same window is returned and it becomes the most
    // recent.
    Txiaoshou2* again = opener->openQuickPhone(QStringLiteral("138-0013-8000"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(opener->windows().size(), 1);
    EXPECT_EQ(opener->mostRecent(), first);

    Txiaoshou2* byCode = opener->openManualCode(QStringLiteral("A01"));
    ASSERT_NE(byCode, nullptr);
    EXPECT_NE(byCode, first);
    // A manual code keys its window as "asg" plus the code in lower case. "a01" therefore finds
    // the same window as "A01".
    EXPECT_EQ(byCode->objectName(), QStringLiteral("asga01"));
    EXPECT_EQ(byCode->windowTitle(), QStringLiteral("订单：手工编码：A01"));
    EXPECT_EQ(box(byCode, QStringLiteral("客户姓名")), QStringLiteral("张三"));
    // Opened by code, there is no caller number, though the customer is loaded.
    EXPECT_EQ(box(byCode, QStringLiteral("来电号码")), QString());
    EXPECT_EQ(opener->openManualCode(QStringLiteral("a01")), byCode);

    // A blank number or an empty code opens nothing and asks for one. The window count stays at 2.
    EXPECT_EQ(opener->openQuickPhone(QStringLiteral("  ")), nullptr);
    EXPECT_EQ(messages.last(), OrderWindowOpener::kEnterPhone);
    EXPECT_EQ(opener->openManualCode(QString()), nullptr);
    EXPECT_EQ(messages.last(), OrderWindowOpener::kEnterCode);
    EXPECT_EQ(opener->windows().size(), 2);

    // A closed window frees its number: the next opening makes a new window with a new cart.
    const QString key = first->cartKey();
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Txiaoshou2* reopened = opener->openQuickPhone(QStringLiteral("13800138000"));
    // The reopened window has a new cart, and the closed window's header is gone.
    EXPECT_NE(reopened->cartKey(), key);
    EXPECT_EQ(countRows(QStringLiteral("购物车表头 where 购物车='%1'").arg(key)), 0);
}

TEST_P(OrderWindowTest, ClosingFinishesTheCallRowItWasGivenAndOnlyThat) {
    const QDateTime at = QDateTime::currentDateTime();
    const qint64 row = CallHistory::record(
        db(), {QStringLiteral("13911112222"), at, QString(), QStringLiteral("无"), QString(), std::nullopt});
    const qint64 untouched = CallHistory::record(
        db(), {QStringLiteral("13955556666"), at, QString(), QStringLiteral("无"), QString(), std::nullopt});
    // This row is already finished as 订餐 and belongs to no window, so closing must leave it alone.
    Query::run(db(),
               QStringLiteral("update 来电历史记录表 set 处理结果='订餐' where 编号=%1").arg(untouched));
    CallWindowRequest r;
    r.key = QStringLiteral("a13911112222");
    r.callerNumber = QStringLiteral("13911112222");
    r.caption = QStringLiteral("来电MODEM：13911112222");
    r.openingMode = QStringLiteral("来电开单");
    r.historyId = row;
    r.recordingFile = QStringLiteral("rec/1.wav");
    const OrderWindowOpener::Opened opened = opener->open(r, false);
    ASSERT_TRUE(opened.isNew);
    EXPECT_EQ(opened.window->draft().openingMode, QStringLiteral("来电开单"));
    EXPECT_EQ(opened.window->draft().recordingFile, QStringLiteral("rec/1.wav"));
    // The cart keeps the call, for a window lost to a crash to come back as this call.
    opened.window->setRecordingFile(QStringLiteral("rec/1b.wav"));
    // The header is written some time after the change, so the comparison retries until it holds.
    QTRY_COMPARE(
        countRows(QStringLiteral("购物车表头 where 购物车='%1' and 开单方式='来电开单' and 来电编号=%2 "
                                 "and 录音文件='rec/1b.wav'")
                      .arg(opened.window->cartKey())
                      .arg(row)),
        1);
    // Set back, so the call row gets rec/1.wav when the window closes.
    opened.window->setRecordingFile(QStringLiteral("rec/1.wav"));
    // A second call from the number is absorbed by the open window.
    EXPECT_FALSE(opener->open(r, false).isNew);
    // Escape closes the window.
    QTest::keyClick(opened.window, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opener->windows().isEmpty());
    // Closing without an order marks the row 直接关闭, with the recording and no order number.
    EXPECT_EQ(countRows(QStringLiteral(
                            "来电历史记录表 where 编号=%1 and 处理结果='直接关闭' and 录音文件='rec/1.wav' "
                            "and (订单编号 is null or 订单编号='')")
                            .arg(row)),
              1);
    EXPECT_EQ(countRows(QStringLiteral("来电历史记录表 where 编号=%1 and 处理结果='订餐'").arg(untouched)),
              1);
}

// Runs the suite once per database engine.
INSTANTIATE_ENGINES(OrderWindowTest);

}  // namespace
