/*
 * Edits the gift list that points exchanges draw on, as a RecordListWindow over ExchangeGifts
 * rows. listQuery supplies the list, showRow fills the two boxes from a row, and collectBoxes
 * turns the boxes back into row values or a refusal. pendingChanged keeps 添加 and 保存 in step with
 * whether an edit is pending.
 */
#include "membership/ui/TFjifen_duihuan_shangpin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/ui/DataGrid.h"
#include "membership/PointsExchange.h"

namespace lanze {

TFjifen_duihuan_shangpin::TFjifen_duihuan_shangpin(Database& db, QWidget* parent)
    : RecordListWindow(ExchangeGifts::rows(db), parent) {
    setObjectName(QStringLiteral("TFjifen_duihuan_shangpin"));
    setWindowTitle(QStringLiteral("积分兑换商品设置"));
    resize(460, 440);
    grid()->setColumns(
        {GridColumn(TableRows::kIdentityField, QString()).hidden(),
         GridColumn(QStringLiteral("商品名称"), QStringLiteral("商品名称"), CellKind::Text, 220),
         GridColumn(QStringLiteral("兑换积分"), QStringLiteral("兑换积分"), CellKind::Number, 100)});
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("商品名称"));
    points_ = new QLineEdit(this);
    points_->setObjectName(QStringLiteral("兑换积分"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("商品名称"), this));
    row->addWidget(name_, 1);
    row->addWidget(new QLabel(QStringLiteral("兑换积分"), this));
    row->addWidget(points_);
    top()->addLayout(row);
    for (QLineEdit* e : {name_, points_}) {
        // textEdited fires on typing only, not on showRow's setText, so showing a row never marks
        // it as touched.
        connect(e, &QLineEdit::textEdited, this, [this] { touchRow(); });
    }
    setPositionField(QStringLiteral("商品名称"));
    // The exchange finds a gift's points by its name: a second gift of the same name is asked about.
    setNameColumn(LookupName(QStringLiteral("商品名称"), QStringLiteral("商品名称")));

    add_ = addButton(QStringLiteral("添加"), [this] {
        beginInsert();
        name_->setFocus();
    });
    save_ = addButton(QStringLiteral("保存"), [this] { save(); });
    addButton(QStringLiteral("删除"), [this] { removeCurrentOrDropNew(ExchangeGifts::kConfirmDelete); });
    addButton(QStringLiteral("退出"), [this] { reject(); });
    // Called once here so that the buttons match the pending state before any edit starts.
    pendingChanged();
}

void TFjifen_duihuan_shangpin::save() {
    if (!pending()) {
        return;
    }
    // The saved message shows only when postPending reports the row written; a refused row gets no
    // success message.
    if (postPending()) {
        Messages::current().info(ExchangeGifts::kSaved);
    }
}

Query TFjifen_duihuan_shangpin::listQuery() {
    return Query(database(), ExchangeGifts::listSql(database()));
}

void TFjifen_duihuan_shangpin::showRow(const GridRecord& row) {
    name_->setText(row.text(QStringLiteral("商品名称")));
    // A null 兑换积分 shows an empty box rather than 0.
    points_->setText(row.isNull(QStringLiteral("兑换积分"))
                         ? QString()
                         : PointsExchange::pointsText(row.number(QStringLiteral("兑换积分"))));
}

QString TFjifen_duihuan_shangpin::collectBoxes(RowValues& values) {
    const NumberReading<double> p = PointsExchange::readPoints(points_->text());
    // A points text that readPoints refuses stops the post with kPointsRefused and leaves values
    // untouched. An accepted one is stored with the name trimmed.
    if (!p.ok()) {
        return ExchangeGifts::kPointsRefused;
    }
    values.setText(QStringLiteral("商品名称"), name_->text().trimmed());
    values.setNumber(QStringLiteral("兑换积分"), *p.value);
    return QString();
}

void TFjifen_duihuan_shangpin::pendingChanged() {
    // 保存 is live only while an edit is pending and 添加 only while none is, so a new gift cannot be
    // started over an unsaved one.
    save_->setEnabled(pending().has_value());
    add_->setEnabled(!pending());
}

}  // namespace lanze
