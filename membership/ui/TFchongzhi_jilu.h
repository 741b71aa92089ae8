#pragma once

#include <QDialog>

#include "core/db/Database.h"
#include "membership/TopUpHistory.h"

class QCheckBox;
class QLineEdit;

namespace lanze {

class DayRangeBox;

class DataGrid;

// The top-up log "账户充值记录": every top-up, or those of a date range and/or a customer name, with the
// total of the amounts under the grid.
class TFchongzhi_jilu : public QDialog {
    Q_OBJECT
  public:
    explicit TFchongzhi_jilu(Database& db, QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    // The search the ticked conditions ask for.
    TopUpFilter filter() const;
    // "查询": reads the log again with the ticked conditions.
    void search();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Database& db_;
    DayRangeBox* days_;
    QCheckBox* byName_;
    QLineEdit* name_;
    DataGrid* grid_;
};

}  // namespace lanze
