/*
 * Lays out the grid among the top, side, bottom and button layouts and keeps one optional pending
 * edit for rows edited in the window's own boxes or grid cells. Every path that changes the table
 * ends in reload, which runs the query again, places the cursor and then calls rowMoved. rowMoved
 * drops unposted grid edits and the pending edit and shows the current row in the boxes. The
 * reloading_ flag keeps the grid's cursor signals during a reload from running rowMoved before the
 * cursor is placed.
 */
#include "core/ui/RecordListWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "core/ui/RecordEditor.h"

namespace lanze {

RecordListWindow::RecordListWindow(TableRows rows, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)), grid_(new DataGrid(this)) {
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setFooterVisible(false);
    top_ = new QVBoxLayout;
    side_ = new QVBoxLayout;
    buttons_ = new QHBoxLayout;
    buttons_->addStretch();

    middle_ = new QHBoxLayout;
    // The grid takes the stretch of the middle row and the middle row takes the window's, so extra
    // space goes to the grid.
    middle_->addWidget(grid_, 1);
    middle_->addLayout(side_);
    bottom_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top_);
    layout->addLayout(middle_, 1);
    layout->addLayout(bottom_);
    layout->addLayout(buttons_);

    connect(grid_, &DataGrid::currentRowChanged, this, [this] {
        if (!reloading_) {
            rowMoved();
        }
    });
    connect(grid_, &DataGrid::rowEditing, this, &RecordListWindow::gridRowEditing);
}

void RecordListWindow::gridRowEditing(int row) {
    // A cell handed in as the cursor left its row (a click on another row), or typed while a new row
    // is being added, which the grid does not show: the cell goes back to what it held.
    if (row != grid_->currentRow() || (pending_ && pending_->isInsert())) {
        grid_->model()->dropPendingEdits();
        return;
    }
    touchRow();
}

QPushButton* RecordListWindow::addButton(const QString& caption, const std::function<void()>& action) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(caption);
    // With autoDefault off, the button does not become the dialog's default when it has focus, so
    // Enter does not press it.
    b->setAutoDefault(false);
    buttons_->addWidget(b);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    return b;
}

void RecordListWindow::addMoveButtons(const QString& keyField) {
    moveKeyField_ = keyField;
    auto arrow = [this](const QString& name, Qt::ArrowType type, bool up) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setToolTip(name);
        b->setAutoDefault(false);
        // The arrow type only picks the standard up or down icon.
        b->setIcon(style()->standardIcon(type == Qt::UpArrow ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
        connect(b, &QPushButton::clicked, this, [this, up] { move(up); });
        side_->addWidget(b);
    };
    // The stretches above and below centre the two arrows vertically beside the grid.
    side_->addStretch();
    arrow(QStringLiteral("上移"), Qt::UpArrow, true);
    arrow(QStringLiteral("下移"), Qt::DownArrow, false);
    side_->addStretch();
}

void RecordListWindow::move(bool up) {
    if (!hasCurrentRow()) {
        return;
    }
    // The key is read before the move, so that after the reload the same key puts the cursor back
    // on the moved row.
    const qint64 key = currentRecord().integer(moveKeyField_);
    guarded([&] {
        GridModel* model = grid_->model();
        // Every row is fetched first, so the move is judged within the whole list in its shown
        // order, not only the rows fetched so far.
        model->fetchAll();
        QList<qint64> shown;
        for (int r = 0; r < model->rowCount(); ++r) {
            shown << model->record(r).integer(moveKeyField_);
        }
        const SortOrder::Move moved =
            SortOrder(database(), rows_.table(), moveKeyField_).moveWithin(shown, key, up);
        // Any outcome other than Moved only shows its message, and the list is not read again.
        if (moved != SortOrder::Move::Moved) {
            Messages::current().info(SortOrder::message(moved));
            return;
        }
        rowMovedByArrow();
        reload(moveKeyField_, key);
    });
}

void RecordListWindow::rowMoved() {
    // Cells typed and not posted go back, and a pending edit ends with pendingChanged so the
    // buttons follow.
    grid_->model()->dropPendingEdits();
    if (pending_) {
        pending_.reset();
        pendingChanged();
    }
    // With no current row the boxes get an empty record.
    showRow(hasCurrentRow() ? currentRecord() : GridRecord());
    currentRowChanged();
}

void RecordListWindow::beginInsert() {
    pending_ = RowEdit::inserting();
    showRow(GridRecord());
    pendingChanged();
}

void RecordListWindow::touchRow() {
    // A row already being edited or added stays as it is, so only the first keystroke starts an
    // edit.
    if (pending_) {
        return;
    }
    // The edit starts with no values, and postPending fills them from the grid's pending cells and
    // the boxes. Without a current row, a keystroke starts a new row.
    pending_ = hasCurrentRow() ? RowEdit::editing(currentIdentity(), {}) : RowEdit::inserting();
    pendingChanged();
}

void RecordListWindow::cancelPending() {
    rowMoved();
}

bool RecordListWindow::postPending(const std::function<void(RowEdit&)>& writer) {
    if (!pending_) {
        return false;
    }
    RowEdit edit = *pending_;
    if (!edit.isInsert()) {
        // An existing row takes the grid's typed cells first and then the boxes; a new row takes
        // only the boxes, since the grid does not show it.
        edit.values().setAll(grid_->model()->pendingValues(grid_->currentRow()));
    }
    if (const QString refusal = collectBoxes(edit.values()); !refusal.isEmpty()) {
        Messages::current().warning(refusal);
        return false;
    }
    // An edit that leaves the name alone (a sort number typed into the grid) has nothing to check.
    const bool named = edit.isInsert() || edit.values().contains(name_.column());
    // approveName shows its own messages; a refusal returns false and keeps the pending edit.
    if (name_.isSet() && named && !approveName(edit.values().text(name_.column()), edit.identity())) {
        return false;
    }
    // pending_ is reset only after the write returned. A DbError leaves the edit pending with its
    // typed values; a row changed elsewhere ends in reload, which drops it.
    const bool written = guarded([&] {
        if (writer) {
            writer(edit);
        } else {
            edit.write(rows_);
        }
        pending_.reset();
        pendingChanged();
    });
    if (written) {
        // The cursor is found again by positionField_. With none set, the field is empty and the
        // cursor stays at the same place.
        reload(positionField_, edit.values().text(positionField_));
    }
    return written;
}

void RecordListWindow::reload(const QString& field, const QVariant& value) {
    // The row index before the query, used when no row holds the value: row 7 of a list that is
    // now five rows long becomes row 4.
    const int previous = grid_->currentRow();
    const bool hadPending = pending_.has_value();
    pending_.reset();
    if (hadPending) {
        pendingChanged();
    }
    reloading_ = true;
    try {
        grid_->setQuery(listQuery());
    } catch (const DbError& e) {
        reloading_ = false;
        Messages::current().error(e.message());
        rowMoved();
        return;
    }
    GridModel* model = grid_->model();
    model->fetchAll();
    int row = -1;
    if (!field.isEmpty()) {
        for (int r = 0; r < model->rowCount(); ++r) {
            // The value is compared both as a variant and as text, so text such as postPending and
            // openEditor pass still finds a number column.
            if (model->record(r).value(field) == value || model->record(r).text(field) == value.toString()) {
                row = r;
                break;
            }
        }
    }
    if (row < 0 && model->rowCount() > 0) {
        row = qBound(0, previous, model->rowCount() - 1);
    }
    if (row >= 0) {
        int column = 0;
        // The cursor goes to the first column that is not hidden, or to the last column when every
        // column before it is hidden.
        while (column < model->columnCount() - 1 && grid_->view()->isColumnHidden(column)) {
            ++column;
        }
        grid_->view()->setCurrentIndex(model->index(row, column));
    }
    reloading_ = false;
    // rowMoved runs once here, after the flag is cleared, for the row the cursor was placed on.
    rowMoved();
}

bool RecordListWindow::approveName(const QString& name, const RowIdentity& self) {
    bool approved = false;
    // A database error during the check leaves approved false, and a changed row reloads the list
    // through the member guarded.
    guarded([&] { approved = name_.approve(rows_, name, self); });
    return approved;
}

bool RecordListWindow::hasCurrentRow() const {
    return grid_->currentRow() >= 0;
}

GridRecord RecordListWindow::currentRecord() const {
    return grid_->currentRecord();
}

RowIdentity RecordListWindow::currentIdentity() const {
    return hasCurrentRow() ? rows_.identityOf(currentRecord()) : RowIdentity();
}

bool RecordListWindow::guarded(const std::function<void()>& command) {
    // Every window command gets reload as its reread, so a row changed elsewhere refreshes the
    // list.
    return lanze::guarded(command, [this] { reload(); });
}

bool RecordListWindow::removeCurrent(const QString& question) {
    if (!hasCurrentRow()) {
        return false;
    }
    const RowIdentity row = currentIdentity();
    if (!Messages::current().confirm(question)) {
        return false;
    }
    // The reload inside the command keeps the cursor at the same place: removing row 3 of 10
    // leaves it on the row that followed, and removing the last row leaves it on the new last row.
    return guarded([&] {
        rows_.remove(row);
        reload();
    });
}

bool RecordListWindow::dropNewAfterConfirm(const QString& question) {
    if (!pending_ || !pending_->isInsert()) {
        return false;
    }
    // Returns true even when the operator declines: the row being added is kept, and nothing is
    // removed.
    if (Messages::current().confirm(question)) {
        cancelPending();
    }
    return true;
}

void RecordListWindow::removeCurrentOrDropNew(const QString& question) {
    if (!dropNewAfterConfirm(question)) {
        removeCurrent(question);
    }
}

std::optional<RowEdit> RecordListWindow::editCurrent() {
    if (!hasCurrentRow()) {
        return std::nullopt;
    }
    std::optional<RowEdit> edit;
    guarded([&] {
        // The row as the list shows it, or none: a row id may name another row by now.
        const std::optional<RowIdentity> row = rows_.reread(currentIdentity());
        if (!row) {
            // Thrown into guarded, which warns and reloads the list, and edit stays empty.
            throw RowChangedElsewhere();
        }
        edit = RowEdit::editing(*row, *row->asRead());
    });
    return edit;
}

bool RecordListWindow::openEditor(RecordEditor& editor, RowEdit edit, const QString& positionField) {
    editor.begin(rows_, std::move(edit));
    // An editor that stays open after writing may still be closed with "取消": the row was written all
    // the same.
    editor.exec();
    // written() is set by any write made during this editing, even one followed by 取消 or by a
    // rejection for a changed row.
    const bool written = editor.written().has_value();
    if (written) {
        reload(positionField, editor.written()->text(positionField));
    } else {
        // A row another station changed in between closes the editor: the list shows it as it is now.
        reload();
    }
    return written;
}

void RecordListWindow::showEvent(QShowEvent* event) {
    // The list is read on every show, so a window shown again starts from the table as it is now.
    reload();
    QDialog::showEvent(event);
}

void RecordListWindow::done(int result) {
    // What was typed into the bound boxes or the grid and not posted is dropped.
    grid_->model()->dropPendingEdits();
    if (pending_) {
        pending_.reset();
        pendingChanged();
    }
    QDialog::done(result);
    // closed is emitted after the dialog has finished, whatever the result.
    emit closed();
}

}  // namespace lanze
