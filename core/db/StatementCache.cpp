/*
 * Keeps finished statements in lists keyed by their SQL text. take() lends one out and removes it,
 * give() returns it, and clear() drops them all, either at the cap or when a schema change
 * outdates them.
 */
#include "core/db/StatementCache.h"

namespace lanze {

std::optional<QSqlQuery> StatementCache::take(const QString& sql) {
    const auto it = kept_.find(sql);
    if (it == kept_.end() || it->empty()) {
        return std::nullopt;
    }
    QSqlQuery statement = std::move(it->back());
    it->pop_back();
    --count_;
    return statement;
}

void StatementCache::give(const QString& sql, QSqlQuery&& statement) {
    // Reaching the cap empties the whole cache rather than the oldest entry: the 401st give leaves
    // one kept.
    if (count_ >= kMaxKept) {
        clear();
    }
    statement.finish();
    kept_[sql].push_back(std::move(statement));
    ++count_;
}

bool StatementCache::mayOutdate(const QString& sql) {
    // Only the first word counts, so "create index" and "drop table" both qualify.
    const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    return head == QLatin1String("create") || head == QLatin1String("alter") ||
           head == QLatin1String("drop") || head == QLatin1String("set");
}

void StatementCache::clear() {
    kept_.clear();
    count_ = 0;
}

}  // namespace lanze
