/*
 * Times opening a saved order for modification and saving it back with one quantity changed.
 * reportOrderModify picks ten dishes and the first customer, fills a cart under the station
 * "lanze-bench" and saves it once with OrderSave; that save is not timed. One OrderModification
 * then loads the same order number round after round, changes the first line's quantity, builds a
 * draft from the loaded fields and saves in Modify mode. The load and the save are timed
 * separately, the warm-up round is dropped, and line() turns each list into median, P95 and
 * slowest.
 */
#include "tools/bench/OrderModifyBench.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/OrderModification.h"
#include "orders/OrderSave.h"

namespace lanze {

namespace {

// Takes the vector by value and sorts the copy. The median is element size/2, the upper middle for
// an even count. P95 is element ceil(n·95/100)−1, clamped to the last: for 200 samples,
// (19000+99)/100 = 190, so it is index 189. Every element access needs a non-empty vector, and
// each vector here holds one entry per counted round.
QString line(const QString& caption, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("%1 中位 %2  P95 %3  最慢 %4 毫秒（%5 次）\n")
        .arg(caption, -20)
        .arg(ms[ms.size() / 2], 0, 'f', 2)
        .arg(ms[std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1)], 0, 'f', 2)
        .arg(ms.back(), 0, 'f', 2)
        .arg(ms.size());
}

}  // namespace

void reportOrderModify(QTextStream& out, Database& db, int runs) {
    // Ten dishes (those with a recipe first) for the most regular customer.
    std::vector<qint64> items;
    PanelCustomer customer;
    {
        // Dishes with a recipe row in 菜品配料表 sort before those without, then by id, so the stock of
        // ingredients is exercised whenever the menu has recipes.
        Query q(db,
                QStringLiteral("select id from 菜单表 order by case when exists (select 1 from 菜品配料表 p "
                               "where p.菜品名称=菜单表.名称) then 0 else 1 end, id limit 10"));
        q.exec();
        while (q.next()) {
            items.push_back(q.integer(QStringLiteral("id")));
        }
        Query c(db, QStringLiteral("select id,客户姓名,联系电话,联系地址 from 客户资料 order by id limit 1"));
        if (c.first()) {
            customer.id = c.text(QStringLiteral("id"));
            customer.name = c.text(QStringLiteral("客户姓名"));
            customer.phone = c.text(QStringLiteral("联系电话"));
            customer.address = c.text(QStringLiteral("联系地址"));
        }
    }
    // Nothing has been written yet when this returns, so a store that is too small is left
    // untouched.
    if (items.size() < 10 || customer.id.isEmpty()) {
        out << "\n修改订单：店铺里菜品或客户不够\n";
        return;
    }
    OrderDraft d;
    d.cartKey = CartStore::open(db, QStringLiteral("lanze-bench"), customer.phone, customer.id);
    Cart cart(db, d.cartKey);
    for (qint64 id : items) {
        cart.addItem(id);
    }
    d.customer = customer;
    d.paymentMethod = QStringLiteral("现金");
    d.discountText = QStringLiteral("10");
    d.deliveryTime = QDateTime::currentDateTime().addSecs(1800);
    d.openingMode = OrderSave::kQuickOpening;
    OrderSaveSettings saveSettings;
    saveSettings.totalPrecision = QStringLiteral("角分");
    // The order is saved with a total precision of 角分; its order number is the one every round
    // below loads.
    const OrderSaveOutcome saved = OrderSave::save(db, d, saveSettings);
    if (!saved.saved()) {
        out << "\n修改订单：未能保存用来修改的订单：" << saved.message << "\n";
        return;
    }

    ModificationSettings settings;
    settings.totalPrecision = QStringLiteral("角分");
    std::vector<double> opening;
    std::vector<double> saving;
    // One modification object serves every round, so each load refills the same scratch cart
    // before its lines are read.
    OrderModification m(db, QStringLiteral("lanze-bench"), ReturnRule::Free);
    // The loop runs runs+1 rounds, so that exactly runs timings remain once round 0 is dropped.
    for (int i = 0; i <= runs; ++i) {  // the first round warms the caches and is not counted
        QElapsedTimer t;
        t.start();
        const auto o = m.load(saved.orderNumber, settings.totalPrecision);
        const double opened = double(t.nsecsElapsed()) / 1e6;
        if (!o) {
            out << "修改订单：订单不见了\n";
            return;
        }
        const std::vector<CartLine> lines = m.cart().lines();
        // i % 2 + 1 alternates 1, 2, 1, 2, so each save changes the first line's quantity compared
        // with the save before it.
        m.cart().setQuantity(lines.front().id, QString::number(i % 2 + 1));
        // The draft copies only the loaded header fields; the lines come from the modification's
        // own cart.
        OrderDraft e;
        e.customer = o->customer;
        e.paymentMethod = o->paymentMethod;
        e.staff = o->staff;
        e.deliveryTime = o->deliveryTime;
        e.discountText = o->discountText;
        e.roundOffText = o->roundOffText;
        // The timer restarts only after the quantity change and the draft are built, so the saving
        // figure covers the save call alone.
        t.restart();
        const ModificationOutcome r = m.save(e, OrderModification::Mode::Modify, settings);
        const double savedIn = double(t.nsecsElapsed()) / 1e6;
        if (!r.saved()) {
            out << "未修改：" << r.message << "\n";
            return;
        }
        // Both timings of a round are kept together, so the two lists have the same length and
        // come from the same rounds.
        if (i > 0) {
            opening.push_back(opened);
            saving.push_back(savedIn);
        }
    }
    out << "\n修改订单（10 行；会往店铺里写订单：请在副本上运行）\n";
    out << line(QStringLiteral("打开修改"), opening);
    out << line(QStringLiteral("保存修改"), saving);
}

}  // namespace lanze
