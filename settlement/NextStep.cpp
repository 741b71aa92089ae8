/*
 * Picks an order's next step from the two done flags of its lowest-id line: not dispatched gives
 * Dispatch, dispatched but unpaid gives Pay, and a missing order number, no lines or a paid order
 * give None.
 */
#include "settlement/NextStep.h"

#include "core/db/Query.h"

namespace lanze {

NextStep nextStepOf(Database& db, const QString& order) {
    if (order.isEmpty()) {
        return NextStep::None;
    }
    Query q(db, QStringLiteral("select 发货完毕,交款完毕 from 产品销售开票 where 单据编号=:bh order by id"));
    q.bindText(QStringLiteral("bh"), order);
    if (!q.first()) {
        return NextStep::None;
    }
    if (!q.yesNo(QStringLiteral("发货完毕"))) {
        return NextStep::Dispatch;
    }
    return q.yesNo(QStringLiteral("交款完毕")) ? NextStep::None : NextStep::Pay;
}

}  // namespace lanze
