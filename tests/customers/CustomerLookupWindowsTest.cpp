/*
 * Drives the customer lookup windows (customer types, workers, regions and their editors) through
 * their buttons and checks what reaches the database. Each test opens a list on the fixture's
 * store and arms a handler with onNextModal or fillAndClick for the editor that the next button
 * click opens. It then reads the tables back with plain SQL through column. MessageRecorder
 * captures the messages and questions, and answerNext(false) declines the next question; where no
 * answer is queued, the tests expect the action to go ahead. Stale-row cases open a second
 * connection with openAnother to stand for another station, and the fixture runs once per database
 * engine.
 */
#include <gtest/gtest.h>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/types/NumberInput.h"
#include "core/ui/DataGrid.h"
#include "customers/CustomerTypes.h"
#include "customers/Regions.h"
#include "customers/Workers.h"
#include "customers/ui/TFkehu_leixing.h"
#include "customers/ui/TFkhlx_add.h"
#include "customers/ui/TFqvyu_add.h"
#include "customers/ui/Tpeisongyuan_add.h"
#include "customers/ui/Tpeisongyuan_list.h"
#include "customers/ui/Tqvyu_shezhi.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

class CustomerLookups : public StoreTest {
  protected:
    // Runs a query and returns one column as text in row order, writing a null as the marker
    // "<null>" so that a null rate or commission can be told apart from an empty string.
    QStringList column(const QString& sql, const QString& name) {
        Query q(db(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            out << (q.isNull(name) ? QStringLiteral("<null>") : q.text(name));
        }
        return out;
    }
    // Fills the editor that the list opens and clicks a button of it.
    static void fillAndClick(QList<std::pair<QString, QString>> boxes, QString button) {
        // The boxes and button are captured by value because the handler runs later, when the
        // list's next button opens the editor; each call is followed by that click on the list.
        onNextModal([boxes, button](QDialog* editor) {
            for (const auto& [box, text] : boxes) {
                type(editor, box, text);
            }
            click(editor, button);
        });
    }
    // Makes current the first row whose field holds the value, and the list's 修改 and 删除 then act
    // on that row; a value with no row fails the test without stopping it.
    static void selectRow(RecordListWindow& list, const QString& field, const QString& value) {
        GridModel* m = list.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->record(r).text(field) == value) {
                list.grid()->view()->setCurrentIndex(m->index(r, 1));
                return;
            }
        }
        ADD_FAILURE() << "no row " << value.toStdString();
    }

    // gtest builds a fresh fixture for each test, so recorded texts and queued answers do not
    // carry over from one test to the next.
    MessageRecorder messages;
};

TEST_P(CustomerLookups, CustomerTypesSaveCancelRefuseAndDelete) {
    TFkehu_leixing list(db());
    list.show();
    const QString types = QStringLiteral("select * from 客户类型 order by 客户类型");

    // Each fillAndClick arms the editor that the following 添加 click opens; the empty rate given
    // for 普通 is stored as null, as the checks below show.
    fillAndClick({{"客户类型", "金卡"}, {"折扣率", "9"}}, "确定");
    click(&list, "添加");
    fillAndClick({{"客户类型", "普通"}, {"折扣率", ""}}, "确定");
    click(&list, "添加");
    // Closing the editor writes nothing.
    fillAndClick({{"客户类型", "银卡"}, {"折扣率", "9.5"}}, "取消");
    click(&list, "添加");
    // Rows come back ordered by 客户类型, with 普通 before 金卡, so the rates line up with them as null
    // and then 9.
    EXPECT_EQ(column(types, "客户类型"), (QStringList{"普通", "金卡"}));
    EXPECT_EQ(column(types, "折扣率"), (QStringList{"<null>", "9"}));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(list.currentRecord().text("客户类型"), "普通");  // the row just written

    // Bad rates are refused with the message; the editor stays open and nothing is written.
    for (const char* bad : {"九折", "11", "-0.5"}) {
        // Words, a rate of 11 and a negative rate are each refused; 修改 opens the editor on the
        // current row, 普通, which the first check confirms.
        onNextModal([this, bad](QDialog* editor) {
            EXPECT_EQ(boxText(editor, "客户类型"), "普通");
            type(editor, "折扣率", QString::fromUtf8(bad));
            click(editor, "确定");
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(messages.last(), NumberInput::kRateRefused);
        });
        click(&list, "修改");
    }
    EXPECT_EQ(column(types, "折扣率"), (QStringList{"<null>", "9"}));

    // The editor is left as loaded apart from the rate, so 普通 goes from null to 8.5 and keeps its
    // place ahead of 金卡.
    fillAndClick({{"折扣率", "8.5"}}, "确定");
    click(&list, "修改");
    EXPECT_EQ(column(types, "折扣率"), (QStringList{"8.5", "9"}));

    selectRow(list, "客户类型", "金卡");
    // Declining the question leaves both rows; the next 删除, with no answer queued, goes ahead and
    // deletes 金卡.
    messages.answerNext(false);
    click(&list, "删除");
    EXPECT_EQ(messages.last(), "确实要删除[金卡]吗？");
    EXPECT_EQ(column(types, "客户类型").size(), 2);
    click(&list, "删除");
    EXPECT_EQ(column(types, "客户类型"), QStringList{"普通"});
    // This click asks about 普通 once and deletes it; the click after it finds an empty table.
    click(&list, "删除");
    click(&list, "删除");  // an empty table: no question, nothing happens
    EXPECT_EQ(messages.texts().count("确实要删除[普通]吗？"), 1);
    EXPECT_EQ(column(types, "客户类型"), QStringList{});
}

TEST_P(CustomerLookups, WorkersSaveCancelRefuseAndDelete) {
    // Set by the list's closed signal and checked at the end, to show that the signal comes from
    // close() and not from the edits and deletes before it.
    bool closed = false;
    Tpeisongyuan_list list(db());
    QObject::connect(&list, &RecordListWindow::closed, [&closed] { closed = true; });
    list.show();
    const QString workers = QStringLiteral("select * from 员工列表 order by 姓名");

    // A commission of 1.5 is stored in 送餐次数提成 as 15000 (1.5 × 10000), as checked below.
    fillAndClick({{"员工姓名", "张三"}, {"联系电话", "139"}, {"所用车辆", "电动车"}, {"提成金额", "1.5"}},
                 "确定");
    click(&list, "新建");
    fillAndClick({{"员工姓名", "李四"}}, "取消");
    click(&list, "新建");
    // A commission written in words is refused with its message and the editor stays open; nothing
    // for 王五 reaches the table.
    onNextModal([this](QDialog* editor) {
        type(editor, "员工姓名", "王五");
        type(editor, "提成金额", "一元");
        click(editor, "确定");
        EXPECT_EQ(messages.last(), "提成金额必须是数字");
        EXPECT_TRUE(editor->isVisible());
    });
    click(&list, "新建");
    EXPECT_EQ(column(workers, "姓名"), QStringList{"张三"});
    EXPECT_EQ(column(workers, "送餐次数提成"), QStringList{"15000"});

    // 修改 loads the stored 15000 back into the box as 1.5. Renaming and clearing the commission
    // then gives a null, while 所用车辆, which is not touched, keeps its value.
    onNextModal([](QDialog* editor) {
        EXPECT_EQ(boxText(editor, "提成金额"), "1.5");
        type(editor, "员工姓名", "张三丰");
        type(editor, "提成金额", "");
        click(editor, "确定");
    });
    click(&list, "修改");
    EXPECT_EQ(column(workers, "姓名"), QStringList{"张三丰"});
    EXPECT_EQ(column(workers, "送餐次数提成"), QStringList{"<null>"});
    EXPECT_EQ(column(workers, "所用车辆"), QStringList{"电动车"});
    // Workers::names reads the table as well, so it sees the rename.
    EXPECT_EQ(Workers::names(db()), QStringList{"张三丰"});

    messages.answerNext(false);
    click(&list, "删除");
    EXPECT_EQ(messages.last(), "确实要删除吗？");
    EXPECT_EQ(column(workers, "姓名").size(), 1);
    click(&list, "删除");
    EXPECT_TRUE(column(workers, "姓名").isEmpty());

    EXPECT_FALSE(closed);
    list.close();
    EXPECT_TRUE(closed);
}

TEST_P(CustomerLookups, AnEditOfARowAnotherStationChangedIsRefused) {
    Query::run(db(), "insert into 客户类型 (客户类型,折扣率) values ('金卡',9)");
    TFkehu_leixing list(db());
    list.show();
    // The second connection stands for another station. Its update runs inside the handler, after
    // the editor has loaded the row and before 确定 writes it.
    auto other = store->openAnother();
    onNextModal([this, &other](QDialog* editor) {
        Query::run(*other, "update 客户类型 set 折扣率=8");
        type(editor, "折扣率", "7");
        click(editor, "确定");
        EXPECT_EQ(messages.last(), "这条记录已被其他站点修改，请重新打开");
        EXPECT_FALSE(editor->isVisible());
    });
    click(&list, "修改");
    // The other station's 8 survives, and the refused 7 was not written.
    EXPECT_EQ(column("select * from 客户类型", "折扣率"), QStringList{"8"});
    // The list shows the row as it is now, and it can be edited again.
    EXPECT_EQ(list.currentRecord().number("折扣率"), 8);
    fillAndClick({{"折扣率", "7"}}, "确定");
    click(&list, "修改");
    EXPECT_EQ(column("select * from 客户类型", "折扣率"), QStringList{"7"});
}

TEST_P(CustomerLookups, DeletingAStaleRowLeavesTheRowThatTookItsIdAlone) {
    Regions::add(db(), "城东");
    Regions::add(db(), "城西");
    Tqvyu_shezhi regions(db());
    regions.show();
    // The selection holds 城西's row as it is read now, before the other station changes the table.
    selectRow(regions, "区域", "城西");

    // Another station replaces the last region; the new row gets the old one's id.
    auto other = store->openAnother();
    Query::run(*other, "delete from 区域 where 区域='城西'");
    // The table is vacuumed between the delete and the insert only on PostgreSQL, so that the id
    // reuse described above happens there too.
    if (GetParam() == Engine::PostgreSQL) {
        Query::run(*other, "vacuum 区域");
    }
    Query::run(*other, "insert into 区域 (区域) values ('城南')");

    // The delete must not remove 城南, which may now hold the selected id. It is refused with the
    // changed-elsewhere message, and the list rereads to show 城东 and 城南.
    click(&regions, "删除");
    EXPECT_EQ(messages.last(), "这条记录已被其他站点修改，请重新打开");
    EXPECT_EQ(Regions::names(db()), (QStringList{"城东", "城南"}));
    EXPECT_EQ(regions.grid()->model()->rowCount(), 2);
}

TEST_P(CustomerLookups, TheWorkerEditorWalksItsBoxesWithEnter) {
    // The editor is opened directly rather than through a list: begin takes the worker rows and an
    // inserting edit, so 确定 inserts a new row.
    Tpeisongyuan_add editor;
    editor.begin(Workers::rows(db()), RowEdit::inserting());
    editor.show();
    type(&editor, "员工姓名", "钱七");
    editor.findChild<QLineEdit*>("员工姓名")->setFocus();
    // Enter moves focus box by box in this order and ends on 确定 without writing anything.
    for (const char* next : {"联系电话", "所用车辆", "确定"}) {
        QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(editor.focusWidget()->objectName(), QString::fromUtf8(next));
    }
    // Enter in 提成金额, which is outside the walk above, also moves focus to 确定.
    editor.findChild<QLineEdit*>("提成金额")->setFocus();
    QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(editor.focusWidget()->objectName(), "确定");
    // Only Enter on "确定" itself writes the row.
    EXPECT_EQ(column("select * from 员工列表", "姓名"), QStringList{});
    QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(column("select * from 员工列表", "姓名"), QStringList{"钱七"});
}

TEST_P(CustomerLookups, RegionsRefuseBlankNamesAndAskBeforeARepeatedOne) {
    Tqvyu_shezhi regions(db());
    regions.show();
    // A click with an empty box and a click with only blanks give the same refusal, once each.
    click(&regions, "添加");
    type(&regions, "区域名称", "   ");
    click(&regions, "添加");
    EXPECT_EQ(messages.texts(), (QStringList{"请输入添加的部门信息", "请输入添加的部门信息"}));
    for (const char* name : {"城西", "城东"}) {
        type(&regions, "区域名称", QString::fromUtf8(name));
        click(&regions, "添加");
        // The box is emptied for the next region, so the same name is not added twice by a second click.
        EXPECT_EQ(boxText(&regions, "区域名称"), "");
    }
    // The current row is the last one added, 城东, and filterList puts 总部 before the stored names.
    EXPECT_EQ(regions.grid()->model()->rowCount(), 2);
    EXPECT_EQ(regions.currentRecord().text("区域"), "城东");
    EXPECT_EQ(Regions::filterList(db()), (QStringList{"总部", "城东", "城西"}));

    // A name the list holds already, blanks aside: asked first; Cancel writes nothing and keeps the box.
    messages.clear();
    messages.answerNext(false);
    // The blank inside 城 西 is ignored when names are compared, so it matches 城西; the question
    // quotes the name as it was typed.
    type(&regions, "区域名称", "城 西");
    click(&regions, "添加");
    EXPECT_EQ(messages.texts(), QStringList{"已经有区域“城 西”了，确定还要保存吗？"});
    EXPECT_EQ(Regions::names(db()), (QStringList{"城东", "城西"}));
    EXPECT_EQ(boxText(&regions, "区域名称"), "城 西");

    // Declining the delete question keeps both regions; the repeated click, with no answer queued,
    // removes 城西.
    selectRow(regions, "区域", "城西");
    messages.answerNext(false);
    click(&regions, "删除");
    EXPECT_EQ(messages.last(), "确实要删除吗？");
    EXPECT_EQ(Regions::names(db()).size(), 2);
    click(&regions, "删除");
    EXPECT_EQ(Regions::names(db()), QStringList{"城东"});

    // The customer list's quick add keeps the same rule.
    TFqvyu_add quick(db());
    // Text typed before show is dropped, so the quick add opens empty.
    type(&quick, "区域", "旧名字");
    quick.show();
    EXPECT_EQ(boxText(&quick, "区域"), "");  // cleared on show
    messages.clear();
    click(&quick, "确定");
    EXPECT_EQ(messages.texts(), QStringList{"请输入添加的部门信息"});
    EXPECT_TRUE(quick.isVisible());
    // 城东 already exists, and declining the question keeps the dialog open; a new name, 城南, is
    // written and closes it.
    messages.answerNext(false);
    type(&quick, "区域", "城东");
    click(&quick, "确定");
    EXPECT_TRUE(quick.isVisible());
    type(&quick, "区域", "城南");
    click(&quick, "确定");
    EXPECT_FALSE(quick.isVisible());
    EXPECT_EQ(Regions::names(db()), (QStringList{"城东", "城南"}));
}

// The editors of the lists keep the rule too: the customer type editor and the worker editor.
TEST_P(CustomerLookups, TypeAndWorkerEditorsRefuseBlankNamesAndAskBeforeARepeatedOne) {
    TFkehu_leixing types(db());
    types.show();
    const QString typeNames = QStringLiteral("select * from 客户类型 order by 客户类型");
    fillAndClick({{"客户类型", "VIP"}, {"折扣率", "9"}}, "确定");
    click(&types, "添加");

    // A blank name is refused. vip matches VIP with letter case ignored, and declining keeps the
    // editor open with nothing written.
    onNextModal([this](QDialog* editor) {
        type(editor, "客户类型", " ");
        click(editor, "确定");
        EXPECT_EQ(messages.last(), "请输入客户类型");
        EXPECT_TRUE(editor->isVisible());
        // A name the list holds (letter case aside): Cancel keeps the editor open and writes nothing.
        messages.answerNext(false);
        type(editor, "客户类型", "vip");
        click(editor, "确定");
        EXPECT_EQ(messages.last(), "已经有客户类型“vip”了，确定还要保存吗？");
        EXPECT_TRUE(editor->isVisible());
    });
    click(&types, "添加");
    EXPECT_EQ(column(typeNames, "客户类型"), QStringList{"VIP"});

    // Changing the rate of a type under its own name asks nothing.
    messages.clear();
    // Saving 8 under the type's own name is not taken as a repeat, so no question is recorded.
    fillAndClick({{"折扣率", "8"}}, "确定");
    click(&types, "修改");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(column(typeNames, "折扣率"), QStringList{"8"});
    // Confirmed, a second type of the name is written.
    fillAndClick({{"客户类型", "Vip"}}, "确定");
    click(&types, "添加");
    EXPECT_EQ(messages.texts(), QStringList{"已经有客户类型“Vip”了，确定还要保存吗？"});
    EXPECT_EQ(column(typeNames, "客户类型").size(), 2);

    Tpeisongyuan_list workers(db());
    workers.show();
    messages.clear();
    fillAndClick({{"员工姓名", "张三"}}, "确定");
    click(&workers, "新建");
    // 确定 with the name box untouched is refused. 张 三 then matches 张三 because the blank is ignored.
    onNextModal([this](QDialog* editor) {
        click(editor, "确定");
        EXPECT_EQ(messages.last(), "请输入员工姓名");
        messages.answerNext(false);
        type(editor, "员工姓名", "张 三");
        click(editor, "确定");
        EXPECT_EQ(messages.last(), "已经有工作人员“张 三”了，确定还要保存吗？");
        EXPECT_TRUE(editor->isVisible());
    });
    click(&workers, "新建");
    EXPECT_EQ(Workers::names(db()), QStringList{"张三"});
}

TEST_P(CustomerLookups, ListsAndFiltersShowNamesInPinyinOrder) {
    // Reads the displayed text of one grid column row by row, as the user sees it after any
    // sorting.
    auto shownColumn = [](const RecordListWindow& list, int column) {
        QStringList values;
        const GridModel* m = list.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            values << m->index(r, column).data().toString();
        }
        return values;
    };
    for (const char* r : {"东城区", "丰台区", "大兴区", "开发区", "朝阳区"}) {
        Regions::add(db(), QString::fromUtf8(r));
    }
    // This is pinyin order (chao, da, dong, feng, kai); the region list and the filter after 总部
    // both follow it.
    const QStringList regionsInPinyin{"朝阳区", "大兴区", "东城区", "丰台区", "开发区"};
    Tqvyu_shezhi regions(db());
    regions.show();
    EXPECT_EQ(shownColumn(regions, 1), regionsInPinyin);
    EXPECT_EQ(Regions::filterList(db()), QStringList{"总部"} + regionsInPinyin);

    // The workers are inserted in Unicode order, which differs from the pinyin order below: 阿 (a)
    // comes last here and first there.
    for (const char* w : {"丁", "于", "付", "张", "李", "王", "阿"}) {
        Query(db(), "insert into 员工列表 (姓名) values (:姓名)")
            .bindText("姓名", QString::fromUtf8(w))
            .exec();
    }
    const QStringList workersInPinyin{"阿", "丁", "付", "李", "王", "于", "张"};
    EXPECT_EQ(Workers::names(db()), workersInPinyin);
    // The worker list comes in table order; a click on the 姓名 title sorts it.
    Tpeisongyuan_list workers(db());
    workers.show();
    // Header section positions are only meaningful once the window is laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workers));
    EXPECT_EQ(shownColumn(workers, 1), (QStringList{"丁", "于", "付", "张", "李", "王", "阿"}));
    QHeaderView* header = workers.grid()->view()->horizontalHeader();
    // Clicks the middle of the 姓名 header section, column 1, to sort by that column.
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
    EXPECT_EQ(shownColumn(workers, 1), workersInPinyin);
}

TEST_P(CustomerLookups, TheMainWindowOpensTheListsWithTheirLongLivedEditors) {
    WindowRegistry windows;
    // registerKnownWindows fills the registry, and each name below must resolve to a window.
    registerKnownWindows(windows, db());
    for (const char* name : {"TFkehu_leixing", "TFkhlx_add", "Tqvyu_shezhi", "TFqvyu_add",
                             "Tpeisongyuan_list", "Tpeisongyuan_add", "TFkouwei_bianji", "TFtuicai",
                             "TFyouhui_shiduan", "Tfkouwei_shezhi", "TFzhonglei_shezhi"}) {
        EXPECT_NE(windows.window(QString::fromUtf8(name)), nullptr) << name;
    }
    auto* list = windows.window<Tpeisongyuan_list>("Tpeisongyuan_list");
    list->show();
    // The list's "新建" opens the registry's editor.
    onNextModal([&windows](QDialog* editor) {
        // The editor that 新建 opens is the registry's own Tpeisongyuan_add object, not a new one.
        EXPECT_EQ(editor, windows.window("Tpeisongyuan_add"));
        type(editor, "员工姓名", "赵六");
        click(editor, "确定");
    });
    click(list, "新建");
    EXPECT_EQ(Workers::names(db()), QStringList{"赵六"});
}

// Instantiates every TEST_P above once per database engine; GetParam() gives the engine in use.
INSTANTIATE_ENGINES(CustomerLookups);

}  // namespace
