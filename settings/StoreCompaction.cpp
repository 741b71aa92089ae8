#include "settings/StoreCompaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "board/StoreChangeWatcher.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/store/StoreGeneration.h"
#include "settings/MaintenanceTools.h"
#include "settings/StoreBackup.h"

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
    // A name of its own for each run: two stations compacting at once, or a run cut short earlier,
    // never meet on one file.
    const QString dir = QFileInfo(live.target().sqliteFile).absolutePath();
    const QString compacted = QDir(dir).filePath(
        QStringLiteral(".lanze-compact-%1.db").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const auto removeCompacted = [&compacted] {
        for (const char* side : {"", "-wal", "-shm", "-journal"}) {
            QFile::remove(compacted + QLatin1String(side));
        }
    };
    try {
        maintenance::vacuumInto(live, compacted);
        const QStringList faults = StoreBackup::faults(compacted, Engine::SQLite);
        if (!faults.isEmpty()) {
            throw DbError(faults.join(QLatin1Char('\n')));
        }
        {
            auto source = Database::open(ConnectionTarget::fromSqliteFile(compacted));
            Transaction t(*source, Transaction::Lock::Write);
            const QString mark = StoreGeneration::renew(*source);
            t.commit();
            if (beforeReplacing) {
                beforeReplacing();
            }
            maintenance::copyPages(*source, live);
            StoreGeneration::madeHere(live, mark);
        }
        // The file shrinks once the log has been written back into it; a station reading just now
        // delays that to a later checkpoint, which changes nothing in the data.
        live.execute(QStringLiteral("pragma wal_checkpoint(truncate)"));
    } catch (...) {
        removeCompacted();
        throw;
    }
    removeCompacted();
}

}  // namespace lanze
