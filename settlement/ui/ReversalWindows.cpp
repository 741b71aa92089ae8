/*
 * The base ReversalWindow builds a dialog with a read-only line table on the left and, on the
 * right, a form of read-only boxes above the action and 返回 buttons. Each of the three windows
 * supplies refusal, read, cells, fill and act. takeOrderFromList calls the first four in that
 * order, so the window opens only when refusal returns an empty message and read finds the order.
 * act passes the loaded order to a Reversals call and hands its outcome to finish, which reports
 * it and closes the dialog unless the call failed. shown_ holds the loaded order between loading
 * and the action, and every act does nothing while it is empty.
 */
#include "settlement/ui/ReversalWindows.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "board/OrdersChanged.h"
#include "core/Messages.h"
#include "core/ui/Guarded.h"

namespace lanze {

namespace {
QString quantityText(double n) {
    return QString::number(n, 'g', 12);
}
}  // namespace

ReversalWindow::ReversalWindow(Database& db, const QString& name, const QString& caption,
                               const QString& action, const QStringList& lineTitles, QWidget* parent)
    : QDialog(parent), db_(db) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(620, 360);
    auto* columns = new QHBoxLayout(this);
    lines_ = new QTableWidget(0, int(lineTitles.size()), this);
    lines_->setObjectName(QStringLiteral("服务项目"));
    lines_->setHorizontalHeaderLabels(lineTitles);
    lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lines_->verticalHeader()->hide();
    lines_->horizontalHeader()->setStretchLastSection(true);
    // The stretch factors 3 here and 2 for the right column give the line table three fifths of
    // the width.
    columns->addWidget(lines_, 3);
    auto* right = new QVBoxLayout;
    form_ = new QFormLayout;
    right->addLayout(form_);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton(action, this);
    run->setObjectName(action);
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(back->text());
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(back);
    right->addLayout(buttons);
    columns->addLayout(right, 2);
    // The action runs inside guarded, as loading does, while 返回 only rejects the dialog.
    connect(run, &QPushButton::clicked, this, [this] { guarded([this] { act(); }); });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

// Boxes appear in the form in the order the subclass constructors call addBox, and each takes its
// caption as object name.
QLineEdit* ReversalWindow::addBox(const QString& caption) {
    auto* e = new QLineEdit(this);
    e->setObjectName(caption);
    e->setReadOnly(true);
    form_->addRow(caption, e);
    return e;
}

// Orders taken directly count as coming from the board.
bool ReversalWindow::takeOrder(const QString& order) {
    return takeOrderFromList(order, false);
}

bool ReversalWindow::takeOrderFromList(const QString& order, bool fromDineIn) {
    // from_ is set before refusal runs because Ttuidan's refusal and its cancel both read it; it
    // keeps that value until the next order is taken.
    from_ = fromDineIn ? ReversalSource::DineIn : ReversalSource::Board;
    // open stays false when refusal, read or guarded stops early, so the caller learns whether the
    // window has an order to show.
    bool open = false;
    guarded([&] {
        const QString why = refusal(order);
        if (!why.isEmpty()) {
            Messages::current().warning(why);
            return;
        }
        shown_ = read(order);
        // An order that passed refusal but can't be read is reported with kGone, and shown_ stays
        // empty so act does nothing.
        if (!shown_) {
            Messages::current().warning(Reversals::kGone);
            return;
        }
        // Rows are cleared first so lines of a previously loaded order don't remain.
        lines_->setRowCount(0);
        for (const ReversalLine& l : shown_->lines) {
            const int row = lines_->rowCount();
            lines_->insertRow(row);
            const QStringList texts = cells(l);
            for (int c = 0; c < texts.size(); ++c) {
                lines_->setItem(row, c, new QTableWidgetItem(texts[c]));
            }
        }
        lines_->resizeColumnsToContents();
        lines_->selectRow(0);
        fill(*shown_);
        open = true;
    });
    return open;
}

// Done: the message is shown as info, the order dropped and the dialog accepted. A refusal (not
// failed) drops the order and rejects the dialog. A failure keeps shown_ and the dialog open, so
// the action can be tried again.
void ReversalWindow::finish(const ReversalOutcome& outcome) {
    if (outcome.done) {
        Messages::current().info(outcome.message);
        shown_.reset();
        accept();
        // The hub is told only after accept, so the window is already closed when listeners react.
        OrdersChanged::hub().settlementFinished();
        return;
    }
    Messages::current().warning(outcome.message);
    if (!outcome.failed) {
        shown_.reset();
        reject();
    }
}

// 退货 ----------------------------------------------------------------------------------------------

Ttuihuo::Ttuihuo(Database& db, QWidget* parent)
    : ReversalWindow(db, QStringLiteral("Ttuihuo"), QStringLiteral("退货"), QStringLiteral("确定"),
                     {QStringLiteral("产品名称"), QStringLiteral("数量")}, parent) {
    name_ = addBox(QStringLiteral("客户姓名"));
    region_ = addBox(QStringLiteral("所在地区"));
}

QString Ttuihuo::refusal(const QString& order) {
    return Reversals::refusalToCancelDispatch(db_, order);
}

std::optional<OrderToReverse> Ttuihuo::read(const QString& order) {
    return Reversals::forCancelDispatch(db_, order);
}

QStringList Ttuihuo::cells(const ReversalLine& line) const {
    // The cells must line up with the column titles given to the constructor: two here, three in
    // the other windows.
    return {line.item, quantityText(line.quantity)};
}

void Ttuihuo::fill(const OrderToReverse& o) {
    name_->setText(o.customerName);
    region_->setText(o.region);
}

void Ttuihuo::act() {
    if (shown_) {
        finish(Reversals::cancelDispatch(db_, *shown_));
    }
}

// 退款 ----------------------------------------------------------------------------------------------

Ttuikuan::Ttuikuan(Database& db, QWidget* parent)
    : ReversalWindow(db, QStringLiteral("Ttuikuan"), QStringLiteral("退款"), QStringLiteral("退款"),
                     {QStringLiteral("产品名称"), QStringLiteral("应付货款"), QStringLiteral("实付货款")},
                     parent) {
    name_ = addBox(QStringLiteral("客户姓名"));
    customerId_ = addBox(QStringLiteral("客户编号"));
    paid_ = addBox(QStringLiteral("已付货款"));
}

QString Ttuikuan::refusal(const QString& order) {
    return Reversals::refusalToRefund(db_, order);
}

std::optional<OrderToReverse> Ttuikuan::read(const QString& order) {
    return Reversals::forRefund(db_, order);
}

QStringList Ttuikuan::cells(const ReversalLine& line) const {
    // Both amounts are shown with two decimals.
    return {line.item, line.due.toString(2), line.paid.toString(2)};
}

void Ttuikuan::fill(const OrderToReverse& o) {
    name_->setText(o.customerName);
    customerId_->setText(o.customerId);
    paid_->setText(o.paidAmount.toString(2));
}

void Ttuikuan::act() {
    if (shown_) {
        // The refund also receives the points rule of the signed-in state.
        finish(Reversals::refund(db_, *shown_, signInState().pointsRule));
    }
}

// 退单 ----------------------------------------------------------------------------------------------

Ttuidan::Ttuidan(Database& db, QWidget* parent)
    : ReversalWindow(db, QStringLiteral("Ttuidan"), QStringLiteral("退单"), QStringLiteral("退单"),
                     {QStringLiteral("产品名称"), QStringLiteral("数量"), QStringLiteral("应付货款")},
                     parent) {
    name_ = addBox(QStringLiteral("客户姓名"));
    region_ = addBox(QStringLiteral("所在地区"));
}

QString Ttuidan::refusal(const QString& order) {
    return Reversals::refusalToCancel(db_, order, from_);
}

std::optional<OrderToReverse> Ttuidan::read(const QString& order) {
    return Reversals::forCancel(db_, order);
}

QStringList Ttuidan::cells(const ReversalLine& line) const {
    return {line.item, quantityText(line.quantity), line.due.toString(2)};
}

void Ttuidan::fill(const OrderToReverse& o) {
    name_->setText(o.customerName);
    region_->setText(o.region);
}

void Ttuidan::act() {
    // Only this window asks for confirmation; declining or having no loaded order returns without
    // calling finish.
    if (!shown_ || !Messages::current().confirm(Reversals::kCancelQuestion)) {
        return;
    }
    // The cancellation is stamped with the operator's name and the current time, and gets the
    // source the order was taken from.
    finish(Reversals::cancel(db_, *shown_, from_, signInState().operatorName, QDateTime::currentDateTime(),
                             signInState().dateSeparator));
}

}  // namespace lanze
