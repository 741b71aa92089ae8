#pragma once

#include <QDateTime>
#include <QString>

namespace lanze {

class Database;

// What an order window takes when it is shown: the discount period in force and the meal period its
// lines are stored under (上下午).
struct OrderOpening {
    double periodRate = 10;  // the discount period's rate, 10 (full price) outside every period
    bool inPeriod = false;
    QString mealPeriod;  // "午餐", "晚餐" or "夜宵"

    // The caption's suffix during a discount period: "    优惠时段，优惠折扣：" + rate; empty otherwise.
    QString captionSuffix() const;
    // The discount selector's text on show.
    QString discountText() const;

    // noonBoundary, nightBoundary, extensionHours: the station settings 早中午分界线, 上下午分界线 and
    // 营业延长时间 (StationOptions::dayPartBoundaries). Throws DbError.
    static OrderOpening at(Database& db, const QDateTime& now, const QString& noonBoundary,
                           const QString& nightBoundary, const QString& extensionHours);
    static QString rateText(double rate) { return QString::number(rate); }
};

}  // namespace lanze
