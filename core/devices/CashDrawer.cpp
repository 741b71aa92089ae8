#include "core/devices/CashDrawer.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <cerrno>

#include "core/devices/DeviceError.h"
#include "core/devices/SystemErrorText.h"

namespace lanze {

QByteArray CashDrawer::pulseCommand() {
    return QByteArray("\x1B\x70\x00\x3C\xFF", 5);
}

QString CashDrawer::devicePath(const QString& port) {
    static const QRegularExpression named(QStringLiteral("^(LPT|COM)([1-9][0-9]?):?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = named.match(port.trimmed());
    if (!m.hasMatch()) {
        return port;
    }
    const int index = m.captured(2).toInt() - 1;
    const bool parallel = m.captured(1).compare(QStringLiteral("LPT"), Qt::CaseInsensitive) == 0;
    return (parallel ? QStringLiteral("/dev/lp%1") : QStringLiteral("/dev/ttyS%1")).arg(index);
}

QString CashDrawer::failureText(int error) {
    // A line feed, not a lone carriage return: the error box starts the reason on a line of its own
    // instead of running it on after the fixed text.
    return QStringLiteral("开钱箱出错！请检查连接，没有钱箱请将系统设置的“钱箱接口”选择成空的。") +
           QLatin1Char('\n') + SystemErrorText::reason(error);
}

bool CashDrawer::open(const QString& port) {
    if (port.trimmed().isEmpty()) {
        return false;
    }
    const QString path = devicePath(port);
    // Non-blocking, so a printer that is off or out of paper gives an error instead of freezing the
    // window; no O_CREAT, so a missing device is reported instead of becoming a plain file.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        throw DeviceError(failureText(errno));
    }
    const QByteArray command = pulseCommand();
    qsizetype written = 0;
    while (written < command.size()) {
        const ssize_t n = ::write(fd, command.constData() + written, size_t(command.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw DeviceError(failureText(error));
        }
        written += n;
    }
    if (::close(fd) != 0) {
        throw DeviceError(failureText(errno));
    }
    return true;
}

}  // namespace lanze
