#pragma once

#include <QDialog>
#include <memory>

#include "callin/CallHistory.h"
#include "callin/OrderRecording.h"
#include "core/db/Database.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace lanze {

class DataGrid;
class SoundPlayer;

// The call history browser "历史来电记录": the day's calls newest first, a search by number and/or day,
// deleting a row, and playing a call's recording (kept under the store folder).
class Tlaidian_jilu : public QDialog {
    Q_OBJECT
  public:
    static inline const QString kNotRecorded = OrderRecording::kNotRecorded;
    static inline const QString kConfirmDelete = QStringLiteral("确实要删除此来电记录吗？");

    Tlaidian_jilu(Database& db, QString storeDir, QWidget* parent = nullptr);
    ~Tlaidian_jilu() override;

    DataGrid* grid() const { return grid_; }
    void setPlayer(std::unique_ptr<SoundPlayer> player);
    // "查询": the number fragment, and the day when "来电日期" is ticked.
    void search();

  protected:
    void showEvent(QShowEvent* event) override;
    // Hands the recording (or, without one, the store folder) to the desktop; tests override it.
    virtual void openExternally(const QString& path);

  private:
    void showDay();
    void removeCurrent();
    void playCurrent();
    QString recordingPath() const;

    Database& db_;
    QString storeDir_;
    std::unique_ptr<SoundPlayer> player_;
    QLineEdit* number_;
    QCheckBox* byDay_;
    QDateEdit* day_;
    DataGrid* grid_;
};

}  // namespace lanze
