#include "catalogue/ui/Tfcaipin_add.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "catalogue/GoodsCategories.h"
#include "catalogue/PurchaseGoods.h"
#include "core/Messages.h"
#include "core/ui/DialogButtons.h"
#include "core/ui/EnterMovesFocus.h"
#include "core/ui/Guarded.h"

namespace lanze {

Tfcaipin_add::Tfcaipin_add(Database& db, QWidget* parent) : RecordEditor(parent), db_(db) {
    setObjectName(QStringLiteral("Tfcaipin_add"));
    setWindowTitle(QStringLiteral("工具增加"));
    setMinimumWidth(320);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("名称"));
    auto choice = [this](const QString& name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(true);
        // A typed unit or category is the row's value; it does not join the drop-down's list.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    unit_ = choice(QStringLiteral("单位"));
    unit_->addItems(PurchaseGoods::units());
    category_ = choice(QStringLiteral("类别"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("名称"), name_);
    form->addRow(QStringLiteral("单位"), unit_);
    form->addRow(QStringLiteral("类别"), category_);
    const DialogButtons buttons = DialogButtons::make(this);
    ok_ = buttons.ok;
    form->addRow(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &Tfcaipin_add::confirm);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    enterMovesFocus(name_, unit_);
    enterMovesFocus(unit_, category_);
    enterMovesFocus(category_, ok_);
}

void Tfcaipin_add::load(const RowValues& values) {
    category_->clear();
    guarded([&] { category_->addItems(GoodsCategories::names(db_)); });
    name_->setText(values.text(QStringLiteral("名称")));
    unit_->setEditText(values.text(QStringLiteral("单位")));
    category_->setEditText(values.text(QStringLiteral("类别")));
    name_->setFocus();
}

QString Tfcaipin_add::collect(RowValues& values) {
    return PurchaseGoods::fill(values, name_->text(), unit_->currentText(), category_->currentText());
}

bool Tfcaipin_add::approve(TableRows& rows, const RowEdit& edit) {
    const QString name = edit.values().text(QStringLiteral("名称"));
    const std::optional<QString> other =
        PurchaseGoods::namesake(rows.database(), name, edit.isInsert() ? RowIdentity() : edit.identity());
    return !other || Messages::current().confirm(PurchaseGoods::namesakeQuestion(*other));
}

void Tfcaipin_add::write(TableRows& rows, const RowEdit& edit) {
    PurchaseGoods::save(rows, edit);
}

}  // namespace lanze
