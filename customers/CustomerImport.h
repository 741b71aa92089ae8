#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lanze {

class Database;

struct ImportRowError {
    int row = 0;     // sheet row number, the title row being 1
    QString reason;  // what was wrong with it
};

struct ImportResult {
    enum class End {
        SheetEnd,      // every row up to the last one was read
        EmptyAddress,  // stopped at the first row without an address
        Cancelled,     // the operator cancelled; rows before stay
        Failed,        // the file could not be read or the store stopped answering; rows before stay
    };
    End end = End::SheetEnd;
    int imported = 0;
    int stopRow = 0;  // the row without an address, when that ended the import
    QList<ImportRowError> errors;
    QString failure;  // what went wrong, when end is Failed

    // One line per refused row: "行数为：5的数据导入错误".
    QStringList errorLines() const;
    // The closing message: how many customers were imported and why the import ended.
    QString summary() const;
};

// "excel文件成批导入" of the customer list. Row 1 of the sheet is a title row; from row 2 on each row
// becomes a customer with the columns in the fixed order of kColumns, until the first row whose address
// (column 8), trimmed, is empty. Every row is written on its own: a row the store refuses is reported
// with its row number and the import goes on; a cancelled or failed import keeps the rows written.
class CustomerImport {
  public:
    static inline const QString kNotice = QStringLiteral(
        "请注意，遇到地址为空的记录，导入过程会自动停止，倒入的EXCEL内容的排列顺序必须是：客户类型,客户地区,"
        "联系电话,客户姓名,客户单位,身份证号,生日,联系地址,客户备注,信用等级,购物次数,购物金额,积分,手工编码,"
        "黑名单,QQ,帐户余额,生日月,生日日");
    // The file choice offers these.
    static inline const QString kFileFilter = QStringLiteral("电子表格 (*.xlsx *.xls *.csv);;所有文件 (*)");

    static const QStringList& columns();

    // Called after each row with rows done and rows in the sheet below the title; returning false
    // cancels before the next row.
    using Progress = std::function<bool(int done, int total)>;

    static ImportResult fromFile(Database& db, const QString& path, const Progress& progress = {});
    static ImportResult fromRows(Database& db, const QList<QStringList>& rows, const Progress& progress = {});
};

}  // namespace lanze
