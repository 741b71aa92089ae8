#pragma once

#include <QDialog>

#include "core/db/Database.h"
#include "membership/PointsExchange.h"

class QCheckBox;
class QLineEdit;

namespace lanze {

class DayRangeBox;

class DataGrid;

// "积分兑换查询": the exchanges of a date range, a customer or a gift; "删除" takes one back and gives its
// customer the points it spent.
class TFjifen_duihuan_chaxun : public QDialog {
    Q_OBJECT
  public:
    explicit TFjifen_duihuan_chaxun(Database& db, QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    ExchangeFilter filter() const;
    void search();
    // Deletes the selected record; nothing on an empty list.
    void removeCurrent();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Database& db_;
    DayRangeBox* days_;
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* byGift_;
    QLineEdit* gift_;
    DataGrid* grid_;
};

}  // namespace lanze
