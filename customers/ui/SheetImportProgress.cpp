/*
 * Wraps CustomerImport::fromFile in the shared import progress dialog and hands its result back.
 */
#include "customers/ui/SheetImportProgress.h"

#include "core/ui/ImportProgress.h"

namespace lanze {

ImportResult SheetImportProgress::run(QWidget* parent, Database& db, const QString& path) {
    ImportResult result;
    ImportProgress::run(parent, kLabel, [&](const ImportProgress::Step& step) {
        // result keeps what fromFile returned, or a default ImportResult if the callback never
        // runs.
        result = CustomerImport::fromFile(db, path, step);
    });
    return result;
}

}  // namespace lanze
