/*
 * Static helpers that read and write call-history rows through parameterised Query statements. An
 * incoming call is inserted by record and later updated by finish, using the 编号 that the insert
 * returns. An outgoing call is inserted without a number, and setDialledNumber fills that number
 * in at hang-up. statement builds the browser's query from an optional day and an optional number
 * fragment.
 */
#include "callin/CallHistory.h"

namespace lanze {

qint64 CallHistory::record(Database& db, const Call& call) {
    Query q(db, QStringLiteral(
                    "insert into 来电历史记录表 (电话号码,来电时间,客户名称,客户编号,联系地址,处理结果,方向,"
                    "线路) values (:电话号码,:来电时间,:客户名称,:客户编号,:联系地址,:处理结果,:方向,"
                    ":线路) returning 编号"));
    // The row starts as "直接关闭", so a window that never calls finish still leaves a complete row;
    // an empty customerId is stored as "无".
    q.bindText(QStringLiteral("电话号码"), call.number)
        .bindDateTime(QStringLiteral("来电时间"), call.time)
        .bindText(QStringLiteral("客户名称"), call.customerName)
        .bindText(QStringLiteral("客户编号"), call.customerId.isEmpty() ? kNoCustomer : call.customerId)
        .bindText(QStringLiteral("联系地址"), call.address)
        .bindText(QStringLiteral("处理结果"), kClosedWithoutOrder)
        .bindText(QStringLiteral("方向"), kIncoming);
    // Without a recording-box line the column is written as SQL null, not 0, because 0 is a real
    // line.
    if (call.line) {
        q.bindInteger(QStringLiteral("线路"), *call.line);
    } else {
        q.bindNull(QStringLiteral("线路"));
    }
    // first() steps onto the single row that "returning 编号" produces; the new key is read from it.
    q.first();
    return q.integer(QStringLiteral("编号"));
}

void CallHistory::finish(Database& db, qint64 id, const QString& result, const QString& recordingFile,
                         const QString& orderNumber) {
    Query(db,
          QStringLiteral("update 来电历史记录表 set 处理结果=:处理结果,录音文件=:录音文件,订单编号=:订单编号 "
                         "where 编号=:编号"))
        .bindText(QStringLiteral("处理结果"), result)
        .bindText(QStringLiteral("录音文件"), recordingFile)
        .bindText(QStringLiteral("订单编号"), orderNumber)
        .bindInteger(QStringLiteral("编号"), id)
        .exec();
}

Query CallHistory::statement(Database& db, const Filter& filter) {
    // "1=1" lets each optional condition be appended with " and" whatever was added before it.
    QString sql = QStringLiteral("select * from 来电历史记录表 where 1=1");
    if (filter.day) {
        sql += QStringLiteral(" and 来电时间 >= :sj1 and 来电时间 < :sj2");
    }
    if (filter.numberPart) {
        sql += QStringLiteral(" and 电话号码 like :电话号码");
    }
    sql += QStringLiteral(" order by 编号 desc");
    Query q(db, sql);
    if (filter.day) {
        // The range is half-open, from midnight of the day up to but not including midnight of the
        // next day, so a call at exactly the next midnight belongs to the next day.
        q.bindDateTime(QStringLiteral("sj1"), QDateTime(*filter.day, QTime(0, 0)));
        q.bindDateTime(QStringLiteral("sj2"), QDateTime(filter.day->addDays(1), QTime(0, 0)));
    }
    if (filter.numberPart) {
        // The fragment is trimmed and wrapped in "%", so " 138 " becomes "%138%" and matches that
        // digit run anywhere in the number.
        q.bindText(QStringLiteral("电话号码"),
                   QStringLiteral("%") + filter.numberPart->trimmed() + QStringLiteral("%"));
    }
    return q;
}

qint64 CallHistory::recordOutgoing(Database& db, const QDateTime& time, const QString& recordingFile,
                                   int line) {
    Query q(db, QStringLiteral("insert into 来电历史记录表 (来电时间,方向,录音文件,线路,处理结果) values "
                               "(:来电时间,:方向,:录音文件,:线路,:处理结果) returning 编号"));
    q.bindDateTime(QStringLiteral("来电时间"), time)
        .bindText(QStringLiteral("方向"), kOutgoing)
        .bindText(QStringLiteral("录音文件"), recordingFile)
        .bindInteger(QStringLiteral("线路"), line)
        .bindText(QStringLiteral("处理结果"), kOutgoing);
    q.first();
    return q.integer(QStringLiteral("编号"));
}

void CallHistory::setDialledNumber(Database& db, int line, const QString& digits) {
    // Every row on that line whose number is still null takes the digits, and rows that already
    // have a number are left alone.
    Query(db, QStringLiteral(
                  "update 来电历史记录表 set 电话号码=:电话号码 where 线路=:线路 and 电话号码 is null"))
        .bindText(QStringLiteral("电话号码"), digits)
        .bindInteger(QStringLiteral("线路"), line)
        .exec();
}

void CallHistory::remove(Database& db, qint64 id) {
    Query(db, QStringLiteral("delete from 来电历史记录表 where 编号=:编号"))
        .bindInteger(QStringLiteral("编号"), id)
        .exec();
}

}  // namespace lanze
