#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "core/devices/CashDrawer.h"
#include "core/devices/DeviceError.h"
#include "core/devices/SystemErrorText.h"

using namespace lanze;

namespace {

const QString kFailure =
    QStringLiteral("开钱箱出错！请检查连接，没有钱箱请将系统设置的“钱箱接口”选择成空的。\n");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(CashDrawer, WritesThePulseCommandToThePort) {
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("drawer"));
    {
        QFile f(port);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over from before");
    }
    EXPECT_TRUE(CashDrawer::open(port));
    EXPECT_EQ(readAll(port), QByteArray::fromHex("1b70003cff"));
}

TEST(CashDrawer, AnEmptyPortIsAStationWithoutADrawer) {
    // What the failure text asks for: the port cleared in the settings. From then on nothing is sent and
    // nothing is said, also for a port left as blanks.
    for (const QString& port : {QString(), QStringLiteral(""), QStringLiteral("  ")}) {
        bool opened = true;
        EXPECT_NO_THROW(opened = CashDrawer::open(port)) << '"' << port.toStdString() << '"';
        EXPECT_FALSE(opened);
    }
}

TEST(CashDrawer, MissingDeviceGivesTheErrorTextAndTheReasonOnALineOfItsOwn) {
    for (const QString& port : {QStringLiteral("/nonexistent/dir/x"), QStringLiteral("LPT9")}) {
        try {
            CashDrawer::open(port);
            ADD_FAILURE() << "no error for " << port.toStdString();
        } catch (const DeviceError& e) {
            EXPECT_EQ(e.message(), kFailure + QStringLiteral("找不到这个端口或设备，请检查端口名称和连接"))
                << port.toStdString();
        }
    }
    // Never creates a file where the device should be.
    QTemporaryDir dir;
    const QString absent = dir.filePath(QStringLiteral("lp9"));
    EXPECT_THROW(CashDrawer::open(absent), DeviceError);
    EXPECT_FALSE(QFile::exists(absent));
}

TEST(CashDrawer, MapsPortNamesToDevices) {
    const struct {
        const char* port;
        const char* path;
    } cases[] = {{"LPT1", "/dev/lp0"},   {"lpt2:", "/dev/lp1"},
                 {"COM3", "/dev/ttyS2"}, {"/dev/usb/lp0", "/dev/usb/lp0"},
                 {"LPT", "LPT"},         {"LPT0", "LPT0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CashDrawer::devicePath(QString::fromUtf8(c.port)), QString::fromUtf8(c.path)) << c.port;
    }
}

// The faults a shop meets at a drawer or ticket port read in Chinese; the system's English never
// reaches the operator for them, and what the table does not know keeps the system's words.
TEST(SystemErrorText, CommonDeviceFaultsReadInChinese) {
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOENT, "找不到这个端口或设备，请检查端口名称和连接"},
        {EACCES, "没有使用这个端口的权限，请让管理员开放端口的使用权限"},
        {EPERM, "没有使用这个端口的权限，请让管理员开放端口的使用权限"},
        {EBUSY, "端口正被其他程序占用，请关闭占用端口的程序后再试"},
        {ENXIO, "设备没有连接或没有开机"},
        {ENODEV, "设备没有连接或没有开机"},
        {EIO, "设备读写出错，请检查设备电源和连接线"},
        {ETIMEDOUT, "设备长时间没有响应，请检查设备是否开机、是否缺纸"},
        {EAGAIN, "设备忙，暂时不能接收数据，请稍后再试"},
        {EWOULDBLOCK, "设备忙，暂时不能接收数据，请稍后再试"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemErrorText::reason(c.error), QString::fromUtf8(c.reason)) << c.error;
    }
    EXPECT_EQ(SystemErrorText::reason(EDOM),
              QStringLiteral("系统错误 %1：").arg(EDOM) + QString::fromLocal8Bit(std::strerror(EDOM)));
}

// The box shows the fixed text, then the reason on a line of its own: a line feed, never a lone
// carriage return that the box would run on or break inside a word.
TEST(CashDrawer, FailureTextPutsTheReasonOnTheNextLine) {
    const QString text = CashDrawer::failureText(EBUSY);
    EXPECT_FALSE(text.contains(QChar(13)));
    EXPECT_EQ(
        text.split(QLatin1Char('\n')),
        (QStringList{QStringLiteral("开钱箱出错！请检查连接，没有钱箱请将系统设置的“钱箱接口”选择成空的。"),
                     SystemErrorText::reason(EBUSY)}));
}
