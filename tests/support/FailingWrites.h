#pragma once

#include <QString>

namespace lanze {
class Database;
}

namespace lanze::test {

// Makes writes to a table fail as a full or broken disk would, on either engine, so that a test can
// show that an action failing half-way leaves nothing behind. event is what fails, as a trigger names
// it ("insert", "update", "delete", "update of 积分"); when, if given, limits it to rows with a
// condition on the new row ("new.单据编号='B2'"); the failure's message is message. One such failure
// per table at a time.
void failWrites(Database& db, const QString& table, const QString& event, const QString& when = QString(),
                const QString& message = QStringLiteral("磁盘故障"));

// Lets the table's writes succeed again.
void stopFailing(Database& db, const QString& table);

}  // namespace lanze::test
