#pragma once

#include <QObject>
#include <QSqlDriver>
#include <QTimer>

namespace lanze {

class Database;

// Tells this station when another station has saved or changed orders in the shared store, so that
// the board can refresh itself instead of waiting for the operator. Every watcher feeds what it hears
// to OrdersChanged::hub(), where the windows listen.
//
// On the server every order writer announces its commit (notifyOrdersChanged); the watcher listens on
// the store's channel. On the embedded engine the watcher polls the database file's change counter,
// which moves whenever another connection commits anything (so a call logged elsewhere also counts).
// Changes made through this station's own connection are not reported here: notifyOrdersChanged
// announces them to the hub itself once they commit.
class StoreChangeWatcher : public QObject {
    Q_OBJECT
  public:
    static constexpr int kPollMilliseconds = 500;

    // Starts watching at once; db must outlive the watcher. Throws DbError when the store cannot be
    // watched.
    explicit StoreChangeWatcher(Database& db, QObject* parent = nullptr);
    ~StoreChangeWatcher() override;

    // The notification channel of a store; stores in different schemas of one server database do not
    // hear each other.
    static QString channelName(const Database& db);

  signals:
    // Another station changed the store; several changes close together give one signal.
    void ordersChanged();
    // Another station restored, initialised or compacted the store: what this station read at sign-in
    // no longer stands, and its operator should sign in again. Sent once for each such change.
    void storeReplaced();

  private:
    void checkGeneration();
    void poll();
    void onNotification(const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload);
    void announce();
    qint64 dataVersion();

    Database& db_;
    QString channel_;
    QTimer pollTimer_;
    QTimer settleTimer_;
    qint64 lastVersion_ = -1;
    QString generation_;
};

// Called by every order writer after its change (inside or after its transaction). This station's
// OrdersChanged hub hears of it once the transaction commits, and not at all when it is rolled back. On
// the server it also sends the store's notification, delivered to the other stations on the same
// commit; on the embedded engine the file's change counter tells them. Throws DbError.
void notifyOrdersChanged(Database& db);

}  // namespace lanze
