#pragma once

#include <QString>
#include <QStringList>

#include "core/sheets/SheetWriter.h"

namespace lanze {

class Database;
class Query;

// "导出至excel文件" of the customer list: the customers as the list shows them into an .xlsx workbook
// captioned "客户资料", one title row of column names, then one row per customer, every cell text so that
// phone numbers, ID numbers and codes keep their leading zeros and never turn into 1.38E+10.
class CustomerExport {
  public:
    static inline const QString kCaption = QStringLiteral("客户资料");
    static inline const QString kNoSpreadsheetProgram = QStringLiteral("excel不存在！");
    static inline const QString kNumbersHint =
        QStringLiteral("请把单据编号此列的单元格格式的数字类型下的分类类型选择为特殊即可！！");

    // The list's columns in the order it selects and the sheet writes them.
    static const QStringList& columns();

    // Writes every row of the list's statement (not yet executed) to path.
    static ExportResult write(Query& list, const QString& path);
    // Every customer ordered by id, as the list shows on opening.
    static ExportResult writeAll(Database& db, const QString& path);
};

}  // namespace lanze
