/*
 * Keeps the single gateway account in 短信帐户. On write, PasswordCode turns the password into GBK
 * bytes and then six-bit characters, and on read it reverses both steps. Only the first row is
 * ever read back, and write changes or creates that row inside one transaction.
 */
#include "sms/SmsAccount.h"

#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/text/Gbk.h"

namespace lanze {

namespace {
constexpr int kOffset = 60;
}

QString PasswordCode::encode(const QByteArray& bytes) {
    QString out;
    quint32 bits = 0;
    int held = 0;
    // Example: byte 0x41 (01000001) gives group 010000 = 16, written as code 76 "L". Its two
    // remaining bits 01, padded to 010000, give a second "L", so "A" is stored as "LL".
    for (const char c : bytes) {
        bits = (bits << 8) | quint8(c);
        held += 8;
        while (held >= 6) {
            // Reaching kMaxEncoded characters returns at once. The rest of the bytes and the
            // padding group are dropped.
            if (out.size() >= kMaxEncoded) {
                return out;
            }
            held -= 6;
            out.append(QChar(((bits >> held) & 0x3F) + kOffset));
        }
        // Only the unconsumed bits are kept: at most 5 remain, plus 8 new ones, so bits never
        // holds more than 13.
        bits &= (1u << held) - 1;
    }
    if (held > 0 && out.size() < kMaxEncoded) {
        out.append(QChar(((bits << (6 - held)) & 0x3F) + kOffset));
    }
    return out;
}

QByteArray PasswordCode::decode(const QString& stored) {
    QByteArray out;
    quint32 bits = 0;
    int held = 0;
    for (const QChar ch : stored) {
        const int code = ch.unicode();
        // A code below 60 lies outside the six-bit alphabet. char(code) keeps its low 8 bits, and
        // any partial byte is discarded.
        if (code < kOffset) {
            out.append(char(code));
            bits = 0;
            held = 0;
            continue;
        }
        bits = (bits << 6) | quint32((code - kOffset) & 0x3F);
        held += 6;
        // Decoding "LL" gives 16 and 16, that is 12 bits. The top 8 give 0x41, and the last 4
        // padding bits never complete a byte.
        if (held >= 8) {
            held -= 8;
            out.append(char((bits >> held) & 0xFF));
            bits &= (1u << held) - 1;
        }
    }
    return out;
}

QString PasswordCode::encodePassword(const QString& password) {
    return encode(Gbk::encode(password));
}

QString PasswordCode::decodePassword(const QString& stored) {
    return Gbk::decode(decode(stored));
}

SmsAccount SmsAccount::read(Database& db) {
    Query q(db, QStringLiteral("select * from 短信帐户"));
    SmsAccount account;
    // An empty table leaves user empty, so exists() is false for the result.
    if (q.first()) {
        account.user = q.text(QStringLiteral("用户名")).trimmed();
        account.password = PasswordCode::decodePassword(q.text(QStringLiteral("密码")));
    }
    return account;
}

void SmsAccount::write(Database& db, const SmsAccount& account) {
    Transaction tx(db);
    Query count(db, QStringLiteral("select count(*) as n from 短信帐户"));
    count.first();
    // The count is read inside the transaction, so it decides between inserting the first row and
    // updating the rows present.
    const bool empty = count.integer(QStringLiteral("n")) == 0;
    // Only the first row is ever read: a table holding several keeps them all the same account.
    Query(db, empty ? QStringLiteral("insert into 短信帐户 (用户名,密码) values (:用户名,:密码)")
                    : QStringLiteral("update 短信帐户 set 用户名=:用户名,密码=:密码"))
        .bindText(QStringLiteral("用户名"), account.user)
        .bindText(QStringLiteral("密码"), PasswordCode::encodePassword(account.password))
        .exec();
    tx.commit();
}

void SmsAccount::remove(Database& db) {
    // No where clause: every row goes, and read then returns an empty account.
    Query::run(db, QStringLiteral("delete from 短信帐户"));
}

}  // namespace lanze
