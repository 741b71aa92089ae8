#pragma once

#include <QObject>

#include "sms/GatewayGet.h"
#include "sms/SmsAccount.h"

namespace lanze {

// Asks the gateway's balance page whether a user and password are valid, without waiting on it.
class BalanceCheck : public QObject {
    Q_OBJECT
  public:
    enum class Result { Valid, Refused, NoGateway };
    Q_ENUM(Result)

    explicit BalanceCheck(QObject* parent = nullptr);
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    bool busy() const { return get_.busy(); }
    // Ends with done(); a new check while one runs is ignored.
    void start(const QString& base, const SmsAccount& account);

  signals:
    void done(lanze::BalanceCheck::Result result);

  private:
    GatewayGet get_;
    int timeoutMs_ = 30000;
};

}  // namespace lanze
