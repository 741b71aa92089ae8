/*
 * Adds regions with or without the empty-name check, and gives region names for the region
 * window's list, for the customer windows and for the main window's filter.
 */
#include "customers/Regions.h"

#include "core/db/Query.h"

namespace lanze {

QString Regions::add(Database& db, const QString& name) {
    // Only an exactly empty name is refused; a name of spaces passes and is inserted as typed.
    if (name.isEmpty()) {
        return kEnterName;
    }
    addUnchecked(db, name);
    return QString();
}

void Regions::addUnchecked(Database& db, const QString& name) {
    Query(db, QStringLiteral("insert into 区域 (区域) values (:区域)"))
        .bindText(QStringLiteral("区域"), name)
        .exec();
}

QString Regions::listSql(Database& db) {
    // The ordering is passed to TableRows::listSql, which builds the rest of the statement.
    return rows(db).listSql(QStringLiteral(" order by ") + db.dialect().displayOrder(QStringLiteral("区域")));
}

QStringList Regions::names(Database& db) {
    Query q(db, QStringLiteral("select * from 区域 order by ") +
                    db.dialect().displayOrder(QStringLiteral("区域")));
    q.exec();
    QStringList out;
    while (q.next()) {
        out << q.text(QStringLiteral("区域"));
    }
    return out;
}

QStringList Regions::filterList(Database& db) {
    // kHeadOffice always comes first. A region stored under the same name still follows, so that
    // name would appear twice.
    return QStringList{kHeadOffice} + names(db);
}

}  // namespace lanze
