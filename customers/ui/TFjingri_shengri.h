#pragma once

#include <QDate>
#include <QDialog>

#include "core/db/Database.h"

namespace lanze {

class DataGrid;

// "今天过生日的会员": the members whose birthday is today.
class TFjingri_shengri : public QDialog {
    Q_OBJECT
  public:
    explicit TFjingri_shengri(Database& db, QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    // The members of the date's month and day.
    void showDay(const QDate& date);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Database& db_;
    DataGrid* grid_;
};

}  // namespace lanze
