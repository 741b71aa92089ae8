/*
 * Wraps one QSqlQuery in named parameters. The constructor rewrites the text to positional form
 * through NamedParameters and, where the connection has a StatementCache, takes an already
 * prepared statement for the same text. Bind calls only fill a name-to-value hash. exec either
 * runs a text without parameters directly, or prepares, binds the values in the order of
 * statement_.names and runs; when a kept statement fails outside a transaction, it retries once
 * with a fresh one. The destructor gives a still prepared statement back to the cache, while fail
 * and release clear prepared_ so that a failed or handed-off statement never returns. The readers
 * and the static to* conversions turn raw values into text, integers, money and times, with null
 * reading as empty or zero.
 */
#include "core/db/Query.h"

#include <QSqlError>
#include <QSqlRecord>
#include <cmath>
#include <utility>

#include "core/db/DbError.h"
#include "core/db/StatementCache.h"

namespace lanze {

// statement_ holds the rewritten positional text and the parameter names in binding order. query_
// starts as a fresh statement on the connection and is swapped for a kept one when the cache has
// it.
Query::Query(Database& db, const QString& sql)
    : db_(db),
      originalSql_(sql),
      statement_(NamedParameters::rewrite(sql, db.dialect())),
      query_(db.handle()) {
    // Only statements with parameters are looked up. Those without run as plain text in exec and
    // never become prepared_.
    if (StatementCache* cache = db.statementCache(); cache && !statement_.names.isEmpty()) {
        if (auto kept = cache->take(statement_.sql)) {
            query_ = std::move(*kept);
            prepared_ = true;
            reused_ = true;
        }
    }
    // These are set after the swap so that a kept statement gets them too. HighPrecision makes the
    // driver hand numeric values over as text rather than double, and number and toMoney parse
    // that text.
    query_.setForwardOnly(true);
    query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

// exchange clears the source's prepared_, so its destructor does not hand the moved-out statement
// to the cache a second time.
Query::Query(Query&& other) noexcept
    : db_(other.db_),
      originalSql_(std::move(other.originalSql_)),
      statement_(std::move(other.statement_)),
      values_(std::move(other.values_)),
      query_(std::move(other.query_)),
      prepared_(std::exchange(other.prepared_, false)),
      reused_(other.reused_) {}

Query::~Query() {
    if (prepared_) {
        if (StatementCache* cache = db_.statementCache()) {
            cache->give(statement_.sql, std::move(query_));
        }
    }
}

void Query::fail() {
    // A failed statement is not kept. When it was a kept one, the tables may have outgrown every kept
    // statement (another station upgraded the store): none of them is trusted any more.
    if (prepared_ && reused_) {
        if (StatementCache* cache = db_.statementCache()) {
            cache->clear();
        }
    }
    prepared_ = false;
    // The message carries originalSql_, the text with named parameters, rather than the rewritten
    // positional one.
    throw DbError(query_.lastError().text().trimmed() + QStringLiteral("\n") + originalSql_);
}

Query& Query::bindText(const QString& name, const QString& value) {
    // An empty text is stored as empty, not null: searches such as "客户编号=''" depend on it.
    values_.insert(name, value.isNull() ? QString(QLatin1String("")) : value);
    return *this;
}

Query& Query::bindInteger(const QString& name, qint64 value) {
    values_.insert(name, QVariant::fromValue<qlonglong>(value));
    return *this;
}

Query& Query::bindNumber(const QString& name, double value) {
    values_.insert(name, value);
    return *this;
}

// The embedded engine gets 1 or 0, the same literal the YesNo columns take as their default there;
// the server gets a real boolean.
Query& Query::bindYesNo(const QString& name, bool value) {
    if (db_.dialect().isSQLite()) {
        values_.insert(name, QVariant::fromValue<qlonglong>(value ? 1 : 0));
    } else {
        values_.insert(name, value);
    }
    return *this;
}

Query& Query::bindMoney(const QString& name, Money value) {
    values_.insert(name, QVariant::fromValue<qlonglong>(value.units()));
    return *this;
}

// An invalid date binds null rather than failing. A valid one becomes text at midnight, which is
// also how DayRange's two bounds are bound.
Query& Query::bindDate(const QString& name, const QDate& value) {
    if (!value.isValid()) {
        return bindNull(name);
    }
    values_.insert(name, value.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    return *this;
}

Query& Query::bindDateTime(const QString& name, const QDateTime& value) {
    if (!value.isValid()) {
        return bindNull(name);
    }
    values_.insert(name, value.toString(Dialect::dateTimeFormat()));
    return *this;
}

Query& Query::bindNull(const QString& name) {
    values_.insert(name, QVariant(QMetaType::fromType<QString>()));
    return *this;
}

Query& Query::exec() {
    if (statement_.names.isEmpty()) {
        // Without parameters the text runs as it stands: the server prepares only data statements, and
        // schema changes and maintenance statements come this way too.
        if (StatementCache* cache = db_.statementCache();
            cache && StatementCache::mayOutdate(statement_.sql)) {
            cache->clear();
        }
        if (!query_.exec(statement_.sql)) {
            fail();
        }
        return *this;
    }
    if (runPrepared()) {
        return *this;
    }
    if (reused_ && db_.transactionDepth() == 0) {
        // A statement kept from earlier may have been outgrown by another station changing the tables
        // ("cached plan must not change result type"). Outside a transaction a failed statement changed
        // nothing, so it is prepared afresh and run once more.
        if (StatementCache* cache = db_.statementCache()) {
            cache->clear();
        }
        // The fresh statement keeps the forward-only choice made through setForwardOnly and the
        // precision the constructor sets. Clearing reused_ sends a second failure straight to
        // fail, with no further retry or cache clearing.
        const bool forwardOnly = query_.isForwardOnly();
        query_ = QSqlQuery(db_.handle());
        query_.setForwardOnly(forwardOnly);
        query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
        prepared_ = false;
        reused_ = false;
        if (runPrepared()) {
            return *this;
        }
    }
    fail();
}

// Values go in by position, in the order of statement_.names. A bound name the text does not use
// is ignored, and a name without a value throws before anything runs.
bool Query::runPrepared() {
    if (!prepared_) {
        if (!query_.prepare(statement_.sql)) {
            return false;
        }
        prepared_ = true;
    }
    for (int i = 0; i < statement_.names.size(); ++i) {
        const auto it = values_.constFind(statement_.names[i]);
        if (it == values_.constEnd()) {
            throw DbError(QStringLiteral("参数 :%1 没有赋值\n%2").arg(statement_.names[i], originalSql_));
        }
        query_.bindValue(i, *it);
    }
    return query_.exec();
}

bool Query::next() {
    return query_.next();
}

bool Query::first() {
    exec();
    return query_.next();
}

// Throws rather than returning -1, so a misspelt column fails loudly instead of reading an invalid
// value.
int Query::columnIndex(const QString& column) const {
    const int i = query_.record().indexOf(column);
    if (i < 0) {
        throw DbError(QStringLiteral("结果中没有列 %1\n%2").arg(column, originalSql_));
    }
    return i;
}

QVariant Query::value(const QString& column) const {
    return query_.value(columnIndex(column));
}

bool Query::isNull(const QString& column) const {
    return query_.isNull(columnIndex(column));
}

// Only the text and the values are copied. The new Query prepares, or takes from the cache, for
// its own wrapped text.
Query Query::wrapped(const QString& before, const QString& after) const {
    Query q(db_, before + originalSql_ + after);
    q.values_ = values_;
    return q;
}

QString Query::text(const QString& column) const {
    return toText(value(column));
}

QString Query::toText(const QVariant& v) {
    if (v.isNull()) {
        return QString(QLatin1String(""));
    }
    if (v.typeId() == QMetaType::QDateTime) {
        return v.toDateTime().toString(Dialect::dateTimeFormat());
    }
    return v.toString();
}

// Null reads as 0. Text that is not an integer, such as "12.5" from a numeric, is parsed as a
// double and rounded half away from zero, giving 13.
qint64 Query::integer(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull()) {
        return 0;
    }
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (ok) {
        return i;
    }
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) {
        throw DbError(QStringLiteral("列 %1 的值“%2”不是整数").arg(column, v.toString()));
    }
    return std::llround(d);
}

double Query::number(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull()) {
        return 0.0;
    }
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) {
        throw DbError(QStringLiteral("列 %1 的值“%2”不是数字").arg(column, v.toString()));
    }
    return d;
}

bool Query::yesNo(const QString& column) const {
    return toYesNo(value(column));
}

// Booleans are read directly. Otherwise only "", "0", "false" and "f" (in any case, with spaces
// trimmed) are false, so "1", "t" and "2" all read as true.
bool Query::toYesNo(const QVariant& v) {
    if (v.isNull()) {
        return false;
    }
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool();
    }
    const QString s = v.toString().trimmed().toLower();
    return !(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("false") ||
             s == QLatin1String("f"));
}

Money Query::toMoney(const QVariant& v) {
    if (v.isNull()) {
        return Money();
    }
    switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::ULongLong:
        case QMetaType::UInt:
            return Money::fromUnits(v.toLongLong());
        case QMetaType::Double:
            // Sums the engine computed in floating point still count ten-thousandths.
            return Money::fromUnits(std::llround(v.toDouble()));
        default: {
            // The server returns sums of BIGINT as numeric text: a count of ten-thousandths, with
            // decimals only after an average or a division.
            const QString s = v.toString().trimmed();
            bool ok = false;
            const qint64 units = s.toLongLong(&ok);
            if (ok) {
                return Money::fromUnits(units);
            }
            // parse reads the text as an amount with decimals. rounded(0) rounds those decimals
            // away, and dividing by kScale turns the whole amount back into a count, so "12345.6"
            // gives 12346 units.
            const auto parsed = Money::parse(s);
            if (!parsed) {
                throw DbError(QStringLiteral("“%1”不是金额").arg(s));
            }
            return Money::fromUnits(parsed->rounded(0).units() / Money::kScale);
        }
    }
}

Money Query::money(const QString& column) const {
    return toMoney(value(column));
}

// Tries the program's own format first, then ISO, then the first ten characters as a date at
// midnight. Text that none of them reads gives an invalid QDateTime, not an error.
QDateTime Query::toDateTime(const QVariant& v) {
    if (v.isNull()) {
        return {};
    }
    if (v.typeId() == QMetaType::QDateTime) {
        return v.toDateTime();
    }
    if (v.typeId() == QMetaType::QDate) {
        return v.toDate().startOfDay();
    }
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Dialect::dateTimeFormat());
    if (!dt.isValid()) {
        dt = QDateTime::fromString(s, Qt::ISODate);
    }
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) {
            dt = d.startOfDay();
        }
    }
    return dt;
}

QDateTime Query::dateTime(const QString& column) const {
    return toDateTime(value(column));
}

QDate Query::date(const QString& column) const {
    return dateTime(column).date();
}

}  // namespace lanze
