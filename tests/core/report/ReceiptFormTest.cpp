/*
 * Exercises ReceiptForm, which lays out a receipt from ReceiptValues and a cart of lines. It
 * offers five layouts (Normal, Copy1 to Copy3, Kitchen) at two widths. Each result is rendered to
 * PDF through RenderedPdf, and the page sizes and text are read back. The cases pin the page
 * length rule for each layout and width, the captions and columns each combination prints, and the
 * taste and logo switches. They also check that long wrapped fields and margins still produce one
 * page no shorter than pageLength.
 */
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "core/report/ReceiptForm.h"
#include "core/report/SampleReportData.h"
#include "tests/support/PdfProbe.h"

using namespace lanze;
using lanze::test::PdfProbe;
using lanze::test::RenderedPdf;
using Layout = ReceiptForm::Layout;
using Width = ReceiptForm::Width;

TEST(ReceiptForm, PageWidthAndLengthFollowTheFormAndTheLineCount) {
    struct Case {
        Layout layout;
        Width width;
        int lines;
        // Page length in pixels is the row height times the lines, plus the bottom margin where
        // the form uses one, plus a fixed base for the form.
        int pixels;  // expected page length, 96 to the inch, with 下边距 10
    };
    for (const Case& c : {
             // Normal at 76 mm with 3 lines: 24 × 3 + 10 + 426 = 508 pixels, which is 381 points.
             Case{Layout::Normal, Width::Mm76, 3, 24 * 3 + 10 + 426},
             Case{Layout::Normal, Width::Mm76, 1, 24 + 10 + 426},
             Case{Layout::Normal, Width::Mm58, 3, 32 * 3 + 418},  // no bottom margin on the 58 mm receipt
             Case{Layout::Kitchen, Width::Mm76, 2, 24 * 2 + 10 + 126},
             Case{Layout::Kitchen, Width::Mm58, 2, 32 * 2 + 118},
             Case{Layout::Copy1, Width::Mm76, 3, 24 * 3 + 10 + 475},
             Case{Layout::Copy2, Width::Mm58, 1, 24 + 10 + 475},
             Case{Layout::Copy3, Width::Mm76, 4, 24 * 4 + 10 + 475},
         }) {
        SCOPED_TRACE(testing::Message()
                     << int(c.layout) << (c.width == Width::Mm76 ? " 76mm " : " 58mm ") << c.lines);
        ReceiptValues values = SampleReportData::receiptValues();
        values.bottomMargin = 10;
        const auto sizes = RenderedPdf(ReceiptForm::layOut(c.layout, c.width, values,
                                                           SampleReportData::receiptLines(c.lines)))
                               .pageSizes();
        // However many lines there are, the receipt is a single page.
        ASSERT_EQ(sizes.size(), 1u);
        // The PDF writer keeps page sizes in whole points.
        EXPECT_NEAR(sizes[0].width(), PdfProbe::mmToPt(c.width == Width::Mm76 ? 75.0 : 56.9), 0.51);
        // At 96 pixels and 72 points to the inch, each pixel is 0.75 points.
        EXPECT_NEAR(sizes[0].height(), c.pixels * 0.75, 0.51);
    }
}

TEST(ReceiptForm, WidthSettingSelectsTheForm) {
    EXPECT_EQ(ReceiptForm::widthFor(QStringLiteral("58mm")), Width::Mm58);
    EXPECT_EQ(ReceiptForm::widthFor(QStringLiteral("76mm")), Width::Mm76);
    // A setting other than 58mm, such as 80mm, selects the wide form.
    EXPECT_EQ(ReceiptForm::widthFor(QStringLiteral("80mm")), Width::Mm76);
}

namespace {
// Only blanks and tabs are stripped, not newlines, so padded columns compare as plain words. Two
// cart lines are used unless the caller asks for more.
QString render(Layout layout, Width width, const ReceiptValues& values, int lines = 2) {
    return RenderedPdf(ReceiptForm::layOut(layout, width, values, SampleReportData::receiptLines(lines)))
        .text()
        .remove(QRegularExpression(QStringLiteral("[ \\t]")));
}
}  // namespace

TEST(ReceiptForm, LayoutsCarryTheirCaptionsAndColumns) {
    const ReceiptValues v = SampleReportData::receiptValues();
    struct Case {
        Layout layout;
        Width width;
        QStringList present;
        QStringList absent;
    };
    for (const Case& c : {
             // The wide Normal form carries the taste column (要求 with the value 微辣) and no
             // subtotal. The narrow one has a subtotal but drops the visit time and the taste
             // column.
             Case{Layout::Normal,
                  Width::Mm76,
                  {"上门时间：12:05:00", "订单号码：202612110007", "员工姓名：王师傅", "积分：120",
                   "服务明细", "服务项目", "要求", "单价", "数量", "合计", "微辣", "来电时间：",
                   "制单人：admin", "用心服务每一位客户", "www.lanze.example"},
                  {"小计", "请您评价"}},
             Case{Layout::Normal,
                  Width::Mm58,
                  {"小计", "订单号码：", "微辣", "用心服务每一位客户"},
                  {"上门时间", "要求"}},
             Case{Layout::Copy1,
                  Width::Mm76,
                  {"服务明细", "请您评价我们的服务，非常感谢", "非常满意", "基本满意", "不满意", "客户签名",
                   "制单人："},
                  {"单价", "用心服务每一位客户"}},
             Case{Layout::Copy2,
                  Width::Mm76,
                  {"发货备注：请提前十分钟电话联系", "用心服务每一位客户"},
                  {"客户签名"}},
             Case{Layout::Copy3,
                  Width::Mm58,
                  {"来电时间：", "上门时间："},
                  {"制单人", "客户签名", "用心服务每一位客户"}},
             Case{Layout::Kitchen,
                  Width::Mm76,
                  {"来电时间：", "订单号码：", "订餐明细", "服务项目", "要求", "份数"},
                  {"员工姓名"}},
             Case{Layout::Kitchen, Width::Mm58, {"服务项目", "口味", "份"}, {"要求", "份数"}},
         }) {
        SCOPED_TRACE(testing::Message() << int(c.layout) << (c.width == Width::Mm76 ? " 76mm" : " 58mm"));
        const QString text = render(c.layout, c.width, v);
        for (const QString& p : c.present) {
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        }
        for (const QString& a : c.absent) {
            EXPECT_FALSE(text.contains(a)) << a.toStdString();
        }
        // The sample dish appears exactly once in every layout, so no form repeats the detail
        // lines.
        EXPECT_EQ(text.count(QStringLiteral("鱼香肉丝")), 1);
    }
}

TEST(ReceiptForm, TasteColumnCanBeLeftOffTheWideReceipt) {
    ReceiptValues v = SampleReportData::receiptValues();
    // With printTaste off, both the column caption and the taste values disappear from the wide
    // form.
    v.printTaste = false;
    const QString text = render(Layout::Normal, Width::Mm76, v);
    EXPECT_FALSE(text.contains(QStringLiteral("要求")));
    EXPECT_FALSE(text.contains(QStringLiteral("微辣")));
}

TEST(ReceiptForm, LogoTakesTheTitlePlace) {
    ReceiptValues v = SampleReportData::receiptValues();
    v.printLogo = true;
    // With printLogo on, the store name text is absent because the logo takes its place.
    EXPECT_FALSE(render(Layout::Normal, Width::Mm76, v).contains(v.storeName));
}

TEST(ReceiptForm, WrappedAddressIsPrintedWhole) {
    ReceiptValues v = SampleReportData::receiptValues();
    v.address = QStringLiteral("海淀区中关村大街二十七号院三号楼二单元五零二室靠北边的那个门");
    // Newlines are removed because the 58 mm form wraps the address across lines. Joining them
    // shows that no part was cut.
    const QString text = render(Layout::Normal, Width::Mm58, v).remove(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("海淀区中关村大街二十七号院三号楼二单元五零二室靠北边的那个门")))
        << text.toStdString();
}

TEST(ReceiptForm, LongWrappedTextsAndMarginsStillMakeOneSlip) {
    ReceiptValues v = SampleReportData::receiptValues();
    const QString address =
        QStringLiteral("海淀区中关村大街二十七号院三号楼二单元五零二室靠北边那个门进去以后左手边第二家店");
    const QString remark =
        QStringLiteral("请提前十分钟电话联系门口保安放行送到以后放在门口的鞋柜上面不要敲门小孩子正在睡觉");
    // Both fields are pinned at 40 characters so they wrap on either width. Shortening the strings
    // would weaken the test without failing it.
    ASSERT_EQ(address.size(), 40);
    ASSERT_EQ(remark.size(), 40);
    v.address = address;
    v.dispatchRemark = remark;
    v.phone = QStringLiteral("13800138000，13900139000，010-62345678");
    v.marginLeft = 3;
    v.marginRight = 3;
    v.marginTop = 6;
    v.bottomMargin = 10;
    for (const Width width : {Width::Mm58, Width::Mm76}) {
        for (const Layout layout :
             {Layout::Normal, Layout::Copy1, Layout::Copy2, Layout::Copy3, Layout::Kitchen}) {
            SCOPED_TRACE(testing::Message() << int(layout) << (width == Width::Mm76 ? " 76mm" : " 58mm"));
            const RenderedPdf pdf(ReceiptForm::layOut(layout, width, v, SampleReportData::receiptLines(3)));
            const auto sizes = pdf.pageSizes();
            ASSERT_EQ(sizes.size(), 1u);
            // Never shorter than the form's own length for the cart.
            EXPECT_GE(sizes[0].height() + 0.51, ReceiptForm::pageLength(layout, width, 3, 10) * 0.75);
            // All whitespace, including line breaks from wrapping, is removed so the long fields
            // match whole.
            const QString text = pdf.text().remove(QRegularExpression(QStringLiteral("\\s")));
            QStringList present = {QStringLiteral("订单号码：")};
            // Kitchen omits the address, call time and phone numbers. Only Normal and Copy2 print
            // the dispatch remark and the web address.
            if (layout != Layout::Kitchen) {
                present << address << QStringLiteral("来电时间：") << QStringLiteral("010-62345678");
            }
            if (layout == Layout::Normal || layout == Layout::Copy2) {
                present << remark << QStringLiteral("www.lanze.example");
            }
            if (layout == Layout::Copy1) {
                present << QStringLiteral("客户签名");
            }
            for (const QString& p : present) {
                EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
            }
        }
    }
}
