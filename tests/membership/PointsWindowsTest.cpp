/*
 * Drives the point-exchange dialog, its history window and its gift list through the WindowDriver
 * helpers. The dialog and history window are TFjifen_duihuan and TFjifen_duihuan_chaxun; the gift
 * list is TFjifen_duihuan_shangpin. MessageRecorder captures every message and answers questions,
 * so no box waits for a user. The checks show the dialog keeping the PointsExchange rules: lookup
 * by manual code, opening the customer list, refusals that keep it open, and points locked to the
 * gift list unless the signed-in permission allows typing them. Registration under catalogue names
 * is checked on a scratch SQLite store.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "core/Messages.h"
#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "customers/CustomerPick.h"
#include "customers/ui/Tkehu_list.h"
#include "membership/ui/TFjifen_duihuan.h"
#include "membership/ui/TFjifen_duihuan_chaxun.h"
#include "membership/ui/TFjifen_duihuan_shangpin.h"
#include "tests/membership/PointsFixture.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

class PointsWindows : public PointsStore {
  protected:
    // Returns before touching signInState when the base setup failed or skipped the test.
    void SetUp() override {
        PointsStore::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        signInState().priceEditable = QStringLiteral("可以");
    }
    void TearDown() override {
        // Reset on the way out as well, since some tests set 不可以 and signInState outlives the
        // test.
        signInState().priceEditable = QStringLiteral("可以");
        PointsStore::TearDown();
    }
    // Chooses a gift of the drop-down as the operator does.
    static void chooseGift(TFjifen_duihuan& w, const QString& gift) {
        auto* box = w.findChild<QComboBox*>(QStringLiteral("兑换商品"));
        ASSERT_NE(box, nullptr);
        const int i = box->findText(gift);
        ASSERT_GE(i, 0) << gift.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

    // Recorded message texts, in the order shown; answerNext sets the reply to the next question.
    MessageRecorder messages;
};

// Trace: 100 points spent on a 100-point gift leaves 0, with one record carrying the typed remark.
// Before any lookup the id box shows kNoCustomerId, and after kDone the dialog hides.
TEST_P(PointsWindows, ExchangeFindsTheCustomerByCodeTakesTheGiftsPointsAndCloses) {
    const qint64 id = addMember(QStringLiteral("王小明"), QStringLiteral("VIP1"), 100);
    addGift(QStringLiteral("雨伞"), 100);
    addGift(QStringLiteral("毛巾"), 20);
    TFjifen_duihuan w(db());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("积分兑换"));
    EXPECT_EQ(boxText(&w, QStringLiteral("客户编号")), PointsExchange::kNoCustomerId);
    type(&w, QStringLiteral("手工编码"), QStringLiteral("VIP1"));
    click(&w, QStringLiteral("查询"));
    EXPECT_EQ(boxText(&w, QStringLiteral("客户编号")), QString::number(id));
    EXPECT_EQ(boxText(&w, QStringLiteral("客户姓名")), QStringLiteral("王小明"));
    EXPECT_EQ(boxText(&w, QStringLiteral("会员级别")), QStringLiteral("金卡"));
    EXPECT_EQ(boxText(&w, QStringLiteral("客户单位")), QStringLiteral("好运公司"));
    EXPECT_EQ(boxText(&w, QStringLiteral("当前积分")), QStringLiteral("100"));
    chooseGift(w, QStringLiteral("雨伞"));
    EXPECT_EQ(boxText(&w, QStringLiteral("等价积分")), QStringLiteral("100"));
    type(&w, QStringLiteral("兑换备注"), QStringLiteral("生日礼物"));
    click(&w, QStringLiteral("兑换"));
    EXPECT_EQ(messages.texts(), QStringList{PointsExchange::kDone});
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(pointsOf(id), 0);
    EXPECT_EQ(countRows(QStringLiteral("积分兑换记录 where 兑换礼品='雨伞' and 备注='生日礼物'")), 1);
}

// 兑换 before any lookup gives kNoCustomer. After the lookup, 99.5 against 100 gives kShort. The
// dialog stays open throughout, and no points or records are written.
TEST_P(PointsWindows, ShortPointsAndNoCustomerAreRefusedAndTheDialogStays) {
    const qint64 id = addMember(QStringLiteral("李四"), QStringLiteral("L1"), 99.5);
    addGift(QStringLiteral("雨伞"), 100);
    TFjifen_duihuan w(db());
    w.show();
    chooseGift(w, QStringLiteral("雨伞"));
    click(&w, QStringLiteral("兑换"));
    type(&w, QStringLiteral("手工编码"), QStringLiteral("L1"));
    click(&w, QStringLiteral("查询"));
    click(&w, QStringLiteral("兑换"));
    EXPECT_EQ(messages.texts(), (QStringList{PointsExchange::kNoCustomer, PointsExchange::kShort}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_DOUBLE_EQ(pointsOf(id), 99.5);
    EXPECT_EQ(records(), 0);
}

// The dialog reaches the customer list through the installed registry; installing nullptr at the
// end leaves no registry pointing at this one.
TEST_P(PointsWindows, NoCodeOrASharedCodeLeadsToTheCustomerListAndAnUnknownCodeSaysSo) {
    addMember(QStringLiteral("甲"), QStringLiteral("B1"), 10);
    addMember(QStringLiteral("乙"), QStringLiteral("B1"), 20);
    const qint64 third = addMember(QStringLiteral("丙"), QStringLiteral("C1"), 30);
    WindowRegistry windows;
    registerKnownWindows(windows, db());
    WindowRegistry::install(&windows);
    auto* w = windows.window<TFjifen_duihuan>(QStringLiteral("TFjifen_duihuan"));
    ASSERT_NE(w, nullptr);
    w->show();
    auto* list = windows.window<Tkehu_list>(QStringLiteral("Tkehu_list"));
    ASSERT_NE(list, nullptr);
    // No code: the customer list, to pick from.
    click(w, QStringLiteral("查询"));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->pickMode(), CustomerPick::kPointsExchange);
    list->close();
    list->browse();
    // A customer shown before a lookup that finds no one, or several, is no longer shown or spent on.
    const auto shownThenLookedUp = [&](const QString& code) {
        type(w, QStringLiteral("手工编码"), QStringLiteral("C1"));
        click(w, QStringLiteral("查询"));
        ASSERT_EQ(boxText(w, QStringLiteral("客户姓名")), QStringLiteral("丙"));
        type(w, QStringLiteral("手工编码"), code);
        click(w, QStringLiteral("查询"));
        EXPECT_EQ(boxText(w, QStringLiteral("手工编码")), code);
        EXPECT_EQ(boxText(w, QStringLiteral("客户编号")), PointsExchange::kNoCustomerId);
        for (const char* caption : {"会员级别", "客户姓名", "客户单位", "联系地址", "电话号码", "当前积分"}) {
            EXPECT_EQ(boxText(w, QString::fromUtf8(caption)), QString()) << caption;
        }
    };
    shownThenLookedUp(QStringLiteral("无此人"));
    list->close();
    list->browse();
    shownThenLookedUp(QStringLiteral("B1"));
    // The unknown code gave kNotFound and the shared code gave kNotUnique.
    EXPECT_EQ(messages.texts(), (QStringList{PointsExchange::kNotFound, PointsExchange::kNotUnique}));
    messages.clear();
    // The list closed without a pick: 兑换 has no customer to spend on.
    list->close();
    click(w, QStringLiteral("兑换"));
    EXPECT_EQ(messages.texts(), QStringList{PointsExchange::kNoCustomer});
    EXPECT_DOUBLE_EQ(pointsOf(third), 30);
    list->browse();
    type(w, QStringLiteral("手工编码"), QStringLiteral("B1"));
    click(w, QStringLiteral("查询"));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->pickMode(), CustomerPick::kPointsExchange);
    // The shared code is carried into the list's 电话 box.
    EXPECT_EQ(boxText(list, QStringLiteral("电话")), QStringLiteral("B1"));
    // The customer picked there (the first of the list) fills the dialog.
    list->chooseCurrent();
    EXPECT_EQ(boxText(w, QStringLiteral("客户姓名")), QStringLiteral("甲"));
    EXPECT_EQ(boxText(w, QStringLiteral("当前积分")), QStringLiteral("10"));
    list->close();
    WindowRegistry::install(nullptr);
}

// Trace: 100 points and a gift of 80, with permission 不可以. Typing 1 into the read-only box still
// takes 80, leaving 20. A reprice to 10 after choosing is refused with kPriceChanged naming 10, so
// 20 and one record stay. With 可以 and the price back at 80, the typed 15 is taken, leaving 5.
TEST_P(PointsWindows, WithoutPriceChangesThePointsFollowTheGiftAndCannotBeTypedOver) {
    const qint64 id = addMember(QStringLiteral("赵六"), QStringLiteral("Z1"), 100);
    addGift(QStringLiteral("雨伞"), 80);
    signInState().priceEditable = QStringLiteral("不可以");
    TFjifen_duihuan w(db());
    w.show();
    EXPECT_TRUE(w.findChild<QLineEdit*>(QStringLiteral("等价积分"))->isReadOnly());
    type(&w, QStringLiteral("手工编码"), QStringLiteral("Z1"));
    click(&w, QStringLiteral("查询"));
    chooseGift(w, QStringLiteral("雨伞"));
    // Even a value put into the box another way does not lower the price.
    type(&w, QStringLiteral("等价积分"), QStringLiteral("1"));
    click(&w, QStringLiteral("兑换"));
    EXPECT_DOUBLE_EQ(pointsOf(id), 20);
    // Repriced by another station after it was chosen: refused, nothing taken, the dialog stays.
    w.show();
    type(&w, QStringLiteral("手工编码"), QStringLiteral("Z1"));
    click(&w, QStringLiteral("查询"));
    chooseGift(w, QStringLiteral("雨伞"));
    Query::run(db(), QStringLiteral("update 积分兑换商品 set 兑换积分=10"));
    messages.clear();
    click(&w, QStringLiteral("兑换"));
    EXPECT_EQ(messages.texts(), QStringList{PointsExchange::kPriceChanged.arg(QStringLiteral("10"))});
    EXPECT_TRUE(w.isVisible());
    EXPECT_DOUBLE_EQ(pointsOf(id), 20);
    EXPECT_EQ(records(), 1);
    Query::run(db(), QStringLiteral("update 积分兑换商品 set 兑换积分=80"));
    w.hide();
    // Allowed to change prices, the typed points count.
    signInState().priceEditable = QStringLiteral("可以");
    w.show();
    // Editable after show() with the new permission, so the dialog reads the permission when
    // shown, not only when built.
    EXPECT_FALSE(w.findChild<QLineEdit*>(QStringLiteral("等价积分"))->isReadOnly());
    type(&w, QStringLiteral("手工编码"), QStringLiteral("Z1"));
    click(&w, QStringLiteral("查询"));
    chooseGift(w, QStringLiteral("雨伞"));
    type(&w, QStringLiteral("等价积分"), QStringLiteral("15"));
    click(&w, QStringLiteral("兑换"));
    EXPECT_DOUBLE_EQ(pointsOf(id), 5);
}

// On an empty list removeCurrent shows nothing. Then 100 - 30 - 25 = 45; deleting the 25-point
// towel record gives back 70, and the grid reloads to the remaining row.
TEST_P(PointsWindows, HistoryDeleteRestoresTheSelectedRecordsPointsAndDoesNothingOnAnEmptyList) {
    const qint64 id = addMember(QStringLiteral("孙七"), QStringLiteral("S1"), 100);
    TFjifen_duihuan_chaxun history(db());
    history.show();
    EXPECT_EQ(history.windowTitle(), QStringLiteral("积分兑换查询"));
    history.removeCurrent();
    EXPECT_TRUE(messages.texts().isEmpty());

    ASSERT_TRUE(PointsExchange::exchange(db(), request(id, QStringLiteral("雨伞"), 30)).done);
    ASSERT_TRUE(PointsExchange::exchange(db(), request(id, QStringLiteral("毛巾"), 25)).done);
    click(&history, QStringLiteral("查询"));
    ASSERT_EQ(history.grid()->model()->rowCount(), 2);
    // One day, so in the order written: the towel is the second row.
    history.grid()->view()->selectRow(1);
    ASSERT_EQ(history.grid()->currentRecord().text(QStringLiteral("兑换礼品")), QStringLiteral("毛巾"));
    click(&history, QStringLiteral("删除"));
    EXPECT_EQ(messages.texts(), QStringList{ExchangeHistory::kDeleted});
    EXPECT_DOUBLE_EQ(pointsOf(id), 70);
    EXPECT_EQ(countRows(QStringLiteral("积分兑换记录 where 兑换礼品='雨伞'")), 1);
    EXPECT_EQ(records(), 1);
    ASSERT_EQ(history.grid()->model()->rowCount(), 1);
    EXPECT_EQ(history.grid()->model()->record(0).text(QStringLiteral("兑换礼品")), QStringLiteral("雨伞"));
}

// A save with nothing pending is silent. Points of -3 are refused with kPointsRefused, and 5 is
// saved. The 5-point gift then sorts ahead of the 20-point one. Deleting asks first: a declined
// answer keeps both rows, an accepted one removes the selected gift so giftPoints no longer finds
// it.
TEST_P(PointsWindows, GiftListAddsSavesRefusesBadPointsAndDeletesAfterTheQuestion) {
    addGift(QStringLiteral("毛巾"), 20);
    TFjifen_duihuan_shangpin gifts(db());
    gifts.show();
    EXPECT_EQ(gifts.windowTitle(), QStringLiteral("积分兑换商品设置"));
    gifts.save();  // nothing pending: nothing happens
    EXPECT_TRUE(messages.texts().isEmpty());

    click(&gifts, QStringLiteral("添加"));
    type(&gifts, QStringLiteral("商品名称"), QStringLiteral("雨伞"));
    type(&gifts, QStringLiteral("兑换积分"), QStringLiteral("-3"));
    click(&gifts, QStringLiteral("保存"));
    type(&gifts, QStringLiteral("兑换积分"), QStringLiteral("5"));
    click(&gifts, QStringLiteral("保存"));
    EXPECT_EQ(messages.texts(), (QStringList{ExchangeGifts::kPointsRefused, ExchangeGifts::kSaved}));
    // Cheapest first.
    ASSERT_EQ(gifts.grid()->model()->rowCount(), 2);
    EXPECT_EQ(gifts.grid()->model()->record(0).text(QStringLiteral("商品名称")), QStringLiteral("雨伞"));
    EXPECT_EQ(PointsExchange::giftPoints(db(), QStringLiteral("雨伞")).value_or(-1), 5);

    gifts.grid()->view()->selectRow(0);
    messages.answerNext(false);
    click(&gifts, QStringLiteral("删除"));
    EXPECT_EQ(countRows(QStringLiteral("积分兑换商品")), 2);
    messages.answerNext(true);
    click(&gifts, QStringLiteral("删除"));
    EXPECT_EQ(countRows(QStringLiteral("积分兑换商品")), 1);
    EXPECT_FALSE(PointsExchange::giftPoints(db(), QStringLiteral("雨伞")).has_value());
}

INSTANTIATE_ENGINES(PointsWindows);

// Each catalogue name must give a built widget whose title is its caption.
TEST(PointsWindowsRegistered, UnderTheirCatalogueNamesWithTheirCaptions) {
    auto scratch = std::make_unique<TestStore>(Engine::SQLite);
    WindowRegistry windows;
    registerKnownWindows(windows, scratch->db());
    const std::pair<const char*, const char*> expected[] = {
        {"TFjifen_duihuan", "积分兑换"},
        {"TFjifen_duihuan_chaxun", "积分兑换查询"},
        {"TFjifen_duihuan_shangpin", "积分兑换商品设置"},
    };
    for (const auto& [name, caption] : expected) {
        QWidget* w = windows.window(QString::fromUtf8(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caption));
    }
}

}  // namespace
