#pragma once

#include <QDialog>
#include <optional>

#include "core/records/LookupName.h"
#include "core/records/RowEdit.h"

namespace lanze {

// The modal editor of one row of a list window. The list hands it the row (a new one, or the current
// one with its values) with begin(), then shows it. The editor's controls show the row's values;
// "确定" reads them back, writes the row (one statement, unless the editor writes more) and closes;
// closing it in any other way writes nothing. Bad input gives its message, writes nothing and leaves
// the editor open. An editor of a lookup list declares its name column: a blank name is refused and a
// name another row holds is written only once the operator confirms it.
class RecordEditor : public QDialog {
    Q_OBJECT
  public:
    explicit RecordEditor(QWidget* parent = nullptr);

    void begin(TableRows rows, RowEdit edit);
    // The row being edited; nullptr before begin() and after the editor closed.
    const RowEdit* row() const { return edit_ ? &*edit_ : nullptr; }
    // The values written by the last "确定", for the list to find the row again.
    const std::optional<RowValues>& written() const { return written_; }

    // What "确定" does.
    void confirm();

  protected:
    void setNameColumn(const LookupName& name) { name_ = name; }

    // Shows the row's values in the controls.
    virtual void load(const RowValues& values) = 0;
    // Reads the controls into the row's values; returns the refusal text for bad input, else empty.
    virtual QString collect(RowValues& values) = 0;
    // Writes the confirmed row: by default the one statement of the row edit. An editor that writes
    // rows of other tables as well overrides this and runs everything in one Transaction. Throws
    // DbError, or RowChangedElsewhere when the row is no longer as it was read.
    virtual void write(TableRows& rows, const RowEdit& edit) { edit.write(rows); }
    // Questions for the operator once the values passed their checks and before anything is written
    // (a number another row holds); false writes nothing and leaves the editor open.
    virtual bool approve(TableRows& rows, const RowEdit& edit) {
        Q_UNUSED(rows);
        Q_UNUSED(edit);
        return true;
    }
    // Whether "确定" closes the editor once the row is written. An editor that stays open keeps editing
    // the row as written; closing it later drops only what was changed after that.
    virtual bool closesAfterWrite(const RowEdit& edit) const {
        Q_UNUSED(edit);
        return true;
    }
    // A row to go on with once the confirmed row is written ("保存并继续"): the editor then shows it and
    // stays open. Nothing (the default) follows closesAfterWrite.
    virtual std::optional<RowEdit> nextRow(const RowEdit& written) {
        Q_UNUSED(written);
        return std::nullopt;
    }
    TableRows* tableRows() { return rows_ ? &*rows_ : nullptr; }

    void done(int result) override;

  private:
    std::optional<TableRows> rows_;
    std::optional<RowEdit> edit_;
    std::optional<RowValues> written_;
    LookupName name_;
};

}  // namespace lanze
