/*
 * Checks the plain-text ticket path. RawTicket::compose turns ticket values into GBK bytes with
 * fixed-width columns, CRLF line ends and a closing form feed. RawTicket::write adds bytes to the
 * end of a device path and reports a failure in the operator-facing wording used for device
 * errors.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "core/devices/SystemErrorText.h"
#include "core/report/RawTicket.h"
#include "core/text/Gbk.h"

using namespace lanze;

// Each expected line is built with Gbk::encode, so the comparison is byte for byte. The third item
// is 7 characters, which is 14 GBK bytes against a 10-byte column. Its quantity of 4 bytes and
// amount of 6 bytes also overrun their columns. All three are printed whole, not cut.
TEST(RawTicket, FixtureOrderGivesTheExactGbkBytes) {
    RawTicketValues v;
    v.storeName = QStringLiteral("岚泽");
    v.lines = {{QStringLiteral("宫保鸡丁"), QStringLiteral("2"), QStringLiteral("36")},
               {QStringLiteral("可乐"), QStringLiteral("10"), QStringLiteral("5.5")},
               {QStringLiteral("宫保鸡丁盖饭加"), QStringLiteral("1000"), QStringLiteral("123.45")}};
    v.total = QStringLiteral("41.5");
    v.address = QStringLiteral("中关村1号");
    v.phone = QStringLiteral("13912345678");
    v.slogan = QStringLiteral("谢谢");
    // Item 10 bytes, quantity 3, amount 5, padded with blanks on the right; longer values stay whole.
    // The total line is padded on the left to 26 bytes: "合计:41.5元" is 11 bytes, so 15 blanks.
    QByteArray expected;
    expected += Gbk::encode(QStringLiteral("[岚泽送餐小票!]")) + "\r\n";
    // "宫保鸡丁" is 8 GBK bytes, so two blanks fill the 10-byte item column. "2" takes two blanks to
    // fill 3 bytes, and "36" takes three blanks to fill 5.
    expected += Gbk::encode(QStringLiteral("餐品名:宫保鸡丁  。2  份。36   元")) + "\r\n";
    expected += Gbk::encode(QStringLiteral("餐品名:可乐      。10 份。5.5  元")) + "\r\n";
    expected += Gbk::encode(QStringLiteral("餐品名:宫保鸡丁盖饭加。1000份。123.45元")) + "\r\n";
    expected += QByteArray(15, ' ') + Gbk::encode(QStringLiteral("合计:41.5元")) + "\r\n";
    expected += Gbk::encode(QStringLiteral("配送地址:中关村1号")) + "\r\n";
    expected += Gbk::encode(QStringLiteral("客户电话:13912345678")) + "\r\n";
    expected += Gbk::encode(QStringLiteral("谢谢")) + "\r\n";
    // The ticket closes with a form feed byte on a line of its own.
    expected += "\x0c\r\n";
    const QByteArray bytes = RawTicket::compose(v);
    EXPECT_EQ(bytes, expected) << bytes.toHex(' ').toStdString();
    // Skipping past the title's CRLF lands on the first item line. Its first 7 bytes are three
    // two-byte characters plus the ASCII colon.
    EXPECT_EQ(bytes.mid(bytes.indexOf("\r\n") + 2, 7),
              QByteArray("\xb2\xcd\xc6\xb7\xc3\xfb:"));  // 餐品名: in GBK
}

TEST(RawTicket, WritesToAPortAndReportsOneThatIsNotThere) {
    QTemporaryDir dir;
    // The path does not exist yet, and the first write still succeeds, so write accepts an
    // ordinary file path and creates it.
    const QString port = dir.filePath(QStringLiteral("lp"));
    QString error;
    ASSERT_TRUE(RawTicket::write(port, QByteArray("one\r\n"), &error)) << error.toStdString();
    ASSERT_TRUE(RawTicket::write(port, QByteArray("two\r\n"), &error));
    QFile f(port);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The second write follows the first rather than replacing it.
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntwo\r\n"));

    EXPECT_FALSE(RawTicket::write(QStringLiteral("/dev/lp-not-there-7"), QByteArray("x"), &error));
    // The reason in the operator's words, as every device error says it.
    EXPECT_EQ(
        error,
        QStringLiteral("输入/输出错误：/dev/lp-not-there-7（%1）").arg(SystemErrorText::reason(ENOENT)));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/dev/lp-not-there-7")));
}
