/*
 * Names this station: ofFolder reads the name kept in a folder or makes and saves one, set records
 * the running program's name in a function-local static, and current returns that name, or the
 * host name while it is empty.
 */
#include "core/store/StationName.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSysInfo>

namespace lanze {

namespace {
QString& chosen() {
    static QString name;
    return name;
}

// Keys of the carts carry the name; they fit the column of the shop's older stores (see CartKey).
constexpr int kHostPart = 8;
}  // namespace

QString StationName::hostName() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("station") : host;
}

QString StationName::ofFolder(const QString& folder) {
    const QString path = QDir(folder).filePath(kFile);
    QFile kept(path);
    if (kept.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromUtf8(kept.readAll()).trimmed();
        if (!name.isEmpty() && !name.contains(QLatin1Char(':'))) {
            return name;
        }
    }
    // Example: host "kitchenpc01" and random value 0x1a2b give "kitchenp-00001a2b".
    const QString made = hostName().left(kHostPart) + QLatin1Char('-') +
                         QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    QSaveFile out(path);
    // On any failure QSaveFile leaves no partial file; the host name is returned, and the next
    // call makes a new random part.
    if (!out.open(QIODevice::WriteOnly) || out.write(made.toUtf8() + "\n") < 0 || !out.commit()) {
        return hostName();
    }
    return made;
}

QString StationName::current() {
    return chosen().isEmpty() ? hostName() : chosen();
}

void StationName::set(const QString& name) {
    chosen() = name;
}

}  // namespace lanze
