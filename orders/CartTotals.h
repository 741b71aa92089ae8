#pragma once

#include <QString>
#include <vector>

#include "core/types/Money.h"
#include "orders/Cart.h"

namespace lanze {

class Database;

// The totals bar of an order window, read from the database after every change to the cart: one
// aggregate over the window's own lines (S), the discount selector d ("10" … "1", tenths of the full
// price) and the round-off R: total = d / 10 × S − R, shown by the station setting 计算精度.
struct CartTotals {
    QString refusal;  // a discount or round-off that is no number; nothing else is then set
    Money sum;        // S: sum of 应付货款
    qint64 quantity = 0;
    Money total;    // d / 10 × S − R, exact
    QString shown;  // the total as the bar shows it
    Money charged;  // the shown total as an amount: what the order stores as 折后金额 and charges

    bool ok() const { return refusal.isEmpty(); }

    static inline const QString kFullPrice = QStringLiteral("10");
    static inline const QString kRoundOffRefused = QStringLiteral("抹零必须是数字");

    // discountText: the selector's text, empty read as "10" (the window resets the selector to it).
    // roundOffText: empty or "-" count as 0. precision (StationOptions::totalPrecision): "角分" two decimals,
    // "角" one, "元" none (each rounding half away from zero); any other value keeps the exact amount. Throws
    // DbError.
    static CartTotals compute(Database& db, const QString& cartKey, const QString& discountText,
                              const QString& roundOffText, const QString& precision);
    // The same over any cart's lines (a modified order's scratch rows).
    static CartTotals compute(Database& db, const CartScope& scope, const QString& discountText,
                              const QString& roundOffText, const QString& precision);
    // The formatting step alone (the modification window totals its own table).
    static QString format(Money total, const QString& precision);

    // The order summary the clipboard gets: name/phone/address[item quantity份…]总计:total元/delivery
    // time/staff. The counter window leaves the last two out (withDelivery false).
    static QString summary(const QString& name, const QString& phone, const QString& address,
                           const std::vector<CartLine>& lines, const QString& shownTotal,
                           const QString& deliveryTime, const QString& staff, bool withDelivery = true);
    static inline const QString kCopied = QStringLiteral("复制成功");
};

}  // namespace lanze
