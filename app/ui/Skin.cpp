#include "app/ui/Skin.h"

#include <QApplication>
#include <QFile>

// The shipped skin draws the arrows of drop-downs and number boxes with pictures from the program's
// resources (":/skin/…"), which a skin file in any store folder may name.
static void registerSkinResource() {
    Q_INIT_RESOURCE(skin);
}

namespace lanze {

bool Skin::switchOn(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    registerSkinResource();
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
    return true;
}

void Skin::switchOff() {
    qApp->setStyleSheet(QString());
}

}  // namespace lanze
