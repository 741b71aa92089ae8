/*
 * Checks StationOptions, which wraps a map of station settings (from StationSettings::readAll or
 * written out literally) and turns the stored words into typed values. The first test covers the
 * defaults of a fresh folder, values written through the file, and an empty map; the second covers
 * tickets(), which reads the printing sections into a Tickets struct and keeps bad counts within
 * usable bounds.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "settings/StationOptions.h"
#include "settings/StationSettings.h"

using namespace lanze;

TEST(StationOptions, AccessorsConvertTheStoredWordsAndDefaultOnlyAMissingSection) {
    // A new station's file: every default as the table of settings gives it.
    QTemporaryDir dir;
    // The fresh folder has no file, so readAll gives every section its built-in default.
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
    // Reading the file again goes through the same readAll path as sign-in.
    const StationOptions written(StationSettings(dir.path()).readAll());
    EXPECT_FALSE(written.dispatchUsed());
    EXPECT_TRUE(written.englishCaptions());
    EXPECT_EQ(written.language(), QStringLiteral("英语"));
    EXPECT_EQ(written.companyShortName(), QString());  // present and empty: no company, no help menu
    // The extension hour appears both on its own accessor and inside dayPartBoundaries(), with the
    // same "3".
    EXPECT_EQ(written.businessDayExtension(), QStringLiteral("3"));
    EXPECT_EQ(written.dayPartBoundaries().extensionHours, QStringLiteral("3"));

    // Values missing altogether take the default; any word but 需要 means no dispatching.
    EXPECT_TRUE(StationOptions({}).dispatchUsed());
    EXPECT_EQ(StationOptions({}).language(), QStringLiteral("简体中文"));
    EXPECT_FALSE(StationOptions({{QStringLiteral("是否需要发货功能"), QStringLiteral("是")}}).dispatchUsed());
}

TEST(StationOptions, TicketSettingsTakeTheirWordsAndRefuseNonsenseCounts) {
    using Mode = StationOptions::Tickets::Mode;
    // An empty map gives the ticket defaults: preview mode, flags off, one copy, a 2-second pause,
    // item height 22.
    const auto fresh = StationOptions({}).tickets();
    EXPECT_EQ(fresh.mode, Mode::Preview);
    EXPECT_FALSE(fresh.lineTicket);
    EXPECT_FALSE(fresh.printTaste);
    EXPECT_FALSE(fresh.addressWithRegion);
    EXPECT_EQ(fresh.copies, 1);
    EXPECT_EQ(fresh.pauseSeconds, 2);
    EXPECT_EQ(fresh.itemHeight, 22);
    EXPECT_EQ(fresh.typeC, QStringLiteral("多菜一单"));

    const auto set = StationOptions({{QStringLiteral("开单后打印"), QStringLiteral("直接打印")},
                                     {QStringLiteral("是否串口打印机"), QStringLiteral("是")},
                                     {QStringLiteral("口味打印"), QStringLiteral("打印")},
                                     {QStringLiteral("地址打印是否包含地区"), QStringLiteral("包含")},
                                     {QStringLiteral("后厨打印机"), QStringLiteral(" 厨房 ")},
                                     {QStringLiteral("默认打印份数"), QStringLiteral("3")},
                                     {QStringLiteral("多份数停顿间隔"), QStringLiteral("0")}})
                         .tickets();
    EXPECT_EQ(set.mode, Mode::Print);
    EXPECT_TRUE(set.lineTicket && set.printTaste && set.addressWithRegion);
    // The printer name is trimmed: " 厨房 " becomes "厨房".
    EXPECT_EQ(set.kitchenPrinter, QStringLiteral("厨房"));
    EXPECT_EQ(set.copies, 3);
    // A pause of 0 is accepted as given, not replaced by the default of 2.
    EXPECT_EQ(set.pauseSeconds, 0);

    // A slip in the settings file never stops the tickets: at least one copy, never a negative wait.
    struct Case {
        const char* copies;
        const char* pause;
        int wantCopies;
        int wantPause;
    };
    // "0" copies is raised to 1 and "-5" seconds to 0, while unreadable or empty text falls back
    // to the defaults of 1 copy and 2 seconds.
    for (const Case& c : {Case{"0", "-5", 1, 0}, Case{"abc", "x", 1, 2}, Case{"", "", 1, 2}}) {
        const auto t = StationOptions({{QStringLiteral("默认打印份数"), QString::fromUtf8(c.copies)},
                                       {QStringLiteral("多份数停顿间隔"), QString::fromUtf8(c.pause)},
                                       {QStringLiteral("开单后打印"), QStringLiteral("不打印")}})
                           .tickets();
        EXPECT_EQ(t.copies, c.wantCopies) << c.copies;
        EXPECT_EQ(t.pauseSeconds, c.wantPause) << c.pause;
        // The word 不打印 gives Mode::None.
        EXPECT_EQ(t.mode, Mode::None);
    }
}
