// The stored password form, the account row, the request texts and the reply pages.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/db/Query.h"
#include "core/text/Gbk.h"
#include "settings/StoreSettings.h"
#include "sms/BalanceCheck.h"
#include "sms/GatewayReply.h"
#include "sms/GatewayRequest.h"
#include "sms/SmsAccount.h"
#include "tests/sms/TestGateway.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Each case must round-trip: encode gives the stored text, and decode turns it back into the
// bytes; an empty array maps to an empty string.
TEST(PasswordCodeTest, EncodesSixBitsACharacterWithoutFiller) {
    struct Case {
        QByteArray bytes;
        QString stored;
    };
    const std::vector<Case> cases = {
        {"abc", QStringLiteral("TRE_")},  // groups 24, 22, 9, 35
        {"a", QStringLiteral("TL")},      // 011000 01(0000)
        {"ab", QStringLiteral("TRD")},    // 011000 010110 0010(00)
        {QByteArray("\xff\x00", 2), QStringLiteral("{l<")},
        {QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordCode::encode(c.bytes), c.stored) << c.bytes.toHex().toStdString();
        EXPECT_EQ(PasswordCode::decode(c.stored), c.bytes) << c.bytes.toHex().toStdString();
    }
    // The length is the bit count over six, rounded up: 3 bytes are 24 bits and give 4 characters,
    // 1 byte is 8 bits and gives 2; a long input stops at kMaxEncoded characters.
    EXPECT_EQ(PasswordCode::encode(QByteArray(3, 'x')).size(), 4);
    EXPECT_EQ(PasswordCode::encode(QByteArray(1, 'x')).size(), 2);
    EXPECT_EQ(PasswordCode::encode(QByteArray(9000, 'x')).size(), PasswordCode::kMaxEncoded);
}

TEST(PasswordCodeTest, DecodingCopiesCharactersBelowTheRangeAndDropsAHalfByte) {
    // "T" gives 6 bits, "1" (code 49) is copied and drops them, "TRE_" gives "abc".
    EXPECT_EQ(PasswordCode::decode(QStringLiteral("T1TRE_")), QByteArray("1abc"));
    // A text made only of characters below the coding range comes back unchanged.
    EXPECT_EQ(PasswordCode::decode(QStringLiteral("1234")), QByteArray("1234"));
    // encodePassword and decodePassword must round-trip Chinese characters, digits, spaces and '&'
    // alike.
    for (const QString& password :
         {QStringLiteral("secret"), QStringLiteral("密码123"), QStringLiteral("a b&c")}) {
        EXPECT_EQ(PasswordCode::decodePassword(PasswordCode::encodePassword(password)), password);
    }
}

// A store-backed fixture, instantiated once for each database engine.
class SmsAccountTest : public StoreTest {};

TEST_P(SmsAccountTest, TheFirstRowHoldsTheEncodedPasswordAndReadsBack) {
    // A fresh store has no account row.
    EXPECT_FALSE(SmsAccount::read(db()).exists());
    // Two writes leave a single row, and the later user wins.
    SmsAccount::write(db(), {QStringLiteral("shop"), QStringLiteral("abc")});
    SmsAccount::write(db(), {QStringLiteral("shop2"), QStringLiteral("abc")});
    EXPECT_EQ(countRows(QStringLiteral("短信帐户")), 1);
    Query q(db(), QStringLiteral("select * from 短信帐户"));
    ASSERT_TRUE(q.first());
    // The password is kept in its encoded form, the same text the first PasswordCode case gives
    // for "abc".
    EXPECT_EQ(q.text(QStringLiteral("密码")), QStringLiteral("TRE_"));
    const SmsAccount read = SmsAccount::read(db());
    EXPECT_EQ(read.user, QStringLiteral("shop2"));
    EXPECT_EQ(read.password, QStringLiteral("abc"));
    // A row written earlier, in the stored form, reads as its password.
    Query::run(db(), QStringLiteral("update 短信帐户 set 密码='XrQ_XbQp'"));
    EXPECT_EQ(SmsAccount::read(db()).password, QStringLiteral("secret"));
    // After remove, read again reports no account.
    SmsAccount::remove(db());
    EXPECT_FALSE(SmsAccount::read(db()).exists());
}

// The settings window saves the store row from the copy it read when it opened; that must not put
// back a gateway address the account dialog set meanwhile.
TEST_P(SmsAccountTest, AStoreRowSavedFromAnOlderCopyKeepsTheGatewayAddress) {
    const StoreRow older = StoreSettings::read(db());
    StoreSettings::writeSmsGateway(db(), QStringLiteral("http://sms.example.com"));
    StoreRow edited = older;
    edited.storeName = QStringLiteral("新店名");
    // Saving the stale copy must leave the gateway address set by writeSmsGateway while still
    // changing the store name.
    StoreSettings::write(db(), edited);
    const StoreRow back = StoreSettings::read(db());
    EXPECT_EQ(back.smsGateway, QStringLiteral("http://sms.example.com"));
    EXPECT_EQ(back.storeName, QStringLiteral("新店名"));
}

// Runs SmsAccountTest for each database engine.
INSTANTIATE_ENGINES(SmsAccountTest);

TEST(GatewayRequestTest, CharactersOutsideGb2312AreReplacedAndNamed) {
    struct Case {
        QString text;
        QString sent;      // what the gateway reads
        QString replaced;  // what the compose window names
    };
    const std::vector<Case> cases = {
        {QStringLiteral("你好，明天见！"), QStringLiteral("你好，明天见！"), QString()},
        {QStringLiteral("&=#% a?"), QStringLiteral("&=#% a?"), QString()},
        {QStringLiteral("价格€5€"), QStringLiteral("价格?5?"), QStringLiteral("€")},
        {QStringLiteral("喆😀镕"), QStringLiteral("???"), QStringLiteral("喆😀镕")},  // 喆 and 镕 are GBK only
        {QString(QChar(0xE000)), QStringLiteral("?"), QString(QChar(0xE000))},
        // Symbols GBK added to the GB2312 symbol rows: a small roman numeral, a vertical bracket, ń.
        {QStringLiteral("ⅰ︵ńⅠ"), QStringLiteral("???Ⅰ"), QStringLiteral("ⅰ︵ń")},
    };
    for (const Case& c : cases) {
        // Gb2312::encode returns the bytes to send and the characters it replaced; a character
        // that occurs twice, as € does, is named only once.
        const GatewayText t = Gb2312::encode(c.text);
        // The bytes are read back as GBK, so a GBK-only character that slipped through would show
        // as itself instead of '?'.
        EXPECT_EQ(Gbk::decode(t.bytes), c.sent) << c.text.toStdString();
        EXPECT_EQ(t.replaced, c.replaced) << c.text.toStdString();
    }
}

TEST(GatewayRequestTest, BaseAddressesAndPages) {
    // validBase takes http or https, with a port or a trailing slash, and rejects an empty text, a
    // missing scheme, another scheme, or an address with a query.
    EXPECT_TRUE(GatewayRequest::validBase(QStringLiteral("http://sms.example.com:8080")));
    EXPECT_TRUE(GatewayRequest::validBase(QStringLiteral("https://sms.example.com/")));
    EXPECT_FALSE(GatewayRequest::validBase(QString()));
    EXPECT_FALSE(GatewayRequest::validBase(QStringLiteral("sms.example.com")));
    EXPECT_FALSE(GatewayRequest::validBase(QStringLiteral("ftp://sms.example.com")));
    EXPECT_FALSE(GatewayRequest::validBase(QStringLiteral("http://sms.example.com/?a=1")));
    const SmsAccount account{QStringLiteral("shop"), QStringLiteral("p w")};
    // The balance page is ye.htm under the base, with a space in the password escaped as %20.
    EXPECT_EQ(GatewayRequest::balance(QStringLiteral("http://h:81/"), account).toEncoded(),
              QByteArray("http://h:81/ye.htm?user=shop&password=p%20w"));
    // A send goes to the base with "/" added; the comma between numbers is escaped, the text is
    // sent as percent-escaped GB2312 bytes, and charset comes last.
    EXPECT_EQ(
        GatewayRequest::send(QStringLiteral("http://h"), account, QStringLiteral("1,2"), QStringLiteral("好"))
            .toEncoded(),
        QByteArray("http://h/?user=shop&password=p%20w&phonenumber=1%2C2&text=%BA%C3&charset=gb2312"));
}

TEST(GatewayReplyTest, ThePagesAreRecognisedByTheirTexts) {
    using O = GatewayReply::Outcome;
    // Each page text must map to its outcome, and an empty or unrelated page gives Unknown.
    const std::vector<std::pair<QString, O>> cases = {
        {QStringLiteral("<b>您所发送的信息已经成功提交</b>"), O::Sent},
        {QStringLiteral("Error: Invalid Parameter"), O::BadNumber},
        {QStringLiteral("Message Quota Exceeded"), O::NoCredit},
        {QStringLiteral("404 Not Found"), O::Unknown},
        {QString(), O::Unknown},
    };
    for (const auto& [page, outcome] : cases) {
        EXPECT_EQ(GatewayReply::recognise(page), outcome) << page.toStdString();
        // The gateway writes GB2312: the page reads the same from its bytes.
        EXPECT_EQ(GatewayReply::recognise(GatewayReply::pageText(Gbk::encode(page))), outcome);
    }
    // firstLine skips the leading blank line and the markup, keeps the first line of text, and
    // replaces each listed secret with ***.
    EXPECT_EQ(
        GatewayReply::firstLine(QStringLiteral("\r\n<p>出错 pw=abc</p>\r\nmore"), {QStringLiteral("abc")}),
        QStringLiteral("出错 pw=***"));
    // A page echoing the request in another spelling: lower-case escapes, an entity, a UTF-8 form.
    const QString password = QStringLiteral("a&b 密");
    for (const QString& page :
         {QStringLiteral("x?password=a%26b%20%c3%dc&y"), QStringLiteral("密码 a&amp;b 密 错误"),
          QStringLiteral("pw: a%26b%20%E5%AF%86"), QStringLiteral("PassWord=a%26b+%C3%DC")}) {
        // hiddenForms must cover every spelling here, so neither the escaped nor the plain form of
        // the password is left in the line.
        const QString line = GatewayReply::firstLine(page, GatewayRequest::hiddenForms(password));
        EXPECT_FALSE(line.contains(QStringLiteral("a%26b"), Qt::CaseInsensitive) ||
                     line.contains(QStringLiteral("a&b")))
            << line.toStdString();
    }
}

TEST(BalanceCheckTest, TheBalancePageTellsAValidAccount) {
    // A gateway on loopback, run by the test, that knows the account shop/secret.
    TestGateway gateway;
    struct Case {
        QString base;
        SmsAccount account;
        BalanceCheck::Result result;
    };
    const std::vector<Case> cases = {
        {gateway.base(), {QStringLiteral("shop"), QStringLiteral("secret")}, BalanceCheck::Result::Valid},
        {gateway.base(), {QStringLiteral("shop"), QStringLiteral("wrong")}, BalanceCheck::Result::Refused},
        {QStringLiteral("http://127.0.0.1:1"),
         {QStringLiteral("shop"), QStringLiteral("secret")},
         BalanceCheck::Result::NoGateway},
        {QString(), {QStringLiteral("shop"), QStringLiteral("secret")}, BalanceCheck::Result::NoGateway},
    };
    for (const Case& c : cases) {
        BalanceCheck check;
        // A 2-second timeout keeps the unreachable cases short, within the 5-second wait below.
        check.setTimeoutMs(2000);
        QSignalSpy done(&check, &BalanceCheck::done);
        check.start(c.base, c.account);
        // done may already have fired inside start, as for an empty base, so the count is checked
        // before waiting.
        ASSERT_TRUE(done.count() == 1 || done.wait(5000)) << c.base.toStdString();
        EXPECT_EQ(done.first().first().value<BalanceCheck::Result>(), c.result) << c.base.toStdString();
    }
}

}  // namespace
