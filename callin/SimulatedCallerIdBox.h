#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "callin/CallerIdBox.h"

namespace lanze {

// A caller-ID box without hardware, driven by whoever holds it (tests, demonstrations): numbers are
// queued per line and reported once each, and a line can be made to fail.
class SimulatedCallerIdBox : public CallerIdBox {
  public:
    explicit SimulatedCallerIdBox(int lines = 2) : lines_(lines) {}

    void setReady(bool ready) { ready_ = ready; }
    void ring(int line, const QString& number) { queued_[line].append(number); }
    void failLine(int line, bool failing) { failing_[line] = failing; }
    int typeSet() const { return type_; }

    bool init() override { return ready_; }
    void setType(int typeCode) override { type_ = typeCode; }
    int lineCount() override { return lines_; }
    Reception receiveNumber(int line, QString* number) override {
        if (failing_.value(line)) {
            return Reception::DeviceError;
        }
        QList<QString>& queue = queued_[line];
        if (queue.isEmpty()) {
            return Reception::Nothing;
        }
        *number = queue.takeFirst();
        return Reception::NewNumber;
    }

  private:
    int lines_;
    bool ready_ = true;
    int type_ = 0;
    QMap<int, QList<QString>> queued_;
    QMap<int, bool> failing_;
};

}  // namespace lanze
