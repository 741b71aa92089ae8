/*
 * Fills an OrderOpening from the clock: the discount period's rate at that moment, if one is in
 * force, and the meal period by the station's boundaries.
 */
#include "orders/OrderOpening.h"

#include "board/BusinessDay.h"
#include "orders/DiscountPeriods.h"

namespace lanze {

QString OrderOpening::captionSuffix() const {
    return inPeriod ? QStringLiteral("    优惠时段，优惠折扣：") + rateText(periodRate) : QString();
}

QString OrderOpening::discountText() const {
    return rateText(periodRate);
}

OrderOpening OrderOpening::at(Database& db, const QDateTime& now, const QString& noonBoundary,
                              const QString& nightBoundary, const QString& extensionHours) {
    OrderOpening o;
    // Without a period the rate stays 10, so discountText gives "10" and captionSuffix is empty.
    if (const auto rate = DiscountPeriods::rateAt(db, now.time())) {
        o.periodRate = *rate;
        o.inPeriod = true;
    }
    o.mealPeriod = BusinessDay::mealPeriodAt(now, noonBoundary, nightBoundary, extensionHours);
    return o;
}

}  // namespace lanze
