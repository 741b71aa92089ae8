#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace lanze {

// 工作模式: edits this station's moshi.ini (stand-alone or server, or workstation with the server's
// shared folder or the PostgreSQL address of the store). Takes effect at the next start.
class TFgongzuo_moshi : public QDialog {
    Q_OBJECT
  public:
    static inline const QString kExample = QStringLiteral("\\\\server\\岚泽家政管理系统$");
    static inline const QString kSaved = QStringLiteral("更改成功！！");

    explicit TFgongzuo_moshi(QString storeDir, QWidget* parent = nullptr);

    void load();
    // Writes moshi.ini. A server address is connected to first and refused, with the reason, when the
    // store cannot be reached there or lacks the program's tables.
    void save();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QString storeDir_;
    QRadioButton* server_;
    QRadioButton* workstation_;
    QLineEdit* directory_;
};

}  // namespace lanze
