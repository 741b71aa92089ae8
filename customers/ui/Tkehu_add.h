#pragma once

#include "core/ui/RecordEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lanze {

class Database;
class DataGrid;

// The customer editor: the basic information on the first page, the further delivery addresses on the
// second. A new customer is written and the editor closes; a changed customer is written and the editor
// stays open on it.
class Tkehu_add : public RecordEditor {
    Q_OBJECT
  public:
    explicit Tkehu_add(Database& db, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    // The store's telephone area code, for the shared-number question.
    void setAreaCode(const QString& areaCode) { areaCode_ = areaCode; }

  protected:
    void load(const RowValues& values) override;
    QString collect(RowValues& values) override;
    bool approve(TableRows& rows, const RowEdit& edit) override;
    bool closesAfterWrite(const RowEdit& edit) const override { return edit.isInsert(); }

  private:
    void pageChosen(int page);
    void listAddresses();
    void addAddress();
    void removeAddress();
    std::optional<qint64> customerId() const;

    Database& db_;
    QString areaCode_;
    QTabWidget* pages_;
    QComboBox* type_;
    QComboBox* region_;
    QLineEdit* name_;
    QLineEdit* code_;
    QLineEdit* phone_;
    QLineEdit* address_;
    QLineEdit* idCard_;
    QComboBox* credit_;
    QLineEdit* company_;
    QLineEdit* remark_;
    QLineEdit* qq_;
    QLineEdit* points_;
    QLineEdit* purchases_;
    QLineEdit* birthday_;
    QCheckBox* blacklist_;
    QLabel* nameLabel_;
    QLabel* phoneLabel_;
    QLabel* addressLabel_;
    QPushButton* ok_;
    QPushButton* cancel_;
    DataGrid* addresses_;
    QLineEdit* newAddress_;
};

}  // namespace lanze
