#include "board/StoreChangeWatcher.h"

#include <QRegularExpression>
#include <QSqlError>

#include "board/OrdersChanged.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/store/StoreGeneration.h"

namespace lanze {

QString StoreChangeWatcher::channelName(const Database& db) {
    QString channel = QStringLiteral("lanze_orders");
    const QString schema = db.target().schema.toLower();
    if (!schema.isEmpty()) {
        // Any character outside a-z, 0-9 and _ becomes _, which keeps the quoted notify name
        // plain: schema "Shop-1" gives lanze_orders_shop_1.
        static const QRegularExpression unsafe(QStringLiteral("[^a-z0-9_]"));
        channel += QLatin1Char('_') + QString(schema).replace(unsafe, QStringLiteral("_"));
    }
    return channel;
}

StoreChangeWatcher::StoreChangeWatcher(Database& db, QObject* parent) : QObject(parent), db_(db) {
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(50);
    connect(&settleTimer_, &QTimer::timeout, this, &StoreChangeWatcher::ordersChanged);
    connect(&settleTimer_, &QTimer::timeout, &OrdersChanged::hub(), &OrdersChanged::announce);
    connect(&settleTimer_, &QTimer::timeout, this, &StoreChangeWatcher::checkGeneration);
    // Read before watching starts, so checkGeneration compares later readings with the store as
    // this watcher first saw it.
    generation_ = StoreGeneration::read(db_);
    if (db_.dialect().isPostgres()) {
        channel_ = channelName(db_);
        QSqlDriver* driver = db_.handle().driver();
        if (!driver->subscribeToNotification(channel_)) {
            throw DbError(QStringLiteral("无法接收其他工作站的订单通知：%1").arg(driver->lastError().text()));
        }
        connect(driver, &QSqlDriver::notification, this, &StoreChangeWatcher::onNotification);
    } else {
        lastVersion_ = dataVersion();
        pollTimer_.setInterval(kPollMilliseconds);
        connect(&pollTimer_, &QTimer::timeout, this, &StoreChangeWatcher::poll);
        pollTimer_.start();
    }
}

StoreChangeWatcher::~StoreChangeWatcher() {
    if (!channel_.isEmpty()) {
        QSqlDriver* driver = db_.handle().driver();
        if (driver) {
            driver->unsubscribeFromNotification(channel_);
        }
    }
}

qint64 StoreChangeWatcher::dataVersion() {
    Query q(db_, QStringLiteral("pragma data_version"));
    q.exec();
    return q.next() ? q.integer(QStringLiteral("data_version")) : -1;
}

void StoreChangeWatcher::poll() {
    qint64 version = -1;
    try {
        version = dataVersion();
    } catch (const DbError&) {
        return;  // the file is busy for a moment; the next poll asks again
    }
    if (version != lastVersion_) {
        lastVersion_ = version;
        announce();
    }
}

void StoreChangeWatcher::onNotification(const QString& name, QSqlDriver::NotificationSource source,
                                        const QVariant&) {
    // SelfSource is this connection's own notify, which afterCommit has already announced, so only
    // other sources count.
    if (name == channel_ && source != QSqlDriver::SelfSource) {
        announce();
    }
}

void StoreChangeWatcher::checkGeneration() {
    QString now;
    try {
        now = StoreGeneration::read(db_);
    } catch (const DbError&) {
        return;  // asked again at the next change
    }
    if (now == generation_) {
        return;
    }
    generation_ = now;
    // generation_ moves on either way, so each new generation is judged only once; only a
    // generation not made here emits storeReplaced.
    if (!StoreGeneration::isMadeHere(db_, now)) {
        emit storeReplaced();
    }
}

void StoreChangeWatcher::announce() {
    // An active timer is not restarted, so a steady stream of changes still fires every 50 ms
    // instead of being put off.
    if (!settleTimer_.isActive()) {
        settleTimer_.start();
    }
}

void notifyOrdersChanged(Database& db) {
    if (db.dialect().isPostgres()) {
        // Postgres delivers a notify sent inside a transaction only when that transaction commits,
        // which matches the hub announcement that afterCommit defers.
        db.execute(QStringLiteral("notify \"%1\"").arg(StoreChangeWatcher::channelName(db)));
    }
    db.afterCommit([] { OrdersChanged::hub().announce(); });
}

}  // namespace lanze
