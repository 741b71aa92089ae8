#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/sheets/SheetWriter.h"

namespace lanze {

class Database;
class Query;

// "将项目导出到excel": the items as the list shows them into an .xlsx sheet captioned "菜单资料": a title
// row of the list's column names, then one row per item, every cell text.
class ItemExport {
  public:
    static inline const QString kCaption = QStringLiteral("菜单资料");

    // Writes every row of the list statement (not yet executed) to path.
    static ExportResult write(Query& list, const QString& path);
};

struct ItemImportResult {
    enum class End {
        SheetEnd,   // every row up to the last one was read
        EmptyName,  // stopped at the first row without a name
        BadCell,    // stopped at a row with a price, stock or cost that is no number (or negative)
        Cancelled,  // the operator cancelled; rows before stay
        Failed,     // the file could not be read or the store stopped answering; rows before stay
    };
    struct RowError {
        int row = 0;     // sheet row number, the title row being 1
        QString reason;  // what was wrong with it
    };
    End end = End::SheetEnd;
    int imported = 0;
    int stopRow = 0;  // the row without a name or with the bad cell, when that ended the import
    QList<RowError> errors;
    QString failure;  // what went wrong, when end is Failed

    // The closing message: one line per refused row with its reason, then how many items came in.
    QString summary() const;
};

// "从EXCEL导入项目". Row 1 is a title row; from row 2 on each row becomes an item, columns A-I being
// 食物总类, 编号, 名称, 单价, 备注, 拼音, 当前库存, 单位成本, 库存总额 (the export's first nine columns),
// until the first row whose name, trimmed, is empty. Money cells are trimmed, an empty one is 0; a
// cell that is not a number, or a negative price or cost, stops the import at its row (as the notice
// before the import warns), reported with its row number and reason. A row the database refuses is
// reported and the import goes on. Imported items follow the table's items in the order
// of the sheet. A cancelled or failed import keeps the rows written.
class ItemImport {
  public:
    static inline const QString kColumnsNotice = QStringLiteral(
        "EXCEL文件的列顺序为：【A食物总类,B编号,C名称,D单价,E备注,F拼音,G当前库存,H单位成本,I库存总额】");
    static inline const QString kSecondNotice = QStringLiteral(
        "再次提醒：1、项目名称为空，导入数据立即停止。2、价格、当前库存,单位成本,库存总额请添数字或者为0，"
        "添其他字符会导致导入失败");
    static inline const QString kProgressLabel = QStringLiteral("正在导入服务项目...");

    // Called after each row with rows done and rows in the sheet below the title; returning false
    // cancels before the next row.
    using Progress = std::function<bool(int done, int total)>;

    static ItemImportResult fromFile(Database& db, const QString& path, const Progress& progress = {});
    static ItemImportResult fromRows(Database& db, const QList<QStringList>& rows,
                                     const Progress& progress = {});
};

}  // namespace lanze
