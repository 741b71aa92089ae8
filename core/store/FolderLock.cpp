/*
 * Takes the folder's lock in the constructor and holds it until destruction: the lock file is
 * opened (and created if absent), then an exclusive flock is tried without blocking until it is
 * had, the wait runs out, or flock fails for another reason, each failure closing the descriptor
 * before throwing.
 */
#include "core/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "core/db/DbError.h"

namespace lanze {

FolderLock::FolderLock(const QString& folder, const QString& fileName, int timeoutMs)
    : path_(QDir(folder).filePath(fileName)) {
    const QByteArray native = QFile::encodeName(path_);
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw DbError(
            QStringLiteral("无法建立锁文件 %1：%2")
                .arg(QDir::toNativeSeparators(path_), QString::fromLocal8Bit(std::strerror(errno))));
    }
    QElapsedTimer waited;
    waited.start();
    // Polling every 20 ms rather than blocking lets the wait end at timeoutMs, and EINTR is
    // retried like a lock still held.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd_);
            throw DbError(QStringLiteral("无法锁定 %1：%2").arg(QDir::toNativeSeparators(path_), reason));
        }
        if (waited.elapsed() > timeoutMs) {
            ::close(fd_);
            throw DbError(
                QStringLiteral("另一个程序正在使用 %1，请稍后再试").arg(QDir::toNativeSeparators(folder)));
        }
        QThread::msleep(20);
    }
}

FolderLock::~FolderLock() {
    ::close(fd_);  // also releases the lock
}

void FolderLock::removeFile() {
    ::unlink(QFile::encodeName(path_).constData());
}

}  // namespace lanze
