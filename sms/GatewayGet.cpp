#include "sms/GatewayGet.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace lanze {

namespace {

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
    r.body = raw.mid(headEnd + 4);
    return r;
}

}  // namespace

GatewayGet::GatewayGet(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] { end(true); });
}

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
    const bool secure = url.scheme() == QLatin1String("https");
    QTcpSocket* socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    socket_ = socket;
    received_.clear();
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) {
        target = "/";
    }
    if (url.hasQuery()) {
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (url.port() > 0) {
        host += ':' + QByteArray::number(url.port());
    }
    const QByteArray request =
        "GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\nConnection: close\r\nAccept: */*\r\n\r\n";
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received_ += socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, this, [this] { end(false); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this] { end(false); });
    if (secure) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        connect(ssl, &QSslSocket::encrypted, this, [ssl, request] { ssl->write(request); });
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        connect(socket, &QTcpSocket::connected, this, [socket, request] { socket->write(request); });
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
    timeout_.start(timeoutMs);
}

void GatewayGet::end(bool timedOut) {
    QTcpSocket* socket = socket_;
    if (!socket) {
        return;
    }
    timeout_.stop();
    received_ += socket->readAll();
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    Result r = timedOut ? Result{} : parse(received_);
    r.timedOut = timedOut;
    received_.clear();
    emit finished(r);
}

}  // namespace lanze
