/*
 * Tests the customer record rules. These are CustomerRecords::fill checking a CustomerForm and
 * writing a row, phoneDigits reducing a typed number to searchable digits, and search combining
 * conditions. They also cover sharedPhoneQuestion finding another customer with the same number,
 * and CustomerPick reading a customer for an order and choosing its discount. The fixture's add
 * fills a new-customer row, inserts it and returns its id, which later checks and addAddress use;
 * names runs a search ordered by id. The store-backed tests run once per database engine, while
 * the fill and phoneDigits tests need no store.
 */
#include <gtest/gtest.h>

#include "core/db/Query.h"
#include "customers/CustomerPick.h"
#include "customers/CustomerRecords.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Builds a form with a fixed 中 credit level and a default address; only the name, phone and
// address vary between tests.
CustomerForm form(const QString& name, const QString& phone,
                  const QString& address = QStringLiteral("人民路1号")) {
    CustomerForm f;
    f.name = name;
    f.phone = phone;
    f.address = address;
    f.creditLevel = QStringLiteral("中");
    return f;
}

class CustomerRecordsTest : public StoreTest {
  protected:
    // fill must accept the form, returning an empty refusal, with the new-customer flag set. The
    // id is read back as max(id), on the basis that the row just inserted is the newest.
    qint64 add(const CustomerForm& f) {
        RowValues row = CustomerRecords::newCustomer();
        EXPECT_EQ(CustomerRecords::fill(row, f, true), QString());
        CustomerRecords::rows(db()).insert(row);
        Query q(db(), QStringLiteral("select max(id) as id from 客户资料"));
        q.exec();
        q.next();
        return q.integer(QStringLiteral("id"));
    }
    // Takes the Search by value so that orderById can be set without changing the caller's copy;
    // ordering by id returns the customers in the order they were added.
    QStringList names(CustomerRecords::Search s) {
        s.orderById = true;
        Query q = CustomerRecords::search(db(), s);
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.text(QStringLiteral("客户姓名"));
        }
        return out;
    }
};

TEST(CustomerFill, ChecksInOrderAndRefusesBadInputWithoutSettingAnything) {
    struct Case {
        CustomerForm form;
        QString refusal;
    };
    // Each bad form differs from a good one in a single field, so the refusal points to that
    // field's check.
    CustomerForm badBirthday = form("张三", "138", "路");
    badBirthday.birthday = QStringLiteral("1980-02-30");
    CustomerForm wordsBirthday = form("张三", "138", "路");
    wordsBirthday.birthday = QStringLiteral("五月");
    CustomerForm badPoints = form("张三", "138", "路");
    badPoints.points = QStringLiteral("12a");
    CustomerForm badAmount = form("张三", "138", "路");
    badAmount.purchaseAmount = QStringLiteral("abc");
    // The first cases show the order of checks. An empty name comes before everything else. A name
    // with no address is refused for the address before the empty phone is looked at, and a blank
    // phone is refused once an address is given.
    const QList<Case> cases = {
        {form("", "", ""), CustomerRecords::kNoName},
        {form(" ", "138", ""), CustomerRecords::kNoName},
        {form("张三", "", ""), CustomerRecords::kNoAddress},
        {form("张三", " ", "路"), CustomerRecords::kNoPhone},
        {badBirthday, CustomerRecords::kBadBirthday},
        {wordsBirthday, CustomerRecords::kBadBirthday},
        {badPoints, QStringLiteral("可用积分必须是数字")},
        {badAmount, QStringLiteral("购物金额必须是数字")},
    };
    for (const Case& c : cases) {
        RowValues row;
        // The row stays empty on every refusal, so fill sets no field unless all checks pass.
        EXPECT_EQ(CustomerRecords::fill(row, c.form, false), c.refusal) << c.form.name.toStdString();
        EXPECT_TRUE(row.isEmpty());
    }
}

TEST(CustomerFill, NewCustomerStartsWithoutPurchasesAndDerivesTheBirthday) {
    CustomerForm f = form("张三", "138", "路");
    // For a new customer the typed 500 is ignored: points, purchase count and amount all start at
    // zero.
    f.purchaseAmount = QStringLiteral("500");
    // 1980-5-7 has no leading zeros but still splits into month 5 and day 7.
    f.birthday = QStringLiteral("1980-5-7");
    RowValues row;
    ASSERT_EQ(CustomerRecords::fill(row, f, true), QString());
    EXPECT_EQ(row.number(QStringLiteral("积分")), 0);
    EXPECT_EQ(row.number(QStringLiteral("购物次数")), 0);
    EXPECT_EQ(row.money(QStringLiteral("购物金额")), Money());
    EXPECT_EQ(row.integer(QStringLiteral("生日月")), 5);
    EXPECT_EQ(row.integer(QStringLiteral("生日日")), 7);
    EXPECT_EQ(row.text(QStringLiteral("黑名单")), QStringLiteral("否"));

    // A changed customer keeps typed points and amount; no birthday gives month and day 0.
    f.points = QStringLiteral("35");
    f.birthday.clear();
    // Blacklisting writes 是 in 黑名单, where the new customer got 否.
    f.blacklisted = true;
    RowValues changed;
    ASSERT_EQ(CustomerRecords::fill(changed, f, false), QString());
    EXPECT_EQ(changed.number(QStringLiteral("积分")), 35);
    EXPECT_EQ(changed.money(QStringLiteral("购物金额")), Money::fromYuan(500));
    EXPECT_TRUE(changed.isNull(QStringLiteral("生日")));
    EXPECT_EQ(changed.integer(QStringLiteral("生日月")), 0);
    EXPECT_EQ(changed.integer(QStringLiteral("生日日")), 0);
    EXPECT_EQ(changed.text(QStringLiteral("黑名单")), QStringLiteral("是"));
}

TEST(PhoneDigits, TypedFormsOfOneNumberLookForTheSameDigits) {
    struct Case {
        const char* typed;
        const char* areaCode;
        const char* digits;
    };
    // Each typed form of the mobile, including +86 and full-width digits, comes down to the same
    // 11 digits.
    const Case cases[] = {
        {"138 0013 8000", "", "13800138000"},
        {"138-0013-8000", "", "13800138000"},
        {"+86 13800138000", "", "13800138000"},
        {"13800138000", "", "13800138000"},
        {"１３８００１３８０００", "", "13800138000"},
        {"010-8888 6666", "", "01088886666"},
        // The store's own area code goes from a landline, never from a mobile number.
        {"010-8888 6666", "010", "88886666"},
        {"(010)88886666", "010", "88886666"},
        {"021-8888 6666", "010", "02188886666"},
        {"88886666", "010", "88886666"},
        {"13800138000", "138", "13800138000"},
        {"abc", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CustomerRecords::phoneDigits(QString::fromUtf8(c.typed), QString::fromUtf8(c.areaCode)),
                  QString::fromUtf8(c.digits))
            << c.typed << " / " << c.areaCode;
    }
}

TEST_P(CustomerRecordsTest, PhoneSearchIgnoresFormattingOnBothSides) {
    add(form("甲", "138 0013 8000"));
    // One field holds two numbers separated by a comma, and each of them can be found.
    add(form("乙", "0571-88886666,139-0000-1111"));
    add(form("丙", "+86 137 0000 2222"));
    add(form("丁", "010-6666 7777"));
    add(form("戊", "66667777"));

    // Searches by phone alone, with an optional store area code, and returns the names in id
    // order.
    const auto byPhone = [&](const QString& typed, const QString& area = QString()) {
        CustomerRecords::Search s;
        s.phone = typed;
        s.areaCode = area;
        return names(s);
    };
    for (const QString typed : {"138 0013 8000", "138-0013-8000", "+86 13800138000", "13800138000"}) {
        EXPECT_EQ(byPhone(typed), QStringList{"甲"}) << typed.toStdString();
    }
    // The second of two numbers, and a number stored with the country code.
    EXPECT_EQ(byPhone("13900001111"), QStringList{"乙"});
    EXPECT_EQ(byPhone("137-0000-2222"), QStringList{"丙"});
    // Part of a number still finds it, as the shop's search always did.
    EXPECT_EQ(byPhone("8888"), QStringList{"乙"});
    // A landline with the store's area code finds it stored with and without the code.
    EXPECT_EQ(byPhone("010 6666 7777", "010"), (QStringList{"丁", "戊"}));
    // Without the area code the typed 01066667777 is found only where 010 is stored, so 戊 drops
    // out; the bare 66667777 below is a part of both.
    EXPECT_EQ(byPhone("010 6666 7777"), QStringList{"丁"});
    EXPECT_EQ(byPhone("66667777"), (QStringList{"丁", "戊"}));
}

TEST_P(CustomerRecordsTest, SearchConditionsCombineAndAddressCoversFurtherAddresses) {
    CustomerForm a = form("王小明", "13800000001", "东街1号");
    a.region = QStringLiteral("东区");
    a.qq = QStringLiteral("12345");
    a.birthday = QStringLiteral("1990-03-15");
    const qint64 first = add(a);
    CustomerForm b = form("王大明", "13800000002", "西街2号");
    b.region = QStringLiteral("西区");
    add(b);
    CustomerRecords::addAddress(db(), first, QStringLiteral("北街9号"));

    CustomerRecords::Search s;
    // Name search matches a part of the name: 明 is in both names, and adding the region narrows
    // the result to the customer in 西区.
    s.name = QStringLiteral("明");
    EXPECT_EQ(names(s), (QStringList{"王小明", "王大明"}));
    s.region = QStringLiteral("西区");
    EXPECT_EQ(names(s), QStringList{"王大明"});

    CustomerRecords::Search byAddress;
    // 北街9号 was added with addAddress rather than in the form, and it still finds 王小明.
    byAddress.address = QStringLiteral("北街");
    EXPECT_EQ(names(byAddress), QStringList{"王小明"});

    CustomerRecords::Search byQq;
    // QQ search matches a part: 234 lies within 12345.
    byQq.qq = QStringLiteral("234");
    EXPECT_EQ(names(byQq), QStringList{"王小明"});

    // A new customer's birthday is found at once.
    CustomerRecords::Search birthday;
    // Birthday search compares only month and day: 2026-03-15 finds a 1990-03-15 birthday, and the
    // 16th finds none.
    birthday.birthday = QDate(2026, 3, 15);
    EXPECT_EQ(names(birthday), QStringList{"王小明"});
    birthday.birthday = QDate(2026, 3, 16);
    EXPECT_TRUE(names(birthday).isEmpty());
}

TEST_P(CustomerRecordsTest, SharedPhoneNamesTheOtherCustomerButNotItselfOrAPartialMatch) {
    const qint64 zhang = add(form("张家", "138-0013-8000, 0571-8888 6666"));
    // With the customer's own id excluded, its own number raises no question.
    EXPECT_TRUE(CustomerRecords::sharedPhoneQuestion(db(), QStringLiteral("13800138000"), zhang).isEmpty());
    const QString question =
        CustomerRecords::sharedPhoneQuestion(db(), QStringLiteral("+86 138 0013 8000"), {});
    EXPECT_TRUE(question.contains(QStringLiteral("张家"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QString::number(zhang)));
    // The second of several typed numbers matches the stored 0571 landline in full.
    EXPECT_FALSE(
        CustomerRecords::sharedPhoneQuestion(db(), QStringLiteral("139, 057188886666"), {}).isEmpty());
    // A number that only contains another one is not the same number.
    EXPECT_TRUE(CustomerRecords::sharedPhoneQuestion(db(), QStringLiteral("88886666"), {}).isEmpty());
    // 88886666 is only part of 057188886666 and raises nothing on its own; with 0571 as the
    // store's area code, the two count as the same number.
    EXPECT_FALSE(
        CustomerRecords::sharedPhoneQuestion(db(), QStringLiteral("88886666"), {}, "0571").isEmpty());
    // 0013800, a run of digits inside the mobile number, is not taken as that number.
    EXPECT_TRUE(CustomerRecords::sharedPhoneQuestion(db(), QStringLiteral("0013800"), {}).isEmpty());
}

TEST_P(CustomerRecordsTest, PickReadsAddressesTypeRateAndLastOrder) {
    Query::run(db(), QStringLiteral("insert into 客户类型 (客户类型,折扣率) values ('金卡',8.5)"));
    CustomerForm f = form("李四", "13800000003", "南街3号");
    f.type = QStringLiteral("金卡");
    const qint64 id = add(f);
    // Added addresses follow the main address in the picked list.
    CustomerRecords::addAddress(db(), id, QStringLiteral("公司"));
    // These are two orders for the customer; the last one written, D002, is reported as the last
    // order.
    for (const char* number : {"D001", "D002"}) {
        Query q(db(), QStringLiteral("insert into 产品销售开票 (单据编号,客户编号) values (:n,:c)"));
        q.bindText(QStringLiteral("n"), QString::fromLatin1(number));
        q.bindText(QStringLiteral("c"), QString::number(id));
        q.exec();
    }
    const std::optional<PickedCustomer> c = CustomerPick::read(db(), id);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->addresses, (QStringList{"南街3号", "公司"}));
    // The rate comes from the 客户类型 row for 金卡.
    EXPECT_EQ(c->typeRate, 8.5);
    EXPECT_EQ(c->lastOrder, QStringLiteral("D002"));
    EXPECT_FALSE(c->paysFromAccount());
    // An id that no customer has gives no result.
    EXPECT_FALSE(CustomerPick::read(db(), id + 100));

    // In these cases delivery and dine-in take the type's rate even when it is above the other
    // rate. A call takes the second argument whether or not there is a type rate, and a counter
    // sale with no type rate gets 10.
    EXPECT_EQ(CustomerPick::discountFor(CustomerPick::kDelivery, 8.5, 9), 8.5);
    EXPECT_EQ(CustomerPick::discountFor(CustomerPick::kCall, 9.5, 9), 9);
    EXPECT_EQ(CustomerPick::discountFor(CustomerPick::kCall, std::nullopt, 9), 9);
    EXPECT_EQ(CustomerPick::discountFor(CustomerPick::kDineIn, 9.5, 8), 9.5);
    EXPECT_EQ(CustomerPick::discountFor(CustomerPick::kCounter, std::nullopt, 8), 10);
}

// Runs each TEST_P of the fixture once per database engine.
INSTANTIATE_ENGINES(CustomerRecordsTest);

}  // namespace
