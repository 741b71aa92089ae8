#pragma once

#include <QByteArray>
#include <QString>

#include "core/db/Database.h"

namespace lanze {

// The stored form of the gateway password: the password's bytes cut into 6-bit groups, each group the
// character of code group + 60 ("<" to "{"). Rows written by earlier versions of the program read back
// with the same rule, so the form must not change.
class PasswordCode {
  public:
    static constexpr int kMaxEncoded = 10000;
    // Most significant bit first; a last short group is filled with zero bits; no filler characters.
    static QString encode(const QByteArray& bytes);
    // Every character of code 60 or more gives its 6 bits, every complete 8 bits a byte; a character
    // below 60 is copied as it is and drops a partly assembled byte.
    static QByteArray decode(const QString& stored);

    // The password as typed <-> the stored text. The bytes are the shop's code page (GBK), as the
    // stored rows were always written.
    static QString encodePassword(const QString& password);
    static QString decodePassword(const QString& stored);
};

// The gateway account of 短信帐户 (the first row is the one used).
struct SmsAccount {
    QString user;
    QString password;  // as typed, never stored like this

    bool exists() const { return !user.isEmpty(); }

    // The first row, the password decoded; an empty account when the table is empty. Throws DbError.
    static SmsAccount read(Database& db);
    // Edits the first row, or creates it when the table is empty, in one transaction.
    static void write(Database& db, const SmsAccount& account);
    // Removes every account row: the sender then stops.
    static void remove(Database& db);
};

}  // namespace lanze
