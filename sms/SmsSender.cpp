#include "sms/SmsSender.h"

#include <QtDebug>

#include "core/db/DbError.h"
#include "settings/StoreSettings.h"
#include "sms/GatewayRequest.h"
#include "sms/SmsAccount.h"

namespace lanze {

SmsSender::SmsSender(Database& db, QObject* parent) : QObject(parent), db_(db) {
    connect(&get_, &GatewayGet::finished, this, &SmsSender::finish);
}

void SmsSender::tick() {
    if (busy()) {
        return;
    }
    try {
        const SmsAccount account = SmsAccount::read(db_);
        if (!account.exists()) {
            emit stopWanted();
            return;
        }
        const QString base = StoreSettings::read(db_).smsGateway;
        if (!GatewayRequest::validBase(base)) {
            return;  // rows stay queued until the store names its gateway
        }
        const QDateTime now = timing_.now();
        const std::optional<QueuedMessage> due = SmsQueue::nextDue(db_, now);
        if (!due) {
            return;
        }
        // The claim lasts the try and a margin; a station that dies meanwhile leaves a row that is
        // tried again once the claim runs out.
        const QDateTime tryEnd = now.addMSecs(qint64(timing_.timeoutMs) + 30000);
        if (!SmsQueue::claim(db_, *due, tryEnd)) {
            return;
        }
        current_ = *due;
        current_.tries += 1;
        password_ = account.password;
        get_.start(GatewayRequest::send(base, account, due->numbers, due->text), timing_.timeoutMs);
    } catch (const DbError& e) {
        qWarning().noquote() << "text messages:" << e.message();
    }
}

void SmsSender::finish(const GatewayGet::Result& result) {
    QString note = result.timedOut ? kNoAnswer : result.answered ? QString() : kNoConnection;
    GatewayReply::Outcome outcome = GatewayReply::Outcome::Unknown;
    if (note.isEmpty()) {
        const QString page = GatewayReply::pageText(result.body);
        outcome = GatewayReply::recognise(page);
        if (outcome == GatewayReply::Outcome::Unknown) {
            note = GatewayReply::firstLine(
                page, {password_, QString::fromLatin1(Gb2312::encode(password_).bytes.toPercentEncoding())});
            if (note.isEmpty()) {
                note = kEmptyPage;
            }
        } else {
            note = GatewayReply::outcomeText(outcome);
        }
    }
    password_.clear();
    const QDateTime now = timing_.now();
    try {
        if (outcome != GatewayReply::Outcome::Unknown) {
            SmsQueue::recordOutcome(db_, current_.id, outcome, now);
        } else {
            const int wait = timing_.backoffSeconds * (1 << qBound(0, current_.tries - 1, 10));
            SmsQueue::recordRetry(db_, current_.id, note, now.addSecs(wait));
        }
    } catch (const DbError& e) {
        qWarning().noquote() << "text messages:" << e.message();
    }
    emit tryEnded(current_.id, note);
}

}  // namespace lanze
