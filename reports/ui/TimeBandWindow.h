#pragma once

#include <QList>
#include <optional>

#include "reports/TimeBands.h"
#include "reports/ui/SummaryWindow.h"

class QCheckBox;
class QComboBox;

namespace lanze {

class DayRangeBox;
class ItemChartPage;

// 订单时间统计 and 送餐效率统计: the order lines per band of the day by the ticked filters, a bar per
// band (an hour in a new store) beside the list so the busy hours show at a glance, and the print
// with the bars under the list.
class TimeBandWindow : public SummaryWindow {
    Q_OBJECT
  public:
    BandFilter filter() const;
    void search();
    void print();
    // 保存图表: the bars as a PNG picture where the operator chooses.
    void saveChart();
    ItemChartPage* chart() const { return chart_; }
    BandKind kind() const { return kind_; }

  protected:
    TimeBandWindow(Database& db, BandKind kind, const QString& name, QWidget* parent);
    void showEvent(QShowEvent* e) override;

  private:
    BandKind kind_;
    QCheckBox* byRegion_;
    QComboBox* region_;
    DayRangeBox* days_;
    QCheckBox* byWorker_ = nullptr;
    QComboBox* worker_ = nullptr;
    ItemChartPage* chart_;
    std::optional<BandFilter> queried_;
    QList<BandCount> bands_;
};

class TFdiandan_shijian_tongji : public TimeBandWindow {
    Q_OBJECT
  public:
    explicit TFdiandan_shijian_tongji(Database& db, QWidget* parent = nullptr)
        : TimeBandWindow(db, BandKind::OrderTime, QStringLiteral("TFdiandan_shijian_tongji"), parent) {}
};

class TFsongcan_shijian_tongji : public TimeBandWindow {
    Q_OBJECT
  public:
    explicit TFsongcan_shijian_tongji(Database& db, QWidget* parent = nullptr)
        : TimeBandWindow(db, BandKind::DeliveryTime, QStringLiteral("TFsongcan_shijian_tongji"), parent) {}
};

}  // namespace lanze
