/*
 * Checks the lookups the main window fills its filter boxes from, the colour-display flag it
 * stores, and the birthday check. Each test runs once for each engine, writing rows directly and
 * reading them back through MainWindowData.
 */
#include <gtest/gtest.h>

#include "board/MainWindowData.h"
#include "core/db/Query.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

class MainWindowDataTest : public StoreTest {};

TEST_P(MainWindowDataTest, FilterListsShowRegionsAndWorkersInPinyinOrder) {
    // Inserted out of pinyin order, so the result shows that the method sorts them.
    for (const char* r : {"西城", "东城", "北苑", "朝阳"}) {
        Query(db(), QStringLiteral("insert into 区域 (区域) values (:区域)"))
            .bindText(QStringLiteral("区域"), QString::fromUtf8(r))
            .exec();
    }
    // 总部 already exists in the table and comes first. The rest sort by pinyin: bei, chao, dong,
    // xi.
    EXPECT_EQ(MainWindowData::regions(db()), (QStringList{"总部", "北苑", "朝阳", "东城", "西城"}));
    for (const char* w : {"王五", "李四", "张三", "阿明"}) {
        Query(db(), QStringLiteral("insert into 员工列表 (姓名) values (:姓名)"))
            .bindText(QStringLiteral("姓名"), QString::fromUtf8(w))
            .exec();
    }
    // The pinyin order a, li, wang, zhang differs from the order the names were inserted in.
    EXPECT_EQ(MainWindowData::staffNames(db()), (QStringList{"阿明", "李四", "王五", "张三"}));
}

TEST_P(MainWindowDataTest, ColourFlagRoundTrips) {
    MainWindowData::setColourDisplay(db(), false);
    EXPECT_FALSE(MainWindowData::colourDisplay(db()));
    MainWindowData::setColourDisplay(db(), true);
    EXPECT_TRUE(MainWindowData::colourDisplay(db()));
}

TEST_P(MainWindowDataTest, BirthdayCheckMatchesMonthAndDayOnly) {
    // No customer has a birthday yet, so the check is false.
    EXPECT_FALSE(MainWindowData::birthdaysOn(db(), QDate(2026, 3, 8)));
    Query(db(), QStringLiteral("insert into 客户资料 (客户姓名,生日月,生日日) values (:n,:m,:d)"))
        .bindText(QStringLiteral("n"), QStringLiteral("王芳"))
        .bindInteger(QStringLiteral("m"), 3)
        .bindInteger(QStringLiteral("d"), 8)
        .exec();
    EXPECT_TRUE(MainWindowData::birthdaysOn(db(), QDate(2026, 3, 8)));
    // The year plays no part: a date decades earlier with the same month and day still matches.
    EXPECT_TRUE(MainWindowData::birthdaysOn(db(), QDate(1990, 3, 8)));
    // Swapping month and day must not match, so the two fields are compared separately.
    EXPECT_FALSE(MainWindowData::birthdaysOn(db(), QDate(2026, 8, 3)));
}

// Instantiates the fixture over each engine.
INSTANTIATE_ENGINES(MainWindowDataTest);
