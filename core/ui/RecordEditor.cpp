/*
 * confirm carries out one "确定": it collects the controls, checks the name and approve, writes, and
 * then loads the next row, keeps editing the written row as read again, or closes. written_ keeps
 * the values of the last write so the list can find the row again; done clears the edit so row()
 * gives nullptr.
 */
#include "core/ui/RecordEditor.h"

#include "core/Messages.h"

namespace lanze {

RecordEditor::RecordEditor(QWidget* parent) : QDialog(parent) {}

void RecordEditor::begin(TableRows rows, RowEdit edit) {
    rows_ = std::move(rows);
    edit_ = std::move(edit);
    // Cleared, so written() answers only for writes made since this begin().
    written_.reset();
    load(edit_->values());
}

void RecordEditor::confirm() {
    if (!edit_ || !rows_) {
        reject();
        return;
    }
    RowValues values = edit_->values();
    if (const QString refusal = collect(values); !refusal.isEmpty()) {
        Messages::current().warning(refusal);
        return;
    }
    // The edit is copied, so a refused or failed write leaves edit_ holding the values it was
    // given.
    RowEdit edit = *edit_;
    edit.values() = values;
    try {
        if (name_.isSet() && !name_.approve(*rows_, values.text(name_.column()), edit.identity())) {
            return;
        }
        if (!approve(*rows_, edit)) {
            return;
        }
        write(*rows_, edit);
        if (std::optional<RowEdit> next = nextRow(edit)) {
            written_ = values;
            edit_ = std::move(next);
            load(edit_->values());
            return;
        }
        if (!closesAfterWrite(edit)) {
            // Later changes are compared with the row as it now stands.
            written_ = values;
            if (std::optional<RowValues> now = rows_->read(edit.identity())) {
                edit_ = RowEdit::editing(RowIdentity(edit.identity().value(), *now), *now);
                return;
            }
            // The row can no longer be read, but the write itself went through, so the editor
            // closes with accept.
            accept();
            return;
        }
    } catch (const RowChangedElsewhere& e) {
        // The row is not what the editor was given: nothing was written, and editing it again needs the
        // list read anew.
        Messages::current().warning(e.message());
        // written_ may still hold an earlier write of this editing, so the list can still find
        // that row.
        reject();
        return;
    } catch (const DbError& e) {
        Messages::current().error(e.message());
        return;
    }
    written_ = values;
    accept();
}

void RecordEditor::done(int result) {
    edit_.reset();
    QDialog::done(result);
}

}  // namespace lanze
