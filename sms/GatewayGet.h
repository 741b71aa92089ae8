#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QTcpSocket;

namespace lanze {

// One GET to the gateway on a connection of its own, without waiting on it. The request goes out
// exactly once: a general HTTP client sends a GET again by itself when the connection closes before
// the answer, and a gateway that had taken the message would then send it twice.
class GatewayGet : public QObject {
    Q_OBJECT
  public:
    struct Result {
        bool answered = false;  // an HTTP status line came back
        bool timedOut = false;
        // The request went onto the connection: from here on the gateway may have taken the message.
        bool requestWritten = false;
        int status = 0;
        QByteArray location;  // of a 3xx answer
        QByteArray body;      // as far as it arrived
    };

    explicit GatewayGet(QObject* parent = nullptr);
    ~GatewayGet() override;
    bool busy() const { return !socket_.isNull(); }
    // Ends with finished() once the answer is complete (the connection closed, or the body reached its
    // Content-Length), after the timeout at the latest, keeping what arrived. Ignored while a request is
    // outstanding.
    void start(const QUrl& url, int timeoutMs);

  signals:
    void finished(const lanze::GatewayGet::Result& result);

  private:
    void end(bool timedOut);

    QPointer<QTcpSocket> socket_;
    QByteArray received_;
    bool written_ = false;
    QTimer timeout_;
};

}  // namespace lanze
