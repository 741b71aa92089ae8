#pragma once

#include <QStringList>

namespace lanze::test {

// Server addresses that cannot be parsed or reached. Every password holds the word "Xyzzy", which must
// never show in a message: bad port, closed port, mistyped scheme, missing database, spaces, "@" and
// "/" typed unencoded, percent-encoding good and bad.
inline QStringList badServerUris() {
    return {
        QStringLiteral("postgresql://u:secretXyzzy@127.0.0.1:abc/db"),
        QStringLiteral("postgresql://u:Xyzzy1@127.0.0.1:1/db"),
        QStringLiteral("postgres://u:pw%40Xyzzy%2F2@127.0.0.1:1/db?schema=s"),
        QStringLiteral("postgresql://u:Xyzzy@3@127.0.0.1:1/db"),
        QStringLiteral("postgresql://u:Xy/zzy4@127.0.0.1:1/db"),
        QStringLiteral("postgresql://u:Xyzzy 5@127.0.0.1:1/db"),
        QStringLiteral("postgresql://u:Xyzzy%zz6@127.0.0.1:1/db"),
        QStringLiteral("postgresql://u:Xyzzy7@127.0.0.1:1/"),
        QStringLiteral("postgresql:/u:Xyzzy8@127.0.0.1:1/db"),
        QStringLiteral("postgresq://u:Xyzzy9@127.0.0.1:1/db"),
        QStringLiteral("POSTGRESQL://u:Xyzzy10@[::1:1/db"),
        QStringLiteral("postgresql://u@127.0.0.1:abc/db?password=Xyzzy11"),
        QStringLiteral("postgresql//u:Xyzzy12@127.0.0.1/db"),
    };
}

// True when a text shows any piece of such a password.
inline bool showsPassword(const QString& text) {
    return text.contains(QStringLiteral("Xyzzy"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("zzy"), Qt::CaseInsensitive);
}

}  // namespace lanze::test
