#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

#include "board/TodayStatistics.h"

class QChartView;
class QScrollArea;

namespace lanze {

// The board's page 今日服务类别柱状图: one red bar per item sold, marked with its name and quantity. The
// sales summaries show their bars (items, or days and takings) in it under their own title.
class ItemChartPage : public QWidget {
    Q_OBJECT
  public:
    explicit ItemChartPage(QWidget* parent = nullptr, const QString& title = QStringLiteral("菜品销售情况"));

    void show(const QList<ItemQuantity>& bars);
    const QList<ItemQuantity>& bars() const { return bars_; }
    // The whole chart as drawn, however wide it scrolls: for a print or a picture file.
    QPixmap picture() const;

  private:
    QChartView* view_;
    QScrollArea* scroll_;
    QList<ItemQuantity> bars_;
};

}  // namespace lanze
