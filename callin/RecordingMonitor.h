#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>

#include "callin/RecordingBox.h"
#include "core/db/Database.h"

namespace lanze {

// Watches a call-recording box once a second: a number rung in on an idle line is routed (with its
// line); a handset lifted starts a recording (when this monitor records), which goes to the call window
// of that line's caller, or, with no such window, to a new "打出" row of the call history; hanging up
// stops it and gives the outgoing row the digits dialled. Every line the box reports has its own state,
// however many there are.
class RecordingMonitor : public QObject {
    Q_OBJECT
  public:
    static inline const QString kNotReady = QStringLiteral("发生错误，检查USB电话录音盒是否安装!");
    static inline const QString kDeviceError = QStringLiteral("检查USB电话录音盒是否安装!");
    static inline const QString kRecordingFailed = QStringLiteral("文件录音出错!");
    static inline const QString kFolder = QStringLiteral("录音文件");
    static constexpr int kIntervalMs = 1000;

    // Gives the recording to the open call window of the number; false when there is none.
    using AttachRecording = std::function<bool(const QString& number, const QString& recordingFile)>;

    RecordingMonitor(RecordingBox& box, Database& db, QString storeDir, bool records,
                     QObject* parent = nullptr);
    void setAttachRecording(AttachRecording attach) { attach_ = std::move(attach); }
    // Readies the box for the line count chosen at sign-in and starts polling (also when the box is not
    // ready: failed(kNotReady) says so and the polls answer what the box answers).
    void start(int lines);
    // One round over every line (the timer's work; tests call it directly).
    void poll();

    bool isRecording(int line) const { return lines_.value(line).recording; }
    QString status() const { return status_; }
    // The file name a recording started now gets, relative to the store folder.
    QString nextRecordingFile();

  signals:
    // A caller number as the box reported it (prepared by the routing), with its line.
    void callerNumber(const QString& number, int line);
    void failed(const QString& message);
    void statusChanged(const QString& text);

  private:
    struct Line {
        bool recording = false;
        QString number;  // the caller number rung in last
        QString digits;  // dialled since the handset was lifted
    };
    bool pollLine(int line);
    void setStatus(const QString& text);

    RecordingBox& box_;
    Database& db_;
    QString storeDir_;
    bool records_;
    AttachRecording attach_;
    QTimer timer_;
    QHash<int, Line> lines_;
    QString status_;
    qint64 lastStamp_ = 0;
};

}  // namespace lanze
