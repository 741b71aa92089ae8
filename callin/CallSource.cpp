#include "callin/CallSource.h"

#include "core/text/PhoneNumber.h"

namespace lanze {

QString CallSources::prepare(CallSource source, const QString& reported) {
    // A box reports the digits as dialled through the trunk: its 0 goes before the number is read, or a
    // landline behind it ("0" + "010...") would look like an international "00" number.
    if (source == CallSource::CallerIdBox || source == CallSource::RecordingBox) {
        QString digits = reported.trimmed();
        if (digits.startsWith(QLatin1Char('0'))) {
            digits.remove(0, 1);
        }
        return PhoneNumber::normalise(digits);
    }
    QString number = PhoneNumber::normalise(reported);
    if (source == CallSource::QuickOrderPhone && number.startsWith(QLatin1Char('0'))) {
        number.remove(0, 1);
    }
    return number;
}

QString CallSources::windowKey(const QString& number) {
    return (QStringLiteral("a") + number).toLower();
}

QString CallSources::manualCodeKey(const QString& code) {
    return (QStringLiteral("asg") + code).toLower();
}

QString CallSources::openingMode(CallSource source) {
    return source == CallSource::QuickOrderPhone ? QStringLiteral("快速开单") : QStringLiteral("来电开单");
}

}  // namespace lanze
