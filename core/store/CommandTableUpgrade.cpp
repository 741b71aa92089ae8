#include "core/store/CommandTableUpgrade.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"

// Outside the namespace: the resource's initialiser is a global function.
static void registerUpgradeResource() {
    Q_INIT_RESOURCE(upgrade);
}

namespace lanze {

qint64 CommandTableUpgrade::versionNumber(const QString& text) {
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    if (ok) {
        return v;
    }
    // A version read back from a numeric column may carry a fraction (".0"): whole part only.
    const double d = text.trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}

namespace {

// The first two words of every statement of a row, lower-cased. Quoted texts and names, comments and
// dollar-quoted bodies are skipped; a ";" inside a BEGIN ... END block (a trigger body, a function body)
// or a CASE ... END does not end the statement.
std::vector<std::pair<QString, QString>> leadingWords(const QString& sql) {
    std::vector<std::pair<QString, QString>> out;
    int wordsSeen = 0;  // words of the current statement, up to 2
    bool started = false;
    int depth = 0;
    bool trigger = false;  // a "create trigger" statement: its BEGIN … END body holds the ";" of its steps
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto skipTo = [&](const QString& close, qsizetype from) {
        const qsizetype at = sql.indexOf(close, from);
        i = at < 0 ? n : at + close.size();
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            skipTo(QStringLiteral("\n"), i + 2);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            skipTo(QStringLiteral("*/"), i + 2);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A doubled quote inside closes and reopens: the same walk.
            started = true;
            skipTo(QString(c), i + 1);
        } else if (c == QLatin1Char('[')) {
            started = true;
            skipTo(QStringLiteral("]"), i + 1);
        } else if (c == QLatin1Char('$')) {
            static const QRegularExpression tag(QStringLiteral("\\$[A-Za-z_]*\\$"));
            const auto m = tag.match(sql, i, QRegularExpression::NormalMatch,
                                     QRegularExpression::AnchorAtOffsetMatchOption);
            started = true;
            if (m.hasMatch()) {
                skipTo(m.captured(), m.capturedEnd());
            } else {
                ++i;
            }
        } else if (c == QLatin1Char(';')) {
            if (depth == 0) {
                started = false;
                wordsSeen = 0;
                trigger = false;
            }
            ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype end = i;
            while (end < n && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_'))) {
                ++end;
            }
            const QString word = sql.mid(i, end - i).toLower();
            i = end;
            if (!started) {
                out.emplace_back(word, QString());
                started = true;
                wordsSeen = 1;
                continue;
            }
            if (wordsSeen == 1 && depth == 0) {
                out.back().second = word;
            }
            wordsSeen = 2;
            if (word == QLatin1String("trigger") && out.back().first == QLatin1String("create")) {
                trigger = true;
            }
            // BEGIN opens a body only in a trigger; elsewhere it may be a plain name (a column "begin").
            if ((word == QLatin1String("begin") && trigger) || word == QLatin1String("case")) {
                ++depth;
            } else if (word == QLatin1String("end") && depth > 0) {
                --depth;
            }
        } else {
            if (!started) {
                out.emplace_back(QString(), QString());
                started = true;
            }
            wordsSeen = 2;
            ++i;
        }
    }
    return out;
}

}  // namespace

bool CommandTableUpgrade::touchesTransaction(const QString& sql) {
    static const QStringList words = {
        QStringLiteral("commit"),    QStringLiteral("rollback"), QStringLiteral("abort"),
        QStringLiteral("begin"),     QStringLiteral("start"),    QStringLiteral("end"),
        QStringLiteral("savepoint"), QStringLiteral("release"),
    };
    for (const auto& [first, second] : leadingWords(sql)) {
        if (words.contains(first) ||
            (first == QLatin1String("prepare") && second == QLatin1String("transaction"))) {
            return true;
        }
    }
    return false;
}

CommandTableUpgrade::Rows CommandTableUpgrade::shippedRows() {
    registerUpgradeResource();
    QFile f(QStringLiteral(":/upgrade/command-table.txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        throw DbError(QStringLiteral("程序自带的升级命令表无法读取"));
    }
    Rows rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) {
            continue;
        }
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            throw DbError(QStringLiteral("程序自带的升级命令表有一行没有版本号：%1").arg(line));
        }
        rows.emplace_back(versionNumber(line.left(tab)), line.mid(tab + 1).trimmed());
    }
    return rows;
}

qint64 CommandTableUpgrade::shippedVersion() {
    qint64 highest = 0;
    for (const auto& row : shippedRows()) {
        highest = std::max(highest, row.first);
    }
    return highest;
}

CommandTableUpgrade::Rows CommandTableUpgrade::fileRows(const QString& patchFile) {
    auto patch = Database::open(ConnectionTarget::fromSqliteFile(patchFile));
    // Read the whole command table in stored order. The versions are compared here, after the dots are
    // removed, so a table that holds "2010.12.01" and one that holds 20101201 behave the same.
    Rows rows;
    Query q(*patch, QStringLiteral("select 版本号, sql语句 from 命令表 order by rowid"));
    q.exec();
    while (q.next()) {
        rows.emplace_back(versionNumber(q.text(QStringLiteral("版本号"))), q.text(QStringLiteral("sql语句")));
    }
    return rows;
}

CommandTableUpgrade::Result CommandTableUpgrade::run(Database& store, const QString& patchFile) {
    Rows shipped;
    QString shippedError;
    try {
        shipped = shippedRows();
    } catch (const DbError& e) {
        shippedError = e.message();
    }
    if (!shippedError.isEmpty() && !QFileInfo(patchFile).isFile()) {
        throw DbError(QStringLiteral("找不到升级数据库：%1（%2）").arg(patchFile, shippedError));
    }
    return run(store, patchFile, shipped);
}

CommandTableUpgrade::Result CommandTableUpgrade::run(Database& store, const QString& patchFile,
                                                     const Rows& shipped) {
    // A buding.db is optional: the program brings its own table, and a file delivered by hand adds to it.
    Rows rows = shipped;
    if (QFileInfo::exists(patchFile)) {
        for (auto& row : fileRows(patchFile)) {
            if (std::find(shipped.begin(), shipped.end(), row) == shipped.end()) {
                rows.push_back(std::move(row));
            }
        }
    }

    // The whole upgrade is one exclusive transaction: a second station starting at the same moment waits,
    // then finds the version already raised and runs nothing twice.
    Transaction tx(store, Transaction::Lock::Exclusive);
    Result r;
    r.commandTableEmpty = rows.empty();
    {
        Query q(store, QStringLiteral("select * from 版本号"));
        r.currentVersion = q.first() ? versionNumber(q.text(QStringLiteral("版本号"))) : 0;
    }
    // The target is the table's highest version, but never below the recorded one. Stations that share
    // one database each bring their own buding.db; one not yet given the newer file must not lower the
    // recorded version, or the rows between would run a second time when the newer file starts again.
    r.targetVersion = r.currentVersion;
    for (const auto& row : rows) {
        r.targetVersion = std::max(r.targetVersion, row.first);
    }

    for (const auto& [version, sql] : rows) {
        if (version <= r.currentVersion || version > r.targetVersion) {
            continue;
        }
        if (touchesTransaction(sql)) {
            ++r.failed;
            continue;
        }
        const QString adapted = store.dialect().adaptLegacyStatement(sql);
        if (adapted.isEmpty()) {
            ++r.executed;
            continue;
        }
        // A statement that fails (a column that exists already, say) is skipped and never retried. The
        // savepoint undoes just that statement; the server would otherwise refuse the rest of the
        // transaction after an error.
        store.execute(QStringLiteral("savepoint lanze_upgrade_row"));
        QSqlQuery q(store.handle());
        if (q.exec(adapted)) {
            store.execute(QStringLiteral("release savepoint lanze_upgrade_row"));
            ++r.executed;
        } else {
            store.execute(QStringLiteral("rollback to savepoint lanze_upgrade_row"));
            store.execute(QStringLiteral("release savepoint lanze_upgrade_row"));
            ++r.failed;
        }
    }

    // With an empty command table there is no target: the recorded version stays as it was rather than
    // being cleared.
    // Under the same lock: two stations starting at once must not both build the same index.
    r.fragmentIndexFailures = Schema::createFragmentIndexes(store);

    Query::run(store, QStringLiteral("delete from 版本号"));
    Query(store, QStringLiteral("insert into 版本号 (版本号) values (:版本号)"))
        .bindInteger(QStringLiteral("版本号"), r.targetVersion)
        .exec();
    tx.commit();
    return r;
}

void SignInFixups::run(Database& store) {
    const QStringList statements = {
        QStringLiteral("ALTER TABLE 产品销售开票 ALTER COLUMN 购物日期 datetime"),
        QStringLiteral("ALTER TABLE 产品销售开票 ALTER COLUMN 电话 text (255)"),
        QStringLiteral("ALTER TABLE 订单删除日志 ALTER COLUMN 购物日期 datetime"),
        QStringLiteral("update 种类 set 排序编号=编号 where 排序编号 is null"),
        QStringLiteral("update 菜单表 set 排序编号=id where 排序编号 is null"),
        QStringLiteral("update 菜单表 set 当前库存=0,单位成本=0,库存总额=0 where 当前库存 is null"),
        QStringLiteral("update 订单删除日志 set 删除人=:删除人 where 删除人 is null"),
        QStringLiteral("ALTER TABLE 客户资料 ALTER COLUMN 联系电话 text (255)"),
        QStringLiteral("ALTER TABLE 多个地址 ALTER COLUMN 客户编号 integer"),
    };
    for (const QString& sql : statements) {
        const QString adapted = store.dialect().adaptLegacyStatement(sql);
        if (adapted.isEmpty()) {
            continue;
        }
        Query q(store, adapted);
        if (adapted.contains(QStringLiteral(":删除人"))) {
            q.bindText(QStringLiteral("删除人"), QStringLiteral("老记录"));
        }
        q.exec();
    }
}

}  // namespace lanze
