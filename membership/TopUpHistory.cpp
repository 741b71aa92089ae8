/*
 * Builds the top-up log statement, oldest first. Each optional condition is appended after "where
 * 1=1" and has its parameter bound only when it was added.
 */
#include "membership/TopUpHistory.h"

#include "core/db/DayRange.h"

namespace lanze {

Query TopUpHistory::statement(Database& db, const TopUpFilter& filter) {
    QString sql = QStringLiteral("select * from 充值记录 where 1=1");
    if (filter.days) {
        sql += DayRange::condition(QStringLiteral("充值时间"));
    }
    if (filter.name) {
        sql += QStringLiteral(" and 客户姓名 ") + db.dialect().caseInsensitiveLike() +
               QStringLiteral(" :客户姓名");
    }
    sql += QStringLiteral(" order by 充值时间");
    Query q(db, sql);
    if (filter.days) {
        DayRange::bind(q, *filter.days);
    }
    if (filter.name) {
        // Wrapped in % so that any part of the name matches: "小" finds "王小明".
        q.bindText(QStringLiteral("客户姓名"), QLatin1Char('%') + *filter.name + QLatin1Char('%'));
    }
    return q;
}

}  // namespace lanze
