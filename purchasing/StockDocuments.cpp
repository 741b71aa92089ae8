/*
 * Saves and deletes the stock documents of 采购进货主表 with their lines, and checks the cost and
 * quantity typed for a line. Each save takes an exclusive transaction and refuses a number already
 * in use (and, for finished goods in, a line naming no menu item) before writing anything. It then
 * writes the header and lines through writeDocument, and only after that books stock through
 * bookLines, all in that same transaction.
 */
#include "purchasing/StockDocuments.h"

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "purchasing/DocumentNumbers.h"

namespace lanze {

namespace {
// Each name appears once, in the order it is first met: lines A, B, A give A, B.
QStringList namesOf(const QList<StockLine>& lines) {
    QStringList names;
    for (const StockLine& l : lines) {
        if (!names.contains(l.name)) {
            names << l.name;
        }
    }
    return names;
}

// Books a document's lines in or out, in document order, after locking their rows in the order every
// stock change takes them: a document and an order saved at the same moment never wait for each other
// in a circle.
void bookLines(Database& db, StockTable table, const QList<StockLine>& lines, bool in) {
    // Every existing row is locked before any line is booked, so the bookings that follow in
    // document order only read rows this transaction already holds. A name with no row yet gets
    // its row inserted by its booking.
    StockBooking::lockInOrder(db, table, namesOf(lines));
    for (const StockLine& l : lines) {
        if (in) {
            StockBooking::bookIn(db, table, l.name, l.quantity, l.amount, l.unitCost);
        } else {
            StockBooking::bookOut(db, table, l.name, l.quantity, l.amount, l.unitCost);
        }
    }
}
}  // namespace

std::optional<Money> StockDocuments::parseCost(const QString& text) {
    const std::optional<Money> m = Money::parse(text);
    // Both a failed parse and a negative amount give nothing; 0 is accepted as a cost.
    if (!m || *m < Money()) {
        return std::nullopt;
    }
    return m;
}

std::optional<double> StockDocuments::parseQuantity(const QString& text) {
    // Read through the currency parser: it takes the shop's way of writing numbers and refuses letters,
    // exponents and the like; a quantity keeps four decimals.
    const std::optional<Money> m = Money::parse(text);
    // Only 0 is refused, so a negative quantity passes: "-2" gives -2.0.
    if (!m || m->isZero()) {
        return std::nullopt;
    }
    return m->toDouble();
}

Money StockDocuments::total(const QList<StockLine>& lines) {
    Money sum;
    for (const StockLine& l : lines) {
        sum += l.amount;
    }
    return sum;
}

bool StockDocuments::mayMoveFinishedGoods(const QString& role) {
    return role.contains(QStringLiteral("管理员")) || role.contains(QStringLiteral("库管员"));
}

bool StockDocuments::numberTaken(Database& db, const QString& number) {
    Query q(db, QStringLiteral("select 货单编号 from 采购进货主表 where 货单编号=:货单编号"));
    q.bindText(QStringLiteral("货单编号"), number);
    // Any header with this number counts, whatever its 单据类型, so a stock-in and a stock-out cannot
    // share a number.
    return q.first();
}

void StockDocuments::writeDocument(Database& db, const StockDocument& d, const QString& type,
                                   const QString& linesTable, bool receivable) {
    // receivable picks the pair of money columns: a stock-out fills 应收帐款 and 实收帐款, a stock-in 应付货款
    // and 实付货款. The placeholders carry the same names, so the binds below use the chosen names.
    const QString dueColumn = receivable ? QStringLiteral("应收帐款") : QStringLiteral("应付货款");
    const QString paidColumn = receivable ? QStringLiteral("实收帐款") : QStringLiteral("实付货款");
    Query h(db,
            QStringLiteral("insert into 采购进货主表 (货单编号,填表日期,%1,%2,经手员工,采购备注,货单辅助编号,"
                           "供货商,单据类型) values (:货单编号,:填表日期,:%1,:%2,:经手员工,:采购备注,"
                           ":货单辅助编号,:供货商,:单据类型)")
                .arg(dueColumn, paidColumn));
    h.bindText(QStringLiteral("货单编号"), d.number)
        .bindDate(QStringLiteral("填表日期"), d.date)
        .bindMoney(dueColumn, d.due)
        .bindMoney(paidColumn, d.paid)
        .bindText(QStringLiteral("经手员工"), d.employee)
        .bindText(QStringLiteral("采购备注"), d.remark)
        .bindText(QStringLiteral("供货商"), d.supplier)
        .bindText(QStringLiteral("单据类型"), type);
    // When auxiliary gives nothing, as for a busy day's three-digit running number, the column is
    // written as NULL.
    if (const auto aux = DocumentNumbers::auxiliary(d.number)) {
        h.bindInteger(QStringLiteral("货单辅助编号"), *aux);
    } else {
        h.bindNull(QStringLiteral("货单辅助编号"));
    }
    h.exec();
    // Each line repeats the header's number and date, which is how lines() and the date-range
    // queries find it.
    for (const StockLine& l : d.lines) {
        Query line(db, QStringLiteral("insert into %1 (货单编号,项目名称,单位成本,数量,金额,填表日期) values "
                                      "(:货单编号,:项目名称,:单位成本,:数量,:金额,:填表日期)")
                           .arg(linesTable));
        line.bindText(QStringLiteral("货单编号"), d.number)
            .bindText(QStringLiteral("项目名称"), l.name)
            .bindMoney(QStringLiteral("单位成本"), l.unitCost)
            .bindNumber(QStringLiteral("数量"), l.quantity)
            .bindMoney(QStringLiteral("金额"), l.amount)
            .bindDate(QStringLiteral("填表日期"), d.date)
            .exec();
    }
}

void StockDocuments::writeReceipt(Database& db, const StockDocument& receipt) {
    writeDocument(db, receipt, DocumentNumbers::kInType, kInLines, false);
    bookLines(db, StockTable::Goods, receipt.lines, true);
}

bool StockDocuments::saveReceipt(Database& db, const StockDocument& receipt) {
    Transaction t(db, Transaction::Lock::Exclusive);
    // The return comes before anything has been written and before commit.
    if (numberTaken(db, receipt.number)) {
        return false;
    }
    writeReceipt(db, receipt);
    t.commit();
    return true;
}

QString StockDocuments::saveReceiptNumbered(Database& db, StockDocument receipt) {
    Transaction t(db, Transaction::Lock::Exclusive);
    // The next number is computed while the exclusive transaction is held, so no other station can
    // take the same number between reading and writing it.
    receipt.number = DocumentNumbers::next(db, DocumentNumbers::kIn, receipt.date);
    writeReceipt(db, receipt);
    t.commit();
    return receipt.number;
}

std::optional<QString> StockDocuments::missingItem(Database& db, const QList<StockLine>& lines) {
    for (const StockLine& l : lines) {
        Query q(db, QStringLiteral("select 名称 from 菜单表 where 名称=:名称"));
        q.bindText(QStringLiteral("名称"), l.name);
        if (!q.first()) {
            return l.name;
        }
    }
    return std::nullopt;
}

bool StockDocuments::saveFinishedIn(Database& db, const StockDocument& document) {
    Transaction t(db, Transaction::Lock::Exclusive);
    // Both checks come before any write, so a refusal leaves nothing to undo; the caller can call
    // missingItem to learn which name failed.
    if (numberTaken(db, document.number) || missingItem(db, document.lines)) {
        return false;
    }
    writeDocument(db, document, DocumentNumbers::kInType, kInLines, false);
    bookLines(db, StockTable::MenuItems, document.lines, true);
    t.commit();
    return true;
}

bool StockDocuments::saveFinishedOut(Database& db, const StockDocument& document) {
    Transaction t(db, Transaction::Lock::Exclusive);
    if (numberTaken(db, document.number)) {
        return false;
    }
    writeDocument(db, document, DocumentNumbers::kOutType, kOutLines, true);
    // Stock-out lines book out of 菜单表; a name without a row gets one holding minus the line.
    bookLines(db, StockTable::MenuItems, document.lines, false);
    t.commit();
    return true;
}

void StockDocuments::removeDocument(Database& db, const QString& number) {
    Transaction t(db);
    // The lines go with their header: a stock-out's lines are in the stock-out table, whichever window
    // lists the header.
    Query h(db, QStringLiteral("select 单据类型 from 采购进货主表 where 货单编号=:货单编号"));
    h.bindText(QStringLiteral("货单编号"), number);
    // A number with no header, or a type other than 退货, falls back to the stock-in lines table.
    const QString linesTable =
        h.first() && h.text(QStringLiteral("单据类型")) == DocumentNumbers::kOutType ? kOutLines : kInLines;
    // Lines go before the header. No booking is undone, so the stock keeps what the document
    // booked.
    Query(db, QStringLiteral("delete from %1 where 货单编号=:货单编号").arg(linesTable))
        .bindText(QStringLiteral("货单编号"), number)
        .exec();
    Query(db, QStringLiteral("delete from 采购进货主表 where 货单编号=:货单编号"))
        .bindText(QStringLiteral("货单编号"), number)
        .exec();
    t.commit();
}

QList<StockLine> StockDocuments::lines(Database& db, const QString& linesTable, const QString& number) {
    // Sorting by the engine's row address returns the lines in the order writeDocument inserted
    // them.
    Query q(db, QStringLiteral("select * from %1 where 货单编号=:货单编号 order by %2")
                    .arg(linesTable, db.dialect().rowIdColumn()));
    q.bindText(QStringLiteral("货单编号"), number).exec();
    QList<StockLine> out;
    while (q.next()) {
        out.append({q.text(QStringLiteral("项目名称")), q.money(QStringLiteral("单位成本")),
                    q.number(QStringLiteral("数量")), q.money(QStringLiteral("金额"))});
    }
    return out;
}

}  // namespace lanze
