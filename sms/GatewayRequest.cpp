#include "sms/GatewayRequest.h"

#include <algorithm>

#include "core/text/Gbk.h"
#include "sms/SmsAccount.h"

namespace lanze {

namespace {

// GB2312 is the part of GBK whose two bytes both lie in A1..FE, the lead byte at most F7; rows AA..AF
// and F8..FE are the user-defined areas, which the gateway cannot know. GBK also filled a few gaps in
// the symbol rows (small roman numerals, vertical punctuation forms, four phonetic letters) that a
// GB2312 gateway does not hold.
bool inGb2312(const QByteArray& b) {
    if (b.size() != 2) {
        return false;
    }
    const quint8 lead = quint8(b[0]);
    const quint8 trail = quint8(b[1]);
    const bool gbkAddition = (lead == 0xA2 && trail <= 0xAA) ||
                             (lead == 0xA6 && trail >= 0xE0 && trail <= 0xF5) ||
                             (lead == 0xA8 && trail >= 0xBB && trail <= 0xC0);
    return lead >= 0xA1 && lead <= 0xF7 && !(lead >= 0xAA && lead <= 0xAF) && trail >= 0xA1 &&
           trail <= 0xFE && !gbkAddition;
}

QByteArray baseBytes(const QString& base) {
    QString b = base.trimmed();
    while (b.endsWith(QLatin1Char('/'))) {
        b.chop(1);
    }
    return QUrl(b).toEncoded();
}

}  // namespace

GatewayText Gb2312::encode(const QString& text) {
    GatewayText out;
    const QList<uint> points = text.toUcs4();
    for (const uint cp : points) {
        if (cp < 0x80) {
            out.bytes.append(char(cp));
            continue;
        }
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        const QByteArray b = (cp >= 0xE000 && cp <= 0xF8FF) ? QByteArray() : Gbk::encode(one);
        if (inGb2312(b) && Gbk::decode(b) == one) {
            out.bytes.append(b);
            continue;
        }
        out.bytes.append('?');
        if (!out.replaced.contains(one)) {
            out.replaced += one;
        }
    }
    return out;
}

bool GatewayRequest::validBase(const QString& base) {
    const QUrl url(base.trimmed(), QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

QUrl GatewayRequest::send(const QString& base, const SmsAccount& account, const QString& numbers,
                          const QString& text) {
    return QUrl::fromEncoded(baseBytes(base) + "/?user=" + value(account.user) +
                                 "&password=" + value(account.password) + "&phonenumber=" + value(numbers) +
                                 "&text=" + value(text) + "&charset=gb2312",
                             QUrl::StrictMode);
}

QByteArray GatewayRequest::value(const QString& text) {
    return Gb2312::encode(text).bytes.toPercentEncoding();
}

QStringList GatewayRequest::hiddenForms(const QString& password) {
    if (password.isEmpty()) {
        return {};
    }
    QStringList forms = {password};
    for (const QByteArray& encoded : {value(password), password.toUtf8().toPercentEncoding()}) {
        forms << QString::fromLatin1(encoded) << QString::fromLatin1(encoded).toLower();
        // A form that reads a blank as '+', as query strings often do.
        forms << QString::fromLatin1(encoded).replace(QStringLiteral("%20"), QStringLiteral("+"));
    }
    forms.removeDuplicates();
    // The longest first, so that no shorter form leaves part of a longer one behind.
    std::sort(forms.begin(), forms.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return forms;
}

QUrl GatewayRequest::balance(const QString& base, const SmsAccount& account) {
    return QUrl::fromEncoded(
        baseBytes(base) + "/ye.htm?user=" + value(account.user) + "&password=" + value(account.password),
        QUrl::StrictMode);
}

}  // namespace lanze
