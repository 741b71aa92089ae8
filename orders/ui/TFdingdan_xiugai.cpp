#include "orders/ui/TFdingdan_xiugai.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "board/OrdersChanged.h"
#include "core/Messages.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "orders/CallerPanel.h"
#include "orders/CartKey.h"
#include "orders/ui/TFtuicai.h"
#include "settings/StationOptions.h"
#include "signin/Permissions.h"

namespace lanze {

namespace {

OrderWindowTraits modificationTraits() {
    OrderWindowTraits t;
    t.caption = TFdingdan_xiugai::kCaption;
    t.openingMode = QString();
    t.callerBox = false;
    t.severalCustomersPage = false;
    t.previousCustomer = false;
    t.orderAgain = false;
    t.salesCart = false;
    t.addressChoiceAlwaysShown = true;
    // The panel holds the order's own customer, whose record the save updates: no lookup may put
    // another customer in its place.
    t.phoneLookup = false;
    t.tickets.returnsMarked = true;
    t.tickets.phoneLabel = QStringLiteral("订餐人电话:");
    return t;
}

QPushButton* barButton(QWidget* parent, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFdingdan_xiugai::TFdingdan_xiugai(Database& db, QWidget* parent)
    : OrderWindowBase(db, modificationTraits(), parent),
      modification_(std::make_unique<OrderModification>(db, CartKey::thisStation(), ReturnRule::Free)) {
    // What a new order needs and a stored one does not: its own save, the customer buttons, deleting
    // (退菜 takes its place) and the manual-code lookup.
    for (const char* name : {"保存订单F1", "保存客户资料", "重置为新客户", "删除", "手工编号查询"}) {
        if (auto* w = findChild<QWidget*>(QString::fromUtf8(name))) {
            w->hide();
        }
    }
    auto* bar = new QHBoxLayout;
    printToo_ = new QCheckBox(kPrintToo, this);
    printToo_->setObjectName(kPrintToo);
    received_ = new QLineEdit(this);
    received_->setObjectName(QStringLiteral("收 取"));
    received_->setMaximumWidth(90);
    change_ = new QLabel(QStringLiteral("0"), this);
    change_->setObjectName(QStringLiteral("找 零"));
    change_->setMinimumWidth(70);
    change_->setStyleSheet(QStringLiteral("font-weight: bold; color: #1a3d8f;"));
    modify_ = barButton(this, kModify);
    modify_->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px 18px;"));
    settle_ = barButton(this, kSettle);
    return_ = barButton(this, kReturn);
    auto* exit = barButton(this, kExit);
    bar->addWidget(new QLabel(QStringLiteral("收 取"), this));
    bar->addWidget(received_);
    bar->addWidget(new QLabel(QStringLiteral("找 零"), this));
    bar->addWidget(change_);
    bar->addStretch(1);
    bar->addWidget(printToo_);
    bar->addWidget(return_);
    bar->addWidget(settle_);
    bar->addWidget(modify_);
    bar->addWidget(exit);
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) {
        outer->addLayout(bar);
    }

    connect(modify_, &QPushButton::clicked, this, [this] { save(OrderModification::Mode::Modify); });
    connect(settle_, &QPushButton::clicked, this, [this] { save(OrderModification::Mode::SettleNow); });
    connect(return_, &QPushButton::clicked, this, &TFdingdan_xiugai::returnDish);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(received_, &QLineEdit::textChanged, this, &TFdingdan_xiugai::updateChange);
    connect(cartGrid(), &DataGrid::currentRowChanged, this, &TFdingdan_xiugai::lockStoredLine);
}

CartScope TFdingdan_xiugai::cartScope() const {
    return modification_->scope();
}

bool TFdingdan_xiugai::takeOrder(const QString& order) {
    // Every order opens as on a first show: the operator signed in now, today's lists and stock.
    reinitialise();
    setWindowTitle(kCaption);
    // The order's state is its own: a modification neither dispatches, collects nor texts the worker.
    for (const char* name : {"店内消费", "直接收款", "短信通知工作人员"}) {
        if (auto* w = findChild<QWidget*>(QString::fromUtf8(name))) {
            w->hide();
        }
    }
    const SignInState& state = signInState();
    const QString precision = state.options().totalPrecision();
    modification_ = std::make_unique<OrderModification>(db_, CartKey::thisStation(),
                                                        OrderModification::ruleOf(state.returnRule));
    std::optional<OrderUnderChange> o;
    if (!guarded([&] { o = modification_->load(order, precision); })) {
        return false;
    }
    if (!o) {
        Messages::current().warning(OrderModification::kGone);
        return false;
    }
    order_ = order;
    orderNumber_.clear();
    viewOnly_ = o->paid;
    OrderDraft d;
    d.customer = o->customer;
    d.qq = o->qq;
    d.balanceText = o->balanceText;
    d.pointsText = o->pointsText;
    d.paymentMethod = o->paymentMethod;
    d.staff = o->staff;
    d.deliveryTime = o->deliveryTime;
    d.dispatchRemark = o->dispatchRemark;
    d.discountText = o->discountText;
    d.roundOffText = o->roundOffText;
    showDraft(d, o->addresses);
    // The record's balance only where the order can be saved: a paid order keeps the one it stored.
    showCustomerFigures(o->manualCode, o->purchaseCount, o->purchaseAmount,
                        viewOnly_ ? QString() : o->recordBalance);
    // A dine-in order has no customer panel, and an order without a stored customer no record details.
    if (auto* panel = findChild<QWidget*>(QStringLiteral("客户资料"))) {
        panel->setVisible(o->orderType != QStringLiteral("堂食"));
    }
    setCustomerRecordShown(o->customer.id != CallerPanel::kNewCustomer);
    QTimer::singleShot(5, this, [this] {
        if (auto* none = findChild<QRadioButton*>(kNoAddressChange)) {
            none->setChecked(true);
        }
    });
    if (auto* none = findChild<QRadioButton*>(kNoAddressChange)) {
        none->setChecked(true);
    }
    received_->clear();
    printToo_->setChecked(false);
    printButton()->setEnabled(false);
    guarded([this] { refreshLines(); });
    if (viewOnly_) {
        Messages::current().info(OrderModification::kPaidViewOnly);
    }
    setEditable(!viewOnly_);
    updateChange();
    return true;
}

void TFdingdan_xiugai::setEditable(bool on) {
    setOrderAreasEnabled(on);
    modify_->setEnabled(on);
    settle_->setEnabled(on);
    return_->setEnabled(on);
}

void TFdingdan_xiugai::lockStoredLine() {
    // Under 不任意 a stored line is read-only in the grid; its cells open again on a new line.
    bool locked = false;
    if (const qint64 id = currentLineId()) {
        guarded([&] {
            const std::optional<CartLine> line = cart().line(id);
            locked = line && cartScope().locked(*line);
        });
    }
    cartGrid()->view()->setEditTriggers(locked ? QAbstractItemView::NoEditTriggers
                                               : QAbstractItemView::EditKeyPressed |
                                                     QAbstractItemView::AnyKeyPressed |
                                                     QAbstractItemView::SelectedClicked);
}

void TFdingdan_xiugai::lineDoubleClicked(qint64 lineId) {
    if (!lineId || viewOnly_ || !modification_->doubleClickLowers()) {
        return;
    }
    guarded([&] {
        cart().decrement(lineId);
        refreshLines();
    });
}

CartTotals TFdingdan_xiugai::totalsFor(const QString& discountText, const QString& roundOffText) {
    return modification_->totals(discountText, roundOffText, signInState().options().totalPrecision());
}

void TFdingdan_xiugai::totalsShown() {
    OrderWindowBase::totalsShown();
    // The change follows the total as well as the money received.
    updateChange();
}

void TFdingdan_xiugai::returnDish() {
    const qint64 id = currentLineId();
    if (!id || viewOnly_) {
        return;
    }
    guarded([&] {
        const std::optional<CartLine> line = cart().line(id);
        if (!line) {
            return;
        }
        QString quantity;
        if (modification_->asksQuantity(*line)) {
            TFtuicai dialog(this);
            dialog.exec();
            quantity = dialog.quantity().toPlainString();
        }
        const QString refusal = modification_->returnDish(id, quantity);
        if (!refusal.isEmpty()) {
            Messages::current().warning(refusal);
        }
        refreshLines();
    });
}

QString TFdingdan_xiugai::changeText() const {
    return change_->text();
}

void TFdingdan_xiugai::updateChange() {
    const std::optional<Money> received = Money::parse(received_->text().trimmed());
    change_->setText(
        received ? CartTotals::format(*received - totals().charged, signInState().options().totalPrecision())
                 : QStringLiteral("0"));
}

void TFdingdan_xiugai::save(OrderModification::Mode mode) {
    if (viewOnly_ || order_.isEmpty() || !modify_->isEnabled()) {
        return;
    }
    if (!postLineUnderEdit()) {
        return;
    }
    const SignInState& state = signInState();
    const StationOptions options = state.options();
    ModificationSettings s;
    s.totalPrecision = options.totalPrecision();
    s.pointsRule = state.pointsRule;
    s.mayModify = Permissions::granted(state.rights, Permission::ModifyOrder);
    s.dateSeparator = state.dateSeparator;
    // Under 不任意 the kitchen gets only what changed: the new lines, in the order they are saved.
    std::optional<std::vector<bool>> kitchen;
    if (modification_->rule() == ReturnRule::Locked) {
        std::vector<bool> newLines;
        guarded([&] {
            for (const CartLine& l : cart().lines()) {
                newLines.push_back(l.origin == CartScope::kNewLine);
            }
        });
        kitchen = std::move(newLines);
    }
    const ModificationOutcome outcome = modification_->save(draft(), mode, s);
    switch (outcome.kind) {
        case ModificationOutcome::Kind::Refused:
            Messages::current().warning(outcome.message);
            return;
        case ModificationOutcome::Kind::Failed:
            qWarning().noquote() << "order modification failed:" << outcome.errorText;
            Messages::current().error(outcome.message);
            return;
        case ModificationOutcome::Kind::Saved:
            break;
    }
    orderNumber_ = order_;
    printButton()->setEnabled(true);
    setEditable(false);
    // The board shows its whole list again from the first page, wherever the order was opened from.
    OrdersChanged::hub().orderEntered();
    Messages::current().info(outcome.message);
    if (printToo_->isChecked()) {
        // Asked for with this save: printed whatever the station prints after an order's entry.
        printTickets(false, kitchen, true);
    }
    QGuiApplication::clipboard()->setText(outcome.clipboard);
    close();
}

}  // namespace lanze
