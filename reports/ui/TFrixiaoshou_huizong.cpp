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
    fromDate_ = new QDateEdit(this);
    fromDate_->setObjectName(QStringLiteral("开始日期"));
    toDate_ = new QDateEdit(this);
    toDate_->setObjectName(QStringLiteral("结束日期"));
    for (QDateEdit* d : {fromDate_, toDate_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    filters_->addWidget(new QLabel(QStringLiteral("开始日期"), this));
    filters_->addWidget(fromDate_);
    filters_->addSpacing(12);
    filters_->addWidget(new QLabel(QStringLiteral("结束日期"), this));
    filters_->addWidget(toDate_);
    filters_->addStretch();
    auto* query = addButton(QStringLiteral("查询"));
    auto* printButton = addButton(QStringLiteral("打印"));
    auto* exportButton = addButton(QStringLiteral("导出到EXCEL"));
    commands_->addStretch();

    grid_->setColumns(SalesSummary::dayColumns());
    charts_ = new SalesCharts(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(grid_);
    fitGridWidth();
    split->addWidget(charts_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    page_->addWidget(split, 1);

    connect(query, &QPushButton::clicked, this, [this] { search(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportSheet(); });
}

void TFrixiaoshou_huizong::showEvent(QShowEvent* e) {
    SummaryWindow::showEvent(e);
    if (e->spontaneous()) {
        return;
    }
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
            bars.append({d.day.toString(QStringLiteral("yyyy-MM-dd")), d.amount.toDouble()});
        }
        charts_->show(bars, SalesSummary::everyDay(rows_, p.first, p.second));
    });
    if (done) {
        queried_ = p;
    } else {
        rows_.clear();
        grid_->model()->clear();
        charts_->clear();
    }
}

void TFrixiaoshou_huizong::print() {
    if (!queried_) {
        return;
    }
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
