#pragma once

#include <QDialog>

#include "core/db/Database.h"
#include "sms/BalanceCheck.h"
#include "sms/SmsAccount.h"

class QLineEdit;
class QPushButton;

namespace lanze {

// 短信帐户设置: the gateway account (checked against the gateway's balance page before it is stored),
// the store's gateway address, and the balance page in the desktop's browser.
class TFduanxin_zhanghu : public QDialog {
    Q_OBJECT
  public:
    static inline const QString kDone = QStringLiteral("短信帐户设置完毕！！");
    static inline const QString kRefused = QStringLiteral("短信帐户和密码错误！！");
    static inline const QString kNoGateway = QStringLiteral("无法连接短信网关，请检查网关地址！！");

    TFduanxin_zhanghu(Database& db, QWidget* parent = nullptr);
    BalanceCheck& balanceCheck() { return check_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void setAccount();
    void checked(BalanceCheck::Result result);
    void deleteAccount();
    void openBalance();

    Database& db_;
    BalanceCheck check_;
    struct Checking {
        QString base;
        SmsAccount account;
    } checking_;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* gateway_ = nullptr;
    QPushButton* set_ = nullptr;
};

}  // namespace lanze
