/*
 * Totals an order window's cart. compute() checks the discount rate and round-off text, sums 应付货款
 * and 数量 over the cart's lines with one aggregate query, and applies total = S × d / 10 − R
 * exactly in money units. format() then rounds that total to the station's precision, and the
 * charged amount is read back from that text. summary() builds the clipboard text from the
 * customer's fields, the lines and the shown total.
 */
#include "orders/CartTotals.h"

#include "core/db/Query.h"
#include "core/types/NumberInput.h"

namespace lanze {

namespace {
// S × d / 10 in whole ten-thousandths, rounded half away from zero: a rate such as 9.5 goes through no
// binary fraction on its way.
Money discounted(Money sum, Money rate) {
    // The product of two 64-bit unit counts can pass the 64-bit range, so it is formed in 128 bits
    // and only the quotient comes back to 64 bits.
    const __int128 product = static_cast<__int128>(sum.units()) * rate.units();
    const __int128 divisor = static_cast<__int128>(10) * Money::kScale;
    const __int128 half = divisor / 2;
    // Rounding is symmetric around zero. In ten-thousandths, S = 12.34 is 123400 and d = 9.5 is
    // 95000. The product 11723000000 plus half (50000), divided by 100000, gives 117230, which is
    // 11.7230.
    const __int128 q = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    return Money::fromUnits(static_cast<std::int64_t>(q));
}
}  // namespace

CartTotals CartTotals::compute(Database& db, const QString& cartKey, const QString& discountText,
                               const QString& roundOffText, const QString& precision) {
    // The sales cart is the scope keyed by this window's cart key; both overloads share the logic
    // below.
    return compute(db, CartScope::sales(cartKey), discountText, roundOffText, precision);
}

CartTotals CartTotals::compute(Database& db, const CartScope& scope, const QString& discountText,
                               const QString& roundOffText, const QString& precision) {
    CartTotals t;
    // The trimmed text is what gets parsed, so " 9.5 " reads as 9.5.
    const QString d = discountText.trimmed().isEmpty() ? kFullPrice : discountText.trimmed();
    // One reading of the rate, in exact money, serves both the check and the total: a second parser
    // could accept text ("1e1") the first refused, or the other way round.
    const std::optional<Money> rate = Money::parse(d);
    // Both bounds are included: "0" gives a total of −R, and "10" leaves S unchanged.
    if (!rate || *rate < Money() || *rate > Money::fromYuan(10)) {
        t.refusal = NumberInput::kRateRefused;
        return t;
    }
    Money roundOff;
    const QString r = roundOffText.trimmed();
    // A lone "-", as left while typing a negative figure, counts as no round-off, the same as an
    // empty box.
    if (!r.isEmpty() && r != QStringLiteral("-")) {
        const auto parsed = Money::parse(r);
        if (!parsed) {
            t.refusal = kRoundOffRefused;
            return t;
        }
        roundOff = *parsed;
    }

    // The scope supplies both the table and its key condition, so the same aggregate totals sales
    // carts and modification scratch rows.
    Query q(db, QStringLiteral("select sum(应付货款) as cc, sum(数量) as sl from %1 where %2")
                    .arg(scope.table, scope.where()));
    scope.bindKey(q);
    // An aggregate without group by yields exactly one row, so first() lands on it even for an
    // empty cart.
    q.first();
    t.sum = q.money(QStringLiteral("cc"));
    t.quantity = q.integer(QStringLiteral("sl"));
    t.total = discounted(t.sum, *rate) - roundOff;
    t.shown = format(t.total, precision);
    // Charging the parsed display text makes the stored and charged amount equal the figure the
    // operator saw. If the text does not parse back, the exact total is charged instead.
    t.charged = Money::parse(t.shown).value_or(t.total);
    return t;
}

QString CartTotals::format(Money total, const QString& precision) {
    // Under "角分", 11.725 shows as "11.73"; under "元", 11.5 shows as "12".
    if (precision == QStringLiteral("角分")) {
        return total.toString(2);
    }
    if (precision == QStringLiteral("角")) {
        return total.toString(1);
    }
    if (precision == QStringLiteral("元")) {
        return total.toString(0);
    }
    return total.toPlainString();
}

// For example, a call with withDelivery false gives "A/123/B[饭2份汤1份]总计:30元"; each line adds its
// name, quantity and "份" with no separator between lines.
QString CartTotals::summary(const QString& name, const QString& phone, const QString& address,
                            const std::vector<CartLine>& lines, const QString& shownTotal,
                            const QString& deliveryTime, const QString& staff, bool withDelivery) {
    QString text = name + QLatin1Char('/') + phone + QLatin1Char('/') + address + QLatin1Char('[');
    for (const CartLine& l : lines) {
        text += l.name + QString::number(l.quantity) + QStringLiteral("份");
    }
    text += QStringLiteral("]总计:") + shownTotal + QStringLiteral("元");
    if (withDelivery) {
        text += QLatin1Char('/') + deliveryTime + QLatin1Char('/') + staff;
    }
    return text;
}

}  // namespace lanze
