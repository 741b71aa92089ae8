#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/types/Money.h"
#include "orders/Cart.h"

namespace lanze {

class Database;
class Query;
struct OrderDraft;

// Writes an order's lines as multi-row inserts, a batch of lines per statement. Each column is stated
// once with how a line binds it: header columns bind the same value on every line, line columns take
// theirs from the `CartLine`. A writer states its own columns; the statements, the parameters and the
// batches are this class's.
//
//   OrderLineInsert insert;
//   insert.saleLineColumns().text("单据编号", number).moneyOrNull("实付货款", paid);
//   insert.write(db, lines);
class OrderLineInsert {
  public:
    // Binds one line's value to the statement's parameter of the column.
    using Binding = std::function<void(Query& q, const QString& parameter, const CartLine& line)>;

    // Lines sent in one insert: an order's lines reach the server together, well within the engines'
    // limits on a statement's parameters.
    static constexpr size_t kLinesPerInsert = 50;

    static inline const QString kSalesTable = QStringLiteral("产品销售开票");

    explicit OrderLineInsert(QString table = kSalesTable);

    // Header columns: the same value on every line.
    OrderLineInsert& text(const QString& column, const QString& value);
    OrderLineInsert& textOrNull(const QString& column, const QString& value);  // empty text is null
    OrderLineInsert& number(const QString& column, double value);
    OrderLineInsert& numberOrNull(const QString& column, std::optional<double> value);
    OrderLineInsert& money(const QString& column, Money value);
    OrderLineInsert& moneyOrNull(const QString& column, std::optional<Money> value);
    OrderLineInsert& yesNo(const QString& column, bool value);
    OrderLineInsert& date(const QString& column, const QDate& value);          // invalid is null
    OrderLineInsert& dateTime(const QString& column, const QDateTime& value);  // invalid is null
    OrderLineInsert& null(const QString& column);

    // A column bound from each line.
    OrderLineInsert& line(const QString& column, Binding bind);

    // The item columns every stored line carries: 产品名称, 单价, 原价, 应付货款, 口味 and 提成 (as an
    // amount).
    OrderLineInsert& itemColumns();

    // The item columns of a sold line, as every order writer stores them: itemColumns() with 数量 and
    // 欠款 (the line's amount, still owed).
    OrderLineInsert& saleLineColumns();

    // The header columns a sold line takes from the entry as it stands: 配送工, 区域, 地址, 客户单位,
    // 客户类型, 发货备注, QQ, 抹零金额, 历史购物总额, 送餐日期 and 送餐时间 (both null with no delivery
    // time).
    OrderLineInsert& draftColumns(const OrderDraft& draft);

    // An amount box's figure: empty, "-" or no amount reads as nothing.
    static Money moneyOrZero(const QString& text);

    // One insert per batch of lines, in the lines' order. Nothing is written for no lines.
    void write(Database& db, const std::vector<CartLine>& lines) const;

  private:
    struct Column {
        QString name;
        Binding bind;
    };

    QString table_;
    std::vector<Column> columns_;
};

}  // namespace lanze
