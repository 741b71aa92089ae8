#pragma once

#include "core/ui/RecordEditor.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lanze {

class Database;

// The purchase good editor: name, unit and category of the row the goods list hands it. The stock
// columns belong to receipts and sales and are not shown here.
class Tfcaipin_add : public RecordEditor {
    Q_OBJECT
  public:
    explicit Tfcaipin_add(Database& db, QWidget* parent = nullptr);

  protected:
    void load(const RowValues& values) override;
    QString collect(RowValues& values) override;
    // A second good of one name is allowed, once the operator confirms it.
    bool approve(TableRows& rows, const RowEdit& edit) override;
    void write(TableRows& rows, const RowEdit& edit) override;

  private:
    Database& db_;
    QLineEdit* name_;
    QComboBox* unit_;
    QComboBox* category_;
    QPushButton* ok_;
};

}  // namespace lanze
