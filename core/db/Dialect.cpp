/*
 * Builds SQL text that depends on the engine. adaptLegacyStatement turns an "alter table … alter
 * column" statement into an empty string and passes any other text through unchanged. withoutChars
 * wraps an expression in one replace() call per dropped character. containsWithout uses
 * withoutChars to match a needle either as stored or with those characters removed.
 */
#include "core/db/Dialect.h"

#include <QRegularExpression>

namespace lanze {

QString Dialect::adaptLegacyStatement(const QString& sql) const {
    static const QRegularExpression alterColumn(
        QStringLiteral(R"(^\s*alter\s+table\s+\S+\s+alter\s+column\s)"),
        QRegularExpression::CaseInsensitiveOption);
    if (alterColumn.match(sql).hasMatch()) {
        return {};
    }
    return sql;
}

// Each character adds one outer replace() call, with a single quote doubled so it stays inside the
// literal: withoutChars("x", "-'") gives replace(replace(x,'-',''),'''',''). An empty dropped
// returns the expression unchanged.
QString Dialect::withoutChars(const QString& expression, const QString& dropped) {
    QString out = expression;
    for (const QChar c : dropped) {
        QString text(c);
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        out = QStringLiteral("replace(%1,'%2','')").arg(out, text);
    }
    return out;
}

QString Dialect::containsWithout(const QString& haystack, const QString& needle,
                                 const QString& dropped) const {
    const auto literal = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    if (isSQLite()) {
        return QStringLiteral("contains_without(%1,%2,%3)").arg(haystack, needle, literal(dropped));
    }
    // The stripped expression is the fragment index's own (withoutChars), which the planner must
    // recognise.
    QStringList holds;
    for (const QChar c : dropped) {
        holds << QStringLiteral("strpos(%1,%2)>0").arg(haystack, literal(c));
    }
    const QString stripped = withoutChars(haystack, dropped);
    const QString pattern = QStringLiteral("('%' || %1 || '%')").arg(needle);
    // With nothing to drop, the plain like is the whole test.
    if (holds.isEmpty()) {
        return QStringLiteral("%1 like %2").arg(haystack, pattern);
    }
    return QStringLiteral("(%1 like %2 or ((%3) and %4 like %2))")
        .arg(haystack, pattern, holds.join(QStringLiteral(" or ")), stripped);
}

}  // namespace lanze
