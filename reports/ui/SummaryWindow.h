#pragma once

#include <QDialog>
#include <functional>

#include "core/report/ListReport.h"
#include "core/sheets/SheetWriter.h"

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace lanze {

class Database;
class DataGrid;

// What the report windows share: the filter row the window fills, 查询 and the window's other
// buttons, the grid, the hooks tests answer for the print preview and the spreadsheet's file dialog,
// and the one way they print (ListReport) and export (SheetExportFlow). Nothing is read until 查询;
// prints and spreadsheets repeat the last 查询 and do nothing before one.
class SummaryWindow : public QDialog {
    Q_OBJECT
  public:
    DataGrid* grid() const { return grid_; }

    // Where a spreadsheet goes: a file dialog by default; tests answer it themselves (empty: cancelled).
    void setSheetPathChooser(std::function<QString(const QString& caption)> chooser) {
        choosePath_ = std::move(chooser);
    }
    // Hands the written file to the desktop; tests replace it.
    void setSheetOpener(std::function<bool(const QString&)> opener) { openSheet_ = std::move(opener); }
    // Shows a print's preview; tests read the list instead.
    void setPreview(std::function<void(const ListReportData&)> preview) { preview_ = std::move(preview); }

  protected:
    SummaryWindow(Database& db, const QString& name, const QString& caption, QWidget* parent);

    // A button of the command row, named by its caption.
    QPushButton* addButton(const QString& caption);
    void preview(const ListReportData& data);
    // A grid beside a chart keeps the width of its columns: the chart takes what is left.
    void fitGridWidth();
    // 导出到EXCEL: the file dialog with the caption, then write(path) under the window's guard.
    void exportSheet(const QString& caption, const std::function<ExportResult(const QString&)>& write);

    Database& db_;
    QHBoxLayout* filters_;
    QHBoxLayout* commands_;
    QVBoxLayout* page_;
    DataGrid* grid_;

  private:
    std::function<QString(const QString&)> choosePath_;
    std::function<bool(const QString&)> openSheet_;
    std::function<void(const ListReportData&)> preview_;
};

}  // namespace lanze
