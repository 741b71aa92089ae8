#pragma once

#include <QDate>
#include <QString>

#include "core/db/Query.h"
#include "core/report/ReportData.h"
#include "purchasing/StockDocuments.h"

namespace lanze {

// The three stock windows: purchase receipts of goods, finished goods in, finished goods out.
enum class StockWindowKind { Receipt, FinishedIn, FinishedOut };

// The query page's statements and what the two receipt templates are filled with.
class StockQueries {
  public:
    static inline const QString kDocumentTemplate = QStringLiteral("采购入库单据表.frf");
    static inline const QString kLinesTemplate = QStringLiteral("采购入库明细表.frf");
    static inline const QString kAll = QStringLiteral("全部");

    static QString linesTable(StockWindowKind kind) {
        return kind == StockWindowKind::FinishedOut ? StockDocuments::kOutLines : StockDocuments::kInLines;
    }

    // Headers dated from .. to (both days included). The receipt window lists every document; the
    // finished-goods windows those of their own type.
    static Query documents(Database& db, StockWindowKind kind, const QDate& from, const QDate& to);
    // One document's lines in the order written.
    static Query documentLines(Database& db, StockWindowKind kind, const QString& number);
    // Lines dated from .. to, of one name when name is not empty; 行号 names each line for its deletion.
    static Query lines(Database& db, StockWindowKind kind, const QDate& from, const QDate& to,
                       const QString& name = QString());
    // Received quantity and amount per name (总数量, 总金额).
    static Query summary(Database& db, const QDate& from, const QDate& to, const QString& name = QString());

    // The names the query page filters by: the goods for receipts, the menu items for finished goods.
    static QStringList names(Database& db, StockWindowKind kind);

    // The compose page's categories and the names of one category: goods by 类别 for receipts, menu
    // items by 食物总类 for finished goods.
    static QStringList categories(Database& db, StockWindowKind kind);
    static QStringList namesOf(Database& db, StockWindowKind kind, const QString& category);
    // The users of the sign-in table, for the handling-employee list.
    static QStringList employees(Database& db);

    // Deletes one line of the query page's line list; stock stays. Throws DbError.
    // The line shown at lineRow, deleted only while it still belongs to that document and item (a
    // server may hand a deleted line's row id to another line).
    static void removeLine(Database& db, StockWindowKind kind, const QVariant& lineRow,
                           const QString& document, const QString& item);

    // The header variables of both templates.
    static VariableMap variables(const QString& number, const QDate& date, const QString& employee,
                                 const QString& remark);
    // The data band's rows: 序号, 货单编号, 项目名称, 单位成本, 数量, 金额, 填表日期 of every line the query
    // returns, formatted as the lists show them.
    static ReportRows reportRows(Query& lines);
};

}  // namespace lanze
