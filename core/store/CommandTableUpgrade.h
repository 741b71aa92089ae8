#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace lanze {

class Database;

// Brings an installed store up to date from the command table: the one shipped inside the program, plus
// the rows of a buding.db delivered by hand into the store folder, if one is there. Every statement whose
// version lies above the store's recorded version and up to the table's highest version is run once,
// in stored order; a failing statement is skipped for good; the recorded version is raised at the end.
class CommandTableUpgrade {
  public:
    struct Result {
        qint64 currentVersion = 0;
        qint64 targetVersion = 0;
        int executed = 0;
        int failed = 0;  // rows that failed and rows refused without running
        bool commandTableEmpty = false;
        // Why a search index of the server could not be made (the store works, some searches are slower).
        QStringList fragmentIndexFailures;
    };

    // Versions are compared by the digits of their text with every "." removed; no digits count as 0.
    static qint64 versionNumber(const QString& text);

    // True when any statement of the row (statements are separated by ";" outside quotes, comments and
    // trigger or function bodies) would end, open or split the upgrade's transaction: commit, rollback,
    // abort, begin, start, end, savepoint, release, prepare transaction. Such a row is never run: it would
    // commit the rows before it without the raised version (so they ran again at the next start) and
    // give up the lock that keeps two stations from upgrading at once.
    static bool touchesTransaction(const QString& sql);

    using Rows = std::vector<std::pair<qint64, QString>>;  // version, statement; in stored order

    // The command table shipped with the program. Throws DbError when it cannot be read.
    static Rows shippedRows();
    // The highest version of the shipped table (0 when it is empty): a new store is made with the
    // program's whole schema and starts at this version, so the rows that bring older stores up to that
    // schema never run on it.
    static qint64 shippedVersion();
    // The rows of a buding.db. Throws DbError when it cannot be opened or its table cannot be read.
    static Rows fileRows(const QString& patchFile);

    // Runs the shipped rows, then those of patchFile when that file exists (a row it repeats is run once).
    // Throws DbError when neither can be read, or when an existing patch database cannot be read; the
    // recorded version is then unchanged.
    static Result run(Database& store, const QString& patchFile);
    static Result run(Database& store, const QString& patchFile, const Rows& shipped);
};

// The fixed statements run after every successful sign-in: they widen columns of old stores (nothing to
// do here, ours are wide already) and fill columns that older stores left empty. Errors reach the caller.
class SignInFixups {
  public:
    static void run(Database& store);
};

}  // namespace lanze
