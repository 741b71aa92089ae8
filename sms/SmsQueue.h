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

// The queue and log of text messages (fasongneirong). A row waits while it is not sent, has no outcome
// the gateway reported (no "发送的号码存在错误" or "余额不足" in zt: such a row is never sent again), has
// tries left, and its time has come: fssj empty, or a moment that is now or past (a row whose second
// went by without a tick is still sent). A try claims the row (cishu + 1, xiaci = end of the try), so
// that two stations running the sender never send one message twice.
class SmsQueue {
  public:
    static constexpr int kMaxTries = 4;  // the first request and three more after unclear replies

    // The stored form of a moment in fssj and xiaci; parseTime also takes the unpadded form.
    static QString timeText(const QDateTime& moment);
    static std::optional<QDateTime> parseTime(const QString& text);

    // Every producer queues through here; sendAt empty sends as soon as possible.
    static void add(Database& db, const QString& text, const QString& numbers, const QString& name,
                    const QString& sendAt);
    // The first waiting row by zdid, or none. Throws DbError.
    static std::optional<QueuedMessage> nextDue(Database& db, const QDateTime& now);
    // Takes the row for one try until tryEnd: false when another station took it first.
    static bool claim(Database& db, const QueuedMessage& message, const QDateTime& tryEnd);
    // A recognised reply: zt, fssj = now, fasongwanbi for "发送成功".
    static void recordOutcome(Database& db, qint64 id, GatewayReply::Outcome outcome, const QDateTime& now);
    // No recognised reply: the note goes into zt and the row waits until nextTry (while tries are left).
    static void recordRetry(Database& db, qint64 id, const QString& note, const QDateTime& nextTry);

    static void removeRow(Database& db, qint64 id);
    static void removeAll(Database& db);
    static qint64 count(Database& db);
};

}  // namespace lanze
