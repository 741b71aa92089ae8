#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace lanze::test {

// A text-message gateway on loopback. It reads each request's query as the gateway does (keys in
// order, '+' read as a blank, values percent-decoded from GB2312), remembers it, and answers by the message
// text: each text can be told to get one of the gateway's replies, an unknown page, no answer at all or a
// dropped connection.
class TestGateway : public QObject {
    Q_OBJECT
  public:
    // KeepOpen: the sent page with its Content-Length, the connection left open; Redirect: a 302.
    enum class Answer { Sent, BadNumber, NoCredit, Unknown, EchoRequest, Silent, Drop, KeepOpen, Redirect };

    struct Request {
        QString path;
        QStringList keys;                // in the order they came
        QHash<QString, QString> values;  // decoded
        QByteArray rawQuery;
        QString text() const { return values.value(QStringLiteral("text")); }
    };

    TestGateway();
    QString base() const;

    void answer(const QString& text, Answer a) { answers_[text] = a; }
    void setAccount(const QString& user, const QString& password) {
        user_ = user;
        password_ = password;
    }

    const QList<Request>& requests() const { return requests_; }
    int requestsFor(const QString& text) const;
    // Every send request carried exactly user, password, phonenumber, text, charset=gb2312, in order.
    bool everySendRequestWellFormed() const;

    static inline const QString kUnknownPage =
        QStringLiteral("<html><body>\r\n系统维护中，请稍后再试\r\n</body></html>");

  private:
    void serve(QTcpSocket* socket);
    void reply(QTcpSocket* socket, const QString& page, bool close = true);

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QList<Request> requests_;
    QList<QPointer<QTcpSocket>> silent_;
    QString user_ = QStringLiteral("shop");
    QString password_ = QStringLiteral("secret");
};

}  // namespace lanze::test
