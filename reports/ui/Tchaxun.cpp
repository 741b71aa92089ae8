/*
 * Two staff-commission windows. Tchaxun takes dates and a day part, and each search reads the
 * store settings again and fills the grid from StaffCommission::summary. After a search that goes
 * through, its period is kept in queried_. A double click passes that period and the row's worker
 * to a new Tticheng_mingxi, which frees itself when closed and searches as soon as it is shown.
 * The detail window sets its columns again on every search; in per-order mode it hides the last
 * column and writes trip and commission footers.
 */
#include "reports/ui/Tchaxun.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db/Query.h"
#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "settings/StoreSettings.h"

namespace lanze {

Tchaxun::Tchaxun(Database& db, QWidget* parent)
    : SummaryWindow(db, QStringLiteral("Tchaxun"), StaffCommission::kCaption, parent) {
    fromDate_ = dateBox(QStringLiteral("开始日期"));
    toDate_ = dateBox(QStringLiteral("结束日期"));
    filters_->addWidget(new QLabel(QStringLiteral("开始日期"), this));
    filters_->addWidget(fromDate_);
    filters_->addWidget(new QLabel(QStringLiteral("结束日期"), this));
    filters_->addWidget(toDate_);
    filters_->addSpacing(12);
    allDay_ = new QRadioButton(QStringLiteral("全天"), this);
    noon_ = new QRadioButton(QStringLiteral("中午"), this);
    afternoon_ = new QRadioButton(QStringLiteral("下午"), this);
    night_ = new QRadioButton(QStringLiteral("夜间"), this);
    for (QRadioButton* r : {allDay_, noon_, afternoon_, night_}) {
        r->setObjectName(r->text());
        filters_->addWidget(r);
    }
    // Noon starts checked, and period() also falls back to Noon when no button is checked, so the
    // two always agree.
    noon_->setChecked(true);
    filters_->addStretch();
    auto* query = addButton(QStringLiteral("查询"));
    auto* hint = new QLabel(StaffCommission::kHint, this);
    hint->setObjectName(QStringLiteral("提示"));
    commands_->addSpacing(12);
    commands_->addWidget(hint);
    commands_->addStretch();
    grid_->setColumns(StaffCommission::summaryColumns());
    page_->addWidget(grid_, 1);

    connect(query, &QPushButton::clicked, this, [this] { search(); });
    // The view's row goes straight to openDetails, which reads column 0 of the model at that same
    // row.
    connect(grid_->view(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openDetails(index.row()); });
}

void Tchaxun::showEvent(QShowEvent* e) {
    SummaryWindow::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring a minimized window, and
    // keep the filters and rows. A show the program asks for resets both dates to today and
    // empties the grid and queried_.
    if (e->spontaneous()) {
        return;
    }
    fromDate_->setDate(QDate::currentDate());
    toDate_->setDate(QDate::currentDate());
    queried_.reset();
    grid_->model()->clear();
}

StaffPeriod Tchaxun::period() const {
    StaffPeriod p;
    p.from = fromDate_->date();
    p.to = toDate_->date();
    // Only All day, Afternoon and Night are tested; anything else, including no button checked,
    // counts as Noon.
    p.part = allDay_->isChecked()      ? DayPart::AllDay
             : afternoon_->isChecked() ? DayPart::Afternoon
             : night_->isChecked()     ? DayPart::Night
                                       : DayPart::Noon;
    return p;
}

void Tchaxun::search() {
    const StaffPeriod p = period();
    // Both are cleared before the query, so a failed search never leaves old rows under new
    // filters, and double clicks do nothing until a search succeeds.
    queried_.reset();
    grid_->model()->clear();
    const bool done = guarded([&] {
        // This runs inside the guard, so a failure here also makes the search count as failed.
        StaffCommission::zeroEmptyRates(db_);
        // The mode as the store's settings stand now: another station may have changed it.
        const StoreRow store = StoreSettings::read(db_);
        std::optional<Query> q =
            StaffCommission::summary(db_, store.commissionMode, store.commissionPerOrder, p);
        // When summary gives no query, the grid stays empty, yet the search still counts as done
        // and queried_ is set.
        if (q) {
            grid_->model()->setReadsWholeResult(true);
            grid_->model()->setQuery(std::move(*q));
        }
    });
    if (done) {
        queried_ = p;
    } else {
        // Cleared again because setQuery may have thrown after rows were partly loaded.
        grid_->model()->clear();
    }
}

void Tchaxun::openDetails(int row) {
    // Double clicks before any successful search, or on a row outside the model (such as -1 from
    // an invalid index), are ignored.
    if (!queried_ || row < 0 || row >= grid_->model()->rowCount()) {
        return;
    }
    const QString worker = Query::toText(grid_->model()->rawValue(row, 0));
    // The period of the last successful search is used, not the boxes as they stand now, so the
    // details match the totals listed even when the filters were changed since.
    auto* details = new Tticheng_mingxi(db_, worker, *queried_, this);
    // The window is freed on close, and as a child of this window it also goes when Tchaxun does.
    details->setAttribute(Qt::WA_DeleteOnClose);
    details->show();
    details->search();
}

Tticheng_mingxi::Tticheng_mingxi(Database& db, const QString& worker, const StaffPeriod& period,
                                 QWidget* parent)
    : SummaryWindow(db, QStringLiteral("Tticheng_mingxi"), StaffCommission::kDetailCaption, parent),
      worker_(worker),
      period_(period) {
    // Both dates are printed as yyyy-MM-dd in the header, followed by the day part's text.
    const QString format = QStringLiteral("yyyy-MM-dd");
    auto* header =
        new QLabel(QStringLiteral("工作人员：") + worker + QStringLiteral("    日期：") +
                       period.from.toString(format) + QStringLiteral(" 至 ") + period.to.toString(format) +
                       QStringLiteral("    ") + StaffCommission::dayPartText(period.part),
                   this);
    header->setObjectName(QStringLiteral("表头"));
    filters_->addWidget(header);
    filters_->addStretch();
    grid_->setColumns(StaffCommission::detailColumns());
    page_->addWidget(grid_, 1);
}

void Tticheng_mingxi::search() {
    guarded([this] {
        const StoreRow store = StoreSettings::read(db_);
        // Per order the lines' own commission is not what the worker earns: the column goes and the
        // footers say the trips and their commission instead.
        QList<GridColumn> columns = StaffCommission::detailColumns();
        // The last entry of detailColumns() is the lines' own commission; calling last() requires
        // that list to be non-empty.
        if (store.commissionMode == StaffCommission::kPerOrder) {
            columns.last().hidden();
        }
        grid_->setColumns(columns);
        GridModel& model = *grid_->model();
        model.setQuery(StaffCommission::details(db_, worker_, period_));
        if (store.commissionMode == StaffCommission::kPerOrder) {
            const StaffCommission::Trips t =
                StaffCommission::trips(db_, worker_, period_, store.commissionPerOrder);
            // The footers are placed by looking up column names. For example, 12 trips read
            // "送餐12次", and the commission is shown with two decimals.
            model.setFooterText(model.columnOf(QStringLiteral("购物日期")),
                                QStringLiteral("送餐") + QString::number(t.orders) + QStringLiteral("次"));
            model.setFooterText(model.columnOf(QStringLiteral("产品名称")),
                                QStringLiteral("提成") + t.commission.toString(2) + QStringLiteral("元"));
        }
    });
}

}  // namespace lanze
