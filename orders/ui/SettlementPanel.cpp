/*
 * Builds the three tabbed payment pages and keeps the received box, the change box and the shown
 * total in step. setTotal stores the total, refills the received box only when the amount differs,
 * then recomputes the change. Each edit of the received box also recomputes the change through
 * showChange. reset readies the boxes for the next order, and settlement copies out the typed
 * texts, counting stored value only on the split page.
 */
#include "orders/ui/SettlementPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settlement/MoneyInput.h"

namespace lanze {

namespace {
// Each money box takes its caption as object name so box() can find it with findChild. Its
// validator, owned by the box, limits typing to MoneyInput's pattern.
QLineEdit* moneyBox(QWidget* parent, const QString& caption, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(caption);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(MoneyInput::typedPattern()), e));
    e->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    return e;
}
}  // namespace

SettlementPanel::SettlementPanel(const QStringList& pageCaptions, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("结账"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    total_box_ = new QLabel(kTotalPrefix + total_.toPlainString(), this);
    total_box_->setObjectName(kTotalPrefix);
    total_box_->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold; color: #c00000;"));
    v->addWidget(total_box_);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("结账方式"));
    v->addWidget(pages_, 1);

    auto* cash = new QWidget(pages_);
    auto* cf = new QFormLayout(cash);
    received_ = moneyBox(cash, kReceived, QStringLiteral("0"));
    change_ = new QLineEdit(QStringLiteral("0"), cash);
    change_->setObjectName(kChange);
    change_->setReadOnly(true);
    change_->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    cf->addRow(kReceived, received_);
    cf->addRow(kChange, change_);

    auto* credit = new QWidget(pages_);
    auto* kf = new QFormLayout(credit);
    signer_ = new QLineEdit(credit);
    signer_->setObjectName(kSigner);
    kf->addRow(kSigner, signer_);

    auto* split = new QWidget(pages_);
    auto* sf = new QFormLayout(split);
    cash_ = moneyBox(split, kCash, QStringLiteral("0"));
    voucher_ = moneyBox(split, kVoucher, QStringLiteral("0"));
    storedValue_ = moneyBox(split, kStoredValue, QStringLiteral("0"));
    card_ = moneyBox(split, kCard, QStringLiteral("0"));
    sf->addRow(kCash, cash_);
    sf->addRow(kVoucher, voucher_);
    sf->addRow(kStoredValue, storedValue_);
    sf->addRow(kCard, card_);

    // The tabs go in the order cash, credit, split, so a tab's index is the EntrySettlement::Page
    // value that page() and showPage() cast to and from. A missing caption gives an empty tab
    // title.
    pages_->addTab(cash, pageCaptions.value(0));
    pages_->addTab(credit, pageCaptions.value(1));
    pages_->addTab(split, pageCaptions.value(2));

    connect(received_, &QLineEdit::textChanged, this, &SettlementPanel::showChange);
}

void SettlementPanel::setTotal(Money total, const QString& shown) {
    // Recomputing the same total (a box of the totals bar touched) keeps what was typed as received.
    const bool changed = !(total == total_);
    total_ = total;
    total_box_->setText(kTotalPrefix + shown);
    if (changed) {
        received_->setText(total.toPlainString());
    }
    showChange();  // the received box may have said the new total already
}

void SettlementPanel::showChange() {
    // Only shown: what the customer handed over is not stored.
    const std::optional<Money> received = Money::parse(received_->text().trimmed());
    // An empty or unparsable received box shows no change. Received 100 against a total of 86.5
    // shows the difference 13.5, and an amount below the total gives a negative figure.
    change_->setText(received ? (*received - total_).toPlainString() : QString());
}

EntrySettlement::Page SettlementPanel::page() const {
    return static_cast<EntrySettlement::Page>(pages_->currentIndex());
}

void SettlementPanel::showPage(EntrySettlement::Page page) {
    pages_->setCurrentIndex(static_cast<int>(page));
    // Split, or any other page value, falls to the cash box.
    QLineEdit* first = page == EntrySettlement::Page::Cash     ? received_
                       : page == EntrySettlement::Page::Credit ? signer_
                                                               : cash_;
    first->setFocus();
    first->selectAll();
}

void SettlementPanel::setStoredValueEnabled(bool on) {
    storedValue_->setEnabled(on);
    if (!on) {
        // A disabled box keeps no amount the operator can no longer clear.
        storedValue_->setText(QStringLiteral("0"));
    }
}

void SettlementPanel::reset() {
    pages_->setCurrentIndex(0);
    signer_->clear();
    for (QLineEdit* e : {cash_, voucher_, storedValue_, card_}) {
        e->setText(QStringLiteral("0"));
    }
    // total_ is left as it was, so the received box shows the last total set. If that alters the
    // text, textChanged recomputes the change.
    received_->setText(total_.toPlainString());
}

EntrySettlement SettlementPanel::settlement() const {
    EntrySettlement s;
    s.page = page();
    s.receivedText = received_->text();
    s.signer = signer_->text();
    s.cashText = cash_->text();
    s.voucherText = voucher_->text();
    // The stored value is paid only from the split page; elsewhere its box counts for nothing.
    s.storedValueText = s.page == EntrySettlement::Page::Split ? storedValue_->text() : QStringLiteral("0");
    s.cardText = card_->text();
    return s;
}

// The signer, change and every money box carry their caption as object name.
QLineEdit* SettlementPanel::box(const QString& caption) const {
    return findChild<QLineEdit*>(caption);
}

}  // namespace lanze
