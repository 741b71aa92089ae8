/*
 * Moves menu items between 菜单表 and spreadsheets. Export runs the list statement and writes each
 * row through SheetWriter, turning money columns into plain amounts. Import reads the sheet
 * through SheetReader and binds each row to a single reused insert, which BatchedRowWriter runs in
 * batches. Imported rows get sort numbers after the existing items. ItemImportResult records how
 * the import ended, and summary turns that into the closing message.
 */
#include "catalogue/ItemSheets.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "catalogue/MenuItems.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/records/SortOrder.h"
#include "core/sheets/BatchedRowWriter.h"
#include "core/sheets/SheetReader.h"

namespace lanze {

namespace {

// Rows are committed together this many at a time, each inside its own savepoint, so that a refused
// row takes back only itself while thousands of rows do not each wait for the disk.
constexpr int kRowsPerCommit = 500;

enum Col { kCategory, kCode, kName, kPrice, kRemark, kPinyin, kStock, kCost, kValue };

// Index i here pairs with moneyCells[i] in bindRow, so both lists must keep the same order.
const QStringList kMoneyColumns = {QStringLiteral("单价"), QStringLiteral("当前库存"),
                                   QStringLiteral("单位成本"), QStringLiteral("库存总额")};

// Binds one sheet row to the insert; gives the refusal text for a cell that does not fit its column.
QString bindRow(Query& q, const QStringList& cells, qint64 sortNumber) {
    // Missing trailing cells count as empty, which MenuItems::money reads as 0.
    auto cell = [&](int c) { return c < cells.size() ? cells.at(c) : QString(); };
    const int moneyCells[] = {kPrice, kStock, kCost, kValue};
    // Money is checked before any text is bound, and a refusal returns before the row is written.
    // Money values bound earlier for that row are overwritten when the next row binds.
    for (int i = 0; i < 4; ++i) {
        const QString& column = kMoneyColumns.at(i);
        const QString text = cell(moneyCells[i]).trimmed();
        const std::optional<Money> m = MenuItems::money(text);
        if (!m) {
            return column + QStringLiteral("不是数字：") + text;
        }
        // A stock may run below zero (sold before it was booked in), and its value with it; a price
        // or a cost may not.
        if (*m < Money() && (moneyCells[i] == kPrice || moneyCells[i] == kCost)) {
            return column + QStringLiteral("不能是负数：") + text;
        }
        q.bindMoney(column, *m);
    }
    q.bindText(QStringLiteral("食物总类"), cell(kCategory))
        .bindText(QStringLiteral("编号"), cell(kCode))
        .bindText(QStringLiteral("名称"), cell(kName))
        .bindText(QStringLiteral("备注"), cell(kRemark))
        .bindText(QStringLiteral("拼音"), cell(kPinyin))
        .bindInteger(SortOrder::kSortColumn, sortNumber);
    return QString();
}

}  // namespace

ExportResult ItemExport::write(Query& list, const QString& path) {
    ExportResult out;
    list.exec();
    QSqlQuery rows = list.release();
    const QStringList& cols = MenuItems::columns();
    QList<int> positions;
    for (const QString& c : cols) {
        // Every expected column must be in the result; a missing one throws before any file is
        // created.
        const int at = rows.record().indexOf(c);
        if (at < 0) {
            throw DbError(QStringLiteral("结果中没有列 %1").arg(c));
        }
        positions << at;
    }
    SheetWriter sheet(path, kCaption, cols);
    out.path = sheet.path();
    if (!sheet.isOpen()) {
        out.error = sheet.error();
        return out;
    }
    // Zero-based: all columns get width 12, then 名称 (2) and 备注 (4) are widened to 24.
    sheet.setColumnWidth(0, int(cols.size()) - 1, 12);
    sheet.setColumnWidth(2, 2, 24);
    sheet.setColumnWidth(4, 4, 24);
    QStringList cells;
    while (rows.next()) {
        cells.clear();
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = rows.value(positions.at(c));
            const QString& column = cols.at(c);
            // A NULL value becomes an empty cell, not "0".
            if (v.isNull()) {
                cells << QString();
            } else if (kMoneyColumns.contains(column) || column == QStringLiteral("业务员提成")) {
                // Amounts as the shop writes them: 12.5, not 125000 ten-thousandths.
                cells << Query::toMoney(v).toPlainString();
            } else {
                cells << Query::toText(v);
            }
        }
        sheet.addRow(cells);
    }
    sheet.finish(rows, out);
    return out;
}

QString ItemImportResult::summary() const {
    QStringList lines;
    for (const RowError& e : errors) {
        lines << QStringLiteral("行数为：") + QString::number(e.row) + QStringLiteral("的数据导入错误：") +
                     e.reason;
    }
    const QString count = QString::number(imported);
    // The refused-row lines come first. Example: 10 imported, 2 refused, SheetEnd gives two error
    // lines and then "导入完成，共导入10个项目，2行导入错误".
    switch (end) {
        case End::Cancelled:
            lines << QStringLiteral("导入已取消，已导入的") + count + QStringLiteral("个项目已保存");
            break;
        case End::Failed:
            lines << QStringLiteral("导入失败：") + failure + QStringLiteral("\n已导入的") + count +
                         QStringLiteral("个项目已保存");
            break;
        case End::BadCell:
            lines << QStringLiteral("导入在第") + QString::number(stopRow) +
                         QStringLiteral("行停止，已导入的") + count + QStringLiteral("个项目已保存");
            break;
        case End::SheetEnd:
        // An empty name marks the end of the data, so it reads as a normal completion.
        case End::EmptyName: {
            QString text = QStringLiteral("导入完成，共导入") + count + QStringLiteral("个项目");
            if (!errors.isEmpty()) {
                text += QStringLiteral("，") + QString::number(errors.size()) + QStringLiteral("行导入错误");
            }
            lines << text;
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

ItemImportResult ItemImport::fromFile(Database& db, const QString& path, const Progress& progress) {
    const SheetReading sheet = SheetReader::read(path);
    // An unreadable file ends as Failed with nothing imported.
    if (!sheet.ok()) {
        ItemImportResult out;
        out.end = ItemImportResult::End::Failed;
        out.failure = sheet.error;
        return out;
    }
    return fromRows(db, sheet.rows, progress);
}

ItemImportResult ItemImport::fromRows(Database& db, const QList<QStringList>& rows,
                                      const Progress& progress) {
    ItemImportResult out;
    // The total leaves out the title row, and an empty sheet gives 0, not -1.
    const int total = std::max(0, int(rows.size()) - 1);
    BatchedRowWriter writer(db, kRowsPerCommit);
    // Records the failure together with how many rows the writer had already written.
    auto fail = [&](const QString& why) {
        out.end = ItemImportResult::End::Failed;
        out.failure = why;
        writer.abandon();
        out.imported = writer.written();
    };

    qint64 nextSort = 1;
    try {
        // If reading the next sort number fails, the import stops before any insert.
        nextSort = MenuItems::order(db).nextSortNumber();
    } catch (const DbError& e) {
        fail(e.message());
        return out;
    }
    Query insert(
        db, QStringLiteral("insert into 菜单表 (食物总类,编号,名称,单价,备注,拼音,当前库存,单位成本,库存总额,"
                           "排序编号) values (:食物总类,:编号,:名称,:单价,:备注,:拼音,:当前库存,:单位成本,"
                           ":库存总额,:排序编号)"));
    // Row i gets sort number nextSort + i - 1. With nextSort 41, sheet rows 2 and 3 get 41 and 42.
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList& cells = rows.at(i);
        // sheetRow is one-based with the title as row 1, so i = 1 is sheet row 2.
        const int sheetRow = i + 1;
        if ((kName < cells.size() ? cells.at(kName).trimmed() : QString()).isEmpty()) {
            out.end = ItemImportResult::End::EmptyName;
            out.stopRow = sheetRow;
            break;
        }
        // The sheet's order after the items the table holds: the arrows keep working on distinct numbers.
        const QString refusal = bindRow(insert, cells, nextSort + i - 1);
        if (!refusal.isEmpty()) {
            out.errors.append({sheetRow, refusal});
            // A bad cell stops the whole import. The rows before it are still written when finish
            // runs below.
            out.end = ItemImportResult::End::BadCell;
            out.stopRow = sheetRow;
            break;
        }
        try {
            // A non-empty return is the database's refusal of this row alone; the loop goes on to
            // the next row.
            const QString refused = writer.write(insert);
            if (!refused.isEmpty()) {
                out.errors.append({sheetRow, refused});
            }
        } catch (const DbError& e) {
            // The savepoint itself or the commit failed: the store has gone away or is broken.
            fail(e.message());
            return out;
        }
        // Progress gets (rows done, total). Returning false leaves the loop, but the rows already
        // written are still finished below.
        if (progress && !progress(i, total)) {
            out.end = ItemImportResult::End::Cancelled;
            break;
        }
    }
    try {
        // finish handles the rows not yet committed. imported is set only here or in fail.
        writer.finish();
        out.imported = writer.written();
    } catch (const DbError& e) {
        fail(e.message());
    }
    return out;
}

}  // namespace lanze
