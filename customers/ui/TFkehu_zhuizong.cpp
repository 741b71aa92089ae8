/*
 * Shows one customer's orders in a grid with a footer. The customer id must be set before the
 * window is shown; each showing uses it to fill the name, phone and address boxes and then runs
 * the search. search turns the radio buttons and dates into an optional date range, hands the
 * orders query to the grid, and writes the average amount per order into the footer cell under the
 * phone column.
 */
#include "customers/ui/TFkehu_zhuizong.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "customers/CustomerPick.h"
#include "customers/CustomerRecords.h"

namespace lanze {

namespace {
// Column positions in the order given to setColumns. search uses Due for the amount sum and Phone
// for the cell that holds the average, so the columns and this enum must be reordered together.
enum Column { Number, Date, Due, Customer, Name, Area, Address, Phone, Time, Feedback };
}  // namespace

TFkehu_zhuizong::TFkehu_zhuizong(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFkehu_zhuizong"));
    setWindowTitle(QStringLiteral("客户追踪"));
    setWindowState(Qt::WindowMaximized);
    resize(1000, 560);

    // The three customer boxes are display only; showEvent fills them from CustomerPick.
    auto readOnly = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    name_ = readOnly(QStringLiteral("客户姓名"));
    phone_ = readOnly(QStringLiteral("联系电话"));
    address_ = readOnly(QStringLiteral("联系地址"));
    all_ = new QRadioButton(QStringLiteral("全部记录"), this);
    all_->setObjectName(QStringLiteral("全部记录"));
    // 全部记录 starts ticked. The two radio buttons share the dialog as parent and are exclusive, so
    // range_ alone decides whether search filters by date.
    all_->setChecked(true);
    range_ = new QRadioButton(QStringLiteral("任意时间段"), this);
    range_->setObjectName(QStringLiteral("任意时间段"));
    from_ = new QDateEdit(QDate::currentDate(), this);
    from_->setObjectName(QStringLiteral("开始日期"));
    to_ = new QDateEdit(QDate::currentDate(), this);
    to_->setObjectName(QStringLiteral("结束日期"));
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* find = new QPushButton(QStringLiteral("查询"), this);
    find->setObjectName(QStringLiteral("查询"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("退出"));
    for (QPushButton* b : {find, quit}) {
        b->setAutoDefault(false);
    }

    auto* who = new QGridLayout;
    who->addWidget(new QLabel(QStringLiteral("客户姓名"), this), 0, 0);
    who->addWidget(name_, 0, 1);
    who->addWidget(new QLabel(QStringLiteral("联系电话"), this), 0, 2);
    who->addWidget(phone_, 0, 3);
    who->addWidget(new QLabel(QStringLiteral("联系地址"), this), 1, 0);
    who->addWidget(address_, 1, 1, 1, 3);
    auto* conditions = new QHBoxLayout;
    conditions->addWidget(all_);
    conditions->addWidget(range_);
    conditions->addWidget(from_);
    conditions->addWidget(new QLabel(QStringLiteral("至"), this));
    conditions->addWidget(to_);
    conditions->addStretch();
    conditions->addWidget(find);
    conditions->addWidget(quit);

    grid_ = new DataGrid(this);
    // Footer labels sit beside their values. 应付款合计: stands next to the 应付货款 sum formatted as
    // "#.##元", and 平均每单消费: stands next to the phone footer, which starts empty and is filled by
    // search.
    grid_->setColumns({
        GridColumn(QStringLiteral("单据编号"), QStringLiteral("单据编号"), CellKind::Text, 110),
        GridColumn(QStringLiteral("购物日期"), QStringLiteral("购物日期"), CellKind::Date, 90)
            .withFooter(ColumnFooter::text(QStringLiteral("应付款合计:"))),
        GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), CellKind::Money, 90)
            .withFooter(ColumnFooter::sum(QStringLiteral("#.##元"))),
        GridColumn(QStringLiteral("客户编号"), QStringLiteral("客户编号"), CellKind::Text, 70),
        GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 80),
        GridColumn(QStringLiteral("区域"), QStringLiteral("区域"), CellKind::Text, 70),
        GridColumn(QStringLiteral("地址"), QStringLiteral("地址"), CellKind::Text, 200)
            .withFooter(ColumnFooter::text(QStringLiteral("平均每单消费:"))),
        GridColumn(QStringLiteral("电话"), QStringLiteral("电话"), CellKind::Text, 110)
            .withFooter(ColumnFooter::text(QString())),
        GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), CellKind::Text, 70),
        GridColumn(QStringLiteral("用户反馈"), QStringLiteral("用户反馈"), CellKind::Text, 160),
    });
    grid_->setFooterVisible(true);
    // One row per order, read once: the footer's sum and the average per order come from those rows.
    grid_->model()->setReadsWholeResult(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(who);
    layout->addLayout(conditions);
    layout->addWidget(grid_, 1);
    connect(find, &QPushButton::clicked, this, &TFkehu_zhuizong::search);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFkehu_zhuizong::showEvent(QShowEvent* event) {
    // Each showing resets the dates to today and clears the boxes before the read, so a customer
    // that cannot be read leaves them blank instead of showing the previous customer.
    from_->setDate(QDate::currentDate());
    to_->setDate(QDate::currentDate());
    name_->clear();
    phone_->clear();
    address_->clear();
    guarded([this] {
        // When read gives no customer, the boxes stay blank and the search still runs for
        // customerId_.
        if (const std::optional<PickedCustomer> c = CustomerPick::read(db_, customerId_)) {
            name_->setText(c->name);
            phone_->setText(c->phone);
            address_->setText(c->address);
        }
    });
    // The radio choice is not reset. A window last used with 任意时间段 therefore opens filtered to
    // today's date only, since both dates were just set to today.
    search();
    QDialog::showEvent(event);
}

void TFkehu_zhuizong::search() {
    std::optional<std::pair<QDate, QDate>> days;
    if (range_->isChecked()) {
        // The dates are passed as picked; leaving days empty asks for every order.
        days = std::pair(from_->date(), to_->date());
    }
    guarded([&] {
        grid_->setQuery(CustomerTracking::orders(db_, customerId_, days));
        // The average per order stands under the phone numbers but comes from the orders' amounts.
        const GridTotals& t = grid_->model()->totals();
        // The average is the Due sum divided by the row count. Example: orders of 10, 20 and 30
        // give 60 / 3 = 20. With no rows the division is skipped and a default Money is shown.
        const Money average = t.rowCount() > 0 ? t.moneySum(Due) / double(t.rowCount()) : Money();
        grid_->model()->setFooterText(Phone, CustomerTracking::yuan(average));
    });
}

}  // namespace lanze
