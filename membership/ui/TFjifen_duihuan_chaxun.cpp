/*
 * Lists points exchanges that match a day range and, when their boxes are ticked, a customer name
 * and a gift name, and deletes the selected one. 查询 builds an ExchangeFilter from the boxes and
 * hands the statement that ExchangeHistory makes for it to the grid. 删除 turns the grid's current
 * record into a row identity, removes it through ExchangeHistory and lists again. Nothing is
 * listed until 查询 is pressed.
 */
#include "membership/ui/TFjifen_duihuan_chaxun.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/ui/DataGrid.h"
#include "core/ui/DayRangeBox.h"
#include "core/ui/Guarded.h"

namespace lanze {

TFjifen_duihuan_chaxun::TFjifen_duihuan_chaxun(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFjifen_duihuan_chaxun"));
    setWindowTitle(QStringLiteral("积分兑换查询"));
    resize(860, 520);

    days_ = new DayRangeBox(QStringLiteral("日期"), this);
    byName_ = new QCheckBox(QStringLiteral("客户姓名"), this);
    byName_->setObjectName(QStringLiteral("客户姓名"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("客户姓名"));
    byGift_ = new QCheckBox(QStringLiteral("兑换商品"), this);
    byGift_->setObjectName(QStringLiteral("兑换商品"));
    gift_ = new QLineEdit(this);
    gift_->setObjectName(QStringLiteral("兑换商品"));

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(days_);
    conditions->addSpacing(12);
    conditions->addWidget(byName_);
    conditions->addWidget(name_);
    conditions->addSpacing(12);
    conditions->addWidget(byGift_);
    conditions->addWidget(gift_);
    conditions->addStretch();

    grid_ = new DataGrid(this);
    // The hidden identity column carries each row's key, which removeCurrent needs to find the
    // record it deletes.
    grid_->setColumns({
        GridColumn(TableRows::kIdentityField, QString()).hidden(),
        GridColumn(QStringLiteral("客户编号"), QStringLiteral("客户编号"), CellKind::Text, 70),
        GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 100),
        GridColumn(QStringLiteral("兑换日期"), QStringLiteral("兑换日期"), CellKind::Date, 100),
        GridColumn(QStringLiteral("兑换礼品"), QStringLiteral("兑换礼品"), CellKind::Text, 160),
        GridColumn(QStringLiteral("兑换积分"), QStringLiteral("兑换积分"), CellKind::Number, 80),
        GridColumn(QStringLiteral("备注"), QStringLiteral("备注"), CellKind::Text, 220),
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Each button is named by its caption and is never auto-default, so Enter in the name or gift
    // box presses none of 查询, 删除 or 退出.
    for (const QString& caption : {QStringLiteral("查询"), QStringLiteral("删除"), QStringLiteral("退出")}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        if (caption == QStringLiteral("查询")) {
            connect(b, &QPushButton::clicked, this, &TFjifen_duihuan_chaxun::search);
        } else if (caption == QStringLiteral("删除")) {
            connect(b, &QPushButton::clicked, this, &TFjifen_duihuan_chaxun::removeCurrent);
        } else {
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(conditions);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
}

ExchangeFilter TFjifen_duihuan_chaxun::filter() const {
    ExchangeFilter f;
    // The day range always applies. A name or gift is set only while its box is ticked, so text
    // typed in an unticked box is ignored.
    f.days = days_->days();
    if (byName_->isChecked()) {
        f.name = name_->text();
    }
    if (byGift_->isChecked()) {
        f.gift = gift_->text();
    }
    return f;
}

void TFjifen_duihuan_chaxun::search() {
    guarded([this] { grid_->setQuery(ExchangeHistory::statement(db_, filter())); });
}

void TFjifen_duihuan_chaxun::removeCurrent() {
    const int row = grid_->currentRow();
    // A current row of -1 (an empty list or nothing selected) or a row past the model's end
    // deletes nothing.
    if (row < 0 || row >= grid_->model()->rowCount()) {
        return;
    }
    // The current record is turned into the table's row identity; a record that yields no valid
    // identity ends here without any message.
    const RowIdentity record = ExchangeHistory::rows(db_).identityOf(grid_->currentRecord());
    if (!record.isValid()) {
        return;
    }
    const bool removed = guarded([&] { ExchangeHistory::remove(db_, record); }, [this] { search(); });
    // Only a removal that went through reports ExchangeHistory::kDeleted and lists again, which
    // drops the deleted row from the grid.
    if (removed) {
        Messages::current().info(ExchangeHistory::kDeleted);
        search();
    }
}

void TFjifen_duihuan_chaxun::showEvent(QShowEvent* event) {
    // Every opening starts at today; the records are listed on 查询 only, not the whole table on opening.
    days_->startAtToday();
    QDialog::showEvent(event);
}

}  // namespace lanze
