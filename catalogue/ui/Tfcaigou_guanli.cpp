/*
 * Lists the purchase goods in the order given by PurchaseGoods::listSql and opens the given
 * editor, or one of its own, for new and changed goods. Deletion goes through removeGood, which
 * builds its question from PurchaseGoods::removalNote before calling PurchaseGoods::remove.
 */
#include "catalogue/ui/Tfcaigou_guanli.h"

#include "catalogue/PurchaseGoods.h"
#include "catalogue/ui/Tfcaipin_add.h"
#include "core/Messages.h"
#include "core/ui/DataGrid.h"

namespace lanze {

Tfcaigou_guanli::Tfcaigou_guanli(Database& db, Tfcaipin_add* editor, QWidget* parent)
    : RecordListWindow(PurchaseGoods::rows(db), parent),
      editor_(editor ? editor : new Tfcaipin_add(db, this)) {
    setObjectName(QStringLiteral("Tfcaigou_guanli"));
    setWindowTitle(QStringLiteral("工具管理"));
    resize(640, 440);
    grid()->setColumns(
        {GridColumn(TableRows::kIdentityField, QString()).hidden(),
         GridColumn(QStringLiteral("单位"), QStringLiteral("单位"), CellKind::Text, 60),
         GridColumn(QStringLiteral("类别"), QStringLiteral("类别"), CellKind::Text, 100),
         GridColumn(QStringLiteral("名称"), QStringLiteral("名称"), CellKind::Text, 150),
         GridColumn(QStringLiteral("单位成本"), QStringLiteral("单位成本"), CellKind::Money, 90),
         GridColumn(QStringLiteral("当前库存"), QStringLiteral("当前库存"), CellKind::Number, 90),
         GridColumn(QStringLiteral("库存总额"), QStringLiteral("库存总额"), CellKind::Money, 90)});
    // name is captured by value, since the button lambdas outlive this local.
    const QString name = QStringLiteral("名称");
    addButton(QStringLiteral("新建"), [this, name] { openEditor(*editor_, RowEdit::inserting(), name); });
    addButton(QStringLiteral("修改"), [this, name] {
        if (auto edit = editCurrent()) {
            openEditor(*editor_, std::move(*edit), name);
        }
    });
    addButton(QStringLiteral("删除"), [this] { removeGood(); });
    addButton(QStringLiteral("退出"), [this] { reject(); });
}

Query Tfcaigou_guanli::listQuery() {
    return Query(database(), PurchaseGoods::listSql(database()));
}

void Tfcaigou_guanli::removeGood() {
    if (!hasCurrentRow()) {
        return;
    }
    // The identity is taken before the note query and the question, and this identity is what
    // remove receives.
    const RowIdentity good = currentIdentity();
    // The question names the items whose ingredients still name the good: those rows stay.
    QString note;
    // If the note cannot be read, guarded reports failure and nothing is asked or deleted.
    if (!guarded([&] {
            note = PurchaseGoods::removalNote(database(), currentRecord().text(QStringLiteral("名称")));
        })) {
        return;
    }
    if (!Messages::current().confirm(note.isEmpty()
                                         ? PurchaseGoods::kConfirmDelete
                                         : note + QLatin1Char('\n') + PurchaseGoods::kConfirmDelete)) {
        return;
    }
    guarded([&] { PurchaseGoods::remove(rows(), good); });
    // The list is read again whether or not the remove succeeded.
    reload();
}

}  // namespace lanze
