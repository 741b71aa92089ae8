#include "orders/CartKey.h"

#include <QSysInfo>
#include <QUuid>

namespace lanze {

QString CartKey::make(const QString& station) {
    return station.left(17) + QLatin1Char(':') + QUuid::createUuid().toString(QUuid::Id128);
}

QString CartKey::thisStation() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("station") : host;
}

}  // namespace lanze
