/*
 * Builds the order query dialog, with a row of ticked filters and their inputs, command buttons, a
 * shares line and two tabbed grids: one by order and one by service line. search reads the
 * filters, empties the old results, and fills both grid models and the shares label through
 * OrderQuery inside guarded. It stores the filter in queried_ only when that succeeds. The prints
 * and spreadsheet exports repeat queried_ rather than the current inputs, so they match the rows
 * on the pages and do nothing before a successful 查询. Each show that is not spontaneous resets the
 * results, the period, the tab and the worker and region lists.
 */
#include "settlement/ui/Tdangri_yeji.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/db/Query.h"
#include "core/grid/GridModel.h"
#include "core/report/ui/ReportPreview.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "core/ui/SheetExportFlow.h"
#include "customers/Regions.h"
#include "customers/Workers.h"

namespace lanze {

namespace {

// The box's caption is also its object name, so a box can be found by the same text the operator
// reads.
QCheckBox* tickBox(const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(caption);
    return box;
}

// Takes a name apart from the caption because two buttons share the caption 导出到EXCEL and need
// different object names.
QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

Tdangri_yeji::Tdangri_yeji(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("Tdangri_yeji"));
    setWindowTitle(OrderQuery::kCaption);
    // The dialog opens maximised; the resize gives the size it takes when the operator restores it
    // from maximised.
    setWindowState(Qt::WindowMaximized);
    resize(1100, 650);
    auto* page = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    byTime_ = tickBox(QStringLiteral("时间从"), this);
    // A query over every year of a store is rarely meant: the period is ticked from the start.
    byTime_->setChecked(true);
    fromDate_ = new QDateEdit(this);
    fromDate_->setObjectName(QStringLiteral("从日期"));
    fromTime_ = new QTimeEdit(this);
    fromTime_->setObjectName(QStringLiteral("从时间"));
    toDate_ = new QDateEdit(this);
    toDate_->setObjectName(QStringLiteral("到日期"));
    toTime_ = new QTimeEdit(this);
    toTime_->setObjectName(QStringLiteral("到时间"));
    for (QDateEdit* d : {fromDate_, toDate_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    for (QTimeEdit* t : {fromTime_, toTime_}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    }
    byWorker_ = tickBox(QStringLiteral("配送工"), this);
    worker_ = new QComboBox(this);
    worker_->setObjectName(QStringLiteral("配送工框"));
    byRegion_ = tickBox(QStringLiteral("区域"), this);
    region_ = new QComboBox(this);
    region_->setObjectName(QStringLiteral("区域框"));
    bySatisfaction_ = tickBox(QStringLiteral("满意程度"), this);
    satisfaction_ = new QComboBox(this);
    satisfaction_->setObjectName(QStringLiteral("满意程度框"));
    satisfaction_->addItems(OrderQuery::kFeedback);
    byQq_ = tickBox(QStringLiteral("QQ号"), this);
    qq_ = new QLineEdit(this);
    qq_->setObjectName(QStringLiteral("QQ号框"));
    byAddress_ = tickBox(QStringLiteral("地址"), this);
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("地址框"));
    for (QComboBox* c : {worker_, region_}) {
        c->setMinimumWidth(100);
    }
    qq_->setMinimumWidth(110);
    address_->setMinimumWidth(160);
    filters->addWidget(byTime_);
    filters->addWidget(fromDate_);
    filters->addWidget(fromTime_);
    filters->addWidget(new QLabel(QStringLiteral("到"), this));
    filters->addWidget(toDate_);
    filters->addWidget(toTime_);
    filters->addSpacing(12);
    // Each filter is a tick followed by its input, in this order; filter() reads the same pairs
    // and uses an input only when its tick is set.
    for (auto [tick, input] : {std::pair<QCheckBox*, QWidget*>{byWorker_, worker_},
                               {byRegion_, region_},
                               {bySatisfaction_, satisfaction_},
                               {byQq_, qq_},
                               {byAddress_, address_}}) {
        filters->addWidget(tick);
        filters->addWidget(input);
    }
    filters->addStretch();
    page->addLayout(filters);

    auto* commands = new QHBoxLayout;
    auto* query = button(QStringLiteral("查询"), QStringLiteral("查询"), this);
    auto* printOrders = button(QStringLiteral("订单打印"), QStringLiteral("订单打印"), this);
    auto* printLines = button(QStringLiteral("服务项目打印"), QStringLiteral("服务项目打印"), this);
    auto* exportRecords = button(QStringLiteral("导出到EXCEL"), QStringLiteral("导出到EXCEL"), this);
    for (QPushButton* b : {query, printOrders, printLines, exportRecords}) {
        commands->addWidget(b);
    }
    auto* note = new QLabel(OrderQuery::kNote, this);
    note->setObjectName(QStringLiteral("名词解释"));
    commands->addSpacing(12);
    commands->addWidget(note);
    commands->addSpacing(12);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("满意程度结果"));
    // A stretch factor of 1 gives the shares line whatever room is left in the command row.
    commands->addWidget(result_, 1);
    page->addLayout(commands);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("页"));
    orders_ = new DataGrid(this);
    orders_->setObjectName(QStringLiteral("按订单表"));
    orders_->setColumns(OrderQuery::orderColumns());
    pages_->addTab(orders_, QStringLiteral("按订单"));
    // The line tab carries its own export button under its grid, so it is a plain widget with a
    // margin-free layout, while the order tab is the grid itself.
    auto* linePage = new QWidget(this);
    auto* lineLayout = new QVBoxLayout(linePage);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lines_ = new DataGrid(linePage);
    lines_->setObjectName(QStringLiteral("按服务项目表"));
    lines_->setColumns(OrderQuery::lineColumns());
    lineLayout->addWidget(lines_, 1);
    auto* lineFoot = new QHBoxLayout;
    auto* exportDishes =
        button(QStringLiteral("导出到EXCEL"), QStringLiteral("按服务项目导出到EXCEL"), linePage);
    lineFoot->addWidget(exportDishes);
    lineFoot->addStretch();
    lineLayout->addLayout(lineFoot);
    pages_->addTab(linePage, QStringLiteral("按服务项目"));
    page->addWidget(pages_, 1);

    // 查询 is connected unwrapped because search wraps its own reading in guarded and needs that
    // outcome; the prints are wrapped here, and the exports are wrapped through the runner given
    // to exportSheetAndOpen.
    connect(query, &QPushButton::clicked, this, [this] { search(); });
    connect(printOrders, &QPushButton::clicked, this, [this] { guarded([this] { this->printOrders(); }); });
    connect(printLines, &QPushButton::clicked, this, [this] { guarded([this] { this->printLines(); }); });
    connect(exportRecords, &QPushButton::clicked, this, [this] { exportSheet(OrderQuery::Sheet::Records); });
    connect(exportDishes, &QPushButton::clicked, this, [this] { exportSheet(OrderQuery::Sheet::Dishes); });
}

void Tdangri_yeji::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Restoring the minimised window keeps the operator's filters and rows; only an opening starts
    // afresh, and then nothing from an earlier opening stays on the pages or in the prints.
    if (e->spontaneous()) {
        return;
    }
    forgetResult();
    // The period inputs take OrderQueryFilter's default period for today, with its from and to
    // split into the date edits and the time edits.
    const OrderQueryFilter today = OrderQueryFilter::defaultPeriod(QDate::currentDate());
    fromDate_->setDate(today.from->date());
    fromTime_->setTime(today.from->time());
    toDate_->setDate(today.to->date());
    toTime_->setTime(today.to->time());
    pages_->setCurrentIndex(0);
    // The signal blockers keep the combo boxes from emitting change signals while they are cleared
    // and refilled from the database; a failing read is handled by guarded and does not end the
    // show.
    guarded([this] {
        const QSignalBlocker stillWorker(worker_);
        const QSignalBlocker stillRegion(region_);
        worker_->clear();
        worker_->addItems(Workers::names(db_));
        region_->clear();
        region_->addItems(Regions::names(db_));
    });
}

// An unticked filter stays unset in f. For example, with only 配送工 ticked, the period, region,
// satisfaction, QQ and address stay empty and only worker carries the combo's text.
OrderQueryFilter Tdangri_yeji::filter() const {
    OrderQueryFilter f;
    if (byTime_->isChecked()) {
        f.from = QDateTime(fromDate_->date(), fromTime_->time());
        f.to = QDateTime(toDate_->date(), toTime_->time());
    }
    if (byWorker_->isChecked()) {
        f.worker = worker_->currentText();
    }
    if (byRegion_->isChecked()) {
        f.region = region_->currentText();
    }
    if (bySatisfaction_->isChecked()) {
        f.satisfaction = satisfaction_->currentText();
    }
    if (byQq_->isChecked()) {
        f.qq = qq_->text();
    }
    if (byAddress_->isChecked()) {
        f.address = address_->text();
    }
    return f;
}

// Runs on each opening and before every 查询, and again after a failed one, so the pages, the label
// and queried_ always empty together.
void Tdangri_yeji::forgetResult() {
    queried_.reset();
    orders_->model()->clear();
    lines_->model()->clear();
    result_->clear();
}

void Tdangri_yeji::search() {
    // The filter is taken before anything is shown, so queried_ records exactly the inputs that
    // produced the rows.
    const OrderQueryFilter f = filter();
    forgetResult();
    // guarded reports whether the lambda ran to its end. OrderQuery::show fills the line model and
    // the order model and returns totals, and their line() becomes the shares label.
    const bool done = guarded(
        [&] { result_->setText(OrderQuery::show(db_, f, *lines_->model(), *orders_->model()).line()); });
    // A 查询 that failed part-way shows no half of its rows, and the prints have nothing to repeat.
    if (done) {
        queried_ = f;
    } else {
        forgetResult();
    }
}

// A callback set through setPreview replaces the on-screen preview; without one, the list is laid
// out by ListReport and shown with ReportPreview.
void Tdangri_yeji::preview(const ListReportData& data) {
    if (preview_) {
        preview_(data);
        return;
    }
    ReportPreview::show(ListReport::layOut(data), 1, this);
}

// Prints from queried_, not from the current inputs, so changing a filter after 查询 does not change
// what is printed.
void Tdangri_yeji::printOrders() {
    if (queried_) {
        preview(OrderQuery::orderPrint(db_, *queried_));
    }
}

void Tdangri_yeji::printLines() {
    if (queried_) {
        preview(OrderQuery::linePrint(db_, *queried_));
    }
}

// exportSheetAndOpen gets four steps: choosing the path, a runner that wraps a command in guarded,
// the writer that exports queried_'s rows of the chosen sheet to the path, and the opener.
void Tdangri_yeji::exportSheet(OrderQuery::Sheet sheet) {
    if (!queried_) {
        return;  // the pages are empty until 查询, and so is what they would export
    }
    const QString caption = OrderQuery::caption(sheet);
    // The path comes from the chooser set for tests if there is one, otherwise from
    // chooseSheetToSave with the sheet's caption given twice.
    exportSheetAndOpen(
        [&] { return choosePath_ ? choosePath_(caption) : chooseSheetToSave(this, caption, caption); },
        [](const std::function<void()>& command) { return guarded(command); },
        [&](const QString& path) { return OrderQuery::exportLines(db_, *queried_, sheet, path); },
        openSheet_);
}

}  // namespace lanze
