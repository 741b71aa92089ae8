/*
 * StationSettings reads and writes a station's ini file in a given folder, one value per section
 * under StationSettings::kKey, and these tests check it at the file level. Missing sections and
 * the literal value "default" give built-in defaults; the telephone sections reach StationOptions
 * through readAll; a hand-written GBK file with broken lines still reads. Writing keeps other
 * sections, keeps an empty value present and writes UTF-8, and a line break inside a value cannot
 * start another section.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ini/IniFile.h"
#include "core/text/Gbk.h"
#include "settings/StationOptions.h"
#include "settings/StationSettings.h"

using namespace lanze;

namespace {
// ASSERT_TRUE in this helper returns only from the helper; the failure still marks the calling
// test as failed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

TEST(StationSettings, DefaultTextAndMissingSectionsGiveTheBuiltInDefault) {
    QTemporaryDir dir;
    StationSettings s(dir.path());
    // A value of "default" is read as the built-in default, so 钱箱端口 comes back as LPT1.
    writeFile(s.filePath(), QStringLiteral("[钱箱端口]\n类型=default\n[开启钱箱]\n类型=是\n").toUtf8());
    EXPECT_EQ(s.read(QStringLiteral("钱箱端口")), QStringLiteral("LPT1"));
    EXPECT_EQ(s.read(QStringLiteral("开启钱箱")), QStringLiteral("是"));
    EXPECT_EQ(s.read(QStringLiteral("营业延长时间")), QStringLiteral("0"));
    const auto all = s.readAll();
    EXPECT_EQ(all.value(QStringLiteral("早中午分界线")), QStringLiteral("14:00:00"));
    EXPECT_EQ(all.value(QStringLiteral("程序名称")), QString());
}

// The telephone devices are set by hand in the file; the signed-in station must see what was written.
TEST(StationSettings, TheTelephoneDeviceSectionsReachTheStation) {
    QTemporaryDir dir;
    StationSettings s(dir.path());
    const StationOptions none(s.readAll());
    // With no file the port is 0, the NCID server is empty, and serial device 2 and the caller-ID
    // library have default values.
    EXPECT_EQ(none.networkCallPort(), 0);
    EXPECT_TRUE(none.ncidServer().isEmpty());
    EXPECT_EQ(none.serialDevicePath(2), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(none.callerIdBoxLibrary(), QStringLiteral("libSWIND.so"));
    writeFile(s.filePath(),
              QStringLiteral("[网络来电端口]\n类型=8765\n[NCID服务器]\n类型=pbx:3334\n"
                             "[来电串口设备]\n类型=/dev/ttyUSB0\n[来电盒驱动库]\n类型=/opt/box/libSWIND.so\n"
                             "[录音盒驱动库]\n类型=/opt/box/libSWIND2.so\n[网络来电令牌]\n类型=s3cret\n"
                             "[网络来电地址]\n类型=0.0.0.0\n")
                  .toUtf8());
    const StationOptions set(s.readAll());
    EXPECT_EQ(set.networkCallPort(), 8765);
    EXPECT_EQ(set.ncidServer(), QStringLiteral("pbx:3334"));
    // After writing, serial device 1 returns the written path.
    EXPECT_EQ(set.serialDevicePath(1), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(set.callerIdBoxLibrary(), QStringLiteral("/opt/box/libSWIND.so"));
    EXPECT_EQ(set.recordingBoxLibrary(), QStringLiteral("/opt/box/libSWIND2.so"));
    EXPECT_EQ(set.networkCallToken(), QStringLiteral("s3cret"));
    EXPECT_EQ(set.networkCallAddress(), QStringLiteral("0.0.0.0"));
}

TEST(StationSettings, HandWrittenGbkFileWithABrokenLineIsRead) {
    QTemporaryDir dir;
    StationSettings s(dir.path());
    // GBK with CRLF endings, a line with no '=', and a section header missing its closing bracket.
    writeFile(s.filePath(), Gbk::encode(QStringLiteral(
                                "[公司简称]\r\n类型=小王餐馆\r\n这一行坏了\r\n[程序名称\r\n类型=x\r\n"
                                "[主界面显示]\r\n类型=上下午\r\n")));
    EXPECT_EQ(s.read(QStringLiteral("公司简称")), QStringLiteral("小王餐馆"));
    EXPECT_EQ(s.read(QStringLiteral("主界面显示")), QStringLiteral("上下午"));
    // The key under the broken section header belongs to no section.
    EXPECT_EQ(s.read(QStringLiteral("程序名称")), QString());
    // Three lines are skipped: the line with no '=', the broken header and the key below it.
    EXPECT_EQ(IniFile::load(s.filePath()).skippedLines(), 3);
}

TEST(StationSettings, WritingKeepsOtherSectionsAndAnEmptyValueStaysPresent) {
    QTemporaryDir dir;
    StationSettings s(dir.path());
    ASSERT_TRUE(s.write(QStringLiteral("开启钱箱"), QStringLiteral("是")));
    // An empty value is written too, and must stay as a present key.
    ASSERT_TRUE(s.write(QStringLiteral("B小票打印机"), QString()));
    const IniFile ini = IniFile::load(s.filePath());
    EXPECT_EQ(ini.value(QStringLiteral("开启钱箱"), StationSettings::kKey), QStringLiteral("是"));
    EXPECT_TRUE(ini.contains(QStringLiteral("B小票打印机"), StationSettings::kKey));
    EXPECT_EQ(s.read(QStringLiteral("B小票打印机")), QString());
    // Written as UTF-8 with the Chinese names as they stand.
    QFile f(s.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the section and key as written, separated by a plain "\n".
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("[开启钱箱]\n类型=是")));
}

TEST(StationSettings, ALineBreakInAValueCannotStartAnotherSetting) {
    QTemporaryDir dir;
    StationSettings s(dir.path());
    // A title pasted with line breaks into the one-line title box.
    ASSERT_TRUE(
        s.write(QStringLiteral("程序名称"), QStringLiteral("小王外卖\r\n[开单后打印]\n类型=直接打印")));
    // The line break could not create this section, so it still reads its default.
    EXPECT_EQ(s.read(QStringLiteral("开单后打印")), QStringLiteral("打印预览"));
    // Each CR and each LF became a space: "\r\n" gives the two spaces after the name and "\n" the
    // single one after the bracket.
    EXPECT_EQ(s.read(QStringLiteral("程序名称")), QStringLiteral("小王外卖  [开单后打印] 类型=直接打印"));
    // The file holds a single section; nothing in the value became a section of its own.
    EXPECT_EQ(IniFile::load(s.filePath()).sections(), QStringList{QStringLiteral("程序名称")});
}
