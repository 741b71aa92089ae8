#include <QDateTime>

#include "core/db/Database.h"
#include "settlement/Reversals.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

// Deletes an order the way the 退单 window does: read as the window shows it, then deleted into the
// deletion log with its stock returned, under the board's rule (--dine-in: the dine-in list's, which
// does not ask whether the order went out). Used by scripts and by the crash trials, which kill it while
// it deletes: the deletion is announced by "删除中 ORDER" and ends with "已删除 ORDER" or "未删除：…".
int cancelOrderCommand(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    const QString operatorName =
        takeOption(args, QStringLiteral("--operator"), QStringLiteral("lanze-admin"));
    const bool dineIn = takeFlag(args, QStringLiteral("--dine-in"));
    if (args.size() != 2) {
        err << "用法：lanze-admin cancel-order DIR|URI ORDER [--operator NAME] [--dine-in]\n";
        return 2;
    }
    auto db = openStoreArgument(args.first());
    const QString number = args.at(1);
    const ReversalSource from = dineIn ? ReversalSource::DineIn : ReversalSource::Board;
    const QString refusal = Reversals::refusalToCancel(*db, number, from);
    const auto shown = refusal.isEmpty() ? Reversals::forCancel(*db, number) : std::nullopt;
    if (!shown) {
        out << "未删除：" << (refusal.isEmpty() ? Reversals::kGone : refusal) << "\n";
        return 1;
    }
    out << "删除中 " << number << "\n";
    out.flush();
    const ReversalOutcome r =
        Reversals::cancel(*db, *shown, from, operatorName, QDateTime::currentDateTime());
    if (!r.done) {
        out << "未删除：" << r.message << "\n";
        return 1;
    }
    out << "已删除 " << number << "\n";
    return 0;
}

}  // namespace lanze
