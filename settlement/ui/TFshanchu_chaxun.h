#pragma once

#include <QDialog>

class QDateEdit;

namespace lanze {

class Database;
class DataGrid;

// 订单删除查询: the deleted orders' lines of a period of business days, as the deletion log keeps them.
class TFshanchu_chaxun : public QDialog {
    Q_OBJECT
  public:
    explicit TFshanchu_chaxun(Database& db, QWidget* parent = nullptr);

    void search();
    DataGrid* list() const { return list_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    Database& db_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* list_;
};

}  // namespace lanze
