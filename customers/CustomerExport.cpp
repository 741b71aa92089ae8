#include "customers/CustomerExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/sheets/SheetWriter.h"
#include "customers/CustomerRecords.h"

namespace lanze {

namespace {

// One cell of a customer as the list shows it: amounts without trailing zeros, the birthday as a date.
QString cellText(const QVariant& v, const QString& column) {
    if (v.isNull()) {
        return QString();
    }
    if (column == QStringLiteral("生日")) {
        return Query::toDateTime(v).date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (column == QStringLiteral("购物金额") || column == QStringLiteral("帐户余额")) {
        return Query::toMoney(v).toPlainString();
    }
    return Query::toText(v);
}

}  // namespace

const QStringList& CustomerExport::columns() {
    return CustomerRecords::columns();
}

ExportResult CustomerExport::write(Query& list, const QString& path) {
    ExportResult out;
    out.path = QFileInfo(path).absoluteFilePath();
    list.exec();
    // Read by position: fifty thousand rows of twenty cells make a lookup by name per cell show.
    QSqlQuery rows = list.release();
    const QStringList& cols = columns();
    QList<int> positions;
    for (const QString& c : cols) {
        const int at = rows.record().indexOf(c);
        if (at < 0) {
            throw DbError(QStringLiteral("结果中没有列 %1").arg(c));
        }
        positions << at;
    }

    SheetWriter sheet(path, kCaption, cols);
    if (!sheet.isOpen()) {
        out.error = sheet.error();
        return out;
    }
    // Columns wide enough for an 11-digit phone and an 18-character ID number.
    sheet.setColumnWidth(0, int(cols.size()) - 1, 14);
    sheet.setColumnWidth(5, 5, 20);
    sheet.setColumnWidth(7, 7, 30);

    QStringList cells;
    while (rows.next()) {
        cells.clear();
        for (int c = 0; c < cols.size(); ++c) {
            cells << cellText(rows.value(positions.at(c)), cols.at(c));
        }
        sheet.addRow(cells);
    }
    sheet.finish(rows, out);
    return out;
}

ExportResult CustomerExport::writeAll(Database& db, const QString& path) {
    // The statement the list opens with.
    CustomerRecords::Search all;
    all.orderById = true;
    Query q = CustomerRecords::search(db, all);
    return write(q, path);
}

}  // namespace lanze
