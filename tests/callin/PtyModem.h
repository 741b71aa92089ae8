#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <memory>

namespace lanze::test {

// A caller-ID modem on a pseudo-terminal: the program opens the terminal's device path as it would open
// a serial port, and this end answers like a modem of one AT dialect (echo off): "OK" to the command that
// switches its caller-ID reporting on, "ERROR" to the others. A call is sent as a modem sends it, in
// as many writes as the test asks for.
class PtyModem : public QObject {
    Q_OBJECT
  public:
    // dialectCommand: the one command this modem accepts, e.g. "at#cid=1"; empty answers nothing.
    explicit PtyModem(QByteArray dialectCommand);
    ~PtyModem() override;
    bool isOpen() const { return master_ >= 0; }
    QString devicePath() const { return path_; }
    // Sends the bytes in separate writes, each flushed before the next.
    void send(const QList<QByteArray>& pieces);
    // Sends the bytes in one write, without waiting (a benchmark times what follows it).
    void sendNow(const QByteArray& bytes);
    const QByteArray& heard() const { return heard_; }

  private:
    void readCommands();

    QByteArray dialect_;
    int master_ = -1;
    QString path_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;
    QByteArray heard_;
};

}  // namespace lanze::test
