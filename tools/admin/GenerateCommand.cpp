/*
 * Fills a store with demo customers, menu items, orders and call records for the generate verb.
 * Every option is parsed and range-checked first, and a bad value is thrown as
 * std::invalid_argument before the store is opened. DemoData::generate then writes the data and
 * reports the days finished through a callback. A DemoDataRefused means this run wrote nothing. A
 * DbError partway through can leave a half-made shop, so the command asks DemoDataProgress whether
 * the run is unfinished and says what to delete before running create and generate again.
 */
#include <QElapsedTimer>
#include <stdexcept>

#include "core/db/ConnectionTarget.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/store/DemoData.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

namespace {
// Rejects both text that is not an integer and a value below minimum. For example, "--days" with
// "-1" and minimum 0 throws.
int number(const QString& text, const QString& option, int minimum) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < minimum) {
        throw std::invalid_argument(QStringLiteral("%1 需要不小于 %2 的整数，而不是“%3”")
                                        .arg(option)
                                        .arg(minimum)
                                        .arg(text)
                                        .toStdString());
    }
    return n;
}
}  // namespace

int generateCommand(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    DemoDataOptions o;
    // --days accepts 0; --customers and --orders-per-day need at least 1; --items defaults to 0.
    o.days =
        number(takeOption(args, QStringLiteral("--days"), QStringLiteral("30")), QStringLiteral("--days"), 0);
    o.customers = number(takeOption(args, QStringLiteral("--customers"), QStringLiteral("2000")),
                         QStringLiteral("--customers"), 1);
    o.ordersPerDay = number(takeOption(args, QStringLiteral("--orders-per-day"), QStringLiteral("300")),
                            QStringLiteral("--orders-per-day"), 1);
    o.menuItems = number(takeOption(args, QStringLiteral("--items"), QStringLiteral("0")),
                         QStringLiteral("--items"), 0);
    bool seedOk = false;
    // Parsed as unsigned, so a negative seed fails seedOk.
    o.seed = takeOption(args, QStringLiteral("--seed"), QStringLiteral("1")).toULongLong(&seedOk);
    if (!seedOk) {
        throw std::invalid_argument("--seed 需要一个非负整数");
    }
    const QString until = takeOption(args, QStringLiteral("--until"));
    if (!until.isEmpty()) {
        // The format is strict: a month or day written without its leading zero gives an invalid
        // date and throws.
        o.lastDay = QDate::fromString(until, QStringLiteral("yyyy-MM-dd"));
        if (!o.lastDay.isValid()) {
            throw std::invalid_argument("--until 需要 yyyy-MM-dd 格式的日期");
        }
    }
    // Checked after the options, so a bad option value throws even when the positional count is
    // also wrong.
    if (args.size() != 1) {
        err << "用法：lanze-admin generate DIR|URI --days N [--customers N] [--seed S] [--orders-per-day N] "
               "[--until yyyy-MM-dd] [--items N]\n";
        return 2;
    }
    const QString where = args.first();
    auto db = openStoreArgument(where);
    QElapsedTimer clock;
    clock.start();
    int daysDone = 0;
    DemoDataSummary s;
    try {
        // The callback keeps daysDone so that the error path can say how far the run got.
        s = DemoData::generate(*db, o, [&](int done) {
            daysDone = done;
            // Prints every 30th day and the last one; with --days 45, that is after day 30 and day
            // 45.
            if (done % 30 == 0 || done == o.days) {
                err << "已生成 " << done << "/" << o.days << " 天（" << clock.elapsed() / 1000 << " 秒）\n";
                err.flush();
            }
        });
    } catch (const DemoDataRefused& e) {
        err << "错误：" << e.message() << "\n";  // nothing was written by this run
        return 1;
    } catch (const DbError& e) {
        // Whatever stopped it (a full disk, a lost server), the shop is now half made: say how far it got
        // and what to remove before trying again.
        err << "错误：" << e.message() << "\n";
        // Starts true so that the advice is still printed when the store cannot be read.
        bool cut = true;
        try {
            cut = DemoDataProgress::unfinished(*db).has_value();
        } catch (const DbError&) {
            // The store cannot even be read now; the advice below still holds.
        }
        if (cut) {
            // A server store is named by its described target and schema; a folder store is named
            // by the argument as given.
            err << "示例数据没有生成完（" << o.days << " 天里写完了 " << daysDone << " 天）。请删除"
                << (ConnectionTarget::looksLikeServerUri(where)
                        ? QStringLiteral("数据库 %1 里的这个店铺（它的 schema）").arg(db->target().describe())
                        : QStringLiteral("店铺目录 ") + where)
                << " 后重新运行 lanze-admin create 和 generate。\n";
        }
        return 1;
    }
    // Unlike the whole seconds of the progress lines, the summary shows fractional seconds.
    out << "已生成：客户 " << s.customers << "，菜品 " << s.menuItems << "，订单 " << s.orders << "（"
        << s.orderLines << " 行），来电记录 " << s.calls << "，用时 " << clock.elapsed() / 1000.0 << " 秒\n";
    return 0;
}

}  // namespace lanze
