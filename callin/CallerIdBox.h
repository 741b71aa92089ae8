#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace lanze {

// A caller-ID box with one, two or four telephone lines on a serial port, as its vendor library drives
// it: exactly the calls the program makes. Lines are numbered from 0.
class CallerIdBox {
  public:
    static constexpr int kNumberBytes = 17;
    // What receiveNumber reports for one line.
    enum class Reception { DeviceError, Nothing, NewNumber };

    virtual ~CallerIdBox() = default;
    virtual bool init() = 0;
    virtual void setType(int typeCode) = 0;
    virtual int lineCount() = 0;
    // A number rung in on the line since the last call (each number is reported once).
    virtual Reception receiveNumber(int line, QString* number) = 0;

    // The box kind and port as the vendor library counts them: (port − 1) × 3 + k, k = 1, 2, 3 for
    // "一路", "二路", "四路". 0 for anything else (no such box, a port outside 1..4).
    static int typeCode(const QString& device, int port);

    // The vendor's library, loaded from the path (the station's 来电盒驱动库, else the library name the
    // system finds). On failure *reason says what is missing and nullptr is returned.
    static std::unique_ptr<CallerIdBox> load(const QString& libraryPath, QString* reason);
    // The number in the library's buffer: its text up to the first NUL, at most kNumberBytes characters.
    static QString numberOfBuffer(const char* buffer);
};

}  // namespace lanze
