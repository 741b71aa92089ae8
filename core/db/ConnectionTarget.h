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
};

}  // namespace lanze
