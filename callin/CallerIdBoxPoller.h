#pragma once

#include <QObject>
#include <QTimer>

#include "callin/CallerIdBox.h"

namespace lanze {

// Asks every line of a caller-ID box for a new number every two seconds, line 0 first. A device error on
// a line ends that round; the later lines are asked at the next one.
class CallerIdBoxPoller : public QObject {
    Q_OBJECT
  public:
    static inline const QString kNotReady = QStringLiteral("发生错误，检查2路串口号码来电盒是否安装!");
    static constexpr int kIntervalMs = 2000;

    CallerIdBoxPoller(CallerIdBox& box, QObject* parent = nullptr);
    // Readies the box of the given type code and starts polling; false (and failed(kNotReady)) when the
    // box is not ready.
    bool start(int typeCode);
    // One round of questions (the timer's work; tests call it directly).
    void poll();
    int lineCount() const { return lines_; }

  signals:
    // A number as the box reported it, with its line (0-based).
    void callerNumber(const QString& number, int line);
    void failed(const QString& message);

  private:
    CallerIdBox& box_;
    QTimer timer_;
    int lines_ = 0;
};

}  // namespace lanze
