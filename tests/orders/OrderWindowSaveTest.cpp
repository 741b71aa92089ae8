// The order window's save driven through its controls: F1 on a known caller's cart (order, customer,
// balance, stock, clipboard, tickets, the window closed and the call row finished), refusals and a
// failure that keep the order being taken, the merge question's three buttons, the payment boxes, and
// what the station's print mode and the window's print boxes make of the tickets.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/SignInState.h"
#include "callin/CallHistory.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "orders/OrderSave.h"
#include "orders/TicketPlan.h"
#include "orders/TicketRun.h"
#include "orders/ui/OrderWindowOpener.h"
#include "tests/orders/OrderFixture.h"
#include "tests/orders/PdfTicketOutput.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Every rights string is 31 characters of '1'. SetUp writes it into each slot of
// signInState().rights, so the tests start with every right granted. A '0' at a position takes
// that right away.
const QString kAllGranted = QString(31, QLatin1Char('1'));
// This is the known caller's number. knownCaller stores it, callWindow rings with it, and the
// saved order's 电话 and the clipboard summary are checked against it.
const QString kCaller = QStringLiteral("13800138000");

// Each test starts from a fresh SignInState with all rights granted and the print mode 不打印. It
// also gets a zero 多份数停顿间隔, an opener on the test database, and two items: the dish at 18 and the
// rice at 2. Tickets of windows opened through callWindow go to PDFs in the temporary folder.
// Tests then read them from sink->sent.
class OrderWindowSaveTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        // When the base fixture has skipped the test, nothing else is prepared. TearDown must then
        // cope with a null opener.
        if (IsSkipped()) {
            return;
        }
        // tickets is declared before sink, so the folder exists when sink is built on its path. A
        // failed temporary folder stops the test here instead of at the first ticket.
        ASSERT_TRUE(tickets.isValid());
        signInState() = SignInState{};
        for (QString& r : signInState().rights) {
            r = kAllGranted;
        }
        // No tickets by default. Tests that look at tickets switch the station to 直接打印 before
        // opening their window.
        printMode(QStringLiteral("不打印"));
        // Several copies of a ticket then follow one another with no pause, so a two-copy run does
        // not hold the test.
        signInState().station.insert(QStringLiteral("多份数停顿间隔"), QStringLiteral("0"));
        opener = std::make_unique<OrderWindowOpener>(db());
        // The addItem arguments are name, price, a third value, pinyin initials and one more
        // value. Only the prices 18 and 2 enter the sums checked below.
        dish = addItem(QStringLiteral("宫保鸡丁"), "18", "1", QStringLiteral("gbjd"), 1);
        rice = addItem(QStringLiteral("米饭"), "2", "0", QStringLiteral("mf"), 2);
    }
    // First checks that no ticket run is still going, then drops the opener and its windows, then
    // resets the sign-in state for the next test.
    void TearDown() override {
        EXPECT_TRUE(ticketsDone());
        opener.reset();
        signInState() = SignInState{};
    }
    // Writes the station's 开单后打印 value. The print test shows 不打印 giving no ticket at all and 直接打印
    // sending tickets without preview.
    static void printMode(const QString& mode) {
        signInState().station.insert(QStringLiteral("开单后打印"), mode);
    }
    // 张三 of type 会员 (8折) with 50 in the account, 12 points and 3 orders.
    qint64 knownCaller() {
        // A type rate of 8 is what makes the totals below come to 0.8 of the cart's sum.
        addType(QStringLiteral("会员"), 8);
        return addCustomer({QStringLiteral("张三"), kCaller, QStringLiteral("人民路1号"),
                            QStringLiteral("会员"), QString(), false, "50"});
    }
    // A window as a ringing telephone opens it, with its call row; its tickets go into PDFs.
    Txiaoshou2* callWindow(const QString& number, qint64* historyRow = nullptr) {
        // The call row is recorded first, so the window gets a historyId whose 处理结果 and 订单编号 the
        // tests read once it has closed.
        const qint64 row = CallHistory::record(db(), {number, QDateTime::currentDateTime(), QString(),
                                                      QStringLiteral("无"), QString(), std::nullopt});
        if (historyRow) {
            *historyRow = row;
        }
        CallWindowRequest r;
        // The key "a" + number is the same as the object name that a quick opening by phone gives,
        // so both ways find one window per number.
        r.key = QStringLiteral("a") + number;
        r.callerNumber = number;
        r.caption = QStringLiteral("来电MODEM：") + number;
        r.openingMode = OrderSave::kCallOpening;
        r.historyId = row;
        r.recordingFile = QStringLiteral("rec/1.wav");
        // open returns the opened window; the second argument is given false here as everywhere in
        // these tests.
        Txiaoshou2* w = opener->open(r, false).window;
        // The ticket output and the store folder are set after opening and before any item is
        // added, so every ticket of the window goes to sink.
        w->setTicketOutput(sink);
        w->setStoreFolder(store->folder());
        return w;
    }
    bool closedAll() {
        return QTest::qWaitFor(
            [&] {
                // A closed window leaves opener->windows() only once its deferred deletion has
                // run. Each poll flushes those deletions, for up to 20 seconds.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return opener->windows().isEmpty();
            },
            20000);
    }
    // Every ticket run sent what it had and recorded what did not print.
    static bool ticketsDone() {
        // Polls TicketRun::unfinished() until it reaches zero, for up to 20 seconds.
        return QTest::qWaitFor([] { return TicketRun::unfinished() == 0; }, 20000);
    }
    static bool enabled(QWidget* w, const QString& name) {
        QWidget* child = w->findChild<QWidget*>(name);
        // A missing child is a test failure of its own, and it returns false. Without this, a
        // misspelt name would quietly pass an EXPECT_FALSE.
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child && child->isEnabled();
    }
    static QString box(QWidget* w, const QString& name) { return test::boxText(w, name); }
    static QComboBox* combo(QWidget* w, const QString& name) { return w->findChild<QComboBox*>(name); }
    static QCheckBox* check(QWidget* w, const QString& name) { return w->findChild<QCheckBox*>(name); }
    QString orderOf(const QString& customerId) {
        // The largest 单据编号 of the customer is its latest order. The result is an empty string when
        // the query gives no row.
        Query q(db(), QStringLiteral("select max(单据编号) as n from 产品销售开票 where 客户编号=:id"));
        q.bindText(QStringLiteral("id"), customerId);
        return q.first() ? q.text(QStringLiteral("n")) : QString();
    }
    Money balanceOf(qint64 id) {
        Query q(db(), QStringLiteral("select 帐户余额 from 客户资料 where id=:id"));
        q.bindInteger(QStringLiteral("id"), id);
        // A missing customer row fails the test here.
        EXPECT_TRUE(q.first());
        return q.money(QStringLiteral("帐户余额"));
    }
    void keepForViewing(QWidget* w, const QString& name) {
        // Screenshots are only taken when LANZE_SHOTS names a folder, and only in the SQLite run.
        // This keeps one image per name, not one per engine.
        const QString shots = GetParam() == Engine::SQLite ? qEnvironmentVariable("LANZE_SHOTS") : QString();
        if (!shots.isEmpty()) {
            w->grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
        }
    }

    // Catches every message the windows show. Tests read texts(), shown() and last(), or clear()
    // it between cases.
    MessageRecorder messages;
    QTemporaryDir tickets;
    // Records each ticket sent: its pdf, name, copies and whether it was a preview. An entry added
    // to broken makes output fail, as the last test uses it.
    std::shared_ptr<PdfOutput> sink = std::make_shared<PdfOutput>(tickets.path());
    std::unique_ptr<OrderWindowOpener> opener;
    qint64 dish = 0, rice = 0;
};

TEST_P(OrderWindowSaveTest, F1SavesTheCallersCartPrintsItThenClosesTheWindowAndFinishesTheCallRow) {
    const qint64 id = knownCaller();
    // One earlier order for the caller is what leaves 再来一单 enabled when the window opens.
    addOrder(QStringLiteral("202001010001"), id, QDate(2020, 1, 1), "18", QStringLiteral("小王"),
             {{QStringLiteral("宫保鸡丁"), 1, "18", "18", "18"}});
    // Direct printing, so the save sends a receipt into sink.
    printMode(QStringLiteral("直接打印"));
    qint64 row = 0;
    Txiaoshou2* w = callWindow(kCaller, &row);
    // The key is taken now because the window is deleted by the end. The key is still needed to
    // see that the cart's lines were removed.
    const QString cartKey = w->cartKey();
    // A caller with a balance opens on account payment.
    EXPECT_EQ(box(w, QStringLiteral("收款方式")), OrderWindowBase::kAccountPayment);
    EXPECT_TRUE(enabled(w, QStringLiteral("再来一单")));
    w->addItem(dish);
    w->addItem(rice);

    // The rice's quantity is still in the grid's editor when F1 comes: the order takes it.
    auto* grid = w->findChild<DataGrid*>(QStringLiteral("已点菜单"));
    // Row 1 is the rice. This opens the editor on its 数量 cell. The editor is a combo box inside
    // the view's viewport.
    grid->view()->edit(grid->model()->index(1, grid->model()->columnOf(QStringLiteral("数量"))));
    auto* editor = grid->view()->viewport()->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr);
    editor->setCurrentText(QStringLiteral("2"));
    // F1 arrives with the typed 2 still uncommitted in the editor. The saved rice line's quantity
    // of 2 shows that the save took it.
    QTest::keyClick(w, Qt::Key_F1);
    // No message at all means no refusal and no error. The texts are printed on failure to show
    // what was said.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();

    // Saved: the panel and the cart are locked on the order until its tickets are out, 打印 offered.
    const QString number = orderOf(QString::number(id));
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(w->orderNumber(), number);
    EXPECT_TRUE(number.endsWith(QStringLiteral("0001")));
    EXPECT_FALSE(enabled(w, QStringLiteral("客户资料")));
    EXPECT_FALSE(enabled(w, QStringLiteral("当前购物信息")));
    EXPECT_FALSE(enabled(w, QStringLiteral("再来一单")));
    EXPECT_FALSE(enabled(w, QStringLiteral("保存订单F1")));
    EXPECT_TRUE(enabled(w, QStringLiteral("打印")));
    // 50 − 17.60 = 32.40. The panel shows the balance after the save.
    EXPECT_EQ(box(w, QStringLiteral("帐户余额")), QStringLiteral("32.40"));
    keepForViewing(w, QStringLiteral("order-window-saved"));

    // (18 + 2 × 2) at 8折, paid from the account.
    Query q(db(), QStringLiteral("select * from 产品销售开票 where 单据编号=:n order by id"));
    q.bindText(QStringLiteral("n"), number).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("产品名称")), QStringLiteral("宫保鸡丁"));
    // 17.6 is (18 + 2 × 2) × 0.8, the whole order's total, and not the dish's own 14.4. All of it
    // is paid from the account.
    EXPECT_EQ(q.money(QStringLiteral("折后金额")), yuan("17.6"));
    EXPECT_EQ(q.money(QStringLiteral("账户支付")), yuan("17.6"));
    // An order paid from the account is collected when it is saved.
    EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("未发货已收款"));
    // The recording file and the number from the call request are carried onto the order.
    EXPECT_EQ(q.text(QStringLiteral("录音文件")), QStringLiteral("rec/1.wav"));
    EXPECT_EQ(q.text(QStringLiteral("电话")), kCaller);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("产品名称")), QStringLiteral("米饭"));
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("数量")), 2);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(balanceOf(id), yuan("32.4"));
    // The customer's 购物次数 is counted up by the save.
    EXPECT_EQ(countRows(QStringLiteral("客户资料 where id=%1 and 购物次数=4").arg(id)), 1);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("张三/13800138000/人民路1号[宫保鸡丁1份米饭2份]总计:17.60元")));

    // The receipt came out, then the window closed, its cart gone, the call row saying what came of it.
    ASSERT_TRUE(closedAll());
    ASSERT_EQ(sink->sent.size(), 1u);
    EXPECT_FALSE(sink->sent[0].preview);
    const QString receipt = PdfProbe::text(sink->sent[0].pdf);
    EXPECT_TRUE(receipt.contains(number)) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("宫保鸡丁")));
    // The receipt from the save carries no reprint mark. Only a press of 打印 after saving adds one.
    EXPECT_FALSE(receipt.contains(TicketPlan::kReprint));
    if (const QString shots = qEnvironmentVariable("LANZE_SHOTS");
        !shots.isEmpty() && GetParam() == Engine::SQLite) {
        QFile::copy(sink->sent[0].pdf, QDir(shots).filePath(QStringLiteral("order-window-receipt.pdf")));
    }
    // The cart's lines are found by its key in the 时间 column. They and every cart header are
    // deleted with the window.
    EXPECT_EQ(countRows(QStringLiteral("销售临时表 where 时间='%1'").arg(cartKey)), 0);
    EXPECT_EQ(countRows(QStringLiteral("购物车表头")), 0);
    // The call row records that the call ended in an order, and which order.
    EXPECT_EQ(countRows(QStringLiteral("来电历史记录表 where 编号=%1 and 处理结果='订餐' and 订单编号='%2'")
                            .arg(row)
                            .arg(number)),
              1);
    // The receipt printed, so nothing is left in 未打印小票.
    EXPECT_EQ(countRows(QStringLiteral("未打印小票")), 0);
}

TEST_P(OrderWindowSaveTest, ARefusedSaveKeepsTheWindowAndItsCartAndTheCallIsNoOrder) {
    knownCaller();
    // Each case gives the number to ring with, whether to add the dish, a payment method to force,
    // and the one refusal expected.
    struct Case {
        const char* phone;
        bool withItem;
        const char* payment;  // nullptr: as the lookup left it
        QString message;
    };
    // The cases, in order: the known caller with an empty cart; an unregistered number paying from
    // an account; and an unregistered number with its 登记电话 emptied.
    const Case cases[] = {
        {"13800138000", false, nullptr, OrderSave::kEmptyCart},
        {"13911112222", true, "帐户支付", OrderSave::kUnregisteredAccount},
        {"13922223333", true, nullptr, OrderSave::kEmptyPhone},
    };
    for (const Case& k : cases) {
        const QString number = QString::fromUtf8(k.phone);
        messages.clear();
        qint64 row = 0;
        Txiaoshou2* w = callWindow(number, &row);
        if (k.withItem) {
            w->addItem(dish);
        }
        if (k.payment) {
            combo(w, QStringLiteral("收款方式"))->setCurrentText(QString::fromUtf8(k.payment));
        }
        // Only the empty-phone case clears 登记电话. The other cases keep the number the call filled
        // in.
        if (k.message == OrderSave::kEmptyPhone) {
            type(w, QStringLiteral("登记电话"), QString());
        }
        click(w, QStringLiteral("保存订单F1"));
        // Exactly one message, the expected refusal, and nothing more.
        EXPECT_EQ(messages.texts(), QStringList{k.message}) << k.phone;
        EXPECT_TRUE(enabled(w, QStringLiteral("保存订单F1"))) << k.phone;
        EXPECT_TRUE(enabled(w, QStringLiteral("当前购物信息"))) << k.phone;
        EXPECT_FALSE(enabled(w, QStringLiteral("打印"))) << k.phone;
        // The cart is left as it was: one line when the dish was added, none otherwise.
        EXPECT_EQ(Cart(db(), w->cartKey()).lines().size(), k.withItem ? 1u : 0u) << k.phone;
        EXPECT_EQ(opener->windows().size(), 1) << k.phone;
        // Pressing save is not an order: the call row keeps "直接关闭" when the window closes.
        w->close();
        ASSERT_TRUE(closedAll());
        EXPECT_EQ(countRows(QStringLiteral("来电历史记录表 where 编号=%1 and 处理结果='直接关闭'").arg(row)),
                  1)
            << k.phone;
    }
    // No case wrote an order.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0);
}

TEST_P(OrderWindowSaveTest, AFailureMidSaveLeavesTheSaveButtonAndTheCartOpenWithTheLinesIntact) {
    const qint64 id = knownCaller();
    // A worker row, so 小李 can be picked in 工作人员 and be sent the message.
    Query::run(db(), QStringLiteral("insert into 员工列表 (姓名,电话) values ('小李','13900000000')"));
    // The worker's message is written after every line and all the stock: its table gone fails the
    // save at its last step.
    Query::run(db(), QStringLiteral("drop table fasongneirong"));
    Txiaoshou2* w = callWindow(kCaller);
    w->addItem(dish);
    w->addItem(rice);
    combo(w, QStringLiteral("工作人员"))->setCurrentText(QStringLiteral("小李"));
    check(w, QStringLiteral("短信通知工作人员"))->setChecked(true);
    click(w, QStringLiteral("保存订单F1"));
    // One message, shown as an error, whose text begins with OrderSave::kFailedPrefix.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.last().startsWith(OrderSave::kFailedPrefix)) << messages.last().toStdString();

    EXPECT_TRUE(enabled(w, QStringLiteral("保存订单F1")));
    EXPECT_TRUE(enabled(w, QStringLiteral("当前购物信息")));
    EXPECT_TRUE(enabled(w, QStringLiteral("客户资料")));
    EXPECT_FALSE(enabled(w, QStringLiteral("打印")));
    // The grid still shows both lines, and the cart in the database still holds them.
    EXPECT_EQ(w->findChild<DataGrid*>(QStringLiteral("已点菜单"))->model()->rowCount(), 2);
    EXPECT_EQ(Cart(db(), w->cartKey()).lines().size(), 2u);
    // The failure came after the lines and the stock were written. Yet no order row is left and
    // the balance is still 50, so nothing from the earlier steps stayed written.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 0);
    EXPECT_EQ(balanceOf(id), yuan("50"));
    EXPECT_EQ(opener->windows().size(), 1);

    // The operator tries again without the message, and the order goes through.
    check(w, QStringLiteral("短信通知工作人员"))->setChecked(false);
    QTest::keyClick(w, Qt::Key_F1);
    ASSERT_TRUE(closedAll());
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 客户编号='%1'").arg(id)), 2);
    EXPECT_EQ(balanceOf(id), yuan("34"));  // 50 − (18 + 2) × 0.8
}

TEST_P(OrderWindowSaveTest, TheMergeQuestionAsksInTheWindowAndEachButtonTakesItsPath) {
    // A stored customer whose name and address the new caller will type, so the save asks whether
    // to merge.
    const qint64 old =
        addCustomer({QStringLiteral("王五"), QStringLiteral("13500000000"), QStringLiteral("东街5号")});
    printMode(QStringLiteral("直接打印"));
    enum class Answer { Leave, Merge, New };
    struct Case {
        Answer answer;
        const char* phone;
        QString button;
    };
    // Each answer gets its own unregistered number, so each case opens a fresh window and cart.
    const Case cases[] = {{Answer::Leave, "13922220001", OrderSave::kLeaveButton},
                          {Answer::Merge, "13922220002", OrderSave::kMergeButton},
                          {Answer::New, "13922220003", OrderSave::kNewCustomerButton}};
    for (const Case& k : cases) {
        const QString number = QString::fromUtf8(k.phone);
        Txiaoshou2* w = callWindow(number);
        const QString firstCart = w->cartKey();
        // A typed name and an address both equal to the stored customer's are what bring up the
        // question at save.
        type(w, QStringLiteral("客户姓名"), QStringLiteral("王五"));
        combo(w, QStringLiteral("工作地址"))->setEditText(QStringLiteral("东街5号"));
        w->addItem(dish);
        const int ordersBefore = countRows(QStringLiteral("产品销售开票"));
        const int customersBefore = countRows(QStringLiteral("客户资料"));
        QTest::keyClick(w, Qt::Key_F1);

        // The question shows in the window; nothing is written and the save waits for the answer.
        auto* panel = w->findChild<QWidget*>(QStringLiteral("合并提示"));
        EXPECT_TRUE(panel->isVisibleTo(w)) << k.phone;
        EXPECT_EQ(box(w, QStringLiteral("合并提示内容")), OrderSave::kMergeQuestion);
        EXPECT_FALSE(enabled(w, QStringLiteral("保存订单F1")));
        if (k.answer == Answer::Merge) {
            keepForViewing(w, QStringLiteral("order-window-merge-question"));
        }
        // A second F1 while the question is open writes nothing and shows no message.
        QTest::keyClick(w, Qt::Key_F1);
        EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), ordersBefore) << k.phone;
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();

        // Each button hides the panel and enables 保存订单F1 again. The window stays open in every
        // case.
        click(w, k.button);
        EXPECT_FALSE(panel->isVisibleTo(w)) << k.phone;
        EXPECT_TRUE(enabled(w, QStringLiteral("保存订单F1"))) << k.phone;
        EXPECT_TRUE(enabled(w, QStringLiteral("当前购物信息"))) << k.phone;
        EXPECT_FALSE(enabled(w, QStringLiteral("打印"))) << k.phone;
        EXPECT_EQ(opener->windows().size(), 1) << k.phone;
        // Leave: nothing is saved, and the same cart with its line and the typed name are kept.
        // The case ends here with the window closed.
        if (k.answer == Answer::Leave) {
            EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), ordersBefore);
            EXPECT_EQ(w->cartKey(), firstCart);
            EXPECT_EQ(Cart(db(), firstCart).lines().size(), 1u);
            EXPECT_EQ(box(w, QStringLiteral("客户姓名")), QStringLiteral("王五"));
            w->close();
            ASSERT_TRUE(closedAll());
            continue;
        }
        // Saved under the stored customer or a new one of the same name and address.
        Query saved(db(),
                    QStringLiteral("select distinct 客户编号,单据编号 from 产品销售开票 where 电话 like :p"));
        saved.bindText(QStringLiteral("p"), QStringLiteral("%") + number);
        ASSERT_TRUE(saved.first()) << k.phone;
        const QString customer = saved.text(QStringLiteral("客户编号"));
        if (k.answer == Answer::Merge) {
            // Merge: the order goes to the stored id with no new customer. The number is appended
            // to the stored phone after a comma.
            EXPECT_EQ(customer, QString::number(old));
            EXPECT_EQ(countRows(QStringLiteral("客户资料")), customersBefore);
            EXPECT_EQ(countRows(QStringLiteral("客户资料 where id=%1 and 联系电话='13500000000,%2'")
                                    .arg(old)
                                    .arg(number)),
                      1);
        } else {
            // New customer: a row of its own with the same name.
            EXPECT_NE(customer, QString::number(old));
            EXPECT_EQ(countRows(QStringLiteral("客户资料")), customersBefore + 1);
            EXPECT_EQ(countRows(QStringLiteral("客户资料 where id=%1 and 客户姓名='王五'").arg(customer)), 1);
        }
        // The call goes on: a new cart and a new customer for the next order of the same window.
        EXPECT_NE(w->cartKey(), firstCart);
        EXPECT_EQ(countRows(QStringLiteral("购物车表头 where 购物车='%1'").arg(firstCart)), 0);
        EXPECT_EQ(countRows(QStringLiteral("购物车表头 where 购物车='%1'").arg(w->cartKey())), 1);
        // The panel is back to a new caller: 无, empty boxes, rate 10 and a total of 0.00.
        EXPECT_EQ(box(w, QStringLiteral("客户编号")), QStringLiteral("无"));
        EXPECT_EQ(box(w, QStringLiteral("客户姓名")), QString());
        EXPECT_EQ(box(w, QStringLiteral("登记电话")), QString());
        EXPECT_EQ(box(w, QStringLiteral("工作地址")), QString());
        EXPECT_EQ(box(w, QStringLiteral("帐户余额")), QString());
        EXPECT_EQ(box(w, QStringLiteral("打折")), QStringLiteral("10"));
        EXPECT_EQ(box(w, QStringLiteral("折后金额")), QStringLiteral("0.00"));
        if (k.answer == Answer::Merge) {
            keepForViewing(w, QStringLiteral("order-window-after-merge"));
        }
        // Its tickets print all the same.
        ASSERT_TRUE(ticketsDone()) << k.phone;
        ASSERT_FALSE(sink->sent.empty()) << k.phone;
        EXPECT_TRUE(PdfProbe::text(sink->sent.back().pdf).contains(saved.text(QStringLiteral("单据编号"))));
        // Cleared so the next case's tickets are checked alone.
        sink->sent.clear();
        // The next order of the window is taken from scratch.
        w->addItem(rice);
        EXPECT_EQ(Cart(db(), w->cartKey()).lines().size(), 1u);
        w->close();
        ASSERT_TRUE(closedAll());
    }
}

TEST_P(OrderWindowSaveTest, ThePaymentBoxesCoupleAndTheSavedOrderFollowsThem) {
    const qint64 id = knownCaller();
    struct Case {
        const char* name;
        // Puts the window into the case's state and checks how the payment boxes answer one
        // another.
        std::function<void(QWidget*)> set;
        const char* status;
        bool cash;  // 现金收入 holds the total
    };
    const Case cases[] = {
        // A balance pays from the account: 直接收款 goes off and cannot be checked.
        {"account",
         [](QWidget* w) {
             EXPECT_EQ(box(w, QStringLiteral("收款方式")), OrderWindowBase::kAccountPayment);
             EXPECT_FALSE(check(w, OrderWindowBase::kCollectNow)->isEnabled());
         },
         "未发货已收款", false},
        // 签单, then 直接收款 checked: the method turns to cash, collected now.
        {"collect now",
         [](QWidget* w) {
             combo(w, QStringLiteral("收款方式"))->setCurrentText(OrderWindowBase::kCredit);
             EXPECT_TRUE(check(w, OrderWindowBase::kCollectNow)->isEnabled());
             check(w, OrderWindowBase::kCollectNow)->setChecked(true);
             EXPECT_EQ(box(w, QStringLiteral("收款方式")), OrderWindowBase::kCash);
         },
         "未发货已收款", true},
        // Cash eaten in the shop, not collected yet.
        {"in shop",
         [](QWidget* w) {
             combo(w, QStringLiteral("收款方式"))->setCurrentText(OrderWindowBase::kCash);
             check(w, QStringLiteral("店内消费"))->setChecked(true);
         },
         "已发货未收款", false},
    };
    for (const Case& k : cases) {
        Txiaoshou2* w = callWindow(kCaller);
        w->addItem(dish);
        // The state is set after the dish, so the boxes act on a cart with a total.
        k.set(w);
        QTest::keyClick(w, Qt::Key_F1);
        ASSERT_TRUE(closedAll()) << k.name;
        const QString number = orderOf(QString::number(id));
        Query q(db(), QStringLiteral("select * from 产品销售开票 where 单据编号=:n"));
        q.bindText(QStringLiteral("n"), number);
        ASSERT_TRUE(q.first()) << k.name;
        EXPECT_EQ(q.text(QStringLiteral("订单状态")), QString::fromUtf8(k.status)) << k.name;
        // 现金收入 is null unless the order was collected in cash. Collected, it is 18 × 0.8 = 14.4.
        EXPECT_EQ(q.isNull(QStringLiteral("现金收入")), !k.cash) << k.name;
        if (k.cash) {
            EXPECT_EQ(q.money(QStringLiteral("现金收入")), yuan("14.4")) << k.name;
        }
    }
    // Only the account payment charged the balance: 50 − 18 × 0.8.
    EXPECT_EQ(balanceOf(id), yuan("35.6"));
    EXPECT_EQ(countRows(QStringLiteral("客户资料 where id=%1 and 购物次数=4").arg(id)), 1);
}

TEST_P(OrderWindowSaveTest, TheStationsPrintModeAndTheWindowsPrintBoxesDecideTheTickets) {
    knownCaller();
    // 不打印: the window closes at once and nothing prints.
    Txiaoshou2* quiet = callWindow(kCaller);
    quiet->addItem(dish);
    QTest::keyClick(quiet, Qt::Key_F1);
    ASSERT_TRUE(closedAll());
    // Under 不打印 no ticket run is even started.
    EXPECT_EQ(TicketRun::unfinished(), 0);
    EXPECT_TRUE(sink->sent.empty());
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 1);

    // 直接打印 in the window's style and copies; 打印 before the window closed reprints, marked 重打.
    printMode(QStringLiteral("直接打印"));
    Txiaoshou2* w = callWindow(kCaller);
    w->addItem(dish);
    // The triplicate style with 2 copies: every ticket the save sends asks for 2 copies, and each
    // name carries TicketPlan::kTriplicate.
    combo(w, QStringLiteral("打印样式"))->setCurrentText(TicketPlan::kTriplicateStyle);
    w->findChild<QSpinBox*>(QStringLiteral("打印份数"))->setValue(2);
    QTest::keyClick(w, Qt::Key_F1);
    // The window stays open with 打印 enabled while its tickets print. A click in that time prints
    // them again.
    ASSERT_TRUE(enabled(w, QStringLiteral("打印")));
    click(w, QStringLiteral("打印"));
    ASSERT_TRUE(closedAll());
    ASSERT_TRUE(ticketsDone());
    // Six sends: the save's three tickets at 2 copies each, and three reprints marked 重打 at one
    // copy each.
    ASSERT_EQ(sink->sent.size(), 6u);
    int saved = 0, reprinted = 0;
    for (const PdfOutput::Sent& t : sink->sent) {
        EXPECT_FALSE(t.preview);
        EXPECT_TRUE(t.name.contains(TicketPlan::kTriplicate)) << t.name.toStdString();
        if (PdfProbe::text(t.pdf).contains(TicketPlan::kReprint)) {
            ++reprinted;
            EXPECT_EQ(t.copies, 1);  // a reprint is one copy
        } else {
            ++saved;
            EXPECT_EQ(t.copies, 2);
        }
    }
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(reprinted, 3);

    // A printer that fails does not undo the save: the order stays, its ticket recorded as not printed.
    sink->sent.clear();
    // From here, output fails for the next window's tickets.
    sink->broken << QString();
    Txiaoshou2* third = callWindow(kCaller);
    third->addItem(rice);
    QTest::keyClick(third, Qt::Key_F1);
    ASSERT_TRUE(closedAll());
    // Three orders in all: the quiet one, the triplicate one and this one, saved although its
    // ticket failed.
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票")), 3);
    EXPECT_GE(countRows(QStringLiteral("未打印小票")), 1);
    // The last message tells the operator the ticket did not come out.
    EXPECT_TRUE(messages.last().contains(QStringLiteral("没有打印出来"))) << messages.last().toStdString();
}

}  // namespace

// Runs every test of the suite once per database engine. GetParam() gives the engine to each test.
INSTANTIATE_ENGINES(OrderWindowSaveTest);
