#pragma once

#include "core/ui/RecordListWindow.h"

class QLineEdit;
class QPushButton;

namespace lanze {

// The purchase goods categories: a name box bound to the current category, add, save and delete.
class Tfcaigou_leibie : public RecordListWindow {
    Q_OBJECT
  public:
    explicit Tfcaigou_leibie(Database& db, QWidget* parent = nullptr);

  protected:
    Query listQuery() override;
    void showRow(const GridRecord& row) override;
    QString collectBoxes(RowValues& values) override;
    void pendingChanged() override;

  private:
    void removeCategory();

    QLineEdit* name_;
    QPushButton* add_;
    QPushButton* save_;
};

}  // namespace lanze
