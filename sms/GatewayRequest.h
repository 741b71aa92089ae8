#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace lanze {

struct SmsAccount;

// A text in the gateway's code page (GB2312): what the gateway receives and which characters it could
// not have received, each of them sent as "?".
struct GatewayText {
    QByteArray bytes;
    QString replaced;  // each replaced character once, in the order of the text
};

class Gb2312 {
  public:
    static GatewayText encode(const QString& text);
    // The characters the gateway cannot take, each once; empty when the text goes through whole.
    static QString unheld(const QString& text) { return encode(text).replaced; }
};

// The gateway's two pages. Every value goes into the address percent-encoded in GB2312, so that a
// message holding "&", "=", "#" or "%" reaches the gateway as typed instead of changing the request.
class GatewayRequest {
  public:
    // The base address as a store keeps it: http or https, a host, no query; a trailing "/" is allowed.
    static bool validBase(const QString& base);
    // /?user=&password=&phonenumber=&text=&charset=gb2312
    static QUrl send(const QString& base, const SmsAccount& account, const QString& numbers,
                     const QString& text);
    // /ye.htm?user=&password=: holds "余额查询" when user and password are valid.
    static QUrl balance(const QString& base, const SmsAccount& account);
    // One value as it goes into the address: GB2312, percent-encoded.
    static QByteArray value(const QString& text);
    // The spellings a page echoing a request may show a password in, to be hidden from every note.
    static QStringList hiddenForms(const QString& password);
};

}  // namespace lanze
