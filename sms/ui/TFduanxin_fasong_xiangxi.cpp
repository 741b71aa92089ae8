/*
 * A dialog that lists every row of fasongneirong in zdid order with its outcome, deletes one or
 * all rows, and opens the account's balance page. showEvent first shows a red note when an account
 * exists but the stored gateway address fails GatewayRequest::validBase, then reads the table.
 * Both deletes go through SmsQueue, and the grid is reread only after a delete succeeds, so the
 * grid matches the table.
 */
#include "sms/ui/TFduanxin_fasong_xiangxi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "settings/StoreSettings.h"
#include "sms/GatewayRequest.h"
#include "sms/SenderSwitch.h"
#include "sms/SmsAccount.h"
#include "sms/SmsQueue.h"

namespace lanze {

TFduanxin_fasong_xiangxi::TFduanxin_fasong_xiangxi(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFduanxin_fasong_xiangxi"));
    setWindowTitle(QStringLiteral("短信平台发送详细情况"));
    resize(960, 560);

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("发送情况"));
    grid_->setColumns(
        {GridColumn(QStringLiteral("zdid"), QStringLiteral("zdid"), CellKind::Integer, 50),
         GridColumn(QStringLiteral("shouji"), QStringLiteral("手机"), CellKind::Text, 150),
         GridColumn(QStringLiteral("xingming"), QStringLiteral("接收人姓名"), CellKind::Text, 90),
         GridColumn(QStringLiteral("neirong"), QStringLiteral("发送内容"), CellKind::Memo, 330),
         GridColumn(QStringLiteral("zt"), QStringLiteral("发送完毕"), CellKind::Text, 130),
         GridColumn(QStringLiteral("fssj"), QStringLiteral("发送时间"), CellKind::Text, 140)});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The caption picks each button's slot. Any caption without a branch of its own, which here is
    // only 关闭, closes the dialog.
    for (const QString& caption : {QStringLiteral("删除"), QStringLiteral("全部删除"),
                                   QStringLiteral("帐户余额查询"), QStringLiteral("关闭")}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        if (caption == QStringLiteral("删除")) {
            connect(b, &QPushButton::clicked, this, &TFduanxin_fasong_xiangxi::deleteOne);
        } else if (caption == QStringLiteral("全部删除")) {
            connect(b, &QPushButton::clicked, this, &TFduanxin_fasong_xiangxi::deleteAll);
        } else if (caption == QStringLiteral("帐户余额查询")) {
            connect(b, &QPushButton::clicked, this, &TFduanxin_fasong_xiangxi::openBalance);
        } else {
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
        }
    }
    gatewayNote_ = new QLabel(kNoGateway, this);
    gatewayNote_->setObjectName(QStringLiteral("网关提示"));
    gatewayNote_->setStyleSheet(QStringLiteral("color: #b00000;"));
    gatewayNote_->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gatewayNote_);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
}

void TFduanxin_fasong_xiangxi::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // An account without a gateway address leaves every row waiting; say so where the rows are seen.
    guarded([this] {
        // The note shows only when an account is stored and the gateway address is not valid. With
        // no account stored, it stays hidden.
        gatewayNote_->setVisible(SmsAccount::read(db_).exists() &&
                                 !GatewayRequest::validBase(StoreSettings::read(db_).smsGateway));
    });
    // reread makes its own guarded call, so the list is loaded apart from the gateway check above.
    reread();
}

void TFduanxin_fasong_xiangxi::reread() {
    guarded(
        [this] { grid_->setQuery(Query(db_, QStringLiteral("select * from fasongneirong order by zdid"))); });
}

void TFduanxin_fasong_xiangxi::deleteOne() {
    if (grid_->currentRow() < 0) {
        Messages::current().warning(kNothing);
        return;
    }
    // The row to delete is identified by its zdid, read from the current record.
    const qint64 id = grid_->currentRecord().integer(QStringLiteral("zdid"));
    // The grid is reread and the note shown only when removeRow succeeded.
    if (guarded([this, id] { SmsQueue::removeRow(db_, id); })) {
        reread();
        Messages::current().info(kDeleted);
    }
}

void TFduanxin_fasong_xiangxi::deleteAll() {
    // The count comes from the grid as last read, not from the table at this moment.
    if (grid_->model()->rowCount() == 0) {
        Messages::current().warning(kNothing);
        return;
    }
    if (guarded([this] { SmsQueue::removeAll(db_); })) {
        reread();
        Messages::current().info(kCleared);
    }
}

void TFduanxin_fasong_xiangxi::openBalance() {
    guarded([this] {
        const SmsAccount account = SmsAccount::read(db_);
        const QString base = StoreSettings::read(db_).smsGateway;
        // These are the same two conditions as the red note. Both an account and a valid gateway
        // address are needed to build the balance request.
        if (!account.exists() || !GatewayRequest::validBase(base)) {
            Messages::current().warning(kNoAccount);
            return;
        }
        // The request is built from the stored gateway and account, then handed to the callable
        // that SenderSwitch::browser returns.
        SenderSwitch::browser()(GatewayRequest::balance(base, account));
    });
}

}  // namespace lanze
