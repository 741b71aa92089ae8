#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace lanze {

// The modem's serial line as the caller-ID watch needs it: open, send a command, be told when bytes
// arrive. The program's link is a serial port (SerialPortLink); tests put a scripted line in its place.
class SerialLink : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // Opens the line; on failure says why in the system's words.
    virtual bool open(QString* reason) = 0;
    virtual bool isOpen() const = 0;
    virtual void write(const QByteArray& bytes) = 0;

  signals:
    // Everything received since the last signal, in whatever pieces the line delivered.
    void received(const QByteArray& bytes);
};

}  // namespace lanze
