/*
 * Edits one customer-type row as a RecordEditor. load puts the row's 客户类型 and 折扣率 into two boxes,
 * and collect passes the typed text to CustomerTypes::fill and returns that function's result to
 * the editor. The name column set in the constructor marks 客户类型 as the field the editor treats as
 * the row's name. 确定 goes to confirm and 取消 rejects the dialog.
 */
#include "customers/ui/TFkhlx_add.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/DialogButtons.h"
#include "core/ui/NumberText.h"
#include "customers/CustomerTypes.h"

namespace lanze {

TFkhlx_add::TFkhlx_add(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TFkhlx_add"));
    setWindowTitle(QStringLiteral("客户类型编辑"));
    setNameColumn(LookupName(QStringLiteral("客户类型"), QStringLiteral("客户类型")));
    setMinimumWidth(320);
    type_ = new QLineEdit(this);
    type_->setObjectName(QStringLiteral("客户类型"));
    rate_ = new QLineEdit(this);
    rate_->setObjectName(QStringLiteral("折扣率"));
    auto* note = new QLabel(CustomerTypes::kNote, this);
    note->setStyleSheet(QStringLiteral("color: #c00000"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("客户类型"), type_);
    form->addRow(QStringLiteral("折扣率"), rate_);
    form->addRow(note);
    const DialogButtons buttons = DialogButtons::make(this);
    form->addRow(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TFkhlx_add::confirm);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFkhlx_add::load(const RowValues& values) {
    type_->setText(values.text(QStringLiteral("客户类型")));
    // The rate is shown through NumberText::number rather than as raw text.
    rate_->setText(NumberText::number(values, QStringLiteral("折扣率")));
    type_->setFocus();
}

QString TFkhlx_add::collect(RowValues& values) {
    return CustomerTypes::fill(values, type_->text(), rate_->text());
}

}  // namespace lanze
