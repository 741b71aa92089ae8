/*
 * Backs up and restores the database this station is using, and holds the right check shared by
 * restore, compaction and initialisation. Both actions ask chooser_ for a file, pass it to
 * StoreBackup or StoreRestore, record the result through log_ and report through Messages. Any
 * DbError becomes an error message instead. chooser_ defaults to Qt file dialogs and can be
 * replaced through setFileChooser. backupMode and restoreMode each leave just one of the two
 * action buttons enabled.
 */
#include "settings/ui/Tshujv_guanli.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/store/OperationLog.h"
#include "settings/StoreBackup.h"
#include "settings/StoreRestore.h"
#include "signin/Permissions.h"

namespace lanze {

// Reads the signed-in operator's rights from the global sign-in state. It returns true silently
// when RightsManagement is granted; otherwise it warns and returns false, so callers only need to
// return.
bool maintenanceAllowed() {
    if (Permissions::granted(signInState().rights, Permission::RightsManagement)) {
        return true;
    }
    Messages::current().warning(
        QStringLiteral("只有管理员（有权限管理权限的操作员）才能恢复、压缩或初始化店铺数据。"));
    return false;
}

Tshujv_guanli::Tshujv_guanli(Database& db, QString storeDir, LogEntry log, QWidget* parent)
    : QDialog(parent), db_(db), storeDir_(std::move(storeDir)), log_(std::move(log)) {
    setObjectName(QStringLiteral("Tshujv_guanli"));
    setWindowTitle(QStringLiteral("数据管理"));
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    // The target description is formatted once, here at construction.
    auto* note =
        new QLabel(QStringLiteral("备份和恢复的是本站正在使用的店铺数据：%1").arg(db_.target().describe()));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    backupButton_ = new QPushButton(QStringLiteral("备份"));
    restoreButton_ = new QPushButton(QStringLiteral("恢复"));
    auto* close = new QPushButton(QStringLiteral("退出"));
    backupButton_->setObjectName(QStringLiteral("备份"));
    restoreButton_->setObjectName(QStringLiteral("恢复"));
    close->setObjectName(QStringLiteral("退出"));
    buttons->addWidget(backupButton_);
    buttons->addWidget(restoreButton_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(backupButton_, &QPushButton::clicked, this, &Tshujv_guanli::backup);
    connect(restoreButton_, &QPushButton::clicked, this, &Tshujv_guanli::restore);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The filter follows the database dialect: *.db for SQLite, *.dump otherwise. A cancelled Qt
    // file dialog returns an empty string, which backup and restore treat as cancel.
    chooser_ = [this](const QString& title, const QString& folder, bool save) {
        const QString filter = db_.dialect().isSQLite() ? QStringLiteral("数据备份 (*.db)")
                                                        : QStringLiteral("数据备份 (*.dump)");
        return save ? QFileDialog::getSaveFileName(this, title, folder, filter)
                    : QFileDialog::getOpenFileName(this, title, folder, filter);
    };
}

void Tshujv_guanli::backupMode() {
    backupButton_->setEnabled(true);
    restoreButton_->setEnabled(false);
}

void Tshujv_guanli::restoreMode() {
    backupButton_->setEnabled(false);
    restoreButton_->setEnabled(true);
}

void Tshujv_guanli::backup() {
    // Backup is not gated by maintenanceAllowed, because it only reads the store.
    const QString chosen = chooser_(QStringLiteral("选择备份路径和文件名"), storeDir_, true);
    if (chosen.isEmpty()) {
        return;
    }
    try {
        // Counted before the write, so the logged count matches the data that was copied.
        const qint64 lines = StoreBackup::orderLines(db_);
        const QString written = StoreBackup::write(db_, chosen);
        // Logged once the copy exists and passed its check: the log never names a backup not made.
        log_(OperationLog::backupEntry(written, lines, QDateTime::currentDateTime()));
        Messages::current().info(QStringLiteral("数据文件备份成功！\n%1").arg(written),
                                 QStringLiteral("成功"));
    } catch (const DbError& e) {
        Messages::current().error(QStringLiteral("数据文件备份失败！\n%1").arg(e.message()),
                                  QStringLiteral("错误"));
    }
}

void Tshujv_guanli::restore() {
    // Checked before the file is chosen, so an operator without the right is never asked for a
    // file.
    if (!maintenanceAllowed()) {
        return;
    }
    const QString file = chooser_(QStringLiteral("选择备份文件"), storeDir_, false);
    if (file.isEmpty()) {
        return;
    }
    try {
        // The outcome carries the restored order-line count, logged below, and the path of the
        // copy made of the data that was replaced.
        const StoreRestore::Outcome r = StoreRestore::restore(db_, file, storeDir_);
        // Logged only after restore returned without throwing.
        log_(OperationLog::restoreEntry(file, r.orderLines, QDateTime::currentDateTime()));
        Messages::current().info(
            QStringLiteral("数据文件恢复成功，退出系统后重新进入后方可生效\n恢复前的数据已另存为：%1")
                .arg(r.safetyCopy),
            QStringLiteral("成功"));
    } catch (const DbError& e) {
        // A refused or failed restore leaves the store as it was, and says why.
        Messages::current().error(e.message(), QStringLiteral("错误"));
    }
}

}  // namespace lanze
