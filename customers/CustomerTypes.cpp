/*
 * Checks a customer type's discount rate and writes the type's row, and lists every type name in
 * the order the dialect's displayOrder gives for that column.
 */
#include "customers/CustomerTypes.h"

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/types/NumberInput.h"

namespace lanze {

QString CustomerTypes::fill(RowValues& row, const QString& typeName, const QString& rateText) {
    const NumberReading<double> rate = NumberInput::discountRate(rateText);
    // The rate is checked before anything is written, so a refused rate leaves the row untouched.
    if (!rate.ok()) {
        return rate.refusal;
    }
    row.setText(QStringLiteral("客户类型"), typeName);
    if (rate.value) {
        row.setNumber(QStringLiteral("折扣率"), *rate.value);
    } else {
        // An empty rate box reads as no value and is stored as null rather than 0.
        row.setNull(QStringLiteral("折扣率"));
    }
    return QString();
}

QStringList CustomerTypes::names(Database& db) {
    Query q(db, QStringLiteral("select 客户类型 from 客户类型 order by ") +
                    db.dialect().displayOrder(QStringLiteral("客户类型")));
    q.exec();
    QStringList out;
    while (q.next()) {
        out << q.text(QStringLiteral("客户类型"));
    }
    return out;
}

}  // namespace lanze
