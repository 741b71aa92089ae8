/*
 * Region list window: a grid of region names and a name box above it. 添加 sends the typed name
 * through the base approveName check and then Regions::add. 删除 removes the current row after the
 * Regions confirm text.
 */
#include "customers/ui/Tqvyu_shezhi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/ui/DataGrid.h"
#include "customers/Regions.h"

namespace lanze {

Tqvyu_shezhi::Tqvyu_shezhi(Database& db, QWidget* parent) : RecordListWindow(Regions::rows(db), parent) {
    setObjectName(QStringLiteral("Tqvyu_shezhi"));
    setWindowTitle(QStringLiteral("客户区域设置"));
    resize(360, 400);
    grid()->setColumns({GridColumn(TableRows::kIdentityField, QString()).hidden(),
                        GridColumn(QStringLiteral("区域"), QStringLiteral("区域"), CellKind::Text, 240)});
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("区域名称"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("区域名称"), this));
    row->addWidget(name_, 1);
    top()->addLayout(row);
    setNameColumn(Regions::nameColumn());
    addButton(QStringLiteral("添加"), [this] { add(); });
    addButton(QStringLiteral("删除"), [this] { removeCurrent(Regions::kConfirmDelete); });
}

Query Tqvyu_shezhi::listQuery() {
    return Query(database(), Regions::listSql(database()));
}

void Tqvyu_shezhi::add() {
    const QString name = name_->text();
    // A name that approveName refuses stops here, before any database call.
    if (!approveName(name)) {
        return;
    }
    guarded([&] {
        // A non-empty text from Regions::add is a refusal and is shown as it is. The box then
        // keeps the name so the operator can correct it.
        if (const QString refusal = Regions::add(database(), name); !refusal.isEmpty()) {
            Messages::current().info(refusal);
            return;
        }
        // The box is ready for the next region; the added one is the list's current row.
        name_->clear();
        reload(QStringLiteral("区域"), name);
    });
}

}  // namespace lanze
