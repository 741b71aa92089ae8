#pragma once

#include <functional>

#include "catalogue/MenuItems.h"
#include "core/ui/RecordListWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lanze {

class Tmenu_add;

// The item list: search by category, pinyin/code/name and stock; new, change and delete items in the
// item editor; the arrows that order the items; the pinyin fill; spreadsheet export and import.
class Tcaidan_guanli : public RecordListWindow {
    Q_OBJECT
  public:
    // The editor is the program's long-lived one; without it the window makes its own.
    Tcaidan_guanli(Database& db, Tmenu_add* editor = nullptr, QWidget* parent = nullptr);

    Tmenu_add* editor() const { return editor_; }

    void search();
    void newItem();
    void changeItem();
    void fillPinyin();
    void exportItems();
    void importItems();

    // Where the spreadsheet goes to or comes from: a file dialog by default; tests answer it themselves.
    // save: true for the export's target, false for the import's source. Empty: the user cancelled.
    using SheetPathChooser = std::function<QString(bool save)>;
    void setSheetPathChooser(SheetPathChooser chooser) { choosePath_ = std::move(chooser); }
    // Hands the written file to the desktop; tests replace it.
    void setSheetOpener(std::function<bool(const QString&)> opener) { openSheet_ = std::move(opener); }

  protected:
    Query listQuery() override;
    void rowMovedByArrow() override;
    void showEvent(QShowEvent* event) override;

  private:
    QString chooseSheetPath(bool save);
    void everyItem();

    Tmenu_add* editor_;
    ItemSearch search_;
    QComboBox* category_;
    QCheckBox* byText_;
    QLineEdit* text_;
    QCheckBox* byStock_;
    QComboBox* comparison_;
    QLineEdit* stockLimit_;
    SheetPathChooser choosePath_;
    std::function<bool(const QString&)> openSheet_;
};

}  // namespace lanze
