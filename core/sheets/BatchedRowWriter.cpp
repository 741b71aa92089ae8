/*
 * Each write opens the batch transaction if none is open and runs the statement inside a
 * savepoint, so a refused row is undone alone. pending_ counts only accepted rows. commit moves
 * them into written_ and closes the transaction, which the next write reopens.
 */
#include "core/sheets/BatchedRowWriter.h"

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

namespace lanze {

QString BatchedRowWriter::write(Query& statement) {
    if (!open_) {
        db_.beginTransaction();
        open_ = true;
    }
    Query::run(db_, QStringLiteral("savepoint import_row"));
    QString refused;
    try {
        statement.exec();
        Query::run(db_, QStringLiteral("release savepoint import_row"));
        ++pending_;
    } catch (const DbError& e) {
        Query::run(db_, QStringLiteral("rollback to savepoint import_row"));
        Query::run(db_, QStringLiteral("release savepoint import_row"));
        refused = e.message();
    }
    // Refused rows never raise pending_, so with rowsPerCommit 100 a batch commits after 100
    // accepted rows, however many were refused between them.
    if (pending_ >= rowsPerCommit_) {
        commit();
    }
    return refused;
}

void BatchedRowWriter::commit() {
    if (open_) {
        db_.commitTransaction();
        open_ = false;
        written_ += pending_;
        pending_ = 0;
    }
}

void BatchedRowWriter::finish() {
    commit();
}

void BatchedRowWriter::abandon() {
    try {
        commit();
    } catch (const DbError&) {
        open_ = false;
        pending_ = 0;
        try {
            db_.rollbackTransaction();
        } catch (const DbError&) {
            // The store has gone away: nothing is left to take back.
        }
    }
}

}  // namespace lanze
