/*
 * Checks a worker's commission and writes the worker's row, and lists every worker name in the
 * order the dialect's displayOrder gives for 姓名.
 */
#include "customers/Workers.h"

#include "core/db/Query.h"
#include "core/types/NumberInput.h"

namespace lanze {

QString Workers::fill(RowValues& row, const QString& name, const QString& phone, const QString& vehicle,
                      const QString& commissionText) {
    // The commission is the only checked box. Name, phone and vehicle are stored exactly as
    // passed, without trimming.
    const NumberReading<Money> commission = NumberInput::money(commissionText, kCommissionCaption);
    if (!commission.ok()) {
        return commission.refusal;
    }
    row.setText(QStringLiteral("姓名"), name);
    row.setText(QStringLiteral("电话"), phone);
    row.setText(QStringLiteral("所用车辆"), vehicle);
    if (commission.value) {
        row.setMoney(QStringLiteral("送餐次数提成"), *commission.value);
    } else {
        // An empty commission is stored as null, not 0.
        row.setNull(QStringLiteral("送餐次数提成"));
    }
    return QString();
}

QStringList Workers::names(Database& db) {
    Query q(db, QStringLiteral("select * from 员工列表 order by ") +
                    db.dialect().displayOrder(QStringLiteral("姓名")));
    q.exec();
    QStringList out;
    while (q.next()) {
        out << q.text(QStringLiteral("姓名"));
    }
    return out;
}

}  // namespace lanze
