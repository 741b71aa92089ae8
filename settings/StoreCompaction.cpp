#include "settings/StoreCompaction.h"

#include <QFileInfo>

#include "board/StoreChangeWatcher.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/store/StoreGeneration.h"
#include "settings/MaintenanceTools.h"

namespace lanze {

void StoreCompaction::run(Database& live, const std::function<void()>& beforeReplacing) {
    if (live.transactionDepth() > 0) {
        throw DbError(QStringLiteral("事务进行中，不能压缩数据库"));
    }
    if (!live.dialect().isSQLite()) {
        if (beforeReplacing) {
            beforeReplacing();
        }
        for (const TableDef& t : Schema::tables()) {
            live.execute(QStringLiteral("vacuum (analyze) %1").arg(t.name));
        }
        Transaction t(live);
        StoreGeneration::renew(live);
        notifyOrdersChanged(live);
        t.commit();
        return;
    }
    // The store is rewritten where it lies, in one write transaction that other stations wait behind:
    // an order another station saves meanwhile lands before or after it, never in a gap that a copy
    // taken first and put back later would overwrite. A process killed half-way leaves the store as it
    // was. The work goes through a connection of its own, so that statements still open on the
    // station's shared connection (a window's list, the change watcher) cannot make it fail.
    maintenance::removeStaleScratch(QFileInfo(live.target().sqliteFile).absolutePath());
    // The mark that asks other stations to sign in again is written first, on the station's own
    // connection: once the rewrite has committed, a statement still open there reads from before it,
    // and that connection could not start a write any more. The rewrite changes no data, so the order
    // of the two makes no difference to what the stations see.
    {
        Transaction t(live, Transaction::Lock::Write);
        StoreGeneration::renew(live);
        notifyOrdersChanged(live);
        t.commit();
    }
    {
        auto own = Database::open(live.target());
        if (beforeReplacing) {
            beforeReplacing();
        }
        own->execute(QStringLiteral("vacuum"));
        // The file shrinks once the log has been written back into it. Stations reading or writing
        // just now are not waited for (the checkpoint would hold the write lock meanwhile, and their
        // saves behind it): what they hold back is written back by a later checkpoint, which changes
        // nothing in the data.
        own->execute(QStringLiteral("pragma busy_timeout = 0"));
        own->execute(QStringLiteral("pragma wal_checkpoint(truncate)"));
    }
}

}  // namespace lanze
