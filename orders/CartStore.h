#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/types/Money.h"

namespace lanze {

class Database;

// The call a telephone window's cart belongs to, kept with the cart so that a window lost to a crash comes
// back as the call it was: its caption, opening mode, call-history row (finished when the window closes)
// and recording. Empty for a cart of any other window.
struct CartCall {
    QString openingMode;   // "来电开单" or "快速开单"
    QString caption;       // "来电MODEM：" + number, ...
    qint64 historyId = 0;  // 来电历史记录表.编号; 0 when there is none
    QString recordingFile;
    bool operator==(const CartCall&) const = default;
};

// A cart as its station keeps it between windows: the header row of 购物车表头 (key, station, caller
// number, customer, opened at, the call) with what its lines in 销售临时表 add up to.
struct CartHeader {
    QString key;
    QString station;
    QString callerNumber;
    QString customerId;  // 客户资料.id as text, or "无" for a customer not yet stored
    QDateTime openedAt;
    CartCall call;
    qint64 lines = 0;
    Money amount;  // sum of 应付货款, before discount
};

// The carts of the order windows. A window opens its cart here and closes it here; a cart whose window
// was lost (a crash, a power cut) keeps its header and lines, and the station offers it back at its
// next start: reopened with its caller number and customer, or discarded when the operator says so.
// A station only ever sees, adopts and discards its own carts.
class CartStore {
  public:
    static inline const QString kNoCustomer = QStringLiteral("无");

    // A new cart for a window of this station: a new key and its header. Throws DbError.
    static QString open(Database& db, const QString& station, const QString& callerNumber,
                        const QString& customerId = kNoCustomer, const CartCall& call = {});
    // The header of a cart whose key the window made before (CartKey::make): a window shows first and
    // writes its header just after, with the customer it has loaded by then. Throws DbError.
    static void store(Database& db, const QString& key, const QString& station, const QString& callerNumber,
                      const QString& customerId, const CartCall& call = {});
    // The customer the window has loaded, kept with the cart so that a cart offered back brings it.
    static void setCustomer(Database& db, const QString& key, const QString& customerId);
    // The call the window's cart belongs to, as the window learns it (the history row comes after the
    // lookup, the recording when the handset is lifted).
    static void setCall(Database& db, const QString& key, const CartCall& call);

    // The station's carts that still hold lines, oldest first, leaving out the keys its open windows
    // hold. Headers of this station left without lines are dropped on the way (nothing to offer).
    static std::vector<CartHeader> leftovers(Database& db, const QString& station,
                                             const QStringList& openKeys = {});
    // The header of one of the station's carts, for the window that takes it over; nothing when the
    // key is not one of this station's carts.
    static std::optional<CartHeader> adopt(Database& db, const QString& station, const QString& key);
    // Header and lines of one of the station's carts, in one transaction. False (nothing deleted) when
    // the key is not one of this station's carts.
    static bool discard(Database& db, const QString& station, const QString& key);
    // Hands every cart kept under one station name to another (the station's name changed).
    static void renameStation(Database& db, const QString& from, const QString& to);

    // The cart of an order being saved: header and lines go inside the save's own transaction, so that
    // a saved order's cart is never offered back and a save that fails keeps its cart. The key is the
    // window's own (a UUID), so no station check is needed. Returns how many lines it removed: a line
    // added to the cart after the save read it must not go unsaved (the save refuses then).
    static qint64 closeSaved(Database& db, const QString& key);

    // The table and its index as an existing store gets them (also in the shipped upgrade table).
    static inline const QString kTable = QStringLiteral("购物车表头");
};

}  // namespace lanze
