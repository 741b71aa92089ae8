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
            // Rows stay queued until the store names its gateway; the log window says so too.
            if (!warnedNoGateway_) {
                qWarning().noquote() << "text messages: an account is set up but no gateway address; "
                                        "messages stay queued";
                warnedNoGateway_ = true;
            }
            return;
        }
        warnedNoGateway_ = false;
        const QDateTime now = timing_.now();
        const std::optional<QueuedMessage> due = SmsQueue::nextDue(db_, now);
        if (!due) {
            return;
        }
        // The claim outlasts the try by far, so that a station whose clock runs ahead never takes it
        // for run out; one left by a station that ended mid-try is recorded as unclear, not sent again.
        const qint64 claimMs = qMax(qint64(SmsQueue::kClaimSeconds) * 1000, 2 * qint64(timing_.timeoutMs));
        if (!SmsQueue::claim(db_, *due, now.addMSecs(claimMs))) {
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
    GatewayReply::Outcome outcome = GatewayReply::Outcome::Unknown;
    QString note;
    // Whether the gateway may have the message: then it is never requested again.
    bool final = false;
    if (result.answered) {
        const QString page = GatewayReply::pageText(result.body);
        outcome = GatewayReply::recognise(page);
        if (outcome != GatewayReply::Outcome::Unknown) {
            note = GatewayReply::outcomeText(outcome);
        } else if (result.status >= 300 && result.status < 400) {
            // The gateway took the request and points elsewhere: what it did with it is unknown.
            note = kRedirected.arg(result.status);
            final = true;
        } else if (result.timedOut) {
            note = kNoAnswer;  // the answer began but never ended
            final = true;
        } else {
            note = GatewayReply::firstLine(page, GatewayRequest::hiddenForms(password_));
            if (note.isEmpty()) {
                note = kEmptyPage;
            }
        }
    } else {
        note = result.timedOut ? kNoAnswer : kNoConnection;
        // A request that never went out (refused, no such host) is simply tried again later.
        final = result.requestWritten;
    }
    password_.clear();
    const QDateTime now = timing_.now();
    try {
        bool ours = true;
        if (outcome != GatewayReply::Outcome::Unknown) {
            ours = SmsQueue::recordOutcome(db_, current_.id, current_.tries, outcome, now);
        } else if (final) {
            ours = SmsQueue::recordFailed(db_, current_.id, current_.tries, note, now);
        } else {
            const int wait = timing_.backoffSeconds * (1 << qBound(0, current_.tries - 1, 10));
            ours = SmsQueue::recordRetry(db_, current_.id, current_.tries, note, now.addSecs(wait));
        }
        if (!ours) {
            qWarning().noquote() << "text messages: row" << current_.id
                                 << "was taken over before its result came; the result is dropped";
        }
    } catch (const DbError& e) {
        qWarning().noquote() << "text messages:" << e.message();
    }
    emit tryEnded(current_.id, note);
}

}  // namespace lanze
