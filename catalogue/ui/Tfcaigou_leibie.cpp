/*
 * Edits the goods categories in a list window. showRow copies the selected category into the 类别
 * box, typing there marks the row as being edited, and 保存 passes the pending edit to
 * GoodsCategories::save. Deleting first deals with an unsaved new row if there is one; otherwise
 * it asks, using GoodsCategories::removalNote, before calling GoodsCategories::remove.
 */
#include "catalogue/ui/Tfcaigou_leibie.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/GoodsCategories.h"
#include "core/Messages.h"
#include "core/ui/DataGrid.h"

namespace lanze {

Tfcaigou_leibie::Tfcaigou_leibie(Database& db, QWidget* parent)
    : RecordListWindow(GoodsCategories::rows(db), parent) {
    setObjectName(QStringLiteral("Tfcaigou_leibie"));
    setWindowTitle(QStringLiteral("工具类别类别"));
    resize(360, 400);
    grid()->setColumns({GridColumn(TableRows::kIdentityField, QString()).hidden(),
                        GridColumn(QStringLiteral("类别"), QStringLiteral("类别"), CellKind::Text, 240)});
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("类别"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("类别"), this));
    row->addWidget(name_, 1);
    top()->addLayout(row);
    // textEdited is emitted only when the user types, so the setText in showRow does not start an
    // edit.
    connect(name_, &QLineEdit::textEdited, this, [this] { touchRow(); });
    setPositionField(QStringLiteral("类别"));
    setNameColumn(GoodsCategories::nameColumn());

    add_ = addButton(QStringLiteral("添加"), [this] {
        beginInsert();
        name_->setFocus();
    });
    save_ = addButton(QStringLiteral("保存"), [this] {
        postPending([this](RowEdit& edit) { GoodsCategories::save(rows(), edit); });
    });
    addButton(QStringLiteral("删除"), [this] { removeCategory(); });
    pendingChanged();
}

Query Tfcaigou_leibie::listQuery() {
    return Query(database(), GoodsCategories::listSql(database()));
}

void Tfcaigou_leibie::showRow(const GridRecord& row) {
    name_->setText(row.text(QStringLiteral("类别")));
}

QString Tfcaigou_leibie::collectBoxes(RowValues& values) {
    // Blanks around the name are dropped before it is stored, and no refusal is ever returned.
    values.setText(QStringLiteral("类别"), name_->text().trimmed());
    return QString();
}

void Tfcaigou_leibie::pendingChanged() {
    const bool editing = pending().has_value();
    save_->setEnabled(editing);
    // Delete is not disabled while editing, because removeCategory handles a pending new row
    // itself.
    add_->setEnabled(!editing);
}

void Tfcaigou_leibie::removeCategory() {
    // When dropNewAfterConfirm returns true, the pending new row has been dealt with and no stored
    // category is touched.
    if (dropNewAfterConfirm(GoodsCategories::kConfirmDelete)) {
        return;
    }
    if (!hasCurrentRow()) {
        return;
    }
    // The identity is fixed before the note query and the question, and this identity is what
    // remove receives.
    const RowIdentity category = currentIdentity();
    // The question names the goods still in the category: they keep its name.
    QString note;
    if (!guarded([&] {
            note = GoodsCategories::removalNote(database(), currentRecord().text(QStringLiteral("类别")));
        })) {
        return;
    }
    if (!Messages::current().confirm(note.isEmpty()
                                         ? GoodsCategories::kConfirmDelete
                                         : note + QLatin1Char('\n') + GoodsCategories::kConfirmDelete)) {
        return;
    }
    guarded([&] { GoodsCategories::remove(rows(), category); });
    // The list is read again whether or not the remove succeeded.
    reload();
}

}  // namespace lanze
