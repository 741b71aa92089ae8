#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

#include "core/db/Database.h"
#include "sms/GatewayGet.h"
#include "sms/SmsQueue.h"

namespace lanze {

// How long a try may take and how long an unclear row waits before the next; the clock is the sender's
// own so that tests can move it.
struct SenderTiming {
    int timeoutMs = 30000;
    int backoffSeconds = 30;  // after the n-th unclear try the row waits backoff × 2^(n-1)
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// Sends the queued text messages one at a time, driven by the main window's one-second timer. A tick
// never waits on the network: it hands one waiting row to the gateway and returns; the reply, a
// dropped connection or the timeout records the outcome on the row later. While a request is
// outstanding the ticks do nothing. Only a request that never reached the gateway, or an answer it
// gave that says nothing, is tried again: once the request has gone out without a clear answer the
// gateway may have sent the message, so the row is recorded as failed for good.
class SmsSender : public QObject {
    Q_OBJECT
  public:
    explicit SmsSender(Database& db, QObject* parent = nullptr);

    void setTiming(SenderTiming timing) { timing_ = std::move(timing); }
    bool busy() const { return get_.busy(); }

    // The notes an unclear try leaves in zt.
    static inline const QString kNoAnswer = QStringLiteral("短信网关无应答");
    static inline const QString kNoConnection = QStringLiteral("短信网关连接失败");
    static inline const QString kEmptyPage = QStringLiteral("短信网关回复为空");
    static inline const QString kRedirected = QStringLiteral("短信网关转向别的页面(%1)");

  public slots:
    void tick();

  signals:
    // No account is set up: the timer stops itself.
    void stopWanted();
    // One try has ended: the row's zt as written.
    void tryEnded(qint64 id, const QString& note);

  private:
    void finish(const GatewayGet::Result& result);

    Database& db_;
    SenderTiming timing_;
    GatewayGet get_;
    QueuedMessage current_;
    QString password_;
    bool warnedNoGateway_ = false;
};

}  // namespace lanze
