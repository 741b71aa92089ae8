/*
 * Writes and reads the time stamps the settlement steps put on orders, and turns a work time and a
 * payment time into delivery minutes; the three functions share no state.
 */
#include "settlement/SettlementTime.h"

#include <cmath>

namespace lanze {

QString SettlementTime::stamp(const QDateTime& at, const QString& dateSeparator) {
    // Any separator other than "/" gives "-", so an empty or unknown setting still writes the
    // dashed form.
    const QString sep = dateSeparator == QStringLiteral("/") ? QStringLiteral("/") : QStringLiteral("-");
    return at.toString(QStringLiteral("yyyy%1MM%1dd hh:mm:ss").arg(sep));
}

std::optional<QDateTime> SettlementTime::parse(const QString& text) {
    QString t = text.trimmed();
    // Slashes become dashes first, so only dashed formats need trying; the first format that
    // yields a valid time is returned.
    t.replace(QLatin1Char('/'), QLatin1Char('-'));
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd hh:mm:ss"), QStringLiteral("yyyy-M-d h:m:s"),
          QStringLiteral("yyyy-MM-dd hh:mm"), QStringLiteral("yyyy-MM-ddThh:mm:ss")}) {
        const QDateTime d = QDateTime::fromString(t, format);
        if (d.isValid()) {
            return d;
        }
    }
    return std::nullopt;
}

QString SettlementTime::deliveryMinutes(const QDateTime& workTime, const QDateTime& paidAt) {
    // Halved and then rounded to one decimal: work 12:00:00 and payment 12:41:00 are 2460 seconds,
    // 41 minutes, halved to 20.5.
    const double minutes = double(workTime.secsTo(paidAt)) / 60.0 / 2.0;
    QString text = QString::number(std::round(minutes * 10.0) / 10.0, 'f', 1);
    if (text.endsWith(QStringLiteral(".0"))) {
        text.chop(2);
    }
    // A payment just before the work time rounds to "-0.0", which the chop leaves as "-0" and this
    // shows as "0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

}  // namespace lanze
