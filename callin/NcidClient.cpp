/*
 * Connects to an NCID server over TCP and turns its "CID:" lines into normalised caller numbers,
 * reconnecting on its own whenever the connection is lost. Server::parse reads the "host[:port]"
 * setting, and start() opens the first connection. From then on, readyRead bytes are gathered in
 * pending_ and cut at each newline, and each line goes through numberOfLine and
 * PhoneNumber::normalise. A refused connection (errorOccurred) and a dropped one (disconnected)
 * both lead to onLost, which arms the single-shot retry_ timer; when it fires it calls connectNow
 * again. nextDelay_ holds the back-off: it is reset on each successful connect and doubled after
 * each loss.
 */
#include "callin/NcidClient.h"

#include <algorithm>

#include "core/text/PhoneNumber.h"

namespace lanze {

namespace {
// Upper bound of the back-off in milliseconds: starting from 1000 the waits go 1000, 2000, 4000 …
// 32000, then stay at 60000.
constexpr int kMaxRetryDelay = 60000;
}

std::optional<NcidClient::Server> NcidClient::Server::parse(const QString& setting) {
    const QString text = setting.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    Server s;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // "host:port"; a bare IPv6 address holds colons of its own and is taken whole with the usual port.
    if (colon > 0 && text.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const uint port = text.mid(colon + 1).toUInt(&ok);
        if (!ok || port == 0 || port > 65535) {
            return std::nullopt;
        }
        s.host = text.left(colon);
        s.port = quint16(port);
    } else {
        s.host = text;
    }
    return s;
}

std::optional<QString> NcidClient::numberOfLine(const QString& line) {
    if (!line.startsWith(QStringLiteral("CID:"))) {
        return std::nullopt;
    }
    // Fields are "*NAME*value" pairs; found by name, so added fields change nothing.
    const QStringList parts = line.mid(4).split(QLatin1Char('*'));
    // Stopping one short of the end means a name is only tested when a value follows it.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i).trimmed() == QLatin1String("NMBR")) {
            const QString number = parts.at(i + 1).trimmed();
            if (number.isEmpty()) {
                return std::nullopt;
            }
            return number;
        }
    }
    return std::nullopt;
}

NcidClient::NcidClient(Server server, QObject* parent) : QObject(parent), server_(std::move(server)) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &NcidClient::connectNow);
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        // A fresh connection starts from the shortest wait again and drops any partial line left
        // over from the previous one, so it cannot be glued to the new server's first line.
        nextDelay_ = firstRetryDelay_;
        pending_.clear();
        skippingLongLine_ = false;
        setStatus(Status::Connected, QStringLiteral("NCID已连接：%1:%2").arg(server_.host).arg(server_.port));
    });
    connect(&socket_, &QTcpSocket::readyRead, this, &NcidClient::onReadyRead);
    connect(&socket_, &QTcpSocket::disconnected, this, &NcidClient::onLost);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A refused or failed connection ends here without a disconnected signal.
        if (socket_.state() != QAbstractSocket::ConnectedState) {
            onLost();
        }
    });
}

void NcidClient::start() {
    nextDelay_ = firstRetryDelay_;
    connectNow();
}

void NcidClient::connectNow() {
    setStatus(Status::Connecting, QStringLiteral("NCID连接中：%1:%2").arg(server_.host).arg(server_.port));
    // Clears whatever the socket still holds from an earlier attempt, so connectToHost always
    // starts from an unconnected socket.
    socket_.abort();
    socket_.connectToHost(server_.host, server_.port);
}

void NcidClient::onLost() {
    if (retry_.isActive()) {
        return;  // the error and the disconnect of one loss
    }
    // The error text is read before abort so the status can show why the connection was lost.
    const QString why = socket_.errorString();
    socket_.abort();
    setStatus(Status::WaitingToRetry,
              QStringLiteral("NCID未连接（%1），%2秒后重试").arg(why).arg((nextDelay_ + 999) / 1000));
    retry_.start(nextDelay_);
    // The delay is doubled only after the timer is started, so the wait shown is the one actually
    // used.
    nextDelay_ = std::min(nextDelay_ * 2, kMaxRetryDelay);
}

void NcidClient::onReadyRead() {
    pending_ += socket_.readAll();
    while (true) {
        const qsizetype end = pending_.indexOf('\n');
        if (end < 0) {
            // With no newline in more than kMaxLine bytes, the bytes are thrown away; the flag
            // makes the next newline end that line without it being parsed.
            if (pending_.size() > kMaxLine) {
                pending_.clear();
                skippingLongLine_ = true;
            }
            return;
        }
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        if (skippingLongLine_) {
            skippingLongLine_ = false;  // the rest of an over-long line
            continue;
        }
        // "OUT-OF-AREA", "PRIVATE" and the like are no number to look a customer up by.
        if (const auto number = numberOfLine(QString::fromUtf8(line).trimmed())) {
            const QString normalised = PhoneNumber::normalise(*number);
            // A number that normalises to nothing is not emitted.
            if (!normalised.isEmpty()) {
                emit callerNumber(normalised);
            }
        }
    }
}

void NcidClient::setStatus(Status status, const QString& text) {
    // Stored before the signal is emitted, so a slot that calls status() already sees the new
    // value.
    status_ = status;
    emit statusChanged(status, text);
}

}  // namespace lanze
