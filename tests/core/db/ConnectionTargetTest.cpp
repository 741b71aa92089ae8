#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "core/db/ConnectionTarget.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/ini/IniFile.h"
#include "core/store/StoreFiles.h"
#include "core/store/WorkMode.h"
#include "tests/support/BadServerUris.h"

using namespace lanze;
using lanze::test::badServerUris;
using lanze::test::showsPassword;

namespace {
// The message of the DbError that opening the target of `uri` raises, the way the program opens it.
QString openError(const std::function<ConnectionTarget()>& target) {
    try {
        Database::open(target());
    } catch (const DbError& e) {
        return e.message();
    }
    return QStringLiteral("(opened)");
}
}  // namespace

TEST(ConnectionTarget, ABadOrUnreachableServerAddressNeverShowsItsPassword) {
    for (const QString& uri : badServerUris()) {
        SCOPED_TRACE(uri.toStdString());
        // Straight from the address, as lanze-admin and the tools take it.
        const QString direct = openError([&] { return ConnectionTarget::fromServerUri(uri); });
        EXPECT_NE(direct, QStringLiteral("(opened)"));
        EXPECT_FALSE(showsPassword(direct)) << direct.toStdString();

        // From moshi.ini of a workstation, as the program starts.
        QTemporaryDir dir;
        IniFile ini;
        ini.setValue(QStringLiteral("工作模式"), QStringLiteral("值"), WorkMode::kWorkstation);
        ini.setValue(QStringLiteral("目录"), QStringLiteral("值"), uri);
        ASSERT_TRUE(ini.save(QDir(dir.path()).filePath(StoreFiles::kWorkMode)));
        const QString atStart =
            openError([&] { return WorkMode::read(dir.path()).databaseTarget(dir.path()); });
        EXPECT_NE(atStart, QStringLiteral("(opened)"));
        EXPECT_FALSE(showsPassword(atStart)) << atStart.toStdString();
    }
}

TEST(ConnectionTarget, HidePasswordKeepsEverythingElse) {
    struct Case {
        QString text, password, expected;
    };
    for (const Case& c : {
             Case{"postgresql://u:pw@127.0.0.1:abc/db", "", "postgresql://u:***@127.0.0.1:abc/db"},
             Case{"地址 postgres://u:p@ss/w@h/db?schema=x 错误", "",
                  "地址 postgres://u:***@h/db?schema=x 错误"},
             Case{"postgresql://u@h:5432/db", "", "postgresql://u@h:5432/db"},
             Case{"postgresql://h:5432/db", "", "postgresql://h:5432/db"},
             Case{"/home/shop/db1.db", "", "/home/shop/db1.db"},
             Case{"driver says p@ss/w and p%40ss%2Fw", "p@ss/w", "driver says *** and ***"},
         }) {
        EXPECT_EQ(ConnectionTarget::hidePassword(c.text, c.password), c.expected);
    }
    const ConnectionTarget good = ConnectionTarget::fromServerUri(QStringLiteral("postgresql://u:pw@h:5/db"));
    EXPECT_EQ(good.password, QStringLiteral("pw"));
    EXPECT_EQ(good.describe(), QStringLiteral("postgresql://u@h:5/db"));
}
