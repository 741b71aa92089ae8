/*
 * Dispatches one order to a worker. takeOrder first asks Dispatch whether the order may be opened,
 * and loadOrder then lists the order's undispatched lines along with the customer's name, region
 * and id, the worker choices and the workers who went there before. Selecting a line shows its
 * quantities and its worker. 确定 dispatches the selected line with the chosen worker, a time stamp
 * and the SMS tick, and on success closes the dialog and tells the board through OrdersChanged.
 * lines_ and the list rows share indexes, and showLine and confirm both rely on that.
 */
#include "settlement/ui/Tfahuo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "board/OrdersChanged.h"
#include "core/Messages.h"
#include "core/ui/Guarded.h"
#include "settlement/SettlementTime.h"

namespace lanze {

namespace {
// Every information box is read-only; the operator only picks a line and a worker.
QLineEdit* readOnlyBox(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}
}  // namespace

Tfahuo::Tfahuo(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("Tfahuo"));
    setWindowTitle(QStringLiteral("发货"));
    resize(640, 380);
    auto* columns = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("服务项目"));
    columns->addWidget(list_, 1);
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    customerName_ = readOnlyBox(this, QStringLiteral("客户姓名"));
    region_ = readOnlyBox(this, QStringLiteral("所在地区"));
    customerId_ = readOnlyBox(this, QStringLiteral("客户编号"));
    quantity_ = readOnlyBox(this, QStringLiteral("应发数量"));
    dispatched_ = readOnlyBox(this, QStringLiteral("已发数量"));
    // Shown as the shop has always had it; nothing fills it.
    fee_ = readOnlyBox(this, QStringLiteral("配送费用"));
    worker_ = new QComboBox(this);
    worker_->setObjectName(QStringLiteral("工作人员"));
    // Editable, so the worker can also be typed rather than picked from the list.
    worker_->setEditable(true);
    previous_ = readOnlyBox(this, QStringLiteral("以前去过的工作人员"));
    notify_ = new QCheckBox(QStringLiteral("短信通知工作人员"), this);
    notify_->setObjectName(notify_->text());
    form->addRow(QStringLiteral("客户姓名"), customerName_);
    form->addRow(QStringLiteral("所在地区"), region_);
    form->addRow(QStringLiteral("客户编号"), customerId_);
    form->addRow(QStringLiteral("应发数量"), quantity_);
    form->addRow(QStringLiteral("已发数量"), dispatched_);
    form->addRow(QStringLiteral("配送费用"), fee_);
    form->addRow(QStringLiteral("工作人员"), worker_);
    form->addRow(QStringLiteral("以前去过的工作人员"), previous_);
    form->addRow(QString(), notify_);
    right->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(ok->text());
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(back->text());
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(back);
    right->addStretch();
    right->addLayout(buttons);
    columns->addLayout(right, 1);
    connect(ok, &QPushButton::clicked, this, [this] { guarded([this] { confirm(); }); });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { showLine(row); });
}

// Returns true only when Dispatch gave no refusal and loadOrder ran to its end; a refusal is shown
// as a warning and leaves the dialog's earlier contents as they were.
bool Tfahuo::takeOrder(const QString& order) {
    bool open = false;
    guarded([&] {
        const QString refusal = Dispatch::refusalToOpen(db_, order);
        if (!refusal.isEmpty()) {
            Messages::current().warning(refusal);
            return;
        }
        loadOrder(order);
        open = true;
    });
    return open;
}

void Tfahuo::loadOrder(const QString& order) {
    order_ = order;
    lines_ = Dispatch::undispatchedLines(db_, order);
    list_->clear();
    for (const DispatchLine& l : lines_) {
        list_->addItem(QStringLiteral("%1    %2").arg(l.item).arg(l.quantity));
    }
    // The customer comes from the first line; with no lines the id is empty, and the name, region
    // and previous-worker lookups are asked for an empty id.
    const QString customer = lines_.empty() ? QString() : lines_.front().customerId;
    const QStringList nameRegion = Dispatch::customerNameAndRegion(db_, customer);
    customerName_->setText(nameRegion.value(0));
    region_->setText(nameRegion.value(1));
    customerId_->setText(customer);
    worker_->clear();
    worker_->addItems(Dispatch::workers(db_));
    previous_->clear();
    // Each name is followed by two spaces, e.g. workers A and B show as "A  B  ".
    for (const QString& w : Dispatch::previousWorkers(db_, customer)) {
        previous_->setText(previous_->text() + w + QStringLiteral("  "));
    }
    // currentRowChanged fires only when the row actually changes, so showLine is also called
    // directly; with no lines the row stays at -1 and the quantities are cleared.
    list_->setCurrentRow(lines_.empty() ? -1 : 0);
    showLine(list_->currentRow());
}

void Tfahuo::showLine(int row) {
    if (row < 0 || row >= int(lines_.size())) {
        quantity_->clear();
        dispatched_->clear();
        return;
    }
    const DispatchLine& l = lines_[size_t(row)];
    quantity_->setText(QString::number(l.quantity));
    dispatched_->setText(QString::number(l.dispatched));
    // setCurrentText on the editable combo puts the line's worker in the box even when that name
    // is not among the items.
    worker_->setCurrentText(l.worker);
}

void Tfahuo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    list_->setFocus();
}

void Tfahuo::confirm() {
    const int row = list_->currentRow();
    // With no line selected, 确定 does nothing.
    if (row < 0 || row >= int(lines_.size())) {
        return;
    }
    // The stamp takes the date separator from the sign-in state.
    const QString stamp = SettlementTime::stamp(QDateTime::currentDateTime(), signInState().dateSeparator);
    const QString refusal = Dispatch::dispatchOne(db_, order_, lines_[size_t(row)], worker_->currentText(),
                                                  stamp, notify_->isChecked());
    if (!refusal.isEmpty()) {
        Messages::current().warning(refusal);
        return;
    }
    Messages::current().info(QStringLiteral("发货登记完毕！！"));
    // The dialog is accepted before the board is told that the settlement finished.
    accept();
    OrdersChanged::hub().settlementFinished();
}

}  // namespace lanze
