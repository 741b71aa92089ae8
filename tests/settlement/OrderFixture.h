/*
 * Writes test orders and customers straight into the store and reads back what they hold. addOrder
 * inserts one 产品销售开票 row per entry of OrderSpec::lines, repeating the order-level values and the
 * amount from afterDiscountOf on each row. orderColumn and isPaid then read those repeated values
 * across every row of one order. addCustomer inserts a 客户资料 row and returns its id, which tests
 * pass on as OrderSpec::customer, and countersOf reads that row's counters back after a payment.
 */
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/db/Query.h"
#include "core/types/Money.h"

namespace lanze::test {

// Orders and customers written straight into a store, in the shape the order windows save them: the
// order-level columns repeated on every line.
struct OrderSpec {
    QString number;
    qint64 customer = 0;  // 0: no registered customer
    // Two lines by default, 30 and 20, for 50 in all.
    std::vector<Money> lines = {Money::fromYuan(30), Money::fromYuan(20)};
    // When false, the worker and the dispatch time are written as empty text.
    bool dispatched = true;
    bool paid = false;
    QString payKind = QStringLiteral("现金");
    // In tenths: 10 charges the full total, 8 charges 80 per cent of it.
    double discount = 10;
    Money writeOff;
    QString dispatchTime = QStringLiteral("2026-12-12 11:00:00");
    QString worker = QStringLiteral("张三");
    QDate day = QDate(2026, 12, 12);
    // Written to 已发数量 on every line of the order.
    double dispatchedQuantity = 0;
};

inline Money afterDiscountOf(const OrderSpec& o) {
    Money total;
    for (Money m : o.lines) {
        total += m;
    }
    return (total * o.discount / 10.0).rounded(2) - o.writeOff;
}

inline void addOrder(Database& db, const OrderSpec& o) {
    // Worked out once, so every line carries the whole order's due in 折后金额, not a share of it.
    const Money due = afterDiscountOf(o);
    // Numbers the items 菜品1, 菜品2 and so on in line order.
    int n = 0;
    for (Money amount : o.lines) {
        Query q(
            db,
            QStringLiteral(
                "insert into 产品销售开票 (单据编号,购物日期,时间,产品名称,数量,已发数量,单价,应付货款,打折,"
                "折后金额,抹零金额,收款方式,发货完毕,交款完毕,配送工,发货时间,客户编号,客户姓名,地址,电话,"
                "区域,送餐日期) values (:bh,:day,:time,:item,1,:sent,:price,:amount,:discount,:due,:writeoff,"
                ":kind,:dispatched,:paid,:worker,:stamp,:customer,:name,:address,'13800000000','东区',:"
                "day)"));
        // Price and amount are the line's own; discount, due, write-off, payment kind and both
        // flags are the order's, repeated. A customer of 0 writes an empty 客户编号 but still the name
        // 客户0 and the address 人民路0号.
        q.bindText(QStringLiteral("bh"), o.number)
            .bindDate(QStringLiteral("day"), o.day)
            .bindText(QStringLiteral("time"), QStringLiteral("10:15:00"))
            .bindText(QStringLiteral("item"), QStringLiteral("菜品%1").arg(++n))
            .bindNumber(QStringLiteral("sent"), o.dispatchedQuantity)
            .bindMoney(QStringLiteral("price"), amount)
            .bindMoney(QStringLiteral("amount"), amount)
            .bindNumber(QStringLiteral("discount"), o.discount)
            .bindMoney(QStringLiteral("due"), due)
            .bindMoney(QStringLiteral("writeoff"), o.writeOff)
            .bindText(QStringLiteral("kind"), o.payKind)
            .bindYesNo(QStringLiteral("dispatched"), o.dispatched)
            .bindYesNo(QStringLiteral("paid"), o.paid)
            .bindText(QStringLiteral("worker"), o.dispatched ? o.worker : QString())
            .bindText(QStringLiteral("stamp"), o.dispatched ? o.dispatchTime : QString())
            .bindText(QStringLiteral("customer"), o.customer ? QString::number(o.customer) : QString())
            .bindText(QStringLiteral("name"), QStringLiteral("客户") + QString::number(o.customer))
            .bindText(QStringLiteral("address"), QStringLiteral("人民路%1号").arg(o.customer))
            .exec();
    }
}

inline qint64 addCustomer(Database& db, const QString& name, Money balance = Money()) {
    // Points, amount and count start at zero; only the balance is given.
    Query q(db, QStringLiteral("insert into 客户资料 (客户姓名,积分,购物金额,购物次数,帐户余额) values "
                               "(:name,0,0,0,:balance)"));
    q.bindText(QStringLiteral("name"), name).bindMoney(QStringLiteral("balance"), balance).exec();
    // Takes the largest id as the new customer's, so it relies on the row just inserted having the
    // highest id.
    Query id(db, QStringLiteral("select max(id) as id from 客户资料"));
    id.first();
    return id.integer(QStringLiteral("id"));
}

struct CustomerCounters {
    double points = 0;
    Money amount;
    double count = 0;
    Money balance;
};

inline CustomerCounters countersOf(Database& db, qint64 id) {
    Query q(db, QStringLiteral("select 积分,购物金额,购物次数,帐户余额 from 客户资料 where id=:id"));
    q.bindInteger(QStringLiteral("id"), id);
    q.first();
    return {q.number(QStringLiteral("积分")), q.money(QStringLiteral("购物金额")),
            q.number(QStringLiteral("购物次数")), q.money(QStringLiteral("帐户余额"))};
}

// Every line of the order, or none, has this value: the order-level column as one text.
inline QString orderColumn(Database& db, const QString& order, const QString& column) {
    // Keeps the distinct values in the order first met and joins them with "|": one value when
    // every line agrees, "a|b" when lines differ, and empty text when the order has no lines.
    Query q(db, QStringLiteral("select ") + column +
                    QStringLiteral(" as v from 产品销售开票 where 单据编号=:bh"));
    q.bindText(QStringLiteral("bh"), order).exec();
    QStringList seen;
    while (q.next()) {
        const QString v = Query::toText(q.value(QStringLiteral("v")));
        if (!seen.contains(v)) {
            seen << v;
        }
    }
    return seen.join(QStringLiteral("|"));
}

inline bool isPaid(Database& db, const QString& order) {
    Query q(db, QStringLiteral("select 交款完毕 from 产品销售开票 where 单据编号=:bh"));
    q.bindText(QStringLiteral("bh"), order).exec();
    // True only when the order has at least one line and every line's 交款完毕 is yes; an unknown
    // order gives false.
    bool all = true;
    bool any = false;
    while (q.next()) {
        any = true;
        all = all && q.yesNo(QStringLiteral("交款完毕"));
    }
    return any && all;
}

}  // namespace lanze::test
