#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace lanze {

class Database;

// The numbers of the stock documents in 采购进货主表: two letters ("JH" in, "TH" out), the day
// "yyyyMMdd" and a running number of the day, "01" to "99". A day with more documents goes on with
// three digits ("100", "101", ...) and then four, so that a busy day never runs into the next day's
// numbers and every number stays unique.
class DocumentNumbers {
  public:
    static inline const QString kIn = QStringLiteral("JH");
    static inline const QString kOut = QStringLiteral("TH");
    static inline const QString kInType = QStringLiteral("进货");
    static inline const QString kOutType = QStringLiteral("退货");

    // The next number of the day for the prefix. A stock-in counts every document of the day, a stock-out
    // only the stock-outs. Throws DbError.
    static QString next(Database& db, const QString& prefix, const QDate& day);

    // The number without its prefix as 货单辅助编号, nothing when it does not fit the column (the
    // three-digit numbers of a busy day: the column is kept for the two-digit form).
    static std::optional<qint64> auxiliary(const QString& number);

    // The running number of the day a number carries, nothing when it is not one of that day.
    static std::optional<int> runningNumber(const QString& number, const QDate& day);
    static QString compose(const QString& prefix, const QDate& day, int running);
};

}  // namespace lanze
