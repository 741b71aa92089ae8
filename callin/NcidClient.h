#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

namespace lanze {

// Caller ID from an NCID server (a VoIP gateway or a modem on another computer): a TCP connection that
// stays open, one text line per event. Only "CID:" lines are calls; the server's greeting, the call log it
// may replay at connect ("CIDLOG:"), messages and ring counts are read and passed over. When the server
// goes away the client connects again, waiting a little longer after each failure (1 s, 2 s, 4 s ... at
// most a minute), so a restarted server is found again without the operator doing anything.
class NcidClient : public QObject {
    Q_OBJECT
  public:
    enum class Status { Connecting, Connected, WaitingToRetry };

    static constexpr quint16 kDefaultPort = 3333;
    // A line longer than this is no NCID line: it is dropped, not gathered without end.
    static constexpr int kMaxLine = 4096;

    // "host" or "host:port"; empty gives nothing.
    struct Server {
        QString host;
        quint16 port = kDefaultPort;
        static std::optional<Server> parse(const QString& setting);
    };

    // The caller number of a "CID:" line (the NMBR field), if the line is one and holds a number.
    static std::optional<QString> numberOfLine(const QString& line);

    NcidClient(Server server, QObject* parent = nullptr);
    // The socket's last disconnect must not reach a half-destroyed client.
    ~NcidClient() override { socket_.disconnect(this); }
    void start();
    Status status() const { return status_; }
    // The next wait before connecting again, in milliseconds (tests shorten the first one).
    void setFirstRetryDelay(int ms) { firstRetryDelay_ = ms; }

  signals:
    // A caller number, normalised (PhoneNumber::normalise); fields that hold no number give none.
    void callerNumber(const QString& number);
    // For the status bar: connected, or why not.
    void statusChanged(NcidClient::Status status, const QString& text);

  private:
    void connectNow();
    void onReadyRead();
    void onLost();
    void setStatus(Status status, const QString& text);

    Server server_;
    QTcpSocket socket_;
    QTimer retry_;
    QByteArray pending_;
    bool skippingLongLine_ = false;
    int firstRetryDelay_ = 1000;
    int nextDelay_ = 1000;
    Status status_ = Status::WaitingToRetry;
};

}  // namespace lanze
