/*
 * Builds a cart key from up to 17 characters of the station name, a colon and a fresh random UUID.
 */
#include "orders/CartKey.h"

#include <QUuid>

#include "core/store/StationName.h"

namespace lanze {

QString CartKey::make(const QString& station) {
    return station.left(17) + QLatin1Char(':') + QUuid::createUuid().toString(QUuid::Id128);
}

QString CartKey::thisStation() {
    return StationName::current();
}

}  // namespace lanze
