/*
 * Dialog that lists follow-up calls by a date range, optionally narrowed to one operator and to
 * one visited customer. On every showing it reloads the operator names and moves the date range to
 * today. The list is filled only when 查询 is clicked: search builds a ReturnVisits::Filter from the
 * current controls through filter() and gives the resulting query to the grid.
 */
#include "customers/ui/TFhuifang_chaxun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/DataGrid.h"
#include "core/ui/DayRangeBox.h"
#include "core/ui/Guarded.h"
#include "signin/Operators.h"

namespace lanze {

TFhuifang_chaxun::TFhuifang_chaxun(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFhuifang_chaxun"));
    setWindowTitle(QStringLiteral("回访查询"));
    setWindowState(Qt::WindowMaximized);
    resize(1000, 560);

    days_ = new DayRangeBox(QStringLiteral("日期"), this);
    byVisitor_ = new QCheckBox(QStringLiteral("回访人员"), this);
    byVisitor_->setObjectName(QStringLiteral("回访人员"));
    visitor_ = new QComboBox(this);
    visitor_->setObjectName(QStringLiteral("回访人员"));
    visitor_->setMinimumWidth(100);
    byCustomer_ = new QCheckBox(QStringLiteral("被访客户"), this);
    byCustomer_->setObjectName(QStringLiteral("被访客户"));
    customer_ = new QLineEdit(this);
    customer_->setObjectName(QStringLiteral("被访客户"));
    auto* find = new QPushButton(QStringLiteral("查询"), this);
    find->setObjectName(QStringLiteral("查询"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("退出"));
    // With autoDefault off, pressing Enter in the customer box does not click 查询 or 退出.
    for (QPushButton* b : {find, quit}) {
        b->setAutoDefault(false);
    }

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(days_);
    conditions->addSpacing(12);
    conditions->addWidget(byVisitor_);
    conditions->addWidget(visitor_);
    conditions->addSpacing(12);
    conditions->addWidget(byCustomer_);
    conditions->addWidget(customer_);
    conditions->addStretch();
    conditions->addWidget(find);
    conditions->addWidget(quit);

    grid_ = new DataGrid(this);
    grid_->setColumns({
        GridColumn(QStringLiteral("回访日期"), QStringLiteral("回访日期"), CellKind::Date, 90),
        GridColumn(QStringLiteral("回访时间"), QStringLiteral("回访时间"), CellKind::Text, 70),
        GridColumn(QStringLiteral("回访人员"), QStringLiteral("回访人员"), CellKind::Text, 80),
        GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 90),
        GridColumn(QStringLiteral("客户编号"), QStringLiteral("客户编号"), CellKind::Text, 70),
        GridColumn(QStringLiteral("成功失败"), QStringLiteral("成功失败"), CellKind::Text, 70),
        GridColumn(QStringLiteral("客户满意度"), QStringLiteral("客户满意度"), CellKind::Text, 90),
        GridColumn(QStringLiteral("回访备注"), QStringLiteral("回访备注"), CellKind::Text, 200),
        GridColumn(QStringLiteral("失败原因"), QStringLiteral("失败原因"), CellKind::Text, 160),
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(conditions);
    // The stretch factor of 1 gives the grid all the extra height of the maximised window.
    layout->addWidget(grid_, 1);
    connect(find, &QPushButton::clicked, this, &TFhuifang_chaxun::search);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

ReturnVisits::Filter TFhuifang_chaxun::filter() const {
    ReturnVisits::Filter f;
    // The date range always applies; the visitor and the customer apply only while their check
    // boxes are ticked, whatever the boxes hold.
    f.days = days_->days();
    if (byVisitor_->isChecked()) {
        f.visitor = visitor_->currentText();
    }
    if (byCustomer_->isChecked()) {
        f.customer = customer_->text();
    }
    return f;
}

void TFhuifang_chaxun::search() {
    // Running inside guarded keeps a failing query from escaping the click handler.
    guarded([this] { grid_->setQuery(ReturnVisits::search(db_, filter())); });
}

void TFhuifang_chaxun::showEvent(QShowEvent* event) {
    guarded([this] {
        // The operator list is rebuilt on every showing so new operators appear. The earlier
        // choice is kept when it is still listed; otherwise findText gives -1 and max selects the
        // first name.
        const QString kept = visitor_->currentText();
        visitor_->clear();
        visitor_->addItems(Operators(db_).userNames());
        visitor_->setCurrentIndex(std::max(0, visitor_->findText(kept)));
    });
    // Every opening starts at today; the calls are listed on 查询 only, not the whole table on opening.
    days_->startAtToday();
    QDialog::showEvent(event);
}

}  // namespace lanze
