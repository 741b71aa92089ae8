#pragma once

#include <QStringList>

namespace lanze {

class Database;

// What `lanze-admin check` reports about a store: tables and columns the program needs and the database
// lacks, and damage the engine finds in the file or tables (a torn index page after a power cut, a disk
// error). A store is sound only when both lists are empty.
class StoreCheck {
  public:
    struct Result {
        QStringList missing;  // "表 X", "表 X 的列 Y"
        QStringList damage;   // the engine's own words for each fault found
        bool sound() const { return missing.isEmpty() && damage.isEmpty(); }
    };

    static Result run(Database& db);
};

}  // namespace lanze
