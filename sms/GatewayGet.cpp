/*
 * Makes a single HTTP/1.0 GET over a plain or TLS socket and reports it with one finished signal.
 * start builds the request and connects, and the request is written once the socket is connected
 * or encrypted. Bytes are gathered until the announced length arrives or the socket disconnects,
 * fails or times out. end then tears the socket down and parses the status, the Location header
 * and the body. socket_ is set only while a request runs, and one request runs at a time.
 */
#include "sms/GatewayGet.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace lanze {

namespace {

// The value of one header line, or null when the head does not carry it.
QByteArray header(const QByteArray& head, const QByteArray& name) {
    // Splitting on '\n' leaves a trailing '\r', which trimmed() removes. The name is compared
    // after lowercasing, so callers pass it in lowercase. The first matching line wins.
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return QByteArray();
}

// The status is the second space-separated token: "HTTP/1.1 302 Found" gives 302. answered is set
// only when that token is a number. Without a blank line, or with a first line that does not start
// with "HTTP/", the default result is returned, with answered unset.
GatewayGet::Result parse(const QByteArray& raw) {
    GatewayGet::Result r;
    const int headEnd = raw.indexOf("\r\n\r\n");
    const QByteArray statusLine = raw.left(raw.indexOf("\r\n"));
    if (headEnd < 0 || !statusLine.startsWith("HTTP/")) {
        return r;
    }
    bool ok = false;
    r.status = statusLine.split(' ').value(1).toInt(&ok);
    r.answered = ok;
    r.location = header(raw.left(headEnd), "location");
    r.body = raw.mid(headEnd + 4);
    return r;
}

// The whole answer is in once its body has reached the length the head announced; a gateway or proxy
// that keeps the connection open would otherwise run into the timeout.
bool complete(const QByteArray& raw) {
    // Without a Content-Length header this returns false, so completion waits for disconnect,
    // error or timeout. Example: headEnd 100, Content-Length 20 and 124 bytes in give 124-104=20,
    // which is complete.
    const int headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return false;
    }
    bool ok = false;
    const qsizetype length = header(raw.left(headEnd), "content-length").toLongLong(&ok);
    return ok && raw.size() - (headEnd + 4) >= length;
}

}  // namespace

GatewayGet::GatewayGet(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] { end(true); });
}

// Aborts and frees a socket whose request is still running when the object goes away.
GatewayGet::~GatewayGet() {
    if (socket_) {
        socket_->abort();
        delete socket_;
    }
}

void GatewayGet::start(const QUrl& url, int timeoutMs) {
    if (busy()) {
        return;
    }
    // An https URL connects encrypted on port 443 by default; anything else connects in plain text
    // on port 80 by default.
    const bool secure = url.scheme() == QLatin1String("https");
    QTcpSocket* socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    socket_ = socket;
    received_.clear();
    written_ = false;
    // An empty path becomes "/", and any query is appended after '?'.
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) {
        target = "/";
    }
    if (url.hasQuery()) {
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // The Host header carries the port only when the URL states one.
    if (url.port() > 0) {
        host += ':' + QByteArray::number(url.port());
    }
    const QByteArray request =
        "GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\nConnection: close\r\nAccept: */*\r\n\r\n";
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        received_ += socket->readAll();
        if (complete(received_)) {
            end(false);
        }
    });
    // Disconnect, error and readyRead can all reach end. end clears socket_ first, so the first
    // signal to arrive ends the request and later ones return early.
    connect(socket, &QTcpSocket::disconnected, this, [this] { end(false); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this] { end(false); });
    if (secure) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        connect(ssl, &QSslSocket::encrypted, this, [this, ssl, request] {
            // requestWritten tells the receiver whether the connection got far enough for the
            // request to be sent.
            written_ = true;
            ssl->write(request);
        });
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        connect(socket, &QTcpSocket::connected, this, [this, socket, request] {
            written_ = true;
            socket->write(request);
        });
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
    // The timeout covers the whole exchange, including connecting and the TLS handshake.
    timeout_.start(timeoutMs);
}

void GatewayGet::end(bool timedOut) {
    QTcpSocket* socket = socket_;
    if (!socket) {
        return;
    }
    timeout_.stop();
    // Collects any bytes still buffered before the abort throws them away.
    received_ += socket->readAll();
    socket_ = nullptr;
    // Signals are cut before abort, so the abort's own disconnected or error signal cannot call
    // end again. deleteLater is used because end may be running inside one of this socket's
    // signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    Result r = parse(received_);
    r.timedOut = timedOut;
    r.requestWritten = written_;
    received_.clear();
    // Emitted after all state is reset, so a slot connected to finished may start a new request at
    // once.
    emit finished(r);
}

}  // namespace lanze
