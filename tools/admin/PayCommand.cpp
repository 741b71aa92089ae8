#include <QDateTime>

#include "core/db/Database.h"
#include "settlement/Payment.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

// Collects orders in cash the way the collection windows do: one by one as the single window does (at
// the order's stored discount and write-off), or as one batch. Used by scripts and by the crash trials,
// which kill it at random moments and then check that every order is wholly collected or not at all.
int payCommand(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    const bool batch = takeFlag(args, QStringLiteral("--batch"));
    const QString pointsRule = takeOption(args, QStringLiteral("--points-rule"), QStringLiteral("1"));
    if (args.size() < 2) {
        err << "用法：lanze-admin pay DIR|URI ORDER... [--batch] [--points-rule N]\n";
        return 2;
    }
    auto db = openStoreArgument(args.takeFirst());
    PaymentContext context;
    context.now = QDateTime::currentDateTime();
    context.pointsRule = pointsRule;
    int failed = 0;
    if (batch) {
        for (const BatchPaymentResult& r : Payment::payBatch(*db, args, context)) {
            if (r.paid) {
                out << "已收款 " << r.order << "\n";
            } else {
                ++failed;
                out << "未收款 " << r.order << "：" << r.reason << "\n";
            }
            out.flush();
        }
        return failed == 0 ? 0 : 1;
    }
    for (const QString& order : args) {
        const auto o = Payment::read(*db, order);
        PaymentRequest r;
        r.order = order;
        if (o) {
            r.discount = o->discount;
            r.writeOff = o->writeOff;
            r.received = o->total;
            r.workTime = o->workTime;
        }
        // The stored amount is what the window would show with the stored discount and write-off.
        context.precision = QString();
        const PaymentOutcome p = Payment::pay(*db, r, context);
        if (p.paid()) {
            out << "已收款 " << order << "\n";
        } else {
            ++failed;
            out << "未收款 " << order << "：" << p.message << "\n";
        }
        out.flush();
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace lanze
