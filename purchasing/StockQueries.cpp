/*
 * Builds the read queries behind the stock windows and their reports: headers by date range, the
 * lines of one document or of a range, a stock-in summary per item, and the pick lists of names,
 * categories and employees. Methods that return a Query only bind it and leave running it to the
 * caller. The list methods run their query and collect one column through column(). reportRows
 * turns a lines query into printable rows and runs it only if the caller has not.
 */
#include "purchasing/StockQueries.h"

#include "core/db/Database.h"

namespace lanze {

namespace {
QString quantityText(double q) {
    // The number is printed with up to 12 significant digits and no trailing zeros: 2.5 prints
    // "2.5", 3.0 prints "3".
    return QString::number(q, 'g', 12);
}
}  // namespace

Query StockQueries::documents(Database& db, StockWindowKind kind, const QDate& from, const QDate& to) {
    QString sql = QStringLiteral("select * from 采购进货主表 where 填表日期 between :sj1 and :sj2");
    // The receipt window lists headers of every type. The finished-goods windows show only 退货 for
    // FinishedOut, and only 进货 otherwise.
    if (kind != StockWindowKind::Receipt) {
        sql += QStringLiteral(" and 单据类型=:单据类型");
    }
    Query q(db, sql + QStringLiteral(" order by 填表日期, 货单编号"));
    q.bindDate(QStringLiteral("sj1"), from).bindDate(QStringLiteral("sj2"), to);
    if (kind != StockWindowKind::Receipt) {
        q.bindText(QStringLiteral("单据类型"),
                   kind == StockWindowKind::FinishedOut ? QStringLiteral("退货") : QStringLiteral("进货"));
    }
    return q;
}

Query StockQueries::documentLines(Database& db, StockWindowKind kind, const QString& number) {
    Query q(db, QStringLiteral("select * from %1 where 货单编号=:货单编号 order by %2")
                    .arg(linesTable(kind), db.dialect().rowIdColumn()));
    q.bindText(QStringLiteral("货单编号"), number);
    return q;
}

Query StockQueries::lines(Database& db, StockWindowKind kind, const QDate& from, const QDate& to,
                          const QString& name) {
    const QString rowId = db.dialect().rowIdColumn();
    // The row address comes back as 行号, so a window can hand it to removeLine to delete exactly
    // that line.
    QString sql = QStringLiteral("select %1 as 行号, * from %2 where 填表日期 between :sj1 and :sj2")
                      .arg(rowId, linesTable(kind));
    if (!name.isEmpty()) {
        sql += QStringLiteral(" and 项目名称=:项目名称");
    }
    Query q(db, sql + QStringLiteral(" order by 填表日期, 货单编号, %1").arg(rowId));
    q.bindDate(QStringLiteral("sj1"), from).bindDate(QStringLiteral("sj2"), to);
    if (!name.isEmpty()) {
        q.bindText(QStringLiteral("项目名称"), name);
    }
    return q;
}

Query StockQueries::summary(Database& db, const QDate& from, const QDate& to, const QString& name) {
    // Only 采购进货明细表 is read, and quantity and amount are summed per 项目名称.
    QString sql = QStringLiteral(
        "select 项目名称, sum(数量) as 总数量, sum(金额) as 总金额 from 采购进货明细表 "
        "where 填表日期 between :sj1 and :sj2");
    if (!name.isEmpty()) {
        sql += QStringLiteral(" and 项目名称=:项目名称");
    }
    Query q(db, sql + QStringLiteral(" group by 项目名称 order by ") +
                    db.dialect().displayOrder(QStringLiteral("项目名称")));
    q.bindDate(QStringLiteral("sj1"), from).bindDate(QStringLiteral("sj2"), to);
    if (!name.isEmpty()) {
        q.bindText(QStringLiteral("项目名称"), name);
    }
    return q;
}

QStringList StockQueries::names(Database& db, StockWindowKind kind) {
    const QString table =
        kind == StockWindowKind::Receipt ? QStringLiteral("采购商品管理") : QStringLiteral("菜单表");
    // Because of distinct and the null filter, a name held by several rows appears once and a row
    // without a name is left out.
    Query q(db, QStringLiteral("select distinct 名称 from %1 where 名称 is not null order by %2")
                    .arg(table, db.dialect().displayOrder(QStringLiteral("名称"))));
    q.exec();
    QStringList out;
    while (q.next()) {
        out << q.text(QStringLiteral("名称"));
    }
    return out;
}

namespace {
// Runs q and collects one text column per row, so q must already be bound.
QStringList column(Query& q, const QString& name) {
    q.exec();
    QStringList out;
    while (q.next()) {
        out << q.text(name);
    }
    return out;
}
}  // namespace

QStringList StockQueries::categories(Database& db, StockWindowKind kind) {
    if (kind == StockWindowKind::Receipt) {
        Query q(db, QStringLiteral(
                        "select 类别 from 采购商品类别 where 类别 is not null group by 类别 order by ") +
                        db.dialect().displayOrder(QStringLiteral("类别")));
        return column(q, QStringLiteral("类别"));
    }
    // Menu categories come in their configured order (排序编号, then 编号), not by name.
    Query q(db, QStringLiteral("select 种类 from 种类 order by 排序编号, 编号"));
    return column(q, QStringLiteral("种类"));
}

QStringList StockQueries::namesOf(Database& db, StockWindowKind kind, const QString& category) {
    Query q(db, kind == StockWindowKind::Receipt
                    ? QStringLiteral("select 名称 from 采购商品管理 where 类别=:类别 order by ") +
                          db.dialect().displayOrder(QStringLiteral("名称"))
                    : QStringLiteral("select 名称 from 菜单表 where 食物总类=:类别 order by 排序编号, id"));
    q.bindText(QStringLiteral("类别"), category);
    return column(q, QStringLiteral("名称"));
}

QStringList StockQueries::employees(Database& db) {
    Query q(db, QStringLiteral("select 用户 from 登陆 order by id"));
    return column(q, QStringLiteral("用户"));
}

void StockQueries::removeLine(Database& db, StockWindowKind kind, const QVariant& lineRow,
                              const QString& document, const QString& item) {
    // All three conditions must match, so an address paired with another document's number or
    // another item's name deletes nothing.
    Query q(db, QStringLiteral("delete from %1 where %2=:行号 and 货单编号=:货单编号 and 项目名称=:项目名称")
                    .arg(linesTable(kind), db.dialect().rowIdColumn()));
    q.bindText(QStringLiteral("货单编号"), document).bindText(QStringLiteral("项目名称"), item);
    // The key is bound by its variant type as read back from 行号: an integer address binds as an
    // integer, anything else as text.
    if (lineRow.typeId() == QMetaType::LongLong || lineRow.typeId() == QMetaType::Int) {
        q.bindInteger(QStringLiteral("行号"), lineRow.toLongLong());
    } else {
        q.bindText(QStringLiteral("行号"), lineRow.toString());
    }
    q.exec();
}

VariableMap StockQueries::variables(const QString& number, const QDate& date, const QString& employee,
                                    const QString& remark) {
    // The date is passed as yyyy-MM-dd text; the other values are passed as given.
    return VariableMap{{QStringLiteral("货单编号"), number},
                       {QStringLiteral("填表日期"), date.toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("经手员工"), employee},
                       {QStringLiteral("采购备注"), remark}};
}

ReportRows StockQueries::reportRows(Query& lines) {
    ReportRows rows;
    rows.columns = {QStringLiteral("序号"),     QStringLiteral("货单编号"), QStringLiteral("项目名称"),
                    QStringLiteral("单位成本"), QStringLiteral("数量"),     QStringLiteral("金额"),
                    QStringLiteral("填表日期")};
    // A query from lines() or documentLines() arrives unexecuted. One already run is read on from
    // its current position.
    if (!lines.isExecuted()) {
        lines.exec();
    }
    int n = 0;
    while (lines.next()) {
        // 序号 counts from 1 in row order. Cost and amount are printed to two decimals, although
        // Money keeps four.
        rows.rows.append({QString::number(++n), lines.text(QStringLiteral("货单编号")),
                          lines.text(QStringLiteral("项目名称")),
                          lines.money(QStringLiteral("单位成本")).toString(2),
                          quantityText(lines.number(QStringLiteral("数量"))),
                          lines.money(QStringLiteral("金额")).toString(2),
                          lines.date(QStringLiteral("填表日期")).toString(QStringLiteral("yyyy-MM-dd"))});
    }
    return rows;
}

}  // namespace lanze
