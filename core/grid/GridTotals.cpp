/*
 * Works out a grid's footer figures, a row count and per-column sums, in one of two ways, then
 * formats them for each column. compute wraps the query in one aggregate statement and runs it;
 * fromRows adds up rows already held in memory. footerText turns the stored count or sum into text
 * according to the footer kind and the cell kind, and leaves it blank where no figure was
 * obtained.
 */
#include "core/grid/GridTotals.h"

#include "core/db/Query.h"
#include "core/grid/CellFormat.h"

namespace lanze {

GridTotals GridTotals::compute(const Query& statement, const QList<GridColumn>& columns,
                               const FieldIndex& fields) {
    GridTotals totals;
    // The row count is always asked for, even when only sums are wanted.
    QStringList parts{QStringLiteral("count(*) as lanze_rows")};
    QList<int> summed;
    bool wanted = false;
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn& col = columns[c];
        // A sum footer counts as wanted even when its field is missing; then only the count is
        // asked for.
        wanted = wanted || col.footer.needsTotals();
        if (col.footer.kind() == ColumnFooter::Kind::Sum && fields.indexOf(col.field) >= 0) {
            // Aliases are numbered by position in summed: with sum footers on columns 2 and 5,
            // lanze_sum0 and lanze_sum1 map back through summed = [2, 5].
            parts << QStringLiteral("sum(%1) as lanze_sum%2").arg(col.field).arg(summed.size());
            summed << c;
        }
    }
    // No statement runs when no footer needs figures; counted_ stays false, so count footers show
    // blank.
    if (!wanted) {
        return totals;
    }
    Query q = statement.wrapped(
        QStringLiteral("select ") + parts.join(QLatin1Char(',')) + QStringLiteral(" from ("),
        QStringLiteral(") lanze_grid"));
    // If no row comes back, counted_ stays false and no sums are stored.
    if (q.first()) {
        totals.counted_ = true;
        totals.rowCount_ = q.integer(QStringLiteral("lanze_rows"));
        for (int i = 0; i < summed.size(); ++i) {
            // A sum over zero rows is SQL null; footerText shows it as 0 for money and integer
            // columns.
            totals.sums_.insert(summed[i], q.value(QStringLiteral("lanze_sum%1").arg(i)));
        }
    }
    return totals;
}

GridTotals GridTotals::fromRows(const QList<QVariantList>& rows, const QList<GridColumn>& columns,
                                const FieldIndex& fields) {
    GridTotals totals;
    // The rows are counted even when there are none, so a count footer shows 0.
    totals.counted_ = true;
    totals.rowCount_ = rows.size();
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn& col = columns[c];
        const int at = fields.indexOf(col.field);
        if (col.footer.kind() != ColumnFooter::Kind::Sum || at < 0) {
            continue;
        }
        if (col.kind == CellKind::Money) {
            Money sum;
            for (const QVariantList& row : rows) {
                sum += Query::toMoney(row.value(at));
            }
            // Money is added in units, so the total is exact; it is stored as an integer unit
            // count, which moneySum reads back through Query::toMoney.
            totals.sums_.insert(c, QVariant::fromValue<qlonglong>(sum.units()));
        } else if (col.kind == CellKind::Integer) {
            qint64 sum = 0;
            for (const QVariantList& row : rows) {
                sum += row.value(at).toLongLong();
            }
            totals.sums_.insert(c, QVariant::fromValue<qlonglong>(sum));
        } else {
            double sum = 0;
            for (const QVariantList& row : rows) {
                // Other kinds are read through their text as doubles; text that is not a number
                // adds 0.
                sum += row.value(at).toString().toDouble();
            }
            totals.sums_.insert(c, sum);
        }
    }
    return totals;
}

Money GridTotals::moneySum(int columnIndex) const {
    return Query::toMoney(sums_.value(columnIndex));
}

QString GridTotals::footerText(const GridColumn& column, int columnIndex) const {
    switch (column.footer.kind()) {
        case ColumnFooter::Kind::None:
            return QString();
        case ColumnFooter::Kind::Text:
            return column.footer.text();
        case ColumnFooter::Kind::Count:
            // A count footer stays blank until a count has been taken.
            return counted_ ? ColumnFooter::formatCount(column.footer.text(), rowCount_) : QString();
        case ColumnFooter::Kind::Sum:
            break;
    }
    // No entry means the field was missing or the aggregate returned no row.
    if (!sums_.contains(columnIndex)) {
        return QString();
    }
    const QVariant raw = sums_.value(columnIndex);
    if (!column.footer.text().isEmpty()) {
        // Money stays exact: rounded to the fen, never through a double.
        const Money value = column.kind == CellKind::Money ? moneySum(columnIndex)
                                                           : Money::fromDouble(raw.toString().toDouble());
        // A non-money sum passes through Money only so that formatSum can round it to two
        // decimals.
        return ColumnFooter::formatSum(column.footer.text(), value);
    }
    switch (column.kind) {
        case CellKind::Money:
        case CellKind::Integer:
            // A null sum shows as 0.
            return CellFormat::display(column.kind, raw.isNull() ? QVariant(0) : raw);
        default:
            return CellFormat::number(raw.toString().toDouble());
    }
}

}  // namespace lanze
