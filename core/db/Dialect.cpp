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

QString Dialect::containsWithout(const QString& haystack, const QString& needle,
                                 const QString& dropped) const {
    const auto literal = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    if (isSQLite()) {
        return QStringLiteral("contains_without(%1,%2,%3)").arg(haystack, needle, literal(dropped));
    }
    // The stripped expression is written exactly as the fragment index's, which the planner must
    // recognise: replace(column,'c','') nested in the order of `dropped`.
    QStringList holds;
    QString stripped = haystack;
    for (const QChar c : dropped) {
        holds << QStringLiteral("strpos(%1,%2)>0").arg(haystack, literal(c));
        stripped = QStringLiteral("replace(%1,%2,'')").arg(stripped, literal(c));
    }
    const QString pattern = QStringLiteral("('%' || %1 || '%')").arg(needle);
    if (holds.isEmpty()) {
        return QStringLiteral("%1 like %2").arg(haystack, pattern);
    }
    return QStringLiteral("(%1 like %2 or ((%3) and %4 like %2))")
        .arg(haystack, pattern, holds.join(QStringLiteral(" or ")), stripped);
}

}  // namespace lanze
