#pragma once

#include <QDialog>

#include "settlement/WorkerCashUp.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

namespace lanze {

class Database;

// 送餐员结账: what a worker carried on a business day, what is collected, the cash to hand in and what
// is outstanding; printed as a slip on the receipt printer or as an A4 list.
class TFsongcan_jiezhang : public QDialog {
    Q_OBJECT
  public:
    explicit TFsongcan_jiezhang(Database& db, QWidget* parent = nullptr);

    void openFor(const QString& worker, const QDate& day);
    void refresh();
    void printSlip();
    void printList();
    const CashUp& cashUp() const { return cashUp_; }

  private:
    Database& db_;
    CashUp cashUp_;
    QComboBox* worker_;
    QDateEdit* day_;
    QTableWidget* orders_;
    QLabel* summary_;
};

}  // namespace lanze
