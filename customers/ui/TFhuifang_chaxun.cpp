#include "customers/ui/TFhuifang_chaxun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "signin/Operators.h"

namespace lanze {

TFhuifang_chaxun::TFhuifang_chaxun(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFhuifang_chaxun"));
    setWindowTitle(QStringLiteral("回访查询"));
    setWindowState(Qt::WindowMaximized);
    resize(1000, 560);

    byDate_ = new QCheckBox(QStringLiteral("日期"), this);
    byDate_->setObjectName(QStringLiteral("日期"));
    from_ = new QDateEdit(QDate::currentDate(), this);
    from_->setObjectName(QStringLiteral("开始日期"));
    to_ = new QDateEdit(QDate::currentDate(), this);
    to_->setObjectName(QStringLiteral("结束日期"));
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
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
    for (QPushButton* b : {find, quit}) {
        b->setAutoDefault(false);
    }

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(byDate_);
    conditions->addWidget(from_);
    conditions->addWidget(new QLabel(QStringLiteral("至"), this));
    conditions->addWidget(to_);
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
    layout->addWidget(grid_, 1);
    connect(find, &QPushButton::clicked, this, &TFhuifang_chaxun::search);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

ReturnVisits::Filter TFhuifang_chaxun::filter() const {
    ReturnVisits::Filter f;
    if (byDate_->isChecked()) {
        f.days = std::pair(from_->date(), to_->date());
    }
    if (byVisitor_->isChecked()) {
        f.visitor = visitor_->currentText();
    }
    if (byCustomer_->isChecked()) {
        f.customer = customer_->text();
    }
    return f;
}

void TFhuifang_chaxun::search() {
    guarded([this] { grid_->setQuery(ReturnVisits::search(db_, filter())); });
}

void TFhuifang_chaxun::showEvent(QShowEvent* event) {
    guarded([this] {
        const QString kept = visitor_->currentText();
        visitor_->clear();
        visitor_->addItems(Operators(db_).userNames());
        visitor_->setCurrentIndex(std::max(0, visitor_->findText(kept)));
    });
    search();
    QDialog::showEvent(event);
}

}  // namespace lanze
