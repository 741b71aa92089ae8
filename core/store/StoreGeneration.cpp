/*
 * Keeps one generation mark per store in its own table: renew replaces it inside the caller's
 * transaction and, once that commits, records it in a per-connection set that isMadeHere consults;
 * read returns the stored mark, or empty.
 */
#include "core/store/StoreGeneration.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include "core/db/Database.h"
#include "core/db/Query.h"

namespace lanze {

QString StoreGeneration::read(Database& db) {
    // A store without the table has no mark; asking the catalogue first keeps a failed statement out
    // of a transaction the caller may hold on the server.
    if (db.dialect().isSQLite()) {
        if (!db.handle().tables().contains(kTable)) {
            return {};
        }
    } else {
        Query q(db, QStringLiteral("select to_regclass(:t) is not null as e"));
        // The quotes make to_regclass look the name up as written; it yields null, not an error,
        // when the table is absent.
        q.bindText(QStringLiteral("t"), QLatin1Char('"') + kTable + QLatin1Char('"')).exec();
        if (!q.next() || !q.value(QStringLiteral("e")).toBool()) {
            return {};
        }
    }
    Query q(db, QStringLiteral("select 代次 from %1").arg(kTable));
    q.exec();
    return q.next() ? q.text(QStringLiteral("代次")) : QString();
}

namespace {
QHash<const Database*, QSet<QString>>& marksMadeHere() {
    static QHash<const Database*, QSet<QString>> marks;
    return marks;
}
}  // namespace

void StoreGeneration::madeHere(const Database& db, const QString& mark) {
    marksMadeHere()[&db].insert(mark);
}

bool StoreGeneration::isMadeHere(const Database& db, const QString& mark) {
    return marksMadeHere().value(&db).contains(mark);
}

QString StoreGeneration::renew(Database& db) {
    db.execute(QStringLiteral("create table if not exists %1 (代次 varchar(50))").arg(kTable));
    // Emptying the table first leaves a single row, so read's first row is the new mark.
    db.execute(QStringLiteral("delete from %1").arg(kTable));
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Query(db, QStringLiteral("insert into %1 (代次) values (:代次)").arg(kTable))
        .bindText(QStringLiteral("代次"), mark)
        .exec();
    // Recorded only on commit, so a rolled-back mark is never counted as made here; the Database
    // must outlive the commit.
    db.afterCommit([&db, mark] { madeHere(db, mark); });
    return mark;
}

}  // namespace lanze
