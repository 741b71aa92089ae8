#pragma once

#include <QString>
#include <QStringList>

#include "core/db/Dialect.h"

namespace lanze {

class Database;

// Backup copies of the store in use and their checks. The embedded store is copied by the engine
// itself (a consistent picture even while other stations write), never as a file; the server's store
// is written by pg_dump in its own archive format. A finished backup is checked as a restore would
// check it before its name is given out, so a backup that could not be restored is never reported
// as made.
class StoreBackup {
  public:
    static inline const QString kEmbeddedSuffix = QStringLiteral(".db");
    static inline const QString kServerSuffix = QStringLiteral(".dump");

    // The file name a backup chosen as `chosen` gets: the engine's suffix is always appended (also to
    // a name that ends in it already), and a name that exists is never overwritten: "名 (2).db",
    // "名 (3).db", ... The free name is taken when the backup is moved into place.
    static QString suffixFor(Engine engine);

    // Writes a backup of db's store to `chosen` + suffix and returns the path written. Throws DbError
    // with the reason when the copy or its check fails; nothing is left under the chosen name then.
    static QString write(Database& db, const QString& chosen);

    // What is wrong with a backup file for this engine; empty when it can be restored: the file opens,
    // the engine finds no damage in it and it holds every table and column the program needs.
    static QStringList faults(const QString& file, Engine engine);

    // The server schema whose tables a server backup holds; empty when it cannot be read.
    static QString archiveSchema(const QString& file);

    // The order lines a store holds, as the operation log's entries count them.
    static qint64 orderLines(Database& db);

    // The newest backups in folder and its 自动备份 folder first ("*.db" and "*.dump"; the store's own
    // databases are none).
    static QStringList backupsIn(const QString& folder);
};

}  // namespace lanze
