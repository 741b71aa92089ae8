/*
 * Checks how a stored order becomes tickets. TicketPlan reads an order, written straight into the
 * sales table or saved by OrderSave, together with the store and station options. From these it
 * yields jobs, variables and style warnings. TicketRun sends the jobs to an output and reports
 * outcomes through its finished signal. Failures are kept per order and kind, and the board query
 * shows them as the 打印 mark. SetUp fixes the store and station options; each test changes the
 * station fields before calling plan, which rebuilds from the current fields every time. PdfOutput
 * stands in for form printers, and a pseudo-terminal stands in for the line printer's port.
 */
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/SignInState.h"
#include "board/BoardQuery.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/report/ReportPainter.h"
#include "core/text/Gbk.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/OrderSave.h"
#include "orders/StoredOrder.h"
#include "orders/TicketFailures.h"
#include "orders/TicketPlan.h"
#include "orders/TicketRun.h"
#include "orders/print/OrderTickets.h"
#include "orders/print/PrinterOutput.h"
#include "tests/orders/OrderFixture.h"
#include "tests/orders/PdfTicketOutput.h"
#include "tests/support/PdfProbe.h"

namespace lanze::test {
namespace {

// The header of a stored order the tests vary.
struct Header {
    // These are bound to every stored line. With twoLines the original prices sum to 50, so a
    // total of 40 at a rate of 8 gives 10.00 off.
    const char* total = "40";
    double discount = 8;
    QString address = QStringLiteral("中关村大街1号");
    QString region = QStringLiteral("海淀");
};

class TicketTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // folder is the plan's folder, where the custom template is written; out receives
        // PdfOutput's files.
        ASSERT_TRUE(folder.isValid() && out.isValid());
        store_.storeName = QStringLiteral("岚泽小馆");
        store_.servicePhrase = QStringLiteral("欢迎再来");
        store_.phone = QStringLiteral("010-88886666");
        station.mode = StationOptions::Tickets::Mode::Print;
        // A zero pause keeps runs from waiting unless a test sets copies with a pause.
        station.pauseSeconds = 0;
        station.language = QStringLiteral("简体中文");
        station.customStyle = QStringLiteral("样式一");
        // "多菜一单" gives one C ticket for all lines; tests switch to "一菜一单" for one per line.
        station.typeC = QStringLiteral("多菜一单");
    }

    // An order as the save writes it: its header repeated on every line.
    void writeOrder(const QString& number, const std::vector<StoredLine>& lines, const Header& h = Header()) {
        // Each call adds a fresh customer row, even for a repeated number. Its type VIP and code
        // A01 are what the template reads as 客户类型 and 手工编码.
        const qint64 customer =
            addCustomer({QStringLiteral("张三"), QStringLiteral("13900001111"), h.address,
                         QStringLiteral("VIP"), QString(), false, "50", QStringLiteral("A01")});
        // One row per line, with the header repeated. 原价 takes the same price as 单价, and the fixed
        // 积分 12 and balance 38 come back as 前次积分=12 and 账户余额=38.00.
        for (const StoredLine& l : lines) {
            Query(db(),
                  QStringLiteral(
                      "insert into 产品销售开票 (单据编号,购物日期,时间,客户编号,客户姓名,电话,地址,区域,"
                      "配送工,产品名称,数量,单价,原价,应付货款,口味,打折,折后金额,抹零金额,收款方式,"
                      "发货备注,积分,账户余额,订单类型) values (:单据编号,:购物日期,'11:30:05',:客户编号,"
                      "'张三','13900001111',:地址,:区域,'李四',:产品名称,:数量,:单价,:单价,:应付货款,"
                      ":口味,:打折,:折后金额,0,'现金','多放辣',12,:余额,'外卖')"))
                .bindText(QStringLiteral("单据编号"), number)
                .bindDate(QStringLiteral("购物日期"), QDate(2026, 12, 12))
                .bindText(QStringLiteral("客户编号"), QString::number(customer))
                .bindText(QStringLiteral("地址"), h.address)
                .bindText(QStringLiteral("区域"), h.region)
                .bindText(QStringLiteral("产品名称"), l.item)
                .bindNumber(QStringLiteral("数量"), l.quantity)
                .bindMoney(QStringLiteral("单价"), yuan(l.price))
                .bindMoney(QStringLiteral("应付货款"), yuan(l.amount))
                .bindText(QStringLiteral("口味"), l.taste)
                .bindNumber(QStringLiteral("打折"), h.discount)
                .bindMoney(QStringLiteral("折后金额"), yuan(h.total))
                .bindMoney(QStringLiteral("余额"), yuan("38"))
                .exec();
        }
    }
    std::vector<StoredLine> twoLines() {
        // 宫保鸡丁 2 × 15 = 30 with taste 微辣, and 米饭 1 × 20 = 20: three portions and 50.00 at original
        // price.
        return {{QStringLiteral("宫保鸡丁"), 2, "15", "0", "30", QStringLiteral("微辣")},
                {QStringLiteral("米饭"), 1, "20", "0", "20", QString()}};
    }

    TicketPlan plan(const QString& number, const QString& style, bool reprint = false,
                    const TicketRules& rules = TicketRules()) {
        // A missing order fails the expectation but still plans an empty StoredOrder, so the test
        // goes on and fails on its results.
        std::optional<StoredOrder> order = StoredOrder::read(db(), number);
        EXPECT_TRUE(order.has_value());
        TicketPlan::Request r;
        r.station = station;
        r.store = store_;
        r.folder = folder.path();
        r.operatorName = QStringLiteral("王五");
        r.printStyle = style;
        r.reprint = reprint;
        r.rules = rules;
        // now is one minute after the stored 11:30:05; a plain print dates the ticket 11:31:00,
        // while a reprint shows the stored time.
        r.now = QDateTime(QDate(2026, 12, 12), QTime(11, 31, 0));
        return TicketPlan(order.value_or(StoredOrder()), r);
    }
    // Runs the tickets to the end, as the event loop would.
    QList<TicketRun::Outcome> run(const QString& number, std::vector<TicketJob> jobs,
                                  std::shared_ptr<TicketOutput> sink) {
        // Each call starts a new run. The spy waits up to 20 s, and the first argument of finished
        // carries the outcome list; a timeout returns an empty list.
        TicketRun* r = TicketRun::start(db(), number, std::move(jobs), TicketRun::Output::Print, sink);
        QSignalSpy done(r, &TicketRun::finished);
        EXPECT_TRUE(done.wait(20000));
        return done.isEmpty() ? QList<TicketRun::Outcome>()
                              : done.front().front().value<QList<TicketRun::Outcome>>();
    }
    QString boardMark(const QString& number) {
        // The board query for the test's business day, over the whole day, gives each order's 打印
        // column.
        const Statement s =
            BoardQuery::refresh(db().dialect(), QDate(2026, 12, 12), DayPart::AllDay, BoardSort::OrderNumber);
        Query q = s.run(db());
        while (q.next()) {
            if (q.text(QStringLiteral("单据编号")) == number) {
                return q.text(QStringLiteral("打印"));
            }
        }
        // "<absent>" separates an order missing from the board from one whose mark is empty.
        return QStringLiteral("<absent>");
    }
    QStringList kinds(const std::vector<TicketJob>& jobs) {
        QStringList k;
        for (const TicketJob& j : jobs) {
            // The printer is appended only when set: a kitchen ticket on 厨房 reads kKitchen +
            // "@厨房", while a default-printer job is the bare kind.
            k << j.kind + (j.printer.isEmpty() ? QString() : QLatin1Char('@') + j.printer);
        }
        return k;
    }

    QTemporaryDir folder, out;
    StoreRow store_;
    StationOptions::Tickets station;
    MessageRecorder messages;
};

TEST_P(TicketTest, TemplateVariablesComeFromTheStoredOrder) {
    writeOrder(QStringLiteral("202612120001"), twoLines());
    // Order 002 is rice alone at 20, with a total of 20 and a rate of 10, which is treated as full
    // price.
    writeOrder(QStringLiteral("202612120002"), {{QStringLiteral("米饭"), 1, "20", "0", "20", QString()}},
               {"20", 10});
    // A template printing every name the receipts answer, one per line, read back from the PDF.
    const QStringList names = {"公司名称", "订单号码", "订餐日期", "订餐时间", "制单员",   "送餐员",
                               "姓名",     "电话",     "地址",     "合计",     "合计份数", "原价合计",
                               "折扣率",   "支付方式", "发货备注", "区域",     "优惠金额", "前次积分",
                               "客户类型", "手工编码", "账户余额"};
    // The title band is 21 names × 4 + 1 = 85 tall. Each text prints "name=[name]", so the PDF
    // reads as name=value pairs.
    QString text =
        QStringLiteral("page width=75 height=auto\nband title height=%1\n").arg(names.size() * 4 + 1);
    for (int i = 0; i < names.size(); ++i) {
        text += QStringLiteral("text x=0 y=%1 w=71 h=4 \"%2=[%2]\"\n").arg(i * 4).arg(names[i]);
    }
    // This file name in the plan folder is what the custom style loads.
    QFile f(QDir(folder.path()).filePath(QStringLiteral("自定义报表.frf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();

    struct Case {
        QString number;
        bool withRegion;
        bool reprint;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"202612120001", false, false, {"公司名称=岚泽小馆", "订单号码=202612120001", "订餐日期=2026-12-12",
                                        "订餐时间=11:31:00", "制单员=王五",           "送餐员=李四",
                                        "姓名=张三",         "地址=中关村大街1号",    "合计=40.00",
                                        "合计份数=3",        "原价合计=50.00",        "折扣率=8",
                                        "支付方式=现金",     "发货备注=多放辣",       "区域=海淀",
                                        "优惠金额=10.00",    "前次积分=12",           "客户类型=VIP",
                                        "手工编码=A01",      "账户余额=38.00"}},
        // Full price: no discount rate and nothing off; the region in front of the address by setting.
        {"202612120002", true, false, {"折扣率=无", "优惠金额=0.00", "地址=海淀中关村大街1号", "合计份数=1"}},
        // A reprint says so, and dates the order by its business day and save time.
        {"202612120001", false, true, {"订单号码=202612120001 重打", "订餐时间=11:30:05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        station.addressWithRegion = c.withRegion;
        const std::vector<TicketJob> jobs = plan(c.number, TicketPlan::kCustomStyle, c.reprint).jobs();
        ASSERT_EQ(kinds(jobs), QStringList{TicketPlan::kCustom});
        const RenderedPdf pdf(jobs.front().report);
        // All spaces are dropped before matching, then one is put back before 重打 so the reprint
        // case can match the number and mark as separate words.
        const QString printed =
            pdf.text().remove(QLatin1Char(' ')).replace(QStringLiteral("重打"), QStringLiteral(" 重打"));
        // Only the listed pairs are checked, so the later cases name just what differs from the
        // first.
        for (const QString& e : c.expected) {
            EXPECT_TRUE(printed.contains(e)) << e.toStdString() << "\n" << printed.toStdString();
        }
    }
}

// The tickets of an order as the save itself wrote it (columns and their kinds as stored), with the
// total as the window showed it; after a save the B and C tickets answer only their own names.
TEST_P(TicketTest, AnOrderAsTheSaveWroteItAnswersTheTicketsVariables) {
    const qint64 fish = addItem(QStringLiteral("红烧鱼"), "12");
    const qint64 rice = addItem(QStringLiteral("米饭"), "2");
    // The order comes from a real cart of fish, fish and rice: 12 + 12 + 2 = 26.
    const QString key = CartStore::open(db(), QStringLiteral("前台"), QStringLiteral("13800138000"));
    Cart cart(db(), key);
    for (qint64 item : {fish, fish, rice}) {
        ASSERT_TRUE(cart.addItem(item));
    }
    OrderDraft d;
    d.cartKey = key;
    // The customer id is the text "无" rather than a customer row.
    d.customer.id = QStringLiteral("无");
    d.customer.name = QStringLiteral("张三");
    d.customer.phone = QStringLiteral("13800138000");
    d.customer.address = QStringLiteral("幸福路1号");
    d.customer.company = QStringLiteral("岚泽公司");
    d.customer.region = QStringLiteral("东区");
    d.customer.remark = QStringLiteral("不要葱");
    d.staff = QStringLiteral("小李");
    d.paymentMethod = QStringLiteral("现金");
    d.deliveryTime = QDateTime(QDate(2026, 12, 12), QTime(18, 40, 0));
    d.discountText = QStringLiteral("8");
    d.roundOffText = QStringLiteral("0.3");
    OrderSaveSettings settings;
    settings.totalPrecision = QStringLiteral("元");  // 26 × 0.8 − 0.3 = 20.5, shown as 21
    const OrderSaveOutcome o =
        OrderSave::save(db(), d, settings, QDateTime(QDate(2026, 12, 12), QTime(18, 0, 0)));
    ASSERT_TRUE(o.saved()) << o.message.toStdString();
    ASSERT_EQ(o.shownTotal, QStringLiteral("21"));
    // The station's precision matches the save's, so the ticket shows the same rounded 21.
    station.totalPrecision = QStringLiteral("元");

    const TicketPlan after = plan(o.orderNumber, TicketPlan::kCustomStyle);
    const VariableMap v = after.variables();
    // The amount off is 26 − 26 × 0.8 = 5.20; the 0.3 round-off is reported separately as 抹零金额
    // 0.30.
    const std::vector<std::pair<QString, QString>> expected = {
        {"合计", o.shownTotal}, {"送餐时间", "18:40:00"}, {"电话", "13800138000"}, {"单位", "岚泽公司"},
        {"客户备注", "不要葱"}, {"抹零金额", "0.30"},     {"姓名", "张三"},        {"送餐员", "小李"},
        {"地址", "幸福路1号"},  {"区域", "东区"},         {"折扣率", "8"},         {"合计份数", "3"},
        {"原价合计", "26.00"},  {"优惠金额", "5.20"},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(v.value(name).value_or(QStringLiteral("<none>")), value) << name.toStdString();
    }
    EXPECT_EQ(after.receiptValues(false).total, o.shownTotal);

    // On a plain print these names are withheld from the follow tickets, but a reprint's follow
    // tickets carry them.
    const QStringList receiptOnly = {"优惠金额", "抹零金额", "前次积分", "客户类型", "手工编码", "账户余额"};
    const VariableMap follow = after.followTicketVariables();
    const VariableMap followReprint =
        plan(o.orderNumber, TicketPlan::kCustomStyle, true).followTicketVariables();
    for (const QString& name : receiptOnly) {
        EXPECT_FALSE(follow.value(name).has_value()) << name.toStdString();
        EXPECT_TRUE(followReprint.value(name).has_value()) << name.toStdString();
    }
    // The follow tickets still get the rounded total.
    EXPECT_EQ(follow.value(QStringLiteral("合计")), o.shownTotal);
}

TEST_P(TicketTest, ALongAddressOn58mmStaysOnOneRollPage) {
    Header h;
    h.address = QStringLiteral("北京市海淀区中关村南大街甲十八号院北京国际大厦东座十二层一二零八室");
    h.address += QStringLiteral("ABCDEFG");
    // This pins the address at 40 characters, mixing wide and narrow ones.
    ASSERT_EQ(h.address.size(), 40);
    writeOrder(QStringLiteral("202612120001"), twoLines(), h);
    // The 58 mm roll gives a page about 56.9 mm wide, checked to within 1 pt.
    store_.printWidth = StoreSettings::kWidth58;
    const std::vector<TicketJob> jobs = plan(QStringLiteral("202612120001"), TicketPlan::kNormalStyle).jobs();
    ASSERT_EQ(kinds(jobs), QStringList{TicketPlan::kReceipt});
    const RenderedPdf pdf(jobs.front().report);
    ASSERT_EQ(pdf.pageSizes().size(), 1u);
    EXPECT_NEAR(pdf.pageSizes().front().width(), PdfProbe::mmToPt(56.9), 1);
    // All whitespace is removed so a wrapped address still matches at its start and its end.
    const QString printed = pdf.text().remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(printed.contains(QStringLiteral("北京市海淀区"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("ABCDEFG"))) << printed.toStdString();
}

TEST_P(TicketTest, WhichTicketsPrintWhereByStyleAndSettings) {
    writeOrder(QStringLiteral("202612120001"), twoLines());
    const QString number = QStringLiteral("202612120001");
    // 普通样式 without a kitchen printer: the receipt alone; with one, the kitchen ticket on it.
    EXPECT_EQ(kinds(plan(number, TicketPlan::kNormalStyle).jobs()), QStringList{TicketPlan::kReceipt});
    // With a kitchen printer set, the normal style adds a kitchen ticket addressed to it.
    station.kitchenPrinter = QStringLiteral("厨房");
    EXPECT_EQ(kinds(plan(number, TicketPlan::kNormalStyle).jobs()),
              (QStringList{TicketPlan::kReceipt, TicketPlan::kKitchen + QStringLiteral("@厨房")}));
    // The triplicate: copies 1 and 2 on the default printer, the dispatch copy on the kitchen printer,
    // or on the default printer when there is none.
    EXPECT_EQ(kinds(plan(number, TicketPlan::kTriplicateStyle).jobs()),
              (QStringList{TicketPlan::kTriplicate, TicketPlan::kTriplicate,
                           TicketPlan::kTriplicate + QStringLiteral("@厨房")}));
    station.kitchenPrinter.clear();
    // With no kitchen printer the triplicate still makes three jobs, all on the default printer.
    EXPECT_EQ(kinds(plan(number, TicketPlan::kTriplicateStyle).jobs()).size(), 3);
    // The line printer takes the place of the forms; the port is the station's.
    station.lineTicket = true;
    // The port comes from the station setting and is carried on the job, not the printer field.
    station.linePort = QStringLiteral("/dev/ttyUSB7");
    const std::vector<TicketJob> raw = plan(number, TicketPlan::kNormalStyle).jobs();
    ASSERT_EQ(kinds(raw), QStringList{TicketPlan::kLineTicket});
    EXPECT_EQ(raw.front().port, QStringLiteral("/dev/ttyUSB7"));
    // This is reset so the custom-style checks below plan forms again.
    station.lineTicket = false;
    // A custom style the program does not know loads nothing: no receipt, nothing recorded as failed,
    // and the operator is told.
    EXPECT_TRUE(plan(number, TicketPlan::kCustomStyle).styleWarning().isEmpty());
    // "样式九" is not a known custom style.
    station.customStyle = QStringLiteral("样式九");
    const TicketPlan unknown = plan(number, TicketPlan::kCustomStyle);
    EXPECT_TRUE(unknown.jobs().empty());
    EXPECT_TRUE(unknown.styleWarning().contains(QStringLiteral("样式九")));
    // The warning is tied to the custom style; the normal style plans without one.
    EXPECT_TRUE(plan(number, TicketPlan::kNormalStyle).styleWarning().isEmpty());
}

TEST_P(TicketTest, CopiesOfTheReceiptPauseAfterEachButTheFirst) {
    writeOrder(QStringLiteral("202612120001"), twoLines());
    // Three copies with a 2 s pause give pauses of 0, 2000 and 2000 ms.
    station.copies = 3;
    station.pauseSeconds = 2;
    std::vector<TicketJob> jobs = plan(QStringLiteral("202612120001"), TicketPlan::kNormalStyle).jobs();
    ASSERT_EQ(kinds(jobs), QStringList(3, TicketPlan::kReceipt));
    EXPECT_EQ(jobs[0].pauseAfterMs, 0);
    EXPECT_EQ(jobs[1].pauseAfterMs, 2000);
    EXPECT_EQ(jobs[2].pauseAfterMs, 2000);
    // Run without the wait: three receipts come out, each one page with the order.
    for (TicketJob& j : jobs) {
        // The pauses are zeroed so the run does not wait 4 s.
        j.pauseAfterMs = 0;
    }
    auto sink = std::make_shared<PdfOutput>(out.path());
    const auto outcomes = run(QStringLiteral("202612120001"), std::move(jobs), sink);
    ASSERT_EQ(sink->sent.size(), 3u);
    for (const auto& s : sink->sent) {
        EXPECT_TRUE(PdfProbe::text(s.pdf).contains(QStringLiteral("202612120001")));
        EXPECT_EQ(PdfProbe::pageSizes(s.pdf).size(), 1u);
    }
    // Three receipt jobs give one outcome, whereas a receipt with a kitchen ticket gives two in
    // the failure test.
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes.front().ok);
}

TEST_P(TicketTest, BAndCTicketsFollowTheCustomReceipt) {
    // 宫保鸡丁 appears on two lines (2 and 1), so it totals 3 of the order's 4 portions.
    writeOrder(QStringLiteral("202612120001"),
               {{QStringLiteral("宫保鸡丁"), 2, "15", "0", "30", QStringLiteral("微辣")},
                {QStringLiteral("米饭"), 1, "20", "0", "20", QString()},
                {QStringLiteral("宫保鸡丁"), 1, "15", "0", "15", QString()}});
    station.ticketB = true;
    station.printerB = QStringLiteral("打包台");
    station.ticketC = true;
    station.printerC = QStringLiteral("后厨");
    std::vector<TicketJob> jobs = plan(QStringLiteral("202612120001"), TicketPlan::kCustomStyle).jobs();
    ASSERT_EQ(kinds(jobs), (QStringList{TicketPlan::kCustom, TicketPlan::kTicketB + QStringLiteral("@打包台"),
                                        TicketPlan::kTicketC + QStringLiteral("@后厨")}));
    // Three lines at 22: the receipt grows by 12.3 mm, the B and C tickets by that again on top of it.
    const double receipt = jobs[0].report.pages.front().height;
    // 118 is the receipt's height before the line rows.
    EXPECT_NEAR(receipt, 118 + 12.3, 0.01);
    EXPECT_NEAR(jobs[1].report.pages.front().height, receipt + 12.3, 0.01);
    EXPECT_NEAR(jobs[2].report.pages.front().height, receipt + 12.3, 0.01);
    const QString b = RenderedPdf(jobs[1].report).text();
    EXPECT_TRUE(b.contains(QStringLiteral("米饭")) && b.contains(QStringLiteral("宫保鸡丁")))
        << b.toStdString();

    // One ticket per line for the kitchen: the line's quantity, the item's and the order's totals.
    station.typeC = QStringLiteral("一菜一单");
    jobs = plan(QStringLiteral("202612120001"), TicketPlan::kCustomStyle).jobs();
    // There are five jobs: the custom receipt, the B ticket and three C tickets, one per stored
    // line.
    ASSERT_EQ(jobs.size(), 5u);
    const QStringList expected[] = {{"宫保鸡丁", "×2", "本单此菜3份，全单共4份", "微辣"},
                                    {"米饭", "×1", "本单此菜1份，全单共4份"},
                                    {"宫保鸡丁", "×1", "本单此菜3份，全单共4份"}};
    for (int i = 0; i < 3; ++i) {
        // The C tickets follow the receipt and the B ticket, so line i is job 2 + i.
        const TicketJob& j = jobs[std::size_t(2 + i)];
        EXPECT_EQ(j.kind, TicketPlan::kTicketC);
        EXPECT_EQ(j.printer, QStringLiteral("后厨"));
        const QString text = RenderedPdf(j.report).text().remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& e : expected[i]) {
            EXPECT_TRUE(text.contains(e)) << i << " " << e.toStdString() << " in " << text.toStdString();
        }
    }
}

// The rules a window gives: one receipt whatever the station's copies, the custom receipt without its
// follow tickets, and the line ticket's phone label (a reprint keeps its own).
TEST_P(TicketTest, AWindowsRulesChangeCopiesFollowTicketsAndThePhoneLabel) {
    const QString number = QStringLiteral("202612120001");
    writeOrder(number, twoLines());
    station.copies = 3;
    TicketRules once;
    // receiptOnce overrides the station's three copies.
    once.receiptOnce = true;
    EXPECT_EQ(kinds(plan(number, TicketPlan::kNormalStyle, false, once).jobs()),
              QStringList{TicketPlan::kReceipt});
    EXPECT_EQ(kinds(plan(number, TicketPlan::kNormalStyle).jobs()), QStringList(3, TicketPlan::kReceipt));

    station.ticketB = true;
    station.ticketC = true;
    TicketRules customOnly;
    // customReceiptOnly drops the B and C tickets that the station turns on.
    customOnly.customReceiptOnly = true;
    EXPECT_EQ(kinds(plan(number, TicketPlan::kCustomStyle, false, customOnly).jobs()),
              QStringList{TicketPlan::kCustom});
    EXPECT_EQ(kinds(plan(number, TicketPlan::kCustomStyle).jobs()).size(), 3);
    // These are reset so the line-ticket checks plan a single job.
    station.ticketB = station.ticketC = false;

    station.lineTicket = true;
    TicketRules label;
    label.phoneLabel = QStringLiteral("客户:");
    const auto phoneLine = [&](bool reprint, const TicketRules& rules) {
        const std::vector<TicketJob> jobs = plan(number, TicketPlan::kNormalStyle, reprint, rules).jobs();
        EXPECT_EQ(jobs.size(), 1u);
        // The line ticket's raw bytes are GBK, split on CR LF; the phone line is the one ending in
        // the number, or empty if none does.
        const QStringList lines =
            Gbk::decode(jobs.empty() ? QByteArray() : jobs.front().raw).split(QStringLiteral("\r\n"));
        for (const QString& l : lines) {
            if (l.endsWith(QStringLiteral("13900001111"))) {
                return l;
            }
        }
        return QString();
    };
    // With a label given the line uses it; without one it reads 客户电话:, and a reprint keeps 下单人电话:
    // even with a label.
    EXPECT_EQ(phoneLine(false, label), QStringLiteral("客户:13900001111"));
    EXPECT_EQ(phoneLine(false, TicketRules()), QStringLiteral("客户电话:13900001111"));
    EXPECT_EQ(phoneLine(true, label), QStringLiteral("下单人电话:13900001111"));
}

TEST_P(TicketTest, AModifiedOrdersKitchenTicketsAreItsNewLinesAndAReturnReadsAsOne) {
    // Stored 宫保鸡丁 × 3, then a return of 2 and a new 米饭: only the two new lines go to the kitchen.
    writeOrder(QStringLiteral("202612120001"), {{QStringLiteral("宫保鸡丁"), 3, "15", "0", "45", QString()},
                                                {QStringLiteral("宫保鸡丁"), -2, "15", "0", "-30", QString()},
                                                {QStringLiteral("米饭"), 1, "20", "0", "20", QString()}});
    station.ticketC = true;
    station.printerC = QStringLiteral("后厨");
    station.typeC = QStringLiteral("一菜一单");
    std::optional<StoredOrder> order = StoredOrder::read(db(), QStringLiteral("202612120001"));
    ASSERT_TRUE(order);
    TicketPlan::Request r;
    r.station = station;
    r.store = store_;
    r.folder = folder.path();
    r.printStyle = TicketPlan::kCustomStyle;
    r.now = QDateTime(QDate(2026, 12, 12), QTime(11, 31, 0));
    // One flag per stored line: the original 3 is not resent, while the return and the new rice
    // are, giving two C tickets.
    r.kitchenLines = std::vector<bool>{false, true, true};
    // With returns marked, the −2 line reads as 退菜 and keeps its negative count.
    r.rules.returnsMarked = true;
    const TicketPlan modified(*order, r);
    std::vector<TicketJob> kitchen;
    for (const TicketJob& j : modified.jobs()) {
        if (j.kind == TicketPlan::kTicketC) {
            kitchen.push_back(j);
        }
    }
    ASSERT_EQ(kitchen.size(), 2u);
    EXPECT_EQ(modified.lineVariables(1).value(QStringLiteral("类型")), QStringLiteral("退菜"));
    EXPECT_EQ(modified.lineVariables(1).value(QStringLiteral("份数")), QStringLiteral("-2"));
    EXPECT_EQ(modified.lineVariables(2).value(QStringLiteral("类型")), QStringLiteral("点菜"));
    const QString first =
        RenderedPdf(kitchen[0].report).text().remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(first.contains(QStringLiteral("宫保鸡丁")) && first.contains(QStringLiteral("-2")))
        << first.toStdString();
    // Every line gets one when the window does not choose; the board's reprint calls every line an
    // order, as it always has.
    r.kitchenLines.reset();
    r.rules.returnsMarked = false;
    r.reprint = true;
    const TicketPlan reprint(*order, r);
    int all = 0;
    for (const TicketJob& j : reprint.jobs()) {
        all += j.kind == TicketPlan::kTicketC;
    }
    EXPECT_EQ(all, 3);
    EXPECT_EQ(reprint.lineVariables(1).value(QStringLiteral("类型")), QStringLiteral("点菜"));
}

TEST_P(TicketTest, AFailedTicketMarksTheOrderUntilAReprintGoesThrough) {
    writeOrder(QStringLiteral("202612120001"), twoLines());
    writeOrder(QStringLiteral("202612120002"), twoLines());
    station.kitchenPrinter = QStringLiteral("厨房");
    auto sink = std::make_shared<PdfOutput>(out.path());
    // The kitchen printer refuses, so the receipt succeeds and the kitchen ticket fails.
    sink->broken = {QStringLiteral("厨房")};
    const QString number = QStringLiteral("202612120001");
    auto outcomes = run(number, plan(number, TicketPlan::kNormalStyle).jobs(), sink);
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_TRUE(outcomes[0].ok);
    EXPECT_FALSE(outcomes[1].ok);
    const auto failures = TicketFailures::of(db(), number);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front().kind, TicketPlan::kKitchen);
    // The reason is PdfOutput's error text, which names the refusing printer.
    EXPECT_TRUE(failures.front().reason.contains(QStringLiteral("厨房")));
    EXPECT_EQ(boardMark(number), TicketFailures::kNotPrinted);
    // The other order on the same day keeps an empty mark.
    EXPECT_EQ(boardMark(QStringLiteral("202612120002")), QString());
    // One message is shown for the run, naming the failed kind.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown().front().text.contains(TicketPlan::kKitchen));

    // Printing it again with the kitchen printer still down keeps the mark, with the latest reason.
    sink->broken = {QStringLiteral("厨房")};
    // Clearing sent restarts PdfOutput's file names, so earlier PDFs are overwritten.
    sink->sent.clear();
    run(number, plan(number, TicketPlan::kNormalStyle, true).jobs(), sink);
    // A reprint that fails again replaces the record instead of adding one.
    EXPECT_EQ(TicketFailures::of(db(), number).size(), 1u);
    EXPECT_EQ(boardMark(number), TicketFailures::kNotPrinted);

    // The printer is back: the reprint clears the mark, and its tickets say "重打".
    sink->broken.clear();
    sink->sent.clear();
    outcomes = run(number, plan(number, TicketPlan::kNormalStyle, true).jobs(), sink);
    EXPECT_TRUE(TicketFailures::of(db(), number).empty());
    EXPECT_EQ(boardMark(number), QString());
    ASSERT_EQ(sink->sent.size(), 2u);
    for (const auto& s : sink->sent) {
        EXPECT_TRUE(PdfProbe::text(s.pdf).contains(QStringLiteral("重打"))) << s.name.toStdString();
    }
}

TEST_P(TicketTest, TheLineTicketGoesToThePortAsGbkBytes) {
    writeOrder(QStringLiteral("202612120001"), {{QStringLiteral("米饭"), 2, "10", "0", "20", QString()}},
               {"16", 8});
    // A pseudo-terminal stands in for the serial port: the slave's path from ptsname becomes
    // linePort for PrinterOutput, and the test reads what arrives on the master.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    station.lineTicket = true;
    station.linePort = QString::fromLocal8Bit(ptsname(master));
    // A reprint, so the header carries （重打）.
    const auto outcomes = run(QStringLiteral("202612120001"),
                              plan(QStringLiteral("202612120001"), TicketPlan::kNormalStyle, true).jobs(),
                              std::make_shared<PrinterOutput>());
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes.front().ok) << outcomes.front().error.toStdString();
    QByteArray got;
    char buffer[512];
    ssize_t n = 0;
    // This reads until at least 140 bytes have come through or read returns nothing more.
    while (got.size() < 140 && (n = ::read(master, buffer, sizeof buffer)) > 0) {
        got.append(buffer, int(n));
    }
    ::close(master);
    // The terminal turns each LF into CR LF on its way out; the printer sees the bytes as sent.
    got.replace("\r\r\n", "\r\n");
    // The total 16.00 comes from the Header; the line is 2 rice at 20.00, and the ticket ends with
    // a form feed.
    const QByteArray expected =
        Gbk::encode(QStringLiteral("[岚泽小馆（重打）送餐小票!]\r\n"
                                   "餐品名:米饭      。2  份。20.00元\r\n"
                                   "              合计:16.00元\r\n"
                                   "配送地址:中关村大街1号\r\n"
                                   "下单人电话:13900001111\r\n"
                                   "欢迎再来\r\n"
                                   "\f\r\n"));
    // Comparing the hex spellings shows the differing bytes when the check fails.
    EXPECT_EQ(got.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_P(TicketTest, NotPrintingAfterSavingLeavesTheSaveAloneButAReprintStillPrints) {
    writeOrder(QStringLiteral("202612120001"), twoLines());
    SignInState& state = signInState();
    const SignInState saved = state;
    // This station setting makes the plain print after a save start nothing.
    state.station.insert(QStringLiteral("开单后打印"), QStringLiteral("不打印"));
    auto sink = std::make_shared<PdfOutput>(out.path());
    OrderTickets::Options options;
    options.printStyle = TicketPlan::kNormalStyle;
    options.output = sink;
    EXPECT_EQ(OrderTickets::print(db(), folder.path(), QStringLiteral("202612120001"), options), nullptr);

    options.reprint = true;
    // A reprint ignores that setting and prints rather than previews.
    TicketRun* reprint = OrderTickets::print(db(), folder.path(), QStringLiteral("202612120001"), options);
    ASSERT_NE(reprint, nullptr);
    QSignalSpy done(reprint, &TicketRun::finished);
    ASSERT_TRUE(done.wait(20000));
    ASSERT_EQ(sink->sent.size(), 1u);
    EXPECT_FALSE(sink->sent.front().preview);
    // So does a print the operator asked for with the save.
    options.reprint = false;
    // A print the operator asked for also goes through, making two sent.
    options.askedFor = true;
    TicketRun* asked = OrderTickets::print(db(), folder.path(), QStringLiteral("202612120001"), options);
    ASSERT_NE(asked, nullptr);
    QSignalSpy askedDone(asked, &TicketRun::finished);
    ASSERT_TRUE(askedDone.wait(20000));
    EXPECT_EQ(sink->sent.size(), 2u);

    // An order that is not there is said so, and nothing is started.
    EXPECT_EQ(OrderTickets::print(db(), folder.path(), QStringLiteral("202612129999"), options), nullptr);
    // Only this one message is recorded, so the earlier prints showed none.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("找不到订单202612129999，无法打印")});
    // The sign-in state is shared by all tests and is put back here.
    state = saved;
}

TEST_P(TicketTest, AReprintClearsOnlyTheKindsItPrinted) {
    writeOrder(QStringLiteral("202612120001"), twoLines());
    const QString number = QStringLiteral("202612120001");
    // This records a kitchen failure directly, with nothing cleared.
    TicketFailures::settle(db(), number,
                           {{TicketPlan::kKitchen, QStringLiteral("打印机“厨房”已停止"), QString()}}, {});
    auto sink = std::make_shared<PdfOutput>(out.path());
    // This station has no kitchen printer: neither its plain print nor its reprint of the receipt got the
    // kitchen ticket out, so the mark stays;
    run(number, plan(number, TicketPlan::kNormalStyle).jobs(), sink);
    EXPECT_EQ(boardMark(number), TicketFailures::kNotPrinted);
    run(number, plan(number, TicketPlan::kNormalStyle, true).jobs(), sink);
    EXPECT_EQ(boardMark(number), TicketFailures::kNotPrinted);
    ASSERT_EQ(TicketFailures::of(db(), number).size(), 1u);
    EXPECT_EQ(TicketFailures::of(db(), number).front().kind, TicketPlan::kKitchen);
    // a kitchen ticket that comes out clears it.
    TicketFailures::settle(db(), number, {}, {TicketPlan::kKitchen});
    EXPECT_EQ(boardMark(number), QString());
}

INSTANTIATE_ENGINES(TicketTest);

}  // namespace
}  // namespace lanze::test
