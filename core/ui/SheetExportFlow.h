#pragma once

#include <QString>
#include <functional>

#include "core/sheets/SheetWriter.h"

class QWidget;

namespace lanze {

// The save dialog of a spreadsheet export: <fileName>.xlsx in the home folder proposed, workbooks offered.
QString chooseSheetToSave(QWidget* parent, const QString& title, const QString& fileName);

// 导出到EXCEL of a list window, after its own checks: the path from choose (nothing more when the
// operator cancels), then under the window's guard the file written by write, a warning when that
// failed, else the file handed to the desktop's program (open, when set, stands in for it) and, when no
// program takes it, where the file lies.
void exportSheetAndOpen(const std::function<QString()>& choose,
                        const std::function<bool(const std::function<void()>&)>& guard,
                        const std::function<ExportResult(const QString& path)>& write,
                        const std::function<bool(const QString& path)>& open);

}  // namespace lanze
