#include "tests/support/FailingWrites.h"

#include "core/db/Database.h"

namespace lanze::test {

namespace {
// A trigger name is the table's own, so that failures on two tables never meet (SQLite keeps trigger
// names per database, PostgreSQL per table).
QString triggerOf(const QString& table) {
    return QStringLiteral("fail_writes_") + table;
}
}  // namespace

void failWrites(Database& db, const QString& table, const QString& event, const QString& when,
                const QString& message) {
    if (db.dialect().isSQLite()) {
        db.execute(QStringLiteral("create trigger %1 before %2 on %3 %4 begin select raise(abort,'%5'); end")
                       .arg(triggerOf(table), event, table,
                            when.isEmpty() ? QString() : QStringLiteral("when ") + when, message));
        return;
    }
    db.execute(
        QStringLiteral("create or replace function fail_writes() returns trigger language plpgsql as "
                       "$$ begin raise exception '%', tg_argv[0]; end $$"));
    db.execute(QStringLiteral("create trigger %1 before %2 on %3 for each row %4 execute function "
                              "fail_writes('%5')")
                   .arg(triggerOf(table), event, table,
                        when.isEmpty() ? QString() : QStringLiteral("when (%1)").arg(when), message));
}

void stopFailing(Database& db, const QString& table) {
    db.execute(QStringLiteral("drop trigger %1").arg(triggerOf(table)) +
               (db.dialect().isSQLite() ? QString() : QStringLiteral(" on ") + table));
}

}  // namespace lanze::test
