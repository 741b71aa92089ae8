/*
 * Backs a data grid with the rows of one query, read a batch at a time as the view asks for them.
 * setColumns fixes the columns. setQuery keeps an unexecuted copy of the statement, takes the
 * executed result, maps each column to its result position and reads the first batch. refresh and
 * title clicks run the copy again, wrapped with an order by when a column is sorted. Footer
 * figures come from GridTotals: counted from the rows held once the result is known to be whole,
 * otherwise from a separate statement. Typed values live in pending_, keyed by row and column, and
 * show over the rows read until they are dropped or the rows are read again.
 */
#include "core/grid/GridModel.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

#include "core/db/DbError.h"
#include "core/grid/CellFormat.h"
#include "core/grid/CellInput.h"

namespace lanze {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// Resets the whole model because every per-column list (sourceOf_, textSource_, sort markers,
// footer overrides) is indexed by the old columns; forgetQuery empties them along with the rows.
void GridModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    columns_ = columns;
    forgetQuery();
    endResetModel();
    // Header captions and the footer sit outside the reset's cell data, so both are signalled
    // separately; clear and setQuery do the same.
    emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    emit footerChanged();
}

int GridModel::columnOf(const QString& field) const {
    for (int c = 0; c < columns_.size(); ++c) {
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return -1;
}

void GridModel::dropRows() {
    rows_.clear();
    pending_.clear();
    // Replacing result_ with an empty query lets go of the old result.
    result_ = QSqlQuery();
    lookahead_.reset();
    // With atEnd_ set, canFetchMore answers false and readBatch hands back nothing until a new
    // result is taken.
    atEnd_ = true;
}

void GridModel::forgetQuery() {
    dropRows();
    statement_.reset();
    fields_.reset();
    sourceOf_.clear();
    textSource_.clear();
    totals_ = GridTotals();
    // A figure the window worked out belongs to the rows it was worked out for.
    footerOverrides_.clear();
    // Markers are reset for the current column count, so the next run comes in the query's own
    // order.
    sort_.reset(int(columns_.size()));
}

void GridModel::clear() {
    beginResetModel();
    forgetQuery();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    emit footerChanged();
}

void GridModel::setQuery(Query statement) {
    beginResetModel();
    forgetQuery();
    try {
        // statement_ keeps an unexecuted copy for refresh, title sorts and footer totals; the
        // passed statement is the one executed, and its result is taken below.
        statement_ = std::make_unique<Query>(statement.wrapped(QString(), QString()));
        // Decided before the exec below: only a statement the caller already ran on the server
        // engine counts, because prepareForBatches can no longer change how its result is fetched.
        const bool streamed = statement.isExecuted() && mustHoldWholeResult(statement);
        if (!statement.isExecuted()) {
            prepareForBatches(statement);
            statement.exec();
        }
        result_ = statement.release();
        atEnd_ = false;
        QStringList names;
        const QSqlRecord rec = result_.record();
        for (int i = 0; i < rec.count(); ++i) {
            names << rec.fieldName(i);
        }
        // One field index, held by shared pointer, is handed to every GridRecord built from these
        // rows.
        fields_ = QSharedPointer<const FieldIndex>::create(names);
        sourceOf_.clear();
        textSource_.clear();
        for (const GridColumn& col : columns_) {
            const int source = fields_->indexOf(col.field);
            sourceOf_ << source;
            // A column whose field the result lacks maps to -1 and is never treated as text;
            // rawValue, hasField and sortKey read these lists by grid column.
            textSource_ << (source >= 0 && rec.field(source).metaType().id() == QMetaType::QString);
        }
        // A streamed server result would be lost at the next statement: read it all now.
        rows_ = readBatch(streamed       ? std::numeric_limits<int>::max()
                          : wholeResult_ ? WholeResultLimit
                                         : BatchSize);
    } catch (...) {
        // On any failure the half-built state is dropped and the reset is still finished, so views
        // see an empty grid before the exception goes on to the caller.
        forgetQuery();
        endResetModel();
        emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
        emit footerChanged();
        throw;
    }
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    try {
        // Totals come after the reset, so the rows already show; if their statement fails, totals_
        // keeps the empty value forgetQuery left, the footers go blank, and the exception still
        // reaches the caller.
        updateTotals();
    } catch (...) {
        emit footerChanged();
        throw;
    }
    emit footerChanged();
}

void GridModel::updateTotals() {
    // atEnd_ means rows_ holds the whole result, so the footers are counted from it. A 300-row
    // result ends inside the first 512-row batch, a 512-row result is caught by the lookahead
    // read, and a 513-row result leaves atEnd_ false and runs the totals statement.
    totals_ = atEnd_ ? GridTotals::fromRows(rows_, columns_, *fields_)
                     : GridTotals::compute(*statement_, columns_, *fields_);
}

void GridModel::refresh() {
    if (!statement_) {
        return;
    }
    // The title sort survives because runRows builds the statement from sort_.order().
    rereadRows();
    updateTotals();
    emit footerChanged();
}

void GridModel::rereadRows() {
    beginResetModel();
    try {
        runRows();
    } catch (...) {
        // Only the rows go; the statement and the sort stay, so a later refresh can run them
        // again.
        dropRows();
        endResetModel();
        throw;
    }
    endResetModel();
}

void GridModel::runRows() {
    dropRows();
    const TitleSortCycle::Order order = sort_.order();
    // A negative column means no sort: the query runs in its own order.
    Query q = order.column < 0
                  ? statement_->wrapped(QString(), QString())
                  // Empty values come first going up and last going down, the same on both engines.
                  : statement_->wrapped(QStringLiteral("select * from ("),
                                        QStringLiteral(") lanze_grid order by %1 %2")
                                            .arg(sortKey(order.column),
                                                 order.descending ? QStringLiteral("desc nulls last")
                                                                  : QStringLiteral("asc nulls first")));
    // Set before exec, so that on the server engine the result stays scrollable and can be read in
    // batches.
    prepareForBatches(q);
    q.exec();
    result_ = q.release();
    atEnd_ = false;
    rows_ = readBatch(wholeResult_ ? WholeResultLimit : BatchSize);
}

QString GridModel::sortKey(int column) const {
    const GridColumn& col = columns_[column];
    // Text in pinyin order; numbers, money, dates and flags in their own. A text column the query
    // returns as something else (a number shown as text) keeps that order: the server has no collation
    // for numbers.
    if (col.kind == CellKind::Text && textSource_.value(column)) {
        return statement_->database().dialect().displayOrder(col.field);
    }
    return col.field;
}

bool GridModel::mustHoldWholeResult(const Query& statement) {
    // The server engine is told apart from the embedded one by the connection's dialect.
    return statement.database().dialect().isPostgres();
}

void GridModel::prepareForBatches(Query& statement) {
    // The server hands the whole result over at once and the rows wait on this side until the view
    // reaches them; the embedded engine reads them from the file as they are asked for.
    if (mustHoldWholeResult(statement)) {
        statement.setForwardOnly(false);
    }
}

QList<QVariantList> GridModel::readBatch(int limit) {
    QList<QVariantList> batch;
    if (atEnd_) {
        return batch;
    }
    // The reserve is capped at one batch, so the int-max limit of a streamed read does not reserve
    // that many slots.
    batch.reserve(std::min(limit, BatchSize));
    if (lookahead_) {
        // The row read past the previous full batch comes first, so it is not lost between
        // batches.
        batch << std::move(*lookahead_);
        lookahead_.reset();
    }
    while (batch.size() < limit) {
        std::optional<QVariantList> row = readRow();
        if (!row) {
            // A short batch means readRow reached the end and set atEnd_.
            return batch;
        }
        batch << std::move(*row);
    }
    // A full batch reads one row on, so that a result which ends exactly here is known to be whole:
    // its footers then come from the rows read, not from a second run of the statement.
    lookahead_ = readRow();
    return batch;
}

std::optional<QVariantList> GridModel::readRow() {
    if (!result_.next()) {
        atEnd_ = true;
        // next() also returns false on an error; the rows already read stay and only a warning is
        // logged.
        if (result_.lastError().isValid()) {
            qWarning("grid rows stopped: %s", qPrintable(result_.lastError().text()));
        }
        // Let go of the statement so that the engine does not hold a read open for the grid.
        result_.finish();
        return std::nullopt;
    }
    // Each row keeps every result field in result order, not just the shown columns, so records
    // built from it see every field the query returned.
    const int width = fields_ ? fields_->size() : 0;
    QVariantList values;
    values.reserve(width);
    for (int i = 0; i < width; ++i) {
        values << result_.value(i);
    }
    return values;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
    // The model is flat: only the root has rows to fetch.
    return !parent.isValid() && !atEnd_;
}

void GridModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || atEnd_) {
        return;
    }
    QList<QVariantList> batch = readBatch(BatchSize);
    // An empty batch would give an invalid insert range (first to first - 1), so nothing is
    // signalled.
    if (batch.isEmpty()) {
        return;
    }
    const int first = int(rows_.size());
    // With 512 rows held and a full batch, rows 512 to 1023 are announced.
    beginInsertRows(QModelIndex(), first, first + int(batch.size()) - 1);
    rows_.append(std::move(batch));
    endInsertRows();
}

void GridModel::fetchAll() {
    // Each pass reads one more batch; the loop stops once readRow reaches the end and sets atEnd_.
    while (canFetchMore()) {
        fetchMore();
    }
}

qint64 GridModel::totalRows() const {
    // A count or sum footer means updateTotals asked for a row count over the whole query, fetched
    // or not; with no such footer no count was taken, so -1 is returned.
    for (const GridColumn& col : columns_) {
        if (col.footer.needsTotals()) {
            return totals_.rowCount();
        }
    }
    return -1;
}

bool GridModel::hasField(int column) const {
    return column >= 0 && column < sourceOf_.size() && sourceOf_[column] >= 0;
}

GridRecord GridModel::record(int row) const {
    if (row < 0 || row >= rows_.size()) {
        // An out-of-range row gives a record with the field index but no values.
        return GridRecord(fields_, QVariantList());
    }
    return GridRecord(fields_, rows_[row]);
}

QVariant GridModel::rawValue(int row, int column) const {
    if (row < 0 || row >= rows_.size() || !hasField(column)) {
        return QVariant();
    }
    // The grid column is mapped to its result position; value() gives an empty QVariant past the
    // end of the row.
    return rows_[row].value(sourceOf_[column]);
}

QString GridModel::footerText(int column) const {
    if (column < 0 || column >= columns_.size()) {
        return QString();
    }
    const auto it = footerOverrides_.constFind(column);
    // A caption set by setFooterText wins over the computed figure.
    return it != footerOverrides_.constEnd() ? *it : totals_.footerText(columns_[column], column);
}

void GridModel::setFooterText(int column, const QString& text) {
    // The caption is kept until forgetQuery clears the overrides, which a new query, clear or new
    // columns all do.
    footerOverrides_.insert(column, text);
    emit footerChanged();
}

bool GridModel::clickTitle(int column) {
    // The query must have returned the field, or the order by would name a column the result
    // lacks.
    if (column < 0 || column >= columns_.size() || !columns_[column].canSort() || !statement_ ||
        !hasField(column)) {
        return false;
    }
    // The marker moves on before the rows are read because runRows takes the order from sort_; a
    // failed read leaves the marker moved on with the rows dropped.
    sort_.click(column);
    // The marker changes whether or not the rows could be read again.
    struct MarkerRepaint {
        GridModel* model;
        int column;
        // The destructor runs both on return and while an exception from rereadRows unwinds.
        ~MarkerRepaint() { emit model->headerDataChanged(Qt::Horizontal, column, column); }
    } repaint{this, column};
    rereadRows();
    return true;
}

void GridModel::setColourHook(ColourHook hook) {
    colourHook_ = std::move(hook);
    if (!rows_.isEmpty()) {
        // Only the colour roles of every cell are reported as changed; the values stay as they
        // were.
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, int(columns_.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, SelectedBackgroundRole});
    }
}

CellColours GridModel::colours(int row, int column) const {
    // Without a hook, or when out of range, every member is empty and the grid keeps its own
    // colours.
    if (!colourHook_ || row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size()) {
        return {};
    }
    // The hook sees the row as read, not its pending edits.
    return colourHook_(GridRecord(fields_, rows_[row]), columns_[column]);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size()) {
        return QVariant();
    }
    const GridColumn& col = columns_[index.column()];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // The editor gets the text as shown, so a number is typed over as text and checked here.
            return CellFormat::display(col.kind, shownValue(index.row(), index.column()));
        case Qt::ToolTipRole:
            // Memo cells show on one line, so the whole text goes to the tooltip.
            return col.kind == CellKind::Memo ? QVariant(Query::toText(rawValue(index.row(), index.column())))
                                              : QVariant();
        case Qt::CheckStateRole:
            // Only check columns whose field the query returned carry a check state.
            if (col.kind != CellKind::YesNo || !hasField(index.column())) {
                return QVariant();
            }
            // Reads through pending edits, so a box that is ticked but not yet written shows as
            // ticked.
            return Query::toYesNo(shownValue(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (CellFormat::alignsRight(col.kind) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        case Qt::BackgroundRole: {
            const auto c = colours(index.row(), index.column()).background;
            return c ? QVariant(*c) : QVariant();
        }
        case Qt::ForegroundRole: {
            const auto c = colours(index.row(), index.column()).foreground;
            return c ? QVariant(*c) : QVariant();
        }
        case SelectedBackgroundRole: {
            const auto c = colours(index.row(), index.column()).selectedBackground;
            return c ? QVariant(*c) : QVariant();
        }
        case RawValueRole:
            return rawValue(index.row(), index.column());
        case PickListRole:
            return col.pickList.isEmpty() ? QVariant() : QVariant(col.pickList);
        default:
            return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) {
        // Row headers and sections past the last column fall back to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        // The sort marker is appended to the caption, so a column sorted going up shows its
        // caption followed by " ▲".
        switch (sort_.marker(section)) {
            case SortMarker::Ascending:
                return columns_[section].caption() + QStringLiteral(" ▲");
            case SortMarker::Descending:
                return columns_[section].caption() + QStringLiteral(" ▼");
            case SortMarker::None:
                break;
        }
        return columns_[section].caption();
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A cell is editable only when its column allows it and the query returned its field, so every
    // pending edit has a field to write.
    if (index.column() < columns_.size() && columns_[index.column()].canEdit() && hasField(index.column())) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant GridModel::shownValue(int row, int column) const {
    if (const auto r = pending_.constFind(row); r != pending_.constEnd()) {
        if (const auto c = r->constFind(column); c != r->constEnd()) {
            return *c;
        }
    }
    return rawValue(row, column);
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // flags() applies the same editable test the view used.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rows_.size() ||
        !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    const GridColumn& col = columns_[index.column()];
    // CellInput::parse turns the text into a value as the store keeps it, or gives nothing when
    // the text is not of the column's kind.
    const std::optional<QVariant> parsed = CellInput::parse(col.kind, value);
    if (!parsed) {
        emit editRefused(index.row(), index.column(), CellInput::refusal(col));
        return false;
    }
    // Text that shows the same as the cell already does changes nothing (an editor closed unchanged).
    const QVariant before = shownValue(index.row(), index.column());
    // For a check column the truth values must match as well as the text. Typing a money amount
    // over a cell already showing the same text returns true, stores no edit and emits no
    // rowEdited.
    if (CellFormat::display(col.kind, *parsed) == CellFormat::display(col.kind, before) &&
        (col.kind != CellKind::YesNo || Query::toYesNo(*parsed) == Query::toYesNo(before))) {
        return true;
    }
    // operator[] creates the row's map on its first edit; a second edit of the same cell replaces
    // the first.
    pending_[index.row()].insert(index.column(), *parsed);
    emit dataChanged(index, index);
    emit rowEdited(index.row());
    return true;
}

RowValues GridModel::pendingValues(int row) const {
    RowValues values;
    const auto r = pending_.constFind(row);
    if (r == pending_.constEnd()) {
        return values;
    }
    for (auto c = r->constBegin(); c != r->constEnd(); ++c) {
        const QString& field = columns_[c.key()].field;
        const QVariant& v = c.value();
        // An emptied cell is written as null, whatever the column kind.
        if (v.isNull()) {
            values.setNull(field);
            continue;
        }
        switch (columns_[c.key()].kind) {
            case CellKind::Integer:
                values.setInteger(field, v.toLongLong());
                break;
            case CellKind::Number:
                values.setNumber(field, v.toDouble());
                break;
            case CellKind::Money:
                // Money edits are held as an integer count of units, so they go back through
                // fromUnits without passing through a double.
                values.setMoney(field, Money::fromUnits(v.toLongLong()));
                break;
            case CellKind::YesNo:
                values.setYesNo(field, v.toBool());
                break;
            case CellKind::Date:
            case CellKind::DateTime:
                // Date and date-time columns both write a date-time value.
                values.setDateTime(field, v.toDateTime());
                break;
            case CellKind::Text:
            case CellKind::Memo:
                values.setText(field, v.toString());
                break;
        }
    }
    return values;
}

void GridModel::dropPendingEdits() {
    if (pending_.isEmpty()) {
        return;
    }
    // The edited rows are collected before the clear so each one can be repainted with its read
    // values.
    const QList<int> rows = pending_.keys();
    pending_.clear();
    for (int row : rows) {
        emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
    }
}

}  // namespace lanze
