/*
 * A shared window for the two time-band statistics; the kind passed by each subclass picks the
 * caption, chart title and columns, and whether a worker filter exists. A search reads filter()
 * and gets the band counts from TimeBands::count into bands_. It fills the grid from
 * TimeBands::rows and draws one bar per band. queried_ holds the filter of the last successful
 * search, and print and saveChart act only when it is set. A show the program asks for resets the
 * range and results and refills the combo boxes from the database.
 */
#include "reports/ui/TimeBandWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include "board/ui/ItemChartPage.h"
#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "core/ui/DayRangeBox.h"
#include "core/ui/Guarded.h"
#include "customers/Regions.h"
#include "customers/Workers.h"

namespace lanze {

namespace {

// The caption doubles as the object name.
QCheckBox* tickBox(const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(caption);
    return box;
}

}  // namespace

TimeBandWindow::TimeBandWindow(Database& db, BandKind kind, const QString& name, QWidget* parent)
    : SummaryWindow(db, name,
                    kind == BandKind::OrderTime ? TimeBands::kOrderCaption : TimeBands::kDeliveryCaption,
                    parent),
      kind_(kind) {
    byRegion_ = tickBox(QStringLiteral("区域"), this);
    region_ = new QComboBox(this);
    region_->setObjectName(QStringLiteral("区域框"));
    region_->setMinimumWidth(100);
    days_ = new DayRangeBox(QStringLiteral("日期从"), this);
    days_->setTicked(true);  // a count over every year of a store is rarely meant
    filters_->addWidget(byRegion_);
    filters_->addWidget(region_);
    filters_->addSpacing(12);
    filters_->addWidget(days_);
    // Only the delivery kind gets the worker filter; otherwise byWorker_ and worker_ stay null,
    // which filter() and showEvent test before use.
    if (kind == BandKind::DeliveryTime) {
        byWorker_ = tickBox(QStringLiteral("工作人员"), this);
        worker_ = new QComboBox(this);
        worker_->setObjectName(QStringLiteral("工作人员框"));
        worker_->setMinimumWidth(100);
        filters_->addSpacing(12);
        filters_->addWidget(byWorker_);
        filters_->addWidget(worker_);
    }
    filters_->addStretch();
    auto* query = addButton(QStringLiteral("查询"));
    auto* printButton = addButton(QStringLiteral("打印"));
    auto* pictureButton = addButton(QStringLiteral("保存图表"));
    commands_->addStretch();

    grid_->setColumns(TimeBands::columns(kind));
    chart_ = new ItemChartPage(
        this, kind == BandKind::OrderTime ? QStringLiteral("点餐时间分布") : QStringLiteral("送餐时间分布"));
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(grid_);
    fitGridWidth();
    split->addWidget(chart_);
    // At a 1:2 ratio, the chart gets two thirds of any extra width when the splitter grows.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    page_->addWidget(split, 1);

    connect(query, &QPushButton::clicked, this, [this] { search(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pictureButton, &QPushButton::clicked, this, [this] { saveChart(); });
}

void TimeBandWindow::showEvent(QShowEvent* e) {
    SummaryWindow::showEvent(e);
    if (e->spontaneous()) {
        return;
    }
    days_->startAtToday();
    queried_.reset();
    bands_.clear();
    grid_->model()->clear();
    chart_->show({});
    guarded([this] {
        // The blockers keep clear() and addItems() from emitting change signals while the lists
        // are rebuilt; they are released at the end of their scopes.
        const QSignalBlocker stillRegion(region_);
        region_->clear();
        region_->addItems(Regions::names(db_));
        if (worker_) {
            const QSignalBlocker stillWorker(worker_);
            worker_->clear();
            worker_->addItems(Workers::names(db_));
        }
    });
}

BandFilter TimeBandWindow::filter() const {
    BandFilter f;
    // When a box is unticked its field is left as default, so no region filter applies whatever
    // the combo shows.
    if (byRegion_->isChecked()) {
        f.region = region_->currentText();
    }
    f.days = days_->days();
    if (byWorker_ && byWorker_->isChecked()) {
        f.worker = worker_->currentText();
    }
    return f;
}

void TimeBandWindow::search() {
    const BandFilter f = filter();
    queried_.reset();
    bands_.clear();
    const bool done = guarded([&] {
        // Only count receives the filter; the grid's query is built from the database and the kind
        // alone.
        bands_ = TimeBands::count(db_, kind_, f);
        grid_->model()->setReadsWholeResult(true);
        grid_->model()->setQuery(TimeBands::rows(db_, kind_));
        QList<ItemQuantity> bars;
        for (const BandCount& b : bands_) {
            bars.append({b.from.left(5), double(b.lines)});  // "11:00": the band's start names its bar
        }
        chart_->show(bars);
    });
    if (done) {
        queried_ = f;
    } else {
        bands_.clear();
        grid_->model()->clear();
        chart_->show({});
    }
}

void TimeBandWindow::print() {
    if (!queried_) {
        return;
    }
    // The bands and filter come from the same successful search, so boxes changed since then do
    // not alter the print.
    previewWithPicture(TimeBands::print(bands_, kind_, *queried_), chart_->picture().toImage());
}

void TimeBandWindow::saveChart() {
    if (queried_) {
        // The window title serves as the suggested picture name.
        savePictureAs(windowTitle(), chart_->picture().toImage());
    }
}

}  // namespace lanze
