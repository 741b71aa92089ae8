#include <QDateTime>
#include <stdexcept>

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "orders/OrderModification.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

// Modifies a saved order the way the modification window does: the order loaded into this station's
// scratch lines, items added (one each) and returned (退菜 of the first line of each name), then
// "修改订单" or, with --settle, "立即结账". The header is saved as loaded. Used by scripts and by the crash
// trials, which kill it during its save: the save is announced by "修改中 ORDER" and ends with
// "已修改 ORDER 折后金额" or "未修改：…".
int modifyCommand(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    const QString add = takeOption(args, QStringLiteral("--add"));
    const QString back = takeOption(args, QStringLiteral("--return"));
    const QString rule = takeOption(args, QStringLiteral("--rule"), OrderModification::kFree);
    const QString station = takeOption(args, QStringLiteral("--station"), QStringLiteral("lanze-admin"));
    const QString pointsRule = takeOption(args, QStringLiteral("--points-rule"), QStringLiteral("1"));
    const bool settle = takeFlag(args, QStringLiteral("--settle"));
    if (args.size() != 2) {
        err << "用法：lanze-admin modify DIR|URI ORDER [--add NAME[,NAME...]] [--return NAME[,NAME...]] "
               "[--rule 任意|不任意] [--settle] [--station S] [--points-rule N]\n";
        return 2;
    }
    auto db = openStoreArgument(args.first());
    const QString number = args.at(1);
    OrderModification m(*db, station, OrderModification::ruleOf(rule));
    const auto o = m.load(number, QStringLiteral("角分"));
    if (!o) {
        throw std::invalid_argument(("没有这个订单：" + number).toStdString());
    }
    Cart cart = m.cart();
    for (const QString& name : add.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        qint64 id = 0;
        {  // the lookup's statement ends before the cart writes: an open read would pin an old snapshot
            Query q(*db, QStringLiteral("select id from 菜单表 where 名称=:名称 order by id"));
            q.bindText(QStringLiteral("名称"), name.trimmed());
            if (!q.first()) {
                throw std::invalid_argument(("没有这个菜品：" + name).toStdString());
            }
            id = q.integer(QStringLiteral("id"));
        }
        cart.addItem(id);
    }
    for (const QString& name : back.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        qint64 line = 0;
        for (const CartLine& l : cart.lines()) {
            if (l.name == name.trimmed() && l.quantity > 0) {
                line = l.id;
                break;
            }
        }
        if (line == 0) {
            throw std::invalid_argument(("订单中没有这个菜品：" + name).toStdString());
        }
        const QString refusal = m.returnDish(line, QStringLiteral("1"));
        if (!refusal.isEmpty()) {
            throw std::invalid_argument(refusal.toStdString());
        }
    }
    OrderDraft d;
    d.customer = o->customer;
    d.qq = o->qq;
    d.paymentMethod = o->paymentMethod;
    d.staff = o->staff;
    d.deliveryTime = o->deliveryTime;
    d.dispatchRemark = o->dispatchRemark;
    d.discountText = o->discountText;
    d.roundOffText = o->roundOffText;
    d.purchaseTotalText = o->purchaseAmount;
    ModificationSettings s;
    s.totalPrecision = QStringLiteral("角分");
    s.pointsRule = pointsRule;
    out << "修改中 " << number << "\n";
    out.flush();
    const ModificationOutcome r =
        m.save(d, settle ? OrderModification::Mode::SettleNow : OrderModification::Mode::Modify, s);
    if (!r.saved()) {
        out << "未修改：" << r.message << "\n";
        return 1;
    }
    out << "已修改 " << number << " " << r.shownTotal << "\n";
    return 0;
}

}  // namespace lanze
