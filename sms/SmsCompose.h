#pragma once

#include <QString>

#include "core/db/Database.h"
#include "core/db/Query.h"

namespace lanze {

// What the compose window does without widgets: the customer search, the numbers box and the queue row.
class SmsCompose {
  public:
    static inline const QString kByCode = QStringLiteral("手工编号");
    static inline const QString kByName = QStringLiteral("客户姓名");
    static inline const QString kByAddress = QStringLiteral("联系地址");

    // Every customer, or those the selector's field matches: the manual code exactly, the name or the
    // address holding the text as typed. Another selector word (or none) lists every customer.
    static Query customers(Database& db, const QString& field, const QString& text);
    // The numbers box after adding a customer's 联系电话: alone in an empty box, else after a ",".
    static QString withNumber(const QString& box, const QString& phone);

    struct Queued {
        bool ok = false;
        QString refusal;   // why nothing was queued
        QString replaced;  // characters the gateway cannot take, sent as "?"
    };
    static inline const QString kBadTime =
        QStringLiteral("定时发送的时间应写成“年-月-日 时:分:秒”，如 2026-12-13 18:30:00");
    // One queue row for all the numbers; scheduled: at the typed time, which must be a moment.
    static Queued queue(Database& db, const QString& numbers, const QString& text, const QString& label,
                        bool scheduled, const QString& time);
};

}  // namespace lanze
