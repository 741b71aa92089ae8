#pragma once

#include <optional>

#include "reports/StaffCommission.h"
#include "reports/ui/SummaryWindow.h"

class QDateEdit;
class QRadioButton;

namespace lanze {

// 工作人员汇总及提成查询: per worker the quantity or orders handled, the commission and the orders'
// total over a period and day part, by the store's commission mode; a double click on a worker opens
// 提成明细 with the worker's lines.
class Tchaxun : public SummaryWindow {
    Q_OBJECT
  public:
    explicit Tchaxun(Database& db, QWidget* parent = nullptr);

    StaffPeriod period() const;
    void search();
    // The detail window of the worker on the given row (the double click).
    void openDetails(int row);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QDateEdit* fromDate_;
    QDateEdit* toDate_;
    QRadioButton* allDay_;
    QRadioButton* noon_;
    QRadioButton* afternoon_;
    QRadioButton* night_;
    std::optional<StaffPeriod> queried_;
};

// 提成明细: one worker's lines over the period and day part of the staff window, with the commission
// column (mode "菜品") or the trips and their commission in the footers (mode "次数").
class Tticheng_mingxi : public SummaryWindow {
    Q_OBJECT
  public:
    Tticheng_mingxi(Database& db, const QString& worker, const StaffPeriod& period,
                    QWidget* parent = nullptr);
    void search();

  private:
    QString worker_;
    StaffPeriod period_;
};

}  // namespace lanze
