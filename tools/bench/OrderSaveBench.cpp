#include "tools/bench/OrderSaveBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/OrderSave.h"

namespace lanze {

namespace {

// What every benchmark order is made of: five items (those with a recipe first), the customer with the
// most orders, paying from an account topped up for the run, and the first worker, texted.
struct BenchOrder {
    std::vector<qint64> items;
    PanelCustomer customer;
    QString staff;
};

BenchOrder prepare(Database& db, bool topUp, int customerIndex = 0) {
    BenchOrder b;
    {
        Query items(
            db, QStringLiteral("select id from 菜单表 order by case when exists (select 1 from 菜品配料表 p "
                               "where p.菜品名称=菜单表.名称) then 0 else 1 end, id limit 5"));
        items.exec();
        while (items.next()) {
            b.items.push_back(items.integer(QStringLiteral("id")));
        }
        Query c(
            db,
            QStringLiteral(
                "select id,客户姓名,联系电话,联系地址,客户类型 from 客户资料 order by id limit 1 offset :k"));
        c.bindInteger(QStringLiteral("k"), customerIndex);
        if (c.first()) {
            b.customer.id = c.text(QStringLiteral("id"));
            b.customer.name = c.text(QStringLiteral("客户姓名"));
            b.customer.phone = c.text(QStringLiteral("联系电话"));
            b.customer.address = c.text(QStringLiteral("联系地址"));
            b.customer.type = c.text(QStringLiteral("客户类型"));
        }
        Query w(db, QStringLiteral("select 姓名 from 员工列表 order by 姓名 limit 1"));
        if (w.first()) {
            b.staff = w.text(QStringLiteral("姓名"));
        }
    }  // a read left open would keep the embedded engine from waiting for its write lock below
    if (topUp && !b.customer.id.isEmpty()) {
        Query(db, QStringLiteral("update 客户资料 set 帐户余额=帐户余额+:加 where id=:id"))
            .bindMoney(QStringLiteral("加"), Money::fromYuan(10000000))
            .bindInteger(QStringLiteral("id"), b.customer.id.toLongLong())
            .exec();
    }
    return b;
}

// Fills a cart (not timed) and returns the draft of its order.
OrderDraft draftOf(Database& db, const BenchOrder& b, const QString& station) {
    OrderDraft d;
    d.cartKey = CartStore::open(db, station, b.customer.phone, b.customer.id);
    Cart cart(db, d.cartKey);
    for (qint64 id : b.items) {
        cart.addItem(id);
    }
    d.customer = b.customer;
    Query balance(db, QStringLiteral("select 帐户余额 from 客户资料 where id=:id"));
    balance.bindInteger(QStringLiteral("id"), b.customer.id.toLongLong());
    balance.first();
    d.balanceText = balance.money(QStringLiteral("帐户余额")).toPlainString();
    d.pointsText = QStringLiteral("0");
    d.paymentMethod = OrderSave::kAccountPayment;
    d.staff = b.staff;
    d.textStaff = true;
    d.deliveryTime = QDateTime::currentDateTime().addSecs(1800);
    d.discountText = QStringLiteral("10");
    d.mealPeriod = QStringLiteral("晚餐");
    d.openingMode = OrderSave::kCallOpening;
    return d;
}

OrderSaveSettings benchSettings() {
    OrderSaveSettings s;
    s.totalPrecision = QStringLiteral("角分");
    return s;
}

}  // namespace

int orderSaveStation(QTextStream& out, Database& db, int count, qint64 startAt, int index) {
    // Each station serves its own caller; the dishes are the same five (their stock rows are shared).
    const BenchOrder b = prepare(db, true, index);
    const QString station = QStringLiteral("bench-%1").arg(QCoreApplication::applicationPid());
    // The carts are filled first, so that the four stations then save at the same moment.
    std::vector<OrderDraft> drafts;
    for (int i = 0; i < count; ++i) {
        drafts.push_back(draftOf(db, b, station));
    }
    const qint64 wait = startAt - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0) {
        QThread::msleep(static_cast<unsigned long>(wait));
    }
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    int saved = 0;
    for (OrderDraft& d : drafts) {
        {  // the balance box as the window would show it now
            Query balance(db, QStringLiteral("select 帐户余额 from 客户资料 where id=:id"));
            balance.bindInteger(QStringLiteral("id"), b.customer.id.toLongLong());
            balance.first();
            d.balanceText = balance.money(QStringLiteral("帐户余额")).toPlainString();
        }
        const OrderSaveOutcome o = OrderSave::save(db, d, benchSettings());
        if (o.saved()) {
            ++saved;
        } else {
            QTextStream(stderr) << "未保存：" << o.message << "\n";
        }
    }
    const qint64 end = QDateTime::currentMSecsSinceEpoch();
    out << start << " " << end << " " << saved << "\n";
    return saved == count ? 0 : 1;
}

void reportOrderSave(QTextStream& out, Database& db, const QString& store, const QString& program,
                     int saves) {
    const BenchOrder b = prepare(db, true);
    if (b.items.size() < 5 || b.customer.id.isEmpty()) {
        out << "\n保存订单：店铺里菜品或客户不够\n";
        return;
    }
    std::vector<double> ms;
    int failures = 0;
    for (int i = 0; i <= saves; ++i) {  // the first save warms the caches and is not counted
        const OrderDraft d = draftOf(db, b, QStringLiteral("lanze-bench"));
        QElapsedTimer t;
        t.start();
        const OrderSaveOutcome o = OrderSave::save(db, d, benchSettings());
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        if (!o.saved()) {
            ++failures;
            out << "未保存：" << o.message << "\n";
        } else if (i > 0) {
            ms.push_back(elapsed);
        }
    }
    out << "\n保存订单（5 行，全部连带写入；会往店铺里写订单：请在副本上运行）\n";
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        out << QStringLiteral("%1 中位 %2  P95 %3  最慢 %4 毫秒（%5 次）\n")
                   .arg(QStringLiteral("一个工作站"), -20)
                   .arg(ms[ms.size() / 2], 0, 'f', 2)
                   .arg(ms[std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1)], 0, 'f', 2)
                   .arg(ms.back(), 0, 'f', 2)
                   .arg(ms.size());
    }
    out.flush();

    // Four stations at once, each its own process and connection as in a shop.
    const int each = 250;
    // Time enough for every station to fill its carts before they all start saving.
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 20000;
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(program, {store, QStringLiteral("--order-save-station"), QString::number(each),
                           QStringLiteral("--at"), QString::number(startAt), QStringLiteral("--station"),
                           QString::number(i)});
        stations.push_back(std::move(p));
    }
    qint64 first = 0, last = 0;
    int saved = 0;
    for (auto& p : stations) {
        p->waitForFinished(600000);
        const QStringList parts =
            QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        const QString complaints = QString::fromUtf8(p->readAllStandardError());
        if (complaints.contains(QStringLiteral("未保存"))) {
            out << complaints;
        }
        if (parts.size() != 3) {
            out << "工作站没有做完：" << complaints << "\n";
            continue;
        }
        const qint64 s = parts[0].toLongLong(), e = parts[1].toLongLong();
        first = first == 0 ? s : std::min(first, s);
        last = std::max(last, e);
        saved += parts[2].toInt();
    }
    if (last > first) {
        out << QStringLiteral("%1 %2 单 / %3 毫秒 = %4 单/秒\n")
                   .arg(QStringLiteral("四个工作站同时"), -20)
                   .arg(saved)
                   .arg(last - first)
                   .arg(double(saved) * 1000.0 / double(last - first), 0, 'f', 1);
    }
    if (failures > 0) {
        out << "未保存的订单：" << failures << "\n";
    }
}

}  // namespace lanze
