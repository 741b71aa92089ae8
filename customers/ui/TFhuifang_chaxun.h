#pragma once

#include <QDialog>

#include "core/db/Database.h"
#include "customers/CustomerFollowUp.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lanze {

class DayRangeBox;

class DataGrid;

// "回访查询": the follow-up calls of a date range, of one visitor (an operator) and of a visited customer.
class TFhuifang_chaxun : public QDialog {
    Q_OBJECT
  public:
    explicit TFhuifang_chaxun(Database& db, QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    ReturnVisits::Filter filter() const;
    void search();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Database& db_;
    DayRangeBox* days_;
    QCheckBox* byVisitor_;
    QComboBox* visitor_;
    QCheckBox* byCustomer_;
    QLineEdit* customer_;
    DataGrid* grid_;
};

}  // namespace lanze
