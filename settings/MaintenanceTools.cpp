/*
 * Helpers shared by backup, restore and compaction. sqliteOf takes the raw SQLite connection out
 * of a Qt connection for copyPages, which moves every page in one step and retries while another
 * connection holds a lock. The file helpers clear stale scratch files, vacuum into a new file and
 * move a file to the first unused name. The server helpers build the client programs' arguments
 * and environment, and runClient runs a program to its end and turns a failure into DbError.
 */
#include "settings/MaintenanceTools.h"

#include <sqlite3.h>
#include <sys/prctl.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <csignal>
#include <cstring>

#include "core/db/Database.h"
#include "core/db/DbError.h"

namespace lanze::maintenance {

namespace {

sqlite3* sqliteOf(Database& db) {
    const QSqlDatabase h = db.handle();
    const QVariant handle = h.driver() ? h.driver()->handle() : QVariant();
    // Checking the type name guards the cast below; other drivers expose other handle types.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) {
        throw DbError(QStringLiteral("无法取得 SQLite 连接"));
    }
    // The variant stores the sqlite3 pointer itself, so constData points to that pointer.
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
    if (raw == nullptr) {
        throw DbError(QStringLiteral("SQLite 连接未打开"));
    }
    return raw;
}

}  // namespace

void copyPages(Database& source, Database& dest) {
    sqlite3* to = sqliteOf(dest);
    // The destination's error message is used when init fails, because init reports its errors on
    // that connection.
    sqlite3_backup* b = sqlite3_backup_init(to, "main", sqliteOf(source), "main");
    if (b == nullptr) {
        throw DbError(QStringLiteral("无法替换数据库：%1").arg(QString::fromUtf8(sqlite3_errmsg(to))));
    }
    // All pages in one step: one write transaction on the destination. A station holding the file
    // briefly is waited for a few times before giving up.
    int rc = SQLITE_OK;
    // 50 tries with 100 ms sleeps wait about five seconds in all for a busy or locked database.
    for (int attempt = 0; attempt < 50; ++attempt) {
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
            break;
        }
        sqlite3_sleep(100);
    }
    // Finish is always called so the backup object is released; an error from the step takes
    // precedence in the message.
    const int finished = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        throw DbError(QStringLiteral("无法替换数据库：%1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
    if (finished != SQLITE_OK) {
        throw DbError(QStringLiteral("无法替换数据库：%1").arg(QString::fromUtf8(sqlite3_errmsg(to))));
    }
}

void removeStaleScratch(const QString& dir) {
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& f :
         QDir(dir).entryInfoList({QStringLiteral(".lanze-restore-*"), QStringLiteral(".lanze-safety-*"),
                                  QStringLiteral(".lanze-compact-*")},
                                 QDir::Files | QDir::Hidden)) {
        if (f.lastModified() < dayAgo) {
            QFile::remove(f.absoluteFilePath());
        }
    }
}

void vacuumInto(Database& db, const QString& file) {
    // Single quotes are doubled inside the SQL literal, so a path containing it's becomes it''s.
    db.execute(QStringLiteral("vacuum into '%1'")
                   .arg(QString(file).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

QString moveToFreeName(const QString& from, const QString& base, const QString& suffix) {
    // n = 1 gives base + suffix; n = 2 gives "base (2)" + suffix, and so on up to 9999.
    for (int n = 1; n < 10000; ++n) {
        const QString name =
            n == 1 ? base + suffix : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (QFileInfo::exists(name)) {
            continue;
        }
        // QFile::rename never replaces an existing file: a name taken meanwhile by another station
        // makes it fail, and the next name is tried.
        if (QFile::rename(from, name)) {
            return name;
        }
        // If the rename failed and the name is still free, the failure was not a race with another
        // station, so it is reported.
        if (!QFileInfo::exists(name)) {
            throw DbError(QStringLiteral("无法写入 %1").arg(name));
        }
    }
    throw DbError(QStringLiteral("找不到可用的文件名：%1%2").arg(base, suffix));
}

QString serverSchema(const ConnectionTarget& target) {
    return target.schema.isEmpty() ? QStringLiteral("public") : target.schema;
}

QStringList serverArgs(const ConnectionTarget& target) {
    QStringList args{QStringLiteral("-h"),         target.host,          QStringLiteral("-p"),
                     QString::number(target.port), QStringLiteral("-d"), target.databaseName};
    if (!target.user.isEmpty()) {
        args << QStringLiteral("-U") << target.user;
    }
    // -w stops the program from ever prompting, so a missing or wrong password fails at once
    // instead of waiting.
    args << QStringLiteral("-w");
    return args;
}

QProcessEnvironment serverEnvironment(const ConnectionTarget& target) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!target.password.isEmpty()) {
        env.insert(QStringLiteral("PGPASSWORD"), target.password);
    }
    // Connection attempts give up after five seconds.
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("5"));
    return env;
}

QByteArray runClient(const QString& program, const QStringList& args, const ConnectionTarget& target) {
    QProcess p;
    p.setProcessEnvironment(serverEnvironment(target));
    // This runs in the child before the program starts; PR_SET_PDEATHSIG makes the kernel send
    // SIGKILL to the child when its parent dies.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p.start(program, args);
    if (!p.waitForStarted(30000)) {
        throw DbError(QStringLiteral("无法运行 %1：%2").arg(program, p.errorString()));
    }
    // Closing standard input lets a program that reads it see its end instead of waiting.
    p.closeWriteChannel();
    QByteArray out;
    // Standard output is drained every second so a full pipe cannot stall the child; the state
    // check ends the loop if the process stopped without a finished signal.
    while (!p.waitForFinished(1000)) {
        out += p.readAllStandardOutput();
        if (p.state() == QProcess::NotRunning) {
            break;
        }
    }
    out += p.readAllStandardOutput();
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    // A crash or a nonzero exit is a failure; the error output is preferred, or QProcess's own
    // error text when that output is empty.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        throw DbError(ConnectionTarget::hidePassword(
            QStringLiteral("%1 失败：%2").arg(program, err.isEmpty() ? p.errorString() : err),
            target.password));
    }
    return out;
}

}  // namespace lanze::maintenance
