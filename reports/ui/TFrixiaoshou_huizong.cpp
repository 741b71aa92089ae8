/*
 * Daily takings window: a date period, a grid of day totals and the SalesCharts beside it. search
 * fills the grid and rows_ from SalesSummary, draws a bar for each day in rows_ and a line over
 * every day of the period, and only on success keeps the period in queried_. print and exportSheet
 * do nothing before a successful 查询. They use rows_ and the kept period, not the date boxes, which
 * may have changed since.
 */
#include "reports/ui/TFrixiaoshou_huizong.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "reports/ui/SalesCharts.h"
#include "reports/ui/TFxiaoshou_huizong.h"

namespace lanze {

TFrixiaoshou_huizong::TFrixiaoshou_huizong(Database& db, QWidget* parent)
    : SummaryWindow(db, QStringLiteral("TFrixiaoshou_huizong"), SalesSummary::kDayCaption, parent) {
    fromDate_ = dateBox(QStringLiteral("开始日期"));
    toDate_ = dateBox(QStringLiteral("结束日期"));
    addPeriod(fromDate_, nullptr, toDate_, nullptr);
    addQueryPrintExport([this] { search(); }, [this] { print(); }, [this] { exportSheet(); });
    grid_->setColumns(SalesSummary::dayColumns());
    charts_ = new SalesCharts(this);
    placeBesideGrid(charts_);
}

void TFrixiaoshou_huizong::showEvent(QShowEvent* e) {
    SummaryWindow::showEvent(e);
    if (e->spontaneous()) {
        return;
    }
    // Each show made by the program resets the period to today alone, with nothing queried.
    fromDate_->setDate(QDate::currentDate());
    toDate_->setDate(QDate::currentDate());
    queried_.reset();
    rows_.clear();
    grid_->model()->clear();
    charts_->clear();
}

std::pair<QDate, QDate> TFrixiaoshou_huizong::period() const {
    return {fromDate_->date(), toDate_->date()};
}

void TFrixiaoshou_huizong::search() {
    const auto p = period();
    queried_.reset();
    rows_.clear();
    const bool done = guarded([&] {
        rows_ = SalesSummary::showDays(db_, p.first, p.second, *grid_->model());
        QList<ItemQuantity> bars;
        for (const DayTotal& d : rows_) {
            // One bar per day in rows_, labelled yyyy-MM-dd and as tall as its total: a total of
            // 1234.50 gives a bar of 1234.5.
            bars.append({d.day.toString(QStringLiteral("yyyy-MM-dd")), d.amount.toDouble()});
        }
        // The bars have only the days in rows_; the line takes everyDay over the whole period.
        charts_->show(bars, SalesSummary::everyDay(rows_, p.first, p.second));
    });
    if (done) {
        queried_ = p;
    } else {
        // After a failure rows, grid and charts are all emptied, so none shows a partial result.
        rows_.clear();
        grid_->model()->clear();
        charts_->clear();
    }
}

void TFrixiaoshou_huizong::print() {
    if (!queried_) {
        return;
    }
    // The period printed is the one queried, not what the date boxes show now.
    ListReportData data = SalesSummary::dayPrint(rows_, queried_->first, queried_->second);
    previewWithPicture(data, charts_->picture());
}

void TFrixiaoshou_huizong::exportSheet() {
    if (!queried_) {
        return;
    }
    exportSheetWithPicture(
        SalesSummary::kDaySheet,
        [this](const QString& path) { return SalesSummary::exportDays(rows_, path); },
        [this] { return charts_->picture(); });
}

}  // namespace lanze
