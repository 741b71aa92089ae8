#pragma once

#include <QString>

#include "core/db/Dialect.h"

namespace lanze {

// A search for rows whose text column holds what was typed, as it stands: its '%' and '_' are
// characters like any other, not wildcards, on both engines (letter case aside, as every "like").
class TypedContains {
  public:
    // "<column> like :<param> escape '\'" (ilike on the server), bound with pattern().
    static QString condition(const Dialect& dialect, const QString& column, const QString& param) {
        return column + QLatin1Char(' ') + dialect.caseInsensitiveLike() + QStringLiteral(" :") + param +
               QStringLiteral(" escape '\\'");
    }
    static QString pattern(const QString& typed) {
        QString escaped = typed;
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        return QLatin1Char('%') + escaped + QLatin1Char('%');
    }
};

}  // namespace lanze
