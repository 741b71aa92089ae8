#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/store/StationName.h"

using namespace lanze;

TEST(StationNameTest, EachFolderKeepsANameOfItsOwnLedByTheHostName) {
    QTemporaryDir first;
    QTemporaryDir second;
    const QString name = StationName::ofFolder(first.path());
    EXPECT_TRUE(name.startsWith(StationName::hostName().left(8) + QLatin1Char('-'))) << name.toStdString();
    EXPECT_LE(name.size(), 17);
    // The same after a restart; another station on a machine of the same name gets another.
    EXPECT_EQ(StationName::ofFolder(first.path()), name);
    EXPECT_NE(StationName::ofFolder(second.path()), name);

    // A damaged file is made again; a folder that cannot be written leaves the host name.
    QFile damaged(QDir(first.path()).filePath(StationName::kFile));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("a:b\n");
    damaged.close();
    const QString remade = StationName::ofFolder(first.path());
    EXPECT_NE(remade, name);
    EXPECT_FALSE(remade.contains(QLatin1Char(':')));
    EXPECT_EQ(StationName::ofFolder(first.filePath(QStringLiteral("没有这个文件夹"))),
              StationName::hostName());
}
