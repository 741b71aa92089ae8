#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "settings/StationOptions.h"
#include "settings/StationSettings.h"

using namespace lanze;

TEST(StationOptions, AccessorsConvertTheStoredWordsAndDefaultOnlyAMissingSection) {
    // A new station's file: every default as the table of settings gives it.
    QTemporaryDir dir;
    const StationOptions fresh(StationSettings(dir.path()).readAll());
    EXPECT_TRUE(fresh.dispatchUsed());
    EXPECT_FALSE(fresh.englishCaptions());
    EXPECT_EQ(fresh.companyShortName(), QStringLiteral("岚泽"));
    EXPECT_EQ(fresh.cashDrawerPort(), QStringLiteral("LPT1"));
    const auto parts = fresh.dayPartBoundaries();
    EXPECT_EQ(parts.display, QStringLiteral("全天"));
    EXPECT_EQ(parts.noonBoundary, QStringLiteral("14:00:00"));
    EXPECT_EQ(parts.eveningBoundary, QStringLiteral("19:00:00"));
    EXPECT_EQ(parts.extensionHours, QStringLiteral("0"));

    // Written values, through the file: the stored words are compared here, nowhere else.
    ASSERT_TRUE(StationSettings(dir.path())
                    .write({{QStringLiteral("是否需要发货功能"), QStringLiteral("不需要")},
                            {QStringLiteral("版本语言"), QStringLiteral("英语")},
                            {QStringLiteral("公司简称"), QString()},
                            {QStringLiteral("营业延长时间"), QStringLiteral("3")}}));
    const StationOptions written(StationSettings(dir.path()).readAll());
    EXPECT_FALSE(written.dispatchUsed());
    EXPECT_TRUE(written.englishCaptions());
    EXPECT_EQ(written.language(), QStringLiteral("英语"));
    EXPECT_EQ(written.companyShortName(), QString());  // present and empty: no company, no help menu
    EXPECT_EQ(written.businessDayExtension(), QStringLiteral("3"));
    EXPECT_EQ(written.dayPartBoundaries().extensionHours, QStringLiteral("3"));

    // Values missing altogether take the default; any word but 需要 means no dispatching.
    EXPECT_TRUE(StationOptions({}).dispatchUsed());
    EXPECT_EQ(StationOptions({}).language(), QStringLiteral("简体中文"));
    EXPECT_FALSE(StationOptions({{QStringLiteral("是否需要发货功能"), QStringLiteral("是")}}).dispatchUsed());
}
