#include "core/store/SkinFile.h"

#include <QCryptographicHash>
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

void SkinFile::registerResource() {
    registerSkinResource();
}

QString SkinFile::path(const QString& storeDir) {
    return QDir(storeDir).filePath(StoreFiles::kSkin);
}

namespace {
// The look shipped by earlier versions, as written into store folders. A store still holding one of these
// unchanged gets the current look (the first drew broken arrows on drop-downs and number boxes); a sheet
// the shop edited is never touched.
bool isEarlierShippedSheet(const QString& file) {
    static const QByteArrayList earlier = {
        QByteArrayLiteral("0212da6d5e459a2a6e34a4ec54e1aa81e76327b8cae9ce99894c13ad68969262"),
    };
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    return earlier.contains(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}
}  // namespace

bool SkinFile::ensure(const QString& storeDir, QString* error) {
    const QString file = path(storeDir);
    if (!FileWrite::missingOrEmpty(file) && !isEarlierShippedSheet(file)) {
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
