#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/grid/GridColumn.h"
#include "core/report/ListReport.h"
#include "core/types/Money.h"

namespace lanze {

class Database;
class GridModel;
class Query;

// The ticked filters of the customer consumption windows; an unset member adds no clause.
struct ConsumptionFilter {
    std::optional<std::pair<QDate, QDate>> days;  // 购物日期, both ends included
    std::optional<QString> name;                  // any part of 客户姓名
    std::optional<QString> phone;                 // any part of 电话 (order list only)
};

// 客户日消费详细查询 and 客户消费汇总: the orders customers placed and what each spent, read-only.
class CustomerConsumption {
  public:
    static inline const QString kOrderCaption = QStringLiteral("客户日消费详细查询");
    static inline const QString kTotalsCaption = QStringLiteral("客户消费汇总");
    static inline const QString kPrintTitle = QStringLiteral("客户日消费详细记录");
    static inline const QString kAmountWrong = QStringLiteral("消费金额必须是数字");

    // One row per order (its lines' commission summed), in order-number order.
    static Query orders(Database& db, const ConsumptionFilter& filter);
    static QList<GridColumn> orderColumns();
    // 查询 of the order list: the rows into the grid, and under 电话 the average per order ("#.##元").
    static void showOrders(Database& db, const ConsumptionFilter& filter, GridModel& grid);
    // The print of the order list as the grid shows it (its title sort, the rows of its 查询): one row
    // per order.
    static ListReportData orderPrint(GridModel& grid);

    // Spending per customer name and id, each order's amount once; with atLeast, only the customers
    // who spent that much or more.
    static Query totals(Database& db, const ConsumptionFilter& filter, std::optional<Money> atLeast);
    static QList<GridColumn> totalsColumns();
};

}  // namespace lanze
