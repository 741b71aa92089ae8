// lanze-windowbench: the telephone order window as the operator meets it, on a real store (best one
// filled by "lanze-admin generate"): from the caller's number to the window shown with the customer
// panel, addresses, balance, previous order, history page and the caller at a glance, and the
// program's resident memory with ten call windows open at once. The statements alone are timed by
// lanze-bench --order-window; this adds the window's own work (building, filling, laying out, painting).
// With --modem the numbers arrive as a caller-ID modem reports them, on a pseudo-terminal through the
// serial port, the modem watch and the call routing, to the window shown with its customer filled in.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTextStream>
#include <algorithm>

#include "app/SignInState.h"
#include "callin/CallRouter.h"
#include "callin/ModemCallerId.h"
#include "callin/SerialPortLink.h"
#include "core/Messages.h"
#include "core/db/ConnectionTarget.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/store/WorkMode.h"
#include "core/text/PhoneNumber.h"
#include "orders/ui/OrderWindowOpener.h"
#include "settings/StationSettings.h"
#include "tests/callin/PtyModem.h"

using namespace lanze;

namespace {

std::unique_ptr<Database> openStore(const QString& dirOrUri) {
    if (ConnectionTarget::looksLikeServerUri(dirOrUri)) {
        return Database::open(ConnectionTarget::fromServerUri(dirOrUri));
    }
    if (!QFileInfo(dirOrUri).isDir()) {
        throw DbError(QStringLiteral("没有这个店铺目录：%1").arg(dirOrUri));
    }
    return Database::open(WorkMode::read(dirOrUri).databaseTarget(dirOrUri));
}

// Resident memory of this process in MB (VmRSS).
double residentMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0;
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void report(QTextStream& out, const QString& name, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p95 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
    out << QStringLiteral("%1  中位 %2 ms  95% %3 ms  最大 %4 ms  （%5 次）\n")
               .arg(name, -28)
               .arg(median, 0, 'f', 2)
               .arg(p95, 0, 'f', 2)
               .arg(ms.back(), 0, 'f', 2)
               .arg(ms.size());
    out.flush();
}

// Each caller's report written by a modem on a pseudo-terminal, until the routing has shown the number's
// window with the customer looked up, laid out and painted. The first call warms up and is not counted.
int modemRuns(Database& db, const QStringList& phones, int runs, QTextStream& out, QTextStream& err) {
    test::PtyModem modem("at+vcid=1");
    if (!modem.isOpen()) {
        err << "无法打开伪终端\n";
        return 1;
    }
    SerialPortLink link(modem.devicePath());
    ModemCallerId watch(link, QDir::tempPath(), ModemCallerId::Timing{10, 3000});
    OrderWindowOpener opener(db);
    CallRouter router(db, opener);
    QObject::connect(&watch, &ModemCallerId::callerNumber, &router, &CallRouter::fromModem);
    if (!watch.start()) {
        err << "无法打开模拟来电猫\n";
        return 1;
    }
    QElapsedTimer ready;
    ready.start();
    while (watch.state() != ModemCallerId::State::WaitingForCalls && ready.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (watch.state() != ModemCallerId::State::WaitingForCalls) {
        err << "模拟来电猫没有应答\n";
        return 1;
    }
    std::vector<double> ms;
    int filled = 0;
    for (int i = 0; i <= runs; ++i) {
        const QString number = PhoneNumber::normalise(phones.at(i % phones.size()));
        const QString key = CallSources::windowKey(number);
        QElapsedTimer t;
        t.start();
        modem.sendNow("RING\r\n\r\nDATE = 1213\r\nTIME = 1405\r\nNMBR = " + number.toLatin1() +
                      "\r\n\r\nRING\r\n");
        Txiaoshou2* w = nullptr;
        while (!(w = opener.find(key)) && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        if (!w) {
            err << "号码 " << number << " 没有打开窗口\n";
            return 1;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        w->repaint();
        if (i > 0) {
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            filled += w->draft().customer.name.isEmpty() ? 0 : 1;
        }
        w->close();
        settle();
    }
    report(out, QStringLiteral("来电猫（伪终端）→窗口显示、客户填好"), ms);
    out << QStringLiteral("客户已填：%1 / %2\n").arg(filled).arg(ms.size());
    return filled == int(ms.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1).startsWith(QLatin1String("--"))) {
        err << "用法：lanze-windowbench DIR|URI [--runs N] [--modem]\n"
               "  来电号码→点菜窗口显示（客户面板、地址、余额、前次订单、历史、一眼看清），\n"
               "  以及同时打开十个来电窗口时程序的常驻内存；--modem：号码经伪终端上的模拟来电猫送入\n";
        return 2;
    }
    int runs = 40;
    const int at = int(args.indexOf(QStringLiteral("--runs")));
    if (at > 0 && at + 1 < args.size()) {
        runs = std::max(1, args.at(at + 1).toInt());
    }

    // Messages go to the log; the window asks nothing on this path.
    std::unique_ptr<Database> db;
    try {
        db = openStore(args.at(1));
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
    SignInState& state = signInState();
    if (QFileInfo(args.at(1)).isDir()) {
        state.station = StationSettings(args.at(1)).readAll();
    }
    for (QString& r : state.rights) {
        r = QString(31, QLatin1Char('1'));
    }

    // Callers who ordered before, spread over the customer table, and one number nobody has.
    QStringList phones;
    {
        Query q(*db, QStringLiteral("select 联系电话 from 客户资料 where 购物次数>0 order by id"));
        q.exec();
        qint64 n = 0;
        while (q.next()) {
            if (n++ % 53 == 0) {
                phones << q.text(QStringLiteral("联系电话")).section(QLatin1Char(','), 0, 0);
            }
        }
    }
    if (phones.isEmpty()) {
        err << "店铺中没有订过餐的客户：先用 lanze-admin generate 生成数据\n";
        return 1;
    }

    if (args.contains(QStringLiteral("--modem"))) {
        return modemRuns(*db, phones, runs, out, err);
    }

    const double before = residentMb();
    OrderWindowOpener opener(*db);
    // The window shown: opened, looked up, laid out and painted. The item list, filled just after
    // (the operator greets the caller first), is timed on its own.
    std::vector<double> itemLists;
    auto timeOpen = [&](const QString& phone, bool showHistory) {
        QElapsedTimer t;
        t.start();
        Txiaoshou2* w = opener.openQuickPhone(phone);
        if (w && showHistory) {
            // The operator looks at the history page as well.
            auto* pages = w->findChild<QTabWidget*>(QStringLiteral("客户信息页"));
            pages->setCurrentIndex(pages->count() - 1);
        }
        if (w) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            w->repaint();
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        QCoreApplication::processEvents();
        itemLists.push_back(double(t.nsecsElapsed()) / 1e6);
        return std::make_pair(w, ms);
    };

    // A first window warms the caches and Qt's own start-up; it is not counted.
    if (auto [w, ms] = timeOpen(QStringLiteral("19900001111"), false); w) {
        Q_UNUSED(ms);
        w->close();
        settle();
    }
    for (bool history : {false, true}) {
        std::vector<double> known;
        for (int i = 0; i < runs; ++i) {
            auto [w, ms] = timeOpen(phones.at(i % phones.size()), history);
            known.push_back(ms);
            if (w) {
                w->close();
            }
            settle();
        }
        report(out, history ? QStringLiteral("来电→窗口显示（含历史页）") : QStringLiteral("来电→窗口显示"),
               known);
    }
    std::vector<double> unknown;
    for (int i = 0; i < runs; ++i) {
        auto [w, ms] = timeOpen(QStringLiteral("1990000%1").arg(1000 + i), false);
        unknown.push_back(ms);
        if (w) {
            w->close();
        }
        settle();
    }
    report(out, QStringLiteral("未登记号码→窗口显示"), unknown);
    report(out, QStringLiteral("随后：菜品列表（全部）填好"), itemLists);

    // Ten calls at once, each window with its history page read.
    for (int i = 0; i < 10; ++i) {
        timeOpen(phones.at((i * 7) % phones.size()), true);
    }
    settle();
    const double ten = residentMb();
    out << QStringLiteral("常驻内存：开窗口前 %1 MB，十个来电窗口同时打开 %2 MB（每窗约 %3 MB）\n")
               .arg(before, 0, 'f', 1)
               .arg(ten, 0, 'f', 1)
               .arg((ten - before) / 10.0, 0, 'f', 1);
    for (Txiaoshou2* w : opener.windows()) {
        w->close();
    }
    settle();
    return 0;
}
