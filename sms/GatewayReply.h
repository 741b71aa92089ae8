#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lanze {

// What the gateway's reply page says about one message.
class GatewayReply {
  public:
    enum class Outcome { Sent, BadNumber, NoCredit, Unknown };

    // The outcomes as the log shows them in zt.
    static inline const QString kSent = QStringLiteral("发送成功");
    static inline const QString kBadNumber = QStringLiteral("发送的号码存在错误");
    static inline const QString kNoCredit = QStringLiteral("余额不足");

    // The page as text: UTF-8 when it is valid UTF-8, the gateway's GB2312 (read as GBK) otherwise.
    static QString pageText(const QByteArray& body);
    static Outcome recognise(const QString& page);
    static QString outcomeText(Outcome outcome);  // empty for Unknown
    // The balance page of a valid account holds "余额查询".
    static bool balancePageValid(const QString& page);
    // The first line with any text of an unrecognised page, tags out, at most 100 characters, with
    // every occurrence of the hidden texts (the account password in the spellings a page may echo) and
    // every "password=" value masked first, so that a page echoing the request never brings the
    // password into the log.
    static QString firstLine(const QString& page, const QStringList& hidden);
};

}  // namespace lanze
