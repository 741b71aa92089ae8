/*
 * Stands in for a recording box with no hardware, all of its state held per line in maps. Unknown
 * lines read as not lifted, not failing and with nothing queued. A failing line answers
 * DeviceError to offHook, both receives and recordingGoesOn. Numbers and digits are queues, each
 * entry handed out once in the order it was given. The program's starts and stops are logged in
 * started_ and stopped_ for checks.
 */
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "callin/RecordingBox.h"

namespace lanze {

// A call-recording box without hardware, driven by whoever holds it: handsets lifted and put down,
// numbers rung in and digits dialled per line, and the recordings the program started and stopped.
class SimulatedRecordingBox : public RecordingBox {
  public:
    explicit SimulatedRecordingBox(int lines = 2) : lines_(lines) {}

    void setReady(bool ready) { ready_ = ready; }
    // The handset state stays as set until it is changed, and is read on every offHook call.
    void lift(int line, bool offHook) { offHook_[line] = offHook; }
    void ring(int line, const QString& number) { numbers_[line].append(number); }
    void dial(int line, const QString& digits) { digits_[line].append(digits); }
    void failLine(int line, bool failing) { failing_[line] = failing; }
    void refuseRecording(bool refuse) { refuseRecording_ = refuse; }
    const QStringList& started() const { return started_; }
    const QList<int>& stopped() const { return stopped_; }
    int typeSet() const { return type_; }

    bool init() override { return ready_; }
    void setType(int lines) override { type_ = lines; }
    int lineCount() override { return lines_; }
    Answer offHook(int line) override {
        if (failing_.value(line)) {
            return Answer::DeviceError;
        }
        // value() gives false for a line never lifted, so it answers No.
        return offHook_.value(line) ? Answer::Yes : Answer::No;
    }
    // operator[] creates an empty queue for a line not yet rung, which then answers Nothing.
    Reception receiveNumber(int line, QString* number) override { return take(numbers_[line], line, number); }
    Reception receiveDigits(int line, QString* digits) override { return take(digits_[line], line, digits); }
    // A refused start is not added to started_.
    bool startRecording(int line, const QString& path) override {
        if (refuseRecording_) {
            return false;
        }
        started_ << QStringLiteral("%1:%2").arg(line).arg(path);
        return true;
    }
    Answer recordingGoesOn(int line) override {
        // This box never ends a recording by itself; only a failing line changes the answer.
        return failing_.value(line) ? Answer::DeviceError : Answer::Yes;
    }
    bool stopRecording(int line) override {
        stopped_ << line;
        return true;
    }

  private:
    Reception take(QList<QString>& queue, int line, QString* out) {
        if (failing_.value(line)) {
            return Reception::DeviceError;
        }
        if (queue.isEmpty()) {
            return Reception::Nothing;
        }
        *out = queue.takeFirst();
        return Reception::Received;
    }

    int lines_;
    bool ready_ = true;
    bool refuseRecording_ = false;
    // -1 shows that setType has not been called.
    int type_ = -1;
    QMap<int, bool> offHook_;
    QMap<int, bool> failing_;
    QMap<int, QList<QString>> numbers_;
    QMap<int, QList<QString>> digits_;
    QStringList started_;
    QList<int> stopped_;
};

}  // namespace lanze
