/*
 * Wraps a QSerialPort as a SerialLink. Each readyRead reads everything buffered and passes it on
 * through received. open needs a device name, opens the port for reading and writing, and only
 * then applies 9600 baud, 8 data bits, no parity, one stop bit, and raises DTR and RTS.
 */
#include "callin/SerialPortLink.h"

namespace lanze {

SerialPortLink::SerialPortLink(const QString& devicePath, QObject* parent) : SerialLink(parent) {
    port_.setPortName(devicePath);
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_.readAll();
        // Reads that come back empty are not passed on, so listeners never see an empty piece.
        if (!bytes.isEmpty()) {
            emit received(bytes);
        }
    });
}

bool SerialPortLink::open(QString* reason) {
    // Without a device name there is nothing to open, so the failure is reported here.
    if (port_.portName().isEmpty()) {
        *reason = QStringLiteral("没有设置串口");
        return false;
    }
    if (!port_.open(QIODevice::ReadWrite)) {
        *reason = port_.errorString();
        return false;
    }
    // A pseudo-terminal takes no line settings; what matters there is that it opened.
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setParity(QSerialPort::NoParity);
    port_.setDataBits(QSerialPort::Data8);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(true);
    return true;
}

void SerialPortLink::write(const QByteArray& bytes) {
    // QSerialPort queues the bytes and sends them from the event loop; the result is not checked.
    port_.write(bytes);
}

}  // namespace lanze
