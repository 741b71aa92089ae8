#include "customers/CustomerExport.h"

#include <xlsxwriter.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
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

    // Rows go out as they are read: the workbook holds one row in memory, not the whole list.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    const QByteArray file = QFile::encodeName(out.path);
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (book == nullptr) {
        out.error = QStringLiteral("无法写入文件：") + out.path;
        return out;
    }
    QByteArray caption = kCaption.toUtf8();
    lxw_doc_properties properties{};
    properties.title = caption.data();
    workbook_set_properties(book, &properties);
    lxw_worksheet* sheet = workbook_add_worksheet(book, caption.constData());

    for (int c = 0; c < cols.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), cols.at(c).toUtf8().constData(), nullptr);
    }
    // Columns wide enough for an 11-digit phone and an 18-character ID number.
    worksheet_set_column(sheet, 0, lxw_col_t(cols.size() - 1), 14, nullptr);
    worksheet_set_column(sheet, 5, 5, 20, nullptr);
    worksheet_set_column(sheet, 7, 7, 30, nullptr);

    lxw_row_t row = 1;
    while (rows.next()) {
        for (int c = 0; c < cols.size(); ++c) {
            const QString text = cellText(rows.value(positions.at(c)), cols.at(c));
            if (!text.isEmpty()) {
                worksheet_write_string(sheet, row, lxw_col_t(c), text.toUtf8().constData(), nullptr);
            }
        }
        ++row;
    }
    out.rows = int(row) - 1;
    const lxw_error closed = workbook_close(book);
    if (rows.lastError().isValid()) {
        out.error = rows.lastError().text();
    } else if (closed != LXW_NO_ERROR) {
        out.error = QStringLiteral("无法写入文件：") + out.path + QStringLiteral("\n") +
                    QString::fromUtf8(lxw_strerror(closed));
    }
    return out;
}

ExportResult CustomerExport::writeAll(Database& db, const QString& path) {
    // The statement the list opens with.
    CustomerRecords::Search all;
    all.orderById = true;
    Query q = CustomerRecords::search(db, all);
    return write(q, path);
}

bool CustomerExport::open(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString CustomerExport::noProgramMessage(const QString& path) {
    return kNoSpreadsheetProgram + QStringLiteral("\n文件已保存在：") + QDir::toNativeSeparators(path);
}

}  // namespace lanze
