#pragma once

#include "core/ui/RecordListWindow.h"

class QLineEdit;
class QPushButton;

namespace lanze {

// "积分兑换商品设置": the gifts and the points each needs, cheapest first. The two boxes hold the current
// gift; "添加" starts a new one, "保存" writes what the boxes hold.
class TFjifen_duihuan_shangpin : public RecordListWindow {
    Q_OBJECT
  public:
    explicit TFjifen_duihuan_shangpin(Database& db, QWidget* parent = nullptr);

    // "保存": writes the gift being edited and says so; nothing when nothing is being edited.
    void save();

  protected:
    Query listQuery() override;
    void showRow(const GridRecord& row) override;
    QString collectBoxes(RowValues& values) override;
    void pendingChanged() override;

  private:
    QLineEdit* name_;
    QLineEdit* points_;
    QPushButton* add_;
    QPushButton* save_;
};

}  // namespace lanze
