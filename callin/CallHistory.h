#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/db/Query.h"

namespace lanze {

// The call history 来电历史记录表: one row for every window a ringing telephone opened, written when the
// window has looked its caller up and finished when the window closes. A window keeps the 编号 its row
// was given; two calls in the same second each finish their own row.
class CallHistory {
  public:
    static inline const QString kIncoming = QStringLiteral("打入");
    static inline const QString kClosedWithoutOrder = QStringLiteral("直接关闭");
    static inline const QString kNoCustomer = QStringLiteral("无");  // 客户编号 of an unknown caller

    struct Call {
        QString number;
        QDateTime time;
        QString customerName;
        QString customerId;  // the customer's id as text, kNoCustomer when the number matched none
        QString address;
        std::optional<int> line;  // the line of a recording box, counted from 0
    };
    // Writes the row ("直接关闭", "打入") and gives its 编号. Throws DbError.
    static qint64 record(Database& db, const Call& call);
    // What became of the call when its window closed. Throws DbError.
    static void finish(Database& db, qint64 id, const QString& result, const QString& recordingFile,
                       const QString& orderNumber);

    // The browser's rows, newest first: those of one day (every row of that day, numbers or not) and/or
    // those whose number holds the fragment (a search by number leaves out rows without one).
    struct Filter {
        std::optional<QDate> day;
        std::optional<QString> numberPart;
    };
    static Query statement(Database& db, const Filter& filter);
    static void remove(Database& db, qint64 id);

    static inline const QString kOutgoing = QStringLiteral("打出");
    // A handset lifted on a recording line with no call window for its number: an outgoing call, whose
    // number is not known until its digits have been dialled. Gives the row's 编号. Throws DbError.
    static qint64 recordOutgoing(Database& db, const QDateTime& time, const QString& recordingFile, int line);
    // At hang-up: the digits dialled on the line become the number of its outgoing row still without one.
    static void setDialledNumber(Database& db, int line, const QString& digits);
};

}  // namespace lanze
