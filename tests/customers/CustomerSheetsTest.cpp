/*
 * Exercises the customer spreadsheet round trip. CustomerExport::writeAll writes the 客户资料 table to
 * an .xlsx file. SheetReader reads .xlsx, .xls and comma-separated files back as rows of text.
 * CustomerImport turns those rows into customer records and reports how the import ended, the row
 * it stopped at, how many rows it wrote and the error for each refused row. The parameterised
 * tests seed the store with SQL through the fixture and read customers back as text keyed by name,
 * so cells and columns compare as plain strings; the plain tests at the end check SheetReader's
 * number, date and comma-separated parsing on their own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "core/db/Query.h"
#include "core/sheets/SheetReader.h"
#include "core/sheets/ZipPackage.h"
#include "customers/CustomerExport.h"
#include "customers/CustomerImport.h"
#include "customers/ui/SheetImportProgress.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/TestStore.h"

// Readable failures: texts as text, not as arrays of UTF-16 units.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// Joins the list with " | " so that a mismatched row prints as one readable line rather than
// element by element.
inline void PrintTo(const QList<QString>& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

using namespace lanze;
using namespace lanze::test;

namespace {

// LANZE_SOURCE_DIR is a string literal joined to the prefix at compile time, so fixtures are read
// from the source tree and not from the build folder.
QString fixture(const char* name) {
    return QStringLiteral(LANZE_SOURCE_DIR "/tests/customers/fixtures/") + QString::fromUtf8(name);
}

// An absent member yields an empty byte array, so the contains() checks that follow fail instead
// of dereferencing an empty optional.
QByteArray zipMember(const QString& path, const QString& member) {
    return ZipPackage(path).member(member).value_or(QByteArray());
}

// Seeds customers with fixed values and reads them back for comparison; each test gets its own
// temporary folder for exported files, removed when the fixture is destroyed.
class CustomerSheets : public StoreTest {
  protected:
    // Every row gets the type 会员, the region 东区, the address 东区一号, 2 purchases, 30 points, a
    // balance of 0 and QQ '00123'. The amount goes through Money::parse and is dereferenced, so
    // callers must pass text that parses as money.
    void addCustomer(const QString& name, const QString& phone, const QString& idNumber,
                     const QString& amount, bool withBirthday) {
        Query q(
            db(),
            QStringLiteral(
                "insert into 客户资料 (客户类型,客户地区,联系电话,客户姓名,身份证号,生日,联系地址,购物次数,"
                "购物金额,积分,帐户余额,生日月,生日日,QQ) values ('会员','东区',:电话,:姓名,:身份证,:生日,"
                "'东区一号',2,:金额,30,0,:月,:日,'00123')"));
        q.bindText(QStringLiteral("电话"), phone)
            .bindText(QStringLiteral("姓名"), name)
            .bindText(QStringLiteral("身份证"), idNumber)
            .bindMoney(QStringLiteral("金额"), *Money::parse(amount));
        // With a birthday, 1990-05-12 is bound together with its month 5 and day 12. Without one,
        // all three columns are bound null, so a month or day never remains from a date that is
        // not there.
        if (withBirthday) {
            q.bindDate(QStringLiteral("生日"), QDate(1990, 5, 12))
                .bindInteger(QStringLiteral("月"), 5)
                .bindInteger(QStringLiteral("日"), 12);
        } else {
            q.bindNull(QStringLiteral("生日")).bindNull(QStringLiteral("月")).bindNull(QStringLiteral("日"));
        }
        q.exec();
    }
    // name → the columns given, as text, for every customer. Text columns read null as "" (an import
    // writes empty text where a hand-made row may hold null); a date or number shows "<null>".
    QMap<QString, QStringList> customers(const QStringList& cols) {
        Query q(db(), QStringLiteral("select * from 客户资料"));
        q.exec();
        QMap<QString, QStringList> out;
        while (q.next()) {
            QStringList values;
            for (const QString& c : cols) {
                // "<null>" is kept only for columns that are not QQ, do not start with 客户 and are
                // not in the listed text columns. For example, a null 生日 gives "<null>", while a
                // null 客户单位 falls through to q.text and gives "".
                if (q.isNull(c) && c != QLatin1String("QQ") && !c.startsWith(QStringLiteral("客户")) &&
                    !QStringList{QStringLiteral("联系电话"), QStringLiteral("身份证号"),
                                 QStringLiteral("联系地址"), QStringLiteral("信用等级"),
                                 QStringLiteral("手工编码"), QStringLiteral("黑名单")}
                         .contains(c)) {
                    values << QStringLiteral("<null>");
                } else if (c == QStringLiteral("生日")) {
                    // Dates compare as ISO text, for example 1990-05-12.
                    values << q.date(c).toString(Qt::ISODate);
                } else if (c == QStringLiteral("购物金额") || c == QStringLiteral("帐户余额")) {
                    // Money prints in plain form, so the 120.5 given to addCustomer reads back as
                    // "120.5".
                    values << q.money(c).toPlainString();
                } else if (c == QStringLiteral("积分") || c == QStringLiteral("购物次数")) {
                    values << QString::number(q.number(c));
                } else {
                    values << q.text(c);
                }
            }
            // Keyed by name: two customers with the same name would collapse into one entry, and
            // QMap sorts its keys, so the key lists checked below follow sort order and not
            // insertion order.
            out.insert(q.text(QStringLiteral("客户姓名")), values);
        }
        return out;
    }
    QTemporaryDir dir;
};

// Two customers are exported: one with a leading-zero phone, an ID number and a birthday, and one
// with a comma-separated phone list and no birthday. The sheet must hold the title row plus one
// row for each customer, with each cell written exactly as stored.
TEST_P(CustomerSheets, ExportWritesEveryCellAsTextUnderTheColumnTitles) {
    addCustomer(QStringLiteral("张三"), QStringLiteral("013812345678"), QStringLiteral("330102199001011234"),
                QStringLiteral("120.5"), true);
    addCustomer(QStringLiteral("李四"), QStringLiteral("13912345678,02188889999"), QString(),
                QStringLiteral("0"), false);
    const QString path = dir.filePath(QStringLiteral("客户.xlsx"));
    const ExportResult r = CustomerExport::writeAll(db(), path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.rows, 2);

    const SheetReading sheet = SheetReader::readXlsx(path);
    ASSERT_TRUE(sheet.ok());
    ASSERT_EQ(sheet.rows.size(), 3);
    EXPECT_EQ(sheet.rows[0], CustomerExport::columns());
    // Ids are read in id order; the first customer inserted, 张三, is expected on the first data
    // row, so the export must also write rows in that order.
    Query ids(db(), QStringLiteral("select id from 客户资料 order by id"));
    ids.exec();
    QStringList idTexts;
    while (ids.next()) {
        idTexts << ids.text(QStringLiteral("id"));
    }
    const QList<QStringList> expected = {{QStringLiteral("会员"),
                                          QStringLiteral("东区"),
                                          QStringLiteral("013812345678"),
                                          QStringLiteral("张三"),
                                          QString(),
                                          QStringLiteral("330102199001011234"),
                                          QStringLiteral("1990-05-12"),
                                          QStringLiteral("东区一号"),
                                          QString(),
                                          QString(),
                                          QStringLiteral("2"),
                                          QStringLiteral("120.5"),
                                          QStringLiteral("30"),
                                          QString(),
                                          QString(),
                                          QStringLiteral("00123"),
                                          QStringLiteral("0"),
                                          QStringLiteral("5"),
                                          QStringLiteral("12"),
                                          idTexts.value(0)},
                                         {QStringLiteral("会员"),
                                          QStringLiteral("东区"),
                                          QStringLiteral("13912345678,02188889999"),
                                          QStringLiteral("李四"),
                                          QString(),
                                          QString(),
                                          QString(),
                                          QStringLiteral("东区一号"),
                                          QString(),
                                          QString(),
                                          QStringLiteral("2"),
                                          QStringLiteral("0"),
                                          QStringLiteral("30"),
                                          QString(),
                                          QString(),
                                          QStringLiteral("00123"),
                                          QStringLiteral("0"),
                                          QString(),
                                          QString(),
                                          idTexts.value(1)}};
    // row + 1 skips the title row. The message names row + 2, the row number a spreadsheet program
    // shows, with the titles on row 1.
    for (int row = 0; row < 2; ++row) {
        const QStringList& got = sheet.rows[row + 1];
        for (int c = 0; c < expected[row].size(); ++c) {
            EXPECT_EQ(got.value(c), expected[row][c])
                << "row " << row + 2 << " column " << CustomerExport::columns()[c].toStdString();
        }
    }

    // Every cell below the titles is a text cell: the spreadsheet program shows the phone and ID
    // numbers as written, not as numbers.
    const QString xml = QString::fromUtf8(zipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Captures the attributes of each cell's opening tag. Each cell must be an inline string or a
    // shared string, never a number cell, which would drop the leading zero of 013812345678.
    static const QRegularExpression cell(QStringLiteral("<c r=\"[A-Z]+[0-9]+\"([^>]*)>"));
    int cells = 0;
    for (const auto& m : cell.globalMatch(xml)) {
        EXPECT_TRUE(m.captured(1).contains(QStringLiteral("t=\"inlineStr\"")) ||
                    m.captured(1).contains(QStringLiteral("t=\"s\"")))
            << m.captured(0).toStdString();
        ++cells;
    }
    // The lower bound stops the loop above from passing with no checks when the pattern matches
    // nothing.
    EXPECT_GT(cells, 40);
    // Both the document title and the sheet name must be 客户资料.
    EXPECT_TRUE(QString::fromUtf8(zipMember(path, QStringLiteral("docProps/core.xml")))
                    .contains(QStringLiteral(">客户资料</dc:title>")));
    EXPECT_TRUE(QString::fromUtf8(zipMember(path, QStringLiteral("xl/workbook.xml")))
                    .contains(QStringLiteral("name=\"客户资料\"")));
}

// The subfolder "missing" is never created, so writing fails. The error must name the full path,
// and no partial file may be left behind.
TEST_P(CustomerSheets, ExportToAFolderThatCannotBeWrittenSaysWhere) {
    const QString path = dir.filePath(QStringLiteral("missing/客户.xlsx"));
    const ExportResult r = CustomerExport::writeAll(db(), path);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(path)) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// Snapshot by the import's own columns, export, empty the table, then import. SheetEnd means the
// rows ran out rather than the import stopping at an empty address, and the customers read back
// must equal the snapshot.
TEST_P(CustomerSheets, ExportedSheetImportsBackAsTheSameCustomers) {
    addCustomer(QStringLiteral("张三"), QStringLiteral("013812345678"), QStringLiteral("330102199001011234"),
                QStringLiteral("120.5"), true);
    addCustomer(QStringLiteral("李四"), QStringLiteral("13912345678"), QString(), QStringLiteral("0.25"),
                false);
    const QStringList cols = CustomerImport::columns();
    const auto before = customers(cols);
    const QString path = dir.filePath(QStringLiteral("back.xlsx"));
    ASSERT_TRUE(CustomerExport::writeAll(db(), path).ok());
    Query::run(db(), QStringLiteral("delete from 客户资料"));

    const ImportResult r = CustomerImport::fromFile(db(), path);
    EXPECT_EQ(r.end, ImportResult::End::SheetEnd);
    EXPECT_EQ(r.imported, 2);
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(customers(cols), before);
}

// The same sheet saved by the spreadsheet program as .xlsx and as .xls: merged cells, an empty row
// (row 6, which ends the import before row 7), a real date cell, a phone typed as a number with format
// "0", and row 4 whose points are "很多".
TEST_P(CustomerSheets, ImportsSpreadsheetFilesUpToTheFirstRowWithoutAddress) {
    // The table is emptied for each format so that counts and keys belong to that file alone;
    // SCOPED_TRACE names the file in any failure.
    for (const char* file : {"customers_mixed.xlsx", "customers_mixed.xls"}) {
        SCOPED_TRACE(file);
        Query::run(db(), QStringLiteral("delete from 客户资料"));
        QList<std::pair<int, int>> progress;
        // The callback records every (done, total) pair and returns true, so the import is never
        // cancelled here.
        const ImportResult r = CustomerImport::fromFile(db(), fixture(file), [&](int done, int total) {
            progress.append({done, total});
            return true;
        });
        EXPECT_EQ(r.end, ImportResult::End::EmptyAddress) << r.failure.toStdString();
        // Row 6 is the empty row, so rows 2 to 5 are handled: three are written and row 4 fails
        // because its points are "很多".
        EXPECT_EQ(r.stopRow, 6);
        EXPECT_EQ(r.imported, 3);
        ASSERT_EQ(r.errors.size(), 1);
        EXPECT_EQ(r.errors[0].row, 4);
        EXPECT_TRUE(r.errors[0].reason.contains(QStringLiteral("很多")));
        EXPECT_EQ(r.errorLines(), QStringList{QStringLiteral("行数为：4的数据导入错误")});
        ASSERT_FALSE(progress.isEmpty());
        // The last report has done 4, the three rows written plus the one refused, against a total
        // of 6.
        EXPECT_EQ(progress.last(), std::make_pair(4, 6));

        const auto got =
            customers({QStringLiteral("客户类型"), QStringLiteral("联系电话"), QStringLiteral("客户单位"),
                       QStringLiteral("身份证号"), QStringLiteral("生日"), QStringLiteral("联系地址"),
                       QStringLiteral("购物金额"), QStringLiteral("积分"), QStringLiteral("帐户余额"),
                       QStringLiteral("生日月"), QStringLiteral("QQ")});
        // The keys come back in QMap order, not in sheet order.
        ASSERT_EQ(got.keys(),
                  (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("赵六")}));
        EXPECT_EQ(got[QStringLiteral("张三")],
                  (QStringList{QStringLiteral("会员"), QStringLiteral("13812345678"),
                               QStringLiteral("东方公司"), QString(), QStringLiteral("1990-05-12"),
                               QStringLiteral("东区一号"), QStringLiteral("120.5"), QStringLiteral("50"),
                               QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("12345")}));
        // The merged type cell holds its text in its top row only; empty numbers are 0, an empty
        // birthday stays unset, the address is trimmed.
        EXPECT_EQ(
            got[QStringLiteral("李四")],
            (QStringList{QStringLiteral("VIP"), QStringLiteral("0571-88886666"), QString(), QString(),
                         QStringLiteral("<null>"), QStringLiteral("西区二号"), QStringLiteral("0"),
                         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("<null>"), QString()}));
        // The ID number is column 3 of the list asked for above, and 赵六's must keep all 18
        // characters.
        EXPECT_EQ(got[QStringLiteral("赵六")].value(3), QStringLiteral("330102199001011234"));
    }
}

// The same content in two encodings must read identically. The empty address on row 4 stops the
// import after two rows.
TEST_P(CustomerSheets, ImportsCommaSeparatedFilesInUtf8AndGbk) {
    for (const char* file : {"customers_utf8.csv", "customers_gbk.csv"}) {
        SCOPED_TRACE(file);
        Query::run(db(), QStringLiteral("delete from 客户资料"));
        const ImportResult r = CustomerImport::fromFile(db(), fixture(file));
        EXPECT_EQ(r.end, ImportResult::End::EmptyAddress);
        EXPECT_EQ(r.stopRow, 4);
        EXPECT_EQ(r.imported, 2);
        EXPECT_TRUE(r.errors.isEmpty());
        const auto got =
            customers({QStringLiteral("联系电话"), QStringLiteral("客户备注"), QStringLiteral("生日")});
        ASSERT_EQ(got.keys(), (QStringList{QStringLiteral("周二"), QStringLiteral("陈一")}));
        // The remark keeps its full-width comma inside one field, and the birthday arrives as an
        // ISO date.
        EXPECT_EQ(got[QStringLiteral("陈一")],
                  (QStringList{QStringLiteral("13812345678"), QStringLiteral("备注，含逗号"),
                               QStringLiteral("1985-01-02")}));
        // A quoted phone list with an ASCII comma stays one field and one stored value.
        EXPECT_EQ(got[QStringLiteral("周二")][0], QStringLiteral("13912345678,02188889999"));
    }
}

// A row the store itself refuses (here a trigger stands for any constraint) is taken back alone:
// the rows around it, in the same batch, are written.
TEST_P(CustomerSheets, RowTheStoreRefusesIsReportedAndTheRestImported) {
    // Inserts into 客户资料 whose name is 拒绝 are refused with the message "refused"; other rows pass.
    failWrites(db(), QStringLiteral("客户资料"), QStringLiteral("insert"),
               QStringLiteral("new.客户姓名='拒绝'"), QStringLiteral("refused"));
    // The title row comes from the import columns. Only the name (index 3) and address (index 7)
    // are filled, because an empty address would end the import.
    QList<QStringList> rows{CustomerImport::columns()};
    for (const QString& name : {QStringLiteral("甲"), QStringLiteral("拒绝"), QStringLiteral("乙")}) {
        rows.append(
            {QString(), QString(), QString(), name, QString(), QString(), QString(), QStringLiteral("某路")});
    }
    const ImportResult r = CustomerImport::fromRows(db(), rows);
    EXPECT_EQ(r.end, ImportResult::End::SheetEnd);
    EXPECT_EQ(r.imported, 2);
    ASSERT_EQ(r.errors.size(), 1);
    // The title is row 1 and 甲 is row 2, so 拒绝 is reported as row 3.
    EXPECT_EQ(r.errors[0].row, 3);
    EXPECT_EQ(customers({QStringLiteral("联系地址")}).keys(),
              (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
    EXPECT_TRUE(r.summary().contains(QStringLiteral("1行导入错误")));
}

TEST_P(CustomerSheets, CancelledImportKeepsTheRowsWrittenAndSaysHowMany) {
    QList<QStringList> rows{CustomerImport::columns()};
    for (int i = 0; i < 5; ++i) {
        // The LL suffix keeps 13800000000 + i in 64 bits, since the value does not fit in a 32-bit
        // int.
        rows.append({QStringLiteral("会员"), QString(), QString::number(13800000000LL + i),
                     QStringLiteral("客%1").arg(i), QString(), QString(), QString(),
                     QStringLiteral("地址%1").arg(i)});
    }
    // The callback returns false once done reaches 2, so the import ends as Cancelled with the two
    // rows already written.
    const ImportResult r = CustomerImport::fromRows(db(), rows, [](int done, int) { return done < 2; });
    EXPECT_EQ(r.end, ImportResult::End::Cancelled);
    EXPECT_EQ(r.imported, 2);
    // The rows written before the cancel stay in the store.
    EXPECT_EQ(countRows(QStringLiteral("客户资料")), 2);
    EXPECT_TRUE(r.summary().contains(QStringLiteral("2个客户")));
}

TEST_P(CustomerSheets, ProgressDialogCancelStopsTheImportAfterTheRowInHand) {
    // A first run without a cancel shows that the file holds two importable customers.
    const ImportResult whole = SheetImportProgress::run(nullptr, db(), fixture("customers_utf8.csv"));
    EXPECT_EQ(whole.imported, 2);
    Query::run(db(), QStringLiteral("delete from 客户资料"));

    // 取消 pressed while the first row is written: that row stays, nothing after it is read.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<QProgressDialog*>(w)) {
                p->cancel();
            }
        }
    });
    const ImportResult r = SheetImportProgress::run(nullptr, db(), fixture("customers_utf8.csv"));
    EXPECT_EQ(r.end, ImportResult::End::Cancelled);
    // One row is written, the row in hand when cancel was pressed, and the second is never read.
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(countRows(QStringLiteral("客户资料")), 1);
}

TEST_P(CustomerSheets, UnreadableFileImportsNothing) {
    const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain text under an .xlsx name cannot be opened as a workbook.
    f.write("not a workbook");
    f.close();
    const ImportResult r = CustomerImport::fromFile(db(), path);
    // Failed ends the import before any row: the count is zero, the summary says 导入失败 and the
    // table stays empty.
    EXPECT_EQ(r.end, ImportResult::End::Failed);
    EXPECT_EQ(r.imported, 0);
    EXPECT_TRUE(r.summary().contains(QStringLiteral("导入失败")));
    EXPECT_EQ(countRows(QStringLiteral("客户资料")), 0);
}

INSTANTIATE_ENGINES(CustomerSheets);

TEST(SheetReader, NumbersReadAsAPersonSeesThem) {
    // 0.1 + 0.2 is slightly above 0.3 as a double yet must read as "0.3", and large whole numbers
    // such as phones must print without an exponent or a ".0".
    const std::pair<double, const char*> cases[] = {{13812345678.0, "13812345678"},
                                                    {120.5, "120.5"},
                                                    {0.1 + 0.2, "0.3"},
                                                    {-7.0, "-7"},
                                                    {330102199001011.0, "330102199001011"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(SheetReader::numberText(value), QString::fromLatin1(text)) << text;
    }
    // 33005 is a serial day number that must read as 1990-05-12; the .5 fraction is half a day and
    // adds 12:00:00.
    EXPECT_EQ(SheetReader::serialDateText(33005), QStringLiteral("1990-05-12"));
    EXPECT_EQ(SheetReader::serialDateText(33005.5), QStringLiteral("1990-05-12 12:00:00"));
}

TEST(SheetReader, CommaSeparatedFieldsKeepQuotedCommasQuotesAndLineBreaks) {
    // Traced: a doubled quote inside quotes gives one quote character, \r\n ends row 0, a quoted
    // \n stays in the field, the trailing comma gives an empty last field, the blank line gives
    // one empty field, and "last" with no final line break is still a row.
    const auto rows =
        SheetReader::parseCsv(QStringLiteral("a,\"b,c\",\"say \"\"hi\"\"\"\r\n,\"two\nlines\",\n\nlast"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(rows[1], (QStringList{"", "two\nlines", ""}));
    EXPECT_EQ(rows[2], QStringList{""});
    EXPECT_EQ(rows[3], QStringList{"last"});
}

}  // namespace
