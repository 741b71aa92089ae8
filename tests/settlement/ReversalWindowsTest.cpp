// The reversal windows and the deletion query driven as the operator does: the window opened on an
// order, its button clicked, the confirmation answered, the database and the messages read afterwards.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "settlement/Reversals.h"
#include "settlement/ui/ReversalWindows.h"
#include "settlement/ui/TFshanchu_chaxun.h"
#include "tests/settlement/OrderFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {
class ReversalWindowsTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        signInState() = SignInState{};
        signInState().operatorName = QStringLiteral("小王");
    }
    MessageRecorder messages;
};
}  // namespace

// P and F have paid their whole 折后金额, which the window shows as 已付货款 50.00; the customer's 购物金额 of
// 100 lets each refund's take-back show, and P's refund brings it to 50.
TEST_P(ReversalWindowsTest, RefundWindowRefundsAndClosesOrStaysOpenOnAFailure) {
    const qint64 c = addCustomer(db(), QStringLiteral("陈一"));
    addOrder(db(), {.number = QStringLiteral("A"), .customer = c});
    addOrder(db(), {.number = QStringLiteral("P"), .customer = c, .paid = true});
    addOrder(db(), {.number = QStringLiteral("F"), .customer = c, .paid = true});
    Query::run(db(), QStringLiteral("update 产品销售开票 set 实付货款=折后金额 where 单据编号 in ('P','F')"));
    Query(db(), QStringLiteral("update 客户资料 set 购物金额=:a, 购物次数=2, 积分=100"))
        .bindMoney(QStringLiteral("a"), Money::fromYuan(100))
        .exec();
    Ttuikuan w(db());
    // A was never paid, so the window refuses to take it and tells the operator why.
    EXPECT_FALSE(w.takeOrder(QStringLiteral("A")));
    EXPECT_EQ(messages.last(), QStringLiteral("此单还未交款！！"));

    ASSERT_TRUE(w.takeOrder(QStringLiteral("P")));
    EXPECT_EQ(boxText(&w, QStringLiteral("客户姓名")), QStringLiteral("客户%1").arg(c));
    EXPECT_EQ(boxText(&w, QStringLiteral("客户编号")), QString::number(c));
    EXPECT_EQ(boxText(&w, QStringLiteral("已付货款")), QStringLiteral("50.00"));
    w.show();
    click(&w, QStringLiteral("退款"));
    EXPECT_EQ(messages.last(), QStringLiteral("退款登记完毕！！"));
    // A refund that went through closes the window.
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(isPaid(db(), QStringLiteral("P")));
    EXPECT_EQ(countersOf(db(), c).amount, Money::fromYuan(50));

    // The order's lines cannot be written: the refund is rolled back and the window stays open.
    ASSERT_TRUE(w.takeOrder(QStringLiteral("F")));
    // Every update of the order lines fails from here on, so F's refund fails part way; F still
    // paid and 购物金额 still at P's 50 show that nothing of it stayed.
    failWrites(db(), QStringLiteral("产品销售开票"), QStringLiteral("update"));
    w.show();
    click(&w, QStringLiteral("退款"));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("退款失败"))) << messages.last().toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(isPaid(db(), QStringLiteral("F")));
    EXPECT_EQ(countersOf(db(), c).amount, Money::fromYuan(50));
}

TEST_P(ReversalWindowsTest, CancelDispatchWindowUndispatchesAndClosesOnAnOrderChangedElsewhere) {
    addOrder(db(), {.number = QStringLiteral("D"), .dispatchedQuantity = 1});
    addOrder(db(), {.number = QStringLiteral("E"), .dispatchedQuantity = 1});
    Ttuihuo w(db());
    ASSERT_TRUE(w.takeOrder(QStringLiteral("D")));
    // No customer was given to D, so the customer name box stays empty.
    EXPECT_EQ(boxText(&w, QStringLiteral("客户姓名")), QString());
    w.show();
    click(&w, QStringLiteral("确定"));
    EXPECT_EQ(messages.last(), QStringLiteral("退货登记完毕！！"));
    EXPECT_FALSE(w.isVisible());
    // D was never paid, so undoing its dispatch leaves it neither dispatched nor paid, and the
    // board then refuses to cancel its dispatch a second time.
    EXPECT_EQ(orderColumn(db(), QStringLiteral("D"), QStringLiteral("订单状态")),
              QStringLiteral("未发货未收款"));
    EXPECT_EQ(Reversals::refusalToCancelDispatch(db(), QStringLiteral("D")), Reversals::kNotDispatched);

    // Another station gives the order to another worker while this window shows it: nothing is undone,
    // the operator is told why and the window closes, to be opened again on the order as it now is.
    ASSERT_TRUE(w.takeOrder(QStringLiteral("E")));
    w.show();
    // A second connection on the same store stands for the other station; its update is done
    // before the click, after the window read E.
    auto other = store->openAnother();
    Query(*other, QStringLiteral("update 产品销售开票 set 配送工=:w where 单据编号=:bh"))
        .bindText(QStringLiteral("w"), QStringLiteral("李四"))
        .bindText(QStringLiteral("bh"), QStringLiteral("E"))
        .exec();
    click(&w, QStringLiteral("确定"));
    EXPECT_EQ(messages.last(),
              QStringLiteral("该订单已在其他工作站修改、派工或收款，本次操作未执行，请重新打开该订单"));
    EXPECT_FALSE(w.isVisible());
    // E keeps its dispatched quantity, and the empty refusal shows the board would still let its
    // dispatch be cancelled once the window is opened again.
    EXPECT_EQ(orderColumn(db(), QStringLiteral("E"), QStringLiteral("已发数量")), QStringLiteral("1"));
    EXPECT_EQ(Reversals::refusalToCancelDispatch(db(), QStringLiteral("E")), QString());
}

TEST_P(ReversalWindowsTest, CancelOrderWindowDeletesOnlyWhenTheQuestionIsAnsweredOk) {
    addOrder(db(), {.number = QStringLiteral("U"), .dispatched = false});
    Ttuidan w(db());
    ASSERT_TRUE(w.takeOrder(QStringLiteral("U")));
    EXPECT_EQ(boxText(&w, QStringLiteral("所在地区")), QStringLiteral("东区"));
    w.show();
    // The first question is answered no: it was asked, the window stays open and both of U's lines
    // remain.
    messages.answerNext(false);
    click(&w, QStringLiteral("退单"));
    EXPECT_EQ(messages.last(), QStringLiteral("确实要删除此订货单吗？"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 单据编号='U'")), 2);

    messages.answerNext(true);
    click(&w, QStringLiteral("退单"));
    EXPECT_EQ(messages.last(), QStringLiteral("定单删除完毕！！"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(countRows(QStringLiteral("产品销售开票 where 单据编号='U'")), 0);
    // Each of U's two lines is logged with the signed-in operator as its deleter.
    EXPECT_EQ(countRows(QStringLiteral("订单删除日志 where 单据编号='U' and 删除人='小王'")), 2);

    // The deletion query finds it by its business day, in the grid's own columns and titles.
    TFshanchu_chaxun q(db());
    q.show();
    // A one-day range on the fixture's business day finds U's two logged lines.
    const QDate day(2026, 12, 12);
    q.findChild<QDateEdit*>(QStringLiteral("sj1"))->setDate(day);
    q.findChild<QDateEdit*>(QStringLiteral("sj2"))->setDate(day);
    click(&q, QStringLiteral("查询"));
    GridModel* grid = q.list()->model();
    // All rows are fetched before the count is taken.
    grid->fetchAll();
    ASSERT_EQ(grid->rowCount(), 2);
    QStringList titles;
    // Only the columns the view shows are titled: 产品名称 is hidden from the view yet still read from
    // the record below.
    for (int i = 0; i < grid->columnCount(); ++i) {
        if (!q.list()->view()->isColumnHidden(i)) {
            titles << grid->headerData(i, Qt::Horizontal).toString();
        }
    }
    EXPECT_EQ(
        titles.join(QLatin1Char(',')),
        QStringLiteral("删除人,删除时间,单据编号,订单日期,服务项目,服务要求,数量,单价,应付货款,工作人员,"
                       "客户姓名,提成,区域,地址,电话,时间,工作日期,工作时间,发货备注,用户反馈,发货时间,"
                       "收款时间,送货时间"));
    EXPECT_EQ(grid->record(0).text(QStringLiteral("删除人")), QStringLiteral("小王"));
    EXPECT_EQ(grid->record(0).text(QStringLiteral("产品名称")), QStringLiteral("菜品1"));
}

INSTANTIATE_ENGINES(ReversalWindowsTest);
