#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lanze {

// The first worksheet of a spreadsheet file as rows of cell texts, the way a person sees them in the
// spreadsheet program: rows[0] is sheet row 1, a missing or empty cell is "". Numbers come as plain
// decimal text (13812345678, never 1.38E+10), dates as yyyy-MM-dd, a merged area holds its text in its
// top-left cell only. Reads .xlsx, legacy .xls and .csv (UTF-8, or GBK when the bytes are not UTF-8).
struct SheetReading {
    QList<QStringList> rows;
    QString error;  // why the file could not be read; empty on success
    bool ok() const { return error.isEmpty(); }
};

class SheetReader {
  public:
    static SheetReading read(const QString& path);

    static SheetReading readXlsx(const QString& path);
    static SheetReading readXls(const QString& path);
    static SheetReading readCsv(const QString& path);
    // Comma-separated text: quoted fields may hold commas, doubled quotes and line breaks.
    static QList<QStringList> parseCsv(const QString& text);

    // A spreadsheet number as a person reads it: integers without exponent or ".0", fractions with up
    // to 15 significant digits.
    static QString numberText(double value);
    // Day serial of the 1900 date system (as both file formats count) to a date.
    static QString serialDateText(double serial);
};

}  // namespace lanze
