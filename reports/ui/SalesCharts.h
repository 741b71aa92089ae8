#pragma once

#include <QList>
#include <QWidget>

#include "board/TodayStatistics.h"
#include "reports/SalesSummary.h"

class QChartView;

namespace lanze {

class ItemChartPage;

// The charts beside a sales summary: the red bars of the list ("销售量图") and a line of the takings
// per day over the period, so the quiet and busy days show at a glance. Both go into prints and
// picture files as one image.
class SalesCharts : public QWidget {
    Q_OBJECT
  public:
    explicit SalesCharts(QWidget* parent = nullptr);

    void show(const QList<ItemQuantity>& bars, const QList<DayTotal>& takings);
    void clear() { show({}, {}); }
    const QList<ItemQuantity>& bars() const;
    const QList<DayTotal>& takings() const { return takings_; }

    // Both charts side by side as one picture.
    QImage picture() const;

  private:
    ItemChartPage* bars_;
    QChartView* line_;
    QList<DayTotal> takings_;
};

}  // namespace lanze
