/*
 * Runs a spreadsheet export from the operator's choice of path through to opening the written
 * file. The path is chosen first, outside the guard. Writing and opening then run inside the
 * caller's guard callback, and each failure is reported through Messages::current().
 */
#include "core/ui/SheetExportFlow.h"

#include <QDir>
#include <QFileDialog>

#include "core/Messages.h"

namespace lanze {

QString chooseSheetToSave(QWidget* parent, const QString& title, const QString& fileName) {
    return QFileDialog::getSaveFileName(parent, title,
                                        QDir::home().filePath(fileName + QStringLiteral(".xlsx")),
                                        QStringLiteral("Excel 工作簿 (*.xlsx)"));
}

void exportSheetAndOpen(const std::function<QString()>& choose,
                        const std::function<bool(const std::function<void()>&)>& guard,
                        const std::function<ExportResult(const QString& path)>& write,
                        const std::function<bool(const QString& path)>& open) {
    const QString path = choose();
    if (path.isEmpty()) {
        return;
    }
    guard([&] {
        const ExportResult r = write(path);
        if (!r.ok()) {
            Messages::current().warning(r.error);
            return;
        }
        // The file handed on is r.path, the absolute path returned by write, not the chosen path.
        // A null open falls back to SheetWriter::openOnDesktop.
        const bool opened = open ? open(r.path) : SheetWriter::openOnDesktop(r.path);
        if (!opened) {
            Messages::current().info(SheetWriter::noProgramMessage(r.path));
        }
    });
}

}  // namespace lanze
