/*
 * Queries credit bills. search fills the grid with CreditBills::search rows for the typed customer
 * name and period. print runs the same search again and lays the rows out as a list report under a
 * period subtitle. 签单归还 hands the selected bill's number to the settlement dialog, runs it modally
 * and then searches again, so the list shows the state after settling. The settlement dialog is
 * either passed in or created as a child of this dialog.
 */
#include "settlement/ui/Tqiandan_chaxun.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/report/ListReport.h"
#include "core/report/ui/ReportPreview.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "settlement/CreditBills.h"
#include "settlement/ui/CollectionWindow.h"

namespace lanze {

Tqiandan_chaxun::Tqiandan_chaxun(Database& db, Tfqiandan_shoukuan* settlement, QWidget* parent)
    : QDialog(parent), db_(db), settlement_(settlement ? settlement : new Tfqiandan_shoukuan(db, this)) {
    setObjectName(QStringLiteral("Tqiandan_chaxun"));
    setWindowTitle(QStringLiteral("签单查询"));
    resize(900, 520);
    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("客户名称"));
    from_ = new QDateEdit(this);
    to_ = new QDateEdit(this);
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* query = new QPushButton(QStringLiteral("查询"), this);
    auto* print = new QPushButton(QStringLiteral("打印"), this);
    auto* settle = new QPushButton(QStringLiteral("签单归还"), this);
    for (QPushButton* b : {query, print, settle}) {
        b->setObjectName(b->text());
    }
    bar->addWidget(new QLabel(QStringLiteral("客户名称"), this));
    bar->addWidget(name_);
    bar->addWidget(new QLabel(QStringLiteral("时间从"), this));
    bar->addWidget(from_);
    bar->addWidget(new QLabel(QStringLiteral("到"), this));
    bar->addWidget(to_);
    bar->addWidget(query);
    bar->addWidget(print);
    bar->addWidget(settle);
    bar->addStretch();
    page->addLayout(bar);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("标题"));
    page->addWidget(title_);
    list_ = new DataGrid(this);
    // Each column maps a query field to a heading; for example, field 折后金额 shows as 签单金额 and 配送工
    // as 工作人员. 数量 and 客户编号 are read but hidden.
    list_->setColumns(
        {GridColumn(QStringLiteral("单据编号"), QStringLiteral("单据编号"), CellKind::Text, 110),
         GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 100),
         GridColumn(QStringLiteral("购物日期"), QStringLiteral("购物日期"), CellKind::Date, 100),
         GridColumn(QStringLiteral("产品名称"), QStringLiteral("产品名称"), CellKind::Text, 140),
         GridColumn(QStringLiteral("折后金额"), QStringLiteral("签单金额"), CellKind::Money, 90),
         GridColumn(QStringLiteral("配送工"), QStringLiteral("工作人员"), CellKind::Text, 90),
         GridColumn(QStringLiteral("签单人姓名"), QStringLiteral("签单人姓名"), CellKind::Text, 100),
         GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Number, 60).hidden(),
         GridColumn(QStringLiteral("客户编号"), QString()).hidden()});
    page->addWidget(list_, 1);
    connect(query, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
    connect(print, &QPushButton::clicked, this, [this] { guarded([this] { this->print(); }); });
    connect(settle, &QPushButton::clicked, this, [this] { guarded([this] { settleCurrent(); }); });
}

void Tqiandan_chaxun::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Every showing resets both dates to today, so the default period is one day; the grid keeps
    // the rows it already had.
    from_->setDate(QDate::currentDate());
    to_->setDate(QDate::currentDate());
}

void Tqiandan_chaxun::search() {
    // The query goes to the grid unexecuted, with the name and both dates as they stand.
    list_->setQuery(CreditBills::search(db_, name_->text(), from_->date(), to_->date()));
}

void Tqiandan_chaxun::print() {
    // The subtitle is composed in title_, so the label on screen shows the printed period as well.
    title_->setText(QStringLiteral("时间从") + from_->date().toString(QStringLiteral("yyyy-MM-dd")) +
                    QStringLiteral("至") + to_->date().toString(QStringLiteral("yyyy-MM-dd")));
    ListReportData d;
    d.title = QStringLiteral("签单报表");
    d.subtitle = title_->text();
    d.columns = {{QStringLiteral("客户姓名"), 1.2}, {QStringLiteral("购物日期"), 1.2},
                 {QStringLiteral("项目名称"), 1.6}, {QStringLiteral("数量"), 0.6, true},
                 {QStringLiteral("工作人员"), 1},   {QStringLiteral("签单人姓名"), 1}};
    // The print reads the rows again rather than taking them from the grid, so it follows the
    // current name and dates even if 查询 was not pressed after they changed.
    Query q = CreditBills::search(db_, name_->text(), from_->date(), to_->date());
    q.exec();
    while (q.next()) {
        d.rows << QStringList{q.text(QStringLiteral("客户姓名")),
                              q.date(QStringLiteral("购物日期")).toString(QStringLiteral("yyyy-MM-dd")),
                              q.text(QStringLiteral("产品名称")),
                              QString::number(q.number(QStringLiteral("数量"))),
                              q.text(QStringLiteral("配送工")),
                              q.text(QStringLiteral("签单人姓名"))};
    }
    ReportPreview::show(ListReport::layOut(d), 1, this);
}

void Tqiandan_chaxun::settleCurrent() {
    // Settling works on the grid's current row; row -1 means nothing is selected.
    const int row = list_->currentRow();
    if (row < 0) {
        // Nothing to settle: the window would have no bill to write to.
        Messages::current().warning(QStringLiteral("请先选择签单"));
        return;
    }
    // Only the bill number is passed; the settlement dialog loads the bill itself.
    settlement_->loadOrder(list_->currentRecord().text(QStringLiteral("单据编号")));
    settlement_->exec();
    // The list is searched again however the settlement dialog was closed.
    search();
}

}  // namespace lanze
