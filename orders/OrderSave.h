#pragma once

#include <QDateTime>
#include <QString>

#include "core/types/Money.h"
#include "orders/OrderDraft.h"

namespace lanze {

class Database;

// The settings a save reads, passed by the window (StationOptions and the store settings).
struct OrderSaveSettings {
    QString extensionHours;                    // 营业延长时间 (StationOptions::businessDayExtension)
    QString totalPrecision;                    // 计算精度 (StationOptions::totalPrecision)
    QString pointsRule = QStringLiteral("1");  // 店名.积分规则: yuan per point (signInState().pointsRule)
};

// What a save came to, for the window to act on.
struct OrderSaveOutcome {
    enum class Kind {
        Saved,    // written and committed: print (unless 开单后打印 is 不打印), then close or reset
        Refused,  // message says why; nothing was written, the save button is enabled again
        MergeQuestion,  // a new customer whose name and address are stored: ask kMergeQuestion
        Failed          // message shown, errorText for the log; nothing written, the cart as it was
    };
    Kind kind = Kind::Failed;
    QString message;
    QString errorText;
    // Shown after message when not empty: the delivery and counter windows follow a failed save and an
    // empty cart with "bccg为假".
    QString followUp;

    // Saved.
    QString orderNumber;
    qint64 customerId = 0;
    QString clipboard;   // the order summary, copied silently
    QString phone;       // the phone box after the save (the combined numbers after a merge)
    QString shownTotal;  // the total as the totals bar shows it
    Money balanceAfter;  // the customer's balance once this order is charged

    // MergeQuestion: the stored customer of the same name and address, and its numbers.
    qint64 existingCustomerId = 0;
    QString existingPhones;

    bool saved() const { return kind == Kind::Saved; }
};

// "保存订单F1" of every order window (and the dine-in window's "结束点菜F1" / "立即结账F2"): the cart of a
// window becomes an order of one 产品销售开票 line per cart line, and in the same transaction the customer is
// stored or updated (count, amount, points, balance, address), the stock of the items and, through their
// recipes, of the purchase goods is taken out, the delivery worker's text message is queued and the cart is
// closed. The order is numbered inside that transaction while every other station's save of the same store
// waits, so two stations never draw the same number; a new customer's id comes from its own insert. Any
// failure leaves nothing written.
//
// The draft's form picks the rules: the telephone and delivery windows ask the merge question and
// charge an account payment; the dine-in and counter windows settle at entry through their settlement
// panel (cash, credit bill or split payment with stored value), store a member only when the order is
// a member's, and write the order as eaten in (堂食).
//
// The merge question's buttons: "合并客户资料" calls saveMerged, "新建客户资料" saveAsNewCustomer,
// "暂时退出" writes nothing (the window enables its save button again).
class OrderSave {
  public:
    static inline const QString kUnregisteredAccount = QStringLiteral("未注册用户不能使用帐户支付");
    static inline const QString kBalanceTooLow = QStringLiteral("帐户余额不足！！");
    // A line came into the cart while the order was being saved; nothing was written.
    static inline const QString kCartChanged = QStringLiteral("购物车在保存时有改动，请再保存一次");
    static inline const QString kEmptyCart = QStringLiteral("购物车不能空！！");
    static inline const QString kEmptyPhone = QStringLiteral("客户电话不能空！！");
    static inline const QString kEmptyAddress = QStringLiteral("客户地址不能空！！");
    // Paid at entry: the settlement panel's refusals.
    static inline const QString kSplitMismatch =
        QStringLiteral("此收款模式为【联合结账】，【联合结账】金额与应付金额不等");
    static inline const QString kStoredValueWithoutMember = QStringLiteral("无会员信息，不能使用储值支付");
    static inline const QString kStoredValueTooLow = QStringLiteral("帐户余额不足");
    static inline const QString kNoSigner = QStringLiteral("请录入签单人姓名");
    static inline const QString kMergeQuestion =
        QStringLiteral("客户姓名和联系地址同时存在，讲此电话合并到老客户资料并继续吗？");
    static inline const QString kMergeButton = QStringLiteral("合并客户资料");
    static inline const QString kNewCustomerButton = QStringLiteral("新建客户资料");
    static inline const QString kLeaveButton = QStringLiteral("暂时退出");
    static inline const QString kFailedPrefix = QStringLiteral("102错误提示：");
    static inline const QString kDeliveryFailedPrefix = QStringLiteral("101错误提示：");
    static inline const QString kDineInFailedPrefix = QStringLiteral("103错误提示：");
    static inline const QString kCounterFailedPrefix = QStringLiteral("104错误提示：");
    static inline const QString kDineIn = QStringLiteral("堂食");
    static inline const QString kPromptFailed = QStringLiteral("bccg为假");
    static inline const QString kAccountPayment = QStringLiteral("帐户支付");
    static inline const QString kCash = QStringLiteral("现金");
    static inline const QString kCreditBill = QStringLiteral("签单");
    static inline const QString kQuickOpening = QStringLiteral("快速开单");
    static inline const QString kCallOpening = QStringLiteral("来电开单");

    // "保存订单". now: the moment of the save (the business day, 时间, 开单日期时间 and 发货时间 follow it).
    static OrderSaveOutcome save(Database& db, const OrderDraft& draft, const OrderSaveSettings& settings,
                                 const QDateTime& now = QDateTime::currentDateTime());
    // "合并客户资料": the order goes to the stored customer, whose numbers get the typed one appended.
    static OrderSaveOutcome saveMerged(Database& db, const OrderDraft& draft, qint64 existingCustomerId,
                                       const OrderSaveSettings& settings,
                                       const QDateTime& now = QDateTime::currentDateTime());
    // "新建客户资料": a new customer after all, beside the stored one of the same name and address.
    static OrderSaveOutcome saveAsNewCustomer(Database& db, const OrderDraft& draft,
                                              const OrderSaveSettings& settings,
                                              const QDateTime& now = QDateTime::currentDateTime());

    // The next order number of a business day: its "yyyyMMdd" and a counter from "0001", one past the
    // highest number of that day ("…9999" is followed by "…10000"). The caller holds the numbering
    // turn (Database::takeTurn). Throws DbError.
    static QString nextNumber(Database& db, const QDate& businessDay);

    // The status text of a new order from its two flags.
    static QString statusOf(bool dispatched, bool paid);
};

}  // namespace lanze
