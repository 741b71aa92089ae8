/*
 * Keeps operator accounts in the 登陆 table: listing them, looking them up by id and by name, adding
 * and editing them with shared input checks, removing them and storing their per-group rights
 * strings. It also changes an operator's password and the initialisation password. add and update
 * run their name check and their write inside one Transaction, and any return before t.commit()
 * leaves it uncommitted. Operator passwords are stored and compared as passwordDigest values.
 */
#include "signin/Operators.h"

#include "app/SignInState.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/store/StoreCreator.h"
#include "core/types/PasswordDigest.h"

namespace lanze {

namespace {
// Builds the record in the order id, user, role.
Operators::Record readRecord(const Query& q) {
    return {q.integer(QStringLiteral("id")), q.text(QStringLiteral("用户")), q.text(QStringLiteral("权限"))};
}
}  // namespace

QStringList Operators::userNames() {
    // Names come in id order.
    Query q(db_, QStringLiteral("select * from 登陆 order by id"));
    q.exec();
    QStringList names;
    while (q.next()) {
        names << q.text(QStringLiteral("用户"));
    }
    return names;
}

std::optional<Operators::Record> Operators::byId(qint64 id) {
    Query q(db_, QStringLiteral("select * from 登陆 where id=:id"));
    q.bindInteger(QStringLiteral("id"), id);
    // first() moves to the first matching row; with no row the result is nullopt.
    return q.first() ? std::optional<Record>(readRecord(q)) : std::nullopt;
}

std::optional<Operators::Record> Operators::byName(const QString& user) {
    Query q(db_, QStringLiteral("select * from 登陆 where 用户=:用户"));
    q.bindText(QStringLiteral("用户"), user);
    return q.first() ? std::optional<Record>(readRecord(q)) : std::nullopt;
}

// The editor's checks, in the order the operator meets them; the same for a new and an edited operator.
Operators::Outcome Operators::checkEntry(const QString& user, const QString& password, const QString& repeat,
                                         const QString& role) {
    // Only the first failed check is reported; for example, with both the user and the password
    // empty the result is kEnterUser.
    if (user.isEmpty()) {
        return {kEnterUser};
    }
    if (password.isEmpty()) {
        return {kEnterPassword};
    }
    if (password != repeat) {
        return {kPasswordsDiffer};
    }
    if (role.isEmpty()) {
        return {kChooseRole};
    }
    return {};
}

Operators::Outcome Operators::add(const QString& user, const QString& password, const QString& repeat,
                                  const QString& role) {
    if (const Outcome refused = checkEntry(user, password, repeat, role); !refused.done()) {
        return refused;
    }
    Transaction t(db_);
    // The name clash is checked only after the entry passes checkEntry, and inside the
    // transaction.
    if (byName(user)) {
        return {kUserExists};
    }
    Query insert(db_, QStringLiteral(
                          "insert into 登陆 (用户,密码,权限,right1,right2,right3,right4,right5,right6,right7,"
                          "right8,right9) values (:用户,:密码,:权限,:right1,:right2,:right3,:right4,"
                          ":right5,:right6,:right7,:right8,:right9)"));
    insert.bindText(QStringLiteral("用户"), user)
        .bindText(QStringLiteral("密码"), passwordDigest(password))
        .bindText(QStringLiteral("权限"), role);
    // A new operator gets kStrings rights columns, each filled with kNewOperatorLength '0'
    // characters, so every right starts unticked.
    const QString none(Permissions::kNewOperatorLength, QLatin1Char('0'));
    for (int i = 1; i <= Permissions::kStrings; ++i) {
        insert.bindText(QStringLiteral("right%1").arg(i), none);
    }
    insert.exec();
    t.commit();
    return {};
}

Operators::Outcome Operators::update(qint64 id, const QString& user, const QString& password,
                                     const QString& repeat, const QString& role, SignInState& signedIn) {
    if (const Outcome refused = checkEntry(user, password, repeat, role); !refused.done()) {
        return refused;
    }
    Transaction t(db_);
    const auto current = byId(id);
    if (!current) {
        return {kGone};
    }
    // The admin user keeps its name whatever is typed; its role and password still change.
    const QString name = current->user == StoreCreator::kAdminUser ? current->user : user;
    // A name already held by the same id is no clash, so saving an operator without renaming
    // succeeds.
    if (const auto other = byName(name); other && other->id != id) {
        return {kUserExists};
    }
    Query(db_, QStringLiteral("update 登陆 set 用户=:用户 ,权限=:权限,密码=:密码 where id=:id"))
        .bindText(QStringLiteral("用户"), name)
        .bindText(QStringLiteral("权限"), role)
        .bindText(QStringLiteral("密码"), passwordDigest(password))
        .bindInteger(QStringLiteral("id"), id)
        .exec();
    t.commit();
    // When the edited operator is the one signed in, the session takes the new name.
    if (current->user == signedIn.operatorName) {
        signedIn.operatorName = name;
    }
    return {};
}

// The only refusal is removing the operator who is signed in.
QString Operators::removalRefusal(const QString& user, const QString& signedIn) {
    return user == signedIn ? kNotSelf : QString();
}

bool Operators::remove(const QString& user, const QString& signedIn) {
    // Returns false for oneself or an unknown user; otherwise every row with that user name is
    // deleted.
    if (!removalRefusal(user, signedIn).isEmpty() || !byName(user)) {
        return false;
    }
    Query(db_, QStringLiteral("delete from 登陆 where 用户=:用户"))
        .bindText(QStringLiteral("用户"), user)
        .exec();
    return true;
}

// Returns nullopt for an unknown user; otherwise the text of that group's rights column.
std::optional<QString> Operators::groupRights(const QString& user, int group) {
    Query q(db_, QStringLiteral("select * from 登陆 where 用户=:用户"));
    q.bindText(QStringLiteral("用户"), user);
    if (!q.first()) {
        return std::nullopt;
    }
    return q.text(QStringLiteral("Right%1").arg(group));
}

void Operators::saveGroupRights(const QString& user, int group, const QList<bool>& ticked) {
    // Groups outside 1 to kGroups are ignored without a write.
    if (group < 1 || group > Permissions::kGroups) {
        return;
    }
    const QString column = QStringLiteral("right%1").arg(group);
    // The column name is built from the group number and serves as both the column and its bind
    // name; for example, group 3 gives right3=:right3.
    Query(db_, QStringLiteral("update 登陆 set %1=:%1 where 用户=:用户").arg(column))
        .bindText(column, Permissions::groupString(ticked))
        .bindText(QStringLiteral("用户"), user)
        .exec();
}

QString PasswordChange::changeOperator(Database& db, const QString& user, const QString& oldPassword,
                                       const QString& newPassword, const QString& repeat) {
    if (newPassword.isEmpty()) {
        return kEmptyNew;
    }
    if (newPassword != repeat) {
        return kDiffer;
    }
    // The old password is checked by matching its digest together with the user name, and a
    // mismatch gives kWrongOld.
    Query q(db, QStringLiteral("select * from 登陆 where 用户=:yh and 密码=:mm"));
    q.bindText(QStringLiteral("yh"), user).bindText(QStringLiteral("mm"), passwordDigest(oldPassword));
    if (!q.first()) {
        return kWrongOld;
    }
    // The row found is updated by its id.
    Query(db, QStringLiteral("update 登陆 set 密码=:密码 where id=:id"))
        .bindText(QStringLiteral("密码"), passwordDigest(newPassword))
        .bindInteger(QStringLiteral("id"), q.integer(QStringLiteral("id")))
        .exec();
    return kChanged;
}

QString PasswordChange::changeInitialisation(Database& db, const QString& oldPassword,
                                             const QString& newPassword, const QString& repeat) {
    if (newPassword.isEmpty()) {
        return kEmptyNew;
    }
    if (newPassword != repeat) {
        return kDiffer;
    }
    // The initialisation password is compared and stored as entered, not as a digest.
    Query q(db, QStringLiteral("select * from 初始化密码 where 初始化密码=:初始化密码"));
    q.bindText(QStringLiteral("初始化密码"), oldPassword);
    if (!q.first()) {
        return kWrongOld;
    }
    // The table holds one row: the matching one.
    Query(db, QStringLiteral("update 初始化密码 set 初始化密码=:新密码 where 初始化密码=:初始化密码"))
        .bindText(QStringLiteral("新密码"), newPassword)
        .bindText(QStringLiteral("初始化密码"), oldPassword)
        .exec();
    return kChanged;
}

}  // namespace lanze
