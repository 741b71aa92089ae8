#include "app/ui/Skin.h"

#include <QApplication>
#include <QFile>

#include "core/store/SkinFile.h"

namespace lanze {

bool Skin::switchOn(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The shipped skin draws the arrows of drop-downs and number boxes with pictures from the resources.
    SkinFile::registerResource();
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
    return true;
}

void Skin::switchOff() {
    qApp->setStyleSheet(QString());
}

}  // namespace lanze
