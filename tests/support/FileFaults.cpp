#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "core/db/Database.h"
#include "core/db/Query.h"

namespace lanze::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &savedAction_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
}

QString damageIndexPage(const QString& sqliteFile) {
    QString index;
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        auto db = Database::open(ConnectionTarget::fromSqliteFile(sqliteFile));
        Query size(*db, QStringLiteral("pragma page_size"));
        pageSize = size.first() ? size.integer(QStringLiteral("page_size")) : 0;
        Query q(*db, QStringLiteral("select name, tbl_name, rootpage from sqlite_master where type = 'index' "
                                    "order by name"));
        q.exec();
        qint64 mostRows = 0;
        while (q.next()) {
            Query count(
                *db,
                QStringLiteral("select count(*) as n from \"%1\"").arg(q.text(QStringLiteral("tbl_name"))));
            const qint64 rows = count.first() ? count.integer(QStringLiteral("n")) : 0;
            if (rows > mostRows) {
                mostRows = rows;
                index = q.text(QStringLiteral("name"));
                page = q.integer(QStringLiteral("rootpage"));
            }
        }
        // Moves everything from the write-ahead log into the file before it is touched.
        db->execute(QStringLiteral("pragma wal_checkpoint(truncate)"));
    }
    if (index.isEmpty() || page < 2 || pageSize <= 0) {
        return QString();
    }
    QFile f(sqliteFile);
    if (!f.open(QIODevice::ReadWrite)) {
        return QString();
    }
    // From a quarter into the page to its end: the cells of a lightly filled page sit at its end.
    const qint64 start = (page - 1) * pageSize + pageSize / 4;
    f.seek(start);
    f.write(QByteArray(int(pageSize - pageSize / 4), char(0x5a)));
    return index;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace lanze::test
