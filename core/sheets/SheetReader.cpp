/*
 * Turns the first worksheet of an .xlsx, .xls or .csv file into rows of display texts. For .xlsx
 * the shared strings and per-style date flags are read first. The sheet XML is then streamed: row
 * and c elements set the current position, type and style, and each v or is element becomes text
 * placed by putCell. .xls goes through freexl cell by cell, and .csv is decoded and split by
 * parseCsv. Every failure gives an error naming the path.
 */
#include "core/sheets/SheetReader.h"

#include <freexl.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

#include "core/sheets/ZipPackage.h"
#include "core/text/Gbk.h"

namespace lanze {

namespace {

const QString kUnreadable = QStringLiteral("无法读取文件：");

// Reads one member of an .xlsx package; an absent member gives nothing.
bool readMember(const ZipPackage& zip, const QString& name, QByteArray& out) {
    const std::optional<QByteArray> bytes = zip.member(name);
    if (!bytes) {
        return false;
    }
    out = *bytes;
    return true;
}

// The text of a shared string or inline string: every run's text, phonetic guides left out.
QString stringItemText(QXmlStreamReader& xml, const QString& endTag) {
    QString text;
    // phonetic counts open rPh elements, so t elements inside phonetic runs are skipped, nested or
    // not.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                // readElementText consumes the t end tag; texts of several runs are joined with
                // nothing between them.
                text += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                --phonetic;
            } else if (xml.name() == endTag) {
                break;
            }
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray& bytes) {
    QStringList out;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            out << stringItemText(xml, QStringLiteral("si"));
        }
    }
    return out;
}

// A number format shows a date when its code, literal text and colour/condition brackets aside,
// names a year or a day.
bool isDateFormatCode(QString code) {
    // Quoted text, bracketed sections and backslash-escaped characters go first: 0.00" days"
    // becomes 0.00 and is no date, while yyyy-mm-dd keeps its y and d.
    static const QRegularExpression literals(QStringLiteral(R"("[^"]*"|\[[^\]]*\]|\\.)"));
    code.remove(literals);
    code = code.toLower();
    return code.contains(QLatin1Char('y')) || code.contains(QLatin1Char('d'));
}

bool isBuiltInDateFormat(int id) {
    // Built-in format ids this code treats as dates when styles.xml gives them no format code of
    // its own.
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// For every cell style index: whether a number in that style is a date.
QList<bool> dateStyles(const QByteArray& bytes) {
    QHash<int, bool> customDate;
    QList<bool> out;
    QXmlStreamReader xml(bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("numFmt")) {
                const auto a = xml.attributes();
                // A custom code overrides the built-in meaning of its id; only numFmt entries read
                // before the cellXfs list affect that list's xf entries.
                customDate.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  isDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                out << (customDate.contains(id) ? customDate.value(id) : isBuiltInDateFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return out;
}

// The package path of the workbook's first sheet.
QString firstSheetPath(const ZipPackage& zip) {
    QByteArray workbook;
    QByteArray rels;
    QString relId;
    if (readMember(zip, QStringLiteral("xl/workbook.xml"), workbook)) {
        QXmlStreamReader xml(workbook);
        // Stops at the first sheet element with an id attribute; name() is the local name, so a
        // prefixed r:id matches.
        while (!xml.atEnd() && relId.isEmpty()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                for (const auto& a : xml.attributes()) {
                    if (a.name() == QLatin1String("id")) {
                        relId = a.value().toString();
                    }
                }
            }
        }
    }
    if (!relId.isEmpty() && readMember(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels)) {
        QXmlStreamReader xml(rels);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
                xml.attributes().value(QLatin1String("Id")) == relId) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                // A Target starting with / is package-absolute and loses the slash; otherwise it
                // is relative to xl/, so worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
                return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            }
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// "AB12" → column 27 (0-based), or -1 when the reference names no column.
int columnOf(QStringView ref) {
    int col = 0;
    int letters = 0;
    // Only leading capital letters count, as base 26 without a zero digit: AB gives 1*26+2 = 28,
    // minus 1 is 27; a lowercase letter or a leading digit gives -1.
    for (QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            col = col * 26 + (c.unicode() - 'A' + 1);
            ++letters;
        } else {
            break;
        }
    }
    return letters == 0 ? -1 : col - 1;
}

void putCell(QList<QStringList>& rows, int row, int col, const QString& text) {
    // Negative positions (a value before any row or c element) and empty texts are dropped, so the
    // list and each row grow only as far as their last non-empty cell.
    if (row < 0 || col < 0 || text.isEmpty()) {
        return;
    }
    while (rows.size() <= row) {
        rows.append(QStringList());
    }
    QStringList& r = rows[row];
    while (r.size() <= col) {
        r.append(QString());
    }
    r[col] = text;
}

}  // namespace

QString SheetReader::numberText(double value) {
    // NaN and infinities give an empty cell.
    if (!std::isfinite(value)) {
        return QString();
    }
    // Whole numbers under 1e15 go through qint64, so 13812345678 prints with no exponent or .0.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    // Decimals are 15 minus the integer digits: 1234.5 has 4 and is printed with 11, then trailing
    // zeros and a bare point are cut, giving 1234.5; 0.1 gets 15 decimals and ends as 0.1.
    QString s =
        QString::number(value, 'f', 15 - std::max(0, int(std::floor(std::log10(std::fabs(value)))) + 1));
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) {
            s.chop(1);
        }
        if (s.endsWith(QLatin1Char('.'))) {
            s.chop(1);
        }
    }
    return s;
}

QString SheetReader::serialDateText(double serial) {
    // The 1900 system counts a 29 February 1900 that never was: from day 61 on, day 0 is 1899-12-30.
    const double day = std::floor(serial);
    // Serial 1 is 1900-01-01 counted from 1899-12-31; from 61 on the base moves back a day, so 61
    // gives 1900-03-01, and 60, the day that never was, lands on 1900-03-01 too.
    const QDate base = day >= 61 ? QDate(1899, 12, 30) : QDate(1899, 12, 31);
    const QDate date = base.addDays(static_cast<qint64>(day));
    // The day's fraction is rounded to whole seconds: 0.5 gives 43200, printed as 12:00:00; a
    // fraction that rounds to 0 prints the date alone.
    const int seconds = static_cast<int>(std::lround((serial - day) * 86400.0));
    if (seconds == 0) {
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return QDateTime(date, QTime(0, 0).addSecs(seconds)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

SheetReading SheetReader::read(const QString& path) {
    // Any suffix other than xls, csv and txt, or none at all, is read as .xlsx.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xls")) {
        return readXls(path);
    }
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) {
        return readCsv(path);
    }
    return readXlsx(path);
}

SheetReading SheetReader::readXlsx(const QString& path) {
    SheetReading out;
    const ZipPackage zip(path);
    if (!zip.isOpen()) {
        out.error = kUnreadable + path;
        return out;
    }
    QByteArray bytes;
    QStringList strings;
    if (readMember(zip, QStringLiteral("xl/sharedStrings.xml"), bytes)) {
        strings = sharedStrings(bytes);
    }
    QList<bool> dates;
    if (readMember(zip, QStringLiteral("xl/styles.xml"), bytes)) {
        dates = dateStyles(bytes);
    }
    if (!readMember(zip, firstSheetPath(zip), bytes)) {
        out.error = kUnreadable + path;
        return out;
    }
    QXmlStreamReader xml(bytes);
    int row = -1;
    int col = -1;
    QString type;
    int style = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        const auto name = xml.name();
        if (name == QLatin1String("row")) {
            const auto r = xml.attributes().value(QLatin1String("r"));
            // r is 1-based in the file; a row without r follows the previous one, the first such
            // row being index 0. col resets so a cell without a reference starts at column 0.
            row = r.isEmpty() ? row + 1 : r.toInt() - 1;
            col = -1;
        } else if (name == QLatin1String("c")) {
            const auto a = xml.attributes();
            const int c = columnOf(a.value(QLatin1String("r")));
            col = c >= 0 ? c : col + 1;
            type = a.value(QLatin1String("t")).toString();
            style = a.value(QLatin1String("s")).toInt();
        } else if (name == QLatin1String("is")) {
            putCell(out.rows, row, col, stringItemText(xml, QStringLiteral("is")));
        } else if (name == QLatin1String("v")) {
            const QString v = xml.readElementText();
            QString text;
            if (type == QLatin1String("s")) {
                const int i = v.toInt();
                text = i >= 0 && i < strings.size() ? strings.at(i) : QString();
            } else if (type == QLatin1String("str") || type == QLatin1String("e") ||
                       type == QLatin1String("inlineStr")) {
                text = v;
            } else if (type == QLatin1String("b")) {
                text = v == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else {
                bool ok = false;
                const double d = v.toDouble(&ok);
                if (!ok) {
                    text = v;
                } else if (style >= 0 && style < dates.size() && dates.at(style)) {
                    text = serialDateText(d);
                } else {
                    text = numberText(d);
                }
            }
            putCell(out.rows, row, col, text);
        }
    }
    if (xml.hasError()) {
        // A malformed sheet drops the rows already read, so a reading is whole or an error.
        out.rows.clear();
        out.error = kUnreadable + path;
    }
    return out;
}

SheetReading SheetReader::readXls(const QString& path) {
    SheetReading out;
    const void* handle = nullptr;
    const QByteArray local = QFile::encodeName(path);
    if (freexl_open(local.constData(), &handle) != FREEXL_OK ||
        freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
        freexl_close(handle);
        out.error = kUnreadable + path;
        return out;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle);
        out.error = kUnreadable + path;
        return out;
    }
    // Cells are read across the reported dimensions; a cell freexl cannot give is skipped and
    // stays empty.
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) {
                continue;
            }
            QString text;
            switch (cell.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = numberText(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // Date and time cells are taken as the text freexl gives, not as serials
                    // turned by serialDateText.
                    text = QString::fromUtf8(cell.value.text_value);
                    break;
                default:
                    break;
            }
            putCell(out.rows, int(r), int(c), text);
        }
    }
    freexl_close(handle);
    return out;
}

QList<QStringList> SheetReader::parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;  // the current line has begun
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Inside quotes only a quote is special: a doubled one adds one quote, a single one ends
        // quoting, and commas and line breaks stay in the field.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote outside quoting starts quoting even mid-field: ab"c,d"e gives the single field
        // abc,de.
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF, a lone CR and a lone LF each end a line; a blank line still gives a row with
            // one empty field.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            row << field;
            rows << row;
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // A last line without a break is kept, but a final break adds no empty row; empty text gives
    // no rows.
    if (any) {
        row << field;
        rows << row;
    }
    return rows;
}

SheetReading SheetReader::readCsv(const QString& path) {
    SheetReading out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.error = kUnreadable + path;
        return out;
    }
    QByteArray bytes = f.readAll();
    // These three leading bytes are dropped so they never reach the first field.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    out.rows = parseCsv(Gbk::decodeUtf8OrGbk(bytes));
    return out;
}

}  // namespace lanze
