#pragma once

#include <QString>

namespace lanze {

class Database;
class Query;

// Writes the rows of a long import one statement at a time, each inside its own savepoint, and commits
// every `rowsPerCommit` rows: a row the database refuses is taken back alone and reported, and an import
// that is cancelled or fails half-way keeps every batch committed before.
class BatchedRowWriter {
  public:
    BatchedRowWriter(Database& db, int rowsPerCommit) : db_(db), rowsPerCommit_(rowsPerCommit) {}
    BatchedRowWriter(const BatchedRowWriter&) = delete;
    BatchedRowWriter& operator=(const BatchedRowWriter&) = delete;

    // Executes the bound statement as one row. Gives the database's reason when it refused the row (the
    // import goes on), empty when written. Throws DbError when the store itself fails (a savepoint or a
    // commit): the import must stop and call abandon().
    QString write(Query& statement);
    // Commits the rows still pending. Throws DbError.
    void finish();
    // After a failure: keeps what can still be committed, else takes the open batch back. Never throws.
    void abandon();
    // Rows committed so far.
    int written() const { return written_; }

  private:
    void commit();

    Database& db_;
    int rowsPerCommit_;
    int pending_ = 0;
    int written_ = 0;
    bool open_ = false;
};

}  // namespace lanze
