#include "core/store/StoreCreator.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/report/ReportTemplates.h"
#include "core/store/CommandTableUpgrade.h"
#include "core/store/FileWrite.h"
#include "core/store/FolderLock.h"
#include "core/store/StoreCheck.h"
#include "core/store/StoreFiles.h"
#include "core/store/WorkMode.h"
#include "core/types/PasswordDigest.h"

namespace lanze {

namespace {
void seedRows(Database& db, const QString& adminPassword) {
    Query::run(db, QStringLiteral("insert into 串口编号 (编号) values (0)"));
    Query::run(db, QStringLiteral("insert into 来电路数 (路数) values ('MODEM')"));
    Query::run(db, QStringLiteral("insert into 录音设备 (录音设备,路数) values ('','1')"));
    Query::run(db, QStringLiteral("insert into 颜色显示 (需要颜色) values (true)"));
    Query(db, QStringLiteral("insert into 初始化密码 (初始化密码) values (:初始化密码)"))
        .bindText(QStringLiteral("初始化密码"), StoreCreator::kInitialisationPassword)
        .exec();
    Query(db, QStringLiteral("insert into 版本号 (版本号) values (:版本号)"))
        .bindInteger(QStringLiteral("版本号"), CommandTableUpgrade::shippedVersion())
        .exec();

    Query(db, QStringLiteral(
                  "insert into 店名 (店名,电话,网址,服务用语,打印幅面,打印样式,标题左边距,左边距,右边距,"
                  "上边距,下边距,打印图片,积分规则,单价修改,退菜规则,提成设置,次提成金额,区号) values "
                  "(:店名,'','',:服务用语,'76mm','普通样式',0,0,0,0,0,false,:积分规则,'可以','任意','次数',"
                  ":次提成金额,'')"))
        .bindText(QStringLiteral("店名"), QStringLiteral("岚泽家政"))
        .bindText(QStringLiteral("服务用语"), QStringLiteral("谢谢惠顾，欢迎再次光临！"))
        .bindMoney(QStringLiteral("积分规则"), Money::fromYuan(1))
        .bindMoney(QStringLiteral("次提成金额"), Money())
        .exec();

    // Time bands of the statistics: one band per hour of the day.
    for (const QString& table :
         {QStringLiteral("点餐时间统计临时表"), QStringLiteral("送餐时间统计临时表")}) {
        Query band(
            db,
            QStringLiteral("insert into %1 (时间段1,时间段2,数量) values (:时间段1,:时间段2,0)").arg(table));
        for (int h = 0; h < 24; ++h) {
            band.bindText(QStringLiteral("时间段1"),
                          QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0')))
                .bindText(QStringLiteral("时间段2"),
                          QStringLiteral("%1:59:59").arg(h, 2, 10, QLatin1Char('0')))
                .exec();
        }
    }

    const QString allGranted(31, QLatin1Char('1'));
    Query admin(db, QStringLiteral(
                        "insert into 登陆 (用户,密码,权限,right1,right2,right3,right4,right5,right6,right7,"
                        "right8,right9) values (:用户,:密码,:权限,:r,:r,:r,:r,:r,:r,:r,:r,:r)"));
    admin.bindText(QStringLiteral("用户"), StoreCreator::kAdminUser)
        .bindText(QStringLiteral("密码"), passwordDigest(adminPassword))
        .bindText(QStringLiteral("权限"), QStringLiteral("管理员"))
        .bindText(QStringLiteral("r"), allGranted)
        .exec();
}
}  // namespace

bool StoreCreator::holdsStore(Database& db) {
    QSqlQuery probe(db.handle());
    return probe.exec(QStringLiteral("select 1 from 登陆 where 1=0"));
}

void StoreCreator::createDatabase(Database& db, const QString& adminPassword) {
    if (holdsStore(db)) {
        throw DbError(QStringLiteral("这个数据库里已经有店铺数据：%1").arg(db.target().describe()));
    }
    if (adminPassword.isEmpty()) {
        throw DbError(QStringLiteral("管理员密码不能为空"));
    }
    Transaction tx(db);
    Schema::create(db);
    // Best effort: without them the store works, and every start tries again.
    Schema::createFragmentIndexes(db);
    seedRows(db, adminPassword);
    tx.commit();
}

void StoreCreator::createPatchDatabase(const QString& path) {
    auto patch = Database::open(ConnectionTarget::fromSqliteFile(path), Database::OpenMode::Create);
    patch->execute(QStringLiteral("create table if not exists 命令表 (版本号 INTEGER, sql语句 TEXT)"));
}

namespace {

const QString kReadyMarker = QStringLiteral("ready");
constexpr int kLockWaitMs = 120000;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Everything in the folder but what creation itself keeps there.
QStringList storeEntries(const QString& dir) {
    QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.removeAll(StoreCreator::kLockFile);
    entries.removeAll(StoreCreator::kStagingFolder);
    return entries;
}

void syncPath(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void renameInto(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        throw DbError(QStringLiteral("无法把 %1 移到 %2：%3")
                          .arg(native(from), native(to), QString::fromLocal8Bit(std::strerror(errno))));
    }
}

// The store opens, every table and column is there, and the engine finds no damage: what
// `lanze-admin check` asks of a store.
void checkStore(const QString& dbFile) {
    auto db = Database::open(ConnectionTarget::fromSqliteFile(dbFile));
    const StoreCheck::Result r = StoreCheck::run(*db);
    if (!r.sound()) {
        throw DbError(
            QStringLiteral("新建的数据库不完整：%1").arg((r.missing + r.damage).join(QStringLiteral("；"))));
    }
}

void buildInStaging(const QString& staging, const QString& adminPassword) {
    const QDir s(staging);
    const QString dbFile = s.filePath(StoreFiles::kDatabase);
    {
        auto db = Database::open(ConnectionTarget::fromSqliteFile(dbFile), Database::OpenMode::Create);
        StoreCreator::createDatabase(*db, adminPassword);
    }
    // The last connection's close folds the write-ahead log back into the file; db1.db must be whole on
    // its own before it is moved, or the move would leave the log behind.
    const QFileInfo wal(dbFile + QStringLiteral("-wal"));
    if (wal.exists() && wal.size() > 0) {
        throw DbError(QStringLiteral("新建的数据库没有写完：%1").arg(native(wal.filePath())));
    }
    QFile::remove(wal.filePath());
    QFile::remove(dbFile + QStringLiteral("-shm"));
    WorkMode mode;
    mode.mode = WorkMode::kServer;
    mode.write(staging);
    QString templateError;
    ReportTemplates::installMissing(staging, &templateError);
    if (!templateError.isEmpty()) {
        throw DbError(templateError);
    }
    checkStore(dbFile);
    QString reason;
    if (!FileWrite::replace(s.filePath(kReadyMarker), QByteArrayLiteral("1"), &reason)) {
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(native(s.filePath(kReadyMarker)), reason));
    }
    syncPath(staging);
}

// Moves a finished staging folder's files into the store folder, db1.db last: the store exists from
// the moment db1.db does. Safe to run again after an interruption.
void moveIntoPlace(const QString& staging, const QString& dir) {
    const QDir s(staging);
    const QDir d(dir);
    for (const QString& name : s.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name != StoreFiles::kDatabase && name != kReadyMarker) {
            renameInto(s.filePath(name), d.filePath(name));
        }
    }
    syncPath(dir);
    renameInto(s.filePath(StoreFiles::kDatabase), d.filePath(StoreFiles::kDatabase));
    syncPath(dir);
    QDir(staging).removeRecursively();
}

// Under the folder's lock: makes the store, or finishes one whose creation was cut off after it had been
// built and checked. Returns false when the folder already holds a store.
bool createLocked(const QString& dir, const QString& adminPassword) {
    const QDir d(dir);
    const QString staging = d.filePath(StoreCreator::kStagingFolder);
    if (QFileInfo::exists(d.filePath(StoreFiles::kDatabase))) {
        // A creation cut off between its last move and tidying up leaves its empty staging folder.
        if (QFileInfo::exists(staging)) {
            QDir(staging).removeRecursively();
        }
        return false;
    }
    if (QFileInfo::exists(QDir(staging).filePath(kReadyMarker))) {
        moveIntoPlace(staging, dir);
        return true;
    }
    // A staging folder without the marker is a creation cut off before it was finished: nothing of it has
    // been moved into the store folder, so it is started again.
    if (QFileInfo::exists(staging) && !QDir(staging).removeRecursively()) {
        throw DbError(QStringLiteral("无法清除上次没有完成的新建：%1").arg(native(staging)));
    }
    const QStringList entries = storeEntries(dir);
    if (!entries.isEmpty()) {
        throw DbError(
            QStringLiteral("目录 %1 不是空的（有 %2 等），其中没有店铺数据库；为免建错地方，这里不新建店铺")
                .arg(native(dir), entries.first()));
    }
    if (!QDir().mkpath(staging)) {
        throw DbError(QStringLiteral("无法创建目录：%1").arg(native(staging)));
    }
    buildInStaging(staging, adminPassword);
    moveIntoPlace(staging, dir);
    return true;
}

bool createWithLock(const QString& dir, const QString& adminPassword) {
    if (adminPassword.isEmpty()) {
        throw DbError(QStringLiteral("管理员密码不能为空"));
    }
    if (!QDir().mkpath(dir)) {
        throw DbError(QStringLiteral("无法创建目录：%1").arg(native(dir)));
    }
    FolderLock lock(dir, StoreCreator::kLockFile, kLockWaitMs);
    bool created = false;
    try {
        created = createLocked(dir, adminPassword);
    } catch (const DbError&) {
        // A folder refused for the other files in it keeps nothing of ours; a creation that failed half
        // way keeps the lock file, which costs nothing and is used again by the next try.
        if (!QFileInfo::exists(QDir(dir).filePath(StoreCreator::kStagingFolder))) {
            lock.removeFile();
        }
        throw;
    }
    // A store made here was checked before its ready marker was written; moving it only renamed files.
    lock.removeFile();
    return created;
}

}  // namespace

bool StoreCreator::isUnusedFolder(const QString& dir) {
    const QFileInfo info(dir);
    if (!info.exists()) {
        return true;
    }
    if (!info.isDir()) {
        return false;
    }
    const QDir d(dir);
    if (QFileInfo::exists(QDir(d.filePath(kStagingFolder)).filePath(kReadyMarker))) {
        return true;  // a creation that was cut off, to be finished
    }
    return storeEntries(dir).isEmpty();
}

void StoreCreator::createFolder(const QString& dir, const QString& adminPassword) {
    if (!createWithLock(dir, adminPassword)) {
        throw DbError(QStringLiteral("这个目录里已经有店铺数据：%1").arg(native(dir)));
    }
}

StoreCreator::FirstStart StoreCreator::createFolderIfUnused(const QString& dir,
                                                            const QString& adminPassword) {
    return createWithLock(dir, adminPassword) ? FirstStart::Created : FirstStart::AlreadyThere;
}

}  // namespace lanze
