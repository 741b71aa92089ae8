#pragma once

#include <QString>

namespace lanze {

class Database;
struct ConnectionTarget;

// Makes new stores: the database with every table, the rows the program needs, the first operator, and
// in a store folder also moshi.ini and the ticket templates.
//
// A store folder is made whole or not at all: everything is built in a hidden staging folder inside the
// store folder, checked, and moved into place with db1.db last, so a store folder either has no db1.db
// or a complete store. One creation at a time per folder: a lock file inside it is held for the whole
// creation, so two first starts (or two `lanze-admin create`) on one new folder make one store.
class StoreCreator {
  public:
    static inline const QString kAdminUser = QStringLiteral("admin");
    static inline const QString kInitialPassword = QStringLiteral("123456");
    static inline const QString kInitialisationPassword = QStringLiteral("450618");

    // Creates the tables and rows in an empty database, in one transaction. Throws DbError, also when
    // the database already holds a store.
    static void createDatabase(Database& db, const QString& adminPassword = kInitialPassword);

    // Creates a store in a folder that does not exist yet or is empty. Throws DbError when the folder
    // holds a store or anything else (the files of a station that lost its moshi.ini, say), and when the
    // store made cannot be opened and checked.
    static void createFolder(const QString& dir, const QString& adminPassword = kInitialPassword);

    enum class FirstStart { Created, AlreadyThere };
    // For the program's first start: like createFolder, but a store that another program finished
    // making while this one waited for the lock is simply used.
    static FirstStart createFolderIfUnused(const QString& dir,
                                           const QString& adminPassword = kInitialPassword);

    // An empty buding.db, for upgrades delivered by hand beside the program's own table. Throws DbError.
    static void createPatchDatabase(const QString& path);

    // True when the folder does not exist or holds nothing (but what an interrupted creation left):
    // only then may a first start make a store there.
    static bool isUnusedFolder(const QString& dir);
    static bool holdsStore(Database& db);

    // The names creation uses inside the store folder; they count as empty.
    static inline const QString kLockFile = QStringLiteral(".lanze-create.lock");
    static inline const QString kStagingFolder = QStringLiteral(".lanze-creating");
};

}  // namespace lanze
