#pragma once

#include <QDialog>

#include "app/ui/WindowRoles.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace lanze {

class Database;
class DataGrid;

// The two batch windows (成批发货, 成批收款): a query bar, the list of orders (the selected rows are
// the ticked ones), the total line and the action. Opened with the board's selection in the list.
class BatchOrdersWindow : public QDialog, public BatchOrderTaking {
    Q_OBJECT
  public:
    enum class Mode { Dispatch, Payment };
    BatchOrdersWindow(Database& db, Mode mode, QWidget* parent);

    // Refused rows are announced one by one; the list opens with the others, none ticked.
    void takeOrders(const QStringList& orders) override;
    void search();
    void act();
    void tickAll(bool on);
    QStringList tickedOrders() const;
    QString totalLine() const;
    DataGrid* list() const { return list_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void countTicked();

    Database& db_;
    Mode mode_;
    DataGrid* list_;
    QComboBox* region_ = nullptr;
    QCheckBox* byWorker_ = nullptr;
    QComboBox* worker_;
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* byAddress_;
    QLineEdit* address_;
    QCheckBox* all_;
    QCheckBox* notify_ = nullptr;
    QLabel* total_;
};

class TFfahuo_chengpi : public BatchOrdersWindow {
    Q_OBJECT
  public:
    explicit TFfahuo_chengpi(Database& db, QWidget* parent = nullptr)
        : BatchOrdersWindow(db, Mode::Dispatch, parent) {}
};

class TFshoukuan_chengpi : public BatchOrdersWindow {
    Q_OBJECT
  public:
    explicit TFshoukuan_chengpi(Database& db, QWidget* parent = nullptr)
        : BatchOrdersWindow(db, Mode::Payment, parent) {}
};

}  // namespace lanze
