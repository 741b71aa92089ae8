/*
 * Lists the workers in a grid, with the identity column hidden. New, change and delete all go
 * through one Tpeisongyuan_add editor. A cash-up button opens the delivery settlement for the
 * selected worker. listQuery runs the rows' own list SQL.
 */
#include "customers/ui/Tpeisongyuan_list.h"

#include "app/SignInState.h"
#include "board/BusinessDay.h"
#include "core/ui/DataGrid.h"
#include "customers/Workers.h"
#include "customers/ui/Tpeisongyuan_add.h"
#include "settlement/ui/TFsongcan_jiezhang.h"

namespace lanze {

Tpeisongyuan_list::Tpeisongyuan_list(Database& db, Tpeisongyuan_add* editor, QWidget* parent)
    : RecordListWindow(Workers::rows(db), parent), editor_(editor ? editor : new Tpeisongyuan_add(this)) {
    setObjectName(QStringLiteral("Tpeisongyuan_list"));
    setWindowTitle(QStringLiteral("工作人员列表"));
    resize(720, 420);
    grid()->setColumns(
        {GridColumn(TableRows::kIdentityField, QString()).hidden(),
         GridColumn(QStringLiteral("姓名"), QStringLiteral("姓名"), CellKind::Text, 110),
         GridColumn(QStringLiteral("电话"), QStringLiteral("电话"), CellKind::Text, 130),
         GridColumn(QStringLiteral("所用车辆"), QStringLiteral("所用车辆"), CellKind::Text, 110),
         GridColumn(QStringLiteral("送餐次数提成"), Workers::kCommissionTitle, CellKind::Money, 300)});
    const QString name = QStringLiteral("姓名");
    // A new worker starts from empty values. 姓名 is the field passed to openEditor for both new and
    // changed workers.
    addButton(QStringLiteral("新建"), [this, name] { openEditor(*editor_, RowEdit::inserting(), name); });
    addButton(QStringLiteral("修改"), [this, name] {
        if (auto edit = editCurrent()) {
            openEditor(*editor_, std::move(*edit), name);
        }
    });
    addButton(QStringLiteral("删除"), [this] { removeCurrent(Workers::kConfirmDelete); });
    // What the worker carried today, collected or not, and the cash to hand in.
    addButton(QStringLiteral("送餐员结账"), [this] {
        // The cash-up dialog is made on the first click and kept as a child for later clicks.
        if (!cashUp_) {
            cashUp_ = new TFsongcan_jiezhang(database(), this);
        }
        // With no current row, the dialog opens with an empty name. The day comes from
        // BusinessDay::today with the signed-in options' business-day extension.
        cashUp_->openFor(
            grid()->currentRow() >= 0 ? grid()->currentRecord().text(QStringLiteral("姓名")) : QString(),
            BusinessDay::today(signInState().options().businessDayExtension()));
        cashUp_->exec();
    });
}

Query Tpeisongyuan_list::listQuery() {
    return Query(database(), rows().listSql());
}

}  // namespace lanze
