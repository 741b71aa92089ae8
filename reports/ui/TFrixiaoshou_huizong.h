#pragma once

#include <QDate>
#include <QList>
#include <optional>
#include <utility>

#include "reports/SalesSummary.h"
#include "reports/ui/SummaryWindow.h"

class QDateEdit;

namespace lanze {

class SalesCharts;

// 日销售汇总查询: the takings per business day, a bar per day and their line, the print with the
// closing total and the charts, and the spreadsheet with the charts' picture beside it.
class TFrixiaoshou_huizong : public SummaryWindow {
    Q_OBJECT
  public:
    explicit TFrixiaoshou_huizong(Database& db, QWidget* parent = nullptr);

    std::pair<QDate, QDate> period() const;
    void search();
    void print();
    void exportSheet();
    SalesCharts* charts() const { return charts_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QDateEdit* fromDate_;
    QDateEdit* toDate_;
    SalesCharts* charts_;
    std::optional<std::pair<QDate, QDate>> queried_;
    QList<DayTotal> rows_;
};

}  // namespace lanze
