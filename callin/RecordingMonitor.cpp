/*
 * Polls a recording box once per kIntervalMs and keeps one Line state per line in lines_, created
 * on first use. poll walks lineCount lines through pollLine and ends the round at the first device
 * error or failed start. On an idle line, a lifted handset starts a recording, which is handed to
 * attach_ or else logged as an outgoing history row, and a rung-in number is stored and emitted.
 * On a recording line, the digits dialled are gathered, and putting the handset down stops the
 * file and writes those digits to the history. start() must run first, since it readies the box
 * and starts the timer.
 */
#include "callin/RecordingMonitor.h"

#include <QDir>

#include "callin/CallHistory.h"
#include "core/db/DbError.h"

namespace lanze {

RecordingMonitor::RecordingMonitor(RecordingBox& box, Database& db, QString storeDir, bool records,
                                   QObject* parent)
    : QObject(parent), box_(box), db_(db), storeDir_(std::move(storeDir)), records_(records) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &RecordingMonitor::poll);
}

void RecordingMonitor::start(int lines) {
    // A box that is not ready is reported but not given up on: the type is still set and polling
    // starts.
    if (!box_.init()) {
        emit failed(kNotReady);
    }
    box_.setType(lines);
    box_.lineCount();
    // Per-line state from an earlier start is dropped, so no line begins as recording.
    lines_.clear();
    timer_.start();
}

void RecordingMonitor::setStatus(const QString& text) {
    status_ = text;
    emit statusChanged(text);
}

QString RecordingMonitor::nextRecordingFile() {
    // Milliseconds since the epoch, never the same twice: two lines lifted in one moment get two files.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Example: two calls within the same millisecond 1000 give 1000 and 1001, and a clock set back
    // still yields a stamp larger than the last.
    lastStamp_ = std::max(now, lastStamp_ + 1);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(lastStamp_);
    // The name is the folder, the local time to the second, then the millisecond stamp and ".wav",
    // so the name stays unique even within one second.
    return kFolder + QLatin1Char('/') + at.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")) +
           QLatin1Char('-') + QString::number(lastStamp_) + QStringLiteral(".wav");
}

void RecordingMonitor::poll() {
    const int count = box_.lineCount();
    for (int line = 0; line < count; ++line) {
        // A false result ends this round; the lines after it are polled again on the next tick.
        if (!pollLine(line)) {
            return;
        }
    }
}

bool RecordingMonitor::pollLine(int line) {
    // operator[] inserts a default Line (not recording, no number) the first time a line is seen.
    Line& l = lines_[line];
    const QString name = QStringLiteral("线%1:").arg(line);
    if (!l.recording) {
        const RecordingBox::Answer lifted = box_.offHook(line);
        if (lifted == RecordingBox::Answer::DeviceError) {
            setStatus(kDeviceError);
            return false;
        }
        // A monitor that does not record ignores the lifted handset but still reads rung-in
        // numbers below.
        if (lifted == RecordingBox::Answer::Yes && records_) {
            setStatus(name + QStringLiteral("电话摘机!"));
            l.digits.clear();
            const QString file = nextRecordingFile();
            // The folder is made when missing: a recording must never fail for want of it.
            QDir(storeDir_).mkpath(kFolder);
            // The box gets the full path, while the attach callback and the history get the name
            // relative to storeDir_.
            if (!box_.startRecording(line, QDir(storeDir_).filePath(file))) {
                setStatus(kRecordingFailed);
                return false;
            }
            // The history row is written when no callback is set, no number has rung in on this
            // line, or the callback finds no window. A database error is only reported, and the
            // recording goes on.
            if (!(attach_ && !l.number.isEmpty() && attach_(l.number, file))) {
                try {
                    CallHistory::recordOutgoing(db_, QDateTime::currentDateTime(), file, line);
                } catch (const DbError& e) {
                    emit failed(e.message());
                }
            }
            l.recording = true;
            setStatus(name + QStringLiteral("正在录音..."));
        }
        QString number;
        const RecordingBox::Reception r = box_.receiveNumber(line, &number);
        if (r == RecordingBox::Reception::DeviceError) {
            setStatus(kDeviceError);
            return false;
        }
        // The number is kept on the line until the handset goes down, so a lift after the ring
        // attaches the recording to this caller.
        if (r == RecordingBox::Reception::Received) {
            setStatus(name + number);
            l.number = number;
            emit callerNumber(number, line);
        }
    }
    // A recording started earlier in this same round is already checked here.
    if (records_ && l.recording) {
        QString digits;
        const RecordingBox::Reception r = box_.receiveDigits(line, &digits);
        if (r == RecordingBox::Reception::DeviceError) {
            setStatus(kDeviceError);
            return false;
        }
        if (r == RecordingBox::Reception::Received) {
            l.digits += digits;
            setStatus(name + digits);
        }
        const RecordingBox::Answer goesOn = box_.recordingGoesOn(line);
        if (goesOn == RecordingBox::Answer::DeviceError) {
            setStatus(kDeviceError);
            return false;
        }
        // When the box ends the file, stopRecording runs, but the line stays in the recording
        // state until the handset is put down.
        if (goesOn == RecordingBox::Answer::No) {
            box_.stopRecording(line);
        }
        const RecordingBox::Answer still = box_.offHook(line);
        if (still == RecordingBox::Answer::DeviceError) {
            setStatus(kDeviceError);
            return false;
        }
        // Once the handset is down, the recording is stopped (again, if the box had already ended
        // it) and the line returns to idle.
        if (still == RecordingBox::Answer::No) {
            box_.stopRecording(line);
            l.recording = false;
            // The call is over: a handset lifted later on this line is a new call, not this caller's.
            l.number.clear();
            setStatus(name + QStringLiteral(" 电话挂机,停止录音!"));
            try {
                // The digits gathered since the lift go to the history for this line; a database
                // error is reported but does not end the round.
                CallHistory::setDialledNumber(db_, line, l.digits);
            } catch (const DbError& e) {
                emit failed(e.message());
            }
        }
    }
    return true;
}

}  // namespace lanze
