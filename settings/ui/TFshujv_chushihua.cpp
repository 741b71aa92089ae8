/*
 * Empties the groups of store tables the operator ticks. The stored initialisation password is
 * read from the database when the dialog is shown, after the password-change dialog closes, and
 * again just before running. initialise then checks, in order, the typed password, the maintenance
 * right, the operator's confirmation and an optional backup. Only after all of them does
 * StoreInitialisation::run receive the captions of the ticked boxes. A failure at any step returns
 * before anything is emptied.
 */
#include "settings/ui/TFshujv_chushihua.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/db/DbError.h"
#include "core/store/OperationLog.h"
#include "core/ui/Guarded.h"
#include "settings/StoreBackup.h"
#include "settings/StoreInitialisation.h"
#include "settings/ui/Tshujv_guanli.h"
#include "signin/ui/TFchushihua_mima_xiugai.h"

namespace lanze {

TFshujv_chushihua::TFshujv_chushihua(Database& db, QString storeDir, LogEntry log, QWidget* parent)
    : QDialog(parent), db_(db), storeDir_(std::move(storeDir)), log_(std::move(log)) {
    setObjectName(QStringLiteral("TFshujv_chushihua"));
    setWindowTitle(QStringLiteral("数据初始化"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    passwordBox_ = new QLineEdit;
    passwordBox_->setObjectName(QStringLiteral("初始化密码"));
    passwordBox_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("初始化密码"), passwordBox_);
    layout->addLayout(form);
    auto* grid = new QGridLayout;
    int i = 0;
    // One check box per group, two per row: group i goes to row i/2, column i%2, so the fifth
    // group (i=4) lands at row 2, column 0. The caption is also the object name and the value
    // later passed to run.
    for (const auto& g : StoreInitialisation::groups()) {
        auto* box = new QCheckBox(g.caption);
        box->setObjectName(g.caption);
        groups_ << box;
        grid->addWidget(box, i / 2, i % 2);
        ++i;
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton(QStringLiteral("初始化"));
    auto* change = new QPushButton(QStringLiteral("修改初始化密码"));
    auto* close = new QPushButton(QStringLiteral("退出"));
    run->setObjectName(QStringLiteral("初始化"));
    change->setObjectName(QStringLiteral("修改初始化密码"));
    close->setObjectName(QStringLiteral("退出"));
    buttons->addWidget(run);
    buttons->addWidget(change);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(run, &QPushButton::clicked, this, &TFshujv_chushihua::initialise);
    connect(change, &QPushButton::clicked, this, &TFshujv_chushihua::changePassword);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFshujv_chushihua::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Cleared on every showing so a password typed during an earlier opening cannot be reused.
    passwordBox_->clear();
    // If the read fails, guarded reports it and password_ keeps its old value. initialise does not
    // depend on that value, because it reads the password again.
    guarded([this] { password_ = StoreInitialisation::password(db_); });
}

void TFshujv_chushihua::changePassword() {
    // Modal. The stored password is re-read after the dialog closes, whether or not the operator
    // changed it.
    TFchushihua_mima_xiugai dialog(db_, this);
    dialog.exec();
    guarded([this] { password_ = StoreInitialisation::password(db_); });
}

void TFshujv_chushihua::initialise() {
    // The password is read again: another station may have changed it since the dialog opened.
    if (!guarded([this] { password_ = StoreInitialisation::password(db_); })) {
        return;
    }
    // Exact comparison of the raw text: no trimming, and case matters.
    if (passwordBox_->text() != password_) {
        Messages::current().warning(StoreInitialisation::kWrongPassword);
        return;
    }
    // The right is checked only after the password matches, so a wrong password always gets the
    // password warning first.
    if (!maintenanceAllowed()) {
        return;
    }
    // Captions of the ticked boxes. An empty list does not stop the sequence; it still reaches the
    // question and run.
    QStringList chosen;
    for (QCheckBox* box : groups_) {
        if (box->isChecked()) {
            chosen << box->text();
        }
    }
    if (!Messages::current().confirm(StoreInitialisation::kQuestion)) {
        return;
    }
    // Declining the backup goes straight on to emptying. Only accepting it and then failing the
    // backup stops the run.
    if (Messages::current().confirm(kBackupFirst)) {
        try {
            // Order lines are counted before the copy is written, so the log entry describes the
            // data that was backed up.
            const qint64 lines = StoreBackup::orderLines(db_);
            // The backup goes into the store directory with the name pattern 初始化前-yyyyMMdd-HHmmss.
            // The path returned by write is the one that is logged and shown.
            const QString written = StoreBackup::write(
                db_, QDir(storeDir_).filePath(
                         QStringLiteral("初始化前-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
            // log_ is a std::function that may be empty; calling an empty one throws
            // std::bad_function_call, so it is tested first.
            if (log_) {
                log_(OperationLog::backupEntry(written, lines, QDateTime::currentDateTime()));
            }
            Messages::current().info(QStringLiteral("数据文件备份成功！\n%1").arg(written),
                                     QStringLiteral("成功"));
        } catch (const DbError& e) {
            // Without the backup the operator asked for, nothing is emptied.
            Messages::current().error(QStringLiteral("数据文件备份失败！\n%1").arg(e.message()),
                                      QStringLiteral("错误"));
            return;
        }
    }
    // run comes after the backup, so a backup taken here holds the data as it was before emptying;
    // chosen is captured by reference.
    if (guarded([&] { StoreInitialisation::run(db_, chosen); })) {
        Messages::current().info(StoreInitialisation::kDone);
    }
}

}  // namespace lanze
