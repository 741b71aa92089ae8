#pragma once

#include <QDialog>

class QLineEdit;

namespace lanze {

class Database;

// The customer list's quick region add: the box's name becomes a region, under the rule every lookup
// list keeps (LookupName).
class TFqvyu_add : public QDialog {
    Q_OBJECT
  public:
    explicit TFqvyu_add(Database& db, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void confirm();

    Database& db_;
    QLineEdit* name_;
};

}  // namespace lanze
