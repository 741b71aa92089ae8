#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/db/ConnectionTarget.h"
#include "core/db/Dialect.h"

namespace lanze {

class StatementCache;

// The one connection of a running program to its store database. Closing happens in the destructor.
class Database {
  public:
    enum class OpenMode {
        MustExist,  // a missing SQLite file is an error, never a silent new empty database
        Create      // a new store is being made: the SQLite file may be created
    };

    // Throws DbError with the engine's reason when the database cannot be opened.
    static std::unique_ptr<Database> open(const ConnectionTarget& target,
                                          OpenMode mode = OpenMode::MustExist);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const Dialect& dialect() const { return dialect_; }
    const ConnectionTarget& target() const { return target_; }
    QSqlDatabase handle() const;

    // Runs one statement without parameters (DDL, pragmas). Throws DbError.
    void execute(const QString& sql);
    // The server's prepared statements kept for reuse on this connection; none on the embedded engine,
    // where preparing costs no round trip.
    StatementCache* statementCache() const { return statementCache_.get(); }

    // Transaction bookkeeping used by Transaction; nested guards join the outermost one. An exclusive
    // transaction also keeps every other station's exclusive transaction waiting until it ends (used
    // where two stations must not do the same work at once, such as the upgrade at start).
    void beginTransaction(bool exclusive = false);
    void commitTransaction();
    void rollbackTransaction();
    int transactionDepth() const { return transactionDepth_; }
    // Inside a transaction: waits until no other station's transaction is doing the same work, and keeps
    // it to this one until the transaction ends (numbering orders, say), while every other transaction
    // goes on. The server takes a transaction advisory lock named after the work and the store; the
    // embedded engine needs nothing, as long as the transaction took the file's write lock at its start
    // (Transaction::Lock::Write or Exclusive). work is a fixed word of the program. Throws DbError.
    void takeTurn(const QString& work);
    // Runs action once the outermost transaction has committed, or at once when none is open; a
    // rollback (or a failed commit) drops it. What a change announces to the rest of the program goes
    // here, so that a change that was undone announces nothing. The action must not throw.
    void afterCommit(std::function<void()> action);

  private:
    Database(const ConnectionTarget& target, QString connectionName);
    void configureSqlite();

    ConnectionTarget target_;
    Dialect dialect_;
    QString connectionName_;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
    std::vector<std::function<void()>> afterCommit_;
    std::unique_ptr<StatementCache> statementCache_;
};

}  // namespace lanze
