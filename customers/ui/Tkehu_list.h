#pragma once

#include <QPointer>
#include <functional>
#include <optional>

#include "app/ui/WindowRoles.h"
#include "core/ui/RecordListWindow.h"
#include "customers/CustomerRecords.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace lanze {

class Tkehu_add;
struct PickedCustomer;

// What a window that asks the customer list for a customer does with the one picked.
class CustomerPickTaking {
  public:
    virtual ~CustomerPickTaking() = default;
    // mode: the word the window asked with (CustomerPick::kDelivery, ...).
    virtual void takeCustomer(const QString& mode, const PickedCustomer& customer) = 0;
};

// The customer list: search, new, change and delete customers, the region and type tree, the
// stored-value account; in pick mode a double click hands the customer to the window that asked.
class Tkehu_list : public RecordListWindow, public PresetSearchClearing {
    Q_OBJECT
  public:
    // The editor is the program's long-lived one; without it the window makes its own. The store
    // folder holds the top-up receipt's template.
    Tkehu_list(Database& db, QString storeFolder, Tkehu_add* editor = nullptr, QWidget* parent = nullptr);

    // Browse mode: no window waits for a customer.
    void browse();
    // The main window opens the list for browsing: no window waits for a customer any more.
    void clearPresetSearch() override { browse(); }
    // Pick mode: a double click hands the customer to the asker. The list holds the asker only as long
    // as it lives; an asker closed in between gets nothing.
    void pickFor(const QString& mode, CustomerPickTaking* asker, QWidget* askerWindow);
    const QString& pickMode() const { return pickMode_; }
    // The program's list, in pick mode for the asker and brought to the front; over an asker shown
    // modally it takes the given modality, or it could not be used. Null when the program has no list.
    static Tkehu_list* showToPick(const QString& mode, CustomerPickTaking* asker, QWidget* askerWindow,
                                  Qt::WindowModality modality);
    // Puts a text into the phone search box (the points exchange's manual code shared by several
    // customers); the list is searched when the operator asks.
    void setPhoneSearchText(const QString& text);

    // The double click: in pick mode hands the current customer over and closes, else "修改".
    void chooseCurrent();
    void search();
    // The store's telephone area code, used by the phone search and the shared-number question.
    void setAreaCode(const QString& areaCode);
    void rebuildTree(bool allRegionsNode = false);
    QTreeWidget* tree() const { return tree_; }
    void treeClicked(QTreeWidgetItem* item);
    DataGrid* addressGrid() const { return addresses_; }

    // Where the spreadsheet goes to or comes from: a file dialog by default; tests answer it themselves.
    // save: true for the export's target, false for the import's source. Empty: the user cancelled.
    using SheetPathChooser = std::function<QString(bool save)>;
    void setSheetPathChooser(SheetPathChooser chooser) { choosePath_ = std::move(chooser); }
    // Hands the written file to the desktop; tests replace it.
    void setSheetOpener(std::function<bool(const QString&)> opener) { openSheet_ = std::move(opener); }
    void exportCustomers();
    void importCustomers();

  protected:
    Query listQuery() override;
    void currentRowChanged() override;
    void showEvent(QShowEvent* event) override;

  private:
    void newCustomer();
    void changeCustomer();
    void pick();
    void openOrder();
    // "客户追踪": the current customer's orders.
    void trackCurrent();
    void topUp();
    bool administratorMay();
    QString chooseSheetPath(bool save);
    std::optional<qint64> currentId() const;
    void deleteRegion();
    void addRegion();

    QString storeFolder_;
    Tkehu_add* editor_;
    QString areaCode_;
    CustomerRecords::Search search_;
    QString pickMode_;
    CustomerPickTaking* asker_ = nullptr;
    QPointer<QWidget> askerWindow_;

    QCheckBox* byRegion_;
    QComboBox* region_;
    QCheckBox* byPhone_;
    QLineEdit* phone_;
    QCheckBox* byQq_;
    QLineEdit* qq_;
    QCheckBox* byBirthday_;
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* byAddress_;
    QLineEdit* address_;
    QTreeWidget* tree_;
    DataGrid* addresses_;
    QList<QPushButton*> adminOnly_;
    SheetPathChooser choosePath_;
    std::function<bool(const QString&)> openSheet_;
};

}  // namespace lanze
