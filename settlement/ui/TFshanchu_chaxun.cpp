/*
 * A dialog with a from and a to date and a 查询 button that fills a DataGrid with the deletion-log
 * lines Reversals::deletedLines returns for that range. The grid's columns come from
 * Reversals::deletedColumns when the dialog is built. showEvent resets both dates to today on
 * every showing.
 */
#include "settlement/ui/TFshanchu_chaxun.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "settlement/Reversals.h"

namespace lanze {

TFshanchu_chaxun::TFshanchu_chaxun(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFshanchu_chaxun"));
    setWindowTitle(QStringLiteral("订单删除查询"));
    resize(1000, 560);
    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    from_ = new QDateEdit(this);
    from_->setObjectName(QStringLiteral("sj1"));
    to_ = new QDateEdit(this);
    to_->setObjectName(QStringLiteral("sj2"));
    for (QDateEdit* d : {from_, to_}) {
        // Both boxes pop up a calendar and show dates as yyyy-MM-dd.
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* query = new QPushButton(QStringLiteral("查询"), this);
    query->setObjectName(query->text());
    bar->addWidget(new QLabel(QStringLiteral("订单日期从"), this));
    bar->addWidget(from_);
    bar->addWidget(new QLabel(QStringLiteral("到"), this));
    bar->addWidget(to_);
    bar->addWidget(query);
    bar->addStretch();
    page->addLayout(bar);
    list_ = new DataGrid(this);
    list_->setColumns(Reversals::deletedColumns());
    page->addWidget(list_, 1);
    // The grid is filled only on a click, inside guarded.
    connect(query, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
}

void TFshanchu_chaxun::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs after the base showEvent, each time the dialog is shown, so dates chosen earlier are
    // not kept.
    from_->setDate(QDate::currentDate());
    to_->setDate(QDate::currentDate());
}

void TFshanchu_chaxun::search() {
    // The dates go to the query as chosen, from_ first.
    list_->setQuery(Reversals::deletedLines(db_, from_->date(), to_->date()));
}

}  // namespace lanze
