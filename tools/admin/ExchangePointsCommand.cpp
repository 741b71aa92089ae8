#include <QDate>
#include <QThread>
#include <vector>

#include "core/db/Database.h"
#include "membership/PointsExchange.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

// Spends a customer's points on a gift the way the exchange dialog does, at the gift's listed points
// (or --points P). Used by scripts and by the trials that run several at once for one customer and then
// check that the points never went below zero and that every record took exactly its points.
// Exit 0 when every exchange was made, kSomeRefused when some were refused for a reason of the
// exchange itself (积分不足, ...), 1 on a database error: a trial tells a refusal from a failed station.
namespace {
constexpr int kSomeRefused = 3;
}

int exchangePointsCommand(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    const QString pointsText = takeOption(args, QStringLiteral("--points"));
    const int count = takeOption(args, QStringLiteral("--count"), QStringLiteral("1")).toInt();
    // The moment an operator takes between two exchanges: without it a station that runs back to back
    // can hold the embedded engine's lock the whole time and the other one never gets a turn.
    const int pauseMs = takeOption(args, QStringLiteral("--pause-ms"), QStringLiteral("0")).toInt();
    if (args.size() != 3 || count < 1 || pauseMs < 0) {
        err << "用法：lanze-admin exchange-points DIR|URI CUSTOMER[,CUSTOMER...] GIFT [--points P] [--count "
               "N] [--pause-ms MS]\n";
        return 2;
    }
    auto db = openStoreArgument(args.at(0));
    // One customer or several ("3,4,5"): each of them in turn, count times over.
    std::vector<qint64> customers;
    for (const QString& part : args.at(1).split(QLatin1Char(','))) {
        bool isId = false;
        customers.push_back(part.toLongLong(&isId));
        if (!isId) {
            err << "客户编号必须是数字\n";
            return 2;
        }
    }
    ExchangeRequest r;
    r.gift = args.at(2);
    r.date = QDate::currentDate();
    r.priceLocked = pointsText.isEmpty();
    if (r.priceLocked) {
        // The points a station shows once the gift is chosen.
        const std::optional<double> price = PointsExchange::giftPoints(*db, r.gift);
        if (!price) {
            err << PointsExchange::kNoSuchGift << "\n";
            return 2;
        }
        r.points = *price;
    } else {
        const NumberReading<double> p = PointsExchange::readPoints(pointsText);
        if (!p.ok()) {
            err << p.refusal << "\n";
            return 2;
        }
        r.points = *p.value;
    }
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        for (qint64 customer : customers) {
            r.customerId = customer;
            const ExchangeOutcome o = PointsExchange::exchange(*db, r);
            if (o.done) {
                out << "已兑换 " << customer << " " << r.gift << " " << o.pointsTaken << " 剩余 "
                    << o.pointsLeft << "\n";
            } else {
                ++refused;
                out << "未兑换 " << customer << " " << r.gift << "：" << o.message << "\n";
            }
            if (pauseMs > 0) {
                QThread::msleep(pauseMs);
            }
        }
        out.flush();
    }
    return refused == 0 ? 0 : kSomeRefused;
}

}  // namespace lanze
