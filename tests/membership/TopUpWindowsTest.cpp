/*
 * Tests the TFzhanghu_chongzhi top-up dialog and the TFchongzhi_jilu history window. The fixture
 * sets the store name and replaces the report previewer with a lambda that keeps each
 * LaidOutReport. It then adds one customer holding 20.50 and builds the dialog for that holder.
 * The receipt is checked by rendering the kept report with RenderedPdf and searching its text.
 * Amounts are compared as Money built by yuan, balances are read back from the database, and
 * logRows counts 充值记录.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QTest>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "core/Messages.h"
#include "core/report/ReportPainter.h"
#include "core/report/ReportTemplates.h"
#include "core/report/print/ReportPrinting.h"
#include "core/ui/DataGrid.h"
#include "membership/MemberCardReceipt.h"
#include "membership/ui/TFchongzhi_jilu.h"
#include "membership/ui/TFzhanghu_chongzhi.h"
#include "tests/membership/MembershipFixture.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

class TopUpWindows : public AccountStore {
  protected:
    void SetUp() override {
        AccountStore::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        signInState().storeName = QStringLiteral("好味道快餐");
        // The receipt goes to the preview; keep what it was given instead of opening a window.
        ReportPrinting::installPreviewer([this](const LaidOutReport& r, int) { previewed.push_back(r); });
        holder = addCustomer(QStringLiteral("王小明"), QStringLiteral("VIP001"), yuan("20.5"));
        dialog = std::make_unique<TFzhanghu_chongzhi>(db(), store->folder());
        dialog->setCustomer(holder);
    }
    void TearDown() override {
        ReportPrinting::installPreviewer(nullptr);
        AccountStore::TearDown();
    }
    QCheckBox* receiptBox() { return dialog->findChild<QCheckBox*>(QStringLiteral("打印收据")); }
    qint64 logRows() { return countRows(QStringLiteral("充值记录")); }

    MessageRecorder messages;
    std::vector<LaidOutReport> previewed;
    AccountHolder holder;
    std::unique_ptr<TFzhanghu_chongzhi> dialog;
};

// The balance shows with two decimals (20.5 becomes "20.50"). Every customer field is read-only,
// the amount box is editable and starts at "0", and the receipt is ticked.
TEST_P(TopUpWindows, ShowsTheCustomerReadOnlyWithTheAmountAtZeroAndTheReceiptTicked) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("帐户充值"));
    const std::pair<const char*, QString> shown[] = {
        {"客户类型", QStringLiteral("金卡")},   {"客户地区", QStringLiteral("城东")},
        {"客户姓名", QStringLiteral("王小明")}, {"电话", QStringLiteral("13800001111")},
        {"地址", QStringLiteral("人民路8号")},  {"客户编号", QString::number(holder.id)},
        {"会员卡号", QStringLiteral("VIP001")}, {"帐户余额", QStringLiteral("20.50")},
    };
    for (const auto& [box, text] : shown) {
        auto* e = dialog->findChild<QLineEdit*>(QString::fromUtf8(box));
        ASSERT_NE(e, nullptr) << box;
        EXPECT_EQ(e->text(), text) << box;
        EXPECT_TRUE(e->isReadOnly()) << box;
    }
    EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("本次充值"))->isReadOnly());
    EXPECT_EQ(boxText(dialog.get(), QStringLiteral("本次充值")), QStringLiteral("0"));
    EXPECT_TRUE(receiptBox()->isChecked());
}

// Trace: 20.5 + 100 = 120.5, with one log row. The dialog is accepted and hidden with the amount
// back at "0", and exactly one receipt is previewed.
TEST_P(TopUpWindows, TopUpWritesSaysDoneShowsTheReceiptAndCloses) {
    dialog->show();
    type(dialog.get(), QStringLiteral("本次充值"), QStringLiteral("100"));
    click(dialog.get(), QStringLiteral("充值"));
    EXPECT_EQ(messages.texts(), QStringList{AccountTopUp::kDone});
    EXPECT_EQ(balanceOf(holder.id), yuan("120.5"));
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(boxText(dialog.get(), QStringLiteral("本次充值")), QStringLiteral("0"));
    ASSERT_EQ(previewed.size(), 1u);

    // The receipt as printed: every variable the template asks for is answered.
    EXPECT_TRUE(previewed[0].unanswered.isEmpty()) << previewed[0].unanswered.join(',').toStdString();
    RenderedPdf pdf(previewed[0]);
    const QString text = pdf.text();
    for (const QString& want :
         {QStringLiteral("好味道快餐"), QStringLiteral("VIP001"), QStringLiteral("金卡"),
          QStringLiteral("王小明"), QStringLiteral("13800001111"), QStringLiteral("人民路8号"),
          QStringLiteral("100.00"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))}) {
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << " not in\n" << text.toStdString();
    }
    EXPECT_EQ(text.count(QStringLiteral("100.00")), 2) << "paid and credited";

    // Pictures for a person to look at, when asked for.
    const QString shots = qEnvironmentVariable("LANZE_SHOTS");
    // Only on SQLite, so the pictures are written once per run, not once per engine.
    if (!shots.isEmpty() && GetParam() == Engine::SQLite) {
        TFzhanghu_chongzhi again(db(), store->folder());
        // Built from the holder read afresh, so the pictured dialog shows the balance after this
        // top-up.
        again.setCustomer(*AccountHolder::read(db(), holder.id));
        type(&again, QStringLiteral("本次充值"), QStringLiteral("50"));
        again.show();
        again.grab().save(QDir(shots).filePath(QStringLiteral("topup-dialog.png")));
        QFile::copy(pdf.path(), QDir(shots).filePath(QStringLiteral("receipt.pdf")));
    }
}

TEST_P(TopUpWindows, UntickedReceiptIsNotShown) {
    receiptBox()->setChecked(false);
    type(dialog.get(), QStringLiteral("本次充值"), QStringLiteral("10"));
    click(dialog.get(), QStringLiteral("充值"));
    EXPECT_EQ(logRows(), 1);
    EXPECT_TRUE(previewed.empty());
}

// Text, empty, zero and three decimals are each refused with exactly one warning. The typed text
// stays, and no balance, log row or receipt is written.
TEST_P(TopUpWindows, RefusedAmountSaysWhyAndWritesNothing) {
    for (const QString& typed :
         {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("0"), QStringLiteral("12.345")}) {
        messages.clear();
        type(dialog.get(), QStringLiteral("本次充值"), typed);
        click(dialog.get(), QStringLiteral("充值"));
        ASSERT_EQ(messages.shown().size(), 1) << typed.toStdString();
        EXPECT_EQ(messages.shown()[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(boxText(dialog.get(), QStringLiteral("本次充值")), typed) << "kept for correcting";
    }
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(balanceOf(holder.id), yuan("20.5"));
    EXPECT_EQ(logRows(), 0);
    EXPECT_TRUE(previewed.empty());
}

// Return in the amount box tops up as the button does. Bad text gives one warning; 10 writes one
// row only and takes 20.5 to 30.5.
TEST_P(TopUpWindows, EnterInTheAmountBoxTopsUpOnce) {
    dialog->show();
    type(dialog.get(), QStringLiteral("本次充值"), QStringLiteral("abc"));
    auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("本次充值"));
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(messages.shown().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();

    messages.clear();
    type(dialog.get(), QStringLiteral("本次充值"), QStringLiteral("10"));
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(balanceOf(holder.id), yuan("30.5"));
}

// A negative amount asks first, naming the balance it leaves as the database holds it now (another
// station may have changed it since the dialog was filled).
TEST_P(TopUpWindows, NegativeAmountAsksFirstAndIsDroppedWhenDeclined) {
    // Changed behind the dialog, which still shows 20.50.
    Query(db(), QStringLiteral("update 客户资料 set 帐户余额=:b where id=:id"))
        .bindMoney(QStringLiteral("b"), yuan("50"))
        .bindInteger(QStringLiteral("id"), holder.id)
        .exec();
    receiptBox()->setChecked(false);
    type(dialog.get(), QStringLiteral("本次充值"), QStringLiteral("-30"));
    // Declining the Confirm writes nothing; the second click is accepted and takes 50 to 20.
    messages.answerNext(false);
    click(dialog.get(), QStringLiteral("充值"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, Messages::Kind::Confirm);
    EXPECT_EQ(messages.shown()[0].text, AccountTopUp::lowerQuestion(yuan("-30"), yuan("50")));
    EXPECT_EQ(balanceOf(holder.id), yuan("50"));
    EXPECT_EQ(logRows(), 0);

    messages.clear();
    messages.answerNext(true);
    click(dialog.get(), QStringLiteral("充值"));
    EXPECT_EQ(messages.last(), AccountTopUp::kDone);
    EXPECT_EQ(balanceOf(holder.id), yuan("20"));
    EXPECT_EQ(logRows(), 1);
}

// The modal handler checks the filled dialog and clicks 返回, so openForCustomer returns false with
// no row written. An id with no customer returns false after kNoSuchCustomer.
TEST_P(TopUpWindows, OpensForACustomerIdAndWarnsWhenItIsGone) {
    onNextModal([](QDialog* d) {
        EXPECT_EQ(boxText(d, QStringLiteral("客户姓名")), QStringLiteral("王小明"));
        EXPECT_EQ(boxText(d, QStringLiteral("帐户余额")), QStringLiteral("20.50"));
        click(d, QStringLiteral("返回"));
    });
    EXPECT_FALSE(TFzhanghu_chongzhi::openForCustomer(db(), store->folder(), holder.id));
    EXPECT_EQ(logRows(), 0);

    EXPECT_FALSE(TFzhanghu_chongzhi::openForCustomer(db(), store->folder(), holder.id + 1000));
    EXPECT_EQ(messages.last(), AccountTopUp::kNoSuchCustomer);
}

// Trace: 100 + 50.5 + 7 = 157.5 for all three. The first day only gives 100 + 50.5 = 150.5. A
// one-character part of the second customer's name keeps its single 50.5 row, and the footer shows
// that sum with two decimals.
TEST_P(TopUpWindows, HistoryListsTheTopUpsWithTheirSum) {
    const AccountHolder other = addCustomer(QStringLiteral("李四"), QStringLiteral("VIP002"), Money());
    const QDate day(2026, 3, 14);
    AccountTopUp::topUp(db(), holder, yuan("100"), QDateTime(day, QTime(8, 0)));
    AccountTopUp::topUp(db(), other, yuan("50.5"), QDateTime(day, QTime(22, 0)));
    AccountTopUp::topUp(db(), holder, yuan("7"), QDateTime(day.addDays(1), QTime(9, 0)));

    TFchongzhi_jilu history(db());
    EXPECT_EQ(history.windowTitle(), QStringLiteral("账户充值记录"));
    history.show();
    GridModel* m = history.grid()->model();
    const int sumColumn = m->columnOf(QStringLiteral("充值金额"));
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->totals().moneySum(sumColumn), yuan("157.5"));

    history.findChild<QCheckBox*>(QStringLiteral("充值时间"))->setChecked(true);
    history.findChild<QDateEdit*>(QStringLiteral("开始日期"))->setDate(day);
    history.findChild<QDateEdit*>(QStringLiteral("结束日期"))->setDate(day);
    click(&history, QStringLiteral("查询"));
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->totals().moneySum(sumColumn), yuan("150.5"));

    history.findChild<QCheckBox*>(QStringLiteral("客户姓名"))->setChecked(true);
    type(&history, QStringLiteral("客户姓名"), QStringLiteral("李"));
    click(&history, QStringLiteral("查询"));
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->record(0).text(QStringLiteral("会员卡号")), QStringLiteral("VIP002"));
    EXPECT_EQ(m->footerText(sumColumn), yuan("50.5").toString(2));
}

INSTANTIATE_ENGINES(TopUpWindows);

TEST(MembershipWindows, RegisteredUnderTheirCatalogueNames) {
    auto scratch = std::make_unique<TestStore>(Engine::SQLite);
    WindowRegistry windows;
    registerKnownWindows(windows, scratch->db());
    // isBuilt holds before window() is ever asked for, so registerKnownWindows builds this window
    // itself.
    EXPECT_TRUE(windows.isBuilt(QStringLiteral("TFchongzhi_jilu")));
    EXPECT_NE(windows.window<TFchongzhi_jilu>(QStringLiteral("TFchongzhi_jilu")), nullptr);
}

}  // namespace
