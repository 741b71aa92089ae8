/*
 * Checks the text of the settlement windows' money boxes and turns it into Money. The text is
 * trimmed, then refused with its own message in *why if it is negative, cannot be parsed or has
 * more than two decimals. readDiscount reuses read under the label 打折 and adds its own range.
 */
#include "settlement/MoneyInput.h"

#include <QRegularExpression>
#include <cmath>

namespace lanze {

namespace {
// Digits with an optional point and at most two decimals; signs and letters are refused by the caller.
bool plainAmount(const QString& t) {
    // Accepts 12, 12., 12.5, 12.50 and .5; refuses 12.345 and a lone point.
    static const QRegularExpression re(QStringLiteral("^[0-9]+(\\.[0-9]{0,2})?$|^\\.[0-9]{1,2}$"));
    return re.match(t).hasMatch();
}
}  // namespace

std::optional<Money> MoneyInput::read(const QString& label, const QString& text, QString* why) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return Money();
    }
    // The checks run in this order, so a text that fails parsing gets the digits message before
    // the decimals rule is tried.
    if (t.startsWith(QLatin1Char('-'))) {
        *why = label + QStringLiteral("不能是负数：") + t;
        return std::nullopt;
    }
    const auto parsed = Money::parse(t);
    if (!parsed) {
        *why = label + QStringLiteral("必须是数字，不能含有字母或其他字符：") + t;
        return std::nullopt;
    }
    if (!plainAmount(t)) {
        *why = label + QStringLiteral("最多只能有两位小数：") + t;
        return std::nullopt;
    }
    return parsed;
}

QString MoneyInput::typedPattern() {
    return QStringLiteral("[0-9]*(\\.[0-9]{0,2})?");
}

std::optional<double> MoneyInput::readDiscount(const QString& text, QString* why) {
    const QString label = QStringLiteral("打折");
    const QString t = text.trimmed();
    // Unlike read, a blank discount is refused here, because read would turn blank into 0.
    if (t.isEmpty()) {
        *why = label + QStringLiteral("不能为空");
        return std::nullopt;
    }
    const auto m = read(label, t, why);
    if (!m) {
        return std::nullopt;
    }
    if (m->isZero() || *m > Money::fromYuan(10)) {
        *why = label + QStringLiteral("必须大于0且不超过10：") + t;
        return std::nullopt;
    }
    return m->toDouble();
}

}  // namespace lanze
