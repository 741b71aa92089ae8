#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/Dialect.h"

namespace lanze {

class Database;

enum class ColumnKind { Text, Memo, Integer, Number, Money, YesNo, DateTime, AutoNumber };

struct ColumnDef {
    QString name;
    ColumnKind kind;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    const ColumnDef* column(const QString& name) const;
    // The names of the columns in the table's order.
    QStringList columnNames() const;
};

struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
};

// The store database as the program expects it: every table and column with its kind, and the indexes
// that keep the hot lookups fast. One definition serves creation and checking on both engines.
class Schema {
  public:
    static const std::vector<TableDef>& tables();
    static const std::vector<IndexDef>& indexes();
    static const TableDef* table(const QString& name);

    static QString sqlType(ColumnKind kind, const Dialect& dialect);
    static QStringList createStatements(const Dialect& dialect, bool withIndexes = true);

    // Creates every table and index; the caller holds the transaction.
    static void create(Database& db, bool withIndexes = true);
    static void dropIndexes(Database& db);
    // Creates any index of indexes() that the database lacks.
    static void createIndexes(Database& db);

    // PostgreSQL only (SQLite has no such index): trigram indexes (pg_trgm) that let a search for any part
    // of a phone number ("like '%1234%'") use an index instead of reading every customer. Creates those
    // the database lacks; the caller holds the transaction. Each statement runs under its own savepoint,
    // so a server without the extension, or a role that may not add it, keeps a working store with only
    // slower fragment searches. Returns the server's reasons for what could not be made.
    static QStringList createFragmentIndexes(Database& db);

    // "表 X" or "表 X 的列 Y" for everything the program needs and the database lacks.
    static QStringList missing(Database& db);
};

}  // namespace lanze
