/*
 * A dialog that sets, deletes and checks the SMS account and the store's gateway address.
 * setAccount copies the fields into checking_ and starts an asynchronous BalanceCheck. Its done
 * signal calls checked, which stores checking_ in one transaction unless the result is NoGateway
 * or Refused, then switches the sender on. deleteAccount removes the account and switches the
 * sender off. openBalance opens the balance page for whatever the fields hold, checked or not.
 */
#include "sms/ui/TFduanxin_zhanghu.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/db/Transaction.h"
#include "core/ui/Guarded.h"
#include "settings/StoreSettings.h"
#include "sms/GatewayRequest.h"
#include "sms/SenderSwitch.h"
#include "sms/SmsAccount.h"

namespace lanze {

namespace {
// The object name makes the button findable by its caption. With autoDefault off, Enter in a field
// does not press it.
QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TFduanxin_zhanghu::TFduanxin_zhanghu(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFduanxin_zhanghu"));
    setWindowTitle(QStringLiteral("短信帐户设置"));
    resize(460, 330);

    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("帐户名"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("密码"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    gateway_ = new QLineEdit(this);
    gateway_->setObjectName(QStringLiteral("短信网关"));
    gateway_->setPlaceholderText(QStringLiteral("http://短信平台地址:端口"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("帐户名"), user_);
    form->addRow(QStringLiteral("密码"), password_);
    form->addRow(QStringLiteral("短信网关"), gateway_);

    set_ = button(QStringLiteral("设置帐户"), this);
    auto* remove = button(QStringLiteral("删除帐户"), this);
    auto* balance = button(QStringLiteral("查询余额"), this);
    auto* close = button(QStringLiteral("关闭"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {set_, remove, balance, close}) {
        buttons->addWidget(b);
    }

    auto* note = new QPlainTextEdit(this);
    note->setObjectName(QStringLiteral("短信使用说明"));
    note->setReadOnly(true);
    note->setPlainText(QStringLiteral(
        "短信使用说明：\n短信由短信平台发出，发送前请向短信平台服务商购买短信条数并取得帐户名和密码；"
        "短信网关填写服务商提供的平台地址。帐户设置完毕后，订单通知和群发短信自动排队发送，"
        "发送情况可在“短信发送情况”中查看。"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(note, 1);

    connect(set_, &QPushButton::clicked, this, &TFduanxin_zhanghu::setAccount);
    connect(remove, &QPushButton::clicked, this, &TFduanxin_zhanghu::deleteAccount);
    connect(balance, &QPushButton::clicked, this, &TFduanxin_zhanghu::openBalance);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // check_ is a member, so its done signal reaches checked for as long as the dialog exists.
    connect(&check_, &BalanceCheck::done, this, &TFduanxin_zhanghu::checked);
}

void TFduanxin_zhanghu::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The fields are refilled from the store each time the dialog is shown, which drops any
    // unsaved edits.
    guarded([this] {
        const SmsAccount account = SmsAccount::read(db_);
        user_->setText(account.user);
        password_->setText(account.password);
        gateway_->setText(StoreSettings::read(db_).smsGateway);
    });
}

void TFduanxin_zhanghu::setAccount() {
    // Only one check runs at a time; a click during a check is ignored.
    if (check_.busy()) {
        return;
    }
    // The button is turned on again in checked, once the check has reported.
    set_->setEnabled(false);
    // What is stored is what the gateway accepted, whatever the fields hold when its answer comes.
    checking_ = {gateway_->text().trimmed(), {user_->text().trimmed(), password_->text()}};
    check_.start(checking_.base, checking_.account);
}

void TFduanxin_zhanghu::checked(BalanceCheck::Result result) {
    set_->setEnabled(true);
    // Only NoGateway and Refused stop here. Any other result is taken as the gateway accepting the
    // account.
    if (result == BalanceCheck::Result::NoGateway) {
        Messages::current().warning(kNoGateway);
        return;
    }
    if (result == BalanceCheck::Result::Refused) {
        Messages::current().warning(kRefused);
        return;
    }
    const bool stored = guarded([this] {
        // The gateway address and the account are written in one transaction, which is committed
        // only after both writes have returned.
        Transaction tx(db_);
        StoreSettings::writeSmsGateway(db_, checking_.base);
        SmsAccount::write(db_, checking_.account);
        tx.commit();
    });
    if (stored) {
        Messages::current().info(kDone);
        // The sender is switched on only after both values are stored.
        SenderSwitch::hub().switchOn();
    }
}

void TFduanxin_zhanghu::deleteAccount() {
    // Only the account is removed. The gateway address stays in its field and in the store, and
    // the sender is switched off only when the removal succeeded.
    if (guarded([this] { SmsAccount::remove(db_); })) {
        user_->clear();
        password_->clear();
        SenderSwitch::hub().switchOff();
    }
}

void TFduanxin_zhanghu::openBalance() {
    // This uses the fields as typed, even when they were never checked or saved.
    SenderSwitch::browser()(
        GatewayRequest::balance(gateway_->text().trimmed(), {user_->text().trimmed(), password_->text()}));
}

}  // namespace lanze
