/*
 * Drives the template report engine end to end. TemplateParser turns template text into a
 * ReportTemplate. ReportLayout::layOut fills its bands with variables and cart rows to produce
 * pages of positioned items, which RenderedPdf or ReportPrinting then output. The tests cover
 * substitution, repetition of the data band and paging, the page length rules including the
 * first-page lengthening, growth of wrapped text, and printer choice and copies.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/report/TemplateParser.h"
#include "core/report/print/ReportPrinting.h"
#include "tests/support/PdfProbe.h"

using namespace lanze;
using lanze::test::PdfProbe;
using lanze::test::RenderedPdf;

namespace {

// Template for a 75 × 60 mm ticket with 2 mm margins and four bands. The title's first item
// exercises three things: a known variable inside angle brackets, an unknown one, and a doubled
// bracket that prints as a single literal bracket.
const QString kTicket = QStringLiteral(R"(# a small ticket
page width=75 height=60 margin=2
font size=9
band title height=12
text x=0 y=0 w=71 h=5 "店名<[公司名称]>空<[没人回答]>字面[[括号"
text x=0 y=6 w=71 h=5 "卡号[卡号]"
band header height=6
text x=0 y=0 w=71 h=5 "品名表头"
band data height=6
text x=0 y=0 w=10 h=5 "[序号]."
text x=10 y=0 w=40 h=5 "行:[产品名称]"
text x=50 y=0 w=21 h=5 align=right "[数量]份"
band summary height=8
text x=0 y=0 w=71 h=5 "合计<[合计]>"
)");

// A parse failure is reported but a default template is still returned, so the calling test goes
// on and fails on its own checks.
ReportTemplate parse(const QString& text) {
    TemplateLoad load = TemplateParser::parse(text, QStringLiteral("测试.frf"));
    EXPECT_TRUE(load.ok()) << load.errorText().toStdString();
    return load.report.value_or(ReportTemplate());
}

// The column names match the bracket names in the data band. Row i holds "菜i" with quantity i.
ReportRows cart(int lines) {
    ReportRows rows;
    rows.columns = {QStringLiteral("产品名称"), QStringLiteral("数量")};
    for (int i = 1; i <= lines; ++i) {
        rows.rows.append({QStringLiteral("菜%1").arg(i), QString::number(i)});
    }
    return rows;
}

// "没人回答" is left out on purpose so the unknown-variable path is exercised.
const VariableMap kVariables = {{QStringLiteral("公司名称"), QStringLiteral("岚泽小馆")},
                                {QStringLiteral("合计"), QStringLiteral("86.40")},
                                {QStringLiteral("卡号"), QStringLiteral("A1008")}};

}  // namespace

TEST(ReportEngine, FillsVariablesLeavesUnknownEmptyAndRepeatsTheDataBand) {
    const LaidOutReport laidOut = ReportLayout::layOut(parse(kTicket), kVariables, cart(3));
    RenderedPdf pdf(laidOut);
    const QString text = pdf.text();
    EXPECT_TRUE(text.contains(QStringLiteral("店名<岚泽小馆>空<>字面[括号"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("合计<86.40>")));
    EXPECT_TRUE(text.contains(QStringLiteral("卡号A1008")));  // Latin and digits read back whole
    // Three rows give three copies of the data band, while the header band prints once.
    EXPECT_EQ(text.count(QStringLiteral("行:")), 3);
    EXPECT_EQ(text.count(QStringLiteral("品名表头")), 1);
    const qsizetype first = text.indexOf(QStringLiteral("行:菜1"));
    const qsizetype third = text.indexOf(QStringLiteral("行:菜3"));
    EXPECT_GE(first, 0);
    EXPECT_GT(third, text.indexOf(QStringLiteral("行:菜2")));
    EXPECT_GT(text.indexOf(QStringLiteral("合计<")), third);  // the summary follows the last row
    // [序号] numbers the rows, so the third row shows "3." next to its quantity "3份".
    EXPECT_TRUE(text.contains(QStringLiteral("3.")) && text.contains(QStringLiteral("3份")));
    // Every variable name that found no value is collected in unanswered.
    EXPECT_EQ(laidOut.unanswered, QStringList{QStringLiteral("没人回答")});
}

// An empty ReportRows drops the data band entirely, but the summary still prints.
TEST(ReportEngine, WithoutRowsTheDataBandIsLeftOut) {
    RenderedPdf pdf(ReportLayout::layOut(parse(kTicket), kVariables, ReportRows()));
    const QString text = pdf.text();
    EXPECT_EQ(text.count(QStringLiteral("行:")), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("合计<86.40>")));
}

TEST(ReportEngine, FirstPageIsLengthenedByTheItemHeightRule) {
    struct Case {
        int itemHeight;
        int lines;
        int extraUnits;
    };
    // Trunc(height × 2.8 × (lines − 1)), in tenths of a millimetre.
    for (const Case c : {Case{22, 3, 123}, Case{22, 1, 0}, Case{22, 0, 0}, Case{22, 2, 61}, Case{0, 5, 0},
                         Case{30, 11, 840}}) {
        SCOPED_TRACE(testing::Message() << c.itemHeight << " × " << c.lines);
        EXPECT_EQ(ReportTemplate::extraLengthForLines(c.itemHeight, c.lines), c.extraUnits);
    }
    // The extra length is in tenths of a millimetre. For 3 lines, 123 adds 12.3 mm to the 60 mm
    // page, giving 72.3 mm. One line leaves the page at 60 mm.
    for (const int lines : {1, 3}) {
        SCOPED_TRACE(lines);
        ReportTemplate t = parse(kTicket);
        t.lengthenFirstPage(ReportTemplate::extraLengthForLines(22, lines));
        const auto sizes = RenderedPdf(ReportLayout::layOut(t, kVariables, cart(lines))).pageSizes();
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].width(), PdfProbe::mmToPt(75.0), 0.51);
        EXPECT_NEAR(sizes[0].height(), PdfProbe::mmToPt(lines == 3 ? 72.3 : 60.0), 0.51);
    }
}

TEST(ReportEngine, SecondTicketTakesTheLengthenedFirstPagePlusTheSameExtra) {
    ReportTemplate custom = parse(kTicket);
    const int extra = ReportTemplate::extraLengthForLines(22, 3);
    custom.lengthenFirstPage(extra);
    ReportTemplate second =
        parse(QString(kTicket).replace(QStringLiteral("height=60"), QStringLiteral("height=40")));
    // setFirstPageLength overrides the second template's own 40 mm height. The new length is the
    // lengthened 723 tenths plus the same 123 again, which is 846 tenths or 84.6 mm.
    second.setFirstPageLength(custom.firstPageLength() + extra);
    EXPECT_EQ(second.firstPageLength(), 600 + 123 + 123);
    const auto sizes = RenderedPdf(ReportLayout::layOut(second, kVariables, cart(3))).pageSizes();
    ASSERT_FALSE(sizes.empty());
    EXPECT_NEAR(sizes[0].height(), PdfProbe::mmToPt(84.6), 0.51);
}

TEST(ReportEngine, RowsThatDoNotFitGoOnFurtherPagesWithTheColumnHeaderAgain) {
    // 60 mm page: title 12 + header 6 leaves room for six 6 mm rows and the margins on the first page.
    const LaidOutReport laidOut = ReportLayout::layOut(parse(kTicket), kVariables, cart(20));
    // Twenty 6 mm rows need at least three 60 mm pages.
    ASSERT_GE(laidOut.pages.size(), 3u);
    RenderedPdf pdf(laidOut);
    const auto sizes = pdf.pageSizes();
    ASSERT_EQ(sizes.size(), laidOut.pages.size());
    int rows = 0;
    for (std::size_t p = 0; p < sizes.size(); ++p) {
        SCOPED_TRACE(p + 1);
        // Overflow pages keep the template's page length. Only the first-page lengthening, unused
        // here, changes page 1.
        EXPECT_NEAR(sizes[p].height(), PdfProbe::mmToPt(60), 0.51);
        const QString page = pdf.text(int(p) + 1);
        EXPECT_EQ(page.count(QStringLiteral("品名表头")), 1);
        // The title band prints on the first page only, while the column header repeats on every
        // page.
        EXPECT_EQ(page.count(QStringLiteral("店名<")), p == 0 ? 1 : 0);
        rows += int(page.count(QStringLiteral("行:")));
    }
    EXPECT_EQ(rows, 20);
    // The summary lands on the last page, after the final row.
    EXPECT_TRUE(pdf.text(int(sizes.size())).contains(QStringLiteral("合计<86.40>")));
}

TEST(ReportEngine, AutoHeightPageIsExactlyAsLongAsItsContent) {
    ReportTemplate t =
        parse(QString(kTicket).replace(QStringLiteral("height=60"), QStringLiteral("height=auto")));
    const auto sizes = RenderedPdf(ReportLayout::layOut(t, kVariables, cart(20))).pageSizes();
    ASSERT_EQ(sizes.size(), 1u);
    // margins 2 + 2, title 12, header 6, 20 rows of 6, summary 8
    EXPECT_NEAR(sizes[0].height(), PdfProbe::mmToPt(4 + 12 + 6 + 120 + 8), 0.51);
}

// A wrapping item in a 30 mm column grows to fit the address. Items level with its top stay put,
// items below it shift down by the same growth, and the next band starts after the taller band.
TEST(ReportEngine, WrappedTextStretchesItsBandAndPushesWhatIsBelowIt) {
    const QString text = QStringLiteral(R"(page width=56.9 height=auto margin=2
band title height=12
text x=0 y=0 w=30 h=5 wrap "[地址]"
text x=32 y=0 w=20 h=5 "旁边"
text x=0 y=6 w=50 h=5 "下面"
line x1=0 y1=11.5 x2=50 y2=11.5
band summary height=6
text x=0 y=0 w=30 h=5 "底部"
)");
    const VariableMap address = {
        {QStringLiteral("地址"), QStringLiteral("海淀区中关村大街二十七号院三号楼二单元五零二室")}};
    const LaidOutReport laidOut = ReportLayout::layOut(parse(text), address);
    ASSERT_EQ(laidOut.pages.size(), 1u);
    const auto& items = laidOut.pages[0].items;
    // The items keep their declared order: the wrapped text, the one beside it, the one below, the
    // rule, then the summary text.
    ASSERT_EQ(items.size(), 5u);
    const ReportItem& wrapped = items[0];
    const double grownBy = wrapped.h - 5;
    EXPECT_GT(wrapped.h, 8.0);                               // several lines
    EXPECT_NEAR(items[1].y, wrapped.y, 1e-6);                // beside it: stays
    EXPECT_NEAR(items[2].y, wrapped.y + 6 + grownBy, 1e-6);  // below it: moved down by the growth
    // The rule's end point moves by the growth just like its start.
    EXPECT_NEAR(items[3].y2, wrapped.y + 11.5 + grownBy, 1e-6);
    EXPECT_GE(items[4].y, items[3].y - 1e-6);  // the summary follows the taller band
    // The text beside shares the address's first line in reading order.
    QString printed = RenderedPdf(laidOut).text().remove(QRegularExpression(QStringLiteral("\\s")));
    // Removing the item beside the address lets the test see that the address reads whole and is
    // followed directly by the item below it.
    EXPECT_TRUE(printed.remove(QStringLiteral("旁边"))
                    .contains(QStringLiteral("海淀区中关村大街二十七号院三号楼二单元五零二室下面")))
        << printed.toStdString();
}

TEST(ReportPrinting, PrinterNotInstalledFallsBackToTheDefault) {
    const QStringList installed = {QStringLiteral("前台"), QStringLiteral("后厨")};
    struct Case {
        QString wanted, defaultName, chosen;
    };
    // The wanted printer is used when installed, otherwise the default. With an empty default the
    // first installed printer is used.
    for (const Case& c : {Case{QStringLiteral("后厨"), QStringLiteral("前台"), QStringLiteral("后厨")},
                          Case{QStringLiteral("吧台"), QStringLiteral("前台"), QStringLiteral("前台")},
                          Case{QString(), QStringLiteral("后厨"), QStringLiteral("后厨")},
                          Case{QStringLiteral("吧台"), QString(), QStringLiteral("前台")}}) {
        EXPECT_EQ(ReportPrinting::choosePrinter(c.wanted, installed, c.defaultName), c.chosen)
            << c.wanted.toStdString();
    }
    // With nothing installed the result is an empty name, whatever was wanted.
    EXPECT_EQ(ReportPrinting::choosePrinter(QStringLiteral("后厨"), {}, QString()), QString());
}

TEST(ReportPrinting, CopiesRepeatThePagesOnAPrinterThatCannotCopy) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("copies.pdf")));
    const LaidOutReport laidOut = ReportLayout::layOut(parse(kTicket), kVariables, cart(2));
    // Asking printOn for three copies yields three full page images in the PDF, each at the
    // template's 75 mm width.
    ASSERT_TRUE(ReportPrinting::printOn(printer, laidOut, 3));
    const QString text = PdfProbe::text(dir.filePath(QStringLiteral("copies.pdf")));
    EXPECT_EQ(text.count(QStringLiteral("店名<岚泽小馆>")), 3);
    const auto sizes = PdfProbe::pageSizes(dir.filePath(QStringLiteral("copies.pdf")));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_NEAR(sizes[2].width(), PdfProbe::mmToPt(75), 0.51);
}

TEST(ReportPrinting, WithoutAnyPrinterPrintingIsRefusedWithTheMessage) {
    // Only meaningful on a machine without printers. Elsewhere print would reach a real device.
    if (!ReportPrinting::installedPrinters().isEmpty()) {
        GTEST_SKIP() << "this machine has printers installed";
    }
    QString error;
    EXPECT_FALSE(ReportPrinting::print(ReportLayout::layOut(parse(kTicket), kVariables),
                                       QStringLiteral("后厨"), 1, &error));
    // The refusal carries exactly the shared kNoPrinter text.
    EXPECT_EQ(error, ReportPrinting::kNoPrinter);
}
