// The order modification window end to end: opened by a double click on a board row, changed, saved,
// and the database read back; a paid order opened for viewing only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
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
#include "orders/ui/TFdingdan_xiugai.h"
#include "settings/StationSettings.h"
#include "tests/board/OrderFixture.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

class ModificationWindow : public testing::Test {
  protected:
    void SetUp() override {
        store = std::make_unique<TestStore>(Engine::SQLite);
        windows = std::make_unique<WindowRegistry>();
        windows->add(QStringLiteral("TFdingdan_xiugai"),
                     [this](QWidget* parent) { return new TFdingdan_xiugai(store->db(), parent); });
        windows->add(QStringLiteral("TFjingri_shengri"),
                     [](QWidget* parent) { return new QWidget(parent, Qt::Window); });
        SkinFile::ensure(store->folder());
        signInState() = SignInState{};
        ASSERT_TRUE(
            StationSettings(store->folder()).write(QStringLiteral("计算精度"), QStringLiteral("角分")));
        signInState().station = StationSettings(store->folder()).readAll();
        for (QString& r : signInState().rights) {
            r = QString(31, QLatin1Char('1'));
        }
        for (const auto& [name, price] : {std::pair{"宫保鸡丁", 5}, std::pair{"米饭", 2}}) {
            Query q(db(), QStringLiteral("insert into 菜单表 (名称,单价,当前库存,单位成本,库存总额) values "
                                         "(:名称,:单价,100000,0,0) returning id"));
            q.bindText(QStringLiteral("名称"), QString::fromUtf8(name))
                .bindMoney(QStringLiteral("单价"), Money::fromYuan(price));
            q.first();
            menu[QString::fromUtf8(name)] = q.integer(QStringLiteral("id"));
        }
    }
    void TearDown() override {
        if (windows && windows->isCreated(QStringLiteral("TFdingdan_xiugai"))) {
            windows->window(QStringLiteral("TFdingdan_xiugai"))->hide();
        }
        main.reset();
        windows.reset();
        Skin::switchOff();
    }
    Database& db() { return store->db(); }

    // The board shown, and a double click on the order's row.
    TFdingdan_xiugai* doubleClick(const QString& order) {
        main = std::make_unique<Tmain>(db(), *windows);
        main->setStoreDir(store->folder());
        main->applyRights();
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QTableView* view = main->board()->list()->view();
        GridModel* board = main->board()->list()->model();
        board->fetchAll();
        EXPECT_GT(board->rowCount(), 0) << "board empty";
        for (int row = 0; row < board->rowCount(); ++row) {
            if (board->record(row).text(QStringLiteral("单据编号")) == order) {
                view->selectRow(row);
                // What the view says of a double click on the row's cell.
                emit view->doubleClicked(board->index(row, 1));
            }
        }
        return windows->isCreated(QStringLiteral("TFdingdan_xiugai"))
                   ? windows->window<TFdingdan_xiugai>(QStringLiteral("TFdingdan_xiugai"))
                   : nullptr;
    }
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

    MessageRecorder messages;
    std::unique_ptr<TestStore> store;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<Tmain> main;
    std::map<QString, qint64> menu;
};

}  // namespace

TEST_F(ModificationWindow, ADoubleClickOpensTheOrderAndASaveWritesItBack) {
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
    type(w, QStringLiteral("收 取"), QStringLiteral("10"));
    EXPECT_EQ(boxText(w, QStringLiteral("找 零")), QStringLiteral("3.00"));
    type(w, QStringLiteral("发货备注"), QStringLiteral("多放辣"));
    click(w, TFdingdan_xiugai::kModify);
    EXPECT_TRUE(messages.texts().contains(OrderModification::kModified));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(QStringLiteral("A1")),
              (std::map<QString, double>{{QStringLiteral("宫保鸡丁"), 1}, {QStringLiteral("米饭"), 1}}));
    EXPECT_EQ(storedTotal(QStringLiteral("A1")), Money::fromYuan(7));
    Query remark(db(), QStringLiteral("select 发货备注 from 产品销售开票 where 单据编号='A1'"));
    remark.first();
    EXPECT_EQ(remark.text(QStringLiteral("发货备注")), QStringLiteral("多放辣"));
}

TEST_F(ModificationWindow, UnderTheLockedRuleAStoredLineIsReturnedThroughTheReturnDialog) {
    signInState().returnRule = OrderModification::kLocked;
    addOrder(db(), {.number = QStringLiteral("B1"),
                    .day = QDate::currentDate(),
                    .dispatched = true,
                    .due = QStringLiteral("15"),
                    .items = {{QStringLiteral("宫保鸡丁"), 3}}});
    Query::run(db(), QStringLiteral("update 产品销售开票 set 单价=50000, 原价=50000, 应付货款=150000"));
    TFdingdan_xiugai* w = doubleClick(QStringLiteral("B1"));
    ASSERT_NE(w, nullptr);
    const std::vector<CartLine> lines = w->cart().lines();
    ASSERT_EQ(lines.size(), 1u);
    w->setCurrentLine(lines.front().id);
    onNextModal([](QDialog* d) {
        type(d, QStringLiteral("退菜数量"), QStringLiteral("2"));
        click(d, QStringLiteral("退菜"));
    });
    click(w, TFdingdan_xiugai::kReturn);
    ASSERT_EQ(w->cart().lines().size(), 2u);
    EXPECT_EQ(w->cart().lines().back().quantity, -2);
    // The stored line stays as it was, whatever is typed over it.
    EXPECT_FALSE(w->editLine(lines.front().id, QStringLiteral("数量"), QStringLiteral("1")));
    click(w, TFdingdan_xiugai::kSettle);
    EXPECT_TRUE(messages.texts().contains(OrderModification::kSettled));
    EXPECT_EQ(stored(QStringLiteral("B1")), (std::map<QString, double>{{QStringLiteral("宫保鸡丁"), 1}}));
    Query q(db(),
            QStringLiteral("select 订单状态,实付货款 from 产品销售开票 where 单据编号='B1' and 数量<0"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("订单状态")), QStringLiteral("已发货已收款"));
    EXPECT_EQ(q.money(QStringLiteral("实付货款")), Money::fromYuan(5));
}

TEST_F(ModificationWindow, APaidOrderOpensForViewingOnly) {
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
    w->save(OrderModification::Mode::Modify);
    EXPECT_EQ(stored(QStringLiteral("C1")), (std::map<QString, double>{{QStringLiteral("宫保鸡丁"), 1}}));
}
