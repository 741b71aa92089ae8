/*
 * Builds the staff commission statements over the lines of 产品销售开票 in a 购物日期 range, optionally
 * limited to one day part. Every statement starts from kLinesOfPeriod plus dayPartClause.
 * bindPeriod binds :rq1, :rq2 and, unless the day part is AllDay, :上下午, so the clause and the
 * binding must come from the same StaffPeriod. summary picks one of four statements by the mode
 * text, each grouping first by order so an order's amount counts once per worker. details lists
 * one worker's lines, and trips counts that worker's orders for the per-trip footers.
 */
#include "reports/StaffCommission.h"

#include "core/db/Database.h"
#include "core/db/Query.h"

namespace lanze {

namespace {

// The day-part clause, present unless the whole day is chosen.
QString dayPartClause(const StaffPeriod& p) {
    return p.part == DayPart::AllDay ? QString() : QStringLiteral(" and 上下午=:上下午");
}

// Binds :上下午 only when dayPartClause added it, with mealPeriodOf giving the value compared to 上下午.
void bindPeriod(Query& q, const StaffPeriod& p) {
    q.bindDate(QStringLiteral("rq1"), p.from).bindDate(QStringLiteral("rq2"), p.to);
    if (p.part != DayPart::AllDay) {
        q.bindText(QStringLiteral("上下午"), mealPeriodOf(p.part));
    }
}

// Ends in a where condition, so " and …" clauses can follow it directly.
const QString kLinesOfPeriod = QStringLiteral(" from 产品销售开票 where 购物日期 between :rq1 and :rq2");

// Orders per worker with their amounts, each order once: the inner statement of the per-order modes.
QString ordersPerWorker(const StaffPeriod& p) {
    // Grouping by order, worker and amount gives one row per order and worker. Counting rows
    // therefore counts trips, and summing 送餐总额 adds each order's amount once.
    return QStringLiteral("select 配送工,折后金额 as 送餐总额") + kLinesOfPeriod + dayPartClause(p) +
           QStringLiteral(" group by 单据编号,配送工,折后金额");
}

// The worker-rate modes: the worker's own rate (员工列表.送餐次数提成, empty counting as 0) times the
// count; workers without a row there drop out. The product is rounded to the ten-thousandth money
// is kept in, so that portions in halves give exact amounts.
QString atWorkerRate(const QString& inner) {
    // The comma join with b.配送工=c.姓名 keeps only workers that have a 员工列表 row of that name.
    // coalesce counts an empty rate as 0, so 3 trips at a rate of 2 give 6.
    return QStringLiteral(
               "select b.配送工,b.总数量,b.送餐总额,cast(round(b.总数量*coalesce(c.送餐次数提成,0)) as "
               "bigint) as 总提成 from (") +
           inner + QStringLiteral(") b,员工列表 c where b.配送工=c.姓名 order by b.送餐总额 desc");
}

}  // namespace

void StaffCommission::zeroEmptyRates(Database& db) {
    // Sets every null 送餐次数提成 to 0 in the table itself; rates already set are left unchanged.
    Query::run(db, QStringLiteral("update 员工列表 set 送餐次数提成=0 where 送餐次数提成 is null"));
}

QString StaffCommission::dayPartText(DayPart part) {
    return part == DayPart::AllDay ? QStringLiteral("全天") : mealPeriodOf(part);
}

std::optional<Query> StaffCommission::summary(Database& db, const QString& mode, Money perOrder,
                                              const StaffPeriod& p) {
    QString sql;
    // Mode 菜品: the inner level sums quantity and commission per worker and order and carries the
    // order's 折后金额 once. The outer sums thus add each order's amount once, and 总提成 is the sum of
    // the lines' own 提成.
    if (mode == kPerItem) {
        sql = QStringLiteral(
                  "select 配送工,sum(数量) as 总数量,sum(提成) as 总提成,sum(折后金额) as 送餐总额 "
                  "from (select 配送工,sum(数量) as 数量,sum(提成) as 提成,折后金额") +
              kLinesOfPeriod + dayPartClause(p) +
              QStringLiteral(
                  " group by 配送工,单据编号,折后金额) a group by 配送工 order by sum(折后金额) desc");
    } else if (mode == kPerOrder) {
        // Mode 次数: 总数量 is the worker's order count and 总提成 that count times the bound 次提成金额; 4
        // orders at 3.00 give 12.00.
        sql = QStringLiteral(
                  "select 配送工,count(*) as 总数量,count(*)*:次提成金额 as 总提成,sum(送餐总额) as "
                  "送餐总额 from (") +
              ordersPerWorker(p) + QStringLiteral(") a group by 配送工 order by sum(送餐总额) desc");
    } else if (mode == kWorkerPerOrder) {
        // Mode 送餐员次数: the order count per worker, multiplied in atWorkerRate by the worker's own
        // rate.
        sql =
            atWorkerRate(QStringLiteral("select 配送工,count(*) as 总数量,sum(送餐总额) as 送餐总额 from (") +
                         ordersPerWorker(p) + QStringLiteral(") a group by 配送工"));
    } else if (mode == kWorkerPerItem) {
        // Mode 送餐员菜品: the item quantity per worker with each order's amount once, multiplied by
        // the worker's own rate.
        sql = atWorkerRate(
            QStringLiteral("select 配送工,sum(数量) as 总数量,sum(送餐总额) as 送餐总额 from (select "
                           "配送工,sum(数量) as 数量,折后金额 as 送餐总额") +
            kLinesOfPeriod + dayPartClause(p) +
            QStringLiteral(" group by 单据编号,配送工,折后金额) a group by 配送工"));
    } else {
        // An unknown mode builds no query at all.
        return std::nullopt;
    }
    Query q(db, sql);
    bindPeriod(q, p);
    // Only the 次数 statement contains :次提成金额, so only that mode binds it.
    if (mode == kPerOrder) {
        q.bindMoney(QStringLiteral("次提成金额"), perOrder);
    }
    return q;
}

QList<GridColumn> StaffCommission::summaryColumns() {
    return {GridColumn(QStringLiteral("配送工"), QStringLiteral("工作人员"), CellKind::Text, 120),
            GridColumn(QStringLiteral("总数量"), QStringLiteral("总数量"), CellKind::Number, 90)
                .withFooter(ColumnFooter::sum()),
            GridColumn(QStringLiteral("总提成"), QStringLiteral("总提成"), CellKind::Money, 100)
                .withFooter(ColumnFooter::sum()),
            GridColumn(QStringLiteral("送餐总额"), QStringLiteral("订单总额"), CellKind::Money, 110)
                .withFooter(ColumnFooter::sum())};
}

// Lists lines, not orders, so no amount is folded here. Ordering by 单据编号 then id keeps each
// order's lines together.
Query StaffCommission::details(Database& db, const QString& worker, const StaffPeriod& p) {
    Query q(db, QStringLiteral("select 单据编号,购物日期,产品名称,数量,单价,应付货款,客户姓名,提成") +
                    kLinesOfPeriod + QStringLiteral(" and 配送工=:psg") + dayPartClause(p) +
                    QStringLiteral(" order by 单据编号,id"));
    bindPeriod(q, p);
    q.bindText(QStringLiteral("psg"), worker);
    return q;
}

QList<GridColumn> StaffCommission::detailColumns() {
    return {GridColumn(QStringLiteral("单据编号"), QStringLiteral("单据编号"), CellKind::Text, 120)
                .withFooter(ColumnFooter::text(QStringLiteral("合计："))),
            GridColumn(QStringLiteral("购物日期"), QStringLiteral("购物日期"), CellKind::Date, 100),
            GridColumn(QStringLiteral("产品名称"), QStringLiteral("产品名称"), CellKind::Text, 150),
            GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Number, 60)
                .withFooter(ColumnFooter::sum()),
            GridColumn(QStringLiteral("单价"), QStringLiteral("单价"), CellKind::Money, 70),
            GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), CellKind::Money, 90)
                .withFooter(ColumnFooter::sum()),
            GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 100),
            GridColumn(QStringLiteral("提成"), QStringLiteral("提成"), CellKind::Money, 90)
                .withFooter(ColumnFooter::sum(QStringLiteral("提成#.##元")))};
}

StaffCommission::Trips StaffCommission::trips(Database& db, const QString& worker, const StaffPeriod& p,
                                              Money perOrder) {
    // Grouping the worker's lines by 单据编号 gives one row per order, so count(*) counts orders.
    Query q(db, QStringLiteral("select count(*) as 总数量 from (select 单据编号") + kLinesOfPeriod +
                    QStringLiteral(" and 配送工=:psg") + dayPartClause(p) +
                    QStringLiteral(" group by 单据编号) a"));
    bindPeriod(q, p);
    q.bindText(QStringLiteral("psg"), worker);
    Trips t;
    // If no row is read, orders stays 0 and so does the commission.
    if (q.first()) {
        t.orders = q.integer(QStringLiteral("总数量"));
    }
    // Multiplies in money units: 3 trips at 2.50 each give 7.50.
    t.commission = Money::fromUnits(perOrder.units() * t.orders);
    return t;
}

}  // namespace lanze
