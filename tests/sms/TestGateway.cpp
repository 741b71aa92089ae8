#include "tests/sms/TestGateway.h"

#include <QHostAddress>

#include "core/text/Gbk.h"

namespace lanze::test {

TestGateway::TestGateway() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

QString TestGateway::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

int TestGateway::requestsFor(const QString& text) const {
    int n = 0;
    for (const Request& r : requests_) {
        n += r.path == QLatin1String("/") && r.text() == text ? 1 : 0;
    }
    return n;
}

bool TestGateway::everySendRequestWellFormed() const {
    const QStringList keys = {QStringLiteral("user"), QStringLiteral("password"),
                              QStringLiteral("phonenumber"), QStringLiteral("text"),
                              QStringLiteral("charset")};
    for (const Request& r : requests_) {
        if (r.path == QLatin1String("/") &&
            (r.keys != keys || r.values.value(QStringLiteral("charset")) != QLatin1String("gb2312"))) {
            return false;
        }
    }
    return true;
}

void TestGateway::serve(QTcpSocket* socket) {
    if (!socket->property("head").isValid()) {
        socket->setProperty("head", QByteArray());
    }
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("served").toBool()) {
        return;
    }
    socket->setProperty("served", true);
    const QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
    Request r;
    const int q = target.indexOf('?');
    r.path = QString::fromLatin1(q < 0 ? target : target.left(q));
    r.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
    for (const QByteArray& pair : r.rawQuery.split('&')) {
        const int eq = pair.indexOf('=');
        const QString key = QString::fromLatin1(eq < 0 ? pair : pair.left(eq));
        r.keys << key;
        r.values[key] = Gbk::decode(
            QByteArray::fromPercentEncoding(eq < 0 ? QByteArray() : pair.mid(eq + 1).replace('+', ' ')));
    }
    requests_ << r;

    if (r.path == QLatin1String("/ye.htm")) {
        const bool valid = r.values.value(QStringLiteral("user")) == user_ &&
                           r.values.value(QStringLiteral("password")) == password_;
        reply(socket, valid ? QStringLiteral("<html><body>余额查询：剩余 120 条</body></html>")
                            : QStringLiteral("<html><body>用户名或密码错误</body></html>"));
        return;
    }
    switch (answers_.value(r.text(), Answer::Sent)) {
        case Answer::Sent:
            return reply(socket, QStringLiteral("<html><body>您所发送的信息已经成功提交！</body></html>"));
        case Answer::BadNumber:
            return reply(socket, QStringLiteral("<html><body>Error: Invalid Parameter</body></html>"));
        case Answer::NoCredit:
            return reply(socket, QStringLiteral("<html><body>Error: Message Quota Exceeded</body></html>"));
        case Answer::Unknown:
            return reply(socket, kUnknownPage);
        case Answer::EchoRequest:
            return reply(socket, QStringLiteral("无法处理 ") + QString::fromLatin1(target) +
                                     QStringLiteral(" 密码 ") + r.values.value(QStringLiteral("password")));
        case Answer::KeepOpen:
            silent_ << socket;
            return reply(socket, QStringLiteral("<html><body>您所发送的信息已经成功提交！</body></html>"),
                         false);
        case Answer::Redirect:
            socket->write("HTTP/1.1 302 Found\r\nLocation: /result.htm\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        case Answer::Silent:
            silent_ << socket;
            return;
        case Answer::Drop:
            socket->abort();
            return;
    }
}

void TestGateway::reply(QTcpSocket* socket, const QString& page, bool close) {
    const QByteArray body = Gbk::encode(page);
    socket->write(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gb2312\r\n") +
                  (close ? "Connection: close\r\n" : "") +
                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    if (close) {
        socket->disconnectFromHost();
    }
}

}  // namespace lanze::test
