#pragma once

#include <QList>
#include <optional>

#include "catalogue/Ingredients.h"
#include "core/ui/RecordEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lanze {

class Database;
class DataGrid;

// The item editor: the item's fields on the first page, its ingredients on the second. The
// ingredients chosen are held in the editor and written with the item by "保存并关闭" or "保存并继续",
// in one transaction; closing the editor otherwise drops both.
class Tmenu_add : public RecordEditor {
    Q_OBJECT
  public:
    explicit Tmenu_add(Database& db, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    // "保存并继续": writes the item, then starts a new one in the same category.
    void saveAndContinue();

    // The ingredient page's commands.
    void addIngredient();
    void changeIngredient();
    void removeIngredient();
    // The ingredients as they stand in the editor (not yet written).
    QList<Ingredient> ingredients() const;

  protected:
    void load(const RowValues& values) override;
    QString collect(RowValues& values) override;
    void write(TableRows& rows, const RowEdit& edit) override;
    std::optional<RowEdit> nextRow(const RowEdit& written) override;

  private:
    void pageChosen(int page);
    void listGoods();
    void showIngredients();
    void goodChosen();
    void ingredientChosen();
    // Reads the item's ingredients once per row, the first time they are needed.
    void readIngredients();

    Database& db_;
    QTabWidget* pages_;
    QComboBox* category_;
    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* price_;
    QPlainTextEdit* remark_;
    QLineEdit* commission_;
    QLineEdit* pinyin_;
    QComboBox* flavour_;
    QPushButton* saveClose_;
    QPushButton* saveContinue_;
    QPushButton* cancel_;
    DataGrid* goods_;
    QTableWidget* chosen_;
    QLabel* unit_;
    QLineEdit* usage_;
    // The item's ingredients once read or changed; nothing while the page was never opened.
    std::optional<QList<Ingredient>> ingredients_;
    bool continuing_ = false;
};

}  // namespace lanze
