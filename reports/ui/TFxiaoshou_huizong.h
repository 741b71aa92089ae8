#pragma once

#include <QDateTime>
#include <QList>
#include <optional>
#include <utility>

#include "reports/SalesSummary.h"
#include "reports/ui/SummaryWindow.h"

class QDateEdit;
class QTimeEdit;

namespace lanze {

class SalesCharts;

// 业务汇总查询: the quantity sold per item over a period of entry times, its bars and the takings per
// day of those orders beside them, the print (with the charts) and the spreadsheet (with the charts'
// picture beside it).
class TFxiaoshou_huizong : public SummaryWindow {
    Q_OBJECT
  public:
    explicit TFxiaoshou_huizong(Database& db, QWidget* parent = nullptr);

    // The period as the boxes stand: each date with its time.
    std::pair<QDateTime, QDateTime> period() const;
    void search();
    void print();
    void exportSheet();
    SalesCharts* charts() const { return charts_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QDateEdit* fromDate_;
    QTimeEdit* fromTime_;
    QDateEdit* toDate_;
    QTimeEdit* toTime_;
    SalesCharts* charts_;
    std::optional<std::pair<QDateTime, QDateTime>> queried_;
    QList<ItemQuantity> rows_;
};

}  // namespace lanze
