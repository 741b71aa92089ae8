#include "core/store/StoreCheck.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"

namespace lanze {

namespace {

QString errorText(const QSqlQuery& q) {
    const QString text = q.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("未知的数据库错误") : text;
}

// SQLite walks every page of every table and index and lists what is wrong, or the single row "ok".
// A page so broken that the walk itself stops is reported by the error.
void checkSqlite(Database& db, QStringList& damage) {
    QSqlQuery q(db.handle());
    if (!q.exec(QStringLiteral("pragma quick_check"))) {
        damage << QStringLiteral("数据库文件损坏：%1").arg(errorText(q));
        return;
    }
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line != QLatin1String("ok")) {
            damage << QStringLiteral("数据库文件损坏：%1").arg(line);
        }
    }
}

// The server has no check for plain tables: every table of the store is read through, which makes the
// server look at each of its pages. Where the amcheck extension is installed its check of every index
// runs as well; without it nothing more is said.
void checkPostgres(Database& db, const QStringList& missing, QStringList& damage) {
    for (const TableDef& t : Schema::tables()) {
        if (missing.contains(QStringLiteral("表 %1").arg(t.name))) {
            continue;
        }
        QSqlQuery q(db.handle());
        if (!q.exec(QStringLiteral("select count(*) from %1").arg(t.name))) {
            damage << QStringLiteral("表 %1 无法读取：%2").arg(t.name, errorText(q));
        }
    }
    // The extension's functions live in the schema it was installed into, which need not be on the
    // store's search path.
    QSqlQuery has(db.handle());
    if (!has.exec(QStringLiteral("select n.nspname from pg_extension e join pg_namespace n on n.oid = "
                                 "e.extnamespace where e.extname = 'amcheck'")) ||
        !has.next()) {
        return;
    }
    const QString schema = has.value(0).toString().remove(QLatin1Char('"'));
    for (const IndexDef& index : Schema::indexes()) {
        try {
            Query q(db, QStringLiteral("select \"%1\".bt_index_check(c.oid) from pg_class c "
                                       "where c.oid = to_regclass(:索引)")
                            .arg(schema));
            q.bindText(QStringLiteral("索引"), QLatin1Char('"') + index.name + QLatin1Char('"'));
            q.exec();
            while (q.next()) {
            }
        } catch (const DbError& e) {
            damage << QStringLiteral("索引 %1 损坏：%2").arg(index.name, e.message());
        }
    }
}

}  // namespace

StoreCheck::Result StoreCheck::run(Database& db) {
    Result r;
    r.missing = Schema::missing(db);
    if (db.dialect().isSQLite()) {
        checkSqlite(db, r.damage);
    } else {
        checkPostgres(db, r.missing, r.damage);
    }
    return r;
}

}  // namespace lanze
