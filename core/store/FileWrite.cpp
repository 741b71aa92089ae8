#include "core/store/FileWrite.h"

#include <QFileInfo>
#include <QSaveFile>

namespace lanze {

bool FileWrite::replace(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    // Unbuffered, so a failing write is seen at write() and not lost in a flush at the end. A QSaveFile
    // that is not committed removes its temporary file.
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.write(bytes) == bytes.size() &&
        f.commit()) {
        return true;
    }
    if (error) {
        *error = f.errorString().isEmpty() ? QStringLiteral("写入失败") : f.errorString();
    }
    return false;
}

bool FileWrite::missingOrEmpty(const QString& path) {
    const QFileInfo info(path);
    return !info.isFile() || info.size() == 0;
}

}  // namespace lanze
