#include "core/devices/SystemErrorText.h"

#include <QHash>
#include <cerrno>
#include <cstring>

namespace lanze {

QString SystemErrorText::reason(int error) {
    // What a shop sees: a port name that names nothing, a device that is off or unplugged, a port held
    // by another program, a printer that stopped taking data.
    static const QHash<int, QString> table = {
        {ENOENT, QStringLiteral("找不到这个端口或设备，请检查端口名称和连接")},
        {ENOTDIR, QStringLiteral("找不到这个端口或设备，请检查端口名称和连接")},
        {EACCES, QStringLiteral("没有使用这个端口的权限，请让管理员开放端口的使用权限")},
        {EPERM, QStringLiteral("没有使用这个端口的权限，请让管理员开放端口的使用权限")},
        {EROFS, QStringLiteral("端口所在的位置只能读不能写")},
        {EBUSY, QStringLiteral("端口正被其他程序占用，请关闭占用端口的程序后再试")},
        {ENXIO, QStringLiteral("设备没有连接或没有开机")},
        {ENODEV, QStringLiteral("设备没有连接或没有开机")},
        {EIO, QStringLiteral("设备读写出错，请检查设备电源和连接线")},
        {ETIMEDOUT, QStringLiteral("设备长时间没有响应，请检查设备是否开机、是否缺纸")},
        {EAGAIN, QStringLiteral("设备忙，暂时不能接收数据，请稍后再试")},
        {EPIPE, QStringLiteral("与设备的连接已断开")},
        {EISDIR, QStringLiteral("端口名称指向的是一个文件夹，不是设备")},
        {ENOSPC, QStringLiteral("磁盘空间已满")},
        {EINVAL, QStringLiteral("这个端口不支持这种写入方式")},
    };
    if (const auto it = table.constFind(error); it != table.constEnd()) {
        return *it;
    }
#if EWOULDBLOCK != EAGAIN
    if (error == EWOULDBLOCK) {
        return table.value(EAGAIN);
    }
#endif
    return QStringLiteral("系统错误 %1：%2").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace lanze
