#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

#include "core/db/Query.h"
#include "core/grid/GridColumn.h"
#include "core/types/Money.h"

namespace lanze {

// Follow-up calls to customers: who may be called, the outcome of a batch of calls, and the search of
// the calls made.
class ReturnVisits {
  public:
    static inline const QString kDone = QStringLiteral("成批回访录入完毕");
    static inline const QString kSucceeded = QStringLiteral("成功");
    static inline const QString kFailed = QStringLiteral("失败");

    // The candidates' search; each condition only when given. Typed texts are bound, never pasted.
    struct CandidateFilter {
        std::optional<QString> level;       // 客户类型, exactly
        std::optional<QString> name;        // part of 客户姓名
        std::optional<QString> manualCode;  // 手工编码, exactly
    };
    static Query candidates(Database& db, const CandidateFilter& filter);

    struct Customer {
        qint64 id = 0;
        QString name;
    };
    // What every call of the batch records.
    struct Outcome {
        QDate date;
        QTime time;
        QString visitor;  // 用户 of 登陆
        bool succeeded = true;
        QString satisfaction;
        QString remark;
        QString failureReason;
    };
    // One 回访记录 row per customer, in the given order, all written or none. Throws DbError.
    static void record(Database& db, const Outcome& outcome, const std::vector<Customer>& customers);

    // The search of the calls made: by day range (inclusive), by visitor (exactly) and by visited
    // customer (part of the name as recorded with the call, '%' and '_' taken as typed).
    struct Filter {
        std::optional<std::pair<QDate, QDate>> days;
        std::optional<QString> visitor;
        std::optional<QString> customer;
    };
    static Query search(Database& db, const Filter& filter);
};

// A customer's orders, one row per order, with the total due and the average per order.
class CustomerTracking {
  public:
    // The whole history, or the orders of a day range (both ends inclusive).
    static Query orders(Database& db, qint64 customerId, std::optional<std::pair<QDate, QDate>> days);

    struct Totals {
        int orders = 0;
        Money total;    // sum of 应付货款 over the orders
        Money average;  // total / orders, 0 without orders
    };
    static Totals totals(Database& db, qint64 customerId, std::optional<std::pair<QDate, QDate>> days);
    // "12.5元": how the footers show an amount (the grids' "#.##元": two decimals at most, no trailing
    // zeros).
    static QString yuan(Money amount) { return ColumnFooter::formatSum(QStringLiteral("#.##元"), amount); }
};

// The members whose birthday (month and day) falls on a date.
class Birthdays {
  public:
    static Query on(Database& db, const QDate& date);
};

}  // namespace lanze
