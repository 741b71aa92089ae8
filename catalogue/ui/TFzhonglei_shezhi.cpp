/*
 * Edits the business categories in a list window. showRow copies the selected row into the 业务类别
 * box, typing there marks the row as being edited, and 保存 hands the pending edit to
 * Categories::save. pendingChanged keeps the buttons in step with whether an edit is pending.
 */
#include "catalogue/ui/TFzhonglei_shezhi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/Categories.h"
#include "core/ui/DataGrid.h"

namespace lanze {

TFzhonglei_shezhi::TFzhonglei_shezhi(Database& db, QWidget* parent)
    : RecordListWindow(Categories::rows(db), parent) {
    setObjectName(QStringLiteral("TFzhonglei_shezhi"));
    setWindowTitle(QStringLiteral("业务类别设置"));
    resize(400, 420);
    grid()->setColumns(
        {GridColumn(TableRows::kIdentityField, QString()).hidden(),
         GridColumn(QStringLiteral("编号"), QString()).hidden(),
         GridColumn(QStringLiteral("种类"), QStringLiteral("种类"), CellKind::Text, 200),
         // Typing a sort number puts the category into its edit state; "保存" then numbers it last.
         GridColumn(QStringLiteral("排序编号"), QStringLiteral("排序编号"), CellKind::Integer, 90)
             .editableInGrid()});
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("业务类别"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("业务类别"), this));
    row->addWidget(name_, 1);
    top()->addLayout(row);
    // textEdited fires only when the user types, so the setText in showRow does not mark the row
    // as changed.
    connect(name_, &QLineEdit::textEdited, this, [this] { touchRow(); });
    setPositionField(QStringLiteral("种类"));
    setNameColumn(LookupName(QStringLiteral("种类"), QStringLiteral("业务类别")));

    add_ = addButton(QStringLiteral("添加"), [this] {
        beginInsert();
        name_->setFocus();
    });
    save_ = addButton(QStringLiteral("保存"),
                      [this] { postPending([this](RowEdit& edit) { Categories::save(database(), edit); }); });
    delete_ =
        addButton(QStringLiteral("删除"), [this] { removeCurrentOrDropNew(Categories::kConfirmDelete); });
    addMoveButtons(QStringLiteral("编号"));
    // Sets the buttons for the opening state, when nothing is pending.
    pendingChanged();
}

Query TFzhonglei_shezhi::listQuery() {
    return Query(database(), Categories::listSql(database()));
}

void TFzhonglei_shezhi::showRow(const GridRecord& row) {
    name_->setText(row.text(QStringLiteral("种类")));
}

QString TFzhonglei_shezhi::collectBoxes(RowValues& values) {
    // The text goes in as typed, without trimming, and no refusal is ever returned.
    values.setText(QStringLiteral("种类"), name_->text());
    return QString();
}

void TFzhonglei_shezhi::pendingChanged() {
    const auto& row = pending();
    save_->setEnabled(row.has_value());
    add_->setEnabled(!row);
    // Delete stays available for a new, unsaved row, which removeCurrentOrDropNew then drops. It
    // is unavailable while an existing row has unsaved changes.
    delete_->setEnabled(!row || row->isInsert());
}

}  // namespace lanze
