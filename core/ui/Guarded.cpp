/*
 * Catches the two failures a command may throw. A changed row gives a warning and a reread when
 * reread is given, otherwise an error; any other DbError gives an error.
 */
#include "core/ui/Guarded.h"

#include "core/Messages.h"
#include "core/db/DbError.h"
#include "core/records/TableRows.h"

namespace lanze {

bool guarded(const std::function<void()>& command, const std::function<void()>& reread) {
    try {
        command();
        return true;
    } catch (const RowChangedElsewhere& e) {
        if (!reread) {
            Messages::current().error(e.message());
            return false;
        }
        Messages::current().warning(e.message());
        reread();
    } catch (const DbError& e) {
        Messages::current().error(e.message());
    }
    return false;
}

}  // namespace lanze
