/*
 * Builds the text message that tells a delivery worker about an order and queues it for the
 * worker's telephone taken from the worker list. text() reads the order's lines and hands the
 * first line's customer fields, every line's item and the total to compose(); queue() builds the
 * text and passes it to queueText(), which looks up the telephone and adds one row to the SMS
 * queue.
 */
#include "settlement/WorkerNotice.h"

#include "core/db/Query.h"
#include "sms/SmsQueue.h"

namespace lanze {

QString WorkerNotice::text(Database& db, const QString& order, const QString& shownTotal) {
    Query q(db, QStringLiteral("select 客户姓名,电话,地址,产品名称,数量,折后金额 from 产品销售开票 where "
                               "单据编号=:bh order by id"));
    q.bindText(QStringLiteral("bh"), order).exec();
    QString name, phone, address, items;
    Money total;
    // The customer's name, telephone, address and stored total come from the first line by id;
    // every line, the first included, adds its item as name, quantity and 份.
    bool first = true;
    while (q.next()) {
        if (first) {
            first = false;
            name = q.text(QStringLiteral("客户姓名"));
            phone = q.text(QStringLiteral("电话"));
            address = q.text(QStringLiteral("地址"));
            total = q.money(QStringLiteral("折后金额"));
        }
        // The quantity goes through QString::number, so 2.0 is written "2" and 1.5 stays "1.5".
        items += q.text(QStringLiteral("产品名称")) + QString::number(q.number(QStringLiteral("数量"))) +
                 QStringLiteral("份");
    }
    // No line was read: the message keeps only the empty brackets and the total, which without a
    // shownTotal is an empty Money's plain text.
    if (first) {
        return QStringLiteral("[]总计:") + (shownTotal.isEmpty() ? total.toPlainString() : shownTotal) +
               QStringLiteral("元");
    }
    return compose(name, phone, address, items, shownTotal.isEmpty() ? total.toPlainString() : shownTotal);
}

QString WorkerNotice::compose(const QString& name, const QString& phone, const QString& address,
                              const QString& items, const QString& total) {
    return name + QStringLiteral("/") + phone + QStringLiteral("/") + address + QStringLiteral("[") + items +
           QStringLiteral("]总计:") + total + QStringLiteral("元");
}

bool WorkerNotice::queue(Database& db, const QString& order, const QString& worker,
                         const QString& shownTotal) {
    return queueText(db, worker, text(db, order, shownTotal));
}

bool WorkerNotice::queueText(Database& db, const QString& worker, const QString& message) {
    Query w(db, QStringLiteral("select 电话 from 员工列表 where 姓名=:姓名"));
    w.bindText(QStringLiteral("姓名"), worker);
    // Nothing is queued when the worker name is empty, no row of the worker list matches it, or
    // its telephone is blank after trimming.
    if (worker.isEmpty() || !w.first() || w.text(QStringLiteral("电话")).trimmed().isEmpty()) {
        return false;
    }
    // The trimmed telephone is the one queued, so surrounding spaces in the worker list do not
    // reach the sender.
    const QString phone = w.text(QStringLiteral("电话")).trimmed();
    SmsQueue::add(db, message, phone, worker, QString());
    return true;
}

}  // namespace lanze
