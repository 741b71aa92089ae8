#pragma once

#include <QByteArray>
#include <QString>

namespace lanze {

// Kicks the cash drawer wired to a receipt printer by writing the printer's drawer pulse command
// straight to its port.
class CashDrawer {
  public:
    // ESC p 0 60 255: pulse drawer pin 0, on for 120 ms, off for 510 ms.
    static QByteArray pulseCommand();

    // "LPT1".."LPT9" (case ignored, an ending colon allowed) name the parallel ports /dev/lp0..;
    // "COM1".. the serial ports /dev/ttyS0..; anything else is taken as a device or file path.
    static QString devicePath(const QString& port);

    // Writes the pulse command to the port and returns true. An empty port (blank counts as empty) is a
    // station without a drawer, as the failure text tells the operator to set: nothing is written and
    // the answer is false, without an error. Any other port must exist: a missing device is an error,
    // never a new file. Throws DeviceError with the text the error box shows.
    static bool open(const QString& port);

    // The error box's text for a system error number: the fixed text, a line break, and the reason in
    // the operator's words (SystemErrorText).
    static QString failureText(int error);
};

}  // namespace lanze
