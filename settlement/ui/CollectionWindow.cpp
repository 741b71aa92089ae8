/*
 * Collects payment for one order, or settles a credit bill, in one dialog whose mode decides its
 * parts: order mode adds the credit page, customer feedback and a cash-up button, and gates the
 * discount, write-off and credit page on the operator's rights. takeOrder() refuses or loads an
 * order, loadOrder() fills the lines and boxes, recompute() and recomputeChange() keep the due
 * amount and change current while the operator types, and collect() builds a PaymentRequest from
 * the page in view and hands it to Payment or CreditBills. Function keys pick pages and boxes;
 * Enter asks before collecting.
 */
#include "settlement/ui/CollectionWindow.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "board/OrdersChanged.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/devices/CashDrawer.h"
#include "core/ui/Guarded.h"
#include "settlement/CreditBills.h"
#include "settlement/MoneyInput.h"
#include "settlement/SettlementTime.h"

namespace lanze {

namespace {
QLineEdit* box(QWidget* parent, const QString& name, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// The operator's second rights string: which boxes and pages of the window are open to them.
bool right2(int position) {
    // Positions count from 1: right2(9) reads the ninth character of the second rights string; a
    // string shorter than the position gives empty text and so no right.
    return signInState().rights[1].mid(position - 1, 1) == QStringLiteral("1");
}
}  // namespace

CollectionWindow::CollectionWindow(Database& db, Mode mode, QWidget* parent)
    : QDialog(parent), db_(db), mode_(mode) {
    const bool order = mode == Mode::Order;
    // Two object names by mode; the window title is the same for both.
    setObjectName(order ? QStringLiteral("Tshoukuan") : QStringLiteral("Tfqiandan_shoukuan"));
    setWindowTitle(QStringLiteral("收款"));
    resize(720, 460);
    auto* columns = new QHBoxLayout(this);
    lines_ = new QTableWidget(0, 3, this);
    lines_->setObjectName(QStringLiteral("服务项目"));
    lines_->setHorizontalHeaderLabels(
        {QStringLiteral("服务项目"), QStringLiteral("数量"), QStringLiteral("单价")});
    lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines_->verticalHeader()->hide();
    lines_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    columns->addWidget(lines_, 1);
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    customerName_ = box(this, QStringLiteral("客户姓名"), true);
    customerId_ = box(this, QStringLiteral("客户编号"), true);
    // The time box holds the work time for an order and the dispatch time for a credit bill;
    // collect() sends its text as the request's work time in both modes.
    workTime_ = box(this, order ? QStringLiteral("工作时间") : QStringLiteral("发货时间"), true);
    total_box_ = box(this, QStringLiteral("消费合计"), true);
    discount_ = box(this, QStringLiteral("打折"));
    writeOff_ = box(this, QStringLiteral("抹零"));
    form->addRow(QStringLiteral("客户姓名"), customerName_);
    form->addRow(QStringLiteral("客户编号"), customerId_);
    form->addRow(order ? QStringLiteral("工作时间") : QStringLiteral("发货时间"), workTime_);
    form->addRow(QStringLiteral("消费合计"), total_box_);
    form->addRow(QStringLiteral("打折F4"), discount_);
    form->addRow(QStringLiteral("抹零F5"), writeOff_);
    due_ = new QLabel(this);
    due_->setObjectName(QStringLiteral("应付"));
    due_->setStyleSheet(QStringLiteral("font-size: 18pt; color: #c00000;"));
    auto* dueRow = new QHBoxLayout;
    dueRow->addWidget(due_);
    dueRow->addWidget(new QLabel(QStringLiteral("元"), this));
    dueRow->addStretch();
    form->addRow(QStringLiteral("共:￥"), dueRow);
    right->addLayout(form);

    pages_ = new QTabWidget(this);
    cashPage_ = new QWidget(pages_);
    auto* cashForm = new QFormLayout(cashPage_);
    received_ = box(cashPage_, QStringLiteral("收取"));
    change_ = box(cashPage_, QStringLiteral("找零"), true);
    cashForm->addRow(QStringLiteral("收取"), received_);
    cashForm->addRow(QStringLiteral("找零"), change_);
    pages_->addTab(cashPage_, QStringLiteral("收现金F1"));
    // Only order mode builds the credit page and signer box; later code tests creditPage_, signer_
    // and the feedback buttons before using them.
    if (order) {
        creditPage_ = new QWidget(pages_);
        auto* creditForm = new QFormLayout(creditPage_);
        signer_ = box(creditPage_, QStringLiteral("签单人签字"));
        creditForm->addRow(QStringLiteral("签单人签字"), signer_);
        pages_->addTab(creditPage_, QStringLiteral("签单F2"));
    }
    jointPage_ = new QWidget(pages_);
    auto* jointForm = new QFormLayout(jointPage_);
    jointCash_ = box(jointPage_, QStringLiteral("现金"));
    voucher_ = box(jointPage_, QStringLiteral("代金卷"));
    stored_ = box(jointPage_, QStringLiteral("储值支付"));
    card_ = box(jointPage_, QStringLiteral("信用卡"));
    jointForm->addRow(QStringLiteral("现金"), jointCash_);
    jointForm->addRow(QStringLiteral("代金卷"), voucher_);
    jointForm->addRow(QStringLiteral("储值支付"), stored_);
    jointForm->addRow(QStringLiteral("信用卡"), card_);
    pages_->addTab(jointPage_, QStringLiteral("联合结账F3"));
    right->addWidget(pages_);

    if (order) {
        auto* feedback = new QHBoxLayout;
        feedback->addWidget(new QLabel(QStringLiteral("客户反馈"), this));
        const QString captions[3] = {QStringLiteral("非常满意"), QStringLiteral("基本满意"),
                                     QStringLiteral("不满意")};
        for (int i = 0; i < 3; ++i) {
            feedback_[i] = new QRadioButton(captions[i], this);
            feedback_[i]->setObjectName(captions[i]);
            feedback->addWidget(feedback_[i]);
        }
        // The first option starts checked, so an order collection always carries a feedback text
        // unless the operator changes it.
        feedback_[0]->setChecked(true);
        right->addLayout(feedback);
    }
    auto* buttons = new QHBoxLayout;
    if (order) {
        auto* cashUp = new QPushButton(QStringLiteral("送餐员结账"), this);
        cashUp->setObjectName(cashUp->text());
        // Emits the worker loadOrder() read for the current order, which is empty when the order
        // has no lines.
        connect(cashUp, &QPushButton::clicked, this, [this] { emit cashUpWanted(worker_); });
        buttons->addWidget(cashUp);
    }
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("收款ENTER"), this);
    ok->setObjectName(ok->text());
    // Neither button becomes the dialog's default on focus, so Return is left to keyPressEvent(),
    // which asks before collecting.
    ok->setAutoDefault(false);
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(back->text());
    back->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    right->addLayout(buttons);
    columns->addLayout(right, 1);

    connect(ok, &QPushButton::clicked, this, [this] { guarded([this] { collect(); }); });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // A change of discount or write-off recomputes the due amount and with it the received cash; a
    // change of received cash recomputes only the change.
    connect(discount_, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(writeOff_, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(received_, &QLineEdit::textChanged, this, [this] { recomputeChange(); });
}

// Order mode rounds to the station's total precision; an empty precision leaves the amount
// unrounded.
QString CollectionWindow::precision() const {
    // The credit-bill settlement shows the amount as it comes.
    return mode_ == Mode::Order ? signInState().options().totalPrecision() : QString();
}

// Returns whether the window should open; only order mode checks for a refusal, which is warned
// and leaves whatever was loaded before in place, while a credit bill loads unconditionally.
bool CollectionWindow::takeOrder(const QString& order) {
    bool open = false;
    guarded([&] {
        if (mode_ == Mode::Order) {
            const QString refusal = Payment::refusalToOpen(db_, order);
            if (!refusal.isEmpty()) {
                Messages::current().warning(refusal);
                return;
            }
        }
        loadOrder(order);
        open = true;
    });
    return open;
}

void CollectionWindow::loadOrder(const QString& order) {
    order_ = order;
    lines_->setRowCount(0);
    std::vector<PaymentLine> lines;
    Money afterDiscount, writeOff;
    // When the read finds nothing the window still opens, with no lines, a zero total and a
    // discount of 10.
    double discount = 10;
    QString customerId, customerName, workTime;
    total_ = Money();
    if (mode_ == Mode::Order) {
        if (auto o = Payment::read(db_, order)) {
            lines = o->lines;
            afterDiscount = o->afterDiscount;
            writeOff = o->writeOff;
            discount = o->discount;
            customerId = o->customerId;
            customerName = o->customerName;
            workTime = o->workTime;
            total_ = o->total;
        }
    } else if (auto b = CreditBills::read(db_, order)) {
        lines = b->lines;
        afterDiscount = b->afterDiscount;
        writeOff = b->writeOff;
        discount = b->discount;  // the bill's own discount, not the last bill's
        customerId = b->customerId;
        customerName = b->customerName;
        workTime = b->dispatchTime;
        total_ = b->total;
    }
    worker_.clear();
    if (!order.isEmpty()) {
        // The worker comes from the first matching line of the order; an empty order number leaves
        // it empty without a query.
        Query w(db_, QStringLiteral("select 配送工 from 产品销售开票 where 单据编号=:bh"));
        w.bindText(QStringLiteral("bh"), order);
        worker_ = w.first() ? w.text(QStringLiteral("配送工")) : QString();
    }
    for (const PaymentLine& l : lines) {
        const int row = lines_->rowCount();
        lines_->insertRow(row);
        lines_->setItem(row, 0, new QTableWidgetItem(l.item));
        for (const auto& [column, text] :
             {std::pair{1, QString::number(l.quantity)}, std::pair{2, l.unitPrice.toString(2)}}) {
            auto* cell = new QTableWidgetItem(text);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lines_->setItem(row, column, cell);
        }
    }
    customerName_->setText(customerName);
    customerId_->setText(customerId);
    workTime_->setText(workTime);
    total_box_->setText(total_.toPlainString());
    const bool orderMode = mode_ == Mode::Order;
    // A credit bill always allows discount and write-off; an order needs rights positions 9 and
    // 10.
    discount_->setEnabled(!orderMode || right2(9));
    writeOff_->setEnabled(!orderMode || right2(10));
    if (creditPage_) {
        // The credit page hides only when the fourth character of the second rights string is "0"
        // (mid is zero-based, so this is position 4 in right2() terms); an empty or short string
        // leaves it visible.
        pages_->setTabVisible(pages_->indexOf(creditPage_),
                              !(signInState().rights[1].mid(3, 1) == QStringLiteral("0")));
    }
    // The stored after-discount amount is shown first and copied into the received box, so the
    // change starts at zero.
    due_->setText(Payment::dueText(afterDiscount, precision()));
    received_->setText(due_->text());
    // Setting these two boxes fires recompute(), so once both read as numbers the due amount is
    // worked out again from total_, discount and write-off, replacing the stored amount just
    // shown, and the received box follows it.
    writeOff_->setText(writeOff.toPlainString());
    discount_->setText(QString::number(discount));
    for (QLineEdit* e : {jointCash_, voucher_, stored_, card_}) {
        e->setText(QStringLiteral("0"));
    }
    if (signer_) {
        signer_->clear();
    }
    pages_->setCurrentWidget(cashPage_);
    // Set last, after the box updates above have recomputed the change, so the window always opens
    // showing zero change.
    change_->setText(QStringLiteral("0"));
    received_->setFocus();
    received_->selectAll();
}

Money CollectionWindow::due() const {
    // The due amount is read back from the label; text that does not parse gives zero.
    return Money::parse(due_->text()).value_or(Money());
}

void CollectionWindow::recompute() {
    QString why;
    const auto discount = MoneyInput::readDiscount(discount_->text(), &why);
    const auto writeOff = MoneyInput::read(QStringLiteral("抹零"), writeOff_->text(), &why);
    // An empty write-off box also stops here, so clearing it to type a new value keeps the last
    // due amount.
    if (!discount || !writeOff || writeOff_->text().trimmed().isEmpty()) {
        return;  // a box being typed in: the amount stays until it reads as a number
    }
    due_->setText(
        Payment::dueText(Payment::amountDue(total_, *discount, *writeOff, precision()), precision()));
    // Every recompute overwrites the received box, so cash typed before the discount or write-off
    // changed is replaced by the new due amount.
    received_->setText(due_->text());
}

void CollectionWindow::recomputeChange() {
    const auto received = Money::parse(received_->text());
    if (!received || due_->text().isEmpty()) {
        return;
    }
    // A shortfall shows as a negative change: 50 received against 58.5 due gives minus 8.5.
    change_->setText((*received - due()).toPlainString());
}

void CollectionWindow::choosePage(int page) {
    // F2 with no visible credit page moves a credit bill to the joint page and leaves an order on
    // the page it was on.
    if (page == 1 && (!creditPage_ || !pages_->isTabVisible(pages_->indexOf(creditPage_)))) {
        if (mode_ == Mode::CreditBill) {
            pages_->setCurrentWidget(jointPage_);
        }
        return;
    }
    // Page 0 is cash, 1 credit, and any other number the joint page.
    pages_->setCurrentWidget(page == 0 ? cashPage_ : (page == 1 ? creditPage_ : jointPage_));
}

void CollectionWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape:
            reject();
            return;
        case Qt::Key_F1:
            choosePage(0);
            return;
        case Qt::Key_F2:
            choosePage(1);
            return;
        case Qt::Key_F3:
            choosePage(2);
            return;
        case Qt::Key_F4:
            discount_->setFocus();
            return;
        case Qt::Key_F5:
            writeOff_->setFocus();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Only Enter asks for confirmation; a click on the collect button collects straight
            // away.
            if (Messages::current().confirm(QStringLiteral("确实要收款吗？"))) {
                guarded([this] { collect(); });
            }
            return;
        default:
            QDialog::keyPressEvent(e);
    }
}

void CollectionWindow::collect() {
    PaymentRequest r;
    r.order = order_;
    QString why;
    const auto discount = MoneyInput::readDiscount(discount_->text(), &why);
    // The write-off is read only when the discount is valid, so the warning names the first box
    // that failed.
    const auto writeOff =
        discount ? MoneyInput::read(QStringLiteral("抹零"), writeOff_->text(), &why) : std::nullopt;
    if (!discount || !writeOff) {
        Messages::current().warning(why);
        return;
    }
    r.discount = *discount;
    r.writeOff = *writeOff;
    QWidget* page = pages_->currentWidget();
    if (page == cashPage_) {
        r.page = PayPage::Cash;
        // A received amount that does not read as money stops the collection before anything is
        // sent.
        const auto received = MoneyInput::read(QStringLiteral("收取"), received_->text(), &why);
        if (!received) {
            Messages::current().warning(why);
            return;
        }
        r.received = *received;
    } else if (page == creditPage_) {
        r.page = PayPage::Credit;
        // The signer's text goes into the request as typed; no check of it is made here.
        r.signer = signer_->text();
    } else {
        r.page = PayPage::Joint;
        const std::pair<QLineEdit*, Money*> boxes[] = {
            {jointCash_, &r.cash}, {voucher_, &r.voucher}, {stored_, &r.stored}, {card_, &r.card}};
        // Each joint box is read under its object name, which labels the warning; the first box
        // that fails stops the collection.
        for (const auto& [edit, into] : boxes) {
            const auto m = MoneyInput::read(edit->objectName(), edit->text(), &why);
            if (!m) {
                Messages::current().warning(why);
                return;
            }
            *into = *m;
        }
    }
    // The last checked button wins; in credit-bill mode there are no buttons and the feedback
    // stays empty.
    for (int i = 0; i < 3; ++i) {
        if (feedback_[i] && feedback_[i]->isChecked()) {
            r.feedback = feedback_[i]->text();
        }
    }
    // An order without a work time gets the current stamp written into the box before it goes into
    // the request, so the box keeps it even when the collection is refused.
    if (workTime_->text().isEmpty() && mode_ == Mode::Order) {
        workTime_->setText(SettlementTime::stamp(QDateTime::currentDateTime(), signInState().dateSeparator));
    }
    r.workTime = workTime_->text();
    PaymentOutcome o;
    if (mode_ == Mode::Order) {
        PaymentContext c;
        c.now = QDateTime::currentDateTime();
        c.dateSeparator = signInState().dateSeparator;
        c.pointsRule = signInState().pointsRule;
        c.precision = precision();
        // The total the window showed goes with the request; a Changed outcome carries the fresh
        // total and a question for the operator.
        r.shownTotal = total_;
        o = Payment::pay(db_, r, c);
        if (o.kind == PaymentOutcome::Changed) {
            if (!Messages::current().confirm(o.message)) {
                return;
            }
            // The operator took the new amount: the window shows it and the collection goes on at it,
            // unless the order changes yet again meanwhile.
            total_ = o.freshTotal;
            total_box_->setText(total_.toPlainString());
            // The cash handed over is kept before recompute() overwrites the box: 100 handed
            // against a new due of 88 puts 100 back, while against a new due of 120 the box keeps
            // 120 and that amount is collected.
            const Money handed = r.received;
            recompute();
            if (r.page == PayPage::Cash && handed >= due()) {
                received_->setText(handed.toPlainString());  // the cash handed over still covers it
            }
            if (r.page == PayPage::Cash) {
                const auto received = MoneyInput::read(QStringLiteral("收取"), received_->text(), &why);
                if (!received) {
                    Messages::current().warning(why);
                    return;
                }
                r.received = *received;
            }
            // The retry declares the fresh total as the one shown, so only a further change by
            // another station gives Changed again.
            r.shownTotal = total_;
            o = Payment::pay(db_, r, c);
            // A second change ends the collection with a warning and the window stays open; there
            // is no third try.
            if (o.kind == PaymentOutcome::Changed) {
                Messages::current().warning(o.message);
                return;
            }
        }
    } else {
        // A credit bill is settled once, with no retry on a changed amount.
        o = CreditBills::settle(db_, r);
    }
    // A refusal keeps the window open for the operator to correct; a failure is shown as an error
    // and the window still closes below.
    if (o.kind == PaymentOutcome::Refused) {
        Messages::current().warning(o.message);
        return;
    }
    if (o.kind == PaymentOutcome::Failed) {
        Messages::current().error(o.message);
    } else if (!o.message.isEmpty()) {
        Messages::current().info(o.message);
    }
    // The dialog is accepted before the board is told, and the drawer opens only after both.
    accept();
    OrdersChanged::hub().settlementFinished();
    // The drawer opens once a collection has run, whether it went through or not.
    if (mode_ == Mode::Order && signInState().options().cashDrawerAfterPayment()) {
        try {
            CashDrawer::open(signInState().options().cashDrawerPort());
        } catch (const std::exception& e) {
            Messages::current().error(QString::fromStdString(e.what()));
        }
    }
}

}  // namespace lanze
