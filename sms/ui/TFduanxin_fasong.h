#pragma once

#include <QDialog>

#include "core/db/Database.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace lanze {

class DataGrid;

// 短信发送: customers picked into the numbers box, one queue row for all of them, sent now or at a time.
class TFduanxin_fasong : public QDialog {
    Q_OBJECT
  public:
    static inline const QString kQueued = QStringLiteral("录入完毕！！");

    TFduanxin_fasong(Database& db, QWidget* parent = nullptr);
    DataGrid* customers() const { return grid_; }
    // Adds the current customer's 联系电话 (the double click and ">>").
    void addCurrentCustomer();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void search();
    void send();
    void clearBoxes();

    Database& db_;
    QComboBox* field_ = nullptr;
    QLineEdit* text_ = nullptr;
    DataGrid* grid_ = nullptr;
    QPlainTextEdit* numbers_ = nullptr;
    QPlainTextEdit* message_ = nullptr;
    QRadioButton* now_ = nullptr;
    QRadioButton* later_ = nullptr;
    QLineEdit* time_ = nullptr;
};

}  // namespace lanze
