#pragma once

#include "core/db/Database.h"

namespace lanze {

// Rolls back unless commit() was reached: an exception anywhere in a multi-step change leaves the
// database as it was. A guard opened inside another joins it; the outermost one commits.
class Transaction {
  public:
    // Write: the transaction reads and then writes. The embedded engine then takes its write lock at the
    // start, waiting for it like any writer; a transaction that took it only at its first write could not
    // wait (another station may have written since it read) and would fail at once with "database is
    // locked". The server locks rows as they are written and needs nothing more.
    enum class Lock { Shared, Write, Exclusive };

    explicit Transaction(Database& db, Lock lock = Lock::Shared) : db_(db) {
        db_.beginTransaction(lock == Lock::Exclusive ||
                             (lock == Lock::Write && db.dialect().isSQLite() && db.transactionDepth() == 0));
    }
    ~Transaction() {
        if (!done_) {
            db_.rollbackTransaction();
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        done_ = true;
        db_.commitTransaction();
    }

  private:
    Database& db_;
    bool done_ = false;
};

}  // namespace lanze
