#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "core/report/ListReport.h"
#include "settlement/OrderQuery.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimeEdit;

namespace lanze {

class Database;
class DataGrid;

// 订单查询: orders and lines of any period by the ticked filters, their totals and satisfaction shares,
// the two prints and the two spreadsheets (OrderQuery). Nothing is read until 查询.
class Tdangri_yeji : public QDialog {
    Q_OBJECT
  public:
    explicit Tdangri_yeji(Database& db, QWidget* parent = nullptr);

    // The filters as the ticked boxes and their inputs stand.
    OrderQueryFilter filter() const;

    void search();
    void printOrders();
    void printLines();
    void exportSheet(OrderQuery::Sheet sheet);

    DataGrid* orderGrid() const { return orders_; }
    DataGrid* lineGrid() const { return lines_; }
    QTabWidget* pages() const { return pages_; }

    // Where a spreadsheet goes: a file dialog by default; tests answer it themselves (empty: cancelled).
    void setSheetPathChooser(std::function<QString(const QString& caption)> chooser) {
        choosePath_ = std::move(chooser);
    }
    // Hands the written file to the desktop; tests replace it.
    void setSheetOpener(std::function<bool(const QString&)> opener) { openSheet_ = std::move(opener); }
    // Shows a print's preview; tests read the list instead.
    void setPreview(std::function<void(const ListReportData&)> preview) { preview_ = std::move(preview); }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // Empties both pages and the shares line and forgets the last 查询.
    void forgetResult();
    void preview(const ListReportData& data);

    Database& db_;
    QCheckBox* byTime_;
    QDateEdit* fromDate_;
    QTimeEdit* fromTime_;
    QDateEdit* toDate_;
    QTimeEdit* toTime_;
    QCheckBox* byWorker_;
    QComboBox* worker_;
    QCheckBox* byRegion_;
    QComboBox* region_;
    QCheckBox* bySatisfaction_;
    QComboBox* satisfaction_;
    QCheckBox* byQq_;
    QLineEdit* qq_;
    QCheckBox* byAddress_;
    QLineEdit* address_;
    QLabel* result_;
    QTabWidget* pages_;
    DataGrid* orders_;
    DataGrid* lines_;
    // The filters of the last 查询 that showed its rows, which the prints and spreadsheets repeat; none
    // before it, and then they have nothing to print or export.
    std::optional<OrderQueryFilter> queried_;
    std::function<QString(const QString&)> choosePath_;
    std::function<bool(const QString&)> openSheet_;
    std::function<void(const ListReportData&)> preview_;
};

}  // namespace lanze
