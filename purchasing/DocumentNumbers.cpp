/*
 * Makes and reads purchase document numbers of the form two-character prefix + the day as yyyyMMdd
 * + a running number padded to at least two digits. next reads every number in 采购进货主表 that carries
 * the day, parses each with runningNumber, and composes the highest plus one. For kOut the search
 * is limited to rows of kOutType. auxiliary reads everything after the prefix as one integer.
 */
#include "purchasing/DocumentNumbers.h"

#include <limits>

#include "core/db/Query.h"

namespace lanze {

namespace {
QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("yyyyMMdd"));
}
}  // namespace

std::optional<int> DocumentNumbers::runningNumber(const QString& number, const QDate& day) {
    const QString day8 = dayText(day);
    // The minimum length is 12: two prefix characters, eight date digits and at least two running
    // digits. The prefix characters themselves are not checked.
    if (number.size() < 2 + 8 + 2 || number.mid(2, 8) != day8) {
        return std::nullopt;
    }
    const QString rest = number.mid(10);
    for (QChar c : rest) {
        // Any non-digit after the date rejects the number. toInt's ok flag also rejects values too
        // large for an int.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const int n = rest.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString DocumentNumbers::compose(const QString& prefix, const QDate& day, int running) {
    // A field width of 2 pads without cutting: 7 becomes "07", and 123 stays "123".
    return prefix + dayText(day) + QStringLiteral("%1").arg(running, 2, 10, QLatin1Char('0'));
}

QString DocumentNumbers::next(Database& db, const QString& prefix, const QDate& day) {
    // Read from the numbers themselves: the day's documents are those whose number carries the day
    // after its two letters, whichever length their running number has.
    QString sql = QStringLiteral("select 货单编号 from 采购进货主表 where 货单编号 like :模式");
    // For kOut only rows of the out type count; any other prefix counts every document of that
    // day.
    if (prefix == kOut) {
        sql += QStringLiteral(" and 单据类型=:单据类型");
    }
    Query q(db, sql);
    // In SQL LIKE, "__" matches any two characters and "%" matches the rest, so running numbers of
    // any length are found.
    q.bindText(QStringLiteral("模式"), QStringLiteral("__") + dayText(day) + QLatin1Char('%'));
    if (prefix == kOut) {
        q.bindText(QStringLiteral("单据类型"), kOutType);
    }
    q.exec();
    // Starting at 0 makes a day's first document end in "01". If the highest is 09, the next ends
    // in 10.
    int highest = 0;
    while (q.next()) {
        if (const auto n = runningNumber(q.text(QStringLiteral("货单编号")), day)) {
            highest = std::max(highest, *n);
        }
    }
    return compose(prefix, day, highest + 1);
}

std::optional<qint64> DocumentNumbers::auxiliary(const QString& number) {
    bool ok = false;
    // The date digits are part of the value, and anything not all digits or above the qint32
    // maximum gives nullopt.
    const qint64 n = number.mid(2).toLongLong(&ok);
    if (!ok || n > std::numeric_limits<qint32>::max()) {
        return std::nullopt;
    }
    return n;
}

}  // namespace lanze
