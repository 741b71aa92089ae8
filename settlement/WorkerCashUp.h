#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/types/Money.h"

namespace lanze {

class Database;

// One order a worker carried on the day.
struct CarriedOrder {
    QString order;
    QString time;  // the order's 时间
    QString customer;
    QString address;
    Money amount;  // 折后金额
    bool paid = false;
    QString payKind;
    Money cash;  // 现金收入 when collected in cash
};

// What a worker hands in at the end of a business day: the orders carried, which are collected, the
// cash that should be in the worker's bag and what is still to collect.
struct CashUp {
    QString worker;
    QDate day;
    std::vector<CarriedOrder> orders;
    int paidCount = 0;
    Money cashToHandIn;   // cash the worker took at the door (collected through the collection windows)
    Money signedFor;      // credit bills (签单), open or settled later at the counter: no cash in the bag
    Money paidAtEntry;    // paid when the order was taken (直接收款): the shop has it already
    Money otherwisePaid;  // stored value, card, voucher
    Money outstanding;    // orders not collected yet
};

class WorkerCashUp {
  public:
    static CashUp read(Database& db, const QString& worker, const QDate& businessDay);
    // The slip's lines (receipt printer) and the list's rows share this text form.
    static QStringList slipLines(const CashUp& c);
};

}  // namespace lanze
