#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "board/BusinessDay.h"
#include "core/grid/GridColumn.h"
#include "core/types/Money.h"

namespace lanze {

class Database;
class Query;

// The period and day part the staff window and its detail window read.
struct StaffPeriod {
    QDate from;  // 购物日期, both ends included
    QDate to;
    DayPart part = DayPart::Noon;
};

// 工作人员汇总及提成查询 and 提成明细: per worker, what was handled, the orders' total and the commission,
// by the store's commission mode (店名.提成设置). Each order's amount counts once per worker.
class StaffCommission {
  public:
    static inline const QString kCaption = QStringLiteral("工作人员汇总及提出查询");
    static inline const QString kDetailCaption = QStringLiteral("提成明细");
    static inline const QString kHint = QStringLiteral("双击工作人员可进入详细资料");
    static inline const QString kPerItem = QStringLiteral("菜品");
    static inline const QString kPerOrder = QStringLiteral("次数");
    static inline const QString kWorkerPerOrder = QStringLiteral("送餐员次数");
    static inline const QString kWorkerPerItem = QStringLiteral("送餐员菜品");

    // Every staff query first gives the workers without a rate the rate 0, so the staff list shows what
    // the commission counted with.
    static void zeroEmptyRates(Database& db);

    // How the detail window's header names the day part: "全天" or the meal period.
    static QString dayPartText(DayPart part);

    // The per-worker statement of a mode: 配送工, 总数量, 总提成, 送餐总额; perOrder is 次提成金额 (mode
    // "次数"). Nothing for a mode this system does not know: then nothing is shown.
    static std::optional<Query> summary(Database& db, const QString& mode, Money perOrder,
                                        const StaffPeriod& period);
    static QList<GridColumn> summaryColumns();

    // A worker's lines in order-number order (the detail window).
    static Query details(Database& db, const QString& worker, const StaffPeriod& period);
    static QList<GridColumn> detailColumns();

    // A worker's trips (orders) and their commission at perOrder each: the detail window's footers in
    // mode "次数".
    struct Trips {
        qint64 orders = 0;
        Money commission;
    };
    static Trips trips(Database& db, const QString& worker, const StaffPeriod& period, Money perOrder);
};

}  // namespace lanze
