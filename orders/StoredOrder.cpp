/*
 * Reads one saved order from the sale-line table, where every row repeats the order header. The
 * header is taken from the first row, and each row becomes a line in id order. The customer record
 * then adds what the lines do not hold. The aggregate methods sum over the lines as read.
 */
#include "orders/StoredOrder.h"

#include "core/db/Query.h"

namespace lanze {

double StoredOrder::quantity() const {
    double sum = 0;
    for (const StoredOrderLine& l : lines) {
        // Quantities are signed, so a line with a negative quantity lowers the total: lines of 2
        // and -1 give 1.
        sum += l.quantity;
    }
    return sum;
}

double StoredOrder::quantityOf(const QString& item) const {
    double sum = 0;
    for (const StoredOrderLine& l : lines) {
        // Exact name match: lines of one item with different tastes count together.
        if (l.item == item) {
            sum += l.quantity;
        }
    }
    return sum;
}

Money StoredOrder::amountSum() const {
    Money sum;
    for (const StoredOrderLine& l : lines) {
        sum += l.amount;
    }
    return sum;
}

QString StoredOrder::quantityText(double quantity) {
    // Twelve significant digits drop trailing zeros and float noise: 2.0 gives "2", 0.1+0.2 gives
    // "0.3".
    return QString::number(quantity, 'g', 12);
}

std::optional<StoredOrder> StoredOrder::read(Database& db, const QString& number) {
    // The lines in the order the save wrote them (id grows with each insert).
    Query q(db, QStringLiteral("select * from 产品销售开票 where 单据编号=:单据编号 order by id"));
    q.bindText(QStringLiteral("单据编号"), number);
    q.exec();
    std::optional<StoredOrder> order;
    while (q.next()) {
        // Only the first row fills the header; later rows' header columns are not read.
        if (!order) {
            StoredOrder o;
            o.number = number;
            o.businessDay = q.date(QStringLiteral("购物日期"));
            o.time = q.text(QStringLiteral("时间"));
            o.customerId = q.text(QStringLiteral("客户编号"));
            o.customerName = q.text(QStringLiteral("客户姓名"));
            o.phone = q.text(QStringLiteral("电话"));
            o.company = q.text(QStringLiteral("客户单位"));
            o.region = q.text(QStringLiteral("区域"));
            o.address = q.text(QStringLiteral("地址"));
            o.staff = q.text(QStringLiteral("配送工"));
            // A null delivery date or time leaves the field empty rather than formatting an
            // invalid value.
            if (!q.isNull(QStringLiteral("送餐日期"))) {
                o.deliveryDate =
                    q.dateTime(QStringLiteral("送餐日期")).date().toString(QStringLiteral("yyyy-MM-dd"));
            }
            if (!q.isNull(QStringLiteral("送餐时间"))) {
                o.deliveryTime =
                    q.dateTime(QStringLiteral("送餐时间")).time().toString(QStringLiteral("hh:mm:ss"));
            }
            o.dispatchRemark = q.text(QStringLiteral("发货备注"));
            o.paymentMethod = q.text(QStringLiteral("收款方式"));
            // An order stored without a discount was charged in full.
            o.discount = q.isNull(QStringLiteral("打折")) ? 10 : q.number(QStringLiteral("打折"));
            // Six significant digits: 10 gives "10", 8.5 gives "8.5".
            o.discountText = QString::number(o.discount, 'g', 6);
            o.total = q.money(QStringLiteral("折后金额"));
            o.roundOff = q.money(QStringLiteral("抹零金额"));
            // A null 积分 gives an empty text, not "0", so the ticket shows no points.
            o.points = q.isNull(QStringLiteral("积分"))
                           ? QString()
                           : QString::number(q.number(QStringLiteral("积分")), 'g', 12);
            o.balance = q.money(QStringLiteral("账户余额"));
            o.customerType = q.text(QStringLiteral("客户类型"));
            o.table = q.text(QStringLiteral("餐台号"));
            order = std::move(o);
        }
        StoredOrderLine l;
        l.item = q.text(QStringLiteral("产品名称"));
        l.quantity = q.number(QStringLiteral("数量"));
        l.unitPrice = q.money(QStringLiteral("单价"));
        l.basePrice = q.money(QStringLiteral("原价"));
        l.amount = q.money(QStringLiteral("应付货款"));
        l.commission = q.money(QStringLiteral("提成"));
        l.taste = q.text(QStringLiteral("口味"));
        order->lines.push_back(l);
    }
    // No row with that number: the result is empty and no customer lookup runs.
    if (!order) {
        return order;
    }
    // The customer's manual code and remark as the record holds them now; its type when the lines
    // carry none. 客户编号 is text on the lines ("无" never reaches a saved order, but a hand-written
    // row might hold anything): only a number is looked up.
    bool isNumber = false;
    // toLongLong fails on empty or non-numeric text, which skips the lookup; "123" looks up id
    // 123.
    const qint64 id = order->customerId.toLongLong(&isNumber);
    if (isNumber) {
        Query c(db, QStringLiteral("select 客户类型,手工编码,客户备注 from 客户资料 where id=:id"));
        c.bindInteger(QStringLiteral("id"), id);
        // With no customer of that id, the manual code and remark stay empty and the type stays as
        // the lines gave it.
        if (c.first()) {
            if (order->customerType.isEmpty()) {
                order->customerType = c.text(QStringLiteral("客户类型"));
            }
            order->manualCode = c.text(QStringLiteral("手工编码"));
            order->customerRemark = c.text(QStringLiteral("客户备注"));
        }
    }
    return order;
}

}  // namespace lanze
