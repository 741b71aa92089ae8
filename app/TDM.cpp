#include "app/TDM.h"

#include <QDebug>
#include <QDir>

#include "core/db/DbError.h"
#include "core/store/SkinFile.h"
#include "core/store/StationName.h"
#include "core/store/StoreCreator.h"
#include "core/store/StoreFiles.h"
#include "core/store/WorkMode.h"

namespace lanze {

namespace {
TDM* current = nullptr;
}

TDM::TDM(QString storeDir) : storeDir_(std::move(storeDir)) {
    if (!current) {
        current = this;
    }
}

TDM::~TDM() {
    if (current == this) {
        current = nullptr;
    }
}

TDM* TDM::instance() {
    return current;
}

QString TDM::storeFile(const QString& name) const {
    return QDir(storeDir_).filePath(name);
}

QString TDM::connectionFailureText(const StartResult& result) const {
    return QStringLiteral("%1\n\n原因：%2\nmoshi.ini：%3")
        .arg(kConnectionFailed, result.connectionError,
             QDir::toNativeSeparators(storeFile(StoreFiles::kWorkMode)));
}

QString TDM::createdStoreText() const {
    const QString dir = QDir::toNativeSeparators(storeDir_);
    return QStringLiteral(
               "这是第一次启动：已在 %1 新建店铺。\n初始用户 admin，密码 %2。\n"
               "想先用示例数据试用，可以关闭程序后运行：\nlanze-admin generate %1 --days 3")
        .arg(dir, StoreCreator::kInitialPassword);
}

TDM::StartResult TDM::start() {
    StartResult r;
    db_.reset();
    try {
        // Only a folder that does not exist or is empty gets a new store: a folder with anything else in it
        // (a station that lost its moshi.ini, a mistyped --home pointing at other files) must not quietly
        // turn into a second, empty shop.
        if (StoreCreator::isUnusedFolder(storeDir_)) {
            r.createdStore =
                StoreCreator::createFolderIfUnused(storeDir_) == StoreCreator::FirstStart::Created;
        }
        const WorkMode mode = WorkMode::read(storeDir_);
        db_ = Database::open(mode.databaseTarget(storeDir_));
        // A database that opens but holds no store (an empty file, a fresh server database) is as
        // useless to the stations as one that does not open.
        if (!StoreCreator::holdsStore(*db_)) {
            throw DbError(QStringLiteral("数据库中没有店铺数据：%1").arg(db_->target().describe()));
        }
    } catch (const DbError& e) {
        db_.reset();
        r.connectionError = e.message();
        return r;
    }
    r.connected = true;
    StationName::set(StationName::ofFolder(storeDir_));
    // The sign-in switches the skin on from this file; a folder that lost it gets the shipped look back.
    QString skinError;
    if (!SkinFile::ensure(storeDir_, &skinError)) {
        qWarning().noquote() << skinError;  // the program runs on without the skin
    }
    try {
        r.upgrade = CommandTableUpgrade::run(*db_, storeFile(StoreFiles::kPatchDatabase));
        for (const QString& failure : r.upgrade.fragmentIndexFailures) {
            qWarning().noquote() << QStringLiteral("未能建立电话片段查询的索引（查询照常，只是较慢）：")
                                 << failure;
        }
    } catch (const DbError& e) {
        r.upgradeError = e.message();
    }
    return r;
}

}  // namespace lanze
