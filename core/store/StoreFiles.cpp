/*
 * Finds the store folder from bytes handed in by the command line or environment, decoding them as
 * strict UTF-8 so a malformed path throws instead of quietly naming a different folder.
 */
#include "core/store/StoreFiles.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringDecoder>

#include "core/db/DbError.h"

namespace lanze {

QString StoreFiles::defaultHome() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("lanze"));
}

QString StoreFiles::pathFromBytes(const QByteArray& bytes, const QString& where) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // A NUL byte decodes cleanly but cannot be part of a path, so it is refused too.
    if (utf8.hasError() || bytes.contains('\0')) {
        throw DbError(QStringLiteral("%1 不是有效的 UTF-8 文字，不能当作目录或文件名使用：%2")
                          .arg(where, QString::fromLatin1(bytes.toPercentEncoding("/"))));
    }
    return text;
}

QString StoreFiles::resolveHome(const QByteArray& fromCommandLine) {
    if (!fromCommandLine.isEmpty()) {
        return QDir::cleanPath(
            QDir().absoluteFilePath(pathFromBytes(fromCommandLine, QStringLiteral("--home"))));
    }
    const QByteArray env = qgetenv("LANZE_HOME");
    if (!env.isEmpty()) {
        return QDir::cleanPath(QDir().absoluteFilePath(pathFromBytes(env, QStringLiteral("LANZE_HOME"))));
    }
    // The default folder is found from these two.
    pathFromBytes(qgetenv("HOME"), QStringLiteral("HOME"));
    pathFromBytes(qgetenv("XDG_DATA_HOME"), QStringLiteral("XDG_DATA_HOME"));
    return defaultHome();
}

QByteArray StoreFiles::rawOption(int argc, char** argv, const char* name) {
    const QByteArray option = QByteArray("--") + name;
    const QByteArray withValue = option + '=';
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // A trailing "--home" with no value after it is skipped, and "--home=" returns empty, the
        // same as an absent option.
        if (arg == option && i + 1 < argc) {
            return QByteArray(argv[i + 1]);
        }
        if (arg.startsWith(withValue)) {
            return arg.mid(withValue.size());
        }
    }
    return {};
}

}  // namespace lanze
