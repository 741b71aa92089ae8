#include "sms/SmsQueue.h"

#include "core/db/Dialect.h"
#include "core/db/Query.h"

namespace lanze {

QString SmsQueue::timeText(const QDateTime& moment) {
    return moment.toString(Dialect::dateTimeFormat());
}

std::optional<QDateTime> SmsQueue::parseTime(const QString& text) {
    const QString t = text.trimmed();
    for (const QString& format : {Dialect::dateTimeFormat(), QStringLiteral("yyyy-M-d H:mm:ss")}) {
        const QDateTime moment = QDateTime::fromString(t, format);
        if (moment.isValid()) {
            return moment;
        }
    }
    return std::nullopt;
}

void SmsQueue::add(Database& db, const QString& text, const QString& numbers, const QString& name,
                   const QString& sendAt) {
    Query(db, QStringLiteral("insert into fasongneirong (neirong,shouji,xingming,fssj,fasongwanbi,cishu) "
                             "values (:neirong,:shouji,:xingming,:fssj,:no,0)"))
        .bindText(QStringLiteral("neirong"), text)
        .bindText(QStringLiteral("shouji"), numbers)
        .bindText(QStringLiteral("xingming"), name)
        .bindText(QStringLiteral("fssj"), sendAt)
        .bindYesNo(QStringLiteral("no"), false)
        .exec();
}

std::optional<QueuedMessage> SmsQueue::nextDue(Database& db, const QDateTime& now) {
    Query q(db, QStringLiteral("select zdid,shouji,neirong,fssj,cishu from fasongneirong where "
                               "fasongwanbi=:no and coalesce(cishu,0)<:max and coalesce(zt,'') not in "
                               "(:bad,:quota) and (xiaci is null or xiaci<=:now) order by zdid"));
    q.bindYesNo(QStringLiteral("no"), false)
        .bindInteger(QStringLiteral("max"), kMaxTries)
        .bindText(QStringLiteral("bad"), GatewayReply::kBadNumber)
        .bindText(QStringLiteral("quota"), GatewayReply::kNoCredit)
        .bindText(QStringLiteral("now"), timeText(now))
        .exec();
    while (q.next()) {
        const QString at = q.text(QStringLiteral("fssj")).trimmed();
        if (!at.isEmpty()) {
            // A time that is no moment at all is never sent, as it never was.
            const std::optional<QDateTime> moment = parseTime(at);
            if (!moment || *moment > now) {
                continue;
            }
        }
        QueuedMessage m;
        m.id = q.integer(QStringLiteral("zdid"));
        m.numbers = q.text(QStringLiteral("shouji"));
        m.text = q.text(QStringLiteral("neirong"));
        m.tries = int(q.integer(QStringLiteral("cishu")));
        return m;
    }
    return std::nullopt;
}

bool SmsQueue::claim(Database& db, const QueuedMessage& message, const QDateTime& tryEnd) {
    Query q(db, QStringLiteral("update fasongneirong set cishu=:next,xiaci=:until where zdid=:zdid and "
                               "coalesce(cishu,0)=:seen and fasongwanbi=:no"));
    q.bindInteger(QStringLiteral("next"), message.tries + 1)
        .bindText(QStringLiteral("until"), timeText(tryEnd))
        .bindInteger(QStringLiteral("zdid"), message.id)
        .bindInteger(QStringLiteral("seen"), message.tries)
        .bindYesNo(QStringLiteral("no"), false)
        .exec();
    return q.rowsAffected() == 1;
}

void SmsQueue::recordOutcome(Database& db, qint64 id, GatewayReply::Outcome outcome, const QDateTime& now) {
    Query(db, QStringLiteral("update fasongneirong set zt=:zt,fssj=:fssj,fasongwanbi=:done,xiaci=null "
                             "where zdid=:zdid"))
        .bindText(QStringLiteral("zt"), GatewayReply::outcomeText(outcome))
        .bindText(QStringLiteral("fssj"), timeText(now))
        .bindYesNo(QStringLiteral("done"), outcome == GatewayReply::Outcome::Sent)
        .bindInteger(QStringLiteral("zdid"), id)
        .exec();
}

void SmsQueue::recordRetry(Database& db, qint64 id, const QString& note, const QDateTime& nextTry) {
    Query(db, QStringLiteral("update fasongneirong set zt=:zt,xiaci=:xiaci where zdid=:zdid"))
        .bindText(QStringLiteral("zt"), note)
        .bindText(QStringLiteral("xiaci"), timeText(nextTry))
        .bindInteger(QStringLiteral("zdid"), id)
        .exec();
}

void SmsQueue::removeRow(Database& db, qint64 id) {
    Query(db, QStringLiteral("delete from fasongneirong where zdid=:zdid"))
        .bindInteger(QStringLiteral("zdid"), id)
        .exec();
}

void SmsQueue::removeAll(Database& db) {
    Query::run(db, QStringLiteral("delete from fasongneirong"));
}

qint64 SmsQueue::count(Database& db) {
    Query q(db, QStringLiteral("select count(*) as n from fasongneirong"));
    q.first();
    return q.integer(QStringLiteral("n"));
}

}  // namespace lanze
