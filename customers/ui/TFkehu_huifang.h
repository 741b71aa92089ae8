#pragma once

#include <QDialog>
#include <vector>

#include "core/db/Database.h"
#include "customers/CustomerFollowUp.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;

namespace lanze {

// "客户回访": customers are found and ticked on the left, moved to the chosen list on the right, and one
// outcome of the follow-up call is recorded for each chosen customer at once.
class TFkehu_huifang : public QDialog {
    Q_OBJECT
  public:
    explicit TFkehu_huifang(Database& db, QWidget* parent = nullptr);

    QTreeWidget* candidates() const { return candidates_; }
    QTreeWidget* chosen() const { return chosen_; }
    // "查询": the candidates of the ticked conditions.
    void search();
    // ">>" and "<<": the ticked customers go over to the other list.
    void moveToChosen();
    void moveBack();
    // What "确定" records for each chosen customer.
    ReturnVisits::Outcome outcome() const;
    std::vector<ReturnVisits::Customer> chosenCustomers() const;
    // "确定".
    void save();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fillCandidates(const ReturnVisits::CandidateFilter& filter);

    Database& db_;
    QCheckBox* byLevel_;
    QComboBox* level_;
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* byCode_;
    QLineEdit* code_;
    QTreeWidget* candidates_;
    QTreeWidget* chosen_;
    QDateEdit* date_;
    QTimeEdit* time_;
    QComboBox* visitor_;
    QRadioButton* succeeded_;
    QRadioButton* failed_;
    QComboBox* satisfaction_;
    QLineEdit* remark_;
    QLineEdit* reason_;
};

}  // namespace lanze
