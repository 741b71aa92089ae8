/*
 * Builds and runs multi-row inserts of order lines. Each setter appends one Column holding a name
 * and a Binding: header setters capture their value and ignore the line, while line() bindings
 * read the CartLine. The preset groups itemColumns(), saleLineColumns() and draftColumns() chain
 * such appends. write() turns the column list, in the order it was built, into the column list of
 * the insert, then sends the lines in batches of kLinesPerInsert, binding each line's parameters
 * under a per-row suffix.
 */
#include "orders/OrderLineInsert.h"

#include <algorithm>
#include <utility>

#include <QStringList>

#include "core/db/Query.h"
#include "orders/OrderDraft.h"

namespace lanze {

OrderLineInsert::OrderLineInsert(QString table) : table_(std::move(table)) {}

OrderLineInsert& OrderLineInsert::text(const QString& column, const QString& value) {
    // The value is captured by copy, because the binding runs later in write(), after the caller's
    // argument may be gone.
    return line(column, [value](Query& q, const QString& p, const CartLine&) { q.bindText(p, value); });
}

OrderLineInsert& OrderLineInsert::textOrNull(const QString& column, const QString& value) {
    return line(column, [value](Query& q, const QString& p, const CartLine&) {
        // An empty string becomes NULL rather than ''.
        value.isEmpty() ? q.bindNull(p) : q.bindText(p, value);
    });
}

OrderLineInsert& OrderLineInsert::number(const QString& column, double value) {
    return line(column, [value](Query& q, const QString& p, const CartLine&) { q.bindNumber(p, value); });
}

OrderLineInsert& OrderLineInsert::numberOrNull(const QString& column, std::optional<double> value) {
    return line(column, [value](Query& q, const QString& p, const CartLine&) {
        value ? q.bindNumber(p, *value) : q.bindNull(p);
    });
}

OrderLineInsert& OrderLineInsert::money(const QString& column, Money value) {
    return line(column, [value](Query& q, const QString& p, const CartLine&) { q.bindMoney(p, value); });
}

OrderLineInsert& OrderLineInsert::moneyOrNull(const QString& column, std::optional<Money> value) {
    return line(column, [value](Query& q, const QString& p, const CartLine&) {
        value ? q.bindMoney(p, *value) : q.bindNull(p);
    });
}

OrderLineInsert& OrderLineInsert::yesNo(const QString& column, bool value) {
    return line(column, [value](Query& q, const QString& p, const CartLine&) { q.bindYesNo(p, value); });
}

OrderLineInsert& OrderLineInsert::date(const QString& column, const QDate& value) {
    return line(column, [value](Query& q, const QString& p, const CartLine&) { q.bindDate(p, value); });
}

OrderLineInsert& OrderLineInsert::dateTime(const QString& column, const QDateTime& value) {
    return line(column, [value](Query& q, const QString& p, const CartLine&) { q.bindDateTime(p, value); });
}

OrderLineInsert& OrderLineInsert::null(const QString& column) {
    return line(column, [](Query& q, const QString& p, const CartLine&) { q.bindNull(p); });
}

// Columns are kept in call order, which fixes both the insert's column list and each row's
// parameter order.
OrderLineInsert& OrderLineInsert::line(const QString& column, Binding bind) {
    columns_.push_back(Column{column, std::move(bind)});
    return *this;
}

OrderLineInsert& OrderLineInsert::itemColumns() {
    // These bindings read the line itself, so each row of a batch gets its own item, price and
    // amount.
    return line(QStringLiteral("产品名称"),
                [](Query& q, const QString& p, const CartLine& l) { q.bindText(p, l.name); })
        .line(QStringLiteral("单价"),
              [](Query& q, const QString& p, const CartLine& l) { q.bindMoney(p, l.price); })
        .line(QStringLiteral("原价"),
              [](Query& q, const QString& p, const CartLine& l) { q.bindMoney(p, l.basePrice); })
        .line(QStringLiteral("应付货款"),
              [](Query& q, const QString& p, const CartLine& l) { q.bindMoney(p, l.amount); })
        .line(QStringLiteral("口味"),
              [](Query& q, const QString& p, const CartLine& l) { q.bindText(p, l.taste); })
        .line(QStringLiteral("提成"), [](Query& q, const QString& p, const CartLine& l) {
            // Commission is a double on the line but is written as a money amount.
            q.bindMoney(p, Money::fromDouble(l.commission));
        });
}

OrderLineInsert& OrderLineInsert::saleLineColumns() {
    // 欠款 starts equal to the line's amount, so a newly written line is wholly owed.
    return itemColumns()
        .line(QStringLiteral("数量"),
              [](Query& q, const QString& p, const CartLine& l) { q.bindNumber(p, double(l.quantity)); })
        .line(QStringLiteral("欠款"),
              [](Query& q, const QString& p, const CartLine& l) { q.bindMoney(p, l.amount); });
}

// Round-off and purchase total come from the boxes' text through moneyOrZero(), so text that is
// not an amount writes 0 instead of failing.
OrderLineInsert& OrderLineInsert::draftColumns(const OrderDraft& d) {
    return text(QStringLiteral("配送工"), d.staff)
        .text(QStringLiteral("区域"), d.customer.region)
        .text(QStringLiteral("地址"), d.customer.address)
        .text(QStringLiteral("客户单位"), d.customer.company)
        .text(QStringLiteral("客户类型"), d.customer.type)
        .text(QStringLiteral("发货备注"), d.dispatchRemark)
        .text(QStringLiteral("QQ"), d.qq)
        .money(QStringLiteral("抹零金额"), moneyOrZero(d.roundOffText))
        .money(QStringLiteral("历史购物总额"), moneyOrZero(d.purchaseTotalText))
        // The date alone, and the promised moment whole: its time of day is what the lists show.
        .date(QStringLiteral("送餐日期"), d.deliveryTime.date())
        .dateTime(QStringLiteral("送餐时间"), d.deliveryTime);
}

// "-", empty text and unparsable text all give zero; only text that Money::parse accepts gives its
// amount.
Money OrderLineInsert::moneyOrZero(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QStringLiteral("-")) {
        return Money();
    }
    return Money::parse(t).value_or(Money());
}

// The statement head and the parameter names are rebuilt for each batch, since the last batch may
// be shorter.
void OrderLineInsert::write(Database& db, const std::vector<CartLine>& lines) const {
    QStringList names;
    for (const Column& c : columns_) {
        names << c.name;
    }
    const QString head =
        QStringLiteral("insert into %1 (%2) values ").arg(table_, names.join(QLatin1Char(',')));
    // For 120 lines the batches are 50, 50 and 20, which makes three statements. With no lines the
    // loop never runs and nothing reaches the database.
    for (size_t first = 0; first < lines.size(); first += kLinesPerInsert) {
        const size_t count = std::min(lines.size() - first, kLinesPerInsert);
        // Each line's parameters carry the line's place in the statement: ":数量" of the third is ":数量_2".
        QStringList rows;
        for (size_t k = 0; k < count; ++k) {
            QStringList parameters;
            for (const QString& n : names) {
                parameters << QStringLiteral(":%1_%2").arg(n).arg(k);
            }
            rows << QLatin1Char('(') + parameters.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        // One statement carries columns × count parameters, for example 20 columns × 50 lines =
        // 1000.
        Query insert(db, head + rows.join(QLatin1Char(',')));
        for (size_t k = 0; k < count; ++k) {
            const CartLine& l = lines[first + k];
            for (const Column& c : columns_) {
                // The suffix k restarts at 0 in every batch and matches the ":name_k" placeholders
                // built above for the same row.
                c.bind(insert, QStringLiteral("%1_%2").arg(c.name).arg(k), l);
            }
        }
        insert.exec();
    }
}

}  // namespace lanze
