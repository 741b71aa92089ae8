/*
 * Holds the compose window's logic. It builds the customer search, appends a picked phone to the
 * numbers box, and queues one message through SmsQueue. queue reports either why it queued nothing
 * (a bad schedule time) or which characters the gateway will receive as "?".
 */
#include "sms/SmsCompose.h"

#include "core/db/TypedContains.h"
#include "sms/GatewayRequest.h"
#include "sms/SmsQueue.h"

namespace lanze {

Query SmsCompose::customers(Database& db, const QString& field, const QString& text) {
    const Dialect& d = db.dialect();
    // "where 1=1" lets every branch append " and …" the same way.
    QString sql = QStringLiteral("select * from 客户资料 where 1=1");
    QString bound;
    bool binds = true;
    // The code column is matched exactly. Name and address use TypedContains' condition and
    // pattern, all under the one parameter :t.
    if (field == kByCode) {
        sql += QStringLiteral(" and 手工编码=:t");
        bound = text;
    } else if (field == kByName) {
        sql += QStringLiteral(" and ") +
               TypedContains::condition(d, QStringLiteral("客户姓名"), QStringLiteral("t"));
        bound = TypedContains::pattern(text);
    } else if (field == kByAddress) {
        sql += QStringLiteral(" and ") +
               TypedContains::condition(d, QStringLiteral("联系地址"), QStringLiteral("t"));
        bound = TypedContains::pattern(text);
    } else {
        // An unknown selector adds no condition, so nothing is bound and every customer is listed.
        binds = false;
    }
    sql += QStringLiteral(" order by id");
    Query q(db, sql);
    if (binds) {
        q.bindText(QStringLiteral("t"), bound);
    }
    return q;
}

QString SmsCompose::withNumber(const QString& box, const QString& phone) {
    const QString p = phone.trimmed();
    // A blank phone leaves the box as it was. For example, box "139" with phone " 138 " gives
    // "139,138".
    if (p.isEmpty()) {
        return box;
    }
    return box.isEmpty() ? p : box + QLatin1Char(',') + p;
}

SmsCompose::Queued SmsCompose::queue(Database& db, const QString& numbers, const QString& text,
                                     const QString& label, bool scheduled, const QString& time) {
    Queued out;
    QString at;
    if (scheduled) {
        const std::optional<QDateTime> moment = SmsQueue::parseTime(time);
        // The refusal returns before any row is written.
        if (!moment) {
            out.refusal = kBadTime;
            return out;
        }
        at = SmsQueue::timeText(*moment);
    }
    SmsQueue::add(db, text, numbers, label, at);
    out.ok = true;
    // The text is queued unchanged. This only reports the characters the request will carry as
    // "?".
    out.replaced = Gb2312::unheld(text);
    return out;
}

}  // namespace lanze
