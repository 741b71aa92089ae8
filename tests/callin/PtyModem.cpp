/*
 * Plays a modem on the master side of a pseudo-terminal, whose slave path the program opens like a
 * serial port. A socket notifier calls readCommands whenever bytes arrive. It keeps every byte in
 * heard_, cuts commands at carriage returns and answers OK to the dialect command and ERROR to any
 * other. With an empty dialect it answers nothing. send writes a call in timed pieces; sendNow
 * writes it at once.
 */
#include "tests/callin/PtyModem.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QThread>
#include <cstdlib>

namespace lanze::test {

PtyModem::PtyModem(QByteArray dialectCommand) : dialect_(std::move(dialectCommand)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    // On failure isOpen or the empty path tells the test, and no notifier is made.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        return;
    }
    path_ = QString::fromLocal8Bit(ptsname(master_));
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtyModem::readCommands);
}

PtyModem::~PtyModem() {
    notifier_.reset();
    if (master_ >= 0) {
        ::close(master_);
    }
}

void PtyModem::send(const QList<QByteArray>& pieces) {
    for (const QByteArray& piece : pieces) {
        const ssize_t written = ::write(master_, piece.constData(), size_t(piece.size()));
        (void)written;
        // Waits until the bytes are sent before sleeping.
        tcdrain(master_);
        // Separate reads on the other side: give it time to take this piece first.
        QThread::msleep(20);
    }
}

void PtyModem::sendNow(const QByteArray& bytes) {
    const ssize_t written = ::write(master_, bytes.constData(), size_t(bytes.size()));
    (void)written;
}

void PtyModem::readCommands() {
    char buffer[256];
    // The master is non-blocking, so read returns -1 once it is empty and the loop ends.
    while (true) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        pending_.append(buffer, qsizetype(n));
        heard_.append(buffer, qsizetype(n));
    }
    qsizetype end;
    while ((end = pending_.indexOf('\r')) >= 0) {
        // Trimmed and lower-cased, so "AT#CID=1 " matches "at#cid=1".
        const QByteArray command = pending_.left(end).trimmed().toLower();
        pending_.remove(0, end + 1);
        if (dialect_.isEmpty() || command.isEmpty()) {
            continue;
        }
        const QByteArray answer = command == dialect_ ? "\r\nOK\r\n" : "\r\nERROR\r\n";
        const ssize_t written = ::write(master_, answer.constData(), size_t(answer.size()));
        (void)written;
    }
}

}  // namespace lanze::test
