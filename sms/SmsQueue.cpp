/*
 * Runs fasongneirong as a queue shared by several stations. add inserts a waiting row. nextDue
 * returns the first due row by zdid and marks expired claims unclear. claim takes a row with an
 * update conditioned on the cishu it read. Each record function then writes only where cishu still
 * equals that try's number, so a station that lost the row changes nothing and learns this from
 * rowsAffected.
 */
#include "sms/SmsQueue.h"

#include <utility>
#include <vector>

#include "core/db/Dialect.h"
#include "core/db/Query.h"

namespace lanze {

QString SmsQueue::timeText(const QDateTime& moment) {
    // nextDue compares these strings in SQL (fssj<=:now, xiaci<=:now), so that test holds only as
    // far as the text order of this format follows time.
    return moment.toString(Dialect::dateTimeFormat());
}

std::optional<QDateTime> SmsQueue::parseTime(const QString& text) {
    const QString t = text.trimmed();
    // The stored format is tried first, then the unpadded "yyyy-M-d H:mm:ss". Text valid in
    // neither gives nullopt.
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
    // A new row starts unsent with cishu 0. An empty sendAt goes in as an empty fssj, which
    // nextDue takes as due at once.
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
    // Rows scheduled for later are left to the database; only a time not in the stored padded form
    // (typed by hand, "2026-12-13 8:59:00") needs reading here to see whether it has come.
    Query q(db, QStringLiteral("select zdid,shouji,neirong,fssj,cishu,zt from fasongneirong where "
                               "fasongwanbi=:no and coalesce(cishu,0)<:max and coalesce(zt,'') not in "
                               "(:bad,:quota,:unclear) and (xiaci is null or xiaci<=:now) and "
                               "(fssj is null or trim(fssj)='' or fssj<=:now or "
                               "(length(fssj)<>:len and fssj like '____-%')) order by zdid"));
    // :bad, :quota and :unclear exclude rows with a final outcome. xiaci is both the retry time
    // and the claim end, so a row whose claim has run out passes the filter and is caught below as
    // "发送中". :len is the length of a stored moment: a fssj of any other length that begins like a
    // year is let through, whatever its text order, and parsed below.
    q.bindYesNo(QStringLiteral("no"), false)
        .bindInteger(QStringLiteral("max"), kMaxTries)
        .bindText(QStringLiteral("bad"), GatewayReply::kBadNumber)
        .bindText(QStringLiteral("quota"), GatewayReply::kNoCredit)
        .bindText(QStringLiteral("unclear"), kOutcomeUnknown)
        .bindText(QStringLiteral("now"), timeText(now))
        .bindInteger(QStringLiteral("len"), timeText(now).size())
        .exec();
    // Only expired claims met before the due row are collected. Any later ones are handled on a
    // following call.
    std::vector<std::pair<qint64, int>> abandoned;
    std::optional<QueuedMessage> due;
    while (q.next()) {
        const int tries = int(q.integer(QStringLiteral("cishu")));
        // Having passed xiaci<=:now, a row still "发送中" has a claim that ran out.
        if (q.text(QStringLiteral("zt")) == kSending) {
            abandoned.emplace_back(q.integer(QStringLiteral("zdid")), tries);
            continue;
        }
        const QString at = q.text(QStringLiteral("fssj")).trimmed();
        // An empty fssj is due at once. Otherwise the time is parsed, because the SQL also lets
        // through unpadded times that may still lie ahead.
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
        m.tries = tries;
        due = m;
        break;
    }
    // The update matches the zt and cishu read above, so a row whose station recorded a result in
    // the meantime is left alone.
    for (const auto& [id, tries] : abandoned) {
        // cishu stays: should the try's own station still record a real answer, that one wins.
        Query(db, QStringLiteral("update fasongneirong set zt=:unclear,fssj=:now,xiaci=null where "
                                 "zdid=:zdid and zt=:sending and coalesce(cishu,0)=:tries"))
            .bindText(QStringLiteral("unclear"), kOutcomeUnknown)
            .bindText(QStringLiteral("now"), timeText(now))
            .bindInteger(QStringLiteral("zdid"), id)
            .bindText(QStringLiteral("sending"), kSending)
            .bindInteger(QStringLiteral("tries"), tries)
            .exec();
    }
    return due;
}

bool SmsQueue::claim(Database& db, const QueuedMessage& message, const QDateTime& claimEnd) {
    // The row is taken only if cishu is still the value nextDue read and the row is unsent and
    // neither "发送中" nor unclear. Of two stations racing, the second finds cishu already raised and
    // changes no row.
    Query q(db, QStringLiteral("update fasongneirong set cishu=:next,zt=:sending,xiaci=:until where "
                               "zdid=:zdid and coalesce(cishu,0)=:seen and fasongwanbi=:no and "
                               "coalesce(zt,'') not in (:sending,:unclear)"));
    // Example: with tries 1 read, cishu becomes 2, and that try's results are then written with
    // tries 2.
    q.bindInteger(QStringLiteral("next"), message.tries + 1)
        .bindText(QStringLiteral("sending"), kSending)
        .bindText(QStringLiteral("until"), timeText(claimEnd))
        .bindInteger(QStringLiteral("zdid"), message.id)
        .bindInteger(QStringLiteral("seen"), message.tries)
        .bindYesNo(QStringLiteral("no"), false)
        .bindText(QStringLiteral("unclear"), kOutcomeUnknown)
        .exec();
    // The row went unchanged: it was taken or finished elsewhere, or deleted.
    return q.rowsAffected() == 1;
}

bool SmsQueue::recordOutcome(Database& db, qint64 id, int tries, GatewayReply::Outcome outcome,
                             const QDateTime& now) {
    // fasongwanbi becomes true only for Sent. A BadNumber or NoCredit row stays unsent, but its zt
    // keeps nextDue from taking it again.
    Query q(db, QStringLiteral("update fasongneirong set zt=:zt,fssj=:fssj,fasongwanbi=:done,xiaci=null "
                               "where zdid=:zdid and cishu=:tries"));
    q.bindText(QStringLiteral("zt"), GatewayReply::outcomeText(outcome))
        .bindText(QStringLiteral("fssj"), timeText(now))
        .bindYesNo(QStringLiteral("done"), outcome == GatewayReply::Outcome::Sent)
        .bindInteger(QStringLiteral("zdid"), id)
        .bindInteger(QStringLiteral("tries"), tries)
        .exec();
    return q.rowsAffected() == 1;
}

bool SmsQueue::recordRetry(Database& db, qint64 id, int tries, const QString& note,
                           const QDateTime& nextTry) {
    // cishu and fssj stay as they are. zt changes from "发送中" to the note, and xiaci changes from
    // the claim end to the retry time. Once cishu has reached kMaxTries, nextDue passes the row
    // over for good.
    Query q(db,
            QStringLiteral("update fasongneirong set zt=:zt,xiaci=:xiaci where zdid=:zdid and cishu=:tries"));
    q.bindText(QStringLiteral("zt"), note)
        .bindText(QStringLiteral("xiaci"), timeText(nextTry))
        .bindInteger(QStringLiteral("zdid"), id)
        .bindInteger(QStringLiteral("tries"), tries)
        .exec();
    return q.rowsAffected() == 1;
}

bool SmsQueue::recordFailed(Database& db, qint64 id, int tries, const QString& note, const QDateTime& now) {
    // Raising cishu to kMaxTries takes the row out of nextDue's cishu<:max test without marking it
    // sent.
    Query q(db, QStringLiteral("update fasongneirong set zt=:zt,fssj=:fssj,cishu=:max,xiaci=null where "
                               "zdid=:zdid and cishu=:tries"));
    q.bindText(QStringLiteral("zt"), note)
        .bindText(QStringLiteral("fssj"), timeText(now))
        .bindInteger(QStringLiteral("max"), kMaxTries)
        .bindInteger(QStringLiteral("zdid"), id)
        .bindInteger(QStringLiteral("tries"), tries)
        .exec();
    return q.rowsAffected() == 1;
}

void SmsQueue::removeRow(Database& db, qint64 id) {
    // The row is deleted whatever its claim. A try still running on it then finds no row, and its
    // record call returns false.
    Query(db, QStringLiteral("delete from fasongneirong where zdid=:zdid"))
        .bindInteger(QStringLiteral("zdid"), id)
        .exec();
}

void SmsQueue::removeAll(Database& db) {
    Query::run(db, QStringLiteral("delete from fasongneirong"));
}

qint64 SmsQueue::count(Database& db) {
    // All rows are counted, sent and failed ones included, not only those waiting.
    Query q(db, QStringLiteral("select count(*) as n from fasongneirong"));
    q.first();
    return q.integer(QStringLiteral("n"));
}

}  // namespace lanze
