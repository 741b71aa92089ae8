#pragma once

#include <QSerialPort>

#include "callin/SerialLink.h"

namespace lanze {

// A caller-ID modem on a serial device (/dev/ttyS0, /dev/ttyUSB0, a pseudo-terminal): 9600 baud, no
// parity, 8 data bits, 1 stop bit, DTR and RTS raised, as the modems expect.
class SerialPortLink : public SerialLink {
    Q_OBJECT
  public:
    explicit SerialPortLink(const QString& devicePath, QObject* parent = nullptr);
    bool open(QString* reason) override;
    bool isOpen() const override { return port_.isOpen(); }
    void write(const QByteArray& bytes) override;

  private:
    QSerialPort port_;
};

}  // namespace lanze
