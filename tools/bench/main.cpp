// lanze-bench: times the statements the order board runs all day, on a real store (best one filled by
// "lanze-admin generate"), as the median of several runs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

#include "board/BoardQuery.h"
#include "board/TodayStatistics.h"
#include "catalogue/Categories.h"
#include "catalogue/ItemSheets.h"
#include "catalogue/MenuItems.h"
#include "core/db/ConnectionTarget.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/grid/GridModel.h"
#include "core/store/WorkMode.h"
#include "core/text/PinyinInitials.h"
#include "customers/CustomerPick.h"
#include "customers/CustomerRecords.h"
#include "orders/CallerGlance.h"
#include "orders/CallerPanel.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/CartTotals.h"
#include "orders/MenuSearch.h"
#include "orders/OrderOpening.h"
#include "reports/CustomerConsumption.h"
#include "reports/SalesSummary.h"
#include "reports/StaffCommission.h"
#include "settlement/OrderQuery.h"
#include "settlement/Payment.h"
#include "tools/bench/OrderModifyBench.h"
#include "tools/bench/OrderSaveBench.h"

using namespace lanze;

namespace {

// Parsed from the command line by main; the flags pick which report runs, and at most one of the
// exclusive ones takes effect, in the order main tests them.
struct Options {
    QString store;
    int runs = 15;
    QDate day;
    bool withoutIndexes = false;
    bool orderWindowOnly = false;
    bool settlement = false;
    bool orderSave = false;
    bool orderModify = false;
    bool orderQuery = false;
    bool reports = false;
    int orderSaveStation = 0;  // > 0: this process is one of the four saving stations, saving that many
    qint64 orderSaveAt = 0;    // when the stations start saving, milliseconds since the epoch
    int orderSaveIndex = 0;    // which of the four stations: each serves its own caller
};

// A server URI opens a connection directly. Anything else must be an existing folder, whose work
// mode decides the database target, so a mistyped path fails with DbError here rather than later.
std::unique_ptr<Database> openStore(const QString& dirOrUri) {
    if (ConnectionTarget::looksLikeServerUri(dirOrUri)) {
        return Database::open(ConnectionTarget::fromServerUri(dirOrUri));
    }
    if (!QFileInfo(dirOrUri).isDir()) {
        throw DbError(QStringLiteral("没有这个店铺目录：%1").arg(dirOrUri));
    }
    return Database::open(WorkMode::read(dirOrUri).databaseTarget(dirOrUri));
}

// Reads every value of every row, as a grid model does when it shows the result.
qint64 drain(Query& q) {
    // The raw result is taken out of the Query and stepped directly. Each value is fetched and
    // thrown away, so the timing includes the transfer of every cell and not just the cursor
    // moving.
    QSqlQuery raw = q.release();
    qint64 rows = 0;
    const int columns = raw.record().count();
    while (raw.next()) {
        for (int c = 0; c < columns; ++c) {
            (void)raw.value(c);
        }
        ++rows;
    }
    return rows;
}

// A named timing case. Its run is called once to warm up and then once per timed run, so any state
// it keeps, such as a shared counter, moves on at each call.
struct Case {
    QString name;
    std::function<qint64()> run;  // returns the rows it read
};

// Times are in milliseconds. rows holds the count returned by the last timed run.
struct Result {
    double median = 0, min = 0, max = 0, p95 = 0;
    double cpuMedian =
        0;  // this process's processor time: what the embedded engine costs when the machine is busy
    qint64 rows = 0;
};

// Processor time of the whole process from clock_gettime, in milliseconds, so time spent waiting
// on a server does not count while work done by an engine inside the process does.
double cpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One untimed call comes first, then runs timed calls. Wall time and processor time are sorted
// separately, so their medians can come from different runs. P95 uses the same index as in the
// order benches: with the default 15 runs, (1425+99)/100 = 15 gives index 14, the slowest.
Result measure(const Case& c, int runs) {
    c.run();  // warm the caches as a station that has been running does
    std::vector<double> ms;
    std::vector<double> cpu;
    Result r;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const double cpuStart = cpuMilliseconds();
        t.start();
        r.rows = c.run();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMilliseconds() - cpuStart);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    r.cpuMedian = cpu[cpu.size() / 2];
    r.median = ms[ms.size() / 2];
    r.p95 = ms[std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1)];
    r.min = ms.front();
    r.max = ms.back();
    return r;
}

// The store's items as the export writes them and the import reads them: a title row, then cells.
QList<QStringList> itemSheet(Database& db) {
    // The first row holds the column titles; each later row has one cell per column, read as text.
    QList<QStringList> rows{MenuItems::columns()};
    Query q = MenuItems::all(db);
    q.exec();
    while (q.next()) {
        QStringList cells;
        for (const QString& c : MenuItems::columns()) {
            cells << q.text(c);
        }
        // Columns 3, 6, 7 and 8 are overwritten with the plain form of their money value, so they
        // read back as amounts and not as raw database text.
        for (int c : {3, 6, 7, 8}) {  // amounts as the sheet holds them
            cells[c] = q.money(MenuItems::columns().at(c)).toPlainString();
        }
        rows << cells;
    }
    return rows;
}

// Builds the board, statistics, list and customer-search cases for one business day. Every case
// captures db by reference, so the list must not outlive the connection it was built on.
std::vector<Case> cases(Database& db, const QDate& day) {
    QStringList numbers;
    {
        // Order numbers of that day, one each, for the detail case to cycle through.
        Query q(db, QStringLiteral("select 单据编号 from 产品销售开票 where 购物日期=:rq group by 单据编号"));
        q.bindDate(QStringLiteral("rq"), day).exec();
        while (q.next()) {
            numbers << q.text(QStringLiteral("单据编号"));
        }
    }
    // Runs a board statement and reads it to the last row; the row count is what the case reports.
    auto run = [&db](const Statement& s) {
        Query q = s.run(db);
        return drain(q);
    };
    // The month runs from day−29 to day, so it covers thirty days including day itself.
    BoardSearch month;
    month.dateRange = true;
    month.from = day.addDays(-29);
    month.to = day;
    BoardSearch monthWorker = month;
    // The worker filter takes the first name the staff table returns; if the table is empty it
    // stays unset.
    monthWorker.state = StateFilter::DispatchedPaid;
    {
        Query q(db, QStringLiteral("select 姓名 from 员工列表"));
        if (q.first()) {
            monthWorker.worker = q.text(QStringLiteral("姓名"));
        }
    }
    const Dialect dialect = db.dialect();
    // One counter shared by every case that cycles, so the detail, phone and name cases each move
    // it on whenever they are called.
    auto next = std::make_shared<int>(0);
    return {
        {QStringLiteral("看板刷新（全天，含堂食列表）"),
         [=] {
             return run(BoardQuery::refresh(dialect, day, DayPart::AllDay, BoardSort::OrderNumber)) +
                    run(BoardQuery::dineInRefresh(dialect, day, DayPart::AllDay, BoardSort::OrderNumber));
         }},
        {QStringLiteral("看板刷新（全天，按区域排序）"),
         [=] {
             return run(BoardQuery::refresh(dialect, day, DayPart::AllDay, BoardSort::Region)) +
                    run(BoardQuery::dineInRefresh(dialect, day, DayPart::AllDay, BoardSort::Region));
         }},
        {QStringLiteral("看板刷新（中午）"),
         [=] { return run(BoardQuery::refresh(dialect, day, DayPart::Noon, BoardSort::OrderNumber)); }},
        {QStringLiteral("查询：一个月，全部状态"),
         [=] {
             return run(BoardQuery::search(dialect, month, day, DayPart::AllDay, BoardSort::OrderNumber)) +
                    run(BoardQuery::dineInSearch(dialect, month, day, DayPart::AllDay,
                                                 BoardSort::OrderNumber));
         }},
        {QStringLiteral("查询：一个月，工作人员+已派工已收款"),
         [=] {
             return run(BoardQuery::search(dialect, monthWorker, day, DayPart::AllDay, BoardSort::Region));
         }},
        {QStringLiteral("订单明细"),
         [=] {
             // With no orders on that day the case reads nothing and reports zero rows.
             if (numbers.isEmpty()) {
                 return qint64(0);
             }
             // Modulo the list size, the counter walks through the day's orders and wraps, so each
             // timed run opens another order.
             const QString n = numbers.at((*next)++ % numbers.size());
             return run(BoardQuery::detail(n));
         }},
        {QStringLiteral("今日统计（七项）"),
         [&db, day] {
             TodayStatistics::compute(db, day);
             // compute returns nothing that is counted, so the case reports the seven figures it
             // stands for.
             return qint64(7);
         }},
        {QStringLiteral("菜品柱状图"),
         [&db, day] { return qint64(TodayStatistics::itemChart(db, day, DayPart::AllDay).size()); }},
        // The customer list as it opens: every customer by id, the first page of rows the grid reads and
        // the count under it.
        {QStringLiteral("客户列表：打开（首页 512 行+总数）"),
         [&db] {
             CustomerRecords::Search all;
             all.orderById = true;
             Query q = CustomerRecords::search(db, all);
             q.exec();
             qint64 n = 0;
             // Only the first 512 rows are stepped, as the grid does on opening; the count query
             // then adds the total number of customers to the reported figure.
             while (n < 512 && q.next()) {
                 ++n;
             }
             Query count(db, QStringLiteral("select count(*) as cc from 客户资料"));
             count.first();
             return n + count.integer(QStringLiteral("cc"));
         }},
        // The item list as it opens: the categories for the filter, then every item in sort order.
        {QStringLiteral("服务项目列表：打开（全部行）"),
         [&db] {
             const qint64 categories = Categories::names(db).size();
             Query q = MenuItems::all(db);
             q.exec();
             return categories + drain(q);
         }},
        // Every item's pinyin emptied and filled again; rolled back, so the store stays as it was.
        {QStringLiteral("自动补充拼音：全部项目（含清空）"),
         [&db] {
             // The transaction is never committed, so when it leaves scope the emptied and
             // refilled pinyin is rolled back and every run starts from the same store.
             Transaction t(db);
             Query::run(db, QStringLiteral("update 菜单表 set 拼音=null"));
             return qint64(MenuItems::fillPinyin(db));
         }},
        // The items of the store as a sheet read back, imported again; rolled back.
        {QStringLiteral("从EXCEL导入项目：店里全部项目"),
         [&db, sheet = itemSheet(db)] {
             Transaction t(db);
             return qint64(ItemImport::fromRows(db, sheet).imported);
         }},
        {QStringLiteral("客户查询：电话 4 位片段"),
         [&db, next] {
             CustomerRecords::Search s;
             // The fragment is always four digits, from 1000 to 9999: the counter times 37, modulo
             // 9000, plus 1000. A counter of 3 gives 111 and the fragment 1111.
             s.phone = QString::number(1000 + ((*next)++ * 37) % 9000);
             Query q = CustomerRecords::search(db, s);
             q.exec();
             return drain(q);
         }},
        {QStringLiteral("客户查询：姓名片段"),
         [&db, next] {
             // The names list is built once; the shared counter picks the next fragment in turn.
             static const QStringList names = {QStringLiteral("张"), QStringLiteral("丽"),
                                               QStringLiteral("王芳"), QStringLiteral("建")};
             CustomerRecords::Search s;
             s.name = names.at((*next)++ % names.size());
             Query q = CustomerRecords::search(db, s);
             q.exec();
             return drain(q);
         }},
    };
}

// What an order window does for a caller and while the operator takes the order: the customer panel with
// the caller at a glance, the previous order and the history page; one item added with the totals read
// again.
std::vector<Case> orderCases(Database& db, const QString& cartKey) {
    // Every 97th customer in id order is kept, starting with the first, giving a spread of callers
    // without reading a phone list into each run.
    QStringList phones;
    std::vector<qint64> ids;
    {
        Query q(db, QStringLiteral("select id, 联系电话 from 客户资料 order by id"));
        q.exec();
        qint64 n = 0;
        while (q.next()) {
            if (n++ % 97 == 0) {
                // Only the part before the first comma is kept, so a customer with several numbers
                // is looked up by the first one.
                phones << q.text(QStringLiteral("联系电话")).section(QLatin1Char(','), 0, 0);
                ids.push_back(q.integer(QStringLiteral("id")));
            }
        }
    }
    std::vector<qint64> items;
    {
        Query q(db, QStringLiteral("select id from 菜单表 order by id"));
        q.exec();
        while (q.next()) {
            items.push_back(q.integer(QStringLiteral("id")));
        }
    }
    auto next = std::make_shared<int>(0);
    // One caller as the order window handles it. The panel lookup uses the period rate of an
    // opening at the current time; when the lookup finds a customer, the glance, the last order's
    // lines and the history are read as well. The result adds up the match count, the glance's
    // orders and the rows drained.
    auto panel = [&db](const QString& phone) {
        const QDateTime now = QDateTime::currentDateTime();
        const OrderOpening opening = OrderOpening::at(db, now, QString(), QString(), QStringLiteral("0"));
        const PanelLookup r = CallerPanel::byPhone(db, phone, QString(), opening.periodRate);
        qint64 rows = qint64(r.matches.size());
        if (r.customer) {
            const CallerGlance g = CallerGlance::of(db, *r.customer, now.date());
            rows += g.orders;
            Query last = CallerPanel::orderLines(db, r.customer->lastOrder);
            rows += drain(last);
            Query history = CallerPanel::history(db, r.customer->id);
            rows += drain(history);
        }
        return rows;
    };
    // The cases share the counter, so the two breakdown cases below do not look up the same
    // callers as the combined case.
    return {
        {QStringLiteral("来电：号码→面板+一眼看清+历史"),
         [=] { return phones.isEmpty() ? qint64(0) : panel(phones.at((*next)++ % phones.size())); }},
        {QStringLiteral("来电：未登记的号码"), [=] { return panel(QStringLiteral("19900001111")); }},
        // The parts of the first case, to see where its time goes.
        {QStringLiteral("  其中：按号码查客户"),
         [&db, phones, next] {
             if (phones.isEmpty()) {
                 return qint64(0);
             }
             // The breakdown case passes the fixed rate 10 instead of reading the opening, so the
             // time of OrderOpening is left out of this part.
             return qint64(CallerPanel::byPhone(db, phones.at((*next)++ % phones.size()), QString(), 10)
                               .matches.size());
         }},
        {QStringLiteral("  其中：一眼看清+上一单+历史"),
         [&db, ids, next] {
             if (ids.empty()) {
                 return qint64(0);
             }
             const auto c = CustomerPick::read(db, ids.at(size_t((*next)++) % ids.size()));
             if (!c) {
                 return qint64(0);
             }
             qint64 rows = CallerGlance::of(db, *c, QDate::currentDate()).orders;
             Query last = CallerPanel::orderLines(db, c->lastOrder);
             rows += drain(last);
             Query history = CallerPanel::history(db, c->id);
             return rows + drain(history);
         }},
        {QStringLiteral("点菜：加一个菜+重算合计"),
         [&db, cartKey, items, next] {
             if (items.empty()) {
                 return qint64(0);
             }
             Cart cart(db, cartKey);
             // Each run adds another item to the bench's own cart, so the cart grows with every
             // call and the totals are computed over more lines each time.
             cart.addItem(items.at(size_t((*next)++) % items.size()));
             const CartTotals t = CartTotals::compute(db, cartKey, QStringLiteral("9"), QStringLiteral("0.5"),
                                                      QStringLiteral("角分"));
             return t.quantity;
         }},
    };
}

// The item search as the operator types, over a menu of 3 000 items (the generated shop's menu is filled
// up to that inside a transaction that is rolled back afterwards).
std::vector<Case> menuSearchCases(Database& db) {
    // Shared so the case lambdas can hold the list by copying only the pointer.
    auto typed = std::make_shared<QStringList>();
    {
        Query q(db, QStringLiteral("select 拼音 from 菜单表 where 拼音<>'' order by id"));
        q.exec();
        // The 200 limit is tested once per row before its prefixes are added, so the list can end
        // up to two entries over 200.
        while (q.next() && typed->size() < 200) {
            const QString initials = q.text(QStringLiteral("拼音")).toLower();
            // Initials longer than three letters give three prefixes (for example, "hsy" and
            // longer give "h", "hs", "hsy"); shorter ones give one prefix per letter.
            for (int n = 1; n <= std::min<int>(3, initials.size()); ++n) {
                *typed << initials.left(n);  // one keystroke after another
            }
        }
    }
    // If no item has pinyin, a single "h" keeps the modulo below from dividing by zero.
    if (typed->isEmpty()) {
        *typed << QStringLiteral("h");
    }
    auto next = std::make_shared<int>(0);
    return {
        {QStringLiteral("菜品搜索：拼音首字母逐键"),
         [&db, typed, next] {
             return qint64(MenuSearch::search(db, typed->at((*next)++ % typed->size())).size());
         }},
        {QStringLiteral("菜品搜索：名称片段"),
         [&db] { return qint64(MenuSearch::search(db, QStringLiteral("鸡")).size()); }},
    };
}

// Adds generated items until the menu holds wanted rows. If it already holds that many or more,
// the loop body never runs. main calls this inside a transaction that is never committed.
void fillMenuTo(Database& db, int wanted) {
    Query count(db, QStringLiteral("select count(*) as n from 菜单表"));
    count.first();
    static const QString chars =
        QStringLiteral("红烧鱼香肉丝宫保鸡丁麻婆豆腐酸辣土豆牛排骨青椒炒蛋番茄汤面饭饺子包糖醋里脊");
    Query add(db, QStringLiteral(
                      "insert into 菜单表 (食物总类,编号,名称,单价,拼音,排序编号,业务员提成,当前库存) values "
                      "('加菜',:编号,:名称,:单价,:拼音,:排序编号,0,100)"));
    // A linear congruential generator with a fixed seed, so every run generates the same names.
    quint32 state = 12345;
    auto pick = [&state] {
        state = state * 1103515245u + 12345u;
        // The upper bits of the state are used, reduced modulo the length of the character pool,
        // to pick one character.
        return int((state >> 16) % quint32(chars.size()));
    };
    for (qint64 i = count.integer(QStringLiteral("n")); i < wanted; ++i) {
        QString name;
        // Names are three to five characters long, following i % 3.
        for (int k = 0; k < 3 + int(i % 3); ++k) {
            name += chars.at(pick());
        }
        // Numbers are J followed by the running count. Prices run from 10 to 49 yuan by i % 40,
        // pinyin is stored in capitals, and sort numbers start at 1000 above the row's place.
        add.bindText(QStringLiteral("编号"), QStringLiteral("J%1").arg(i))
            .bindText(QStringLiteral("名称"), name)
            .bindMoney(QStringLiteral("单价"), Money::fromYuan(10 + i % 40))
            .bindText(QStringLiteral("拼音"),
                      PinyinInitials::convert(name, PinyinInitials::Plain, 20).toUpper())
            .bindInteger(QStringLiteral("排序编号"), i + 1000)
            .exec();
    }
}

// Prints a header, then measures and prints each case in order. The stream is flushed after every
// case, so a long run shows its progress.
void report(QTextStream& out, const QString& title, const std::vector<Case>& list, int runs) {
    out << "\n" << title << "（" << runs << " 次的中位数，毫秒）\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(QStringLiteral("项目"), -34)
               .arg(QStringLiteral("中位"), 9)
               .arg(QStringLiteral("P95"), 9)
               .arg(QStringLiteral("最快"), 9)
               .arg(QStringLiteral("最慢"), 9)
               .arg(QStringLiteral("CPU中位"), 9)
               .arg(QStringLiteral("行数"), 7);
    for (const Case& c : list) {
        const Result r = measure(c, runs);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(c.name, -34)
                   .arg(r.median, 9, 'f', 2)
                   .arg(r.p95, 9, 'f', 2)
                   .arg(r.min, 9, 'f', 2)
                   .arg(r.max, 9, 'f', 2)
                   .arg(r.cpuMedian, 9, 'f', 2)
                   .arg(r.rows, 7);
        out.flush();
    }
}

// Collections on orders of earlier days: before each timed run the orders are set back to unpaid
// (untimed), so every run collects with every side effect: the checks, the customer's counters, the lines.
void reportSettlement(QTextStream& out, Database& db, const QDate& day, int runs) {
    QStringList orders;
    {
        Query q(db,
                QStringLiteral("select 单据编号 from 产品销售开票 where 发货完毕=:yes and 购物日期<:day and "
                               "coalesce(收款方式,'')<>'帐户支付' group by 单据编号 order by 单据编号"));
        q.bindYesNo(QStringLiteral("yes"), true).bindDate(QStringLiteral("day"), day).exec();
        // Enough orders are needed for runs+1 single collections and runs+1 batches of 100. With
        // 15 runs that is 16 + 1600 = 1616 orders, none of them paid by account.
        while (q.next() && orders.size() < 100 * (runs + 1) + runs + 1) {
            orders << q.text(QStringLiteral("单据编号"));
        }
    }
    if (orders.size() < 100 * (runs + 1) + runs + 1) {
        out << "\n收款：店铺里以前的订单不够\n";
        return;
    }
    // The orders are set back to unpaid in one committed transaction. This happens before the
    // timer starts, so it is never timed.
    auto reset = [&db](const QStringList& some) {
        Transaction t(db);
        for (const QString& n : some) {
            Query q(db, QStringLiteral("update 产品销售开票 set 交款完毕=:no where 单据编号=:bh"));
            q.bindYesNo(QStringLiteral("no"), false).bindText(QStringLiteral("bh"), n).exec();
        }
        t.commit();
    };
    PaymentContext context;
    context.now = QDateTime::currentDateTime();
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> single, batch;
    int failures = 0;
    for (int i = 0; i <= runs; ++i) {  // the first run warms the caches and is not counted
        // The single collections use orders 0 to runs. The batches start after them, so no order
        // is collected twice within one call.
        const QString one = orders.at(i);
        reset({one});
        const auto shown = Payment::read(db, one);
        PaymentRequest r;
        r.order = one;
        // The order is read back at its stored discount, write-off and total, as the collection
        // window would show it; the order comes from the query above, so the read is expected to
        // find it.
        r.discount = shown->discount;
        r.writeOff = shown->writeOff;
        r.received = shown->total;
        r.workTime = shown->workTime;
        QElapsedTimer t;
        t.start();
        failures += Payment::pay(db, r, context).paid() ? 0 : 1;
        if (i > 0) {
            single.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        // Batch i takes 100 orders starting at runs+1+i·100; with 15 runs, batch 0 covers orders
        // 16 to 115.
        const QStringList hundred = orders.mid(runs + 1 + i * 100, 100);
        reset(hundred);
        // The timer restarts after the reset, so the batch figure covers payBatch alone.
        t.restart();
        for (const auto& b : Payment::payBatch(db, hundred, context)) {
            failures += b.paid ? 0 : 1;
        }
        if (i > 0) {
            batch.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    out << "\n收款（" << runs << " 次的中位数，毫秒；会改写店铺里以前的订单）\n";
    out << QStringLiteral("%1 %2\n")
               .arg(QStringLiteral("单一收款（全部连带写入）"), -34)
               .arg(median(single), 9, 'f', 2);
    out << QStringLiteral("%1 %2\n")
               .arg(QStringLiteral("成批收款 100 单"), -34)
               .arg(median(batch), 9, 'f', 2);
    if (failures > 0) {
        out << "未收成的订单：" << failures << "\n";
    }
}

// 订单查询 over the calendar month before the one of `day`: the three statements read to the last row,
// the same as the window shows them (grids reading their first rows and their footers), and the
// spreadsheet of that month's lines.
void reportOrderQuery(QTextStream& out, Database& db, const QDate& day, int runs) {
    OrderQueryFilter month;
    // The period is the whole calendar month before day's month: from the first of that month,
    // 00:00, up to the first of day's month, 00:00, end excluded.
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(-1);
    month.from = QDateTime(first, QTime(0, 0));
    month.to = QDateTime(first.addMonths(1), QTime(0, 0));
    out << "\n订单查询：" << OrderQuery::periodText(month) << "\n";
    std::vector<Case> query;
    query.push_back({QStringLiteral("三条语句读完（明细、订单、满意度）"), [&db, month] {
                         Query lines = OrderQuery::lines(db, month);
                         Query orders = OrderQuery::orders(db, month);
                         lines.exec();
                         qint64 rows = drain(lines);
                         orders.exec();
                         const qint64 n = drain(orders);
                         rows += n;
                         (void)OrderQuery::shares(db, month, n);
                         return rows;
                     }});
    query.push_back({QStringLiteral("窗口的查询（表格首批行、合计、满意度）"), [&db, month] {
                         GridModel lines;
                         lines.setColumns(OrderQuery::lineColumns());
                         GridModel orders;
                         orders.setColumns(OrderQuery::orderColumns());
                         (void)OrderQuery::show(db, month, lines, orders);
                         return qint64(lines.totals().rowCount()) + orders.totals().rowCount();
                     }});
    report(out, QStringLiteral("订单查询 一个月"), query, runs);
    // The temporary folder lives until this function returns. The export case holds it by
    // reference, and each run overwrites the same file.
    QTemporaryDir dir;
    std::vector<Case> sheet;
    sheet.push_back({QStringLiteral("导出到EXCEL（订单销售记录）"), [&db, month, &dir] {
                         const ExportResult r =
                             OrderQuery::exportLines(db, month, OrderQuery::Sheet::Records,
                                                     dir.filePath(QStringLiteral("订单销售记录.xlsx")));
                         if (!r.ok()) {
                             throw DbError(r.error);
                         }
                         return qint64(r.rows);
                     }});
    // The export is measured at most five times, whatever --runs asks for.
    report(out, QStringLiteral("订单查询 一个月的导出"), sheet, std::min(runs, 5));
}

// The report windows' 查询 as they run it: the statement read whole into the grid (its footers from the
// rows read) and, for the sales summaries, the takings line beside the bars.
void reportReports(QTextStream& out, Database& db, const QDate& day, int runs) {
    // Three periods: the whole previous calendar month, and the year ending on day, which begins
    // one year minus one day earlier.
    const QDate monthStart = QDate(day.year(), day.month(), 1).addMonths(-1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    const QDate yearStart = day.addYears(-1).addDays(1);
    out << "\n报表：一个月 " << SalesSummary::periodText(monthStart, monthEnd) << "，一年 "
        << SalesSummary::periodText(yearStart, day) << "\n";
    // Builds a case for a period. The item summary takes times, so the end is turned into midnight
    // after `to`, an exclusive end that still takes in all of `to`.
    auto items = [&db](QDate from, QDate to) {
        return [&db, from, to] {
            const QDateTime a(from, QTime(0, 0));
            const QDateTime b(to.addDays(1), QTime(0, 0));
            GridModel grid;
            grid.setColumns(SalesSummary::itemColumns());
            const qint64 rows = SalesSummary::showItems(db, a, b, grid).size();
            return rows + SalesSummary::takingsOfEntries(db, a, b).size();
        };
    };
    // The day summary takes the dates themselves, both ends included.
    auto days = [&db](QDate from, QDate to) {
        return [&db, from, to] {
            GridModel grid;
            grid.setColumns(SalesSummary::dayColumns());
            return qint64(SalesSummary::showDays(db, from, to, grid).size());
        };
    };
    // Every commission case uses 2 yuan as its amount and the whole day. mode picks per item, per
    // order or per delivery worker item.
    auto staff = [&db](QDate from, QDate to, QString mode) {
        return [&db, from, to, mode] {
            GridModel grid;
            grid.setColumns(StaffCommission::summaryColumns());
            grid.setReadsWholeResult(true);
            // The grid reads the whole result, so its totals row count reflects the full summary.
            grid.setQuery(
                *StaffCommission::summary(db, mode, Money::fromYuan(2), {from, to, DayPart::AllDay}));
            return qint64(grid.totals().rowCount());
        };
    };
    std::vector<Case> list;
    list.push_back({QStringLiteral("业务汇总查询 一个月"), items(monthStart, monthEnd)});
    list.push_back({QStringLiteral("业务汇总查询 一年"), items(yearStart, day)});
    list.push_back({QStringLiteral("日销售汇总查询 一个月"), days(monthStart, monthEnd)});
    list.push_back({QStringLiteral("日销售汇总查询 一年"), days(yearStart, day)});
    list.push_back({QStringLiteral("工作人员提成 一个月（菜品）"),
                    staff(monthStart, monthEnd, StaffCommission::kPerItem)});
    list.push_back({QStringLiteral("工作人员提成 一个月（次数）"),
                    staff(monthStart, monthEnd, StaffCommission::kPerOrder)});
    list.push_back({QStringLiteral("工作人员提成 一个月（送餐员菜品）"),
                    staff(monthStart, monthEnd, StaffCommission::kWorkerPerItem)});
    list.push_back({QStringLiteral("客户消费汇总 全部时间"), [&db] {
                        GridModel grid;
                        grid.setColumns(CustomerConsumption::totalsColumns());
                        grid.setReadsWholeResult(true);
                        // No minimum amount, so every customer appears; the last case repeats this
                        // with a minimum of 1000 yuan.
                        grid.setQuery(CustomerConsumption::totals(db, {}, std::nullopt));
                        return qint64(grid.totals().rowCount());
                    }});
    list.push_back({QStringLiteral("客户日消费详细查询 全部时间"), [&db] {
                        GridModel grid;
                        grid.setColumns(CustomerConsumption::orderColumns());
                        CustomerConsumption::showOrders(db, {}, grid);
                        return qint64(grid.rowCount());
                    }});
    list.push_back({QStringLiteral("客户消费汇总 全部时间（≥1000元）"), [&db] {
                        GridModel grid;
                        grid.setColumns(CustomerConsumption::totalsColumns());
                        grid.setReadsWholeResult(true);
                        grid.setQuery(CustomerConsumption::totals(db, {}, Money::fromYuan(1000)));
                        return qint64(grid.totals().rowCount());
                    }});
    report(out, QStringLiteral("报表"), list, runs);
}

// Returns 2 so that main can return it directly as the exit code for a bad command line.
int usage(QTextStream& err) {
    err << "用法：lanze-bench DIR|URI [--runs N] [--day yyyy-MM-dd] [--order-window] [--without-indexes] "
           "[--settlement] [--order-save] [--order-modify] [--order-query] [--reports]\n"
           "  --order-window     只测点菜窗口（来电面板、点菜、菜品搜索）\n"
           "  --day              看板的营业日，默认为店铺里最后一个有订单的日子\n"
           "  --without-indexes  另外在去掉索引后再测一遍，测完重建索引\n"
           "  --settlement       另外测收款（会把以前的一些订单重新收款：请在副本上运行）\n"
           "  --order-save       只测保存订单（会往店铺里写订单：请在副本上运行）\n"
           "  --order-modify     只测修改订单（会往店铺里写订单：请在副本上运行）\n"
           "  --order-query      只测订单查询（营业日前一个月的三条语句和导出）\n"
           "  --reports          只测报表（销售汇总、工作人员提成、客户消费汇总）\n";
    return 2;
}

}  // namespace

// Argument parsing, then one store connection. A station child, --order-query, --reports,
// --order-modify and --order-save each run alone, tested in that order. Otherwise the board cases,
// the order window, the 3000-item menu search and the optional settlement and index-free rounds
// run in sequence. A DbError from any of them gives exit code 1.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // A missing or non-numeric count gives 0 from toInt and becomes 1, so measure always has
        // at least one sample.
        if (a == QLatin1String("--runs") && i + 1 < args.size()) {
            o.runs = std::max(1, args.at(++i).toInt());
        } else if (a == QLatin1String("--day") && i + 1 < args.size()) {
            o.day = QDate::fromString(args.at(++i), QStringLiteral("yyyy-MM-dd"));
            if (!o.day.isValid()) {
                return usage(err);
            }
        } else if (a == QLatin1String("--order-window")) {
            o.orderWindowOnly = true;
        } else if (a == QLatin1String("--settlement")) {
            o.settlement = true;
        } else if (a == QLatin1String("--order-save")) {
            o.orderSave = true;
        } else if (a == QLatin1String("--order-modify")) {
            o.orderModify = true;
        } else if (a == QLatin1String("--order-query")) {
            o.orderQuery = true;
        } else if (a == QLatin1String("--reports")) {
            o.reports = true;
        } else if (a == QLatin1String("--order-save-station") && i + 1 < args.size()) {
            // The station count also has a floor of 1, so the mere presence of this option makes
            // the process a saving station.
            o.orderSaveStation = std::max(1, args.at(++i).toInt());
        } else if (a == QLatin1String("--at") && i + 1 < args.size()) {
            o.orderSaveAt = args.at(++i).toLongLong();
        } else if (a == QLatin1String("--station") && i + 1 < args.size()) {
            o.orderSaveIndex = args.at(++i).toInt();
        } else if (a == QLatin1String("--without-indexes")) {
            o.withoutIndexes = true;
        } else if (o.store.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            o.store = a;
        } else {
            return usage(err);
        }
    }
    if (o.store.isEmpty()) {
        return usage(err);
    }
    try {
        auto db = openStore(o.store);
        // A station child returns before analyze and before printing the header, so its standard
        // output carries only the "start end saved" line the parent reads.
        if (o.orderSaveStation > 0) {
            return orderSaveStation(out, *db, o.orderSaveStation, o.orderSaveAt, o.orderSaveIndex);
        }
        if (db->dialect().isPostgres()) {
            db->execute(QStringLiteral("analyze"));  // as the server's own autovacuum would have done
        }
        qint64 lines = 0;
        {
            // The line count is printed only. The latest order day becomes the business day unless
            // --day gave one.
            Query q(*db, QStringLiteral("select count(*) as cc, max(购物日期) as last from 产品销售开票"));
            if (q.first()) {
                lines = q.integer(QStringLiteral("cc"));
                if (!o.day.isValid()) {
                    o.day = q.date(QStringLiteral("last"));
                }
            }
        }
        if (!o.day.isValid()) {
            err << "店铺里没有订单：先用 lanze-admin generate 生成数据\n";
            return 1;
        }
        out << "店铺：" << db->target().describe() << "（" << db->dialect().name() << "），订单行 " << lines
            << "，营业日 " << o.day.toString(QStringLiteral("yyyy-MM-dd")) << "\n";
        if (o.orderQuery) {
            reportOrderQuery(out, *db, o.day, o.runs);
            return 0;
        }
        if (o.reports) {
            reportReports(out, *db, o.day, o.runs);
            return 0;
        }
        if (o.orderModify) {
            // With fewer than 100 runs the save and modify benches run 200 instead, so their P95
            // rests on enough samples.
            reportOrderModify(out, *db, o.runs < 100 ? 200 : o.runs);
            return 0;
        }
        if (o.orderSave) {
            reportOrderSave(out, *db, o.store, QCoreApplication::applicationFilePath(),
                            o.runs < 100 ? 200 : o.runs);
            return 0;
        }
        if (!o.orderWindowOnly) {
            report(out, QStringLiteral("有索引"), cases(*db, o.day), o.runs);
        }
        {
            // The bench's own cart, gone again afterwards whatever happens.
            const QString station = QStringLiteral("lanze-bench");
            // The cart is opened with an empty phone, with no caller behind it.
            const QString cartKey = CartStore::open(*db, station, QString());
            // The cart is discarded on both paths, so a failure in a case does not leave the
            // bench's cart in the store.
            try {
                report(out, QStringLiteral("点菜窗口"), orderCases(*db, cartKey), o.runs);
            } catch (...) {
                CartStore::discard(*db, station, cartKey);
                throw;
            }
            CartStore::discard(*db, station, cartKey);
        }
        {
            Transaction menu(*db);  // never committed
            // The generated items exist only inside this transaction, which is rolled back when it
            // leaves scope, so the store keeps its own menu.
            fillMenuTo(*db, 3000);
            if (db->dialect().isPostgres()) {
                db->execute(QStringLiteral("analyze 菜单表"));
            }
            report(out, QStringLiteral("菜品 3000 个"), menuSearchCases(*db), o.runs);
        }
        if (o.settlement) {
            reportSettlement(out, *db, o.day, o.runs);
        }
        if (o.withoutIndexes) {
            // The indexes are dropped and created again on both paths, so a failure while
            // measuring still leaves the store with its indexes.
            Schema::dropIndexes(*db);
            try {
                if (db->dialect().isPostgres()) {
                    db->execute(QStringLiteral("analyze"));
                }
                report(out, QStringLiteral("无索引"), cases(*db, o.day), o.runs);
            } catch (...) {
                Schema::createIndexes(*db);
                throw;
            }
            Schema::createIndexes(*db);
        }
    } catch (const DbError& e) {
        err << "错误：" << e.message() << "\n";
        return 1;
    }
    return 0;
}
