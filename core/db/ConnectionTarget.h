#pragma once

#include <QString>

#include "core/db/Dialect.h"

namespace lanze {

// Where a store's database lives: a SQLite file, or a database on a PostgreSQL server given as
// "postgresql://user:password@host:port/dbname". A "schema=NAME" query item selects a schema inside
// that database (several stores on one server database, and the tests' throw-away stores).
struct ConnectionTarget {
    Engine engine = Engine::SQLite;
    QString sqliteFile;  // absolute path of db1.db
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString databaseName;
    QString schema;

    static bool looksLikeServerUri(const QString& text);
    // Throws DbError with a readable reason when the URI cannot be understood.
    static ConnectionTarget fromServerUri(const QString& uri);
    static ConnectionTarget fromSqliteFile(const QString& path);

    // For messages: the file, or the URI without its password.
    QString describe() const;

    // The one way a connection text reaches a message or a log line. Replaces the password of every
    // "scheme://user:password@..." in text with "***", whether or not the rest parses (a bad port, a
    // mistyped scheme, a password with "@" or "/" typed unencoded: everything up to the last "@" of the
    // line counts as password). A known password is also hidden wherever it appears, as typed and
    // percent-encoded, for errors that the driver words itself.
    static QString hidePassword(const QString& text, const QString& password = QString());
};

}  // namespace lanze
