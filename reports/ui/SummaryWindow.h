#pragma once

#include <QDialog>
#include <QTemporaryDir>
#include <functional>

#include "core/report/ListReport.h"
#include "core/sheets/SheetWriter.h"

class QHBoxLayout;
class QImage;
class QPushButton;
class QVBoxLayout;

class QDateEdit;
class QTimeEdit;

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
    // Before the path of a chart's picture that could not be written.
    static inline const QString kPictureNotWritten = QStringLiteral("图表无法写入：");

    DataGrid* grid() const { return grid_; }

    // Where a spreadsheet goes: a file dialog by default; tests answer it themselves (empty: cancelled).
    void setSheetPathChooser(std::function<QString(const QString& caption)> chooser) {
        choosePath_ = std::move(chooser);
    }
    // Hands the written file to the desktop; tests replace it.
    void setSheetOpener(std::function<bool(const QString&)> opener) { openSheet_ = std::move(opener); }
    // Shows a print's preview; tests read the list instead.
    void setPreview(std::function<void(const ListReportData&)> preview) { preview_ = std::move(preview); }
    // Where a chart's picture goes: a file dialog by default; tests answer it themselves (empty: cancelled).
    void setPicturePathChooser(std::function<QString(const QString& caption)> chooser) {
        choosePicturePath_ = std::move(chooser);
    }

    // The picture file for a spreadsheet: its name ending in .png, or with " (2)", " (3)", ... added
    // when that file is there already, so no earlier picture is overwritten.
    static QString freePicturePathBeside(const QString& sheetPath);

  protected:
    SummaryWindow(Database& db, const QString& name, const QString& caption, QWidget* parent);

    // A button of the command row, named by its caption.
    QPushButton* addButton(const QString& caption);
    // A date box (yyyy-MM-dd, calendar pop-up), named for tests by its label.
    QDateEdit* dateBox(const QString& name);
    // The filter row's "开始日期" and "结束日期" labels before their boxes (a time box after each, when
    // given), then the rest of the row left empty.
    void addPeriod(QDateEdit* from, QTimeEdit* fromTime, QDateEdit* to, QTimeEdit* toTime);
    // 查询, 打印 and 导出到EXCEL in the command row.
    void addQueryPrintExport(const std::function<void()>& query, const std::function<void()>& print,
                             const std::function<void()>& exportSheet);
    // The list at the left keeping its columns' width, the view beside it taking the rest.
    void placeBesideGrid(QWidget* view);
    void preview(const ListReportData& data);
    // The print with the chart's picture under its list (without it when the picture cannot be written).
    void previewWithPicture(ListReportData data, const QImage& picture);
    // Writes the chart's picture as PNG; a warning names the file when it could not be written.
    bool savePicture(const QImage& picture, const QString& path);
    // 保存图表: the file dialog with the caption, then the picture written there.
    void savePictureAs(const QString& caption, const QImage& picture);
    // A grid beside a chart keeps the width of its columns: the chart takes what is left.
    void fitGridWidth();
    // 导出到EXCEL: the file dialog with the caption, then write(path) under the window's guard.
    void exportSheetWith(const QString& caption, const std::function<ExportResult(const QString&)>& write);
    // 导出到EXCEL with the chart: the workbook as exportSheetWith does, then the picture beside it. A
    // picture that cannot be written is warned of on its own and does not undo the good workbook.
    void exportSheetWithPicture(const QString& caption,
                                const std::function<ExportResult(const QString&)>& write,
                                const std::function<QImage()>& picture);

    Database& db_;
    QHBoxLayout* filters_;
    QHBoxLayout* commands_;
    QVBoxLayout* page_;
    DataGrid* grid_;

  private:
    std::function<QString(const QString&)> choosePath_;
    std::function<bool(const QString&)> openSheet_;
    std::function<void(const ListReportData&)> preview_;
    std::function<QString(const QString&)> choosePicturePath_;
    QTemporaryDir scratch_;
};

}  // namespace lanze
