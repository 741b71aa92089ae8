#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <optional>
#include <vector>

namespace lanze {

// Statements the server has already prepared on one connection, kept for the next Query with the same
// text. Without it every statement costs the server three round trips (prepare, execute, free); a saved
// order runs some forty statements, so on a network the preparing and freeing outweighs the work.
// A statement is lent to one Query at a time: two live queries with the same text hold two statements.
class StatementCache {
  public:
    // The idle statement prepared from this text, if one is kept; it leaves the cache.
    std::optional<QSqlQuery> take(const QString& sql);
    // Keeps an executed statement for reuse; its result is let go first.
    void give(const QString& sql, QSqlQuery&& statement);
    // Forgets every kept statement (the server frees them). After a change of the tables a kept
    // "select *" would no longer match, so schema changes empty the cache.
    void clear();
    // Whether a statement may change what kept statements mean: a table created, altered or dropped,
    // or another search path.
    static bool mayOutdate(const QString& sql);
    int size() const { return count_; }

  private:
    // Enough for every statement of the program's everyday work; the occasional query window's statements
    // beyond it start a new cache rather than growing it without end.
    static constexpr int kMaxKept = 400;

    QHash<QString, std::vector<QSqlQuery>> kept_;
    int count_ = 0;
};

}  // namespace lanze
