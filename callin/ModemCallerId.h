#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "callin/ModemReport.h"

namespace lanze {

class SerialLink;

// Switches a caller-ID modem's reporting on and watches it for calls. The modems in use understand one
// of five AT dialects; which one is found by trial: the command of a dialect is sent one second after the
// start (or after the previous dialect gave up), and a dialect that has answered without "OK" (or without
// repeating its command) for three seconds gives way to the next. A modem that never answers at all is
// left waiting, as it may simply be switched off. Everything runs on the interface thread, driven by the
// line's receive signal and two timers.
class ModemCallerId : public QObject {
    Q_OBJECT
  public:
    enum class State { Idle, Probing, WaitingForCalls, GaveUp };

    // Milliseconds; tests shorten them.
    struct Timing {
        int probeDelay = 1000;
        int watchdog = 3000;
    };

    static inline const QString kPortMissing = QStringLiteral("未找到来电显示设备！！");
    static inline const QString kNoDialect =
        QStringLiteral("该设置不支持来电显示或者软件不支持，如有疑问，请联系软件开发商。");
    // Written into the store folder when every dialect failed, for whoever supports the shop.
    static inline const QString kLogFileName = QStringLiteral("来电接收猫运行日志.txt");

    ModemCallerId(SerialLink& link, QString logFolder, Timing timing, QObject* parent = nullptr);
    ModemCallerId(SerialLink& link, QString logFolder, QObject* parent = nullptr)
        : ModemCallerId(link, std::move(logFolder), Timing(), parent) {}

    // Opens the line (unless already open) and starts the trial with the first dialect. False when the
    // line cannot be opened: failed() has then said kPortMissing and nothing runs.
    bool start();

    State state() const { return state_; }
    int dialect() const { return dialect_; }  // 1..5: the one being tried or found
    const QStringList& log() const { return log_; }

  signals:
    // A caller number, as the modem reported it.
    void callerNumber(const QString& number);
    // A message for the operator; the station goes on without caller ID.
    void failed(const QString& message);

  private:
    void sendProbe();
    void onReceived(const QByteArray& bytes);
    void onWatchdog();
    void addLog(const QString& text);

    SerialLink& link_;
    QString logFolder_;
    QTimer probeTimer_;
    QTimer watchdog_;
    State state_ = State::Idle;
    int dialect_ = 1;
    QString answer_;  // what the modem said to the current probe
    ModemReport report_;
    QStringList log_;
};

}  // namespace lanze
