#pragma once

#include <QDate>
#include <QWidget>
#include <optional>
#include <utility>

class QCheckBox;
class QDateEdit;

namespace lanze {

// The day-range condition of a query window: a tick box with its caption ("日期", "充值时间", ...), the
// first day (开始日期), "至" and the last day (结束日期), both days today to begin with.
class DayRangeBox : public QWidget {
    Q_OBJECT
  public:
    explicit DayRangeBox(const QString& caption, QWidget* parent = nullptr);

    // Both days back to today (a window shown again on a later day, or after the days were changed).
    void startAtToday();
    void setTicked(bool ticked);
    // The two days, both inclusive, when the condition is ticked.
    std::optional<std::pair<QDate, QDate>> days() const;

  private:
    QCheckBox* ticked_;
    QDateEdit* from_;
    QDateEdit* to_;
};

}  // namespace lanze
