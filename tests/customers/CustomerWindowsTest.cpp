/*
 * Drives the customer list window Tkehu_list and its editor dialog as an operator would.
 * WindowDriver helpers type into named boxes and click named buttons, and the callback for a modal
 * dialog is queued with onNextModal before the click that opens it. A MessageRecorder captures
 * each message shown and answers confirmations, and SQL queries on 客户资料 and 多个地址 check what was
 * stored. The tests cover validation and starting values, editing, keyboard order and English
 * captions, shared phones, further addresses, deletion, pick modes that hand a customer to an
 * asking window, search and tree filters, the rights set by the operator role in signInState,
 * export and import from the list, and the list opened through the window registry.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "app/ui/WindowRoles.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/sheets/SheetReader.h"
#include "core/ui/DataGrid.h"
#include "customers/CustomerExport.h"
#include "customers/CustomerImport.h"
#include "customers/CustomerPick.h"
#include "customers/CustomerRecords.h"
#include "customers/ui/Tkehu_add.h"
#include "customers/ui/Tkehu_list.h"
#include "signin/Operators.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// A window that asked the list for a customer.
class Asker : public QDialog, public CustomerPickTaking {
  public:
    // Records each hand-over, so a test can check that exactly one customer arrived, and in which
    // mode.
    void takeCustomer(const QString& mode, const PickedCustomer& customer) override {
        modes << mode;
        names << customer.name;
    }
    QStringList modes;
    QStringList names;
};

// Signs in as administrator for every test; the rights test below shows that import and export are
// enabled only for that role.
class CustomerWindows : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Returns before touching sign-in state when the base class has already skipped the test.
        if (IsSkipped()) {
            return;
        }
        signInState().operatorRole = Operators::kAdministrator;
    }
    // Collects one column of every row as text, with null read as "<null>", so cleared dates and
    // set values can be told apart.
    QStringList column(const QString& sql, const QString& name) {
        Query q(db(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            out << (q.isNull(name) ? QStringLiteral("<null>") : q.text(name));
        }
        return out;
    }
    // Ordered by id, so results follow the order in which customers were saved.
    QStringList customers(const QString& name) {
        return column(QStringLiteral("select * from 客户资料 order by id"), name);
    }
    static void fill(QDialog* editor, const QList<std::pair<QString, QString>>& boxes) {
        for (const auto& [box, text] : boxes) {
            type(editor, box, text);
        }
    }
    // Name, phone and address are the three boxes the editor refuses to save without, as the first
    // test shows.
    static QList<std::pair<QString, QString>> basic(const QString& name, const QString& phone) {
        return {{"客户姓名", name}, {"联系电话", phone}, {"联系地址", "人民路1号"}};
    }
    // A customer written through the list's "新建".
    void addThroughList(Tkehu_list& list, QList<std::pair<QString, QString>> boxes) {
        onNextModal([boxes](QDialog* editor) {
            fill(editor, boxes);
            click(editor, "确定");
        });
        click(&list, "新建");
    }
    // Makes the named customer the current row through column 1. If the name is missing, the test
    // records a failure and goes on.
    void select(Tkehu_list& list, const QString& name) {
        GridModel* m = list.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->record(r).text("客户姓名") == name) {
                list.grid()->view()->setCurrentIndex(m->index(r, 1));
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }

    // Records messages for the whole test, and is also used to answer confirmations.
    MessageRecorder messages;
};

// Each press of OK with one more box still wrong must show the next message in order: no name, no
// address, no phone, an amount that is not a number, then month 13 in the birthday. The editor
// stays open and nothing is written until every box is valid.
TEST_P(CustomerWindows, NewCustomerChecksThenSavesWithItsStartingValues) {
    Tkehu_list list(db(), store->folder());
    list.show();
    onNextModal([this](QDialog* editor) {
        EXPECT_EQ(editor->findChild<QComboBox*>("信用等级")->currentText(), "中");
        click(editor, "确定");
        type(editor, "客户姓名", "张三");
        click(editor, "确定");
        type(editor, "联系地址", "人民路1号");
        click(editor, "确定");
        type(editor, "联系电话", "138 0013 8000");
        type(editor, "购物金额", "abc");
        click(editor, "确定");
        type(editor, "购物金额", "300");
        type(editor, "生日", "1985-13-01");
        click(editor, "确定");
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(messages.texts(), (QStringList{CustomerRecords::kNoName, CustomerRecords::kNoAddress,
                                                 CustomerRecords::kNoPhone, "购物金额必须是数字",
                                                 CustomerRecords::kBadBirthday}));
        EXPECT_EQ(countRows("客户资料"), 0);
        type(editor, "生日", "1985-06-09");
        click(editor, "确定");
        EXPECT_FALSE(editor->isVisible());  // a new customer closes the editor
    });
    click(&list, "新建");
    EXPECT_EQ(messages.last(), CustomerRecords::kSaved);
    // The phone keeps its spaces; checks such as the shared-phone search compare it loosely, but
    // the stored text is as typed.
    EXPECT_EQ(customers("联系电话"), QStringList{"138 0013 8000"});  // stored as typed
    // A new customer starts with zero counts and money, credit 中 and blacklist 否. The 300 typed as
    // the amount does not reach the row, and the birthday 1985-06-09 gives month 6 and day 9.
    EXPECT_EQ(customers("积分"), QStringList{"0"});
    EXPECT_EQ(customers("购物次数"), QStringList{"0"});
    EXPECT_EQ(customers("购物金额"), QStringList{"0"});
    EXPECT_EQ(customers("帐户余额"), QStringList{"0"});
    EXPECT_EQ(customers("信用等级"), QStringList{"中"});
    EXPECT_EQ(customers("黑名单"), QStringList{"否"});
    EXPECT_EQ(customers("生日月"), QStringList{"6"});
    EXPECT_EQ(customers("生日日"), QStringList{"9"});
    EXPECT_EQ(list.currentRecord().text("客户姓名"), "张三");

    // Cancel writes nothing; typed points of a new customer stay.
    onNextModal([](QDialog* editor) {
        fill(editor, basic("李四", "13900000000"));
        click(editor, "取消");
    });
    click(&list, "新建");
    addThroughList(list,
                   {{"客户姓名", "王五"}, {"联系电话", "13700000000"}, {"联系地址", "路"}, {"积分", "12"}});
    EXPECT_EQ(customers("客户姓名"), (QStringList{"张三", "王五"}));
    EXPECT_EQ(customers("积分"), (QStringList{"0", "12"}));
}

// Editing keeps the editor open after each OK. Clearing the birthday stores null with month and
// day 0, checking 黑名单 stores 是, and the name typed before Cancel is never written.
TEST_P(CustomerWindows, ModifyStaysOpenAndCancelKeepsWhatWasSaved) {
    Tkehu_list list(db(), store->folder());
    list.show();
    addThroughList(
        list,
        {{"客户姓名", "张三"}, {"联系电话", "13800138000"}, {"联系地址", "路"}, {"生日", "1980-02-03"}});
    select(list, "张三");
    onNextModal([this](QDialog* editor) {
        EXPECT_EQ(boxText(editor, "生日"), "1980-02-03");
        type(editor, "生日", "");
        editor->findChild<QCheckBox*>("黑名单")->setChecked(true);
        click(editor, "确定");
        EXPECT_TRUE(editor->isVisible());
        // Saved once more from the same editor: compared with the row as it now stands.
        type(editor, "客户备注", "老客户");
        click(editor, "确定");
        EXPECT_TRUE(editor->isVisible());
        type(editor, "客户姓名", "张三丰");
        click(editor, "取消");
    });
    click(&list, "修改");
    EXPECT_EQ(customers("客户姓名"), QStringList{"张三"});
    EXPECT_EQ(customers("客户备注"), QStringList{"老客户"});
    EXPECT_EQ(customers("黑名单"), QStringList{"是"});
    EXPECT_EQ(customers("生日"), QStringList{"<null>"});
    EXPECT_EQ(customers("生日月"), QStringList{"0"});
    EXPECT_EQ(customers("生日日"), QStringList{"0"});
}

TEST_P(CustomerWindows, EnglishStationCaptionsAndTheEnterKeyWalkThroughTheForm) {
    // The station language is set before the list is built, so the editor's captions come out in
    // English.
    signInState().station.insert(QStringLiteral("版本语言"), QStringLiteral("英语"));
    Tkehu_list list(db(), store->folder());
    list.show();
    onNextModal([](QDialog* editor) {
        QStringList labels;
        for (const QLabel* label : editor->findChildren<QLabel*>()) {
            labels << label->text();
        }
        for (const char* caption : {"Customer Name", "Phone", "Address"}) {
            EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
        }
        EXPECT_EQ(editor->findChild<QPushButton*>("确定")->text(), "Accept");
        EXPECT_EQ(editor->findChild<QPushButton*>("取消")->text(), "Cancel");

        // Where Enter in each box sends the focus: the form is filled from the keyboard, and only Enter
        // on the OK button writes.
        const QList<std::pair<const char*, const char*>> steps = {
            {"客户姓名", "客户单位"}, {"手工编码", "客户单位"}, {"客户单位", "身份证号"},
            {"QQ", "身份证号"},       {"客户备注", "身份证号"}, {"身份证号", "生日"},
            {"积分", "联系地址"},     {"购物金额", "联系地址"}, {"联系地址", "联系电话"},
            {"联系电话", "确定"}};
        // Each step focuses a box, presses Return and checks where the focus moved. Return in a
        // box only moves the focus and never saves, so the editor stays open.
        for (const auto& [from, to] : steps) {
            QWidget* box = editor->findChild<QWidget*>(QString::fromUtf8(from));
            ASSERT_NE(box, nullptr) << from;
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            ASSERT_NE(editor->focusWidget(), nullptr) << from;
            EXPECT_EQ(editor->focusWidget()->objectName(), QString::fromUtf8(to)) << from;
            EXPECT_TRUE(editor->isVisible()) << from;
        }
        click(editor, "取消");
    });
    click(&list, "新建");
    // Removes the language setting again, so other tests see the station as it was.
    signInState().station.remove(QStringLiteral("版本语言"));
    EXPECT_TRUE(customers("客户姓名").isEmpty());
}

// 138-0013-8000 and +86 138 0013 8000 count as the same phone. The first OK asks for confirmation,
// naming 张父, and the recorded "no" keeps the editor open.
TEST_P(CustomerWindows, SharedPhoneAsksFirstAndNoKeepsTheEditorOpen) {
    Tkehu_list list(db(), store->folder());
    list.show();
    addThroughList(list, basic("张父", "138-0013-8000"));
    messages.clear();
    messages.answerNext(false);
    onNextModal([this](QDialog* editor) {
        fill(editor, basic("张子", "+86 138 0013 8000"));
        click(editor, "确定");
        EXPECT_TRUE(editor->isVisible());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].kind, Messages::Kind::Confirm);
        EXPECT_TRUE(messages.last().contains("张父"));
        // With no answer queued, the confirmation counts as yes and the customer is saved.
        click(editor, "确定");  // the queue is empty now: OK
    });
    click(&list, "新建");
    EXPECT_EQ(customers("客户姓名"), (QStringList{"张父", "张子"}));
}

TEST_P(CustomerWindows, FurtherAddressesOnlyForASavedCustomer) {
    Tkehu_list list(db(), store->folder());
    list.show();
    onNextModal([this](QDialog* editor) {
        auto* pages = editor->findChild<QTabWidget*>();
        // For a customer not yet saved, the addresses page is refused: the tabs return to page 0
        // and kSaveFirst is shown.
        pages->setCurrentIndex(1);
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(messages.last(), CustomerRecords::kSaveFirst);
        fill(editor, basic("张三", "13800138000"));
        click(editor, "确定");
    });
    click(&list, "新建");
    // Pictures for a person to look at, when asked for.
    const QString shots = GetParam() == Engine::SQLite ? qEnvironmentVariable("LANZE_SHOTS") : QString();
    onNextModal([shots](QDialog* editor) {
        if (!shots.isEmpty()) {
            editor->grab().save(QDir(shots).filePath("customer-editor-basic.png"));
        }
        editor->findChild<QTabWidget*>()->setCurrentIndex(1);
        // Two addresses are added, then the first is selected and deleted, so only 父母家 remains in
        // 多个地址.
        for (const QString a : {"公司", "父母家"}) {
            type(editor, "新地址", a);
            click(editor, "新增");
        }
        if (!shots.isEmpty()) {
            editor->grab().save(QDir(shots).filePath("customer-editor-addresses.png"));
        }
        auto* grid = editor->findChild<DataGrid*>("多个地址");
        ASSERT_EQ(grid->model()->rowCount(), 2);
        grid->view()->setCurrentIndex(grid->model()->index(0, 1));
        click(editor, "删除");
        EXPECT_EQ(grid->model()->rowCount(), 1);
    });
    click(&list, "修改");
    EXPECT_EQ(column("select * from 多个地址", "客户地址"), QStringList{"父母家"});
    // The list's second grid follows the current customer.
    list.reload();
    EXPECT_EQ(list.addressGrid()->model()->rowCount(), 1);
    if (!shots.isEmpty()) {
        list.resize(1280, 720);
        list.grab().save(QDir(shots).filePath("customer-list.png"));
    }
}

TEST_P(CustomerWindows, DeleteAsksAndLeavesAddressesAndOrders) {
    Tkehu_list list(db(), store->folder());
    list.show();
    addThroughList(list, basic("张三", "13800000001"));
    addThroughList(list, basic("李四", "13800000002"));
    // Ordered by id, the first id is 张三's, so the extra address belongs to the customer about to
    // be deleted.
    const QString id = customers("id").first();
    Query::run(db(), QStringLiteral("insert into 多个地址 (客户编号,客户地址) values (%1,'公司')").arg(id));
    select(list, "张三");
    // The first "no" keeps both customers. The second delete has no queued answer and goes
    // through.
    messages.answerNext(false);
    click(&list, "删除");
    EXPECT_EQ(countRows("客户资料"), 2);
    select(list, "张三");
    click(&list, "删除");
    EXPECT_EQ(messages.last(), CustomerRecords::kConfirmDelete);
    EXPECT_EQ(customers("客户姓名"), QStringList{"李四"});
    // Deleting the customer leaves its row in 多个地址.
    EXPECT_EQ(countRows("多个地址"), 1);
}

TEST_P(CustomerWindows, EachPickModeHandsTheCustomerToItsAskerAndCloses) {
    Tkehu_list list(db(), store->folder());
    list.show();
    addThroughList(list, basic("张三", "13800000001"));
    // The same asker is passed as both pick targets. Choosing hides the list, so it is shown again
    // for each mode.
    for (const QString& mode :
         {CustomerPick::kDelivery, CustomerPick::kCall, CustomerPick::kDineIn, CustomerPick::kCounter,
          CustomerPick::kConsumptionQuery, CustomerPick::kPointsExchange}) {
        Asker asker;
        asker.show();
        list.pickFor(mode, &asker, &asker);
        list.show();
        select(list, "张三");
        list.chooseCurrent();
        EXPECT_EQ(asker.modes, QStringList{mode});
        EXPECT_EQ(asker.names, QStringList{"张三"});
        EXPECT_FALSE(list.isVisible());
        // After a hand-over the list leaves pick mode, so the next choice will not pick again.
        EXPECT_TRUE(list.pickMode().isEmpty());
    }
}

TEST_P(CustomerWindows, PickIntoAClosedAskerWritesNothingAndSaysSo) {
    Tkehu_list list(db(), store->folder());
    list.show();
    addThroughList(list, basic("张三", "13800000001"));
    {
        auto* asker = new Asker;
        asker->show();
        list.pickFor(CustomerPick::kCall, asker, asker);
        // Deleting the asker before choosing simulates a window freed when it closed; the list
        // must report kAskerGone and write nothing.
        delete asker;  // a call window freed when it closed
    }
    select(list, "张三");
    list.chooseCurrent();
    EXPECT_EQ(messages.last(), CustomerPick::kAskerGone);
    EXPECT_FALSE(list.isVisible());

    Asker hidden;
    hidden.show();
    list.show();
    list.pickFor(CustomerPick::kDineIn, &hidden, &hidden);
    // A window that was closed but still exists also counts as gone, and receives no customer.
    hidden.close();  // a long-lived window closed but kept
    select(list, "张三");
    list.chooseCurrent();
    EXPECT_TRUE(hidden.names.isEmpty());
    EXPECT_EQ(messages.last(), CustomerPick::kAskerGone);

    // Browse mode: a double click opens the editor instead.
    list.show();
    select(list, "张三");
    onNextModal([](QDialog* editor) { EXPECT_EQ(boxText(editor, "客户姓名"), "张三"); });
    list.chooseCurrent();
    EXPECT_TRUE(list.isVisible());
}

TEST_P(CustomerWindows, SearchBarTreeAndImportExportRights) {
    // One region and one customer type are added so that the tree has a child under each top-level
    // item.
    Query::run(db(), QStringLiteral("insert into 区域 (区域) values ('东区')"));
    Query::run(db(), QStringLiteral("insert into 客户类型 (客户类型) values ('金卡')"));
    Tkehu_list list(db(), store->folder());
    list.show();
    addThroughList(list, {{"客户姓名", "张三"}, {"联系电话", "138 0013 8000"}, {"联系地址", "东街"}});
    onNextModal([](QDialog* editor) {
        fill(editor, basic("李四", "13900000000"));
        editor->findChild<QComboBox*>("客户地区")->setEditText("东区");
        editor->findChild<QComboBox*>("客户类型")->setEditText("金卡");
        click(editor, "确定");
    });
    click(&list, "新建");
    ASSERT_EQ(list.grid()->model()->rowCount(), 2);

    list.findChild<QCheckBox*>("电话号码")->setChecked(true);
    // The phone search matches 138 0013 8000 when given 138-0013-8000, so only 张三 is shown.
    type(&list, "电话", "138-0013-8000");
    click(&list, "查询");
    ASSERT_EQ(list.grid()->model()->rowCount(), 1);
    EXPECT_EQ(list.currentRecord().text("客户姓名"), "张三");

    QTreeWidget* tree = list.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // Top-level item 0 holds regions and item 1 holds types. Clicking a child filters the grid by
    // it, and clicking the type header shows every customer again.
    list.treeClicked(tree->topLevelItem(0)->child(0));  // 东区
    ASSERT_EQ(list.grid()->model()->rowCount(), 1);
    EXPECT_EQ(list.currentRecord().text("客户姓名"), "李四");
    list.treeClicked(tree->topLevelItem(1)->child(0));  // 金卡
    EXPECT_EQ(list.grid()->model()->rowCount(), 1);
    list.treeClicked(tree->topLevelItem(1));
    EXPECT_EQ(list.grid()->model()->rowCount(), 2);

    // Import and export belong to administrators.
    EXPECT_TRUE(list.findChild<QPushButton*>("导出至excel文件")->isEnabled());
    signInState().operatorRole = QStringLiteral("操作员");
    // Hiding and showing the list again re-reads the role, which disables import and export for
    // 操作员.
    list.hide();
    list.show();
    EXPECT_FALSE(list.findChild<QPushButton*>("导出至excel文件")->isEnabled());
    EXPECT_FALSE(list.findChild<QPushButton*>("excel文件成批导入")->isEnabled());
}

TEST_P(CustomerWindows, TheTreeListsRegionsAndTypesInPinyinOrder) {
    for (const char* region : {"东城区", "丰台区", "朝阳区"}) {
        Query(db(), QStringLiteral("insert into 区域 (区域) values (:r)"))
            .bindText("r", QString::fromUtf8(region))
            .exec();
    }
    for (const char* type : {"会员客户", "普通客户", "协议单位"}) {
        Query(db(), QStringLiteral("insert into 客户类型 (客户类型) values (:t)"))
            .bindText("t", QString::fromUtf8(type))
            .exec();
    }
    Tkehu_list list(db(), store->folder());
    list.show();
    auto children = [&](int top) {
        QStringList out;
        for (int i = 0; i < list.tree()->topLevelItem(top)->childCount(); ++i) {
            out << list.tree()->topLevelItem(top)->child(i)->text(0);
        }
        return out;
    };
    // Children are sorted by pinyin: 朝阳 (chao) before 东城 (dong) before 丰台 (feng), and 会员 (hui), 普通
    // (pu), 协议 (xie).
    EXPECT_EQ(children(0), (QStringList{"朝阳区", "东城区", "丰台区"}));
    EXPECT_EQ(children(1), (QStringList{"会员客户", "普通客户", "协议单位"}));
}

TEST_P(CustomerWindows, ExportWritesTheListAsShownAndImportBringsCustomersBack) {
    Tkehu_list list(db(), store->folder());
    list.show();
    addThroughList(list, basic("张三", "013800000001"));
    addThroughList(list, basic("李四", "13800000002"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("客户资料.xlsx"));
    // Both the save and the open chooser return the same file, so the import reads back exactly
    // what was exported.
    list.setSheetPathChooser([&](bool save) { return save ? file : file; });
    QString opened;
    // The opener returns false, as when no spreadsheet program is present. The list must then say
    // so and give the file's native path.
    list.setSheetOpener([&](const QString& path) {
        opened = path;
        return false;  // no spreadsheet program on this desktop
    });

    // Searched down to one customer, the export holds that one.
    list.findChild<QCheckBox*>("电话号码")->setChecked(true);
    // 0138-0000-0001 matches 013800000001 alone, and the export must hold only the rows the search
    // left shown.
    type(&list, "电话", "0138-0000-0001");
    click(&list, "查询");
    MessageRecorder messages;
    click(&list, "导出至excel文件");
    EXPECT_EQ(opened, QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(messages.last().startsWith(CustomerExport::kNoSpreadsheetProgram))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
    const SheetReading sheet = SheetReader::read(file);
    ASSERT_TRUE(sheet.ok()) << sheet.error.toStdString();
    QStringList names;
    QStringList phones;
    for (const QStringList& row : sheet.rows) {
        names << row.value(CustomerExport::columns().indexOf(QStringLiteral("客户姓名")));
        phones << row.value(CustomerExport::columns().indexOf(QStringLiteral("联系电话")));
    }
    EXPECT_TRUE(names.contains(QStringLiteral("张三")));
    EXPECT_FALSE(names.contains(QStringLiteral("李四")));
    // A phone with a leading zero stays text.
    EXPECT_TRUE(phones.contains(QStringLiteral("013800000001"))) << phones.join(',').toStdString();

    // Imported back into the store: a second 张三, and the list shows every customer again.
    messages.clear();
    // Import shows kNotice first. It adds customers without merging, so a second 张三 appears and
    // the grid reloads to show all three.
    click(&list, "excel文件成批导入");
    ASSERT_GE(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown().first().text, CustomerImport::kNotice);
    EXPECT_EQ(customers("客户姓名"), (QStringList{"张三", "李四", "张三"}));
    EXPECT_EQ(list.grid()->model()->rowCount(), 3);

    // Other operators may do neither, even when the command is reached.
    signInState().operatorRole = QStringLiteral("操作员");
    messages.clear();
    list.exportCustomers();
    list.importCustomers();
    EXPECT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].kind, Messages::Kind::Warning);
    EXPECT_EQ(customers("客户姓名").size(), 3);
}

TEST_P(CustomerWindows, TheMainWindowOpensTheListForBrowsingWithTheLongLivedEditor) {
    WindowRegistry windows;
    // The registry builds the known windows; the list comes from it and not from a local instance.
    registerKnownWindows(windows, db());
    auto* list = windows.window<Tkehu_list>("Tkehu_list");
    ASSERT_NE(list, nullptr);
    Asker asker;
    asker.show();
    list->pickFor(CustomerPick::kDineIn, &asker, &asker);
    // Clearing the preset search through the PresetSearchClearing interface also drops the pick
    // mode, so the list browses instead of handing customers to the asker.
    windows.window<PresetSearchClearing>("Tkehu_list")->clearPresetSearch();
    EXPECT_TRUE(list->pickMode().isEmpty());
    list->show();
    onNextModal([&windows](QDialog* editor) {
        // The editor opened from the list is the registry's own Tkehu_add, the one kept for the
        // window's lifetime.
        EXPECT_EQ(editor, windows.window("Tkehu_add"));
        fill(editor, basic("张三", "13800000001"));
        click(editor, "确定");
    });
    click(list, "新建");
    EXPECT_EQ(customers("客户姓名"), QStringList{"张三"});
    // A double click now edits instead of picking.
    onNextModal([](QDialog* editor) { click(editor, "取消"); });
    // With no pick mode set, choosing opens the editor, and the asker receives nothing.
    list->chooseCurrent();
    EXPECT_TRUE(asker.names.isEmpty());
}

INSTANTIATE_ENGINES(CustomerWindows);

}  // namespace
