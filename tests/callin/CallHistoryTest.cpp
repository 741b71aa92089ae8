/*
 * Tests the call history store and the window that browses it. CallHistory::record writes one
 * 来电历史记录表 row per call and returns its id, and CallHistory::finish updates only the row with that
 * id. The Tlaidian_jilu window lists, filters, plays and deletes those rows, and
 * OrderRecording::of finds an order's recording either on the order itself or through the call row
 * that names the order. Rows are read back straight from the table in 编号 order, so every
 * expectation lists rows in insertion order. MessageRecorder and RecordingPlayer capture message
 * boxes and playback, so nothing is shown or heard.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTableView>

#include "callin/CallHistory.h"
#include "callin/OrderRecording.h"
#include "callin/ui/Tlaidian_jilu.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "core/ui/SoundPlayer.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {
// Replaces sound output for the window: each play appends the requested path to the caller's list
// and reports success, and each stop appends <stop>. A test can then check exactly which files
// were asked for and in what order. The list is held by reference, so it must outlive the player
// the window takes over in setPlayer.
class RecordingPlayer : public SoundPlayer {
  public:
    explicit RecordingPlayer(QStringList& played) : played_(played) {}
    // The error-text argument is ignored because playing never fails here.
    bool play(const QString& path, QString*) override {
        played_ << path;
        return true;
    }
    void stop() override { played_ << QStringLiteral("<stop>"); }

  private:
    QStringList& played_;
};

class CallHistoryTest : public StoreTest {
  protected:
    // Reads one field of every history row in 编号 order. SQL NULL becomes <null>, so an unset
    // column can be told apart from an empty string.
    QStringList column(const QString& field) {
        Query q(db(), QStringLiteral("select * from 来电历史记录表 order by 编号"));
        q.exec();
        QStringList out;
        while (q.next()) {
            out << (q.isNull(field) ? QStringLiteral("<null>") : q.text(field));
        }
        return out;
    }
    static QStringList numbersShown(const DataGrid* grid) {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString n = grid->model()->record(r).text(QStringLiteral("电话号码"));
            out << (n.isEmpty() ? QStringLiteral("<none>") : n);
        }
        return out;
    }
    // Fixed at 12:30:05 today, so the browser's default today filter takes in now, now.addSecs(60)
    // and now.addSecs(120), while now.addDays(-1) falls on yesterday.
    const QDateTime now = QDateTime(QDate::currentDate(), QTime(12, 30, 5));
};
}  // namespace

TEST_P(CallHistoryTest, TwoCallsInOneSecondEachFinishTheirOwnRow) {
    const qint64 first = CallHistory::record(db(), {QStringLiteral("13800138000"),
                                                    now,
                                                    QStringLiteral("张三"),
                                                    QStringLiteral("7"),
                                                    QStringLiteral("人民路1号"),
                                                    {}});
    const qint64 second =
        CallHistory::record(db(), {QStringLiteral("13900139000"), now, QString(), QString(), QString(), 2});
    // Both calls share the same second, yet they must get distinct ids, because finish picks its
    // row by id.
    EXPECT_NE(first, second);
    EXPECT_EQ(column(QStringLiteral("处理结果")), (QStringList{"直接关闭", "直接关闭"}));
    EXPECT_EQ(column(QStringLiteral("方向")), (QStringList{"打入", "打入"}));
    EXPECT_EQ(column(QStringLiteral("客户编号")), (QStringList{"7", "无"}));
    EXPECT_EQ(column(QStringLiteral("线路")), (QStringList{"<null>", "2"}));

    // Only the row with id first changes; the second keeps 直接关闭 and a NULL 订单编号.
    CallHistory::finish(db(), first, QStringLiteral("已下单"), QStringLiteral("录音文件/a.wav"),
                        QStringLiteral("202612120001"));
    EXPECT_EQ(column(QStringLiteral("处理结果")), (QStringList{"已下单", "直接关闭"}));
    EXPECT_EQ(column(QStringLiteral("订单编号")), (QStringList{"202612120001", "<null>"}));
}

TEST_P(CallHistoryTest, TheBrowserShowsTheDayAndSearchesPlaysAndDeletes) {
    // Yesterday's call stays hidden under the default date filter until the day box is unticked
    // further down.
    CallHistory::record(db(), {QStringLiteral("13800138000"), now.addDays(-1), {}, {}, {}, {}});
    const qint64 today = CallHistory::record(db(), {QStringLiteral("13800138000"), now, {}, {}, {}, {}});
    CallHistory::record(db(), {QStringLiteral("01088886666"), now.addSecs(60), {}, {}, {}, {}});
    // An outgoing recorded call has no number yet.
    Query(db(),
          QStringLiteral(
              "insert into 来电历史记录表 (来电时间,方向,录音文件) values (:t,'打出','录音文件/out.wav')"))
        .bindDateTime(QStringLiteral("t"), now.addSecs(120))
        .exec();
    // Only today's 13800138000 call gets a recording, so later its grid row can be played and
    // yesterday's cannot.
    CallHistory::finish(db(), today, QStringLiteral("已下单"), QStringLiteral("录音文件/a.wav"), QString());

    MessageRecorder messages;
    QStringList played;
    Tlaidian_jilu window(db(), store->folder());
    window.setPlayer(std::make_unique<RecordingPlayer>(played));
    window.show();
    // Today's calls, newest first, the one without a number included.
    EXPECT_EQ(numbersShown(window.grid()), (QStringList{"<none>", "01088886666", "13800138000"}));

    // A search by number leaves out the rows without one; unticking the day searches every day.
    click(&window, "查询");
    // Pressing 查询 with an empty number field drops the outgoing row without a number, which the
    // initial load showed.
    EXPECT_EQ(numbersShown(window.grid()), (QStringList{"01088886666", "13800138000"}));
    // 0013 occurs inside 13800138000 but not inside 01088886666, so with the day filter off only
    // today's and yesterday's 13800138000 calls remain.
    type(&window, "电话号码", "0013");
    window.findChild<QCheckBox*>("来电日期")->setChecked(false);
    click(&window, "查询");
    EXPECT_EQ(numbersShown(window.grid()), (QStringList{"13800138000", "13800138000"}));

    // The first row is today's call with its recording; the second yesterday's without one.
    window.grid()->view()->setCurrentIndex(window.grid()->model()->index(0, 0));
    click(&window, "播放录音");
    // The relative path stored by finish is resolved against the store folder before play is
    // called.
    EXPECT_EQ(played, QStringList{QDir(store->folder()).filePath("录音文件/a.wav")});
    click(&window, "停止播放");
    window.grid()->view()->setCurrentIndex(window.grid()->model()->index(1, 0));
    click(&window, "播放录音");
    // A row without a recording shows kNotRecorded and calls play nothing, so played still holds
    // just the earlier path and the <stop> marker.
    EXPECT_EQ(messages.last(), Tlaidian_jilu::kNotRecorded);
    EXPECT_EQ(played.size(), 2);

    // Declining the confirmation deletes nothing, so all four rows stay.
    messages.answerNext(false);
    click(&window, "删除");
    EXPECT_EQ(messages.last(), Tlaidian_jilu::kConfirmDelete);
    EXPECT_EQ(column(QStringLiteral("电话号码")).size(), 4);
    // After confirming, the selected row (yesterday's call) leaves the table and the grid reloads
    // under the current filter.
    messages.answerNext(true);
    click(&window, "删除");
    EXPECT_EQ(column(QStringLiteral("来电时间")).size(), 3);
    EXPECT_EQ(numbersShown(window.grid()), (QStringList{"13800138000"}));
}

// Covers each way an order's recording is resolved: the order's own 录音文件, the 快速开单 marker, a call
// row whose 订单编号 names the order, such a call row without a recording, and no call row at all.
TEST_P(CallHistoryTest, AnOrdersRecordingIsItsOwnElseTheOneOfItsCall) {
    // Inserts a minimal sale row that carries only the order number, one item and 录音文件.
    const auto order = [this](const QString& number, const QString& recording) {
        Query(db(),
              QStringLiteral("insert into 产品销售开票 (单据编号,产品名称,录音文件) values (:n,'米饭',:r)"))
            .bindText(QStringLiteral("n"), number)
            .bindText(QStringLiteral("r"), recording)
            .exec();
    };
    order(QStringLiteral("202612120001"), QStringLiteral("录音文件/a.wav"));
    // The 快速开单 marker in 录音文件 is reported as kQuickOrder with an empty file, not as a path.
    order(QStringLiteral("202612120002"), QStringLiteral("快速开单"));
    // Orders 3 to 5 have no recording of their own; only order 3's call row carries one.
    order(QStringLiteral("202612120003"), QString());
    order(QStringLiteral("202612120004"), QString());
    order(QStringLiteral("202612120005"), QString());
    const qint64 call = CallHistory::record(db(), {QStringLiteral("13800138000"), now, {}, {}, {}, {}});
    CallHistory::finish(db(), call, QStringLiteral("订餐"), QStringLiteral("录音文件/b.wav"),
                        QStringLiteral("202612120003"));
    const qint64 unrecorded = CallHistory::record(db(), {QStringLiteral("13900139000"), now, {}, {}, {}, {}});
    // This call row names order 4 but has no recording, so it resolves the same way as order 5,
    // which has no call row at all.
    CallHistory::finish(db(), unrecorded, QStringLiteral("订餐"), QString(), QStringLiteral("202612120004"));

    const struct {
        const char* order;
        const char* file;
        QString message;
    } cases[] = {
        {"202612120001", "录音文件/a.wav", QString()},
        {"202612120002", "", OrderRecording::kQuickOrder},
        {"202612120003", "录音文件/b.wav", OrderRecording::kFoundInHistory},
        {"202612120004", "", OrderRecording::kNotRecorded},
        {"202612120005", "", OrderRecording::kNotRecorded},
    };
    for (const auto& c : cases) {
        const OrderRecording::Found f = OrderRecording::of(db(), QString::fromUtf8(c.order));
        EXPECT_EQ(f.file, QString::fromUtf8(c.file)) << c.order;
        EXPECT_EQ(f.message, c.message) << c.order;
    }
}

INSTANTIATE_ENGINES(CallHistoryTest);
