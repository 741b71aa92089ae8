/*
 * Tops up a customer's account balance from a dialog that shows the customer read-only. openFor
 * reads the customer, setCustomer fills the boxes, and 充值 runs topUp. topUp reads the amount, asks
 * before a negative one, writes through AccountTopUp, shows the new balance and may print a
 * receipt before accepting. The dialog is accepted only after a written top-up, so exec's result
 * tells the caller whether one happened.
 */
#include "membership/ui/TFzhanghu_chongzhi.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/report/ReportLayout.h"
#include "core/report/print/TemplateReport.h"
#include "core/ui/Guarded.h"
#include "membership/MemberCardReceipt.h"

namespace lanze {

namespace {
// Captions as the shop knows them; each box is named by its caption without the spacing.
const QStringList kCaptions = {QStringLiteral("客户类型"), QStringLiteral("客户地区"),
                               QStringLiteral("客户姓名"), QStringLiteral("电    话"),
                               QStringLiteral("地    址"), QStringLiteral("客户编号"),
                               QStringLiteral("会员卡号"), QStringLiteral("帐户余额")};

// "电    话" becomes "电话". setCustomer looks the boxes up by these spaceless names, not by the
// captions.
QString boxName(const QString& caption) {
    return QString(caption).remove(QLatin1Char(' '));
}
}  // namespace

TFzhanghu_chongzhi::TFzhanghu_chongzhi(Database& db, QString templateFolder, QWidget* parent)
    : QDialog(parent), db_(db), templateFolder_(std::move(templateFolder)) {
    setObjectName(QStringLiteral("TFzhanghu_chongzhi"));
    setWindowTitle(QStringLiteral("帐户充值"));
    setMinimumWidth(340);

    auto* form = new QFormLayout;
    for (const QString& caption : kCaptions) {
        auto* box = new QLineEdit(this);
        box->setObjectName(boxName(caption));
        box->setReadOnly(true);
        // ClickFocus keeps the read-only boxes out of the Tab order.
        box->setFocusPolicy(Qt::ClickFocus);
        // Greyed so that the amount stands out as the one box to type into.
        box->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
        form->addRow(caption, box);
        // shown_ holds every box under its spaceless name; a lookup by any other name yields a
        // null pointer from QHash::value.
        shown_.insert(boxName(caption), box);
    }
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("本次充值"));
    form->addRow(QStringLiteral("本次充值"), amount_);
    printReceipt_ = new QCheckBox(QStringLiteral("打印收据"), this);
    printReceipt_->setObjectName(QStringLiteral("打印收据"));
    form->addRow(QString(), printReceipt_);

    auto* topUpButton = new QPushButton(QStringLiteral("充值"), this);
    topUpButton->setObjectName(QStringLiteral("充值"));
    topUpButton->setDefault(true);
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("返回"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(topUpButton);
    buttons->addWidget(back);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(topUpButton, &QPushButton::clicked, this, &TFzhanghu_chongzhi::topUp);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the amount box presses 充值 as the default button: one top-up, never two.
}

void TFzhanghu_chongzhi::setCustomer(const AccountHolder& holder) {
    holder_ = holder;
    shown_.value(QStringLiteral("客户类型"))->setText(holder.type);
    shown_.value(QStringLiteral("客户地区"))->setText(holder.region);
    shown_.value(QStringLiteral("客户姓名"))->setText(holder.name);
    shown_.value(QStringLiteral("电话"))->setText(holder.phone);
    shown_.value(QStringLiteral("地址"))->setText(holder.address);
    shown_.value(QStringLiteral("客户编号"))->setText(QString::number(holder.id));
    shown_.value(QStringLiteral("会员卡号"))->setText(holder.cardNumber);
    shown_.value(QStringLiteral("帐户余额"))->setText(holder.balance.toString(2));
    amount_->setText(QStringLiteral("0"));
    // The "0" is selected so that the first keystroke replaces it rather than adding to it.
    amount_->selectAll();
    amount_->setFocus();
    printReceipt_->setChecked(true);
}

bool TFzhanghu_chongzhi::openFor(qint64 customerId) {
    std::optional<AccountHolder> holder;
    // A failed read returns false with no dialog. A read that finds no row warns instead.
    if (!guarded([&] { holder = AccountHolder::read(db_, customerId); })) {
        return false;
    }
    if (!holder) {
        Messages::current().warning(AccountTopUp::kNoSuchCustomer);
        return false;
    }
    setCustomer(*holder);
    // Only topUp accepts; 返回 and closing the window reject, so true means a top-up was written.
    return exec() == QDialog::Accepted;
}

bool TFzhanghu_chongzhi::openForCustomer(Database& db, const QString& templateFolder, qint64 customerId,
                                         QWidget* parent) {
    // The dialog lives on the stack and is gone once openFor returns.
    TFzhanghu_chongzhi dialog(db, templateFolder, parent);
    return dialog.openFor(customerId);
}

void TFzhanghu_chongzhi::topUp() {
    const NumberReading<Money> amount = AccountTopUp::readAmount(amount_->text());
    // When readAmount refuses the amount, its refusal is shown and the dialog stays open with the
    // cursor back in the amount box.
    if (!amount.ok()) {
        Messages::current().warning(amount.refusal);
        amount_->setFocus();
        return;
    }
    const Money value = *amount.value;
    if (value < Money()) {
        // Taking money out only corrects a wrong top-up: say what it leaves, from the balance as it
        // stands now rather than as the list showed it.
        std::optional<Money> now;
        if (!guarded([&] { now = AccountTopUp::currentBalance(db_, holder_.id); })) {
            return;
        }
        if (!now) {
            Messages::current().warning(AccountTopUp::kNoSuchCustomer);
            return;
        }
        // Declining the question writes nothing and leaves the amount in place for correcting.
        if (!Messages::current().confirm(AccountTopUp::lowerQuestion(value, *now))) {
            return;
        }
    }
    // One timestamp serves both the stored top-up and the receipt, so both show the same time.
    const QDateTime at = QDateTime::currentDateTime();
    std::optional<AccountTopUp::Result> result;
    if (!guarded([&] { result = AccountTopUp::topUp(db_, holder_, value, at); })) {
        return;
    }
    // No result means the customer was gone at writing time; the shown balance is left as it was.
    if (!result) {
        Messages::current().warning(AccountTopUp::kNoSuchCustomer);
        return;
    }
    // holder_ keeps the balance after this top-up, and that holder is what the receipt is printed
    // from.
    holder_.balance = result->after;
    shown_.value(QStringLiteral("帐户余额"))->setText(result->after.toString(2));
    Messages::current().info(AccountTopUp::kDone);
    if (printReceipt_->isChecked()) {
        printReceipt(holder_, value, at);
    }
    amount_->setText(QStringLiteral("0"));
    // accept closes the dialog with Accepted, which openFor returns as true.
    accept();
}

void TFzhanghu_chongzhi::printReceipt(const AccountHolder& holder, Money amount, const QDateTime& at) {
    const std::optional<ReportTemplate> form =
        TemplateReport::load(templateFolder_, MemberCardReceipt::kTemplate);
    // When no receipt template is found, no receipt is made; the top-up is already written and
    // stays.
    if (!form) {
        return;
    }
    const VariableMap values = MemberCardReceipt::variables(holder, amount, signInState().storeName, at);
    // The receipt is laid out from the template and its variables, then shown as a preview rather
    // than sent straight to the printer.
    TemplateReport::produce(ReportLayout::layOut(*form, values), TemplateReport::Output::Preview);
}

}  // namespace lanze
