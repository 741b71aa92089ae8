#include "customers/ui/TFjingri_shengri.h"

#include <QVBoxLayout>

#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "customers/CustomerFollowUp.h"

namespace lanze {

// Dialog that lists the members whose stored birthday falls on a given month and day. It refreshes
// itself with today's date each time it is shown, so a window reopened after midnight follows the
// new day. showDay can also be called directly with another date; only the month and day of that
// date are meant to count.
TFjingri_shengri::TFjingri_shengri(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFjingri_shengri"));
    setWindowTitle(QStringLiteral("今天过生日的会员"));
    resize(1000, 420);
    grid_ = new DataGrid(this);
    // Each column passes two names to GridColumn, and they differ only for QQ and 积分; any new
    // column must follow the same pattern.
    grid_->setColumns({
        GridColumn(QStringLiteral("客户类型"), QStringLiteral("客户类型"), CellKind::Text, 70),
        GridColumn(QStringLiteral("客户地区"), QStringLiteral("客户地区"), CellKind::Text, 70),
        GridColumn(QStringLiteral("信用等级"), QStringLiteral("信用等级"), CellKind::Text, 60),
        GridColumn(QStringLiteral("黑名单"), QStringLiteral("黑名单"), CellKind::Text, 50),
        GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 80),
        GridColumn(QStringLiteral("手工编码"), QStringLiteral("手工编码"), CellKind::Text, 80),
        GridColumn(QStringLiteral("联系地址"), QStringLiteral("联系地址"), CellKind::Text, 180),
        GridColumn(QStringLiteral("联系电话"), QStringLiteral("联系电话"), CellKind::Text, 100),
        GridColumn(QStringLiteral("QQ"), QStringLiteral("QQ号码"), CellKind::Text, 80),
        GridColumn(QStringLiteral("客户单位"), QStringLiteral("客户单位"), CellKind::Text, 100),
        GridColumn(QStringLiteral("积分"), QStringLiteral("可用积分"), CellKind::Number, 60),
        GridColumn(QStringLiteral("帐户余额"), QStringLiteral("帐户余额"), CellKind::Money, 70),
        GridColumn(QStringLiteral("客户备注"), QStringLiteral("客户备注"), CellKind::Text, 120),
        GridColumn(QStringLiteral("购物次数"), QStringLiteral("购物次数"), CellKind::Number, 60),
        GridColumn(QStringLiteral("购物金额"), QStringLiteral("购物金额"), CellKind::Money, 70),
        GridColumn(QStringLiteral("身份证号"), QStringLiteral("身份证号"), CellKind::Text, 130),
        GridColumn(QStringLiteral("生日"), QStringLiteral("生日"), CellKind::Date, 80),
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
}

void TFjingri_shengri::showDay(const QDate& date) {
    // A failing query is handled by guarded instead of leaving the call, so the grid may keep its
    // previous contents.
    guarded([&] { grid_->setQuery(Birthdays::on(db_, date)); });
}

void TFjingri_shengri::showEvent(QShowEvent* event) {
    // The list is reloaded before the base class shows the dialog, so it already holds today's
    // members when the window appears.
    showDay(QDate::currentDate());
    QDialog::showEvent(event);
}

}  // namespace lanze
