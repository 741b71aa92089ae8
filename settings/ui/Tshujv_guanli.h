#pragma once

#include <QDialog>
#include <functional>

#include "app/ui/WindowRoles.h"

class QPushButton;

namespace lanze {

class Database;

// Whether this station may replace the data of the store in use (restore, compaction, initialisation).
// They need the administrator right (权限管理) on every store: a station in 单机或服务器 mode cannot tell
// whether workstations share its folder, and replacing shared data undoes every station's work. Shows
// why when not.
bool maintenanceAllowed();

// 数据管理: backup (备份) and restore (恢复) of the store in use, opened by 数据备份 and 数据恢复 with only
// that one button enabled.
class Tshujv_guanli : public QDialog, public BackupRestoreModes {
    Q_OBJECT
  public:
    // The file the operator chooses: title, starting folder, and whether a new file is asked for. An
    // empty answer cancels.
    using FileChooser = std::function<QString(const QString& title, const QString& folder, bool save)>;
    // Adds an entry to the main window's operation log.
    using LogEntry = std::function<void(const QString& entry)>;

    Tshujv_guanli(Database& db, QString storeDir, LogEntry log, QWidget* parent = nullptr);

    void backupMode() override;
    void restoreMode() override;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    void backup();
    void restore();

  private:
    Database& db_;
    QString storeDir_;
    LogEntry log_;
    FileChooser chooser_;
    QPushButton* backupButton_;
    QPushButton* restoreButton_;
};

}  // namespace lanze
