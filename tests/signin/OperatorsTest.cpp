/*
 * Exercises Operators and PasswordChange directly against the store, with no windows. Each test
 * checks both the returned outcome or message and the row left in 登陆, read back by user name
 * through column or counted through count. Edits go through edit, which passes the fixture's
 * signedIn state so update can carry a rename of the signed-in operator into it. signedIn starts
 * as admin, and tests change it where another operator must be signed in.
 */
#include <gtest/gtest.h>

#include "app/SignInState.h"
#include "core/db/Query.h"
#include "core/types/PasswordDigest.h"
#include "signin/Operators.h"
#include "signin/SignIn.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using lanze::test::TestStore;

class OperatorsData : public lanze::test::StoreTest {
  protected:
    // Builds a fresh Operators over the current store on each call; tests keep no instance.
    Operators ops() { return Operators(db()); }
    // Edits as the signed-in operator does in the editor.
    Operators::Outcome edit(qint64 id, const QString& user, const QString& password, const QString& repeat,
                            const QString& role) {
        return ops().update(id, user, password, repeat, role, signedIn);
    }
    // Counts every operator row; the seeded store holds a single one.
    qint64 count() {
        Query q(db(), QStringLiteral("select count(*) as cc from 登陆"));
        q.first();
        return q.integer(QStringLiteral("cc"));
    }
    QString column(const QString& user, const QString& name) {
        Query q(db(), QStringLiteral("select * from 登陆 where 用户=:u"));
        q.bindText(QStringLiteral("u"), user);
        return q.first() ? q.text(name) : QStringLiteral("<none>");
    }

    // Only the name is set; update reads it and may rewrite it on a rename.
    SignInState signedIn{.operatorName = QStringLiteral("admin")};
};

TEST_P(OperatorsData, NewOperatorChecksComeInOrderAndWriteNothing) {
    struct Case {
        const char* user;
        const char* password;
        const char* repeat;
        const char* role;
        QString message;
    } cases[] = {
        {"", "", "x", "", Operators::kEnterUser},
        {"li", "", "x", "", Operators::kEnterPassword},
        {"li", "a", "b", "", Operators::kPasswordsDiffer},
        {"li", "a", "a", "", Operators::kChooseRole},
        {"admin", "a", "a", "操作员", Operators::kUserExists},
    };
    // Each case passes every check before its own, so the messages show the order: user, password,
    // repeat, role, then uniqueness.
    for (const auto& c : cases) {
        const auto outcome = ops().add(QString::fromUtf8(c.user), QString::fromUtf8(c.password),
                                       QString::fromUtf8(c.repeat), QString::fromUtf8(c.role));
        EXPECT_EQ(outcome.message, c.message) << c.user << "/" << c.password;
    }
    // All five cases were refused, so admin is still the only row.
    EXPECT_EQ(count(), 1);
}

TEST_P(OperatorsData, ANewOperatorSignsInWithEveryPermissionRefused) {
    ASSERT_TRUE(ops()
                    .add(QStringLiteral("小李"), QStringLiteral("密码1"), QStringLiteral("密码1"),
                         QStringLiteral("操作员"))
                    .done());
    // The password is stored as its digest.
    EXPECT_EQ(column(QStringLiteral("小李"), QStringLiteral("密码")),
              passwordDigest(QStringLiteral("密码1")));
    const auto op = SignIn::verify(db(), QStringLiteral("小李"), QStringLiteral("密码1"));
    ASSERT_TRUE(op);
    // Every rights group of a new operator is 31 zeros, so no entry of the permission table is
    // granted.
    for (const QString& rights : op->rights) {
        EXPECT_EQ(rights, QString(31, QLatin1Char('0')));
    }
    for (const auto& e : Permissions::table()) {
        EXPECT_FALSE(Permissions::granted(op->rights, e.permission)) << e.name.toStdString();
    }
}

TEST_P(OperatorsData, SavingAGroupWritesExactlyItsCharacters) {
    ops().add(QStringLiteral("li"), QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("操作员"));
    // One flag per item in group 2, with only index 1 set.
    QList<bool> ticked(11, false);
    ticked[1] = true;  // 派工
    ops().saveGroupRights(QStringLiteral("li"), 2, ticked);
    // Exactly 11 characters are written, '0' or '1' per flag, and another group's column keeps its
    // 31 zeros.
    EXPECT_EQ(column(QStringLiteral("li"), QStringLiteral("Right2")), QStringLiteral("01000000000"));
    EXPECT_EQ(column(QStringLiteral("li"), QStringLiteral("Right1")), QString(31, QLatin1Char('0')));
    EXPECT_EQ(ops().groupRights(QStringLiteral("li"), 2), QStringLiteral("01000000000"));
    // An unknown operator gives no value at all rather than an empty string.
    EXPECT_FALSE(ops().groupRights(QStringLiteral("gone"), 2));
}

TEST_P(OperatorsData, EditingNeedsThePasswordAgainAndKeepsNamesUnique) {
    ops().add(QStringLiteral("li"), QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("操作员"));
    ops().add(QStringLiteral("wang"), QStringLiteral("w"), QStringLiteral("w"), QStringLiteral("操作员"));
    const qint64 li = ops().byName(QStringLiteral("li"))->id;

    // Only the role changes, but the password box is empty.
    EXPECT_EQ(edit(li, QStringLiteral("li"), {}, {}, QStringLiteral("管理员")).message,
              Operators::kEnterPassword);
    // The checks run in the same order as for a new operator: a mismatch, then a missing role,
    // then a name taken by another row.
    EXPECT_EQ(
        edit(li, QStringLiteral("li"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("管理员"))
            .message,
        Operators::kPasswordsDiffer);
    EXPECT_EQ(edit(li, QStringLiteral("li"), QStringLiteral("a"), QStringLiteral("a"), {}).message,
              Operators::kChooseRole);
    // Two rows under one name would both be reached by every statement that names an operator.
    EXPECT_EQ(
        edit(li, QStringLiteral("wang"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("操作员"))
            .message,
        Operators::kUserExists);
    // None of the refused edits touched li's row.
    EXPECT_EQ(column(QStringLiteral("li"), QStringLiteral("权限")), QStringLiteral("操作员"));

    // One accepted edit changes name, role and password together, and the old password no longer
    // works.
    EXPECT_TRUE(edit(li, QStringLiteral("小李"), QStringLiteral("new"), QStringLiteral("new"),
                     QStringLiteral("管理员"))
                    .done());
    EXPECT_EQ(column(QStringLiteral("小李"), QStringLiteral("权限")), QStringLiteral("管理员"));
    EXPECT_TRUE(SignIn::verify(db(), QStringLiteral("小李"), QStringLiteral("new")));
    EXPECT_FALSE(SignIn::verify(db(), QStringLiteral("小李"), QStringLiteral("old")));
    // Someone else's new name leaves the signed-in operator as they were.
    EXPECT_EQ(signedIn.operatorName, QStringLiteral("admin"));

    // The built-in account keeps its name whatever is typed.
    const qint64 admin = ops().byName(QStringLiteral("admin"))->id;
    // The password is still saved, as verify under the old name with the new password confirms.
    EXPECT_TRUE(edit(admin, QStringLiteral("boss"), QStringLiteral("x"), QStringLiteral("x"),
                     QStringLiteral("管理员"))
                    .done());
    EXPECT_TRUE(SignIn::verify(db(), QStringLiteral("admin"), QStringLiteral("x")));
}

TEST_P(OperatorsData, RenamingOneselfMovesTheSignedInNameAlong) {
    ops().add(QStringLiteral("li"), QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("操作员"));
    ops().add(QStringLiteral("wang"), QStringLiteral("w"), QStringLiteral("w"), QStringLiteral("操作员"));
    const qint64 li = ops().byName(QStringLiteral("li"))->id;
    signedIn.operatorName = QStringLiteral("li");

    // A refused rename keeps the name.
    EXPECT_EQ(
        edit(li, QStringLiteral("wang"), QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("操作员"))
            .message,
        Operators::kUserExists);
    // A refused edit never reaches the rename step, so signedIn is untouched.
    EXPECT_EQ(signedIn.operatorName, QStringLiteral("li"));

    ASSERT_TRUE(
        edit(li, QStringLiteral("小李"), QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("操作员"))
            .done());
    EXPECT_EQ(signedIn.operatorName, QStringLiteral("小李"));
    // reloadRights finds the row under the new name, so the state stays usable after the rename.
    EXPECT_TRUE(SignIn::reloadRights(db(), signedIn));

    // The built-in account keeps its name, and so does whoever is signed in under it.
    signedIn.operatorName = QStringLiteral("admin");
    ASSERT_TRUE(edit(ops().byName(QStringLiteral("admin"))->id, QStringLiteral("boss"), QStringLiteral("x"),
                     QStringLiteral("x"), QStringLiteral("管理员"))
                    .done());
    EXPECT_EQ(signedIn.operatorName, QStringLiteral("admin"));
}

TEST_P(OperatorsData, NobodyDeletesThemselvesButAnotherAdministratorGoes) {
    ops().add(QStringLiteral("boss"), QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("管理员"));
    // removalRefusal is static and compares the two names only, with no store access.
    EXPECT_EQ(Operators::removalRefusal(QStringLiteral("admin"), QStringLiteral("admin")),
              Operators::kNotSelf);
    // remove returns false when refused.
    EXPECT_FALSE(ops().remove(QStringLiteral("admin"), QStringLiteral("admin")));
    EXPECT_TRUE(ops().remove(QStringLiteral("boss"), QStringLiteral("admin")));
    // Removing a name that is already gone also returns false.
    EXPECT_FALSE(ops().remove(QStringLiteral("boss"), QStringLiteral("admin")));
    EXPECT_EQ(ops().userNames(), QStringList{QStringLiteral("admin")});
}

TEST_P(OperatorsData, ChangingTheOwnPasswordChecksTheOldOneAndStoresADigest) {
    using PC = PasswordChange;
    struct Case {
        const char* old;
        const char* fresh;
        const char* repeat;
        QString message;
    } refused[] = {
        {"123456", "", "", PC::kEmptyNew},
        {"123456", "abc", "abd", PC::kDiffer},
        {"12345", "abc", "abc", PC::kWrongOld},
    };
    // Each refusal names one fault: an empty new password even with the right old one, a
    // mismatched repeat, then a wrong old password with a matching pair.
    for (const auto& c : refused) {
        EXPECT_EQ(PC::changeOperator(db(), QStringLiteral("admin"), QString::fromUtf8(c.old),
                                     QString::fromUtf8(c.fresh), QString::fromUtf8(c.repeat)),
                  c.message);
    }
    // The refusals left the stored digest of 123456 in place.
    EXPECT_EQ(column(QStringLiteral("admin"), QStringLiteral("密码")),
              passwordDigest(QStringLiteral("123456")));
    EXPECT_EQ(PC::changeOperator(db(), QStringLiteral("admin"), QStringLiteral("123456"),
                                 QStringLiteral("abc"), QStringLiteral("abc")),
              PC::kChanged);
    EXPECT_EQ(column(QStringLiteral("admin"), QStringLiteral("密码")), passwordDigest(QStringLiteral("abc")));
}

TEST_P(OperatorsData, TheInitialisationPasswordIsKeptAsTyped) {
    using PC = PasswordChange;
    // The old value is checked against the stored 初始化密码 row.
    EXPECT_EQ(
        PC::changeInitialisation(db(), QStringLiteral("000000"), QStringLiteral("9"), QStringLiteral("9")),
        PC::kWrongOld);
    EXPECT_EQ(
        PC::changeInitialisation(db(), QStringLiteral("450618"), QStringLiteral("9"), QStringLiteral("8")),
        PC::kDiffer);
    // The new value may be any text and is stored exactly as typed, not as a digest.
    EXPECT_EQ(PC::changeInitialisation(db(), QStringLiteral("450618"), QStringLiteral("新密码9"),
                                       QStringLiteral("新密码9")),
              PC::kChanged);
    Query q(db(), QStringLiteral("select * from 初始化密码"));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(QStringLiteral("初始化密码")), QStringLiteral("新密码9"));
    // The change replaces the single row rather than adding one.
    EXPECT_FALSE(q.next());
}

// Instantiates the OperatorsData tests, which otherwise would not run.
INSTANTIATE_ENGINES(OperatorsData);
