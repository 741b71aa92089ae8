#include <QDateTime>
#include <stdexcept>

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/OrderSave.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

// Saves orders the way an order window does: a cart of the given items (one of each) opened for every
// order, then "保存订单" for a stored customer or for a new one per order. Used by scripts and by the
// trials, which run several at once on one store and kill them at random moments of their saves: each
// save is announced by a line "保存中 N" before it starts and ends with "已保存 …" or "未保存：…", so that
// a trial can aim its kill and tell where it landed.
int orderCommand(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    const QString items = takeOption(args, QStringLiteral("--items"));
    const QString countText = takeOption(args, QStringLiteral("--count"), QStringLiteral("1"));
    const QString customer = takeOption(args, QStringLiteral("--customer"));
    const QString newPrefix = takeOption(args, QStringLiteral("--new-customers"));
    const QString station = takeOption(args, QStringLiteral("--station"), QStringLiteral("lanze-admin"));
    const bool account = takeFlag(args, QStringLiteral("--account"));
    const bool collect = takeFlag(args, QStringLiteral("--collect"));
    if (args.size() != 1 || items.trimmed().isEmpty() || customer.isEmpty() == newPrefix.isEmpty()) {
        err << "用法：lanze-admin order DIR|URI --items NAME[,NAME...] [--count N] "
               "[--customer ID | --new-customers PREFIX] [--account] [--collect] [--station S]\n";
        return 2;
    }
    bool ok = false;
    const int count = countText.toInt(&ok);
    if (!ok || count < 1) {
        throw std::invalid_argument("--count 需要不小于 1 的整数");
    }
    auto db = openStoreArgument(args.first());
    std::vector<qint64> menuIds;
    for (const QString& name : items.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Query q(*db, QStringLiteral("select id from 菜单表 where 名称=:名称 order by id"));
        q.bindText(QStringLiteral("名称"), name.trimmed());
        if (!q.first()) {
            throw std::invalid_argument(("没有这个菜品：" + name).toStdString());
        }
        menuIds.push_back(q.integer(QStringLiteral("id")));
    }
    PanelCustomer known;
    QString balance;
    if (!customer.isEmpty()) {
        Query q(*db, QStringLiteral("select * from 客户资料 where id=:id"));
        q.bindInteger(QStringLiteral("id"), customer.toLongLong());
        if (!q.first()) {
            throw std::invalid_argument(("没有这个客户：" + customer).toStdString());
        }
        known.id = customer;
        known.name = q.text(QStringLiteral("客户姓名"));
        known.phone = q.text(QStringLiteral("联系电话"));
        known.address = q.text(QStringLiteral("联系地址"));
    }
    OrderSaveSettings settings;
    settings.totalPrecision = QStringLiteral("角分");
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        OrderDraft d;
        d.cartKey = CartStore::open(*db, station, QString());
        Cart cart(*db, d.cartKey);
        for (qint64 id : menuIds) {
            cart.addItem(id);
        }
        if (customer.isEmpty()) {
            d.customer.id = CartStore::kNoCustomer;
            d.customer.name = QStringLiteral("%1-%2").arg(newPrefix).arg(i);
            d.customer.phone = QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0'));
            d.customer.address = QStringLiteral("%1路%2号").arg(newPrefix).arg(i);
        } else {
            // The window shows the balance as stored when it loads the customer.
            Query b(*db, QStringLiteral("select 帐户余额 from 客户资料 where id=:id"));
            b.bindInteger(QStringLiteral("id"), customer.toLongLong());
            b.first();
            d.customer = known;
            d.balanceText = b.money(QStringLiteral("帐户余额")).toPlainString();
        }
        d.paymentMethod = account ? OrderSave::kAccountPayment : QStringLiteral("现金");
        d.collectNow = collect && !account;
        d.discountText = QStringLiteral("10");
        d.deliveryTime = QDateTime::currentDateTime();
        d.openingMode = OrderSave::kQuickOpening;
        out << "保存中 " << i << "\n";
        out.flush();
        const OrderSaveOutcome o = OrderSave::save(*db, d, settings);
        if (o.saved()) {
            out << "已保存 " << o.orderNumber << " " << o.customerId << "\n";
        } else {
            ++failed;
            CartStore::discard(*db, station, d.cartKey);
            out << "未保存：" << o.message << "\n";
        }
        out.flush();
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace lanze
