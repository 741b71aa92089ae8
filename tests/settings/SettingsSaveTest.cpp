/*
 * Checks SettingsSave::save, which takes an edited SettingsForm and updates the store's settings
 * row, the station's settings file in a temporary folder and the in-memory SignInState together.
 * Each test loads the form from the state and row as the dialog would, edits fields, saves, then
 * reads the row back through StoreSettings::read, the file through IniFile or StationSettings, and
 * inspects `state`. Refused input must change none of the three; a failed file write or a failed
 * commit must leave the row, the file and the state as they were. The fixture runs once per
 * engine, and the commit test only on PostgreSQL.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/SignInState.h"
#include "core/db/Query.h"
#include "core/ini/IniFile.h"
#include "settings/SettingsSave.h"
#include "settings/StationSettings.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using lanze::test::TestStore;

namespace {
// Returns the file's bytes, or an empty array if it cannot be opened; comparing raw bytes catches
// any change, even in order or spacing, that a value comparison would miss.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class SettingsSaveTest : public lanze::test::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // When StoreTest::SetUp skipped the test there is no usable store, so the state is left
        // unloaded.
        if (IsSkipped()) {
            return;
        }
        // The state is built as sign-in builds it: station values from the file, then the store
        // row applied, so the "memory unchanged" checks compare against realistic values.
        state.station = settings().readAll();
        StoreSettings::applyTo(StoreSettings::read(store->db()), state);
    }
    StationSettings settings() const { return StationSettings(dir.path()); }
    // Reads the row again on each call, so a second form() reflects what the last save left in the
    // store.
    SettingsForm form() const { return SettingsForm::load(state, StoreSettings::read(store->db())); }
    SettingsSave::Result save(const SettingsForm& f) {
        return SettingsSave::save(store->db(), dir.path(), f, state);
    }
    // Reads the raw value under StationSettings::kKey straight from the file, without the built-in
    // defaults that StationSettings::read fills in.
    QString stored(const QString& section) const {
        return IniFile::load(settings().filePath()).value(section, StationSettings::kKey);
    }

    QTemporaryDir dir;
    SignInState state;
};

TEST_P(SettingsSaveTest, SaveWritesRowFileAndMemoryTogether) {
    SettingsForm f = form();
    f.row.storeName = QStringLiteral("小王餐馆");
    f.row.printWidth = QStringLiteral("58mm");
    f.row.returnRule = QStringLiteral("不任意");
    f.pointsText = QStringLiteral("2.5");
    // The surrounding spaces are dropped before parsing: " 12 " is saved as the integer 12.
    f.titleOffsetText = QStringLiteral(" 12 ");
    // Trimmed and converted to ASCII digits, this is stored and applied as "0571" (checked at the
    // end).
    f.row.areaCode = QStringLiteral(" ０５７１ ");  // typed with a full-width keyboard
    f.station[QStringLiteral("主界面显示")] = QStringLiteral("上下午");
    f.station[QStringLiteral("开启钱箱")] = QStringLiteral("是");
    // Boundaries are written as HH:mm:ss with seconds kept: 13:30 becomes "13:30:00" and 18:45:05
    // stays "18:45:05".
    f.noonBoundary = QTime(13, 30);
    f.eveningBoundary = QTime(18, 45, 5);
    f.extendBusinessDay = true;
    // Ticked, so the hour is written as "3"; unticked, it would be written as "0" (next test).
    f.extensionHour = 3;
    f.itemBandHeight = QStringLiteral("30");
    f.kitchenPrinter = {true, QStringLiteral("后厨")};
    f.ticketBPrinter = {false, QStringLiteral("前台")};  // unticked: stored empty whatever the list shows
    // Ticked with no printer chosen also stores an empty value.
    f.ticketCPrinter = {true, QString()};                // ticked but none chosen
    f.serialPrinterPort = QStringLiteral("com3");        // not written with an ordinary printer

    const auto r = save(f);
    ASSERT_TRUE(r.saved()) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("修改完毕！！"));

    const StoreRow row = StoreSettings::read(store->db());
    EXPECT_EQ(row.storeName, QStringLiteral("小王餐馆"));
    EXPECT_EQ(row.printWidth, QStringLiteral("58mm"));
    EXPECT_EQ(row.titleLeftMargin, 12);
    // The points rule is a Money value; 2.5 reads back as the plain string "2.5".
    EXPECT_EQ(row.pointsRule.toPlainString(), QStringLiteral("2.5"));
    EXPECT_EQ(row.returnRule, QStringLiteral("不任意"));

    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("主界面显示"), QStringLiteral("上下午")},
        {QStringLiteral("早中午分界线"), QStringLiteral("13:30:00")},
        {QStringLiteral("上下午分界线"), QStringLiteral("18:45:05")},
        {QStringLiteral("营业延长时间"), QStringLiteral("3")},
        {QStringLiteral("开启钱箱"), QStringLiteral("是")},
        {QStringLiteral("主项数据高度"), QStringLiteral("30")},
        {QStringLiteral("后厨打印机"), QStringLiteral("后厨")},
        {QStringLiteral("B小票打印机"), QString()},
        {QStringLiteral("C小票打印机"), QString()},
    };
    // Each section is checked twice, in the file and in state.setting(), so file and memory must
    // agree.
    for (const auto& [section, value] : expected) {
        EXPECT_EQ(stored(section), value) << section.toStdString();
        EXPECT_EQ(state.setting(section), value) << section.toStdString();
    }
    // The empty value is still present as a key, not dropped.
    EXPECT_TRUE(
        IniFile::load(settings().filePath()).contains(QStringLiteral("B小票打印机"), StationSettings::kKey));
    // The serial port section is absent from the file, not merely empty.
    EXPECT_FALSE(
        IniFile::load(settings().filePath()).contains(QStringLiteral("打印机串口号"), StationSettings::kKey));

    EXPECT_EQ(state.storeName, QStringLiteral("小王餐馆"));
    EXPECT_EQ(state.printWidth, QStringLiteral("58mm"));
    EXPECT_EQ(state.titleLeftMargin, 12);
    EXPECT_EQ(state.pointsRule, QStringLiteral("2.5"));
    EXPECT_EQ(state.returnRule, QStringLiteral("不任意"));
    EXPECT_EQ(row.areaCode, QStringLiteral("0571"));
    EXPECT_EQ(state.areaCode, QStringLiteral("0571"));
}

TEST_P(SettingsSaveTest, UntickedExtensionWritesZeroAndWholeDayLeavesTheBoundaries) {
    // Boundaries stored beforehand, so the test can show that saving with 全天 leaves them alone.
    ASSERT_TRUE(settings().write({{QStringLiteral("早中午分界线"), QStringLiteral("11:00:00")},
                                  {QStringLiteral("上下午分界线"), QStringLiteral("17:00:00")}}));
    // The state is reloaded so that form() starts from the values just written.
    state.station = settings().readAll();
    SettingsForm f = form();
    // With 全天 the form's 9:00 and 10:00 are ignored, and the file keeps 11:00:00 and 17:00:00.
    f.station[QStringLiteral("主界面显示")] = QStringLiteral("全天");
    f.noonBoundary = QTime(9, 0);
    f.eveningBoundary = QTime(10, 0);
    f.extendBusinessDay = false;
    // Ignored because extendBusinessDay is false: "0" is written, not "5".
    f.extensionHour = 5;

    ASSERT_TRUE(save(f).saved());
    EXPECT_EQ(stored(QStringLiteral("营业延长时间")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("早中午分界线")), QStringLiteral("11:00:00"));
    EXPECT_EQ(stored(QStringLiteral("上下午分界线")), QStringLiteral("17:00:00"));
    EXPECT_EQ(state.setting(QStringLiteral("早中午分界线")), QStringLiteral("11:00:00"));
    EXPECT_EQ(state.setting(QStringLiteral("营业延长时间")), QStringLiteral("0"));

    // What the dialog shows next time comes from those values.
    const SettingsForm again = form();
    // The next form derives an unticked extension from the stored "0", and the noon boundary from
    // the file.
    EXPECT_FALSE(again.extendBusinessDay);
    EXPECT_EQ(again.noonBoundary, QTime(11, 0));
}

TEST_P(SettingsSaveTest, SaveCreatesTheStoreRowOfAnEmptyTable) {
    Query::run(store->db(), QStringLiteral("delete from 店名"));
    SettingsForm f = form();
    // With the table empty the form's row is marked as not existing, so the save must insert
    // rather than update.
    EXPECT_FALSE(f.row.exists);
    f.row.storeName = QStringLiteral("新店");
    // Commission text "2" is stored as Money::fromYuan(2).
    f.commissionText = QStringLiteral("2");
    ASSERT_TRUE(save(f).saved());

    Query q(store->db(), QStringLiteral("select count(*) as n from 店名"));
    q.first();
    EXPECT_EQ(q.integer(QStringLiteral("n")), 1);
    const StoreRow row = StoreSettings::read(store->db());
    EXPECT_EQ(row.storeName, QStringLiteral("新店"));
    EXPECT_EQ(row.commissionPerOrder, Money::fromYuan(2));
    // This test never sets pointsText, yet the points rule comes out as 1 yuan, so the form of a
    // missing row carries that value.
    EXPECT_EQ(row.pointsRule, Money::fromYuan(1));
}

TEST_P(SettingsSaveTest, RefusedSaveWritesNothing) {
    // One invalid input per case: a label for failure output, the change that breaks the form, and
    // the exact message expected.
    struct Case {
        const char* what;
        void (*change)(SettingsForm&);
        QString message;
    };
    // Points that parse but are zero or below get kPointsWrong, while text that is no number gets
    // kPointsNotANumber; nan and inf are refused as heights like any text; area codes with a
    // letter O, with no leading 0, or of six digits are refused.
    const QList<Case> cases = {
        {"points empty", [](SettingsForm& f) { f.pointsText = QStringLiteral(" "); },
         SettingsSave::kPointsWrong},
        {"points zero", [](SettingsForm& f) { f.pointsText = QStringLiteral("0"); },
         SettingsSave::kPointsWrong},
        {"points 0.00", [](SettingsForm& f) { f.pointsText = QStringLiteral("0.00"); },
         SettingsSave::kPointsWrong},
        {"points negative", [](SettingsForm& f) { f.pointsText = QStringLiteral("-2"); },
         SettingsSave::kPointsWrong},
        {"points text", [](SettingsForm& f) { f.pointsText = QStringLiteral("十"); },
         SettingsSave::kPointsNotANumber},
        {"height text", [](SettingsForm& f) { f.itemBandHeight = QStringLiteral("abc"); },
         SettingsSave::kItemHeightWrong},
        {"height negative", [](SettingsForm& f) { f.itemBandHeight = QStringLiteral("-1"); },
         SettingsSave::kItemHeightWrong},
        {"height nan", [](SettingsForm& f) { f.itemBandHeight = QStringLiteral("nan"); },
         SettingsSave::kItemHeightWrong},
        {"height inf", [](SettingsForm& f) { f.itemBandHeight = QStringLiteral("inf"); },
         SettingsSave::kItemHeightWrong},
        {"title fraction", [](SettingsForm& f) { f.titleOffsetText = QStringLiteral("1.5"); },
         SettingsSave::kTitleOffsetWrong},
        {"title empty", [](SettingsForm& f) { f.titleOffsetText.clear(); }, SettingsSave::kTitleOffsetWrong},
        {"commission text", [](SettingsForm& f) { f.commissionText = QStringLiteral("x"); },
         SettingsSave::kCommissionWrong},
        {"area code letters", [](SettingsForm& f) { f.row.areaCode = QStringLiteral("O10"); },
         SettingsSave::kAreaCodeWrong},
        {"area code without its 0", [](SettingsForm& f) { f.row.areaCode = QStringLiteral("571"); },
         SettingsSave::kAreaCodeWrong},
        {"area code too long", [](SettingsForm& f) { f.row.areaCode = QStringLiteral("057112"); },
         SettingsSave::kAreaCodeWrong},
    };
    // Writing a title first makes the file exist with content, so its bytes can be compared after
    // each refused save.
    ASSERT_TRUE(settings().write(QStringLiteral("程序名称"), QStringLiteral("旧标题")));
    const QByteArray fileBefore = fileBytes(settings().filePath());
    const StoreRow rowBefore = StoreSettings::read(store->db());
    const SignInState stateBefore = state;

    for (const Case& c : cases) {
        // A fresh form for each case keeps one case's bad value from leaking into the next.
        SettingsForm f = form();
        // Every other value changed, so a partial write would show.
        f.row.storeName = QStringLiteral("不该保存");
        f.station[QStringLiteral("程序名称")] = QStringLiteral("不该保存");
        f.extendBusinessDay = true;
        f.extensionHour = 4;
        // The single bad value is applied last, after all the valid changes.
        c.change(f);
        const auto r = save(f);
        EXPECT_EQ(r.outcome, SettingsSave::Outcome::Refused) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        // The file, the stored name and the state all match the copies taken before the loop.
        EXPECT_EQ(fileBytes(settings().filePath()), fileBefore) << c.what;
        EXPECT_EQ(StoreSettings::read(store->db()).storeName, rowBefore.storeName) << c.what;
        EXPECT_EQ(state.storeName, stateBefore.storeName) << c.what;
        EXPECT_EQ(state.station, stateBefore.station) << c.what;
    }
}

TEST_P(SettingsSaveTest, UnwritableSettingsFileRollsTheRowBack) {
    // A folder in the file's place: the file cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cysz.ini")));
    SettingsForm f = form();
    f.row.storeName = QStringLiteral("不该保存");
    const auto r = save(f);
    // Failed rather than Refused: the input was valid, but the file could not be written.
    EXPECT_EQ(r.outcome, SettingsSave::Outcome::Failed);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("系统设置文件保存失败："))) << r.message.toStdString();
    // The row keeps its old name, so a file failure leaves the store unchanged as well as the
    // state.
    EXPECT_NE(StoreSettings::read(store->db()).storeName, QStringLiteral("不该保存"));
    EXPECT_NE(state.storeName, QStringLiteral("不该保存"));
}

TEST_P(SettingsSaveTest, FailedCommitPutsTheSettingsFileBack) {
    if (GetParam() != Engine::PostgreSQL) {
        GTEST_SKIP() << "needs a check that fails only at commit (a deferred constraint trigger)";
    }
    // A trigger function that always raises the error whose text is checked below.
    Query::run(db(), QStringLiteral("create function refuse_store() returns trigger language plpgsql as "
                                    "$$ begin raise exception 'refused at commit'; end $$"));
    // Deferred to commit, the trigger lets every statement inside the transaction succeed and
    // fails only when the transaction commits.
    Query::run(db(),
               QStringLiteral("create constraint trigger refuse_store after insert or update on 店名 "
                              "deferrable initially deferred for each row execute function refuse_store()"));
    ASSERT_TRUE(settings().write(QStringLiteral("程序名称"), QStringLiteral("旧标题")));
    const QByteArray fileBefore = fileBytes(settings().filePath());

    SettingsForm f = form();
    f.row.storeName = QStringLiteral("不该保存");
    f.station[QStringLiteral("程序名称")] = QStringLiteral("不该保存");
    const auto r = save(f);
    EXPECT_EQ(r.outcome, SettingsSave::Outcome::Failed);
    // The database's error text is carried into the result message.
    EXPECT_TRUE(r.message.contains(QStringLiteral("refused at commit"))) << r.message.toStdString();
    // The file is byte for byte what it was before the save.
    EXPECT_EQ(fileBytes(settings().filePath()), fileBefore);
    EXPECT_NE(StoreSettings::read(store->db()).storeName, QStringLiteral("不该保存"));
    EXPECT_NE(state.setting(QStringLiteral("程序名称")), QStringLiteral("不该保存"));
}

// Runs each TEST_P of this fixture for the engines INSTANTIATE_ENGINES lists.
INSTANTIATE_ENGINES(SettingsSaveTest);
