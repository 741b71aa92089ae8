#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/report/print/ReportPrinting.h"
#include "orders/TicketFailures.h"
#include "orders/TicketPlan.h"
#include "orders/TicketRun.h"
#include "orders/print/OrderTickets.h"
#include "settings/StationSettings.h"
#include "tests/orders/OrderFixture.h"
#include "tests/support/PdfProbe.h"

namespace lanze::test {
namespace {

// The printing system reads CUPS_SERVER once, at the first question any test of this program asks it
// (an order window listing the printers, say). So the address of the ticket test's own print server is
// set before the first test runs, in a folder the server is started in later: tests that ask before it
// runs find no server rather than the machine's, and a run of the whole program in one process reaches
// the same server as a run of the ticket test alone.
class PrintServerFolder : public testing::Environment {
  public:
    void SetUp() override {
        folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lanze-cups-XXXXXX"));
        if (folder_->isValid()) {
            qputenv("CUPS_SERVER", QFile::encodeName(folder_->filePath(QStringLiteral("cups.sock"))));
        }
    }
    void TearDown() override { folder_.reset(); }
    static QTemporaryDir* folder() { return folder_.get(); }

  private:
    static inline std::unique_ptr<QTemporaryDir> folder_;
};
[[maybe_unused]] testing::Environment* const kPrintServerFolder =
    testing::AddGlobalTestEnvironment(new PrintServerFolder);

// The tickets through the real printing system: a print server of the test's own (scripts/test-cups.sh)
// with one queue that writes each job as a PDF file, read back here.
class TicketCupsTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(PrintServerFolder::folder() && PrintServerFolder::folder()->isValid());
        cups = PrintServerFolder::folder()->path();
        queue = QStringLiteral("lanze%1").arg(QCoreApplication::applicationPid());
        QProcess start;
        start.start(QStringLiteral(LANZE_SOURCE_DIR "/scripts/test-cups.sh"),
                    {QStringLiteral("start"), cups, queue});
        start.waitForFinished(60000);
        started = true;  // stopped at the end even when it got only part of the way
        if (start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0) {
            const std::string why = QString::fromLocal8Bit(start.readAllStandardError()).toStdString();
            // The test script asks for the print server where it has found one can run: there a server
            // that does not start is a fault, not a reason to leave the tickets untested.
            if (qEnvironmentVariableIsSet("LANZE_REQUIRE_CUPS")) {
                FAIL() << "the print server did not start: " << why;
            }
            GTEST_SKIP() << "no print server for the run: " << why;
        }
        // The address PrintServerFolder gave the printing system before the first test.
        ASSERT_EQ(start.readAllStandardOutput().trimmed(), qgetenv("CUPS_SERVER"));
    }
    void TearDown() override {
        if (started) {
            QProcess::execute(QStringLiteral(LANZE_SOURCE_DIR "/scripts/test-cups.sh"),
                              {QStringLiteral("stop"), cups});
        }
        OrderStoreTest::TearDown();
    }

    void writeOrder(const QString& number) {
        for (const auto& [item, quantity, amount] :
             {std::tuple{QStringLiteral("宫保鸡丁"), 2, "30"}, std::tuple{QStringLiteral("米饭"), 1, "2"}}) {
            Query(db(), QStringLiteral(
                            "insert into 产品销售开票 (单据编号,购物日期,时间,客户姓名,电话,地址,产品名称,"
                            "数量,单价,应付货款,打折,折后金额) values (:单据编号,:购物日期,'12:00:00',"
                            "'张三','13900001111','中关村大街1号',:产品名称,:数量,1,:应付货款,10,32)"))
                .bindText(QStringLiteral("单据编号"), number)
                .bindDate(QStringLiteral("购物日期"), QDate(2026, 12, 12))
                .bindText(QStringLiteral("产品名称"), item)
                .bindNumber(QStringLiteral("数量"), quantity)
                .bindMoney(QStringLiteral("应付货款"), yuan(amount))
                .exec();
        }
    }
    QList<TicketRun::Outcome> print(const QString& number, bool reprint) {
        OrderTickets::Options options;
        options.printStyle = TicketPlan::kNormalStyle;
        options.reprint = reprint;
        TicketRun* run = OrderTickets::print(db(), store->folder(), number, options);
        EXPECT_NE(run, nullptr);
        if (!run) {
            return {};
        }
        QSignalSpy done(run, &TicketRun::finished);
        EXPECT_TRUE(done.wait(60000));
        return done.isEmpty() ? QList<TicketRun::Outcome>()
                              : done.front().front().value<QList<TicketRun::Outcome>>();
    }
    // The PDFs the queue has written, once there are as many as expected and the last has stopped growing.
    QStringList pdfs(int expected) {
        const QDir out(cups + QStringLiteral("/pdf"));
        QElapsedTimer t;
        t.start();
        QStringList files;
        qint64 lastSize = -1;
        while (t.elapsed() < 60000) {
            files = out.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
            if (files.size() >= expected) {
                const qint64 size = QFileInfo(out.filePath(files.last())).size();
                if (size > 0 && size == lastSize) {
                    break;
                }
                lastSize = size;
            }
            QThread::msleep(300);
        }
        for (QString& f : files) {
            f = out.filePath(f);
        }
        return files;
    }
    // Pixels darker than mid grey on the page drawn at 50 dpi (pdftoppm), for a page that only holds
    // drawings.
    static int inkedPixels(const QString& pdf) {
        QProcess draw;
        draw.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"),
                                                QStringLiteral("50"), QStringLiteral("-singlefile"), pdf});
        draw.waitForFinished(30000);
        const QByteArray pgm = draw.readAllStandardOutput();
        if (qEnvironmentVariableIsSet("LANZE_KEEP_TICKET")) {
            QFile keep(QString::fromLocal8Bit(qgetenv("LANZE_KEEP_TICKET")));
            if (keep.open(QIODevice::WriteOnly)) {
                keep.write(pgm);
            }
        }
        // "P5\n<w> <h>\n255\n" then one byte per pixel.
        int newlines = 0;
        qsizetype at = 0;
        while (at < pgm.size() && newlines < 3) {
            newlines += pgm[at++] == '\n';
        }
        int inked = 0;
        for (; at < pgm.size(); ++at) {
            inked += static_cast<unsigned char>(pgm[at]) < 128;
        }
        return inked;
    }

    QString cups;  // the print server's folder
    QString queue;
    bool started = false;
    MessageRecorder messages;
};

TEST_P(TicketCupsTest, AnOrdersTicketsComeOutOfARealQueueAndAStoppedQueueIsRecorded) {
    ASSERT_TRUE(ReportPrinting::installedPrinters().contains(queue));
    SignInState& state = signInState();
    const SignInState saved = state;
    state.operatorName = QStringLiteral("王五");
    state.station = StationSettings(store->folder()).readAll();
    state.station.insert(QStringLiteral("开单后打印"), QStringLiteral("直接打印"));
    state.station.insert(QStringLiteral("默认打印份数"), QStringLiteral("2"));
    state.station.insert(QStringLiteral("多份数停顿间隔"), QStringLiteral("0"));
    // Not installed: the kitchen ticket comes out of the default printer.
    state.station.insert(QStringLiteral("后厨打印机"), QStringLiteral("没有这台打印机"));
    const QString number = QStringLiteral("202612120007");
    writeOrder(number);

    auto outcomes = print(number, false);
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_TRUE(outcomes[0].ok && outcomes[1].ok)
        << outcomes[0].error.toStdString() << outcomes[1].error.toStdString();
    // Two receipts and the kitchen ticket, each the job the program sent: their number, pages and ink
    // are read back here; what the tickets say is read from the program's own PDFs (TicketTest).
    QStringList files = pdfs(3);
    ASSERT_EQ(files.size(), 3) << files.join(QLatin1Char(' ')).toStdString();
    // The kitchen ticket comes in as many copies as the copies box says (2): four pages in all.
    std::size_t pages = 0;
    for (const QString& f : files) {
        pages += PdfProbe::pageSizes(f).size();
        EXPECT_GT(inkedPixels(f), 500) << f.toStdString();
    }
    EXPECT_EQ(pages, 4u);
    EXPECT_TRUE(TicketFailures::of(db(), number).empty());

    // The queue stops (out of paper, a jam): the tickets are recorded as not printed.
    QProcess::execute(QStringLiteral("cupsdisable"), {queue});
    outcomes = print(number, false);
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_EQ(TicketFailures::of(db(), number).size(), 2u);
    EXPECT_FALSE(messages.texts().join(QString()).isEmpty());

    // Going again, the reprint comes out marked and clears the record.
    QProcess::execute(QStringLiteral("cupsenable"), {queue});
    QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
    outcomes = print(number, true);
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_TRUE(outcomes[0].ok && outcomes[1].ok);
    EXPECT_TRUE(TicketFailures::of(db(), number).empty());
    files = pdfs(6);
    EXPECT_EQ(files.size(), 6);
    state = saved;
}

// One print server per test program, in PrintServerFolder's folder.
INSTANTIATE_TEST_SUITE_P(SQLite, TicketCupsTest, testing::Values(Engine::SQLite));

}  // namespace
}  // namespace lanze::test
