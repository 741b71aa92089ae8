#include "reports/ui/SummaryWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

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
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("表"));
}

QPushButton* SummaryWindow::addButton(const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(caption);
    commands_->addWidget(b);
    return b;
}

void SummaryWindow::fitGridWidth() {
    int width = 40;  // the row header's and the scroll bar's room
    for (const GridColumn& c : grid_->model()->columns()) {
        width += c.visible ? c.width : 0;
    }
    grid_->setMinimumWidth(width);
}

void SummaryWindow::preview(const ListReportData& data) {
    if (preview_) {
        preview_(data);
        return;
    }
    ReportPreview::show(ListReport::layOut(data), 1, this);
}

void SummaryWindow::exportSheet(const QString& caption,
                                const std::function<ExportResult(const QString&)>& write) {
    exportSheetAndOpen(
        [&] { return choosePath_ ? choosePath_(caption) : chooseSheetToSave(this, caption, caption); },
        [](const std::function<void()>& command) { return guarded(command); }, write, openSheet_);
}

}  // namespace lanze
