#pragma once

#include "core/ui/RecordListWindow.h"

namespace lanze {

class Tfcaipin_add;

// The purchase goods list: unit, category, name and the stock each good holds, with new, modify, delete
// and exit. Goods are written in the editor; the list is read again whenever it shows or the editor
// closes.
class Tfcaigou_guanli : public RecordListWindow {
    Q_OBJECT
  public:
    // Without an editor of the program's the list makes its own.
    Tfcaigou_guanli(Database& db, Tfcaipin_add* editor, QWidget* parent = nullptr);

  protected:
    Query listQuery() override;

  private:
    void removeGood();

    Tfcaipin_add* editor_;
};

}  // namespace lanze
