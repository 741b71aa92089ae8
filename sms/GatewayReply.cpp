/*
 * Turns a gateway reply body into text and reads it: recognise looks for the fixed phrase of each
 * known outcome, outcomeText gives the text stored in zt for that outcome, and firstLine gives a
 * short, masked line for a page that matches none. The phrases are tested in the order Sent,
 * BadNumber, NoCredit, so a page holding more than one counts as the first that matches.
 */
#include "sms/GatewayReply.h"

#include <QRegularExpression>

#include "core/text/Gbk.h"

namespace lanze {

QString GatewayReply::pageText(const QByteArray& body) {
    return Gbk::decodeUtf8OrGbk(body);
}

GatewayReply::Outcome GatewayReply::recognise(const QString& page) {
    if (page.contains(QStringLiteral("您所发送的信息已经成功提交"))) {
        return Outcome::Sent;
    }
    if (page.contains(QStringLiteral("Invalid Parameter"))) {
        return Outcome::BadNumber;
    }
    if (page.contains(QStringLiteral("Message Quota Exceeded"))) {
        return Outcome::NoCredit;
    }
    return Outcome::Unknown;
}

QString GatewayReply::outcomeText(Outcome outcome) {
    switch (outcome) {
        case Outcome::Sent:
            return kSent;
        case Outcome::BadNumber:
            return kBadNumber;
        case Outcome::NoCredit:
            return kNoCredit;
        // Unknown has no log text of its own, so it falls through to the empty string.
        case Outcome::Unknown:
            break;
    }
    return QString();
}

bool GatewayReply::balancePageValid(const QString& page) {
    return page.contains(QStringLiteral("余额查询"));
}

QString GatewayReply::firstLine(const QString& page, const QStringList& hidden) {
    // Static, so each pattern is compiled once. It matches from any "<" to the next ">", with no
    // nesting.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // Group 1 keeps the "password=" prefix. The value is masked up to the next "&", whitespace,
    // "<" or quote, and "PASSWORD=" is caught too.
    static const QRegularExpression passwordValue(QStringLiteral("(password=)[^&\\s<\"']*"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // Tags out, then entities read, so that "&amp;" in an echoed password is matched as the "&" it
    // stands for.
    QString text = page;
    text.remove(tags);
    // "&amp;" goes last, so "&amp;lt;" ends as the literal "&lt;" and not as "<".
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    for (const QString& h : hidden) {
        if (!h.isEmpty()) {
            text.replace(h, QStringLiteral("***"));
        }
    }
    // This runs after the hidden forms, so it also catches a password= value in a spelling the
    // list does not hold.
    text.replace(passwordValue, QStringLiteral("\\1***"));
    QString line;
    // Splitting on CR or LF alone leaves an empty piece inside each CRLF, which the trimmed test
    // skips. simplified() then collapses the inner whitespace of the chosen line.
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        if (!l.trimmed().isEmpty()) {
            line = l.simplified();
            break;
        }
    }
    // This is empty when no line has text, and the sender then writes its own note instead.
    return line.left(100);
}

}  // namespace lanze
