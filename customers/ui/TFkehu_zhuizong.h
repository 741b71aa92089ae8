#pragma once

#include <QDialog>

#include "core/db/Database.h"
#include "customers/CustomerFollowUp.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace lanze {

class DataGrid;

// "客户追踪": one customer's orders, one row per order, with the total due and the average per order.
class TFkehu_zhuizong : public QDialog {
    Q_OBJECT
  public:
    explicit TFkehu_zhuizong(Database& db, QWidget* parent = nullptr);

    // The customer whose orders are shown; read when the window is shown.
    void setCustomer(qint64 id) { customerId_ = id; }
    qint64 customer() const { return customerId_; }
    DataGrid* grid() const { return grid_; }
    // "查询": every order ("全部记录") or those of the date range ("任意时间段").
    void search();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Database& db_;
    qint64 customerId_ = 0;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* address_;
    QRadioButton* all_;
    QRadioButton* range_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

}  // namespace lanze
