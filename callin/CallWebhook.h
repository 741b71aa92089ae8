#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

namespace lanze {

// A small HTTP endpoint for telephone systems (an Asterisk or FreeSWITCH dialplan) that report a call by
// calling a URL: "POST /call" with number=... in the query or in a form body. Bound to the loopback
// address by default; bound to any other address it takes only requests that carry the station's token
// (token=... or "Authorization: Bearer ..."). A request that is not a plausible phone number is answered
// 400 and reports nothing. Every request is bounded in size and time, and the connection is closed after
// the answer, so a client that sends garbage or nothing at all cannot hold the station up.
class CallWebhook : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxRequestBytes = 8192;
    static constexpr int kRequestTimeoutMs = 5000;

    struct Settings {
        quint16 port = 0;  // 0: off
        QHostAddress address = QHostAddress::LocalHost;
        QString token;
    };

    explicit CallWebhook(Settings settings, QObject* parent = nullptr);
    // Starts listening; false with the reason when the port cannot be taken or a token is missing.
    bool start(QString* reason);
    quint16 port() const { return server_.serverPort(); }

    // One request as received (head and body), answered with status code and body text; a plausible
    // number found in it is put into *number. Public for the tests of the parsing rules.
    struct Answer {
        int status = 400;
        QByteArray body;
    };
    Answer handle(const QByteArray& request, QString* number) const;
    // Emits callerNumber (for the connection that received it).
    void report(const QString& number);

  signals:
    void callerNumber(const QString& number);

  private:
    void onConnection();

    Settings settings_;
    QTcpServer server_;
};

}  // namespace lanze
