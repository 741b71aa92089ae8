#include <QDate>
#include <vector>

#include "core/db/Database.h"
#include "membership/PointsExchange.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

// Spends a customer's points on a gift the way the exchange dialog does, at the gift's listed points
// (or --points P). Used by scripts and by the trials that run several at once for one customer and then
// check that the points never went below zero and that every record took exactly its points.
int exchangePointsCommand(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    const QString pointsText = takeOption(args, QStringLiteral("--points"));
    const int count = takeOption(args, QStringLiteral("--count"), QStringLiteral("1")).toInt();
    if (args.size() != 3 || count < 1) {
        err << "用法：lanze-admin exchange-points DIR|URI CUSTOMER[,CUSTOMER...] GIFT [--points P] [--count "
               "N]\n";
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
    if (!r.priceLocked) {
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
        }
        out.flush();
    }
    return refused == 0 ? 0 : 1;
}

}  // namespace lanze
