/*
 * Keeps one record per order and ticket kind for tickets that did not print. settle deletes the
 * records for every kind reported, re-inserts the failed ones and notifies the boards, all inside
 * one transaction. of lists an order's records sorted by kind.
 */
#include "orders/TicketFailures.h"

#include <algorithm>

#include "board/StoreChangeWatcher.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"

namespace lanze {

void TicketFailures::settle(Database& db, const QString& order, const std::vector<Failure>& failed,
                            const QStringList& printed) {
    Transaction t(db);
    int cleared = 0;
    auto clear = [&](const QString& kind) {
        Query q(db, QStringLiteral("delete from 未打印小票 where 单据编号=:单据编号 and 小票=:小票"));
        q.bindText(QStringLiteral("单据编号"), order).bindText(QStringLiteral("小票"), kind).exec();
        // A negative affected-row count is counted as none, so cleared only counts real deletions.
        cleared += std::max(q.rowsAffected(), 0);
    };
    for (const QString& kind : printed) {
        clear(kind);
    }
    for (const Failure& f : failed) {
        // Printed kinds are cleared first, so a kind listed both as printed and as failed ends up
        // recorded.
        clear(f.kind);
        Query(db, QStringLiteral("insert into 未打印小票 (单据编号,小票,原因,记录时间) values "
                                 "(:单据编号,:小票,:原因,:记录时间)"))
            .bindText(QStringLiteral("单据编号"), order)
            .bindText(QStringLiteral("小票"), f.kind)
            .bindText(QStringLiteral("原因"), f.reason)
            .bindText(QStringLiteral("记录时间"), f.at)
            .exec();
    }
    // The boards listen only when a mark comes or goes: a ticket that simply printed changes nothing.
    if (cleared > 0 || !failed.empty()) {
        // The notification is sent before commit, inside the same transaction.
        notifyOrdersChanged(db);
    }
    t.commit();
}

std::vector<TicketFailures::Failure> TicketFailures::of(Database& db, const QString& order) {
    Query q(db, QStringLiteral(
                    "select 小票,原因,记录时间 from 未打印小票 where 单据编号=:单据编号 order by 小票"));
    q.bindText(QStringLiteral("单据编号"), order);
    q.exec();
    std::vector<Failure> out;
    while (q.next()) {
        out.push_back({q.text(QStringLiteral("小票")), q.text(QStringLiteral("原因")),
                       q.text(QStringLiteral("记录时间"))});
    }
    return out;
}

}  // namespace lanze
