/*
 * Runs both batch windows: dispatch mode assigns one worker to many undispatched orders, payment
 * mode collects many dispatched unpaid orders. The constructor lays out the query bar, the
 * multi-select list and the bottom bar by mode; takeOrders() or search() fill the list, every
 * selection change recounts the total line through countTicked(), and act() applies the action to
 * the selected orders, runs the query again and tells the board that settlement finished. Database
 * work is run inside guarded().
 */
#include "settlement/ui/BatchOrdersWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "board/OrdersChanged.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/devices/CashDrawer.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "settlement/Dispatch.h"
#include "settlement/Payment.h"
#include "settlement/SettlementTime.h"

namespace lanze {

BatchOrdersWindow::BatchOrdersWindow(Database& db, Mode mode, QWidget* parent)
    : QDialog(parent), db_(db), mode_(mode) {
    const bool dispatch = mode == Mode::Dispatch;
    // The object names match the two subclasses at the end of the header, one per mode.
    setObjectName(dispatch ? QStringLiteral("TFfahuo_chengpi") : QStringLiteral("TFshoukuan_chengpi"));
    setWindowTitle(dispatch ? QStringLiteral("成批发货") : QStringLiteral("成批收款"));
    setWindowState(Qt::WindowMaximized);
    resize(1000, 600);
    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Only dispatch mode gets the region box and only payment mode the by-worker box; the other
    // pointer stays null and search() tests both before reading them.
    if (dispatch) {
        region_ = new QComboBox(this);
        region_->setObjectName(QStringLiteral("区域"));
        bar->addWidget(new QLabel(QStringLiteral("区域"), this));
        bar->addWidget(region_);
    } else {
        byWorker_ = new QCheckBox(QStringLiteral("工作人员"), this);
        byWorker_->setObjectName(byWorker_->text());
        bar->addWidget(byWorker_);
    }
    // Made in both modes but placed by mode: in payment mode it sits in the query bar as a filter,
    // in dispatch mode it is added to the bottom bar further down as the worker to assign.
    worker_ = new QComboBox(this);
    worker_->setObjectName(QStringLiteral("工作人员框"));
    worker_->setMinimumWidth(120);
    if (!dispatch) {
        bar->addWidget(worker_);
    }
    byDate_ = new QCheckBox(QStringLiteral("开启订单时间"), this);
    byDate_->setObjectName(byDate_->text());
    from_ = new QDateEdit(this);
    to_ = new QDateEdit(this);
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    byAddress_ = new QCheckBox(QStringLiteral("地址模糊查询"), this);
    byAddress_->setObjectName(byAddress_->text());
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("地址"));
    auto* query =
        new QPushButton(dispatch ? QStringLiteral("查询未发货") : QStringLiteral("查询已发货未收款"), this);
    query->setObjectName(query->text());
    bar->addWidget(byDate_);
    bar->addWidget(from_);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(to_);
    bar->addWidget(byAddress_);
    bar->addWidget(address_);
    bar->addWidget(query);
    bar->addStretch();
    page->addLayout(bar);

    list_ = new DataGrid(this);
    list_->setMultiSelect(true);
    // The first name of each column is the record field (countTicked() reads 应付货款 and
    // tickedOrders() 单据编号 by it); only the titles of the delivery date and time columns differ
    // between the modes.
    list_->setColumns(
        {GridColumn(QStringLiteral("单据编号"), QStringLiteral("单据编号"), CellKind::Text, 110),
         GridColumn(QStringLiteral("时间"), QStringLiteral("开启订单时间"), CellKind::Text, 90),
         GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 90),
         GridColumn(QStringLiteral("区域"), QStringLiteral("区域"), CellKind::Text, 70),
         GridColumn(QStringLiteral("电话"), QStringLiteral("电话"), CellKind::Text, 110),
         GridColumn(QStringLiteral("地址"), QStringLiteral("地址"), CellKind::Text, 180),
         GridColumn(QStringLiteral("应付货款"), QStringLiteral("金额"), CellKind::Money, 80),
         GridColumn(QStringLiteral("送餐日期"),
                    dispatch ? QStringLiteral("工作日期") : QStringLiteral("工作期"), CellKind::Date, 90),
         GridColumn(QStringLiteral("送餐时间"),
                    dispatch ? QStringLiteral("工作时间时间") : QStringLiteral("工作时间"),
                    CellKind::DateTime, 130),
         GridColumn(QStringLiteral("发货备注"), QStringLiteral("发货备注"), CellKind::Text, 120),
         GridColumn(QStringLiteral("配送工"), QStringLiteral("工作人员"), CellKind::Text, 80)});
    page->addWidget(list_, 1);

    auto* bottom = new QHBoxLayout;
    all_ = new QCheckBox(QStringLiteral("全部选中"), this);
    all_->setObjectName(all_->text());
    // Starts at zero orders and zero money, the same text countTicked() gives for an empty
    // selection.
    total_ = new QLabel(Dispatch::totalLine(0, Money()), this);
    total_->setObjectName(QStringLiteral("合计"));
    bottom->addWidget(all_);
    bottom->addWidget(total_);
    bottom->addStretch();
    if (dispatch) {
        bottom->addWidget(new QLabel(QStringLiteral("工作人员"), this));
        bottom->addWidget(worker_);
        notify_ = new QCheckBox(QStringLiteral("短信通知工作人员"), this);
        notify_->setObjectName(notify_->text());
        bottom->addWidget(notify_);
    }
    auto* action = new QPushButton(dispatch ? QStringLiteral("指派") : QStringLiteral("收款"), this);
    action->setObjectName(action->text());
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(quit->text());
    bottom->addWidget(action);
    bottom->addWidget(quit);
    page->addLayout(bottom);

    connect(query, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
    connect(action, &QPushButton::clicked, this, [this] { guarded([this] { act(); }); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Connected to clicked rather than toggled, so the setChecked call inside tickAll() does not
    // call it again.
    connect(all_, &QCheckBox::clicked, this, [this](bool on) { tickAll(on); });
    // The selected rows are the ticked orders, so every change of selection, by mouse or by
    // tickAll(), recounts the total.
    connect(list_->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { countTicked(); });
}

// Runs on every showing: regions and workers are read again, so rows added since appear, and the
// dates go back to today with the date filter ticked; the date reset is outside guarded() and runs
// even when the reads fail.
void BatchOrdersWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    guarded([this] {
        if (region_) {
            region_->clear();
            // The first entry is 全部区域, ahead of the rows of the 区域 table.
            region_->addItem(QStringLiteral("全部区域"));
            Query q(db_, QStringLiteral("select 区域 from 区域"));
            q.exec();
            while (q.next()) {
                region_->addItem(q.text(QStringLiteral("区域")));
            }
        }
        worker_->clear();
        worker_->addItems(Dispatch::workers(db_));
    });
    from_->setDate(QDate::currentDate());
    to_->setDate(QDate::currentDate());
    byDate_->setChecked(true);
}

void BatchOrdersWindow::takeOrders(const QStringList& orders) {
    guarded([&] {
        QStringList messages;
        // Each mode's prefill returns the orders it accepts and fills messages with its refusals;
        // both modes then list the accepted orders through Dispatch::listOf.
        const QStringList taken = mode_ == Mode::Dispatch ? Dispatch::batchPrefill(db_, orders, &messages)
                                                          : Payment::batchPrefill(db_, orders, &messages);
        // Each refusal is shown as its own message, before the list is set.
        for (const QString& m : messages) {
            Messages::current().info(m);
        }
        list_->setQuery(Dispatch::listOf(db_, taken));
    });
    // Done outside guarded(), so the list opens with nothing ticked and all_ cleared even when the
    // prefill fails.
    list_->view()->clearSelection();
    all_->setChecked(false);
    countTicked();
}

void BatchOrdersWindow::search() {
    OrderSearch s;
    // Fields the mode has no box for are sent empty: no region in payment mode, byWorker false in
    // dispatch mode.
    s.region = region_ ? region_->currentText() : QString();
    s.byWorker = byWorker_ && byWorker_->isChecked();
    s.worker = worker_->currentText();
    s.byDeliveryDate = byDate_->isChecked();
    s.from = from_->date();
    s.to = to_->date();
    s.byAddress = byAddress_->isChecked();
    s.address = address_->text();
    // Dispatch mode lists undispatched orders and payment mode dispatched unpaid ones, both with
    // the same filters; the selection is then cleared and the total recounted.
    list_->setQuery(mode_ == Mode::Dispatch ? Dispatch::undispatched(db_, s)
                                            : Dispatch::dispatchedUnpaid(db_, s));
    list_->view()->clearSelection();
    countTicked();
}

void BatchOrdersWindow::tickAll(bool on) {
    // Set here as well so the box agrees when tickAll() is called from outside rather than by a
    // click.
    all_->setChecked(on);
    if (on) {
        list_->view()->selectAll();
    } else {
        list_->view()->clearSelection();
    }
    countTicked();
}

QStringList BatchOrdersWindow::tickedOrders() const {
    QStringList orders;
    for (const QVariant& v : list_->selectedValues(QStringLiteral("单据编号"))) {
        orders << v.toString();
    }
    return orders;
}

QString BatchOrdersWindow::totalLine() const {
    return total_->text();
}

void BatchOrdersWindow::countTicked() {
    Money total;
    // Sums 应付货款 of each selected row: two rows of 30 and 45.5 give a line for 2 orders and 75.5.
    const QList<int> rows = list_->selectedRows();
    for (int row : rows) {
        total += list_->model()->record(row).money(QStringLiteral("应付货款"));
    }
    total_->setText(Dispatch::totalLine(int(rows.size()), total));
}

void BatchOrdersWindow::act() {
    const QStringList orders = tickedOrders();
    // One stamp is taken for the whole batch, so every order dispatched by this action gets the
    // same time.
    const QString stamp = SettlementTime::stamp(QDateTime::currentDateTime(), signInState().dateSeparator);
    if (mode_ == Mode::Dispatch) {
        // The worker is the bottom bar's choice; notification is asked only when the notify box
        // exists and is ticked. Dispatch mode announces completion without a per-order result.
        Dispatch::dispatchBatch(db_, orders, worker_->currentText(), stamp, notify_ && notify_->isChecked());
        Messages::current().info(QStringLiteral("成批发货完毕"));
    } else {
        PaymentContext c;
        c.now = QDateTime::currentDateTime();
        c.dateSeparator = signInState().dateSeparator;
        c.pointsRule = signInState().pointsRule;
        QStringList failed;
        int paid = 0;
        // Counts each collected order and gathers the others with their reasons: 3 ticked orders
        // with 1 refused give "已收款 2 份，未收款 1 份：" followed by the refused order and why.
        for (const BatchPaymentResult& r : Payment::payBatch(db_, orders, c)) {
            if (r.paid) {
                ++paid;
            } else {
                failed << r.order + QStringLiteral("：") + r.reason;
            }
        }
        // Which orders were collected and which not, and why.
        QString text = QStringLiteral("成批收款完毕");
        if (!failed.isEmpty()) {
            text += QStringLiteral("\n已收款 %1 份，未收款 %2 份：\n").arg(paid).arg(failed.size()) +
                    failed.join(QLatin1Char('\n'));
        }
        Messages::current().info(text);
        // The drawer opens after every batch payment run, even one in which no order was
        // collected; an error from it is shown and does not stop the refresh below.
        if (signInState().options().cashDrawerAfterPayment()) {
            try {
                CashDrawer::open(signInState().options().cashDrawerPort());
            } catch (const std::exception& e) {
                Messages::current().error(QString::fromStdString(e.what()));
            }
        }
    }
    // Runs the bar's query again in both modes, so a list opened from the board's selection is
    // replaced by the query's result.
    search();
    OrdersChanged::hub().settlementFinished();
}

}  // namespace lanze
