/*
 * Item sales window: a period given by a date and a time at each end, a grid of item quantities
 * and the SalesCharts beside it. search fills the grid and rows_ from SalesSummary. The same rows
 * are the bars, and the takings of the entries in the period become the line through takingsLine.
 * The period is kept in queried_ only when the search succeeds, and print and exportSheet do
 * nothing until then.
 */
#include "reports/ui/TFxiaoshou_huizong.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "reports/ui/SalesCharts.h"

namespace lanze {

TFxiaoshou_huizong::TFxiaoshou_huizong(Database& db, QWidget* parent)
    : SummaryWindow(db, QStringLiteral("TFxiaoshou_huizong"), SalesSummary::kItemCaption, parent) {
    fromDate_ = dateBox(QStringLiteral("开始日期"));
    fromTime_ = new QTimeEdit(this);
    fromTime_->setObjectName(QStringLiteral("开始时间"));
    toDate_ = dateBox(QStringLiteral("结束日期"));
    toTime_ = new QTimeEdit(this);
    toTime_->setObjectName(QStringLiteral("结束时间"));
    // Times show hours and minutes only.
    for (QTimeEdit* t : {fromTime_, toTime_}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    }
    addPeriod(fromDate_, fromTime_, toDate_, toTime_);
    addQueryPrintExport([this] { search(); }, [this] { print(); }, [this] { exportSheet(); });
    grid_->setColumns(SalesSummary::itemColumns());
    charts_ = new SalesCharts(this);
    placeBesideGrid(charts_);
}

void TFxiaoshou_huizong::showEvent(QShowEvent* e) {
    SummaryWindow::showEvent(e);
    if (e->spontaneous()) {
        return;  // restored from minimised: the operator's period and rows stay
    }
    // Today from midnight to the next midnight, whatever the business day.
    const QDate today = QDate::currentDate();
    fromDate_->setDate(today);
    fromTime_->setTime(QTime(0, 0));
    // The end is the next day's midnight: opened on any day, the period runs from that day's 00:00
    // to 00:00 of the day after.
    toDate_->setDate(today.addDays(1));
    toTime_->setTime(QTime(0, 0));
    queried_.reset();
    rows_.clear();
    grid_->model()->clear();
    charts_->clear();
}

std::pair<QDateTime, QDateTime> TFxiaoshou_huizong::period() const {
    return {QDateTime(fromDate_->date(), fromTime_->time()), QDateTime(toDate_->date(), toTime_->time())};
}

void TFxiaoshou_huizong::search() {
    const auto p = period();
    queried_.reset();
    rows_.clear();
    const bool done = guarded([&] {
        rows_ = SalesSummary::showItems(db_, p.first, p.second, *grid_->model());
        // The takings line is read from the database over the same period as the rows.
        charts_->show(rows_, SalesSummary::takingsLine(SalesSummary::takingsOfEntries(db_, p.first, p.second),
                                                       p.first, p.second));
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

void TFxiaoshou_huizong::print() {
    if (!queried_) {
        return;
    }
    // The print gets only the dates of the queried period: the default period prints today and
    // tomorrow as its dates.
    ListReportData data = SalesSummary::itemPrint(rows_, queried_->first.date(), queried_->second.date());
    previewWithPicture(data, charts_->picture());
}

void TFxiaoshou_huizong::exportSheet() {
    if (!queried_) {
        return;
    }
    // The workbook is written from rows_; the charts' picture is grabbed only after the workbook
    // is written.
    exportSheetWithPicture(
        SalesSummary::kItemSheet,
        [this](const QString& path) { return SalesSummary::exportItems(rows_, path); },
        [this] { return charts_->picture(); });
}

}  // namespace lanze
