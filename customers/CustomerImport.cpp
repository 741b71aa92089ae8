/*
 * Imports customers from a spreadsheet into 客户资料. fromFile reads the sheet and passes its rows to
 * fromRows, which binds each data row to one prepared insert through bindRow and hands it to a
 * BatchedRowWriter. A row whose cells do not parse is recorded as an error and never reaches the
 * writer. A row the store refuses is recorded with the writer's reason. A DbError from the writer
 * ends the import as Failed. ImportResult then turns the outcome into per-row error lines and a
 * closing summary.
 */
#include "customers/CustomerImport.h"

#include <QDate>
#include <QDateTime>
#include <optional>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/sheets/BatchedRowWriter.h"
#include "core/sheets/SheetReader.h"
#include "core/types/Money.h"
#include "customers/CustomerExport.h"

namespace lanze {

namespace {

// Column positions in the sheet (0-based) of the fixed import order.
enum Col {
    // The order must match CustomerImport::columns(), because bindRow binds cell c under the
    // column name at index c.
    kType,
    kRegion,
    kPhone,
    kName,
    kCompany,
    kIdNumber,
    kBirthday,
    kAddress,
    kRemark,
    kCredit,
    kVisits,
    kSpent,
    kPoints,
    kCode,
    kBlacklist,
    kQq,
    kBalance,
    kBirthMonth,
    kBirthDay,
    // Equals 19, the number of columns, and bounds the loop in bindRow.
    kColumnCount
};

// Rows are committed together this many at a time, each inside its own savepoint, so that a refused
// row takes back only itself while ten thousand rows do not each wait for the disk.
constexpr int kRowsPerCommit = 500;

std::optional<QDate> parseDate(const QString& text) {
    // Keeps only the part before a space or a 'T', so "1990-05-04 00:00:00" and "1990-05-04T08:00"
    // both become "1990-05-04".
    const QString day = text.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
    // The formats are tried in order and the first valid one wins. For example, "19900504" fails
    // every separated form and matches yyyyMMdd.
    for (const char* format : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd", "yyyy年M月d日"}) {
        const QDate d = QDate::fromString(day, QString::fromLatin1(format));
        if (d.isValid()) {
            return d;
        }
    }
    return std::nullopt;
}

// Binds one sheet row to the insert; gives the refusal text for a cell that does not fit its column.
QString bindRow(Query& q, const QStringList& cells) {
    const QStringList& names = CustomerImport::columns();
    // Cells past the end of a short row read as empty, so its trailing columns bind as empty
    // values: empty text, 0, zero Money or null.
    auto cell = [&](int c) { return c < cells.size() ? cells.at(c).trimmed() : QString(); };
    for (int c = 0; c < kColumnCount; ++c) {
        const QString& name = names.at(c);
        const QString v = cell(c);
        switch (c) {
            case kVisits:
            case kPoints: {
                bool ok = true;
                // ok starts true, so an empty cell binds 0. Commas are stripped before parsing, so
                // "1,200" binds 1200.
                const double n = v.isEmpty() ? 0.0 : QString(v).remove(QLatin1Char(',')).toDouble(&ok);
                if (!ok) {
                    return name + QStringLiteral("不是数字：") + v;
                }
                q.bindNumber(name, n);
                break;
            }
            case kSpent:
            case kBalance: {
                // An empty amount binds zero Money; otherwise Money::parse alone decides whether
                // the row is refused.
                const std::optional<Money> m = v.isEmpty() ? std::optional<Money>(Money()) : Money::parse(v);
                if (!m) {
                    return name + QStringLiteral("不是金额：") + v;
                }
                q.bindMoney(name, *m);
                break;
            }
            case kBirthday: {
                if (v.isEmpty()) {
                    q.bindNull(name);
                    break;
                }
                const std::optional<QDate> d = parseDate(v);
                if (!d) {
                    return name + QStringLiteral("不是日期：") + v;
                }
                q.bindDate(name, *d);
                break;
            }
            case kBirthMonth:
            case kBirthDay: {
                // As with the birthday, an empty cell binds null rather than 0.
                if (v.isEmpty()) {
                    q.bindNull(name);
                    break;
                }
                bool ok = false;
                // toLongLong takes whole numbers only, so "5.0" is refused.
                const qint64 i = v.toLongLong(&ok);
                if (!ok) {
                    return name + QStringLiteral("不是整数：") + v;
                }
                q.bindInteger(name, i);
                break;
            }
            default:
                // Every other column, including phone and ID number, is bound as trimmed text, so
                // leading zeros stay.
                q.bindText(name, v);
                break;
        }
    }
    // An empty return means every column was bound. The first bad cell returns at once and leaves
    // the insert partly bound; the next row rebinds every column.
    return QString();
}

}  // namespace

const QStringList& CustomerImport::columns() {
    // A sheet is read in the order the export writes it, less the store's own id.
    static const QStringList list = [] {
        QStringList l = CustomerExport::columns();
        l.removeAll(QStringLiteral("id"));
        return l;
    }();
    return list;
}

QStringList ImportResult::errorLines() const {
    QStringList out;
    for (const ImportRowError& e : errors) {
        // Only the row number appears; the reason kept in each error is not part of these lines.
        out << QStringLiteral("行数为：") + QString::number(e.row) + QStringLiteral("的数据导入错误");
    }
    return out;
}

QString ImportResult::summary() const {
    const QString count = QString::number(imported);
    switch (end) {
        case End::Cancelled:
            return QStringLiteral("导入已取消，已导入的") + count + QStringLiteral("个客户已保存");
        case End::Failed:
            return QStringLiteral("导入失败：") + failure + QStringLiteral("\n已导入的") + count +
                   QStringLiteral("个客户已保存");
        case End::SheetEnd:
        // A finished sheet and a stop at an empty address share the completion message, and
        // stopRow does not appear in it.
        case End::EmptyAddress:
            break;
    }
    QString text = QStringLiteral("导入完成，共导入") + count + QStringLiteral("个客户");
    if (!errors.isEmpty()) {
        text += QStringLiteral("，") + QString::number(errors.size()) + QStringLiteral("行导入错误");
    }
    return text;
}

ImportResult CustomerImport::fromFile(Database& db, const QString& path, const Progress& progress) {
    const SheetReading sheet = SheetReader::read(path);
    if (!sheet.ok()) {
        ImportResult out;
        out.end = ImportResult::End::Failed;
        out.failure = sheet.error;
        return out;
    }
    return fromRows(db, sheet.rows, progress);
}

ImportResult CustomerImport::fromRows(Database& db, const QList<QStringList>& rows,
                                      const Progress& progress) {
    ImportResult out;
    // Rows below the title, never negative: 11 rows give 10, and an empty sheet gives 0.
    const int total = std::max(0, int(rows.size()) - 1);
    BatchedRowWriter writer(db, kRowsPerCommit);
    // Used when the writer throws. It marks the import Failed, keeps the message and reads
    // imported from the writer after abandoning it.
    auto fail = [&](const QString& why) {
        out.end = ImportResult::End::Failed;
        out.failure = why;
        writer.abandon();
        out.imported = writer.written();
    };

    const QStringList& cols = CustomerImport::columns();
    // The column list also supplies the parameter names: columns a,b,c give "(a,b,c) values
    // (:a,:b,:c)".
    Query insert(db, QStringLiteral("insert into 客户资料 (%1) values (:%2)")
                         .arg(cols.join(QLatin1Char(',')), cols.join(QStringLiteral(",:"))));
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList& cells = rows.at(i);
        // The title is sheet row 1, so index 1 is sheet row 2.
        const int sheetRow = i + 1;
        // The address is checked before any parsing. A row without one therefore stops the import
        // even when its other cells are bad, and is neither written nor counted as an error.
        if ((kAddress < cells.size() ? cells.at(kAddress).trimmed() : QString()).isEmpty()) {
            out.end = ImportResult::End::EmptyAddress;
            out.stopRow = sheetRow;
            break;
        }
        const QString refusal = bindRow(insert, cells);
        if (!refusal.isEmpty()) {
            out.errors.append({sheetRow, refusal});
        } else {
            try {
                const QString refused = writer.write(insert);
                if (!refused.isEmpty()) {
                    out.errors.append({sheetRow, refused});
                }
            } catch (const DbError& e) {
                // The savepoint itself or the commit failed: the store has gone away or is broken.
                fail(e.message());
                return out;
            }
        }
        // Progress is asked after each row, whether written or refused, with i rows done.
        // Returning false stops before the next row.
        if (progress && !progress(i, total)) {
            out.end = ImportResult::End::Cancelled;
            break;
        }
    }
    try {
        // finish runs after a cancel, an empty address or the end of the sheet, so rows passed to
        // the writer before the stop are kept. If it throws, the end becomes Failed.
        writer.finish();
        out.imported = writer.written();
    } catch (const DbError& e) {
        fail(e.message());
    }
    return out;
}

}  // namespace lanze
