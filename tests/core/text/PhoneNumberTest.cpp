#include <gtest/gtest.h>
#include <QRegularExpression>

#include "core/text/PhoneNumber.h"

using namespace lanze;

// Every way a number reaches the program gives the one text that keys its order window and finds its
// customer.
TEST(PhoneNumber, NormalisesTypedPastedAndReportedNumbersToOneForm) {
    const struct {
        const char* typed;
        const char* normalised;
    } cases[] = {
        {"138 0013 8000", "13800138000"},
        {"138-0013-8000", "13800138000"},
        {"+86 13800138000", "13800138000"},
        {"0086-138-0013-8000", "13800138000"},
        {"13800138000", "13800138000"},
        {"8613800138000", "13800138000"},             // as some caller-ID devices report a mobile
        {"１３８ ００１３ ８０００", "13800138000"},  // full-width, from a Chinese input method
        {" 138.0013.8000 ", "13800138000"},
        // A landline keeps its area code's 0; from abroad the country code becomes that 0.
        {"010-8888 6666", "01088886666"},
        {"(010)88886666", "01088886666"},
        {"（010）8888-6666", "01088886666"},
        {"+86 10 8888 6666", "01088886666"},
        {"+86 010 8888 6666", "01088886666"},
        {"88886666", "88886666"},
        // A number from another country keeps its own code.
        {"+1 555 0100", "+15550100"},
        {"001-555-0100", "+15550100"},
        // Partial numbers, as typed into a search, stay what they are.
        {"138", "138"},
        {"86", "86"},
        // Nothing that is a number.
        {"", ""},
        {"  - ", ""},
        {"+86", ""},
        {"+", ""},
        {"abc", ""},
        {"138abc8000", ""},
        {"张三", ""},
        {"138+0013", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhoneNumber::normalise(QString::fromUtf8(c.typed)), QString::fromUtf8(c.normalised))
            << '"' << c.typed << '"';
    }
}

TEST(PhoneNumber, TellsMobileNumbersFromLandlines) {
    for (const char* mobile : {"13800138000", "19912345678"}) {
        EXPECT_TRUE(PhoneNumber::isMobile(QString::fromUtf8(mobile))) << mobile;
    }
    for (const char* other : {"01088886666", "12800138000", "1380013800", "138001380001", "+13800138000"}) {
        EXPECT_FALSE(PhoneNumber::isMobile(QString::fromUtf8(other))) << other;
    }
}

TEST(PhoneNumber, ThePhoneBoxTakesWhatANumberHolds) {
    const QRegularExpression typed(QRegularExpression::anchoredPattern(PhoneNumber::typedPattern()));
    for (const char* ok : {"", "138 0013 8000", "+86-138-0013-8000", "(010)88886666"}) {
        EXPECT_TRUE(typed.match(QString::fromUtf8(ok)).hasMatch()) << ok;
    }
    for (const char* bad : {"abc", "138a", "张三", "138.0013", "1234567890123456789012345"}) {
        EXPECT_FALSE(typed.match(QString::fromUtf8(bad)).hasMatch()) << bad;
    }
}
