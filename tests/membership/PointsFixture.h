#pragma once

#include "core/db/Query.h"
#include "membership/PointsExchange.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/TestStore.h"

namespace lanze::test {

// A store with customers holding points and a gift list.
class PointsStore : public StoreTest {
  protected:
    // points: nothing leaves the column unset, as for a customer saved without points.
    qint64 addMember(const QString& name, const QString& code, std::optional<double> points) {
        Query q(db(), QStringLiteral(
                          "insert into 客户资料 (客户姓名,手工编码,客户类型,客户单位,联系地址,联系电话,积分) "
                          "values (:n,:c,'金卡','好运公司','人民路8号','13800001111',:p)"));
        q.bindText(QStringLiteral("n"), name).bindText(QStringLiteral("c"), code);
        if (points) {
            q.bindNumber(QStringLiteral("p"), *points);
        } else {
            q.bindNull(QStringLiteral("p"));
        }
        q.exec();
        Query id(db(), QStringLiteral("select max(id) as id from 客户资料"));
        id.first();
        return id.integer(QStringLiteral("id"));
    }
    void addGift(const QString& name, double points) {
        Query(db(), QStringLiteral("insert into 积分兑换商品 (商品名称,兑换积分) values (:n,:p)"))
            .bindText(QStringLiteral("n"), name)
            .bindNumber(QStringLiteral("p"), points)
            .exec();
    }
    double pointsOf(qint64 id) {
        Query q(db(), QStringLiteral("select 积分 from 客户资料 where id=:id"));
        q.bindInteger(QStringLiteral("id"), id);
        EXPECT_TRUE(q.first());
        return q.number(QStringLiteral("积分"));
    }
    qint64 records() { return countRows(QStringLiteral("积分兑换记录")); }
    ExchangeRequest request(qint64 customer, const QString& gift, double points) {
        ExchangeRequest r;
        r.customerId = customer;
        r.gift = gift;
        r.points = points;
        r.date = QDate(2026, 12, 13);
        r.remark = QStringLiteral("前台领取");
        return r;
    }
    // Makes every change of the customers' points fail, as a full disk would half-way through.
    void breakPointUpdates() {
        failWrites(db(), QStringLiteral("客户资料"), QStringLiteral("update of 积分"));
    }
};

}  // namespace lanze::test
