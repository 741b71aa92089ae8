#include "membership/TopUpHistory.h"

namespace lanze {

Query TopUpHistory::statement(Database& db, const TopUpFilter& filter) {
    QString sql = QStringLiteral("select * from 充值记录 where 1=1");
    if (filter.days) {
        // Up to the start of the day after the end date, so that the whole end day counts.
        sql += QStringLiteral(" and 充值时间>=:sj1 and 充值时间<:sj2");
    }
    if (filter.name) {
        sql += QStringLiteral(" and 客户姓名 ") + db.dialect().caseInsensitiveLike() +
               QStringLiteral(" :客户姓名");
    }
    sql += QStringLiteral(" order by 充值时间");
    Query q(db, sql);
    if (filter.days) {
        q.bindDate(QStringLiteral("sj1"), filter.days->first);
        q.bindDate(QStringLiteral("sj2"), filter.days->second.addDays(1));
    }
    if (filter.name) {
        q.bindText(QStringLiteral("客户姓名"), QLatin1Char('%') + *filter.name + QLatin1Char('%'));
    }
    return q;
}

}  // namespace lanze
