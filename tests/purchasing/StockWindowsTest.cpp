// The stock windows driven as an operator does: compose, refuse bad entries, save, query, delete, print.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "board/MainCommands.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "purchasing/StockDocuments.h"
#include "purchasing/ui/TFcaigou_jinhuo.h"
#include "purchasing/ui/TFcaigou_tuihuo.h"
#include "purchasing/ui/TFchengpin_ruku.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Each test starts from the same purchasing fixture: one meat category, 鸡肉 with 10 斤 in stock at a
// unit cost of 50000 (5.00) worth 500000, and 猪肉 with no stock columns set.
class StockWindows : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // When the base set-up has skipped the test, nothing below may run against the store.
        if (IsSkipped()) {
            return;
        }
        // Emptying these tables first means the row counts asserted later only see what the test
        // itself wrote.
        for (const char* t :
             {"采购商品管理", "采购商品类别", "采购进货主表", "采购进货明细表", "采购退货明细表"}) {
            Query::run(db(), QStringLiteral("delete from ") + QString::fromUtf8(t));
        }
        Query::run(db(), "insert into 采购商品类别 (类别) values ('肉类')");
        Query::run(db(),
                   "insert into 采购商品管理 (名称,类别,单位,当前库存,单位成本,库存总额) "
                   "values ('鸡肉','肉类','斤',10,50000,500000)");
        Query::run(db(), "insert into 采购商品管理 (名称,类别,单位) values ('猪肉','肉类','斤')");
        // The operator name becomes the default 经手员工 of a new document, and the 管理员 role is the
        // one the receipt test saves under.
        signInState().operatorName = "admin";
        signInState().operatorRole = "管理员";
    }
    // The category is chosen before the name, then 添加产品 appends one line for that goods to the
    // compose grid.
    void addLine(StockDocumentWindow& w, const QString& category, const QString& name) {
        w.findChild<QComboBox*>("类别")->setCurrentText(category);
        w.findChild<QComboBox*>("名称")->setCurrentText(name);
        click(&w, "添加产品");
    }
    // Types into a cell of the compose grid as the operator does, and lets the grid show the line again.
    void typeCell(StockDocumentWindow& w, int row, int column, const QString& text) {
        w.findChild<QTableWidget*>("明细")->item(row, column)->setText(text);
        QCoreApplication::processEvents();
    }
    QString cell(StockDocumentWindow& w, int row, int column) {
        return w.findChild<QTableWidget*>("明细")->item(row, column)->text();
    }
    // Document numbers are a prefix, this date and a two-digit sequence, so JH20261201 plus 01 for
    // the first receipt of the day.
    QString today() { return QDate::currentDate().toString("yyyyMMdd"); }

    // An empty temporary folder is handed to each window as its template path.
    QTemporaryDir templates;
    // Records every message the windows show, so tests can read them and answer confirmations.
    MessageRecorder messages;
};

TEST_P(StockWindows, AReceiptIsComposedCheckedSavedQueriedPrintedAndDeleted) {
    TFcaigou_jinhuo w(db(), templates.path());
    w.show();
    EXPECT_EQ(w.windowTitle(), "配料进货");
    EXPECT_EQ(boxText(&w, "货单编号"), "JH" + today() + "01");
    EXPECT_EQ(w.findChild<QComboBox*>("经手员工")->currentText(), "admin");

    addLine(w, "肉类", "鸡肉");
    addLine(w, "肉类", "猪肉");
    ASSERT_EQ(w.composed().size(), 2);
    // A new line starts at quantity 1 and cost 0, as the refusal checks below rely on.
    EXPECT_EQ(cell(w, 0, 2), "1");
    // Letters and a quantity of 0 are refused and the line keeps what it had.
    typeCell(w, 0, 1, "七块");
    EXPECT_EQ(messages.last(), StockDocuments::kNotACost);
    EXPECT_EQ(cell(w, 0, 1), "0");
    typeCell(w, 0, 2, "0");
    EXPECT_EQ(messages.last(), StockDocuments::kNotAQuantity);
    EXPECT_EQ(cell(w, 0, 2), "1");
    typeCell(w, 0, 1, "7");
    typeCell(w, 0, 2, "10");
    typeCell(w, 1, 1, "12.5");
    typeCell(w, 1, 2, "2");
    // Column 3 is cost times quantity: 7 × 10 = 70.00, and the total is 70 + 12.5 × 2 = 95.00.
    EXPECT_EQ(cell(w, 0, 3), "70.00");
    EXPECT_EQ(boxText(&w, "应付货款"), "95.00");
    EXPECT_EQ(boxText(&w, "实付货款"), "95.00");
    type(&w, "实付货款", "90");
    type(&w, "供货商信息", "东方肉联");
    type(&w, "货单备注", "周末备货");

    // Clearing first leaves only the save's own messages to compare.
    messages.clear();
    click(&w, "保存");
    EXPECT_EQ(messages.texts(), QStringList{StockDocuments::kReceived});
    // After a save the number moves on to the next sequence, 02.
    EXPECT_EQ(boxText(&w, "货单编号"), "JH" + today() + "02");
    EXPECT_EQ(w.composed().size(), 2) << "the lines stay until the window opens again";
    // Money is stored scaled by 10000, so 90 paid is 900000 and 95 due is 950000.
    EXPECT_EQ(countRows("采购进货主表 where 货单编号='JH" + today() +
                        "01' and 实付货款=900000 and 应付货款=950000 "
                        "and 供货商='东方肉联' and 经手员工='admin'"),
              1);
    // The average cost after receiving: 10 at 5 plus 10 at 7 gives 20 worth 1200000, so 60000
    // each; 猪肉 gets 2 at 12.5, worth 250000.
    EXPECT_EQ(
        countRows("采购商品管理 where 名称='鸡肉' and 当前库存=20 and 单位成本=60000 and 库存总额=1200000"),
        1);
    EXPECT_EQ(
        countRows("采购商品管理 where 名称='猪肉' and 当前库存=2 and 单位成本=125000 and 库存总额=250000"),
        1);

    // The same number again: refused, nothing written.
    type(&w, "货单编号", "JH" + today() + "01");
    messages.clear();
    click(&w, "保存");
    EXPECT_EQ(messages.texts(), QStringList{StockDocuments::kDuplicate});
    // Still only the first receipt's two lines, so the refused save wrote no detail rows.
    EXPECT_EQ(countRows("采购进货明细表"), 2);

    // The query page lists the receipt with its lines; the print is the receipt form with both lines.
    w.findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* list = w.findChild<DataGrid*>("单据信息");
    auto* lines = w.findChild<DataGrid*>("货单信息");
    // Only one receipt is listed although save was pressed twice.
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(lines->model()->rowCount(), 2);
    const auto report = w.report();
    ASSERT_TRUE(report);
    RenderedPdf pdf(*report);
    const QString text = pdf.text();
    EXPECT_TRUE(text.contains("采购入库单")) << text.toStdString();
    EXPECT_TRUE(text.contains("JH" + today() + "01"));
    EXPECT_TRUE(text.contains("周末备货"));
    EXPECT_TRUE(text.contains("猪肉"));
    EXPECT_TRUE(text.contains("125.00") || text.contains("25.00"));
    // Setting LANZE_KEEP_PDF copies the rendered PDF to that path for inspection.
    if (qEnvironmentVariableIsSet("LANZE_KEEP_PDF")) {
        QFile::copy(pdf.path(), qEnvironmentVariable("LANZE_KEEP_PDF"));
    }

    // Summary: one row per goods, no delete or print.
    w.setQueryMode(StockDocumentWindow::QueryMode::Summary);
    // Two rows, one each for 鸡肉 and 猪肉.
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(w.findChild<QPushButton*>("删除")->isVisible());

    // Deleting the receipt keeps the stock.
    w.setQueryMode(StockDocumentWindow::QueryMode::Documents);
    // The delete asks for confirmation, and this answers it yes.
    messages.answerNext(true);
    click(&w, "删除");
    EXPECT_EQ(countRows("采购进货主表"), 0);
    EXPECT_EQ(countRows("采购进货明细表"), 0);
    EXPECT_EQ(countRows("采购商品管理 where 名称='鸡肉' and 当前库存=20 and 单位成本=60000"), 1);
}

TEST_P(StockWindows, FinishedGoodsNeedTheRightAndTheStockOutClosesOnceSaved) {
    Query::run(db(), "insert into 种类 (种类,排序编号) values ('热菜',1)");
    Query::run(db(),
               "insert into 菜单表 (食物总类,名称,单价,当前库存,单位成本,库存总额,排序编号) values "
               "('热菜','红烧肉',280000,40000,60000,240000,1)");
    // Looks up the id of the new menu item, or -1 when the insert found no row.
    const qint64 item = [&] {
        Query q(db(), "select id from 菜单表 where 名称='红烧肉'");
        return q.first() ? q.integer("id") : -1;
    }();
    const QString name = "红烧肉";
    const QString category = "热菜";

    TFcaigou_tuihuo out(db(), templates.path());
    out.show();
    EXPECT_EQ(boxText(&out, "货单编号"), "TH" + today() + "01");
    addLine(out, category, name);
    ASSERT_EQ(out.composed().size(), 1);
    // Unit cost 60000 scaled down is 6, and with quantity 1 the receivable is 6.00.
    EXPECT_EQ(cell(out, 0, 1), "6") << "a stock-out line starts at the item's unit cost";
    EXPECT_EQ(boxText(&out, "应收帐款"), "6.00");
    typeCell(out, 0, 2, "5");

    // A cashier role is refused and nothing reaches the header table; a stock keeper may save.
    signInState().operatorRole = "收银员";
    click(&out, "保存");
    EXPECT_EQ(messages.last(), StockDocuments::kNoRight);
    EXPECT_EQ(countRows("采购进货主表"), 0);

    signInState().operatorRole = "库管员";
    click(&out, "保存");
    EXPECT_EQ(messages.last(), StockDocuments::kReturned);
    // A stock-out dialog closes with Accepted once it has saved.
    EXPECT_EQ(out.result(), QDialog::Accepted);
    Query after(db(), "select * from 菜单表 where id=:id");
    after.bindInteger("id", item);
    ASSERT_TRUE(after.first());
    // The stock of 4 (40000) less 5 leaves -1, and the value 24 less 5 × 6 = 30 leaves -6.
    EXPECT_EQ(after.money("当前库存"), Money::fromYuan(-1));
    EXPECT_EQ(after.money("库存总额"), Money::fromYuan(-6));
    // The stock-out is written as a 退货 header, receivable 5 × 6 = 30, stored as 300000.
    EXPECT_EQ(countRows("采购进货主表 where 单据类型='退货' and 应收帐款=300000"), 1);

    // Finished goods in: the item's stock comes back at the average.
    TFchengpin_ruku in(db(), templates.path());
    in.show();
    EXPECT_EQ(in.windowTitle(), "采购进货");
    addLine(in, category, name);
    typeCell(in, 0, 1, "8");
    typeCell(in, 0, 2, "3");
    click(&in, "保存");
    EXPECT_EQ(messages.last(), StockDocuments::kReceived);
    EXPECT_TRUE(in.isVisible()) << "finished goods in stays open";
    ASSERT_TRUE(after.first());
    // Bringing in 3 at 8 adds 24 to the -6, so 2 in stock worth 18, giving a unit cost of 9.
    EXPECT_EQ(after.money("当前库存"), Money::fromYuan(2));
    EXPECT_EQ(after.money("单位成本"), Money::fromYuan(9));
}

// Each TF window in the business menu other than the purchase window must share the governing
// permission of the menu's first command.
TEST(StockCommands, TheBusinessMenuOpensTheStockWindowsAfterThePurchaseUnderItsRight) {
    QStringList captions;
    for (const MainCommand& c : MainCommands::inMenu("业务管理")) {
        captions << c.caption + ":" + c.window;
        if (c.window.startsWith("TF") && c.window != "TFcaigou_jinhuo") {
            EXPECT_EQ(MainCommands::governingPermission(c),
                      MainCommands::governingPermission(MainCommands::inMenu("业务管理").first()));
        }
    }
    ASSERT_GE(captions.size(), 3);
    EXPECT_EQ(captions.mid(0, 3), (QStringList{"工具采购:TFcaigou_jinhuo", "成品入库:TFchengpin_ruku",
                                               "成品出库:TFcaigou_tuihuo"}));
    // A separate SQLite store is enough here, because this plain test only checks that
    // registration yields each window.
    auto scratch = std::make_unique<TestStore>(Engine::SQLite);
    WindowRegistry windows;
    registerKnownWindows(windows, scratch->db());
    EXPECT_NE(windows.window<TFcaigou_jinhuo>("TFcaigou_jinhuo"), nullptr);
    EXPECT_NE(windows.window<TFchengpin_ruku>("TFchengpin_ruku"), nullptr);
    EXPECT_NE(windows.window<TFcaigou_tuihuo>("TFcaigou_tuihuo"), nullptr);
}

// Runs each StockWindows test once for every engine the macro supplies.
INSTANTIATE_ENGINES(StockWindows);

}  // namespace
