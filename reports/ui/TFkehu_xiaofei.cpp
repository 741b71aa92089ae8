/*
 * Two customer-spending windows. The detail window filters by a period and, when ticked, a name
 * and a phone. Its "..." opens the customer list in pick mode, and takeCustomer writes the chosen
 * customer into the boxes. search clears the grid and fills it from CustomerConsumption under
 * guard, and only a successful search sets queried_, which print needs. print reads the grid's
 * rows, so it prints the last 查询. The totals window filters by period, name and a minimum amount,
 * and it checks the amount before touching the grid. Both start again from today on each show made
 * by the program.
 */
#include "reports/ui/TFkehu_xiaofei.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "core/ui/DayRangeBox.h"
#include "core/ui/Guarded.h"
#include "customers/CustomerPick.h"

namespace lanze {

namespace {

// Named by its caption, so tests find the box by the text it shows.
QCheckBox* tickBox(const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(caption);
    return box;
}

QLineEdit* textBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMinimumWidth(120);
    return box;
}

}  // namespace

TFkehu_xiaofei_chaxun::TFkehu_xiaofei_chaxun(Database& db, QWidget* parent)
    : SummaryWindow(db, QStringLiteral("TFkehu_xiaofei_chaxun"), CustomerConsumption::kOrderCaption, parent) {
    setWindowState(Qt::WindowMaximized);
    days_ = new DayRangeBox(QStringLiteral("开始日期"), this);
    byName_ = tickBox(QStringLiteral("客户姓名"), this);
    name_ = textBox(QStringLiteral("客户姓名框"), this);
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("选择客户"));
    pick->setMaximumWidth(30);
    byPhone_ = tickBox(QStringLiteral("联系电话"), this);
    phone_ = textBox(QStringLiteral("联系电话框"), this);
    filters_->addWidget(days_);
    filters_->addSpacing(12);
    filters_->addWidget(byName_);
    filters_->addWidget(name_);
    filters_->addWidget(pick);
    filters_->addSpacing(12);
    filters_->addWidget(byPhone_);
    filters_->addWidget(phone_);
    filters_->addStretch();
    auto* query = addButton(QStringLiteral("查询"));
    auto* printButton = addButton(QStringLiteral("打印"));
    commands_->addStretch();
    grid_->setColumns(CustomerConsumption::orderColumns());
    page_->addWidget(grid_, 1);

    connect(query, &QPushButton::clicked, this, [this] { search(); });
    // Printing runs under guarded here; search guards its own query.
    connect(printButton, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    // The list is shown, not run: the operator goes on here. Over a window shown modally it must be
    // modal too, or it could not be used.
    connect(pick, &QPushButton::clicked, this, [this] {
        // The list opens without blocking and answers through takeCustomer. It takes this window's
        // modality, so it can still be used when this window is shown modally.
        Tkehu_list::showToPick(CustomerPick::kConsumptionQuery, this, this, windowModality());
    });
}

void TFkehu_xiaofei_chaxun::showEvent(QShowEvent* e) {
    SummaryWindow::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore from minimised; the
    // operator's period and rows stay.
    if (e->spontaneous()) {
        return;
    }
    // A show made by the program starts afresh: the period from today, no 查询 held and an empty
    // grid.
    days_->startAtToday();
    queried_.reset();
    grid_->model()->clear();
}

ConsumptionFilter TFkehu_xiaofei_chaxun::filter() const {
    ConsumptionFilter f;
    f.days = days_->days();
    // An unticked box adds no clause, whatever text it holds.
    if (byName_->isChecked()) {
        f.name = name_->text();
    }
    if (byPhone_->isChecked()) {
        f.phone = phone_->text();
    }
    return f;
}

void TFkehu_xiaofei_chaxun::search() {
    const ConsumptionFilter f = filter();
    // Dropped before the query, so after a failed 查询 print does nothing.
    queried_.reset();
    grid_->model()->clear();
    if (guarded([&] { CustomerConsumption::showOrders(db_, f, *grid_->model()); })) {
        queried_ = f;
    } else {
        // Cleared again after a failure, so no partly filled list stays on the screen.
        grid_->model()->clear();
    }
}

void TFkehu_xiaofei_chaxun::print() {
    if (queried_) {
        // The print is built from the grid's model, that is, from the rows of the last successful
        // 查询.
        preview(CustomerConsumption::orderPrint(*grid_->model()));
    }
}

void TFkehu_xiaofei_chaxun::takeCustomer(const QString& mode, const PickedCustomer& customer) {
    // Answers from the customer list meant for another mode are ignored.
    if (mode != CustomerPick::kConsumptionQuery) {
        return;
    }
    name_->setText(customer.name);
    phone_->setText(customer.phone);
    byName_->setChecked(true);
    // The phone is ticked only when the customer has one, so a customer without a phone is not
    // filtered by an empty phone.
    byPhone_->setChecked(!customer.phone.isEmpty());
    // Brought to the front again, as the customer list was over it.
    raise();
    activateWindow();
}

TFkehu_xiaofei_huizong::TFkehu_xiaofei_huizong(Database& db, QWidget* parent)
    : SummaryWindow(db, QStringLiteral("TFkehu_xiaofei_huizong"), CustomerConsumption::kTotalsCaption,
                    parent) {
    setWindowState(Qt::WindowMaximized);
    days_ = new DayRangeBox(QStringLiteral("开始日期"), this);
    byName_ = tickBox(QStringLiteral("客户姓名"), this);
    name_ = textBox(QStringLiteral("客户姓名框"), this);
    byAmount_ = tickBox(QStringLiteral("消费金额大于"), this);
    amount_ = textBox(QStringLiteral("消费金额框"), this);
    filters_->addWidget(days_);
    filters_->addSpacing(12);
    filters_->addWidget(byName_);
    filters_->addWidget(name_);
    filters_->addSpacing(12);
    filters_->addWidget(byAmount_);
    filters_->addWidget(amount_);
    filters_->addStretch();
    auto* query = addButton(QStringLiteral("查询"));
    commands_->addStretch();
    grid_->setColumns(CustomerConsumption::totalsColumns());
    page_->addWidget(grid_, 1);
    connect(query, &QPushButton::clicked, this, [this] { search(); });
}

void TFkehu_xiaofei_huizong::showEvent(QShowEvent* e) {
    SummaryWindow::showEvent(e);
    if (e->spontaneous()) {
        return;
    }
    days_->startAtToday();
    // The amount box starts at "0" each time the program shows the window.
    amount_->setText(QStringLiteral("0"));
    grid_->model()->clear();
}

void TFkehu_xiaofei_huizong::search() {
    ConsumptionFilter f;
    f.days = days_->days();
    if (byName_->isChecked()) {
        f.name = name_->text();
    }
    std::optional<Money> atLeast;
    if (byAmount_->isChecked()) {
        // A text that is no amount would compare as nothing on one engine and fail on the other.
        atLeast = Money::parse(amount_->text().trimmed());
        if (!atLeast) {
            Messages::current().warning(CustomerConsumption::kAmountWrong);
            amount_->setFocus();
            return;
        }
    }
    grid_->model()->clear();
    // When the query fails, whatever the model took before the failure is cleared.
    if (!guarded([&] {
            grid_->model()->setReadsWholeResult(true);
            grid_->model()->setQuery(CustomerConsumption::totals(db_, f, atLeast));
        })) {
        grid_->model()->clear();
    }
}

}  // namespace lanze
