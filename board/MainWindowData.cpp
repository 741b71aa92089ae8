/*
 * Static helpers behind the main window's lookups: the filter lists come from Workers and Regions,
 * the colour flag and print style come from the first row of their tables, and the birthday check
 * comes from Birthdays.
 */
#include "board/MainWindowData.h"

#include "core/db/Query.h"
#include "customers/CustomerFollowUp.h"
#include "customers/Regions.h"
#include "customers/Workers.h"

namespace lanze {

QStringList MainWindowData::staffNames(Database& db) {
    return Workers::names(db);
}

QStringList MainWindowData::regions(Database& db) {
    return Regions::filterList(db);
}

bool MainWindowData::colourDisplay(Database& db) {
    Query q(db, QStringLiteral("select * from 颜色显示"));
    // With no row, first() is false, so the flag reads as off.
    return q.first() && q.yesNo(QStringLiteral("需要颜色"));
}

void MainWindowData::setColourDisplay(Database& db, bool on) {
    Query(db, QStringLiteral("update 颜色显示 set 需要颜色=:需要颜色"))
        .bindYesNo(QStringLiteral("需要颜色"), on)
        .exec();
}

QString MainWindowData::printStyle(Database& db) {
    Query q(db, QStringLiteral("select * from 店名"));
    return q.first() ? q.text(QStringLiteral("打印样式")) : QString();
}

bool MainWindowData::birthdaysOn(Database& db, const QDate& date) {
    return Birthdays::on(db, date).first();
}

}  // namespace lanze
