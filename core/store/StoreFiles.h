#pragma once

#include <QByteArray>
#include <QString>

namespace lanze {

// Names of the files in a store folder, and where the store folder is.
struct StoreFiles {
    static inline const QString kWorkMode = QStringLiteral("moshi.ini");
    static inline const QString kStationSettings = QStringLiteral("cysz.ini");
    static inline const QString kDatabase = QStringLiteral("db1.db");
    static inline const QString kPatchDatabase = QStringLiteral("buding.db");
    static inline const QString kSkin = QStringLiteral("skin.skn");
    static inline const QString kLogo = QStringLiteral("店标.bmp");
    static inline const QString kOperationLog = QStringLiteral("操作日志.txt");
    static inline const QString kRecordings = QStringLiteral("录音文件");

    // --home DIR, else the environment variable LANZE_HOME, else ~/.local/share/lanze. The command line
    // and the environment give bytes: a path that is not valid UTF-8 throws DbError, since turned into
    // text it would name another folder than the one meant.
    static QString defaultHome();
    static QString resolveHome(const QByteArray& fromCommandLine);

    // The text of a path given as bytes; throws DbError naming `where` when it is not valid UTF-8.
    static QString pathFromBytes(const QByteArray& bytes, const QString& where);
    // The raw value of an option ("--home DIR" or "--home=DIR") among the program's arguments; empty when
    // it is not given.
    static QByteArray rawOption(int argc, char** argv, const char* name);
};

}  // namespace lanze
