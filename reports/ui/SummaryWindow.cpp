/*
 * The base of the report dialogs: a page of a filter row, a command row and then what the window
 * adds. The grid is made here but placed by the window, straight into the page or beside a view
 * through placeBesideGrid. Prints go to preview, which hands the list to the test hook when one is
 * set and otherwise lays it out in a ReportPreview. Spreadsheets go through exportSheetAndOpen
 * with the path from the chooser hook or the file dialog. A chart's picture goes into the print
 * through a file in the temporary directory, and next to the spreadsheet under a name that
 * overwrites no file.
 */
#include "reports/ui/SummaryWindow.h"

#include <QSplitter>

#include <QLabel>

#include <QDateEdit>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/grid/GridModel.h"
#include "core/report/ui/ReportPreview.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "core/ui/SheetExportFlow.h"

namespace lanze {

SummaryWindow::SummaryWindow(Database& db, const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent), db_(db) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(1000, 620);
    page_ = new QVBoxLayout(this);
    filters_ = new QHBoxLayout;
    page_->addLayout(filters_);
    commands_ = new QHBoxLayout;
    page_->addLayout(commands_);
    // Not in any layout yet; the window decides where it goes.
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("表"));
}

QPushButton* SummaryWindow::addButton(const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(caption);
    commands_->addWidget(b);
    return b;
}

QDateEdit* SummaryWindow::dateBox(const QString& name) {
    auto* d = new QDateEdit(this);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

void SummaryWindow::addPeriod(QDateEdit* from, QTimeEdit* fromTime, QDateEdit* to, QTimeEdit* toTime) {
    filters_->addWidget(new QLabel(QStringLiteral("开始日期"), this));
    filters_->addWidget(from);
    if (fromTime) {
        filters_->addWidget(fromTime);
    }
    filters_->addSpacing(12);
    filters_->addWidget(new QLabel(QStringLiteral("结束日期"), this));
    filters_->addWidget(to);
    if (toTime) {
        filters_->addWidget(toTime);
    }
    filters_->addStretch();
}

void SummaryWindow::addQueryPrintExport(const std::function<void()>& query,
                                        const std::function<void()>& print,
                                        const std::function<void()>& exportSheet) {
    connect(addButton(QStringLiteral("查询")), &QPushButton::clicked, this, query);
    connect(addButton(QStringLiteral("打印")), &QPushButton::clicked, this, print);
    connect(addButton(QStringLiteral("导出到EXCEL")), &QPushButton::clicked, this, exportSheet);
    commands_->addStretch();
}

void SummaryWindow::placeBesideGrid(QWidget* view) {
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(grid_);
    // Measured before the view is added; the grid's columns must be set by then, as the windows do
    // before calling this.
    fitGridWidth();
    split->addWidget(view);
    // The grid's minimum width keeps its columns; the spare width goes mostly to the view.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    page_->addWidget(split, 1);
}

void SummaryWindow::fitGridWidth() {
    // For example, visible columns of 120 and 80 and a hidden one of 100 give 40 + 200 = 240.
    int width = 40;  // the row header's and the scroll bar's room
    for (const GridColumn& c : grid_->model()->columns()) {
        width += c.visible ? c.width : 0;
    }
    grid_->setMinimumWidth(width);
}

void SummaryWindow::preview(const ListReportData& data) {
    // A test hook takes the list instead of any preview.
    if (preview_) {
        preview_(data);
        return;
    }
    ReportPreview::show(ListReport::layOut(data), 1, this);
}

void SummaryWindow::previewWithPicture(ListReportData data, const QImage& picture) {
    // When the temporary directory could not be made, or the picture not saved, the print goes out
    // without the picture.
    if (scratch_.isValid()) {
        const QString path = scratch_.filePath(QStringLiteral("chart.png"));
        if (picture.save(path, "PNG")) {
            data.picture = path;
        }
    }
    preview(data);
}

QString SummaryWindow::freePicturePathBeside(const QString& sheetPath) {
    const QFileInfo f(sheetPath);
    const QDir dir = f.dir();
    QString path = dir.filePath(f.completeBaseName() + QStringLiteral(".png"));
    // "日销售.xlsx" gives "日销售.png"; if that file exists, "日销售 (2).png", then " (3)", and so on.
    // completeBaseName drops only the last suffix, so "a.b.xlsx" gives "a.b.png".
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = dir.filePath(f.completeBaseName() + QStringLiteral(" (%1).png").arg(n));
    }
    return path;
}

bool SummaryWindow::savePicture(const QImage& picture, const QString& path) {
    // A null picture is warned of as well, like one whose file could not be written.
    if (picture.isNull() || !picture.save(path, "PNG")) {
        Messages::current().warning(kPictureNotWritten + path);
        return false;
    }
    return true;
}

void SummaryWindow::savePictureAs(const QString& caption, const QImage& picture) {
    const QString path = choosePicturePath_
                             ? choosePicturePath_(caption)
                             : QFileDialog::getSaveFileName(
                                   this, caption, QDir::home().filePath(caption + QStringLiteral(".png")),
                                   QStringLiteral("PNG 图片 (*.png)"));
    // An empty path is a cancelled dialog: nothing is written and nothing is warned of.
    if (!path.isEmpty()) {
        savePicture(picture, path);
    }
}

void SummaryWindow::exportSheetWith(const QString& caption,
                                    const std::function<ExportResult(const QString&)>& write) {
    exportSheetAndOpen(
        [&] { return choosePath_ ? choosePath_(caption) : chooseSheetToSave(this, caption, caption); },
        [](const std::function<void()>& command) { return guarded(command); }, write, openSheet_);
}

void SummaryWindow::exportSheetWithPicture(const QString& caption,
                                           const std::function<ExportResult(const QString&)>& write,
                                           const std::function<QImage()>& picture) {
    QString written;
    // The wrapper notes the written path only when the write succeeded; after a cancel or a
    // failure it stays empty and no picture is written.
    exportSheetWith(caption, [&](const QString& path) {
        const ExportResult out = write(path);
        if (out.ok()) {
            written = out.path;
        }
        return out;
    });
    if (!written.isEmpty()) {
        // The picture is made only once the workbook exists, and a failure here leaves the
        // workbook in place.
        savePicture(picture(), freePicturePathBeside(written));
    }
}

}  // namespace lanze
