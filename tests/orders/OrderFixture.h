/*
 * Provides a fixture over StoreTest whose helpers insert menu items, tastes, customer types,
 * discount periods, customers and stored sale lines into db() through bound Query statements.
 * Prices and balances are given as decimal text and turned into Money by yuan, so a test can write
 * "12" or "0.1". Helpers that return an id step onto the row of a returning clause and read its id
 * column.
 */
#pragma once

#include <QString>
#include <optional>

#include "core/db/Query.h"
#include "core/types/Money.h"
#include "tests/support/TestStore.h"

namespace lanze::test {

// Money::parse's result is dereferenced with no check, so the text must be one it accepts.
inline Money yuan(const char* text) {
    return *Money::parse(QString::fromUtf8(text));
}

// A store with the menu, tastes, customers and stored orders the order-window behaviour reads.
class OrderStoreTest : public StoreTest {
  protected:
    // Stock is always 10, and the code column is "C" plus the sort number. Two items left at the
    // default order 0 therefore both get C0. addItem("红烧鱼", "12", "1.5") stores price 12 and
    // commission 1.5.
    qint64 addItem(const QString& name, const char* price, const char* commission = "0",
                   const QString& initials = QString(), int order = 0, const QString& category = QString()) {
        Query q(db(), QStringLiteral(
                          "insert into 菜单表 (名称,单价,业务员提成,拼音,排序编号,食物总类,编号,当前库存) "
                          "values (:名称,:单价,:提成,:拼音,:排序,:类,:编号,10) returning id"));
        q.bindText(QStringLiteral("名称"), name)
            .bindMoney(QStringLiteral("单价"), yuan(price))
            .bindMoney(QStringLiteral("提成"), yuan(commission))
            .bindText(QStringLiteral("拼音"), initials)
            .bindInteger(QStringLiteral("排序"), order)
            .bindText(QStringLiteral("类"), category)
            .bindText(QStringLiteral("编号"), QStringLiteral("C%1").arg(order));
        // Steps onto the single row of the returning clause so its id can be read.
        q.first();
        return q.integer(QStringLiteral("id"));
    }
    void addTaste(const QString& name, const char* surcharge) {
        Query(db(), QStringLiteral("insert into 口味 (口味,加价) values (:口味,:加价)"))
            .bindText(QStringLiteral("口味"), name)
            .bindMoney(QStringLiteral("加价"), yuan(surcharge))
            .exec();
    }
    void addType(const QString& type, std::optional<double> rate) {
        Query q(db(), QStringLiteral("insert into 客户类型 (客户类型,折扣率) values (:类型,:折扣率)"));
        q.bindText(QStringLiteral("类型"), type);
        // An empty rate is written as NULL, not zero.
        rate ? q.bindNumber(QStringLiteral("折扣率"), *rate) : q.bindNull(QStringLiteral("折扣率"));
        q.exec();
    }
    void addPeriod(const QString& from, const QString& to, double rate) {
        Query(db(), QStringLiteral("insert into 优惠时段 (开始时间,结束时间,折扣率) values (:从,:到,:率)"))
            .bindText(QStringLiteral("从"), from)
            .bindText(QStringLiteral("到"), to)
            .bindNumber(QStringLiteral("率"), rate)
            .exec();
    }
    struct Customer {
        QString name;
        QString phone;
        QString address;
        QString type;
        QString credit;
        bool blacklisted = false;
        const char* balance = "0";
        QString code;
    };
    // Points are fixed at 12 and the purchase count at 3. The one balance value fills both the
    // account balance and the purchase amount, so a balance of "50" also records 50 bought. The
    // blacklist flag is stored as 是 or 否 text.
    qint64 addCustomer(const Customer& c) {
        Query q(db(), QStringLiteral(
                          "insert into 客户资料 (客户姓名,联系电话,联系地址,客户类型,信用等级,黑名单,"
                          "帐户余额,积分,购物次数,购物金额,手工编码) values (:姓名,:电话,:地址,:类型,:信用,"
                          ":黑,:余额,12,3,:余额,:编码) returning id"));
        q.bindText(QStringLiteral("姓名"), c.name)
            .bindText(QStringLiteral("电话"), c.phone)
            .bindText(QStringLiteral("地址"), c.address)
            .bindText(QStringLiteral("类型"), c.type)
            .bindText(QStringLiteral("信用"), c.credit)
            .bindText(QStringLiteral("黑"), c.blacklisted ? QStringLiteral("是") : QStringLiteral("否"))
            .bindMoney(QStringLiteral("余额"), yuan(c.balance))
            .bindText(QStringLiteral("编码"), c.code);
        q.first();
        return q.integer(QStringLiteral("id"));
    }
    // Money fields are decimal text read through yuan. Only commission is a double, converted by
    // Money::fromDouble.
    struct StoredLine {
        QString item;
        double quantity = 1;
        const char* price = "0";
        const char* basePrice = "0";
        const char* amount = "0";
        QString taste;
        double commission = 0;
    };
    // One stored order: a line per item, the header repeated on each as the order save writes it.
    void addOrder(const QString& number, qint64 customer, const QDate& day, const char* total,
                  const QString& worker, const std::vector<StoredLine>& lines) {
        // An empty list writes no rows. The customer id is stored as decimal text.
        for (const StoredLine& l : lines) {
            Query(db(),
                  QStringLiteral(
                      "insert into 产品销售开票 (单据编号,客户编号,购物日期,折后金额,配送工,产品名称,数量,"
                      "单价,原价,应付货款,口味,提成) values (:单据编号,:客户编号,:购物日期,:折后金额,"
                      ":配送工,:产品名称,:数量,:单价,:原价,:应付货款,:口味,:提成)"))
                .bindText(QStringLiteral("单据编号"), number)
                .bindText(QStringLiteral("客户编号"), QString::number(customer))
                .bindDate(QStringLiteral("购物日期"), day)
                .bindMoney(QStringLiteral("折后金额"), yuan(total))
                .bindText(QStringLiteral("配送工"), worker)
                .bindText(QStringLiteral("产品名称"), l.item)
                .bindNumber(QStringLiteral("数量"), l.quantity)
                .bindMoney(QStringLiteral("单价"), yuan(l.price))
                .bindMoney(QStringLiteral("原价"), yuan(l.basePrice))
                .bindMoney(QStringLiteral("应付货款"), yuan(l.amount))
                .bindText(QStringLiteral("口味"), l.taste)
                .bindMoney(QStringLiteral("提成"), Money::fromDouble(l.commission))
                .exec();
        }
    }
};

}  // namespace lanze::test
