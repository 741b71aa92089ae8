#include "customers/ui/SheetImportProgress.h"

#include <QApplication>
#include <QProgressDialog>

namespace lanze {

ImportResult SheetImportProgress::run(QWidget* parent, Database& db, const QString& path) {
    QProgressDialog dialog(kLabel, QStringLiteral("取消"), 0, 1, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(300);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    ImportResult result = CustomerImport::fromFile(db, path, [&dialog](int done, int total) {
        if (dialog.maximum() != total) {
            dialog.setMaximum(std::max(total, 1));
        }
        dialog.setValue(done);
        QApplication::processEvents();
        return !dialog.wasCanceled();
    });
    dialog.close();
    return result;
}

}  // namespace lanze
