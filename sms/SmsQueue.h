#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/db/Database.h"
#include "sms/GatewayReply.h"

namespace lanze {

// One queued message as the sender hands it to the gateway.
struct QueuedMessage {
    qint64 id = 0;    // zdid
    QString numbers;  // shouji: one number or several separated by commas, one request
    QString text;     // neirong
    int tries = 0;    // cishu: requests made so far
};

// The queue and log of text messages (fasongneirong). A row waits while it is not sent, has no final
// outcome (no "发送的号码存在错误", "余额不足" or "发送结果不明" in zt: such a row is never sent again), has
// tries left, and its time has come: fssj empty, or a moment that is now or past (a row whose second
// went by without a tick is still sent). A try claims the row (cishu + 1, zt "发送中", xiaci = end of the
// claim), so that two stations running the sender never send one message twice; every result is written
// only while the claim is still the writer's own (cishu unchanged).
class SmsQueue {
  public:
    static constexpr int kMaxTries = 4;  // the first request and three more after unclear replies
    // Long enough that a try has ended on every station's clock well before the claim runs out.
    static constexpr int kClaimSeconds = 600;

    static inline const QString kSending = QStringLiteral("发送中");
    static inline const QString kOutcomeUnknown = QStringLiteral("发送结果不明");

    // The stored form of a moment in fssj and xiaci; parseTime also takes the unpadded form.
    static QString timeText(const QDateTime& moment);
    static std::optional<QDateTime> parseTime(const QString& text);

    // Every producer queues through here; sendAt empty sends as soon as possible.
    static void add(Database& db, const QString& text, const QString& numbers, const QString& name,
                    const QString& sendAt);
    // The first waiting row by zdid, or none. A row still "发送中" after its claim ran out belongs to a
    // try whose station ended before recording it: the gateway may have the message, so the row is
    // recorded as "发送结果不明" and never sent again. Throws DbError.
    static std::optional<QueuedMessage> nextDue(Database& db, const QDateTime& now);
    // Takes the row for one try until claimEnd: false when another station took it first.
    static bool claim(Database& db, const QueuedMessage& message, const QDateTime& claimEnd);
    // The results of the try that raised cishu to tries; false when that claim is no longer the
    // caller's, in which case nothing is written.
    // A recognised reply: zt, fssj = now, fasongwanbi for "发送成功".
    static bool recordOutcome(Database& db, qint64 id, int tries, GatewayReply::Outcome outcome,
                              const QDateTime& now);
    // No recognised reply: the note goes into zt and the row waits until nextTry (while tries are left).
    static bool recordRetry(Database& db, qint64 id, int tries, const QString& note,
                            const QDateTime& nextTry);
    // The request may have reached the gateway but no answer says what became of it: the note goes into
    // zt, fssj = now, and the row is never tried again.
    static bool recordFailed(Database& db, qint64 id, int tries, const QString& note, const QDateTime& now);

    static void removeRow(Database& db, qint64 id);
    static void removeAll(Database& db);
    static qint64 count(Database& db);
};

}  // namespace lanze
