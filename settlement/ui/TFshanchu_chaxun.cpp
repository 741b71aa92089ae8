#include "settlement/ui/TFshanchu_chaxun.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "settlement/Reversals.h"

namespace lanze {

TFshanchu_chaxun::TFshanchu_chaxun(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFshanchu_chaxun"));
    setWindowTitle(QStringLiteral("订单删除查询"));
    resize(1000, 560);
    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    from_ = new QDateEdit(this);
    from_->setObjectName(QStringLiteral("sj1"));
    to_ = new QDateEdit(this);
    to_->setObjectName(QStringLiteral("sj2"));
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* query = new QPushButton(QStringLiteral("查询"), this);
    query->setObjectName(query->text());
    bar->addWidget(new QLabel(QStringLiteral("订单日期从"), this));
    bar->addWidget(from_);
    bar->addWidget(new QLabel(QStringLiteral("到"), this));
    bar->addWidget(to_);
    bar->addWidget(query);
    bar->addStretch();
    page->addLayout(bar);
    list_ = new DataGrid(this);
    using C = CellKind;
    auto text = [](const char* field, const char* title, int width = 80) {
        return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), C::Text, width);
    };
    list_->setColumns({text("删除人", "删除人"),
                       text("删除时间", "删除时间", 140),
                       text("单据编号", "单据编号", 110),
                       GridColumn(QStringLiteral("购物日期"), QStringLiteral("订单日期"), C::Date, 90),
                       text("产品名称", "服务项目", 120),
                       text("口味", "服务要求", 100),
                       GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), C::Number, 50),
                       GridColumn(QStringLiteral("单价"), QStringLiteral("单价"), C::Money, 70),
                       GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), C::Money, 80),
                       text("配送工", "工作人员"),
                       text("客户姓名", "客户姓名"),
                       GridColumn(QStringLiteral("提成"), QStringLiteral("提成"), C::Money, 60),
                       text("区域", "区域"),
                       text("地址", "地址", 140),
                       text("电话", "电话", 100),
                       text("时间", "时间"),
                       GridColumn(QStringLiteral("送餐日期"), QStringLiteral("工作日期"), C::Date, 90),
                       GridColumn(QStringLiteral("送餐时间"), QStringLiteral("工作时间"), C::DateTime, 140),
                       text("发货备注", "发货备注", 100),
                       text("用户反馈", "用户反馈"),
                       text("发货时间", "发货时间", 140),
                       text("收款时间", "收款时间", 140),
                       text("送货时间", "送货时间")});
    page->addWidget(list_, 1);
    connect(query, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
}

void TFshanchu_chaxun::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    from_->setDate(QDate::currentDate());
    to_->setDate(QDate::currentDate());
}

void TFshanchu_chaxun::search() {
    list_->setQuery(Reversals::deletedLines(db_, from_->date(), to_->date()));
}

}  // namespace lanze
