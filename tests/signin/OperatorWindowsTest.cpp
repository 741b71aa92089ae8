/*
 * Drives the operator-management windows through their widgets and checks both what they show and
 * what reaches the 登陆 table and the sign-in state. Widgets are found by object name and operated
 * with the click and type helpers. column reads a row back, so each step can be checked against
 * storage. Every fixture test starts signed in as admin, unless the test signs in someone else.
 * Tests that open the list from Tmain queue their widget work on a zero-delay timer, because
 * openOperatorList returns only after the list has been closed.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "board/ui/Tmain.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/types/PasswordDigest.h"
#include "signin/Operators.h"
#include "signin/SignIn.h"
#include "signin/ui/TFchushihua_mima_xiugai.h"
#include "signin/ui/Tcaozuoyuan_add.h"
#include "signin/ui/Tcaozuoyuan_list.h"
#include "signin/ui/Txiugai_mima.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using lanze::test::TestStore;
using Place = Command::Place;

namespace {
// Finds the first top-level row whose text is user, or, when a group is given, that row's child
// whose text is group. A matching user without that group lets the search go on to later rows, and
// finding nothing gives nullptr.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& user, const QString& group = QString()) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        if (top->text(0) != user) {
            continue;
        }
        if (group.isEmpty()) {
            return top;
        }
        for (int c = 0; c < top->childCount(); ++c) {
            if (top->child(c)->text(0) == group) {
                return top->child(c);
            }
        }
    }
    return nullptr;
}

// A fatal assertion in a void helper ends only this helper, not the calling test, so a missing
// button is reported, the click is skipped, and the test goes on.
void click(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(QString::fromUtf8(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// Sets the whole text in one step, with no key events; a missing field is reported as in click,
// and the test continues.
void type(QWidget* window, const char* field, const QString& text) {
    auto* e = window->findChild<QLineEdit*>(QString::fromUtf8(field));
    ASSERT_NE(e, nullptr) << field;
    e->setText(text);
}
}  // namespace

// Each test gets a store from StoreTest and a recorder of the messages the windows show; the store
// is expected to hold admin with password 123456.
class OperatorWindows : public lanze::test::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A skipped base setup leaves no store, so signing in is not attempted.
        if (IsSkipped()) {
            return;
        }
        // The state is reset first, so nothing from an earlier test's sign-in carries over into
        // this one.
        signInState() = SignInState{};
        auto admin = SignIn::verify(db(), QStringLiteral("admin"), QStringLiteral("123456"));
        ASSERT_TRUE(admin);
        SignIn::fillOperator(*admin, signInState());
    }
    QString column(const QString& user, const QString& name) {
        Query q(db(), QStringLiteral("select * from 登陆 where 用户=:u"));
        q.bindText(QStringLiteral("u"), user);
        return q.first() ? q.text(name) : QStringLiteral("<none>");
    }

    // Tests read what the windows showed through last() and texts(), and answerNext scripts the
    // reply to the next yes/no question.
    MessageRecorder messages;
};

TEST_P(OperatorWindows, TheListSavesEveryTickAndGuardsDeletion) {
    Operators(db()).add(QStringLiteral("li"), QStringLiteral("p"), QStringLiteral("p"),
                        QStringLiteral("操作员"));
    Tcaozuoyuan_list list(db());
    list.show();
    auto* tree = list.findChild<QTreeWidget*>(QStringLiteral("tree"));
    auto* checks = list.findChild<QListWidget*>(QStringLiteral("checkList"));
    // Two top-level rows, admin and li, each with five group rows beneath it.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    ASSERT_EQ(node(tree, QStringLiteral("li"))->childCount(), 5);

    // Selecting a group row fills checkList with that group's rights; this group has 11 of them.
    tree->setCurrentItem(node(tree, QStringLiteral("li"), QStringLiteral("2. 业务管理")));
    ASSERT_EQ(checks->count(), 11);
    EXPECT_EQ(checks->item(1)->text(), QStringLiteral("派工"));
    EXPECT_EQ(checks->item(1)->checkState(), Qt::Unchecked);
    // Ticking alone saves: Right2 becomes one character per item, with '1' only at position 1,
    // while Right3 keeps its 31 zeros.
    checks->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(column(QStringLiteral("li"), QStringLiteral("Right2")), QStringLiteral("01000000000"));
    EXPECT_EQ(column(QStringLiteral("li"), QStringLiteral("Right3")), QString(31, QLatin1Char('0')));

    // Choosing the group again shows what was saved.
    tree->setCurrentItem(node(tree, QStringLiteral("admin"), QStringLiteral("5. 帮助")));
    // Another operator's group replaces the whole list, here with two items.
    EXPECT_EQ(checks->count(), 2);
    tree->setCurrentItem(node(tree, QStringLiteral("li"), QStringLiteral("2. 业务管理")));
    EXPECT_EQ(checks->item(1)->checkState(), Qt::Checked);

    // The current row is still li's group row, which is not an operator, so 修改 answers
    // kChooseOperator.
    click(&list, "修改");
    EXPECT_EQ(messages.last(), Operators::kChooseOperator);

    // Deleting the signed-in operator is refused before any question, and the row is kept.
    tree->setCurrentItem(node(tree, QStringLiteral("admin")));
    click(&list, "删除");
    EXPECT_EQ(messages.last(), Operators::kNotSelf);
    EXPECT_EQ(column(QStringLiteral("admin"), QStringLiteral("权限")), QStringLiteral("管理员"));

    tree->setCurrentItem(node(tree, QStringLiteral("li")));
    // The first confirmation is declined, so li stays; the second click, with no scripted answer,
    // goes through and removes both the row and its tree item.
    messages.answerNext(false);
    click(&list, "删除");
    EXPECT_EQ(messages.last(), Operators::kConfirmDelete);
    EXPECT_EQ(column(QStringLiteral("li"), QStringLiteral("权限")), QStringLiteral("操作员"));
    click(&list, "删除");
    EXPECT_EQ(column(QStringLiteral("li"), QStringLiteral("权限")), QStringLiteral("<none>"));
    EXPECT_EQ(tree->topLevelItemCount(), 1);
}

TEST_P(OperatorWindows, TheEditorInEditModeWantsThePasswordAndKeepsTheAdminName) {
    Tcaozuoyuan_add editor(db(), Operators(db()).byName(QStringLiteral("admin"))->id);
    editor.show();
    auto* user = editor.findChild<QLineEdit*>(QStringLiteral("用户"));
    EXPECT_EQ(user->text(), QStringLiteral("admin"));
    // In edit mode, admin's name can't be typed over.
    EXPECT_TRUE(user->isReadOnly());
    // An empty password is refused with that single message and the editor stays open, even though
    // nothing else changed.
    click(&editor, "确定");
    EXPECT_EQ(messages.texts(), QStringList{Operators::kEnterPassword});
    EXPECT_TRUE(editor.isVisible());

    // With both boxes matching, the edit is saved and the editor hides; the stored password is the
    // digest, not the typed text.
    type(&editor, "密码", QStringLiteral("secret"));
    type(&editor, "重复密码", QStringLiteral("secret"));
    click(&editor, "确定");
    EXPECT_EQ(messages.last(), Operators::kEdited);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(column(QStringLiteral("admin"), QStringLiteral("密码")),
              passwordDigest(QStringLiteral("secret")));
}

TEST_P(OperatorWindows, ChangePasswordDialogs) {
    Txiugai_mima own(db());
    own.show();
    type(&own, "原始密码", QStringLiteral("123456"));
    type(&own, "新密码", QStringLiteral("abc"));
    type(&own, "密码验证", QStringLiteral("abd"));
    click(&own, "确定");
    EXPECT_EQ(messages.last(), PasswordChange::kDiffer);
    // After a mismatch the dialog stays usable, and fixing only the repeat box is enough.
    type(&own, "密码验证", QStringLiteral("abc"));
    click(&own, "确定");
    EXPECT_EQ(messages.last(), PasswordChange::kChanged);
    EXPECT_FALSE(own.isVisible());
    EXPECT_TRUE(SignIn::verify(db(), QStringLiteral("admin"), QStringLiteral("abc")));
    // Showing the dialog again starts with empty boxes.
    own.show();
    EXPECT_TRUE(own.findChild<QLineEdit*>(QStringLiteral("原始密码"))->text().isEmpty());

    // This dialog checks against and writes the 初始化密码 table, where the value is kept as typed
    // rather than as a digest.
    TFchushihua_mima_xiugai init(db());
    init.show();
    type(&init, "原始密码", QStringLiteral("450618"));
    type(&init, "新密码", QStringLiteral("777777"));
    type(&init, "密码验证", QStringLiteral("777777"));
    click(&init, "确定");
    EXPECT_EQ(messages.last(), PasswordChange::kChanged);
    Query q(db(), QStringLiteral("select * from 初始化密码"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("初始化密码")), QStringLiteral("777777"));
}

TEST_P(OperatorWindows, ClosingTheListAppliesOnesOwnRightsAtOnce) {
    WindowRegistry windows;
    registerKnownWindows(windows, db());
    auto* main = windows.window<Tmain>(QStringLiteral("Tmain"));
    windows.setParentWindow(main);
    // Rights are applied once up front, so the menu item starts enabled for admin.
    main->applyRights();
    auto settings = main->commands({Place::MenuItem, QStringLiteral("系统设置")});
    ASSERT_TRUE(settings.first()->property("enabled").toBool());

    // While the list is open: take 系统设置 away from oneself, then close the list.
    QTimer::singleShot(0, [&] {
        // This runs from within openOperatorList, with the list already open, and looks the list
        // up by name in the registry.
        auto* list = windows.window<Tcaozuoyuan_list>(QStringLiteral("Tcaozuoyuan_list"));
        auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("tree"));
        tree->setCurrentItem(node(tree, QStringLiteral("admin"), QStringLiteral("4. 系统设置")));
        list->findChild<QListWidget*>(QStringLiteral("checkList"))->item(0)->setCheckState(Qt::Unchecked);
        click(list, "退出");
    });
    // Returns only after 退出. rights[3] then holds group 4: '0' for the unticked first item and '1'
    // for the other five. The menu item and button it governs are disabled without signing in
    // again.
    main->openOperatorList();
    EXPECT_EQ(signInState().rights[3], QStringLiteral("011111"));
    EXPECT_FALSE(settings.first()->property("enabled").toBool());
    EXPECT_FALSE(main->commands({Place::Button, QStringLiteral("系统功能设置")})
                     .first()
                     ->property("enabled")
                     .toBool());

    // Without 权限管理 the command does nothing, even when triggered directly.
    signInState().rights[3] = QStringLiteral("000000");
    // With all of group 4 refused, the command returns without showing the list. No event loop
    // runs until processEvents below fires the timer, which finds the list hidden.
    bool opened = false;
    QTimer::singleShot(
        0, [&] { opened = windows.window<QWidget>(QStringLiteral("Tcaozuoyuan_list"))->isVisible(); });
    main->openOperatorList();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_P(OperatorWindows, AnOperatorWhoRenamesThemselvesKeepsTheirRightsAndPassword) {
    Operators(db()).add(QStringLiteral("li"), QStringLiteral("p"), QStringLiteral("p"),
                        QStringLiteral("管理员"));
    // li gets role 管理员 and all six group-4 characters set, so the list can be opened as li.
    Query::run(db(), QStringLiteral("update 登陆 set right4='111111' where 用户='li'"));
    // li becomes the signed-in operator before Tmain is built.
    SignIn::fillOperator(*SignIn::find(db(), QStringLiteral("li")), signInState());
    WindowRegistry windows;
    registerKnownWindows(windows, db());
    auto* main = windows.window<Tmain>(QStringLiteral("Tmain"));
    windows.setParentWindow(main);
    main->applyRights();

    // In the list: 修改 on oneself, a new name in the editor, then 退出.
    QTimer::singleShot(0, [&] {
        auto* list = windows.window<Tcaozuoyuan_list>(QStringLiteral("Tcaozuoyuan_list"));
        auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("tree"));
        tree->setCurrentItem(node(tree, QStringLiteral("li")));
        // Queued before 修改 is clicked, so it fires while the editor runs modally and finds it as
        // the active modal widget.
        QTimer::singleShot(0, [] {
            auto* editor = qobject_cast<Tcaozuoyuan_add*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            type(editor, "用户", QStringLiteral("小李"));
            type(editor, "密码", QStringLiteral("p"));
            type(editor, "重复密码", QStringLiteral("p"));
            click(editor, "确定");
        });
        // 修改 returns once the editor closes; 退出 then closes the list.
        click(list, "修改");
        click(list, "退出");
    });
    // Saving a rename of oneself updates the sign-in state's name as well.
    main->openOperatorList();
    EXPECT_EQ(messages.last(), Operators::kEdited);
    EXPECT_EQ(signInState().operatorName, QStringLiteral("小李"));

    // The list again, under the new name: one's own rights still apply at once, and oneself is still
    // not to be deleted.
    QTimer::singleShot(0, [&] {
        auto* list = windows.window<Tcaozuoyuan_list>(QStringLiteral("Tcaozuoyuan_list"));
        auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("tree"));
        tree->setCurrentItem(node(tree, QStringLiteral("小李")));
        messages.answerNext(false);  // were it asked, the operator would keep themselves
        click(list, "删除");
        // Unticking group 4's first item under the new name must still reach the live rights,
        // which shows the list still treats 小李 as oneself.
        tree->setCurrentItem(node(tree, QStringLiteral("小李"), QStringLiteral("4. 系统设置")));
        auto* checks = list->findChild<QListWidget*>(QStringLiteral("checkList"));
        // Guards so an empty list fails the test instead of reaching for a missing item.
        if (checks->count() > 0) {
            checks->item(0)->setCheckState(Qt::Unchecked);
        } else {
            ADD_FAILURE() << "no rights shown for 小李";
        }
        click(list, "退出");
    });
    main->openOperatorList();
    // Deletion under the new name is refused as deleting oneself, and the row keeps its role.
    EXPECT_TRUE(messages.texts().contains(Operators::kNotSelf));
    EXPECT_EQ(column(QStringLiteral("小李"), QStringLiteral("权限")), QStringLiteral("管理员"));
    EXPECT_EQ(signInState().rights[3], QStringLiteral("011111"));
    EXPECT_FALSE(
        main->commands({Place::MenuItem, QStringLiteral("系统设置")}).first()->property("enabled").toBool());

    // 修改密码 finds the operator by the new name.
    Txiugai_mima own(db());
    // Signed in as 小李, the dialog must find the renamed row to check the old password p.
    own.show();
    type(&own, "原始密码", QStringLiteral("p"));
    type(&own, "新密码", QStringLiteral("q"));
    type(&own, "密码验证", QStringLiteral("q"));
    click(&own, "确定");
    EXPECT_EQ(messages.last(), PasswordChange::kChanged);
    EXPECT_TRUE(SignIn::verify(db(), QStringLiteral("小李"), QStringLiteral("q")));
}

// TEST_P tests run only once instantiated; this line instantiates OperatorWindows.
INSTANTIATE_ENGINES(OperatorWindows);

// A plain test on a SQLite store without signing in; it needs only Tmain's commands.
TEST(TmainShell, CarriesEveryCommandThePermissionsGovern) {
    auto store = std::make_unique<TestStore>(Engine::SQLite);
    WindowRegistry windows;
    Tmain main(store->db(), windows);
    // Every command the permission table governs must appear in the main window at least once, or
    // withdrawing that right would disable nothing.
    for (const Command& c : Permissions::governedCommands()) {
        EXPECT_FALSE(main.commands(c).isEmpty()) << c.caption.toStdString();
    }
}
