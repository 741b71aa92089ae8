/*
 * Tests menu items end to end: the form checks in MenuItems::fill and Ingredients::parseUsage, the
 * item list window Tcaidan_guanli with its Tmenu_add editor, pinyin initials, search, sort-order
 * moves, and export to and import from spreadsheets. The fixture seeds two categories and three
 * goods; addItem writes items straight into 菜单表, and the helpers read rows back by name. Window
 * tests drive the editor through onNextModal handlers registered before the click that opens it.
 * An item's ingredient changes are checked to be saved together with the item, so that both are
 * written or neither is. MessageRecorder captures every message and answers questions Yes unless
 * told otherwise.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include "catalogue/Ingredients.h"
#include "catalogue/ItemSheets.h"
#include "catalogue/MenuItems.h"
#include "catalogue/ui/Tcaidan_guanli.h"
#include "catalogue/ui/Tmenu_add.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/records/SortOrder.h"
#include "core/sheets/SheetReader.h"
#include "core/ui/DataGrid.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

// Readable failures: texts as text, not as arrays of UTF-16 units.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// gtest prints failing values with PrintTo; lists are joined with " | " so each text stays
// readable.
inline void PrintTo(const QList<QString>& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

using namespace lanze;
using namespace lanze::test;

namespace {

// Parameterised over engines; each test starts with categories 热菜 (sort 1) and 主食 (sort 2) and the
// goods 鸡肉, 花生 and 大米, each with its own unit.
class MenuItemsTest : public StoreTest {
  protected:
    // Returns early when StoreTest has skipped this engine, leaving the store untouched.
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        Query::run(db(), "insert into 种类 (种类,排序编号) values ('热菜',1)");
        Query::run(db(), "insert into 种类 (种类,排序编号) values ('主食',2)");
        // The goods' units are what the ingredient page shows and copies into each ingredient row.
        Query::run(db(), "insert into 采购商品管理 (名称,类别,单位,当前库存) values ('鸡肉','肉类','斤',10)");
        Query::run(db(),
                   "insert into 采购商品管理 (名称,类别,单位,当前库存) values ('花生','干货','克',500)");
        Query::run(db(),
                   "insert into 采购商品管理 (名称,类别,单位,当前库存) values ('大米','粮油','公斤',50)");
    }

    // Adds an item straight to the table: name, price, sort number, pinyin (null when empty), stock
    // (null when empty).
    void addItem(const QString& name, const QString& price, qint64 sort, const QString& pinyin = QString(),
                 const QString& stock = QStringLiteral("0")) {
        // Every item is put into 热菜; tests that need another category update the row afterwards.
        Query q(db(),
                "insert into 菜单表 (食物总类,名称,单价,拼音,当前库存,排序编号) values "
                "('热菜',:名称,:单价,:拼音,:当前库存,:排序编号)");
        // Money::parse must succeed for the given price; the result is dereferenced without a
        // check.
        q.bindText("名称", name).bindMoney("单价", *Money::parse(price)).bindInteger("排序编号", sort);
        // A null pinyin and an empty one differ: both are filled by the pinyin fill, but only null
        // is written as NULL.
        pinyin.isNull() ? q.bindNull("拼音") : q.bindText("拼音", pinyin);
        // An empty stock is written as NULL, standing for an item whose stock was never recorded;
        // the default "0" writes zero.
        stock.isEmpty() ? q.bindNull("当前库存") : q.bindMoney("当前库存", *Money::parse(stock));
        q.exec();
    }
    // "名称:排序编号" of every item in sort order.
    QStringList items() {
        // id breaks ties between equal sort numbers, so the order is stable.
        Query q(db(), "select * from 菜单表 order by 排序编号, id");
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.text("名称") + ":" + QString::number(q.integer("排序编号"));
        }
        return out;
    }
    QString field(const QString& name, const QString& column) {
        Query q(db(), "select * from 菜单表 where 名称=:名称");
        q.bindText("名称", name);
        return q.first() ? q.text(column) : QStringLiteral("<none>");
    }
    Money money(const QString& name, const QString& column) {
        Query q(db(), "select * from 菜单表 where 名称=:名称");
        q.bindText("名称", name);
        // -999 yuan marks a missing item, an amount no test here expects.
        return q.first() ? q.money(column) : Money::fromYuan(-999);
    }
    // "配料:使用量:单位" of an item's ingredient rows.
    QStringList ingredientRows(const QString& item) {
        // Rows come in the order Ingredients::of returns them.
        QStringList out;
        for (const Ingredient& i : Ingredients::of(db(), item)) {
            out << i.good + ":" + QString::number(i.usage) + ":" + i.unit;
        }
        return out;
    }
    // fetchAll loads every row first, since the model may fetch lazily and rowCount would then
    // count only the rows loaded.
    QStringList shown(Tcaidan_guanli& w) {
        GridModel* m = w.grid()->model();
        m->fetchAll();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            out << m->record(r).text("名称");
        }
        return out;
    }
    // Makes the named item current so 修改, 删除 and the arrows act on it; column 3 is a column the
    // list shows.
    void select(Tcaidan_guanli& w, const QString& name) {
        GridModel* m = w.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->record(r).text("名称") == name) {
                w.grid()->view()->setCurrentIndex(m->index(r, 3));
                return;
            }
        }
        ADD_FAILURE() << "no item " << name.toStdString();
    }
    static void typeName(QDialog* editor, const QString& name) {
        auto* box = editor->findChild<QLineEdit*>("名称");
        box->setText(name);
        // textEdited is emitted by hand because setText does not emit it, and the editor fills
        // 拼音简写 from the name only on that signal.
        emit box->textEdited(name);
    }
    // Selecting a good in the 可选配料 grid is what fills the unit label and lets 添加配料 act on it.
    static void pickGood(QDialog* editor, const QString& good) {
        auto* grid = editor->findChild<DataGrid*>("可选配料");
        GridModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->record(r).text("名称") == good) {
                grid->view()->setCurrentIndex(m->index(r, 0));
                return;
            }
        }
        ADD_FAILURE() << "no good " << good.toStdString();
    }
    // Picks a row of the chosen-ingredients table, in the order shown, for 修改使用量 or 删除配料.
    static void chooseIngredientRow(QDialog* editor, int row) {
        editor->findChild<QTableWidget*>("已选配料")->setCurrentCell(row, 0);
    }

    MessageRecorder messages;
};

// ---- the editor's checks ----------------------------------------------------------------------------

TEST(ItemForm, MoneyBoxesRefuseLettersAndNegativeAmounts) {
    // Each case gives the price and commission box texts and the start of the expected refusal
    // text.
    struct Case {
        const char* price;
        const char* commission;
        const char* refusalStart;  // "" when accepted
    };
    // Spaces around a number are accepted, empty boxes count as 0, and a letter anywhere or a
    // minus sign is refused, with the price checked before the commission.
    const Case cases[] = {
        {"12.5", "1", ""},
        {"", "", ""},  // empty boxes are 0
        {" 8 ", "0.5", ""},
        {"12a", "", "单价必须是数字"},
        {"abc", "", "单价必须是数字"},
        {"-1", "", "单价不能是负数"},
        {"12", "x", "配送提成必须是数字"},
        {"12", "-0.5", "配送提成不能是负数"},
    };
    for (const Case& c : cases) {
        RowValues v;
        ItemForm f;
        f.name = QStringLiteral("宫保鸡丁");
        f.price = QString::fromUtf8(c.price);
        f.commission = QString::fromUtf8(c.commission);
        // The third argument marks a new item; fill writes into v only when it returns no refusal.
        const QString refusal = MenuItems::fill(v, f, true);
        if (*c.refusalStart == 0) {
            EXPECT_TRUE(refusal.isEmpty()) << c.price << " " << refusal.toStdString();
            EXPECT_EQ(v.money("单价"), MenuItems::money(f.price).value());
            // For a new item fill sets 当前库存 to zero; the store tests below check it is written as
            // 0 rather than NULL.
            EXPECT_EQ(v.money("当前库存"), Money()) << "a new item starts without stock";
        } else {
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.refusalStart))) << refusal.toStdString();
            // A refused form must leave v empty, so no half-filled values can be saved.
            EXPECT_TRUE(v.isEmpty()) << "nothing taken from a refused form";
        }
    }
    RowValues v;
    // A default form and a name of only spaces both fail on the name before the money boxes are
    // looked at.
    EXPECT_EQ(MenuItems::fill(v, ItemForm{}, true), MenuItems::kNameMissing);
    ItemForm blank;
    blank.name = QStringLiteral("  ");
    EXPECT_EQ(MenuItems::fill(v, blank, true), MenuItems::kNameMissing);
}

// parseUsage gives no value for empty, zero, negative, non-numeric, nan or inf texts, and trims
// spaces around a valid number.
TEST(Ingredients, UsageMustBeAPositiveNumber) {
    for (const char* bad : {"", "0", "-1", "abc", "1a", "nan", "inf"}) {
        EXPECT_FALSE(Ingredients::parseUsage(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_EQ(Ingredients::parseUsage(QStringLiteral(" 0.25 ")), 0.25);
    EXPECT_EQ(Ingredients::parseUsage(QStringLiteral("3")), 3.0);
}

// ---- save, cancel, delete through the windows --------------------------------------------------------

TEST_P(MenuItemsTest, EditorSavesNewAndChangedItemsLastAndCancelWritesNothing) {
    // Sort numbers 1 and 2, so the next new item gets 3.
    addItem("米饭", "2", 1, "mf");
    addItem("馒头", "1", 2, "mt");
    // The list shows items in 排序编号 order.
    Tcaidan_guanli list(db());
    list.show();
    EXPECT_EQ(shown(list), (QStringList{"米饭", "馒头"}));

    // Refusals leave the editor open and write nothing.
    onNextModal([](QDialog* editor) {
        // The editor opens on its first page, the item's basic data.
        EXPECT_EQ(editor->windowTitle(), "服务项目添加");
        EXPECT_EQ(editor->findChild<QTabWidget*>()->tabText(0), "服务项目基本信息");
        // The first save, with no name, is refused with kNameMissing.
        click(editor, "保存并关闭");
        typeName(editor, "宫保鸡丁");
        // The initials are derived as the name is typed, through the textEdited signal.
        EXPECT_EQ(boxText(editor, "拼音简写"), "gbjd") << "the initials follow the name";
        // Tried in turn: a letter in the price, a negative price, then valid values; each refusal
        // leaves the editor open.
        type(editor, "单价", "2O");  // a letter O for a zero
        click(editor, "保存并关闭");
        type(editor, "单价", "-28");
        click(editor, "保存并关闭");
        EXPECT_TRUE(editor->isVisible());
        // The category is chosen before the last save, which goes through.
        editor->findChild<QComboBox*>("种类")->setCurrentText("热菜");
        type(editor, "单价", "28");
        type(editor, "配送提成", "1.5");
        click(editor, "保存并关闭");
    });
    click(&list, "新增");
    // The three refusals are recorded in order, before any later message.
    ASSERT_GE(messages.texts().size(), 3);
    EXPECT_EQ(messages.texts()[0], MenuItems::kNameMissing);
    EXPECT_TRUE(messages.texts()[1].startsWith("单价必须是数字")) << messages.texts()[1].toStdString();
    EXPECT_TRUE(messages.texts()[2].startsWith("单价不能是负数")) << messages.texts()[2].toStdString();
    // A new item gets the next free sort number, one past the highest (2 + 1 = 3).
    EXPECT_EQ(items(), (QStringList{"米饭:1", "馒头:2", "宫保鸡丁:3"}));
    EXPECT_EQ(money("宫保鸡丁", "单价"), Money::fromYuan(28));
    // The 配送提成 box is stored in 业务员提成: 1.5 yuan is 15000 units.
    EXPECT_EQ(money("宫保鸡丁", "业务员提成"), Money::fromUnits(15000));
    EXPECT_EQ(field("宫保鸡丁", "拼音"), "gbjd");
    EXPECT_EQ(money("宫保鸡丁", "当前库存"), Money());
    // field reads NULL as an empty text, so a non-empty text proves that 0 was written.
    EXPECT_FALSE(field("宫保鸡丁", "当前库存").isEmpty()) << "a new item's stock is 0, not null";
    EXPECT_EQ(list.currentRecord().text("名称"), "宫保鸡丁");

    // A changed item moves to the end of the order; a pinyin typed by hand is kept.
    select(list, "米饭");
    // The editor shows the stored price without trailing zeros, as "2".
    onNextModal([](QDialog* editor) {
        EXPECT_EQ(boxText(editor, "名称"), "米饭");
        EXPECT_EQ(boxText(editor, "单价"), "2");
        type(editor, "拼音简写", "baifan");
        type(editor, "单价", "2.5");
        click(editor, "保存并关闭");
    });
    // Saving a change gives the item the next sort number, 4, so 米饭 moves to the end.
    click(&list, "修改");
    // A pinyin typed into 拼音简写 is stored as typed and not replaced by the initials.
    EXPECT_EQ(items(), (QStringList{"馒头:2", "宫保鸡丁:3", "米饭:4"}));
    EXPECT_EQ(field("米饭", "拼音"), "baifan");

    // Cancel writes nothing, neither a new nor a changed item.
    onNextModal([](QDialog* editor) {
        // The name typed into a new item is dropped by 取消.
        typeName(editor, "不要的");
        click(editor, "取消");
    });
    click(&list, "新增");
    select(list, "馒头");
    // Closing the editor by its window frame acts like 取消 for a changed item.
    onNextModal([](QDialog* editor) {
        type(editor, "单价", "99");
        editor->close();
    });
    click(&list, "修改");
    EXPECT_EQ(items(), (QStringList{"馒头:2", "宫保鸡丁:3", "米饭:4"}));
    EXPECT_EQ(money("馒头", "单价"), Money::fromYuan(1));

    // "保存并继续" writes and starts the next item in the same category.
    onNextModal([](QDialog* editor) {
        // 主食 is chosen once; 保存并继续 saves and keeps it for the next item.
        editor->findChild<QComboBox*>("种类")->setCurrentText("主食");
        typeName(editor, "花卷");
        // The editor stays open with an empty name, ready for the next item in the same category.
        click(editor, "保存并继续");
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->findChild<QComboBox*>("种类")->currentText(), "主食");
        EXPECT_EQ(boxText(editor, "名称"), "");
        typeName(editor, "包子");
        click(editor, "保存并继续");
        // The third item is cancelled, so only 花卷 (5) and 包子 (6) are written.
        typeName(editor, "不保存");
        click(editor, "取消");
    });
    click(&list, "新增");
    EXPECT_EQ(items(), (QStringList{"馒头:2", "宫保鸡丁:3", "米饭:4", "花卷:5", "包子:6"}));
    EXPECT_EQ(field("包子", "食物总类"), "主食");

    // Delete asks first.
    select(list, "包子");
    // The first delete is answered No, the second Yes, and each asks kConfirmDelete.
    messages.answerNext(false);
    click(&list, "删除");
    EXPECT_EQ(messages.last(), MenuItems::kConfirmDelete);
    EXPECT_EQ(countRows("菜单表"), 5);
    select(list, "包子");
    messages.answerNext(true);
    click(&list, "删除");
    EXPECT_EQ(countRows("菜单表 where 名称='包子'"), 0);
    // The remaining items keep their order in the list.
    EXPECT_EQ(shown(list), (QStringList{"馒头", "宫保鸡丁", "米饭", "花卷"}));
}

// ---- ingredients ---------------------------------------------------------------------------------------

TEST_P(MenuItemsTest, IngredientPageChangesAreWrittenWithTheItemOrNotAtAll) {
    // One item with one ingredient row, 大米 0.1 公斤, read into the editor's page.
    addItem("宫保鸡丁", "28", 1, "gbjd");
    Query::run(
        db(), "insert into 菜品配料表 (菜品名称,配料名称,使用量,单位) values ('宫保鸡丁','大米',0.1,'公斤')");
    Tcaidan_guanli list(db());
    list.show();

    // Add (usage asked first), change and remove; then cancel: nothing is written.
    onNextModal([this](QDialog* editor) {
        // Page 1 holds the ingredient editing: available goods, the usage box and the chosen list.
        auto* pages = editor->findChild<QTabWidget*>();
        pages->setCurrentIndex(1);
        EXPECT_EQ(pages->tabText(1), "服务项目配料信息");
        auto* chosen = editor->findChild<QTableWidget*>("已选配料");
        EXPECT_EQ(chosen->rowCount(), 1);
        pickGood(editor, "鸡肉");
        EXPECT_EQ(editor->findChild<QLabel*>("单位")->text(), "斤");
        // Each bad usage is refused with kUsageRefused and adds no row.
        for (const char* bad : {"", "0", "-1", "少许"}) {
            type(editor, "使用量", QString::fromUtf8(bad));
            click(editor, "添加配料");
        }
        EXPECT_EQ(chosen->rowCount(), 1);
        // Four refusals counted, one for each bad text.
        EXPECT_EQ(messages.texts().count(Ingredients::kUsageRefused), 4);
        type(editor, "使用量", "0.3");
        click(editor, "添加配料");
        ASSERT_EQ(chosen->rowCount(), 2);
        // Picking a good already in the chosen list and adding it again is refused with
        // kAlreadyChosen.
        pickGood(editor, "鸡肉");
        click(editor, "添加配料");
        EXPECT_EQ(messages.last(), Ingredients::kAlreadyChosen);
        // 取消 drops both the added row and the item; the store still has only 大米.
        click(editor, "取消");
    });
    click(&list, "修改");
    EXPECT_EQ(ingredientRows("宫保鸡丁"), (QStringList{"大米:0.1:公斤"}));

    // The same edits saved: add, change, remove in one write with the item.
    onNextModal([](QDialog* editor) {
        // Row order in the chosen table is 大米 as read, then 鸡肉, then 花生.
        editor->findChild<QTabWidget*>()->setCurrentIndex(1);
        pickGood(editor, "鸡肉");
        type(editor, "使用量", "0.3");
        click(editor, "添加配料");
        pickGood(editor, "花生");
        type(editor, "使用量", "20");
        click(editor, "添加配料");
        // 大米 as read, then 鸡肉 and 花生 as they were added.
        chooseIngredientRow(editor, 2);
        type(editor, "使用量", "25");
        click(editor, "修改使用量");
        chooseIngredientRow(editor, 0);
        click(editor, "删除配料");
        click(editor, "保存并关闭");
    });
    click(&list, "修改");
    // The ingredient rows are written together with the item on 保存并关闭.
    EXPECT_EQ(ingredientRows("宫保鸡丁"), (QStringList{"花生:25:克", "鸡肉:0.3:斤"}));

    // A renamed item keeps its ingredients.
    onNextModal([](QDialog* editor) {
        // Changing only the name moves the item's ingredient rows to the new name.
        typeName(editor, "宫爆鸡丁");
        click(editor, "保存并关闭");
    });
    click(&list, "修改");
    EXPECT_EQ(ingredientRows("宫保鸡丁"), QStringList{});
    EXPECT_EQ(ingredientRows("宫爆鸡丁"), (QStringList{"花生:25:克", "鸡肉:0.3:斤"}));

    // The ingredient write fails: the item's change is taken back with it.
    onNextModal([this](QDialog* editor) {
        // A changed price and a removed ingredient are pending together when the write fails.
        type(editor, "单价", "30");
        editor->findChild<QTabWidget*>()->setCurrentIndex(1);
        chooseIngredientRow(editor, 0);
        click(editor, "删除配料");
        // Renaming 菜品配料表 away makes the ingredient write fail inside the same save as the item.
        Query::run(db(), "alter table 菜品配料表 rename to 菜品配料表_移开");
        click(editor, "保存并关闭");
        // A failed save keeps the editor open with its edits, so the user can retry or cancel.
        EXPECT_TRUE(editor->isVisible()) << "the editor stays open after a failed write";
        // The table is restored before 取消, so the store checks below see it again.
        Query::run(db(), "alter table 菜品配料表_移开 rename to 菜品配料表");
        click(editor, "取消");
    });
    click(&list, "修改");
    EXPECT_EQ(money("宫爆鸡丁", "单价"), Money::fromYuan(28));
    // The item's sort number is still 3 from the two successful saves; the failed one did not move
    // it.
    EXPECT_EQ(items(), QStringList{"宫爆鸡丁:3"}) << "two saves so far; the failed one left no trace";
    EXPECT_EQ(ingredientRows("宫爆鸡丁"), (QStringList{"花生:25:克", "鸡肉:0.3:斤"}));

    // The item write fails (another station changed it): the ingredient changes are not written.
    onNextModal([this](QDialog* editor) {
        // Removes an ingredient while another write changes the item's price underneath the
        // editor.
        editor->findChild<QTabWidget*>()->setCurrentIndex(1);
        chooseIngredientRow(editor, 0);
        click(editor, "删除配料");
        // The change to 单价 makes the editor's row differ from the stored one, so the item write is
        // refused.
        Query::run(db(), "update 菜单表 set 单价=单价+10000");
        click(editor, "保存并关闭");
    });
    click(&list, "修改");
    // The message is checked after the editor has closed, since it is the last one shown.
    EXPECT_EQ(messages.last(), RowChangedElsewhere::kText);
    EXPECT_EQ(ingredientRows("宫爆鸡丁"), (QStringList{"花生:25:克", "鸡肉:0.3:斤"}));
}

TEST_P(MenuItemsTest, ANewItemIsWrittenWithTheIngredientsChosenBeforeItsFirstSave) {
    // A stray row already under 炒饭 is neither shown for the new item nor kept: the saved rows are
    // exactly the chosen list.
    Query::run(db(), "insert into 菜品配料表 (菜品名称,配料名称,使用量,单位) values ('炒饭','旧料',1,'个')");
    Tcaidan_guanli list(db());
    list.show();
    onNextModal([](QDialog* editor) {
        typeName(editor, "炒饭");
        editor->findChild<QTabWidget*>()->setCurrentIndex(1);
        // A new item starts with an empty chosen list even though rows exist under its name.
        EXPECT_EQ(editor->findChild<QTableWidget*>("已选配料")->rowCount(), 0);
        pickGood(editor, "大米");
        type(editor, "使用量", "0.2");
        click(editor, "添加配料");
        click(editor, "保存并关闭");
    });
    click(&list, "新增");
    // 旧料 is gone; only the ingredient chosen in the editor remains.
    EXPECT_EQ(ingredientRows("炒饭"), QStringList{"大米:0.2:公斤"}) << "the list shown is the list written";
}

// ---- pinyin fill ---------------------------------------------------------------------------------------

TEST_P(MenuItemsTest, PinyinFillGivesEmptyRowsTheirInitialsAndKeepsTypedOnes) {
    struct Case {
        const char* name;
        const char* pinyin;  // as stored before; nullptr for null
        const char* after;
    };
    // The cases show the rules: letters and digits are kept, full-width ones become ASCII, a
    // circled digit becomes its digit, capitals are lowered, brackets and spaces are dropped, and
    // the result is cut to 20 letters.
    const Case cases[] = {
        {"宫保鸡丁", nullptr, "gbjd"},
        {"A套餐12", "", "atc12"},
        {"可乐(大)", nullptr, "kld"},
        {"ｃｏｋｅ可乐", nullptr, "cokekl"},
        {"Coca Cola 330ml", nullptr, "cocacola330ml"},
        {"①号套餐", nullptr, "1htc"},
        {"扬州炒饭", "yzcf", "yzcf"},  // typed by hand: stays
        {"米饭", "mifan", "mifan"},
        {"套餐１２号", nullptr, "tc12h"},
        {"大份红烧牛肉面加卤蛋加青菜加香肠加豆腐干套餐", nullptr, "dfhsnrmjldjqcjxcjdfg"},
    };
    // Each item gets the next sort number, from 1 up.
    qint64 sort = 0;
    for (const Case& c : cases) {
        // A nullptr pinyin becomes a null QString, so addItem writes NULL.
        addItem(QString::fromUtf8(c.name), "1", ++sort, c.pinyin ? QString::fromUtf8(c.pinyin) : QString());
    }
    Tcaidan_guanli list(db());
    list.show();
    // The button fills every empty or NULL pinyin in the list and then shows kPinyinDone.
    click(&list, "自动补充拼音");
    EXPECT_EQ(messages.last(), MenuItems::kPinyinDone);
    for (const Case& c : cases) {
        EXPECT_EQ(field(QString::fromUtf8(c.name), "拼音"), QString::fromUtf8(c.after)) << c.name;
    }
    // The 22-character name's initials are cut to 20 letters.
    EXPECT_EQ(field(QString::fromUtf8(cases[9].name), "拼音").size(), 20);
    // A second fill has nothing left to change, so it returns 0.
    EXPECT_EQ(MenuItems::fillPinyin(db()), 0) << "nothing left to fill";
}

TEST_P(MenuItemsTest, PinyinFillWalksOnlyTheListAsShown) {
    addItem("宫保鸡丁", "28", 1);
    addItem("米饭", "2", 2);
    // Only items matching the search, here 米饭, are filled.
    ItemSearch s;
    s.text = QStringLiteral("米");
    // fillPinyin returns how many items it changed.
    EXPECT_EQ(MenuItems::fillPinyin(db(), s), 1);
    EXPECT_EQ(field("米饭", "拼音"), "mf");
    // 宫保鸡丁 stays NULL, which field reads as "".
    EXPECT_EQ(field("宫保鸡丁", "拼音"), "");
}

// ---- search and order ------------------------------------------------------------------------------

TEST_P(MenuItemsTest, SearchByTextCategoryAndStock) {
    // Stock values: 5, 12 and NULL for 米饭.
    addItem("宫保鸡丁", "28", 1, "gbjd", "5");
    addItem("鱼香肉丝", "26", 2, "yxrs", "12");
    addItem("米饭", "2", 3, "mf", "");  // no stock recorded
    // 米饭 is moved to 主食 and given the code M01 so that the category and code searches can tell it
    // apart.
    Query::run(db(), "update 菜单表 set 食物总类='主食', 编号='M01' where 名称='米饭'");
    // Runs the query from MenuItems::search and collects the matching names in the order returned.
    auto names = [this](const ItemSearch& s) {
        Query q = MenuItems::search(db(), s);
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.text("名称");
        }
        return out;
    };
    ItemSearch s;
    // The text is matched against the pinyin regardless of case, against the name and against the
    // code.
    s.text = "GBJD";
    EXPECT_EQ(names(s), QStringList{"宫保鸡丁"}) << "initials in any case";
    s.text = "肉";
    EXPECT_EQ(names(s), QStringList{"鱼香肉丝"});
    s.text = "M0";
    EXPECT_EQ(names(s), QStringList{"米饭"}) << "codes are searched too";
    // Each search starts from a fresh ItemSearch so that earlier fields do not carry over.
    s = ItemSearch();
    s.category = "热菜";
    EXPECT_EQ(names(s), (QStringList{"宫保鸡丁", "鱼香肉丝"}));
    s = ItemSearch();
    // With byStock set and nothing else given, the search keeps items with stock below 10; a NULL
    // stock matches no comparison.
    s.byStock = true;
    EXPECT_EQ(names(s), QStringList{"宫保鸡丁"}) << "below 10; an item without stock does not match";
    // Only the comparison changes; the limit stays at 10, so 12 matches.
    s.comparison = ">";
    EXPECT_EQ(names(s), QStringList{"鱼香肉丝"});
    // A limit that is not a plain number is refused by checkSearch, and search throws DbError
    // rather than running it.
    s.stockLimit = "10 or 1=1";
    EXPECT_FALSE(MenuItems::checkSearch(s).isEmpty());
    EXPECT_THROW(MenuItems::search(db(), s), DbError);

    // The same check in the window: the refusal message appears and the list is left as it was.
    Tcaidan_guanli list(db());
    list.show();
    list.findChild<QCheckBox*>("数量")->setChecked(true);
    type(&list, "库存数量", "十");
    click(&list, "查询");
    EXPECT_TRUE(messages.last().startsWith("数量请填写数字")) << messages.last().toStdString();
    EXPECT_EQ(shown(list).size(), 3) << "a refused search leaves the list as it was";

    // With the stock check off, typing in 查询内容 filters the list as the text changes, with no 查询
    // click.
    list.findChild<QCheckBox*>("数量")->setChecked(false);
    type(&list, "查询内容", "gbjd");
    EXPECT_EQ(shown(list), QStringList{"宫保鸡丁"}) << "the list follows the box as it is typed";
    // Closing and showing again clears the search box and lists every item again.
    list.close();
    list.show();
    EXPECT_EQ(boxText(&list, "查询内容"), "");
    EXPECT_EQ(shown(list).size(), 3) << "the window opens again on every item";
}

// The arrows swap the current item's sort number with its neighbour's in the list shown, and
// refuse at either end.
TEST_P(MenuItemsTest, ArrowsSwapNeighboursAndShowTheWholeListAfterwards) {
    addItem("宫保鸡丁", "28", 1, "gbjd");
    addItem("米饭", "2", 2, "mf");
    addItem("鱼香肉丝", "26", 3, "yxrs");
    Tcaidan_guanli list(db());
    list.show();
    // The first item is current when the list opens, so 上移 is refused with kAtTop and nothing
    // changes.
    click(&list, "上移");
    EXPECT_EQ(messages.last(), SortOrder::kAtTop);
    EXPECT_EQ(items(), (QStringList{"宫保鸡丁:1", "米饭:2", "鱼香肉丝:3"}));
    select(list, "鱼香肉丝");
    // The last item cannot move down: kAtBottom.
    click(&list, "下移");
    EXPECT_EQ(messages.last(), SortOrder::kAtBottom);

    // With a search the move is within the list shown, then every item is listed again.
    type(&list, "查询内容", "s");
    // Only yxrs contains "s", so the filter shows 鱼香肉丝 alone.
    EXPECT_EQ(shown(list), (QStringList{"鱼香肉丝"})) << "yxrs, and neither gbjd nor mf";
    type(&list, "查询内容", "");
    Query::run(db(), "update 菜单表 set 食物总类='主食' where 名称='米饭'");
    // Once 米饭 is in 主食, the 热菜 search shows 宫保鸡丁 and 鱼香肉丝 as neighbours.
    list.findChild<QComboBox*>("种类")->setCurrentText("热菜");
    click(&list, "查询");
    EXPECT_EQ(shown(list), (QStringList{"宫保鸡丁", "鱼香肉丝"}));
    // In the filtered list 鱼香肉丝's upper neighbour is 宫保鸡丁, so their numbers 1 and 3 swap and 米饭
    // keeps 2.
    select(list, "鱼香肉丝");
    click(&list, "上移");
    EXPECT_EQ(items(), (QStringList{"鱼香肉丝:1", "米饭:2", "宫保鸡丁:3"}));
    EXPECT_EQ(shown(list), (QStringList{"鱼香肉丝", "米饭", "宫保鸡丁"}));
    // After the move the full list is shown again and the moved item stays current.
    EXPECT_EQ(list.currentRecord().text("名称"), "鱼香肉丝");
}

// ---- spreadsheets ----------------------------------------------------------------------------------

TEST_P(MenuItemsTest, ExportedSheetImportsBackIntoAnEmptyStore) {
    addItem("宫保鸡丁", "28.5", 1, "gbjd", "5");
    // An empty pinyin and a negative stock must survive the round trip.
    addItem("可乐(大)", "6", 2, "", "-2");
    Query::run(db(),
               "update 菜单表 set 编号='007', 备注='冰,不加糖', 单位成本=20000, 库存总额=100000 "
               "where 名称='宫保鸡丁'");
    // The temporary directory holds the exported file and is removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("菜单.xlsx");
    Tcaidan_guanli list(db());
    list.show();
    QString opened;
    // The chooser stands in for the file dialog: it gives the path when saving and nothing when
    // opening.
    list.setSheetPathChooser([&](bool save) { return save ? path : QString(); });
    // The opener stands in for opening the file after export; it records the path it was given.
    list.setSheetOpener([&](const QString& p) {
        opened = p;
        return true;
    });
    click(&list, "将项目导出到excel");
    EXPECT_EQ(opened, path);

    // Read back: a title row of MenuItems::columns(), then one row per item in list order.
    const SheetReading sheet = SheetReader::readXlsx(path);
    ASSERT_TRUE(sheet.ok()) << sheet.error.toStdString();
    ASSERT_EQ(sheet.rows.size(), 3);
    EXPECT_EQ(sheet.rows[0], MenuItems::columns());
    // Money is written as yuan without trailing zeros: 单位成本 20000 units is "2" and 库存总额 100000
    // units is "10".
    EXPECT_EQ(sheet.rows[1].mid(0, 9),
              (QStringList{"热菜", "007", "宫保鸡丁", "28.5", "冰,不加糖", "gbjd", "5", "2", "10"}));
    EXPECT_EQ(sheet.rows[2].mid(2, 1), QStringList{"可乐(大)"});

    // Into a store without items, through the window: the same items come back.
    Query::run(db(), "delete from 菜单表");
    addItem("已有", "1", 7);
    list.setSheetPathChooser([&](bool save) { return save ? QString() : path; });
    click(&list, "从EXCEL导入项目");
    // Import shows two notices, then the completion message; mid(size-3, 2) takes the two just
    // before it.
    EXPECT_EQ(messages.texts().mid(messages.texts().size() - 3, 2),
              (QStringList{ItemImport::kColumnsNotice, ItemImport::kSecondNotice}));
    EXPECT_EQ(messages.last(), "导入完成，共导入2个项目");
    // Imported items get sort numbers after the highest already there: 7, then 8 and 9.
    EXPECT_EQ(items(), (QStringList{"已有:7", "宫保鸡丁:8", "可乐(大):9"}))
        << "after the items already there";
    EXPECT_EQ(field("宫保鸡丁", "编号"), "007");
    EXPECT_EQ(field("宫保鸡丁", "备注"), "冰,不加糖");
    // 28.5 yuan read back as 285000 units.
    EXPECT_EQ(money("宫保鸡丁", "单价"), Money::fromUnits(285000));
    EXPECT_EQ(money("宫保鸡丁", "单位成本"), Money::fromYuan(2));
    EXPECT_EQ(money("可乐(大)", "当前库存"), Money::fromYuan(-2));
    EXPECT_EQ(shown(list), (QStringList{"已有", "宫保鸡丁", "可乐(大)"}));
}

TEST_P(MenuItemsTest, RenamingOneOfTwoItemsOfOneNameLeavesTheOtherItsIngredients) {
    // Two items share the name 米饭, and ingredient rows are keyed by item name.
    Query::run(db(), "insert into 菜单表 (id,名称,单价) values (1,'米饭',2)");
    Query::run(db(), "insert into 菜单表 (id,名称,单价) values (2,'米饭',3)");
    Query::run(db(),
               "insert into 菜品配料表 (菜品名称,配料名称,使用量,单位) values ('米饭','大米',0.1,'公斤')");
    // Renames one item by id through MenuItems::save, the same path the editor takes: read the
    // row, build an editing RowEdit from it, change 名称, save.
    const auto rename = [this](qint64 id, const QString& to) {
        TableRows table = MenuItems::rows(db());
        const RowIdentity row(id);
        const std::optional<RowValues> read = table.read(row);
        // ASSERT_TRUE in the lambda only leaves the lambda, not the test.
        ASSERT_TRUE(read);
        RowEdit edit = RowEdit::editing(RowIdentity(id, *read), *read);
        edit.values().setText(QStringLiteral("名称"), to);
        MenuItems::save(db(), edit);
    };
    // While another item keeps the old name, the rows are copied to the new name and the old ones
    // stay.
    rename(2, QStringLiteral("大碗米饭"));
    EXPECT_EQ(ingredientRows("米饭"), QStringList{"大米:0.1:公斤"});
    EXPECT_EQ(ingredientRows("大碗米饭"), QStringList{"大米:0.1:公斤"});
    // The last item of the name takes its rows along.
    rename(1, QStringLiteral("小碗米饭"));
    // When no item keeps the old name, the rows move to the new name.
    EXPECT_EQ(ingredientRows("米饭"), QStringList{});
    EXPECT_EQ(ingredientRows("小碗米饭"), QStringList{"大米:0.1:公斤"});
}

// ItemImport::fromRows writes rows one at a time and stops at the first empty name or bad cell,
// keeping what it wrote before.
TEST_P(MenuItemsTest, ImportStopsAtAnEmptyNameOrABadNumberAndKeepsTheRowsBefore) {
    const QStringList title = MenuItems::columns();
    // Short rows are allowed; the price " 28 " is trimmed and empty cells count as 0.
    const QList<QStringList> clean = {
        title,
        {"热菜", "1", "宫保鸡丁", " 28 ", "", "gbjd", "", "", ""},
        {"主食", "5", "米饭", "2"},
        {"主食", "6", "  ", "2"},
        {"主食", "7", "馒头", "1"},
    };
    ItemImportResult r = ItemImport::fromRows(db(), clean);
    EXPECT_EQ(r.end, ItemImportResult::End::EmptyName);
    // Row numbers count the title as row 1, so the blank name is row 4.
    EXPECT_EQ(r.stopRow, 4);
    EXPECT_EQ(r.imported, 2);
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(items(), (QStringList{"宫保鸡丁:1", "米饭:2"}));
    EXPECT_EQ(money("宫保鸡丁", "单价"), Money::fromYuan(28));
    // An empty or missing stock cell reads back as Money().
    EXPECT_EQ(money("米饭", "当前库存"), Money());

    // A cell that is no number, or a negative price, stops the import at its row.
    const struct {
        QStringList bad;
        const char* reason;
    } cases[] = {
        {{"热菜", "2", "鱼香肉丝", "二十", "", "", "", "", ""}, "单价"},
        {{"热菜", "3", "水煮鱼", "-5", "", "", "", "", ""}, "单价不能是负数"},
        {{"热菜", "4", "回锅肉", "30", "", "", "x", "", ""}, "当前库存"},
    };
    for (const auto& c : cases) {
        Query::run(db(), "delete from 菜单表");
        r = ItemImport::fromRows(db(),
                                 {title, {"热菜", "1", "宫保鸡丁", "28"}, c.bad, {"主食", "5", "米饭", "2"}});
        // Each case stops at row 3 with one error naming the row and the column or reason.
        EXPECT_EQ(r.end, ItemImportResult::End::BadCell) << c.reason;
        EXPECT_EQ(r.stopRow, 3) << c.reason;
        ASSERT_EQ(r.errors.size(), 1) << c.reason;
        // The summary is the text shown to the user.
        EXPECT_TRUE(r.summary().contains(QStringLiteral("行数为：3的数据导入错误：")) &&
                    r.summary().contains(QString::fromUtf8(c.reason)))
            << r.summary().toStdString();
        EXPECT_EQ(items(), QStringList{"宫保鸡丁:1"}) << c.reason;
    }

    // Cancelled after the first row: that row stays.
    Query::run(db(), "delete from 菜单表");
    // The progress callback gets the number of rows done and returns whether to go on; returning
    // done < 1 stops after the first row.
    const ItemImportResult cancelled =
        ItemImport::fromRows(db(), clean, [](int done, int) { return done < 1; });
    EXPECT_EQ(cancelled.end, ItemImportResult::End::Cancelled);
    // The row written before the cancel is kept.
    EXPECT_EQ(items(), QStringList{"宫保鸡丁:1"});
}

// Runs each TEST_P above once for every engine the test store supports.
INSTANTIATE_ENGINES(MenuItemsTest);

}  // namespace
