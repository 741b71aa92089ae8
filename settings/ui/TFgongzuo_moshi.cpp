/*
 * Shows and edits this station's work mode. The constructor only builds the widgets and their
 * wiring. showEvent calls load, so each opening shows what WorkMode::read returns at that moment
 * rather than what was typed last time. save reads the file again, changes only the mode and
 * directory, and writes it back. A workstation target that looks like a server URI is opened and
 * its schema checked first, and nothing is written when that check throws DbError.
 */
#include "settings/ui/TFgongzuo_moshi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/store/WorkMode.h"

namespace lanze {

namespace {
// Fixed setup guidance, shown read-only below the folder box; nothing in the dialog checks the
// operator's entries against it.
const QString kNotes = QStringLiteral(
    "1. 一个网络中只能有一台服务器。\n"
    "2. 在服务器上把本程序的安装目录设为共享，共享名任意，并给予完全控制的权限（共享名以 $ 结尾时在网上邻居中"
    "看不到，但不影响本程序使用）。\n"
    "3. 其他电脑都设为工作站，并填写服务器的计算机名和共享名；使用 PostgreSQL 数据库时填写数据库地址，"
    "例如 postgresql://用户名:密码@服务器:5432/数据库名。\n"
    "4. 设置好以后不要再改动服务器的网络设置；更换服务器后，每个工作站都要重新设置。\n"
    "5. 工作站必须能在网上邻居中看到服务器。");
}  // namespace

TFgongzuo_moshi::TFgongzuo_moshi(QString storeDir, QWidget* parent)
    : QDialog(parent), storeDir_(std::move(storeDir)) {
    setObjectName(QStringLiteral("TFgongzuo_moshi"));
    setWindowTitle(QStringLiteral("工作模式"));
    auto* layout = new QVBoxLayout(this);
    auto* modes = new QGroupBox(QStringLiteral("工作模式"));
    auto* modesLayout = new QHBoxLayout(modes);
    server_ = new QRadioButton(QStringLiteral("单机或服务器"));
    workstation_ = new QRadioButton(QStringLiteral("工作站"));
    server_->setObjectName(QStringLiteral("单机或服务器"));
    workstation_->setObjectName(QStringLiteral("工作站"));
    modesLayout->addWidget(server_);
    modesLayout->addWidget(workstation_);
    layout->addWidget(modes);
    auto* hint = new QLabel(
        QStringLiteral("请输入服务器名和共享目录名\n例如：服务器名为 server，共享名为 岚泽家政管理系统$，"
                       "则输入 %1")
            .arg(kExample));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    directory_ = new QLineEdit(kExample);
    directory_->setObjectName(QStringLiteral("目录"));
    layout->addWidget(directory_);
    auto* notesTitle = new QLabel(QStringLiteral("注意事项"));
    layout->addWidget(notesTitle);
    auto* notes = new QPlainTextEdit(kNotes);
    notes->setObjectName(QStringLiteral("注意事项"));
    notes->setReadOnly(true);
    layout->addWidget(notes);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("保存"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    save->setObjectName(QStringLiteral("保存"));
    cancel->setObjectName(QStringLiteral("取消"));
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Both radio buttons sit in the same group box, so they exclude each other. Ticking
    // workstation unticks server, and this handler then re-enables the folder box.
    connect(server_, &QRadioButton::toggled, this, [this](bool on) { directory_->setEnabled(!on); });
    connect(save, &QPushButton::clicked, this, &TFgongzuo_moshi::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 420);
}

// load runs after the base show, so the fields are refreshed on every opening and not just once at
// construction.
void TFgongzuo_moshi::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    load();
}

// In server mode the box is disabled and save never reads it, so it shows kExample instead of the
// stored directory. In workstation mode the stored share path or database URI is shown for
// editing.
void TFgongzuo_moshi::load() {
    const WorkMode mode = WorkMode::read(storeDir_);
    if (mode.isServer()) {
        server_->setChecked(true);
        directory_->setText(kExample);
    } else {
        workstation_->setChecked(true);
        directory_->setText(mode.directory);
    }
    // Set explicitly because toggled is not emitted when the checked button does not change. For
    // example, on the first load only workstation_ becomes checked, so the handler above never
    // runs.
    directory_->setEnabled(!mode.isServer());
}

void TFgongzuo_moshi::save() {
    // The current file is read first so fields this dialog does not edit are written back
    // unchanged; in server mode the stored directory is kept as it was.
    WorkMode mode = WorkMode::read(storeDir_);
    if (server_->isChecked()) {
        mode.mode = WorkMode::kServer;  // the folder stays as it was
    } else {
        const QString typed = directory_->text().trimmed();
        // Only URI-looking entries are probed; a share path such as kExample is saved without any
        // check.
        if (ConnectionTarget::looksLikeServerUri(typed)) {
            try {
                // The connection exists only inside this block; it is opened just to prove the
                // target is reachable and holds the program's tables.
                auto db = Database::open(ConnectionTarget::fromServerUri(typed));
                const QStringList missing = Schema::missing(*db);
                if (!missing.isEmpty()) {
                    // Only the first missing table is named: if Schema::missing returns three
                    // names, the warning shows just the first.
                    throw DbError(
                        QStringLiteral("该数据库不是本系统的店铺数据（缺少%1）").arg(missing.first()));
                }
            } catch (const DbError& e) {
                Messages::current().warning(
                    QStringLiteral("未保存：%1").arg(ConnectionTarget::hidePassword(e.message(), QString())));
                return;
            }
        }
        // Reached either with a path that was never probed or with a URI whose database passed the
        // check.
        mode.mode = WorkMode::kWorkstation;
        mode.directory = typed;
    }
    // Write failures also arrive as DbError; kSaved is shown only when the write did not throw.
    try {
        mode.write(storeDir_);
    } catch (const DbError& e) {
        Messages::current().error(e.message());
        return;
    }
    Messages::current().info(kSaved);
}

}  // namespace lanze
