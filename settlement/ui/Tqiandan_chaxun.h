#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;

namespace lanze {

class Database;
class DataGrid;
class Tfqiandan_shoukuan;

// 签单查询: the open credit bills of a period, printed as a list, settled through 签单归还.
class Tqiandan_chaxun : public QDialog {
    Q_OBJECT
  public:
    Tqiandan_chaxun(Database& db, Tfqiandan_shoukuan* settlement, QWidget* parent = nullptr);

    void search();
    void print();
    void settleCurrent();
    DataGrid* list() const { return list_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    Database& db_;
    Tfqiandan_shoukuan* settlement_;
    QLineEdit* name_;
    QDateEdit* from_;
    QDateEdit* to_;
    QLabel* title_;
    DataGrid* list_;
};

}  // namespace lanze
