/*
 * Builds the queries behind customer follow-up. The candidate and call-record searches append a
 * condition for each optional filter field, then bind the same fields under the same tests. record
 * writes a batch of calls in one transaction. The tracking list and its totals share one grouped
 * statement. candidates, search, orders and on return their Query without running it here.
 */
#include "customers/CustomerFollowUp.h"

#include "core/db/DayRange.h"
#include "core/db/Transaction.h"
#include "core/db/TypedContains.h"

namespace lanze {

Query ReturnVisits::candidates(Database& db, const CandidateFilter& filter) {
    // "where 1=1" lets every optional condition be appended with a leading " and", whichever ones
    // are present.
    QString sql = QStringLiteral("select id,手工编码,客户姓名,客户类型 from 客户资料 where 1=1");
    if (filter.level) {
        sql += QStringLiteral(" and 客户类型=:客户类型");
    }
    if (filter.name) {
        sql += QStringLiteral(" and 客户姓名 ") + db.dialect().caseInsensitiveLike() +
               QStringLiteral(" :客户姓名");
    }
    if (filter.manualCode) {
        sql += QStringLiteral(" and 手工编码=:手工编码");
    }
    sql += QStringLiteral(" order by id");
    Query q(db, sql);
    if (filter.level) {
        q.bindText(QStringLiteral("客户类型"), *filter.level);
    }
    if (filter.name) {
        // The name is wrapped in % on both ends for a contains match. Here any % or _ the operator
        // types still acts as a wildcard, whereas search goes through TypedContains.
        q.bindText(QStringLiteral("客户姓名"), QLatin1Char('%') + *filter.name + QLatin1Char('%'));
    }
    if (filter.manualCode) {
        q.bindText(QStringLiteral("手工编码"), *filter.manualCode);
    }
    return q;
}

void ReturnVisits::record(Database& db, const Outcome& outcome, const std::vector<Customer>& customers) {
    // An exec that throws inside the loop skips commit, so no row of the batch is committed.
    Transaction tx(db);
    Query insert(
        db, QStringLiteral("insert into 回访记录 (回访日期,回访时间,回访人员,成功失败,客户满意度,回访备注,"
                           "失败原因,客户编号,客户姓名) values (:回访日期,:回访时间,:回访人员,:成功失败,"
                           ":客户满意度,:回访备注,:失败原因,:客户编号,:客户姓名)"));
    // The one prepared insert is rebound for every customer, and only 客户编号 and 客户姓名 differ between
    // rows. The id is stored as text.
    for (const Customer& c : customers) {
        insert.bindDate(QStringLiteral("回访日期"), outcome.date)
            .bindText(QStringLiteral("回访时间"), outcome.time.toString(QStringLiteral("HH:mm:ss")))
            .bindText(QStringLiteral("回访人员"), outcome.visitor)
            .bindText(QStringLiteral("成功失败"), outcome.succeeded ? kSucceeded : kFailed)
            .bindText(QStringLiteral("客户满意度"), outcome.satisfaction)
            .bindText(QStringLiteral("回访备注"), outcome.remark)
            .bindText(QStringLiteral("失败原因"), outcome.failureReason)
            .bindText(QStringLiteral("客户编号"), QString::number(c.id))
            .bindText(QStringLiteral("客户姓名"), c.name)
            .exec();
    }
    tx.commit();
}

Query ReturnVisits::search(Database& db, const Filter& filter) {
    QString sql = QStringLiteral("select * from 回访记录 where 1=1");
    if (filter.days) {
        sql += DayRange::condition(QStringLiteral("回访日期"));
    }
    if (filter.visitor) {
        sql += QStringLiteral(" and 回访人员=:回访人员");
    }
    if (filter.customer) {
        sql += QStringLiteral(" and ") +
               TypedContains::condition(db.dialect(), QStringLiteral("客户姓名"), QStringLiteral("客户姓名"));
    }
    // 回访时间 is stored as HH:mm:ss text, so ordering it as text follows the clock within a day.
    sql += QStringLiteral(" order by 回访日期,回访时间");
    Query q(db, sql);
    if (filter.days) {
        DayRange::bind(q, *filter.days);
    }
    if (filter.visitor) {
        q.bindText(QStringLiteral("回访人员"), *filter.visitor);
    }
    if (filter.customer) {
        q.bindText(QStringLiteral("客户姓名"), TypedContains::pattern(*filter.customer));
    }
    return q;
}

namespace {

// One row per order of the customer: the lines of an order share its header columns and its amount.
QString trackingSql(bool byDays) {
    // Grouping by 单据编号 together with the header columns folds an order's lines into one row.
    // Because 折后金额 is a group column, it is taken once per order, while 提成 is summed over the
    // lines.
    return QStringLiteral(
               "select 客户编号,用户反馈,单据编号,购物日期,时间,客户姓名,区域,地址,电话,折后金额 as 应付货款,"
               "sum(提成) as 提成 from 产品销售开票 where 客户编号=:客户编号") +
           (byDays ? DayRange::condition(QStringLiteral("购物日期")) : QString()) +
           QStringLiteral(
               " group by 单据编号,购物日期,时间,客户姓名,区域,地址,电话,用户反馈,客户编号,折后金额");
}

void bindTracking(Query& q, qint64 customerId, const std::optional<std::pair<QDate, QDate>>& days) {
    // Bound as text, the way the order rows keep 客户编号.
    q.bindText(QStringLiteral("客户编号"), QString::number(customerId));
    if (days) {
        DayRange::bind(q, *days);
    }
}

}  // namespace

Query CustomerTracking::orders(Database& db, qint64 customerId, std::optional<std::pair<QDate, QDate>> days) {
    Query q(db, trackingSql(days.has_value()) + QStringLiteral(" order by 购物日期,单据编号"));
    bindTracking(q, customerId, days);
    return q;
}

CustomerTracking::Totals CustomerTracking::totals(Database& db, qint64 customerId,
                                                  std::optional<std::pair<QDate, QDate>> days) {
    // Counting and summing over the grouped statement as a subquery makes n the number of orders
    // rather than lines, and adds each order's 应付货款 once.
    Query q(db, QStringLiteral("select count(*) as n,sum(应付货款) as total from (") +
                    trackingSql(days.has_value()) + QStringLiteral(") orders"));
    bindTracking(q, customerId, days);
    Totals t;
    if (q.first()) {
        t.orders = int(q.integer(QStringLiteral("n")));
        // A sum over no orders is null, which becomes zero Money.
        t.total = q.isNull(QStringLiteral("total")) ? Money() : q.money(QStringLiteral("total"));
    }
    // The guard avoids dividing by zero. For example, 3 orders totalling 90 give an average of 30.
    if (t.orders > 0) {
        t.average = t.total / double(t.orders);
    }
    return t;
}

Query Birthdays::on(Database& db, const QDate& date) {
    // Matches the stored 生日月 and 生日日 columns, not the 生日 date, so the year plays no part. A
    // customer with either column null never matches.
    Query q(db, QStringLiteral("select * from 客户资料 where 生日月=:生日月 and 生日日=:生日日 order by id"));
    q.bindInteger(QStringLiteral("生日月"), date.month()).bindInteger(QStringLiteral("生日日"), date.day());
    return q;
}

}  // namespace lanze
