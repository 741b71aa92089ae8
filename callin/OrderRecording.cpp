/*
 * Finds the recording to play for an order number. It first reads the file named by the order's
 * first line (lowest id), where the quick-order mark yields only the quick-order message.
 * Otherwise it falls back to the call history rows that took the order, newest first, and then to
 * "not recorded". Query errors propagate as DbError.
 */
#include "callin/OrderRecording.h"

#include "core/db/Query.h"

namespace lanze {

OrderRecording::Found OrderRecording::of(Database& db, const QString& orderNumber) {
    Query lines(
        db, QStringLiteral("select 录音文件 from 产品销售开票 where 单据编号=:单据编号 order by id limit 1"));
    lines.bindText(QStringLiteral("单据编号"), orderNumber);
    // No line for the order counts as an empty value, which leads to the history search.
    const QString stored = lines.first() ? lines.text(QStringLiteral("录音文件")).trimmed() : QString();
    if (stored == kQuickOrderMark) {
        return {QString(), kQuickOrder};
    }
    if (!stored.isEmpty()) {
        return {stored, QString()};
    }
    Query history(db, QStringLiteral(
                          "select 录音文件 from 来电历史记录表 where 订单编号=:订单编号 order by 编号 desc"));
    history.bindText(QStringLiteral("订单编号"), orderNumber);
    history.exec();
    // The first non-empty file is returned, so a newer row without a recording does not hide an
    // older one that has a file.
    while (history.next()) {
        const QString file = history.text(QStringLiteral("录音文件")).trimmed();
        if (!file.isEmpty()) {
            return {file, kFoundInHistory};
        }
    }
    // A history row without a recording has nothing to play either.
    return {QString(), kNotRecorded};
}

}  // namespace lanze
