/*
 * Declares the queue-details dialog and the fixed texts its buttons and gateway note show.
 */
#pragma once

#include <QDialog>

#include "core/db/Database.h"

class QLabel;

namespace lanze {

class DataGrid;

// 短信平台发送详细情况: every queued and sent message with its outcome, and the deletes.
class TFduanxin_fasong_xiangxi : public QDialog {
    Q_OBJECT
  public:
    static inline const QString kNothing = QStringLiteral("没有符合条件的数据，无法删除！！");
    static inline const QString kDeleted = QStringLiteral("删除完毕！！");
    static inline const QString kCleared = QStringLiteral("清空完毕！！");
    static inline const QString kNoAccount = QStringLiteral("短信帐户或短信网关尚未设置！！");
    // This text is shown in gatewayNote_ by showEvent.
    static inline const QString kNoGateway =
        QStringLiteral("短信网关地址尚未设置，短信暂不发送，请在“短信设置”中填写短信网关。");

    TFduanxin_fasong_xiangxi(Database& db, QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void reread();
    void deleteOne();
    void deleteAll();
    void openBalance();

    Database& db_;
    // Hidden by default; showEvent shows it when an account exists without a valid gateway
    // address.
    QLabel* gatewayNote_ = nullptr;
    DataGrid* grid_ = nullptr;
};

}  // namespace lanze
