#include "core/text/PhoneNumber.h"

#include <QRegularExpression>

namespace lanze {

namespace {
const QString kCountry = QStringLiteral("86");
}

bool PhoneNumber::isMobile(const QString& number) {
    static const QRegularExpression mobile(QStringLiteral("^1[3-9][0-9]{9}$"));
    return mobile.match(number).hasMatch();
}

QString PhoneNumber::normalise(const QString& typed) {
    // NFKC turns full-width digits, '+', '-' and brackets of a Chinese input method into plain ones.
    const QString plain = typed.normalized(QString::NormalizationForm_KC);
    QString number;
    number.reserve(plain.size());
    for (const QChar c : plain) {
        if (c.isSpace() || kSeparators.contains(c)) {
            continue;
        }
        number += c;
    }
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9]+$"));
    if (!phone.match(number).hasMatch()) {
        return QString();
    }

    QString national;
    bool international = false;
    if (number.startsWith(QLatin1Char('+'))) {
        international = true;
        national = number.mid(1);
    } else if (number.startsWith(QStringLiteral("00"))) {
        international = true;
        national = number.mid(2);
    }
    if (international) {
        if (national.isEmpty()) {
            return QString();
        }
        if (!national.startsWith(kCountry)) {
            return QLatin1Char('+') + national;  // another country's number stays whole
        }
        national = national.mid(kCountry.size());
        if (national.isEmpty()) {
            return QString();
        }
        if (isMobile(national) || national.startsWith(QLatin1Char('0'))) {
            return national;
        }
        return QLatin1Char('0') + national;  // the area code of a landline dialled from home
    }
    // "86" in front of a mobile number, as some caller-ID devices report it.
    if (number.size() == 13 && number.startsWith(kCountry) && isMobile(number.mid(2))) {
        return number.mid(2);
    }
    return number;
}

QString PhoneNumber::typedPattern() {
    return QStringLiteral("[0-9+\\-() ]{0,%1}").arg(kMaxTyped);
}

}  // namespace lanze
