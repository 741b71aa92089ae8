#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace lanze {

class Database;

// 数据初始化: empties the ticked groups of tables after the initialisation password and a question,
// offering a backup of the store first.
class TFshujv_chushihua : public QDialog {
    Q_OBJECT
  public:
    static inline const QString kBackupFirst = QStringLiteral("初始化之前先备份当前数据吗？");

    // log receives the operation log's entry for the backup offered first.
    using LogEntry = std::function<void(const QString& entry)>;
    TFshujv_chushihua(Database& db, QString storeDir, LogEntry log, QWidget* parent = nullptr);

    void initialise();
    void changePassword();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Database& db_;
    QString storeDir_;
    LogEntry log_;
    QString password_;
    QLineEdit* passwordBox_;
    QList<QCheckBox*> groups_;
};

}  // namespace lanze
