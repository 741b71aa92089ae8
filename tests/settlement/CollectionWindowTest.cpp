// The collection windows driven as the operator does: boxes filled, buttons clicked, the database and
// the messages read afterwards.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "settlement/ui/BatchOrdersWindow.h"
#include "settlement/ui/CollectionWindow.h"
#include "settlement/ui/TFsongcan_jiezhang.h"
#include "settlement/ui/Tfahuo.h"
#include "settlement/ui/Tqiandan_chaxun.h"
#include "tests/settlement/OrderFixture.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {
class CollectionWindowTest : public StoreTest {
  protected:
    // Each test starts from a fresh sign-in state whose rights strings are all made of 31 '1'
    // characters.
    void SetUp() override {
        StoreTest::SetUp();
        // The base SetUp may skip an engine; the sign-in state is then left as it is.
        if (IsSkipped()) {
            return;
        }
        signInState() = SignInState{};
        for (QString& r : signInState().rights) {
            r = QString(31, QLatin1Char('1'));
        }
    }
    // Records every message the windows show and supplies answers to their questions.
    MessageRecorder messages;
};

void click(QWidget& w, const QString& name) {
    // Finds the button by object name. The ASSERT returns only from this helper, so the test goes
    // on and fails at the next check.
    auto* b = w.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    b->click();
}

void type(QWidget& w, const QString& name, const QString& text) {
    auto* e = w.findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name.toStdString();
    // setText changes the box without key events; the window still recomputes the boxes that
    // depend on it, as 收取 after 打折 shows.
    e->setText(text);
}
}  // namespace

TEST_P(CollectionWindowTest, CashCollectionRefusesBadMoneyThenCollects) {
    const qint64 c = addCustomer(db(), QStringLiteral("陈一"));
    addOrder(db(), {.number = QStringLiteral("W1"), .customer = c});
    Tshoukuan w(db());
    ASSERT_TRUE(w.takeOrder(QStringLiteral("W1")));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("客户姓名"))->text(), QStringLiteral("陈一"));
    // The fixture order comes to 50.00.
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("收取"))->text(), QStringLiteral("50.00"));
    // A discount of 8 takes 8 tenths: 50.00 × 8 / 10 = 40.00.
    type(w, QStringLiteral("打折"), QStringLiteral("8"));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("收取"))->text(), QStringLiteral("40.00"));
    // Each is rejected: a letter in place of a digit, a negative amount and three decimal places.
    // Every message begins with the box's name.
    for (const char* bad : {"4o", "-40", "40.001"}) {
        type(w, QStringLiteral("收取"), QString::fromUtf8(bad));
        click(w, QStringLiteral("收款ENTER"));
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("收取"))) << bad;
    }
    // 30 is below the 40 due, so the order stays unpaid.
    type(w, QStringLiteral("收取"), QStringLiteral("30"));
    click(w, QStringLiteral("收款ENTER"));
    EXPECT_EQ(messages.last(), QStringLiteral("付款少于应付款"));
    EXPECT_FALSE(isPaid(db(), QStringLiteral("W1")));
    type(w, QStringLiteral("收取"), QStringLiteral("50"));
    // 50 handed over against 40 due leaves 10 in change.
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("找零"))->text(), QStringLiteral("10"));
    click(w, QStringLiteral("收款ENTER"));
    EXPECT_EQ(messages.last(), QStringLiteral("收取完毕！！"));
    EXPECT_TRUE(isPaid(db(), QStringLiteral("W1")));
    // The customer's counters grow by the discounted 40, not by 50.
    EXPECT_EQ(countersOf(db(), c).amount, Money::fromYuan(40));

    // Opening it again on the collected order is refused.
    EXPECT_FALSE(w.takeOrder(QStringLiteral("W1")));
    EXPECT_EQ(messages.last(), Payment::kAlreadyPaid);
}

TEST_P(CollectionWindowTest,
       AnOrderChangedElsewhereAfterOpeningIsCollectedOnlyWhenTheOperatorTakesTheNewAmount) {
    const qint64 c = addCustomer(db(), QStringLiteral("陈二"));
    addOrder(db(), {.number = QStringLiteral("V1"), .customer = c});
    // Changes the amount of V1's last line through a second connection, as another station would.
    auto repriceElsewhere = [&](const char* yuan) {
        auto other = store->openAnother();
        Query(*other, QStringLiteral("update 产品销售开票 set 应付货款=:m where id=(select max(id) from "
                                     "产品销售开票 where 单据编号='V1')"))
            .bindMoney(QStringLiteral("m"), *Money::parse(QString::fromUtf8(yuan)))
            .exec();
    };
    struct Case {
        const char* name;
        bool answer;
        bool paid;
    };
    // Cash handed over (100) still covers the new amount, so a confirmed change goes through at once.
    for (const Case& k : {Case{"cancelled", false, false}, Case{"confirmed", true, true}}) {
        Tshoukuan w(db());
        ASSERT_TRUE(w.takeOrder(QStringLiteral("V1"))) << k.name;
        type(w, QStringLiteral("收取"), QStringLiteral("100"));
        repriceElsewhere(k.answer ? "26" : "25");  // 30 + 20 becomes 55, then 56
        // Queues the answer given to the next question the window asks.
        messages.answerNext(k.answer);
        click(w, QStringLiteral("收款ENTER"));
        // When the change is confirmed, the completion message follows the question, so the
        // question is second to last; when cancelled, it is the last message.
        const QString asked = messages.texts().value(messages.texts().size() - (k.answer ? 2 : 1));
        EXPECT_EQ(asked, Payment::changedQuestion(Money::fromYuan(k.answer ? 56 : 55))) << k.name;
        EXPECT_EQ(isPaid(db(), QStringLiteral("V1")), k.paid) << k.name;
        // The counters change only when the order was paid.
        EXPECT_EQ(countersOf(db(), c).amount, k.paid ? Money::fromYuan(56) : Money()) << k.name;
    }
    EXPECT_EQ(messages.last(), QStringLiteral("收取完毕！！"));
}

TEST_P(CollectionWindowTest, CreditPageIsMissingWithoutTheRight) {
    addOrder(db(), {.number = QStringLiteral("W2")});
    // Clearing this one flag hides page 1; choosePage(1) then leaves page 0 selected.
    signInState().rights[1][3] = QLatin1Char('0');
    Tshoukuan w(db());
    ASSERT_TRUE(w.takeOrder(QStringLiteral("W2")));
    auto* pages = w.findChild<QTabWidget*>();
    EXPECT_FALSE(pages->isTabVisible(1));
    w.choosePage(1);
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_P(CollectionWindowTest, DispatchWindowRefusesADispatchedOrderAndDispatchesAnother) {
    addOrder(db(), {.number = QStringLiteral("X1")});
    // X2 is not dispatched; X1 keeps the fixture's dispatched state.
    addOrder(db(), {.number = QStringLiteral("X2"), .dispatched = false});
    Tfahuo w(db());
    EXPECT_FALSE(w.takeOrder(QStringLiteral("X1")));
    EXPECT_EQ(messages.last(), QStringLiteral("已经发货完毕了"));
    ASSERT_TRUE(w.takeOrder(QStringLiteral("X2")));
    click(w, QStringLiteral("确定"));
    EXPECT_EQ(messages.last(), QStringLiteral("发货登记完毕！！"));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("X2"), QStringLiteral("订单状态")),
              QStringLiteral("已发货未收款"));
}

TEST_P(CollectionWindowTest, BatchWindowOpensWithTheUndispatchedSelectionAndCountsTickedOrders) {
    addOrder(db(), {.number = QStringLiteral("Y1"), .dispatched = false});
    addOrder(db(), {.number = QStringLiteral("Y2"), .dispatched = false});
    addOrder(db(), {.number = QStringLiteral("Y3")});
    TFfahuo_chengpi w(db());
    // Y3 is refused with a message; Y1 and Y2 are added but not ticked, so the total is 0.
    w.takeOrders({QStringLiteral("Y1"), QStringLiteral("Y3"), QStringLiteral("Y2")});
    EXPECT_EQ(messages.last(), QStringLiteral("Y3已经发货，不能添加到成批发货内"));
    EXPECT_EQ(w.totalLine(), QStringLiteral("共0份订单，总金额：0元"));
    w.tickAll(true);
    // Ticking both gives 2 orders of 50 each, 100 in total.
    EXPECT_EQ(w.totalLine(), QStringLiteral("共2份订单，总金额：100元"));
    w.act();
    EXPECT_EQ(orderColumn(db(), QStringLiteral("Y1"), QStringLiteral("订单状态")),
              QStringLiteral("已发货未交款"));
    // Y2's dispatch flag now matches that of Y3, which was already dispatched.
    EXPECT_EQ(orderColumn(db(), QStringLiteral("Y2"), QStringLiteral("发货完毕")),
              orderColumn(db(), QStringLiteral("Y3"), QStringLiteral("发货完毕")));
}

TEST_P(CollectionWindowTest, BatchCollectionPaysTheTickedOrdersAndNamesTheOneAnotherStationPaidMeanwhile) {
    const qint64 c = addCustomer(db(), QStringLiteral("陈三"));
    addOrder(db(), {.number = QStringLiteral("P1"), .customer = c});
    // P2 has a single line of 15, so P1's 50 plus 15 makes 65.
    addOrder(db(), {.number = QStringLiteral("P2"), .customer = c, .lines = {Money::fromYuan(15)}});
    TFshoukuan_chengpi w(db());
    w.takeOrders({QStringLiteral("P1"), QStringLiteral("P2")});
    w.tickAll(true);
    ASSERT_EQ(w.totalLine(), QStringLiteral("共2份订单，总金额：65元"));
    {
        // Another station pays P2 after it was ticked here and before the batch is collected.
        auto other = store->openAnother();
        PaymentRequest r;
        r.order = QStringLiteral("P2");
        r.received = Money::fromYuan(15);
        PaymentContext ctx;
        ctx.now = QDateTime::currentDateTime();
        ASSERT_TRUE(Payment::pay(*other, r, ctx).paid());
    }
    click(w, QStringLiteral("收款"));
    EXPECT_EQ(messages.last(),
              QStringLiteral("成批收款完毕\n已收款 1 份，未收款 1 份：\nP2：") + Payment::kPaidElsewhere);
    EXPECT_TRUE(isPaid(db(), QStringLiteral("P1")));
    EXPECT_EQ(countersOf(db(), c).amount, Money::fromYuan(65));  // 50 here and 15 at the other station
    EXPECT_EQ(countersOf(db(), c).count, 2);
}

TEST_P(CollectionWindowTest, CashUpWindowShowsTheWorkersOrdersAndWhatToHandIn) {
    addOrder(db(), {.number = QStringLiteral("S1")});
    addOrder(db(), {.number = QStringLiteral("S2"), .lines = {Money::fromYuan(12)}});
    // S3 belongs to another delivery worker.
    addOrder(db(), {.number = QStringLiteral("S3"), .worker = QStringLiteral("李四")});
    Tshoukuan pay(db());
    ASSERT_TRUE(pay.takeOrder(QStringLiteral("S1")));
    click(pay, QStringLiteral("收款ENTER"));
    ASSERT_EQ(messages.last(), QStringLiteral("收取完毕！！"));

    TFsongcan_jiezhang w(db());
    w.openFor(QStringLiteral("张三"), QDate(2026, 12, 12));
    auto* rows = w.findChild<QTableWidget*>(QStringLiteral("送餐单"));
    // Only the selected worker's orders S1 and S2 are listed.
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->item(0, 0)->text(), QStringLiteral("S1"));
    const QString summary = w.findChild<QLabel*>(QStringLiteral("合计"))->text();
    // The cash comes from the collected S1, and the unpaid amount from S2.
    EXPECT_TRUE(summary.contains(QStringLiteral("应交现金 50.00 元"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("未收 12.00 元"))) << summary.toStdString();

    w.findChild<QComboBox*>(QStringLiteral("送餐员"))->setCurrentText(QStringLiteral("李四"));
    click(w, QStringLiteral("查询"));
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->item(0, 0)->text(), QStringLiteral("S3"));
    // 李四's only order was never collected, so there is no cash to hand in.
    EXPECT_EQ(w.cashUp().cashToHandIn, Money());
}

TEST_P(CollectionWindowTest, CreditBillListFindsACustomersOpenBillsAndSettlesTheChosenOne) {
    const qint64 c = addCustomer(db(), QStringLiteral("陈四"));
    addOrder(db(), {.number = QStringLiteral("R1"), .customer = c});
    addOrder(db(), {.number = QStringLiteral("R2"), .customer = addCustomer(db(), QStringLiteral("王五"))});
    for (const char* order : {"R1", "R2"}) {
        Tshoukuan pay(db());
        ASSERT_TRUE(pay.takeOrder(QString::fromUtf8(order)));
        // Page 1 takes payment on credit, which needs a signer's name.
        pay.choosePage(1);
        type(pay, QStringLiteral("签单人签字"), QStringLiteral("李经理"));
        pay.collect();
        ASSERT_EQ(orderColumn(db(), QString::fromUtf8(order), QStringLiteral("收款方式")),
                  QStringLiteral("签单"));
    }
    Tfqiandan_shoukuan settlement(db());
    Tqiandan_chaxun w(db(), &settlement);
    const QList<QDateEdit*> dates = w.findChildren<QDateEdit*>();
    // Two date boxes, the start and end of the period searched.
    ASSERT_EQ(dates.size(), 2);
    dates[0]->setDate(QDate(2026, 12, 12));
    dates[1]->setDate(QDate(2026, 12, 12));
    type(w, QStringLiteral("客户名称"), QStringLiteral("客户%1").arg(c));  // the lines' 客户姓名
    click(w, QStringLiteral("查询"));
    auto* list = w.findChild<DataGrid*>();
    list->model()->fetchAll();
    ASSERT_EQ(list->model()->rowCount(), 2);  // R1's two lines
    EXPECT_EQ(list->model()->record(1).text(QStringLiteral("单据编号")), QStringLiteral("R1"));

    // With no row and no current index, settling must be refused with a message.
    list->view()->clearSelection();
    list->view()->setCurrentIndex(QModelIndex());
    click(w, QStringLiteral("签单归还"));
    EXPECT_EQ(messages.last(), QStringLiteral("请先选择签单"));

    list->view()->selectRow(0);
    // The settlement dialog that opens is confirmed through its collect button.
    test::onNextModal([](QDialog* d) { click(*d, QStringLiteral("收款ENTER")); });
    click(w, QStringLiteral("签单归还"));
    // R1 is now paid in cash; R2, which belongs to another customer, keeps its credit.
    EXPECT_EQ(orderColumn(db(), QStringLiteral("R1"), QStringLiteral("收款方式")), QStringLiteral("现金"));
    EXPECT_EQ(orderColumn(db(), QStringLiteral("R2"), QStringLiteral("收款方式")), QStringLiteral("签单"));
    list->model()->fetchAll();
    EXPECT_EQ(list->model()->rowCount(), 0);  // the list was read again: R1 is no longer open
}

INSTANTIATE_ENGINES(CollectionWindowTest);
