/*
 * Drives the goods list window (Tfcaigou_guanli), its add and change editor (Tfcaipin_add) and the
 * category window (Tfcaigou_leibie) against a real store, once for each engine that
 * INSTANTIATE_ENGINES supplies. The fixture resets three tables and seeds two categories and one
 * good, and each test then clicks buttons through the WindowDriver helpers. The helpers
 * onNextModal, click and type stand in for the user. Table contents are compared with what the
 * grids show. MessageRecorder captures every message and question, and answerNext(false) makes the
 * next question be answered No.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "catalogue/GoodsCategories.h"
#include "catalogue/PurchaseGoods.h"
#include "catalogue/ui/Tfcaigou_guanli.h"
#include "catalogue/ui/Tfcaigou_leibie.h"
#include "catalogue/ui/Tfcaipin_add.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Each test starts from the same store: categories 蔬菜 and 调料, and a single good 白菜 with stock 20
// and money in stored units.
class GoodsWindows : public StoreTest {
  protected:
    // Clearing the three tables first makes the tests independent of rows left by earlier tests on
    // the same store.
    void SetUp() override {
        StoreTest::SetUp();
        // When StoreTest has skipped this engine, the setup returns before touching the store.
        if (IsSkipped()) {
            return;
        }
        // 菜品配料表 is emptied too, because the delete and rename tests count on its rows alone.
        for (const char* table : {"采购商品管理", "采购商品类别", "菜品配料表"}) {
            Query::run(db(), QStringLiteral("delete from ") + QString::fromUtf8(table));
        }
        for (const char* name : {"蔬菜", "调料"}) {
            Query(db(), "insert into 采购商品类别 (类别) values (:类别)").bindText("类别", name).exec();
        }
        // 单位成本 60000 is shown as "6.00" and 库存总额 1200000 as "120.00", so money is stored in
        // ten-thousandths of a yuan.
        Query(db(),
              "insert into 采购商品管理 (名称,类别,单位,当前库存,单位成本,库存总额) "
              "values ('白菜','蔬菜','斤',20,60000,1200000)")
            .exec();
    }
    // "名称/类别/单位" of every good, by name.
    QStringList goods() {
        // The order is by code point, not pinyin, so 土豆 sorts before 白菜 here although the window
        // lists 白菜 first.
        Query q(db(), "select * from 采购商品管理 order by 名称, 类别, 单位");
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.text("名称") + "/" + q.text("类别") + "/" + q.text("单位");
        }
        return out;
    }
    // Category names in code-point order, which differs from the pinyin order the windows show.
    QStringList categories() {
        Query q(db(), "select * from 采购商品类别 order by 类别");
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.text("类别");
        }
        return out;
    }
    // The texts of one grid column as shown, top to bottom.
    static QStringList shown(RecordListWindow& w, int column) {
        // Reads the model's display data, so numbers come out formatted as the user sees them
        // (money with two decimals).
        QStringList out;
        for (int r = 0; r < w.grid()->model()->rowCount(); ++r) {
            out << w.grid()->model()->index(r, column).data().toString();
        }
        return out;
    }
    // Makes the first row whose field equals value current, the same as a user clicking it, so the
    // window's buttons act on that row.
    static void select(RecordListWindow& w, const QString& field, const QString& value) {
        GridModel* m = w.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->record(r).text(field) == value) {
                // Column 1 is used because the grids here show their first visible field there.
                w.grid()->view()->setCurrentIndex(m->index(r, 1));
                return;
            }
        }
        // A missing row fails the test but does not stop it, so later checks still report.
        ADD_FAILURE() << "no row " << value.toStdString();
    }
    // Types the name and sets the two combo boxes' edit text, so values not in the lists, such as
    // a new category, can be entered.
    static void fill(QDialog* editor, const QString& name, const QString& unit, const QString& category) {
        type(editor, "名称", name);
        editor->findChild<QComboBox*>("单位")->setEditText(unit);
        editor->findChild<QComboBox*>("类别")->setEditText(category);
    }
    // The button is found by its object name, which the windows set to the button's text.
    static bool enabled(QWidget& w, const char* button) {
        return w.findChild<QPushButton*>(QString::fromUtf8(button))->isEnabled();
    }

    // Holds every message shown during the test and the queued answers to questions; an unanswered
    // question is taken as Yes, as the second 确定 below writes the good.
    MessageRecorder messages;
};

// Walks one good through add, cancelled change, refused and confirmed add, and refused and
// confirmed delete in a single list window.
TEST_P(GoodsWindows, TheGoodsListAddsChangesAndDeletesGoodsThroughItsEditor) {
    Tfcaigou_guanli list(db(), nullptr);
    list.show();
    // The window titles use 工具 for goods; the tests check the texts exactly as the windows show
    // them.
    EXPECT_EQ(list.windowTitle(), "工具管理");
    // 单位, 类别, 名称, 单位成本, 当前库存, 库存总额
    EXPECT_EQ(shown(list, 3), QStringList{"白菜"});
    // 单位成本 and 库存总额 are money and show two decimals, while 当前库存 shows as a plain number.
    EXPECT_EQ(shown(list, 4), QStringList{"6.00"});
    EXPECT_EQ(shown(list, 5), QStringList{"20"});
    EXPECT_EQ(shown(list, 6), QStringList{"120.00"});

    // onNextModal registers the handler before the click that opens the editor, because the
    // editor's exec() blocks until the handler closes it.
    onNextModal([](QDialog* editor) {
        EXPECT_EQ(editor->windowTitle(), "工具增加");
        auto* units = editor->findChild<QComboBox*>("单位");
        // Ten fixed units are offered, 罐 last; the categories come from 采购商品类别.
        EXPECT_EQ(units->count(), 10);
        EXPECT_EQ(units->itemText(9), "罐");
        auto* cats = editor->findChild<QComboBox*>("类别");
        EXPECT_EQ(cats->count(), 2);
        EXPECT_EQ(cats->itemText(0), "调料");  // pinyin order: diao before shu
        fill(editor, "土豆", "斤", "蔬菜");
        click(editor, "确定");
    });
    click(&list, "新建");
    EXPECT_EQ(goods(), (QStringList{"土豆/蔬菜/斤", "白菜/蔬菜/斤"}));
    EXPECT_EQ(list.currentRecord().text("名称"), "土豆");
    // A new good is written without stock or total; those are left null for receipts to fill.
    EXPECT_EQ(countRows("采购商品管理 where 名称='土豆' and 当前库存 is null and 库存总额 is null"), 1);

    // Cancelling after typing leaves the good as it was.
    onNextModal([](QDialog* editor) {
        // 修改 opens the editor on the current record, which is still the good just added.
        EXPECT_EQ(boxText(editor, "名称"), "土豆");
        EXPECT_EQ(editor->findChild<QComboBox*>("类别")->currentText(), "蔬菜");
        fill(editor, "马铃薯", "箱", "调料");
        click(editor, "取消");
    });
    click(&list, "修改");
    EXPECT_EQ(goods(), (QStringList{"土豆/蔬菜/斤", "白菜/蔬菜/斤"}));

    // A blank name is refused and the editor stays open; a second 白菜 is written only once confirmed.
    onNextModal([this](QDialog* editor) {
        // A name of only a space counts as blank.
        fill(editor, " ", "斤", "蔬菜");
        click(editor, "确定");
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(messages.last(), PurchaseGoods::kEnterName);
        fill(editor, "白菜", "个", "蔬菜");
        // The duplicate-name question is answered No, so the editor stays open; the next 确定 asks
        // again and, unanswered, saves.
        messages.answerNext(false);
        click(editor, "确定");
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(messages.last(),
                  "已经有同名的工具“白菜”（类别：蔬菜，单位：斤）。\n"
                  "进货和服务项目配料按名称找工具，只会用到先找到的那一个。\n确定还要保存吗？");
        click(editor, "确定");
    });
    click(&list, "新建");
    // Two goods of the same name and category can exist when their units differ.
    EXPECT_EQ(goods(), (QStringList{"土豆/蔬菜/斤", "白菜/蔬菜/个", "白菜/蔬菜/斤"}));

    // The question for a good an item's ingredients need names the item; No keeps the good.
    Query(db(), "insert into 菜品配料表 (菜品名称,配料名称,使用量,单位) values ('炒土豆丝','土豆',0.5,'斤')")
        .exec();
    // Clearing the recorder lets the next check see only the questions asked by this delete.
    messages.clear();
    select(list, "名称", "土豆");
    // Answering No to the ingredient question keeps all three goods.
    messages.answerNext(false);
    click(&list, "删除");
    EXPECT_EQ(messages.texts(),
              QStringList{"工具“土豆”是服务项目“炒土豆丝”的配料，删除后这些配料仍然保留。\n确实要删除吗？"});
    EXPECT_EQ(goods().size(), 3);
    messages.clear();
    // The good selected by unit 个 is the second 白菜; its first delete is refused, the second goes
    // ahead with the default Yes.
    select(list, "单位", "个");
    messages.answerNext(false);
    click(&list, "删除");
    EXPECT_EQ(goods().size(), 3);
    click(&list, "删除");
    EXPECT_EQ(messages.texts(), (QStringList{"确实要删除吗？", "确实要删除吗？"}));
    // The 土豆 that 炒土豆丝 uses is still there, and its ingredient row was never touched.
    EXPECT_EQ(goods(), (QStringList{"土豆/蔬菜/斤", "白菜/蔬菜/斤"}));
    EXPECT_EQ(shown(list, 3), (QStringList{"白菜", "土豆"}));  // pinyin order within the category

    // 退出 hides the window rather than checking anything about unsaved state.
    click(&list, "退出");
    EXPECT_FALSE(list.isVisible());
}

// Renaming a good in the editor also rewrites 配料名称 in 菜品配料表 and adds a typed category that was not
// in the list.
TEST_P(GoodsWindows, RenamingAGoodInTheEditorKeepsItsIngredientRowsOnIt) {
    Query(db(), "insert into 菜品配料表 (菜品名称,配料名称,使用量,单位) values ('醋溜白菜','白菜',0.5,'斤')")
        .exec();
    Tfcaigou_guanli list(db(), nullptr);
    list.show();
    onNextModal([](QDialog* editor) {
        // 时令蔬菜 is not yet a category; typing it into the combo is enough for it to be saved.
        fill(editor, "大白菜", "斤", "时令蔬菜");
        click(editor, "确定");
    });
    click(&list, "修改");
    EXPECT_EQ(goods(), QStringList{"大白菜/时令蔬菜/斤"});
    // The ingredient row follows the rename: no row is left under 白菜.
    EXPECT_EQ(countRows("菜品配料表 where 配料名称='大白菜'"), 1);
    // The typed category joins the list, so that receipts can pick the good by it.
    EXPECT_EQ(categories(), (QStringList{"时令蔬菜", "蔬菜", "调料"}));
    // Its stock is the receipts' business: untouched.
    EXPECT_EQ(countRows("采购商品管理 where 当前库存=20 and 单位成本=60000"), 1);
}

// Return moves focus 名称 → 单位 → 类别 → 确定, and only Return on 确定 saves.
TEST_P(GoodsWindows, TheGoodEditorWalksItsBoxesWithEnter) {
    Tfcaipin_add editor(db());
    // begin must come before show: it hands the editor its table and an inserting edit.
    editor.begin(PurchaseGoods::rows(db()), RowEdit::inserting());
    editor.show();
    type(&editor, "名称", "洋葱");
    // Focus is set after typing, since type may move focus elsewhere.
    editor.findChild<QLineEdit*>("名称")->setFocus();
    // Each Return must land on the named widget and write nothing.
    for (const char* next : {"单位", "类别", "确定"}) {
        QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
        ASSERT_NE(editor.focusWidget(), nullptr);
        EXPECT_EQ(editor.focusWidget()->objectName(), QString::fromUtf8(next));
    }
    EXPECT_EQ(goods(), QStringList{"白菜/蔬菜/斤"});
    QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
    // Unit and category were left empty, so the row is written with empty texts, giving "洋葱//".
    EXPECT_EQ(goods(), (QStringList{"洋葱//", "白菜/蔬菜/斤"}));
}

// The category window edits rows in place: 添加 and 保存 swap enabled state while a row is being added
// or edited.
TEST_P(GoodsWindows, TheCategoryListAddsSavesAndDeletesWithItsButtonsFollowingTheRow) {
    Tfcaigou_leibie w(db());
    w.show();
    EXPECT_EQ(w.windowTitle(), "工具类别类别");
    EXPECT_EQ(shown(w, 1), (QStringList{"调料", "蔬菜"}));
    // With nothing pending, 添加 is on and 保存 off.
    EXPECT_TRUE(enabled(w, "添加"));
    EXPECT_FALSE(enabled(w, "保存"));

    click(&w, "添加");
    EXPECT_FALSE(enabled(w, "添加"));
    EXPECT_TRUE(enabled(w, "保存"));
    // Saving an empty new row is refused with a message and leaves 保存 enabled.
    click(&w, "保存");
    EXPECT_EQ(messages.last(), "请输入工具类别");
    type(&w, "类别", "粮油");
    click(&w, "保存");
    EXPECT_TRUE(enabled(w, "添加"));
    EXPECT_FALSE(enabled(w, "保存"));
    // After a save the window returns to idle and selects the saved category.
    EXPECT_EQ(categories(), (QStringList{"粮油", "蔬菜", "调料"}));
    EXPECT_EQ(w.currentRecord().text("类别"), "粮油");

    // An edited name is saved with the goods of the category along.
    select(w, "类别", "蔬菜");
    // The edit box follows the selected row.
    auto* box = w.findChild<QLineEdit*>("类别");
    EXPECT_EQ(box->text(), "蔬菜");
    box->setText("青菜");
    // setText alone does not emit textEdited, and the window only reacts to that signal as a user
    // edit.
    emit box->textEdited("青菜");
    EXPECT_TRUE(enabled(w, "保存"));
    EXPECT_FALSE(enabled(w, "添加"));
    click(&w, "保存");
    EXPECT_EQ(categories(), (QStringList{"粮油", "调料", "青菜"}));
    // The goods under 蔬菜 now carry 青菜, so renaming a category rewrites 类别 in 采购商品管理.
    EXPECT_EQ(goods(), QStringList{"白菜/青菜/斤"});

    // The question for a category with goods names them; No keeps it. An empty one goes once confirmed.
    messages.clear();
    // The current row is still 青菜 after its save, so this delete asks about it and names its one
    // good.
    messages.answerNext(false);
    click(&w, "删除");
    EXPECT_EQ(
        messages.texts(),
        QStringList{
            "工具类别“青菜”下还有工具“白菜”，删除后这些工具仍然保留原类别名称。\n确实要进行删除吗？？"});
    EXPECT_EQ(categories().size(), 3);
    messages.clear();
    // 调料 has no goods, so it gets the plain question, refused once and then accepted.
    select(w, "类别", "调料");
    messages.answerNext(false);
    click(&w, "删除");
    EXPECT_EQ(categories().size(), 3);
    click(&w, "删除");
    EXPECT_EQ(messages.texts(), (QStringList{"确实要进行删除吗？？", "确实要进行删除吗？？"}));
    EXPECT_EQ(categories(), (QStringList{"粮油", "青菜"}));

    // Closing drops what was not saved.
    click(&w, "添加");
    // Typing into a newly added row and closing without 保存 must not insert it.
    type(&w, "类别", "不要");
    w.close();
    EXPECT_EQ(categories(), (QStringList{"粮油", "青菜"}));
}

// The main window's registry holds one instance of each goods window by class name, and the list
// opens that same editor instance.
TEST_P(GoodsWindows, TheMainWindowOpensTheGoodsWindowsWithTheLongLivedEditor) {
    WindowRegistry windows;
    // registerKnownWindows builds every window over this store up front.
    registerKnownWindows(windows, db());
    for (const char* name : {"Tfcaigou_guanli", "Tfcaipin_add", "Tfcaigou_leibie"}) {
        EXPECT_NE(windows.window(QString::fromUtf8(name)), nullptr) << name;
    }
    auto* list = windows.window<Tfcaigou_guanli>("Tfcaigou_guanli");
    list->show();
    onNextModal([&windows](QDialog* editor) {
        // The modal the list opens is the registry's editor, not a fresh one.
        EXPECT_EQ(editor, windows.window("Tfcaipin_add"));
        fill(editor, "香菜", "把", "蔬菜");
        click(editor, "确定");
    });
    click(list, "新建");
    // 香菜 sorts after 白菜 in code-point order.
    EXPECT_EQ(goods(), (QStringList{"白菜/蔬菜/斤", "香菜/蔬菜/把"}));
}

// Runs each TEST_P above once for every engine the test store supports.
INSTANTIATE_ENGINES(GoodsWindows);

}  // namespace
