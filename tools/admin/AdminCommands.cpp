/*
 * Builds the table of lanze-admin verbs and the argument helpers the verbs share. Each verb gets
 * the remaining arguments and two streams and returns an exit status; the verbs here use 2 for a
 * usage error. openStoreArgument turns a DIR or server URI into an open Database. takeOption and
 * takeFlag pull options out of a mutable copy of the arguments, so what is left can be counted as
 * positional. The create, check and upgrade verbs are defined here; the rest are declared in the
 * header and listed in the same table.
 */
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "core/db/ConnectionTarget.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/store/CommandTableUpgrade.h"
#include "core/store/StoreCheck.h"
#include "core/store/StoreCreator.h"
#include "core/store/StoreFiles.h"
#include "core/store/WorkMode.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

// Declared here for the table: it is the one listed verb that AdminCommand.h does not declare.
int renderTemplate(const QStringList& args, QTextStream& out, QTextStream& err);

std::unique_ptr<Database> openStoreArgument(const QString& dirOrUri) {
    // The URI test comes first, so an argument that looks like a server URI is never checked as a
    // folder.
    if (ConnectionTarget::looksLikeServerUri(dirOrUri)) {
        return Database::open(ConnectionTarget::fromServerUri(dirOrUri));
    }
    if (!QFileInfo(dirOrUri).isDir()) {
        throw DbError(QStringLiteral("没有这个店铺目录：%1").arg(ConnectionTarget::hidePassword(dirOrUri)));
    }
    // For a folder, the WorkMode read from it chooses the database target that the folder stands
    // for.
    return Database::open(WorkMode::read(dirOrUri).databaseTarget(dirOrUri));
}

QString takeOption(QStringList& args, const QString& name, const QString& fallback) {
    // Only the first occurrence is taken. With ["D","--patch","a","--patch","b"] it returns "a"
    // and leaves ["D","--patch","b"], whose size of 3 then fails a verb's positional-count check.
    const qsizetype i = args.indexOf(name);
    if (i < 0) {
        return fallback;
    }
    // With ["D","--days"], i is 1 and the size is 2, so the missing value throws instead of
    // reading past the end.
    if (i + 1 >= args.size()) {
        throw std::invalid_argument((name + QStringLiteral(" 后面缺少值")).toStdString());
    }
    const QString value = args.at(i + 1);
    // Both the option and its value are removed, so only positional arguments remain.
    args.remove(i, 2);
    return value;
}

bool takeFlag(QStringList& args, const QString& name) {
    // Every copy of the flag is removed, so a flag given twice counts the same as once.
    return args.removeAll(name) > 0;
}

namespace {

int create(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    // Copied because takeOption and takeFlag remove entries from the list they are given.
    QStringList args = argsIn;
    const QString password =
        takeOption(args, QStringLiteral("--admin-password"), StoreCreator::kInitialPassword);
    const QString uri = takeOption(args, QStringLiteral("--database"));
    // The fallback is the initial password, so this only fires when --admin-password is given with
    // an empty value.
    if (password.isEmpty()) {
        err << "管理员密码不能为空\n";
        return 2;
    }
    if (!uri.isEmpty()) {
        // With --database, no positional DIR may remain.
        if (!args.isEmpty()) {
            err << "用法：lanze-admin create --database URI\n";
            return 2;
        }
        const ConnectionTarget target = ConnectionTarget::fromServerUri(uri);
        if (!target.schema.isEmpty()) {
            // Several stores on one server database each live in a schema of their own: make it first.
            ConnectionTarget server = target;
            // Connects without the schema so that the schema can be created. Double quotes are
            // stripped from the name before it goes into the quoted identifier.
            server.schema.clear();
            Database::open(server)->execute(QStringLiteral("create schema if not exists \"%1\"")
                                                .arg(QString(target.schema).remove(QLatin1Char('"'))));
        }
        // Opened again, now with the schema, which exists by this point.
        auto db = Database::open(target);
        StoreCreator::createDatabase(*db, password);
        out << "已在 " << db->target().describe() << " 建立新店铺数据库\n";
        return 0;
    }
    if (args.size() != 1) {
        err << "用法：lanze-admin create DIR [--admin-password P]\n";
        return 2;
    }
    // A relative DIR is resolved against the current directory and cleaned, so "a/../s1" becomes
    // "<cwd>/s1".
    const QString dir = QDir::cleanPath(QDir().absoluteFilePath(args.first()));
    StoreCreator::createFolder(dir, password);
    out << "已建立新店铺：" << QDir::toNativeSeparators(dir) << "\n";
    return 0;
}

int check(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 1) {
        err << "用法：lanze-admin check DIR|URI\n";
        return 2;
    }
    auto db = openStoreArgument(args.first());
    const StoreCheck::Result r = StoreCheck::run(*db);
    // Missing parts get a prefix; damage lines are printed as reported.
    for (const QString& m : r.missing) {
        out << "缺少" << m << "\n";
    }
    for (const QString& d : r.damage) {
        out << d << "\n";
    }
    // Every finding is printed before the status is chosen: 0 only when the check is sound,
    // otherwise 1.
    if (r.sound()) {
        out << "数据库结构完整：" << db->target().describe() << "\n";
        return 0;
    }
    return 1;
}

int upgrade(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    QString patch = takeOption(args, QStringLiteral("--patch"));
    if (args.size() != 1) {
        err << "用法：lanze-admin upgrade DIR|URI [--patch buding.db]\n";
        return 2;
    }
    const QString target = args.first();
    // With no --patch, the patch file is looked for inside the store folder for a DIR, and in the
    // current directory for a URI.
    if (patch.isEmpty()) {
        patch = QFileInfo(target).isDir() ? QDir(target).filePath(StoreFiles::kPatchDatabase)
                                          : StoreFiles::kPatchDatabase;
    }
    auto db = openStoreArgument(target);
    // The exit status stays 0 whatever r.failed is; failed statements appear only in the printed
    // counts.
    const auto r = CommandTableUpgrade::run(*db, patch);
    out << "版本 " << r.currentVersion << " → " << r.targetVersion << "：执行 " << r.executed << " 条，失败 "
        << r.failed << " 条\n";
    for (const QString& failure : r.fragmentIndexFailures) {
        out << "未能建立电话片段查询的索引（查询照常，只是较慢）：" << failure << "\n";
    }
    return 0;
}

}  // namespace

const std::vector<AdminCommand>& adminCommands() {
    // A function-local static, built on the first call and shared by later calls.
    static const std::vector<AdminCommand> all = {
        {QStringLiteral("create"),
         QStringLiteral("create DIR [--admin-password P] | create --database URI [--admin-password P]"),
         create},
        {QStringLiteral("check"), QStringLiteral("check DIR|URI"), check},
        {QStringLiteral("upgrade"), QStringLiteral("upgrade DIR|URI [--patch buding.db]"), upgrade},
        {QStringLiteral("generate"),
         QStringLiteral("generate DIR|URI --days N [--customers N] [--seed S] [--orders-per-day N] [--until "
                        "yyyy-MM-dd] [--items N]"),
         generateCommand},
        {QStringLiteral("receive"),
         QStringLiteral("receive DIR|URI --goods NAME --quantity Q --cost C [--count N] [--employee E]"),
         receiveCommand},
        {QStringLiteral("pay"), QStringLiteral("pay DIR|URI ORDER... [--batch] [--points-rule N]"),
         payCommand},
        {QStringLiteral("exchange-points"),
         QStringLiteral(
             "exchange-points DIR|URI CUSTOMER[,CUSTOMER...] GIFT [--points P] [--count N] [--pause-ms MS]"),
         exchangePointsCommand},
        {QStringLiteral("order"),
         QStringLiteral(
             "order DIR|URI --items NAME[,NAME...] [--count N] [--customer ID | --new-customers PREFIX] "
             "[--account] [--collect] [--station S]"),
         orderCommand},
        {QStringLiteral("modify"),
         QStringLiteral(
             "modify DIR|URI ORDER [--add NAME[,NAME...]] [--return NAME[,NAME...]] [--rule 任意|不任意] "
             "[--settle] [--station S] [--points-rule N]"),
         modifyCommand},
        {QStringLiteral("cancel-order"),
         QStringLiteral("cancel-order DIR|URI ORDER [--operator NAME] [--dine-in]"), cancelOrderCommand},
        {QStringLiteral("backup"), QStringLiteral("backup DIR|URI [FILE]"), backupCommand},
        {QStringLiteral("restore"), QStringLiteral("restore DIR|URI FILE"), restoreCommand},
        {QStringLiteral("compact"), QStringLiteral("compact DIR|URI"), compactCommand},
        {QStringLiteral("backups"), QStringLiteral("backups DIR"), backupsCommand},
        {QStringLiteral("render"),
         QStringLiteral("render FILE --pdf OUT [--lines N] [--item-height H] | render --receipt "
                        "normal|copy1|copy2|copy3|kitchen --width 58|76 --pdf OUT [--lines N]"),
         renderTemplate},
    };
    return all;
}

}  // namespace lanze
