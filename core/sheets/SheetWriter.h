#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

struct lxw_workbook;
struct lxw_worksheet;

class QSqlQuery;

namespace lanze {

// What an export to a spreadsheet file came to.
struct ExportResult {
    QString path;   // the written file, kept whatever happens to the opening
    int rows = 0;   // rows written below the title row
    QString error;  // why nothing usable was written; empty on success
    bool ok() const { return error.isEmpty(); }
};

// One cell of a row: text, kept as it stands, or a number the spreadsheet can total.
using SheetCell = std::variant<QString, double>;

// Writes one worksheet of an .xlsx workbook row by row: a title row of captions, then rows of cells.
// Codes, phone and ID numbers go in as text, so they keep their leading zeros and never turn into
// 1.38E+10; quantities and amounts go in as numbers. Rows go out as they are added (constant memory): fifty
// thousand rows cost no more than one. Never link QuaZip beside it (core/sheets/ZipPackage.h says why).
class SheetWriter {
  public:
    // Opens path for writing; the caption names the sheet and the workbook's title. titles is row 1.
    SheetWriter(const QString& path, const QString& caption, const QStringList& titles);
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // The absolute path of the file.
    const QString& path() const { return path_; }
    // Whether the file could be started; when not, error() says why and rows are dropped.
    bool isOpen() const { return book_ != nullptr; }

    // Width in characters of columns first..last (counted from 0).
    void setColumnWidth(int first, int last, double width);
    // The next row below the ones written, all text; empty cells stay empty.
    void addRow(const QStringList& cells);
    // The same with cells of either kind; empty text stays an empty cell.
    void addRow(const QList<SheetCell>& cells);
    // Rows written below the title row.
    int rows() const { return int(next_) - 1; }

    // Hands a written file to the desktop's program for spreadsheets; false when none takes it.
    static bool openOnDesktop(const QString& path);
    // What a list says when no program on the desktop opens the written file.
    static QString noProgramMessage(const QString& path);

    // Finishes the file; false when it could not be written whole (error() says why).
    bool close();
    // Finishes the file written from the rows of a statement and says in out what came of it: the rows
    // written and, when nothing usable was written, why: the statement's failure first, then cutShort
    // (set when the caller stopped before the last row), then the file's own.
    void finish(const QSqlQuery& rows, ExportResult& out, const QString& cutShort = QString());
    const QString& error() const { return error_; }

  private:
    // Writes non-empty text into column c of the next row; empty text stays an empty cell.
    void writeText(int c, const QString& text);

    QString path_;
    QString error_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    unsigned next_ = 1;
};

}  // namespace lanze
