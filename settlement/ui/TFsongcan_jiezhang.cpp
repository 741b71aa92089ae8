/*
 * The courier cash-up dialog reads one worker's cash-up for one business day through
 * WorkerCashUp::read, shows its orders in a table with a summary line, and prints it as a receipt
 * slip or a list report. refresh stores the result in cashUp_, and both print actions work from
 * that stored result rather than from the boxes, so they print what the last query showed even if
 * the worker or day was changed since. openFor fills the worker list, sets worker and day, then
 * queries.
 */
#include "settlement/ui/TFsongcan_jiezhang.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "board/BusinessDay.h"
#include "core/report/ListReport.h"
#include "core/report/ReceiptForm.h"
#include "core/report/ui/ReportPreview.h"
#include "core/ui/Guarded.h"
#include "settlement/Dispatch.h"

namespace lanze {

namespace {
// Unpaid orders read 未收款; paid ones show their pay kind, or 已收款 when no kind is recorded.
QString stateOf(const CarriedOrder& o) {
    return o.paid ? (o.payKind.isEmpty() ? QStringLiteral("已收款") : o.payKind) : QStringLiteral("未收款");
}
}  // namespace

TFsongcan_jiezhang::TFsongcan_jiezhang(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFsongcan_jiezhang"));
    setWindowTitle(QStringLiteral("送餐员结账"));
    resize(820, 520);
    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    worker_ = new QComboBox(this);
    worker_->setObjectName(QStringLiteral("送餐员"));
    // Editable, so a name not in the list can be typed.
    worker_->setEditable(true);
    worker_->setMinimumWidth(140);
    // The day box starts on the business day BusinessDay::today works out from the sign-in
    // options' business-day extension.
    day_ = new QDateEdit(BusinessDay::today(signInState().options().businessDayExtension()), this);
    day_->setObjectName(QStringLiteral("营业日"));
    day_->setCalendarPopup(true);
    day_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto* query = new QPushButton(QStringLiteral("查询"), this);
    auto* slip = new QPushButton(QStringLiteral("打印小票"), this);
    auto* list = new QPushButton(QStringLiteral("打印清单"), this);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {query, slip, list, quit}) {
        b->setObjectName(b->text());
    }
    bar->addWidget(new QLabel(QStringLiteral("送餐员"), this));
    bar->addWidget(worker_);
    bar->addWidget(new QLabel(QStringLiteral("营业日"), this));
    bar->addWidget(day_);
    bar->addWidget(query);
    bar->addStretch();
    bar->addWidget(slip);
    bar->addWidget(list);
    bar->addWidget(quit);
    page->addLayout(bar);
    orders_ = new QTableWidget(0, 6, this);
    orders_->setObjectName(QStringLiteral("送餐单"));
    orders_->setHorizontalHeaderLabels({QStringLiteral("单据编号"), QStringLiteral("时间"),
                                        QStringLiteral("客户姓名"), QStringLiteral("地址"),
                                        QStringLiteral("金额"), QStringLiteral("收款")});
    orders_->horizontalHeader()->setStretchLastSection(true);
    orders_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    orders_->setColumnWidth(3, 220);
    page->addWidget(orders_, 1);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("合计"));
    summary_->setStyleSheet(QStringLiteral("font-size: 12pt;"));
    page->addWidget(summary_);
    connect(query, &QPushButton::clicked, this, [this] { guarded([this] { refresh(); }); });
    connect(slip, &QPushButton::clicked, this, [this] { guarded([this] { printSlip(); }); });
    connect(list, &QPushButton::clicked, this, [this] { guarded([this] { printList(); }); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFsongcan_jiezhang::openFor(const QString& worker, const QDate& day) {
    guarded([&] {
        worker_->clear();
        // The list is rebuilt from Dispatch::workers on every openFor; the given worker is set as
        // text and so appears even if it isn't listed.
        worker_->addItems(Dispatch::workers(db_));
        worker_->setCurrentText(worker);
        day_->setDate(day);
        refresh();
    });
}

void TFsongcan_jiezhang::refresh() {
    cashUp_ = WorkerCashUp::read(db_, worker_->currentText(), day_->date());
    // Setting the row count to the order count first removes rows left from a longer earlier
    // result.
    orders_->setRowCount(int(cashUp_.orders.size()));
    int row = 0;
    for (const CarriedOrder& o : cashUp_.orders) {
        const QStringList cells{o.order, o.time, o.customer, o.address, o.amount.toString(2), stateOf(o)};
        for (int c = 0; c < cells.size(); ++c) {
            orders_->setItem(row, c, new QTableWidgetItem(cells.at(c)));
        }
        ++row;
    }
    // The first two arg calls fill %1 and %2 with counts; the single five-string arg fills %3 to
    // %7. With 12 orders, 9 paid, the text starts "送餐 12 单，已收款 9 单".
    summary_->setText(QStringLiteral("送餐 %1 单，已收款 %2 单；应交现金 %3 元，签单 %4 元，开单已收 %5 "
                                     "元，其他支付 %6 元，未收 %7 元")
                          .arg(cashUp_.orders.size())
                          .arg(cashUp_.paidCount)
                          .arg(cashUp_.cashToHandIn.toString(2), cashUp_.signedFor.toString(2),
                               cashUp_.paidAtEntry.toString(2), cashUp_.otherwisePaid.toString(2),
                               cashUp_.outstanding.toString(2)));
}

void TFsongcan_jiezhang::printSlip() {
    const SignInState& s = signInState();
    ReceiptValues v;
    v.storeName = s.storeName;
    v.sectionTitle = QStringLiteral("送餐员结账");
    // The slip's number field carries the day, its staff the worker and its total the cash to hand
    // in.
    v.orderNumber = cashUp_.day.toString(QStringLiteral("yyyy-MM-dd"));
    v.staff = cashUp_.worker;
    v.total = cashUp_.cashToHandIn.toString(2);
    v.printTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    v.operatorName = s.operatorName;
    v.dispatchRemark = QStringLiteral("未收%1元 签单%2元")
                           .arg(cashUp_.outstanding.toString(2), cashUp_.signedFor.toString(2));
    v.wrapRemark = false;
    v.printTaste = true;
    QList<ReceiptLine> lines;
    for (const CarriedOrder& o : cashUp_.orders) {
        // Each order becomes a slip line with its number, its state as the second field, quantity
        // 1 and its amount.
        lines << ReceiptLine{o.order, stateOf(o), QString(), QStringLiteral("1"), o.amount.toString(2)};
    }
    ReportPreview::show(
        ReceiptForm::layOut(ReceiptForm::Layout::Normal, ReceiptForm::widthFor(s.printWidth), v, lines), 1,
        this);
}

void TFsongcan_jiezhang::printList() {
    ListReportData d;
    d.title = QStringLiteral("送餐员结账");
    d.subtitle = cashUp_.worker + QStringLiteral("  ") + cashUp_.day.toString(QStringLiteral("yyyy-MM-dd"));
    // Relative column widths; the address takes twice the share of the customer name.
    d.columns = {{QStringLiteral("单据编号"), 1.2},   {QStringLiteral("时间"), 0.8},
                 {QStringLiteral("客户姓名"), 1},     {QStringLiteral("地址"), 2},
                 {QStringLiteral("金额"), 0.8, true}, {QStringLiteral("收款"), 0.8}};
    for (const CarriedOrder& o : cashUp_.orders) {
        d.rows << QStringList{o.order, o.time, o.customer, o.address, o.amount.toString(2), stateOf(o)};
    }
    // The six footer entries line up with the six columns: the order count under 单据编号 and cash and
    // outstanding under 客户姓名.
    d.footer = {QStringLiteral("共%1单").arg(cashUp_.orders.size()),
                QString(),
                QString(),
                QStringLiteral("应交现金 %1  未收 %2")
                    .arg(cashUp_.cashToHandIn.toString(2), cashUp_.outstanding.toString(2)),
                QString(),
                QString()};
    ReportPreview::show(ListReport::layOut(d), 1, this);
}

}  // namespace lanze
