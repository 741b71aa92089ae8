#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/types/Money.h"

namespace lanze {

class Database;

struct StoredOrderLine {
    QString item;  // 产品名称
    double quantity = 0;
    Money unitPrice;  // 单价
    Money basePrice;  // 原价
    Money amount;     // 应付货款
    Money commission;
    QString taste;
};

// A saved order as its tickets print it: the header its lines repeat, the lines in the order they were
// written, and what the customer record adds (type, manual code, remark). Every window that prints an
// order after saving it, and the board's reprint, read it here, so the tickets show what was stored.
struct StoredOrder {
    QString number;  // 单据编号
    QDate businessDay;
    QString time;  // 时间 of the save
    QString customerId;
    QString customerName;
    QString phone;
    QString company;
    QString region;
    QString address;
    QString staff;         // 配送工
    QString deliveryDate;  // 送餐日期, yyyy-MM-dd
    QString deliveryTime;  // 送餐时间, hh:mm:ss
    QString dispatchRemark;
    QString paymentMethod;  // 收款方式
    QString discountText;   // 打折 as a number text: "10", "8", "8.5"
    double discount = 10;
    Money total;     // 折后金额
    Money roundOff;  // 抹零金额
    QString points;  // 积分: the customer's points before this order
    Money balance;   // 账户余额 after this order
    QString customerType;
    QString manualCode;
    QString customerRemark;
    QString table;  // 餐台号
    std::vector<StoredOrderLine> lines;

    double quantity() const;                       // 合计份数
    double quantityOf(const QString& item) const;  // of one item's lines
    Money amountSum() const;                       // 原价合计: the lines before the discount

    // The order's lines and header; nothing when no line has that number. Throws DbError.
    static std::optional<StoredOrder> read(Database& db, const QString& number);
    // A quantity as the tickets print it: "2", "1.5".
    static QString quantityText(double quantity);
};

}  // namespace lanze
