#pragma once

#include <QString>

namespace lanze {

class Database;

// Which whole set of data a store holds. A restore, an initialisation and a compaction put a new mark
// into the data they put in place (in the same transaction), so that a station signed in before can
// tell that what it read at sign-in (operators, settings, open carts) no longer stands, and ask its
// operator to sign in again. Stores and backups made before the mark existed have none.
class StoreGeneration {
  public:
    static inline const QString kTable = QStringLiteral("店铺数据代次");

    // The store's mark; empty when it has none. Throws DbError.
    static QString read(Database& db);
    // Puts a new mark in place, creating the table where it is missing; the caller holds the
    // transaction. Returns the new mark. Throws DbError.
    static QString renew(Database& db);

    // Marks put in place through a connection (renew records its own once it commits): the station
    // that restored or initialised the store is not asked to sign in again by its own change.
    static void madeHere(const Database& db, const QString& mark);
    static bool isMadeHere(const Database& db, const QString& mark);
};

}  // namespace lanze
