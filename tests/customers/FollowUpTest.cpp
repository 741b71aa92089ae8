/*
 * Exercises the customer follow-up features against each database engine the fixture is
 * instantiated for: the batch return-visit window and its candidate query, visit search as a
 * function and as a window, per-customer order tracking with its totals and footers, and the
 * window of today's birthdays. The FollowUp fixture writes customer rows straight into 客户资料 and
 * reads visit rows back from 回访记录. Tests drive the windows with the click and type helpers and
 * then check grid models, list contents or table rows. A final test, not parameterized, uses its
 * own SQLite store to check the window registry and the customer list's route to the tracking
 * window.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "board/MainWindowData.h"
#include "core/Messages.h"
#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "customers/CustomerFollowUp.h"
#include "customers/ui/TFhuifang_chaxun.h"
#include "customers/ui/TFjingri_shengri.h"
#include "customers/ui/TFkehu_huifang.h"
#include "customers/ui/TFkehu_zhuizong.h"
#include "customers/ui/Tkehu_list.h"
#include "signin/Operators.h"
#include "tests/settlement/OrderFixture.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Extends StoreTest with helpers that seed members, read visit columns, count query rows and work
// the two tree lists; the tests below run once per engine through INSTANTIATE_ENGINES.
class FollowUp : public StoreTest {
  protected:
    // A birthday by its month and day (any day of the calendar: born in a leap year); none without.
    qint64 member(const QString& name, const QString& code, const QString& type,
                  std::optional<QDate> birthdayLike = std::nullopt) {
        // The year is fixed at 1996 so that any month and day, 29 February included, forms a valid
        // QDate; a birthday of 2025-05-03, for example, is stored as 1996-05-03 with month 5 and
        // day 3.
        const QDate born = birthdayLike ? QDate(1996, birthdayLike->month(), birthdayLike->day()) : QDate();
        Query q(db(), QStringLiteral(
                          "insert into 客户资料 (客户姓名,手工编码,客户类型,联系电话,联系地址,生日,生日月,"
                          "生日日) values (:n,:c,:t,'13800001111','人民路8号',:b,:m,:d)"));
        q.bindText(QStringLiteral("n"), name)
            .bindText(QStringLiteral("c"), code)
            .bindText(QStringLiteral("t"), type);
        // Without a birthday, born is invalid, so month and day are bound as 0, which matches no
        // calendar day in a birthday lookup.
        q.bindDate(QStringLiteral("b"), born)
            .bindInteger(QStringLiteral("m"), born.isValid() ? born.month() : 0)
            .bindInteger(QStringLiteral("d"), born.isValid() ? born.day() : 0)
            .exec();
        // The new row's id is read back as the table's largest id, which is the row just inserted
        // as long as ids grow with each insert.
        Query id(db(), QStringLiteral("select max(id) as id from 客户资料"));
        id.first();
        return id.integer(QStringLiteral("id"));
    }
    // The column name is pasted into the SQL text, so only fixed column names from these tests go
    // in; the result has one string per visit row, ordered by 客户编号.
    QStringList visits(const QString& column) {
        Query q(db(),
                QStringLiteral("select ") + column + QStringLiteral(" as v from 回访记录 order by 客户编号"));
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.text(QStringLiteral("v"));
        }
        return out;
    }
    // Takes the query by value, runs it and counts rows by stepping through them all, so any
    // select built by ReturnVisits can be checked by size.
    static int rows(Query q) {
        q.exec();
        int n = 0;
        while (q.next()) {
            ++n;
        }
        return n;
    }
    // Checks each item whose first-column text is in ids and unchecks every other one, so a single
    // call sets the whole selection.
    static void tick(QTreeWidget* list, const QStringList& ids) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            item->setCheckState(0, ids.contains(item->text(0)) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // First-column texts in display order; the tests compare them with the customer ids returned
    // by member.
    static QStringList ids(QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            out << list->topLevelItem(i)->text(0);
        }
        return out;
    }

    // Collects the messages shown during a test so they can be compared with the expected message
    // constants.
    MessageRecorder messages;
};

TEST_P(FollowUp, BatchEntryRecordsOneFailedVisitPerChosenCustomerWithTheSameOutcome) {
    const QString a =
        QString::number(member(QStringLiteral("张三"), QStringLiteral("A1"), QStringLiteral("金卡")));
    const QString b =
        QString::number(member(QStringLiteral("李四"), QStringLiteral("B1"), QStringLiteral("银卡")));
    const QString c =
        QString::number(member(QStringLiteral("王五"), QStringLiteral("C1"), QStringLiteral("金卡")));
    const QString d =
        QString::number(member(QStringLiteral("赵六"), QStringLiteral("D1"), QStringLiteral("金卡")));
    ASSERT_TRUE(
        Operators(db())
            .add(QStringLiteral("小红"), QStringLiteral("1"), QStringLiteral("1"), Operators::kOperator)
            .done());
    // All four members start as candidates, 回访成功 is checked by default, and the visitor combo must
    // offer the operator added above.
    TFkehu_huifang w(db());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("客户回访"));
    EXPECT_EQ(w.candidates()->topLevelItemCount(), 4);
    EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("回访成功"))->isChecked());
    auto* visitor = w.findChild<QComboBox*>(QStringLiteral("回访人员"));
    ASSERT_NE(visitor->findText(QStringLiteral("小红")), -1);
    visitor->setCurrentText(QStringLiteral("小红"));

    // ">>" moves: the chosen leave the candidates, which show who still waits for a call, also after
    // a new 查询.
    tick(w.candidates(), {a, c});
    click(&w, QStringLiteral(">>"));
    EXPECT_EQ(ids(w.candidates()), (QStringList{b, d}));
    click(&w, QStringLiteral("查询"));
    EXPECT_EQ(ids(w.candidates()), (QStringList{b, d}));
    tick(w.candidates(), {b});
    click(&w, QStringLiteral(">>"));
    // The chosen list keeps the order of the moves: a and c from the first move, then b.
    EXPECT_EQ(ids(w.chosen()), (QStringList{a, c, b}));
    EXPECT_EQ(ids(w.candidates()), QStringList{d});

    // One outcome, satisfaction, reason and remark apply to every chosen customer when 确定 is
    // clicked.
    w.findChild<QRadioButton*>(QStringLiteral("回访失败"))->setChecked(true);
    w.findChild<QComboBox*>(QStringLiteral("客户满意度"))->setCurrentText(QStringLiteral("不满意"));
    type(&w, QStringLiteral("失败原因"), QStringLiteral("无人接听"));
    type(&w, QStringLiteral("回访备注"), QStringLiteral("明天再打"));
    click(&w, QStringLiteral("确定"));
    EXPECT_EQ(messages.texts(), QStringList{ReturnVisits::kDone});
    // Three customers were chosen, so three visit rows are written and d gets none.
    EXPECT_EQ(visits(QStringLiteral("客户姓名")).size(), 3);
    EXPECT_EQ(visits(QStringLiteral("成功失败")), QStringList(3, QStringLiteral("失败")));
    EXPECT_EQ(visits(QStringLiteral("失败原因")), QStringList(3, QStringLiteral("无人接听")));
    EXPECT_EQ(visits(QStringLiteral("客户满意度")), QStringList(3, QStringLiteral("不满意")));
    EXPECT_EQ(visits(QStringLiteral("回访人员")), QStringList(3, QStringLiteral("小红")));
    // The row for b carries b's own name next to its id, so names are not shuffled between
    // customers.
    EXPECT_EQ(
        countRows(QStringLiteral("回访记录 where 客户编号='") + b + QStringLiteral("' and 客户姓名='李四'")),
        1);
    // The chosen list stays; one moved back is a candidate again with its type.
    EXPECT_EQ(w.chosen()->topLevelItemCount(), 3);
    tick(w.chosen(), {b});
    click(&w, QStringLiteral("<<"));
    EXPECT_EQ(ids(w.chosen()), (QStringList{a, c}));
    EXPECT_EQ(ids(w.candidates()), (QStringList{d, b}));
    // Column 3 of a candidate row holds the customer type; b was seeded as 银卡.
    EXPECT_EQ(w.candidates()->topLevelItem(1)->text(3), QStringLiteral("银卡"));
    // Opened again later, the window has no one chosen: 确定 records nobody from the last session.
    w.hide();
    w.show();
    EXPECT_EQ(w.chosen()->topLevelItemCount(), 0);
    EXPECT_EQ(w.candidates()->topLevelItemCount(), 4);
}

// Even with an empty chosen list, 确定 reports done and writes no visit row.
TEST_P(FollowUp, BatchEntryWithNobodyChosenSaysDoneAndWritesNothing) {
    member(QStringLiteral("张三"), QStringLiteral("A1"), QStringLiteral("金卡"));
    TFkehu_huifang w(db());
    w.show();
    click(&w, QStringLiteral("确定"));
    EXPECT_EQ(messages.texts(), QStringList{ReturnVisits::kDone});
    EXPECT_EQ(countRows(QStringLiteral("回访记录")), 0);
}

TEST_P(FollowUp, CandidateConditionsBindTheTypedTexts) {
    member(QStringLiteral("张三"), QStringLiteral("A1"), QStringLiteral("金卡"));
    member(QStringLiteral("张三丰"), QStringLiteral("A2"), QStringLiteral("银卡"));
    member(QStringLiteral("O'Neil"), QStringLiteral("X'1"), QStringLiteral("金卡"));
    // Name and manual code match as part of the text: 张三 finds both 张三 and 张三丰, and 张 narrowed to
    // 银卡 finds only 张三丰. The quoted texts find exactly the rows that contain them, and the
    // injection-like text finds none.
    const std::pair<ReturnVisits::CandidateFilter, int> cases[] = {
        {{}, 3},
        {{.level = QStringLiteral("金卡")}, 2},
        {{.name = QStringLiteral("张三")}, 2},
        {{.level = QStringLiteral("银卡"), .name = QStringLiteral("张")}, 1},
        {{.manualCode = QStringLiteral("A2")}, 1},
        // A quote in the typed text is only a character of the search.
        {{.name = QStringLiteral("O'")}, 1},
        {{.manualCode = QStringLiteral("X'1")}, 1},
        {{.name = QStringLiteral("' or 1=1 --")}, 0},
    };
    int n = 0;
    // n numbers the cases so a failing expectation names which one.
    for (const auto& [filter, count] : cases) {
        EXPECT_EQ(rows(ReturnVisits::candidates(db(), filter)), count) << "case " << n++;
    }
}

TEST_P(FollowUp, VisitSearchFiltersByDaysVisitorAndVisitedCustomer) {
    // Each call records one visit for customer id 1 at 23:59, late in the day, so a range ending
    // on that day must take in the whole day.
    auto visit = [&](const char* visitor, const char* customer, QDate day) {
        ReturnVisits::Outcome o;
        o.date = day;
        o.time = QTime(23, 59, 0);
        o.visitor = QString::fromUtf8(visitor);
        ReturnVisits::record(db(), o, {{1, QString::fromUtf8(customer)}});
    };
    visit("小红", "张三", QDate(2026, 12, 1));
    visit("小红", "李四", QDate(2026, 12, 2));
    visit("小明", "张三丰", QDate(2026, 12, 3));
    // Visitor must match in full: 小 finds none although both visitors begin with it. Customer
    // matches as part of the name: 张三 finds 张三 and 张三丰. Day ranges include both ends, so 12-01 to
    // 12-02 finds 2.
    const std::pair<ReturnVisits::Filter, int> cases[] = {
        {{}, 3},
        {{.days = std::pair(QDate(2026, 12, 1), QDate(2026, 12, 2))}, 2},
        {{.days = std::pair(QDate(2026, 12, 3), QDate(2026, 12, 3))}, 1},
        {{.visitor = QStringLiteral("小红")}, 2},
        {{.visitor = QStringLiteral("小")}, 0},
        {{.customer = QStringLiteral("张三")}, 2},
        {{.visitor = QStringLiteral("小红"), .customer = QStringLiteral("张三")}, 1},
        {{.days = std::pair(QDate(2026, 12, 2), QDate(2026, 12, 3)), .customer = QStringLiteral("李")}, 1},
    };
    int n = 0;
    for (const auto& [filter, count] : cases) {
        EXPECT_EQ(rows(ReturnVisits::search(db(), filter)), count) << "case " << n++;
    }
    // '%' and '_' typed into 被访客户 are characters of the name, not wildcards.
    visit("小明", "八折%客", QDate(2026, 12, 4));
    visit("小明", "王_五", QDate(2026, 12, 4));
    visit("小明", "王\\五", QDate(2026, 12, 4));
    // Each text finds only names that contain it literally: % finds only 八折%客, 王% finds nothing
    // because no name has 王 followed by %, and a backslash finds the one name holding it, so it is
    // not taken as an escape either.
    const std::pair<QString, int> typed[] = {
        {QStringLiteral("%"), 1},   {QStringLiteral("_"), 1},  {QStringLiteral("王_五"), 1},
        {QStringLiteral("王%"), 0}, {QStringLiteral("\\"), 1}, {QStringLiteral("折%客"), 1},
    };
    for (const auto& [text, count] : typed) {
        EXPECT_EQ(rows(ReturnVisits::search(db(), {.customer = text})), count) << text.toStdString();
    }
}

TEST_P(FollowUp, VisitSearchWindowOffersTheOperatorsAndAppliesBothConditions) {
    ASSERT_TRUE(
        Operators(db())
            .add(QStringLiteral("小红"), QStringLiteral("1"), QStringLiteral("1"), Operators::kOperator)
            .done());
    ReturnVisits::Outcome o;
    o.date = QDate::currentDate();
    o.time = QTime(10, 0);
    o.visitor = QStringLiteral("小红");
    // Two record calls give three rows: 小红 visits two customers and admin visits one.
    ReturnVisits::record(db(), o, {{1, QStringLiteral("张三")}, {2, QStringLiteral("李四")}});
    o.visitor = QStringLiteral("admin");
    ReturnVisits::record(db(), o, {{1, QStringLiteral("张三")}});

    TFhuifang_chaxun w(db());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("回访查询"));
    // Nothing is read until 查询.
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    click(&w, QStringLiteral("查询"));
    EXPECT_EQ(w.grid()->model()->rowCount(), 3);
    auto* visitor = w.findChild<QComboBox*>(QStringLiteral("回访人员"));
    EXPECT_EQ(
        visitor->findText(QStringLiteral("admin")) >= 0 && visitor->findText(QStringLiteral("小红")) >= 0,
        true);
    // A condition applies only once its checkbox is ticked; the first 查询 above ran with none
    // ticked and read all three rows.
    w.findChild<QCheckBox*>(QStringLiteral("回访人员"))->setChecked(true);
    visitor->setCurrentText(QStringLiteral("小红"));
    click(&w, QStringLiteral("查询"));
    EXPECT_EQ(w.grid()->model()->rowCount(), 2);
    w.findChild<QCheckBox*>(QStringLiteral("被访客户"))->setChecked(true);
    type(&w, QStringLiteral("被访客户"), QStringLiteral("张三"));
    // The date edits start at today and the visits were recorded today, so adding the day
    // condition keeps the one row.
    w.findChild<QCheckBox*>(QStringLiteral("日期"))->setChecked(true);
    click(&w, QStringLiteral("查询"));
    ASSERT_EQ(w.grid()->model()->rowCount(), 1);
    EXPECT_EQ(w.grid()->model()->record(0).text(QStringLiteral("客户姓名")), QStringLiteral("张三"));
    // Opened again, both days start at today whatever they were left at.
    for (const char* name : {"开始日期", "结束日期"}) {
        w.findChild<QDateEdit*>(QString::fromUtf8(name))->setDate(QDate(2020, 1, 1));
    }
    w.hide();
    w.show();
    for (const char* name : {"开始日期", "结束日期"}) {
        EXPECT_EQ(w.findChild<QDateEdit*>(QString::fromUtf8(name))->date(), QDate::currentDate()) << name;
    }
}

TEST_P(FollowUp, TrackingShowsOneRowPerOrderWithTheTotalAndTheAveragePerOrder) {
    const qint64 c = addCustomer(db(), QStringLiteral("钱九"));
    // Days before today, so that "today" finds none of them whatever the calendar says.
    const QDate today = QDate::currentDate();
    // A1 is 30+20=50, A2 is 25, A3 is 10+10+1=21: three orders totalling 96, an average of 32. B1
    // belongs to another customer and must not count.
    addOrder(db(), {.number = QStringLiteral("A1"),
                    .customer = c,
                    .lines = {Money::fromYuan(30), Money::fromYuan(20)},
                    .day = today.addDays(-40)});
    addOrder(db(), {.number = QStringLiteral("A2"),
                    .customer = c,
                    .lines = {Money::fromYuan(25)},
                    .day = today.addDays(-30)});
    addOrder(db(), {.number = QStringLiteral("A3"),
                    .customer = c,
                    .lines = {Money::fromYuan(10), Money::fromYuan(10), Money::fromYuan(1)},
                    .day = today.addDays(-30)});
    addOrder(db(), {.number = QStringLiteral("B1"), .customer = c + 1});
    // std::nullopt sets no day limit.
    const auto totals = CustomerTracking::totals(db(), c, std::nullopt);
    EXPECT_EQ(totals.orders, 3);
    EXPECT_EQ(totals.total, Money::fromYuan(96));
    EXPECT_EQ(totals.average, Money::fromYuan(32));
    // From 39 to 30 days back leaves A1 at 40 days out: A2 and A3 are 25+21=46 over 2 orders, 23
    // each, shown by yuan as 23元.
    const auto fifth = CustomerTracking::totals(db(), c, std::pair(today.addDays(-39), today.addDays(-30)));
    EXPECT_EQ(fifth.orders, 2);
    EXPECT_EQ(CustomerTracking::yuan(fifth.average), QStringLiteral("23元"));

    TFkehu_zhuizong w(db());
    w.setCustomer(c);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("客户追踪"));
    EXPECT_EQ(boxText(&w, QStringLiteral("客户姓名")), QStringLiteral("钱九"));
    ASSERT_EQ(w.grid()->model()->rowCount(), 3);
    // The first row is A1, its two lines summed to 50.
    EXPECT_EQ(w.grid()->model()->record(0).money(QStringLiteral("应付货款")), Money::fromYuan(50));
    // Footer cells 1 and 2 hold the total's label and value, cells 6 and 7 the average's.
    EXPECT_EQ(w.grid()->model()->footerText(1), QStringLiteral("应付款合计:"));
    EXPECT_EQ(w.grid()->model()->footerText(2), QStringLiteral("96元"));
    EXPECT_EQ(w.grid()->model()->footerText(6), QStringLiteral("平均每单消费:"));
    EXPECT_EQ(w.grid()->model()->footerText(7), QStringLiteral("32元"));
    // Today's orders only: none.
    w.findChild<QRadioButton*>(QStringLiteral("任意时间段"))->setChecked(true);
    click(&w, QStringLiteral("查询"));
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    // With no orders, both the total and the average footer show 0元 instead of being left empty.
    EXPECT_EQ(w.grid()->model()->footerText(2), QStringLiteral("0元"));
    EXPECT_EQ(w.grid()->model()->footerText(7), QStringLiteral("0元"));
}

// A customer with no orders shows the same zero footers straight after opening.
TEST_P(FollowUp, TrackingACustomerWithoutOrdersShowsAnEmptyGridAndZeroFooters) {
    const qint64 c = addCustomer(db(), QStringLiteral("新客"));
    TFkehu_zhuizong w(db());
    w.setCustomer(c);
    w.show();
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    EXPECT_EQ(w.grid()->model()->footerText(2), QStringLiteral("0元"));
    EXPECT_EQ(w.grid()->model()->footerText(7), QStringLiteral("0元"));
}

TEST_P(FollowUp, TheBirthdayWindowListsTheMembersOfTodaysMonthAndDayOnly) {
    const QDate today = QDate::currentDate();
    // Only 寿星 falls on today; 明天 is one day later and 无生日 has month and day 0.
    member(QStringLiteral("寿星"), QStringLiteral("A1"), QStringLiteral("金卡"), today);
    member(QStringLiteral("明天"), QStringLiteral("A2"), QStringLiteral("金卡"), today.addDays(1));
    member(QStringLiteral("无生日"), QStringLiteral("A3"), QStringLiteral("金卡"));
    // The main window's birthday check reads the same rows as the window below.
    EXPECT_TRUE(MainWindowData::birthdaysOn(db(), today));
    TFjingri_shengri w(db());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("今天过生日的会员"));
    ASSERT_EQ(w.grid()->model()->rowCount(), 1);
    EXPECT_EQ(w.grid()->model()->record(0).text(QStringLiteral("客户姓名")), QStringLiteral("寿星"));
    // showDay reloads the grid for another day; two days on, nobody matches.
    w.showDay(today.addDays(2));
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
}

INSTANTIATE_ENGINES(FollowUp);

TEST(FollowUpWindows, RegisteredUnderTheirCatalogueNamesAndReachedFromTheCustomerList) {
    // A scratch SQLite store serves this single test, which is not run per engine.
    auto scratch = std::make_unique<TestStore>(Engine::SQLite);
    WindowRegistry windows;
    registerKnownWindows(windows, scratch->db());
    const std::pair<const char*, const char*> expected[] = {
        {"TFkehu_huifang", "客户回访"},
        {"TFhuifang_chaxun", "回访查询"},
        {"TFkehu_zhuizong", "客户追踪"},
        {"TFjingri_shengri", "今天过生日的会员"},
    };
    // Each catalogue name must build a window whose title is the expected caption.
    for (const auto& [name, caption] : expected) {
        QWidget* w = windows.window(QString::fromUtf8(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caption));
    }
    // The customer list's "客户追踪" opens the tracking of its current customer.
    const qint64 c = addCustomer(scratch->db(), QStringLiteral("钱九"));
    // Installing the registry lets the customer list open other windows through it; it is
    // uninstalled at the end so later tests do not reach this registry.
    WindowRegistry::install(&windows);
    auto* list = windows.window<Tkehu_list>(QStringLiteral("Tkehu_list"));
    ASSERT_NE(list, nullptr);
    list->show();
    qint64 tracked = 0;
    QString shownName;
    // The handler runs when the next modal dialog opens and, if it is the tracking window, records
    // which customer it was given and the name it shows.
    onNextModal([&](QDialog* d) {
        if (auto* t = qobject_cast<TFkehu_zhuizong*>(d)) {
            tracked = t->customer();
            shownName = boxText(t, QStringLiteral("客户姓名"));
        }
    });
    click(list, QStringLiteral("客户追踪"));
    EXPECT_EQ(tracked, c);
    EXPECT_EQ(shownName, QStringLiteral("钱九"));
    list->close();
    WindowRegistry::install(nullptr);
}

}  // namespace
