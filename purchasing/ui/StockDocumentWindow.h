#pragma once

#include <QDialog>
#include <optional>

#include "core/report/ReportLayout.h"
#include "purchasing/StockQueries.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace lanze {

class DataGrid;

// A stock document window: a compose page where the lines of one document are put together and saved,
// and a query page that lists, totals, deletes and prints saved documents. The purchase receipt of
// goods and the two finished-goods windows are this window with their own kind.
class StockDocumentWindow : public QDialog {
    Q_OBJECT
  public:
    StockDocumentWindow(Database& db, StockWindowKind kind, QString templateFolder,
                        QWidget* parent = nullptr);

    enum class QueryMode { Documents, Lines, Summary };

    // The lines being composed, as the grid shows them.
    const QList<StockLine>& composed() const { return lines_; }
    // The report "打印" shows for the query page's current mode and row; nothing (after saying why)
    // when there is nothing to print or the template cannot be read.
    std::optional<LaidOutReport> report();
    void setQueryMode(QueryMode mode);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* buildComposePage();
    QWidget* buildQueryPage();
    void start();
    void renumber();
    void fillNames();
    void addLine();
    void removeLine();
    void lineEdited(int row, int column);
    void showLines();
    void save();
    bool saveDocument(const StockDocument& d);
    void search();
    // The name the line and summary lists are narrowed to; empty for all.
    QString filterName() const;
    void showDocumentLines();
    void removeSelected();
    void print();

    QString prefix() const;
    QString dueCaption() const;
    QString paidCaption() const;

    Database& db_;
    StockWindowKind kind_;
    QString templateFolder_;
    QList<StockLine> lines_;
    bool showing_ = false;
    QueryMode mode_ = QueryMode::Documents;

    QTabWidget* tabs_;
    QLineEdit* number_;
    QDateEdit* date_;
    QComboBox* employee_;
    QLineEdit* supplier_ = nullptr;
    QLineEdit* remark_;
    QComboBox* category_;
    QComboBox* name_;
    QTableWidget* table_;
    QLineEdit* due_;
    QLineEdit* paid_;

    QDateEdit* from_;
    QDateEdit* to_;
    QRadioButton* documentsMode_;
    QRadioButton* linesMode_;
    QRadioButton* summaryMode_ = nullptr;
    QCheckBox* byName_ = nullptr;
    QComboBox* filterName_ = nullptr;
    QPushButton* delete_;
    QPushButton* print_;
    DataGrid* list_;
    DataGrid* documentLines_;
};

}  // namespace lanze
