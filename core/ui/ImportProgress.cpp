/*
 * Runs the work synchronously under a local dialog. The step rescales and advances the dialog,
 * processes events so that a click on 取消 is seen, and answers whether to go on.
 */
#include "core/ui/ImportProgress.h"

#include <QApplication>
#include <QProgressDialog>

namespace lanze {

void ImportProgress::run(QWidget* parent, const QString& label,
                         const std::function<void(const Step&)>& work) {
    QProgressDialog dialog(label, QStringLiteral("取消"), 0, 1, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(300);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    work([&dialog](int done, int total) {
        // A total of 0 or less still gives a range of 0 to 1, and the maximum is set only when it
        // changes.
        if (dialog.maximum() != std::max(total, 1)) {
            dialog.setMaximum(std::max(total, 1));
        }
        dialog.setValue(done);
        QApplication::processEvents();
        return !dialog.wasCanceled();
    });
    dialog.close();
}

}  // namespace lanze
