/*
 * Shows the top-up log in a grid, searched by date range and, when ticked, by customer name. A
 * search builds a TopUpFilter from the boxes, asks TopUpHistory for the statement and hands it to
 * the grid. This happens each time the dialog is shown and again on 查询.
 */
#include "membership/ui/TFchongzhi_jilu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/DataGrid.h"
#include "core/ui/DayRangeBox.h"
#include "core/ui/Guarded.h"

namespace lanze {

TFchongzhi_jilu::TFchongzhi_jilu(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFchongzhi_jilu"));
    setWindowTitle(QStringLiteral("账户充值记录"));
    resize(900, 520);

    days_ = new DayRangeBox(QStringLiteral("充值时间"), this);
    byName_ = new QCheckBox(QStringLiteral("客户姓名"), this);
    // The checkbox and the text box share the object name 客户姓名, so a lookup by that name alone can
    // reach either of them.
    byName_->setObjectName(QStringLiteral("客户姓名"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("客户姓名"));
    auto* searchButton = new QPushButton(QStringLiteral("查询"), this);
    searchButton->setObjectName(QStringLiteral("查询"));
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("返回"));

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(days_);
    conditions->addSpacing(16);
    conditions->addWidget(byName_);
    conditions->addWidget(name_);
    conditions->addStretch();
    conditions->addWidget(searchButton);
    conditions->addWidget(back);

    grid_ = new DataGrid(this);
    grid_->setColumns({
        GridColumn(QStringLiteral("会员卡号"), QString(), CellKind::Text, 90),
        GridColumn(QStringLiteral("客户类型"), QString(), CellKind::Text, 70),
        GridColumn(QStringLiteral("客户地区"), QString(), CellKind::Text, 70),
        GridColumn(QStringLiteral("联系电话"), QString(), CellKind::Text, 100),
        GridColumn(QStringLiteral("充值前余额"), QString(), CellKind::Money, 80),
        GridColumn(QStringLiteral("充值金额"), QString(), CellKind::Money, 80)
            .withFooter(ColumnFooter::sum()),
        GridColumn(QStringLiteral("充值后余额"), QString(), CellKind::Money, 80),
        GridColumn(QStringLiteral("客户姓名"), QString(), CellKind::Text, 80),
        GridColumn(QStringLiteral("充值时间"), QString(), CellKind::DateTime, 140),
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(conditions);
    layout->addWidget(grid_, 1);
    connect(searchButton, &QPushButton::clicked, this, &TFchongzhi_jilu::search);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

TopUpFilter TFchongzhi_jilu::filter() const {
    TopUpFilter f;
    // The date range is taken as the box gives it, but the name counts only when ticked. A ticked
    // empty name binds "%%" and matches every row whose name is not null.
    f.days = days_->days();
    if (byName_->isChecked()) {
        f.name = name_->text();
    }
    return f;
}

void TFchongzhi_jilu::search() {
    // If building the statement throws, setQuery is never reached and the grid keeps its previous
    // rows.
    guarded([this] { grid_->setQuery(TopUpHistory::statement(db_, filter())); });
}

void TFchongzhi_jilu::showEvent(QShowEvent* event) {
    // The search runs before the base show, so the grid is filled by the time the dialog appears,
    // using the conditions left from its last use.
    search();
    QDialog::showEvent(event);
}

}  // namespace lanze
