/*
 * Fills the placeholders of a footer format: formatCount puts the row count over the first run of
 * '#' and formatSum puts the rounded sum over the first "#.##"; when its placeholder is absent,
 * either one puts the figure in front of the format.
 */
#include "core/grid/GridColumn.h"

namespace lanze {

QString ColumnFooter::formatCount(const QString& format, qint64 count) {
    const QString number = QString::number(count);
    const qsizetype start = format.indexOf(QLatin1Char('#'));
    if (start < 0) {
        return number + format;
    }
    qsizetype end = start;
    while (end < format.size() && format[end] == QLatin1Char('#')) {
        ++end;
    }
    return format.left(start) + number + format.mid(end);
}

QString ColumnFooter::formatSum(const QString& format, Money value) {
    // Two decimals at most, the zeros that end them dropped.
    const QString figure = value.rounded(2).toPlainString();
    const QString placeholder = QStringLiteral("#.##");
    const qsizetype at = format.indexOf(placeholder);
    if (at < 0) {
        return figure + format;
    }
    return format.left(at) + figure + format.mid(at + placeholder.size());
}

}  // namespace lanze
