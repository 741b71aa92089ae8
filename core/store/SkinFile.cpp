#include "core/store/SkinFile.h"

#include <QDir>
#include <QFile>

#include "core/store/FileWrite.h"
#include "core/store/StoreFiles.h"

static void registerSkinResource() {
    Q_INIT_RESOURCE(skin);
}

namespace lanze {

QString SkinFile::defaultStyleSheet() {
    registerSkinResource();
    QFile f(QStringLiteral(":/skin/skin.skn"));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

QString SkinFile::path(const QString& storeDir) {
    return QDir(storeDir).filePath(StoreFiles::kSkin);
}

bool SkinFile::ensure(const QString& storeDir, QString* error) {
    const QString file = path(storeDir);
    if (!FileWrite::missingOrEmpty(file)) {
        return true;
    }
    QString reason;
    if (FileWrite::replace(file, defaultStyleSheet().toUtf8(), &reason)) {
        return true;
    }
    if (error) {
        *error = QStringLiteral("无法写入皮肤文件 %1：%2").arg(QDir::toNativeSeparators(file), reason);
    }
    return false;
}

}  // namespace lanze
