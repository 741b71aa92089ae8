#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/types/Money.h"
#include "orders/Cart.h"
#include "orders/CartTotals.h"
#include "orders/OrderDraft.h"

namespace lanze {

class Database;

// The store's 退菜规则: "任意" lets the stored lines be changed and deleted freely; "不任意" locks them,
// and what was taken back is a line of its own with a negative quantity.
enum class ReturnRule { Free, Locked };

// A saved order as the modification window loads it from its first line, with the customer's record.
struct OrderUnderChange {
    QString number;           // 单据编号
    QDate businessDay;        // 购物日期, kept
    QString time;             // 时间, kept
    QString mealPeriod;       // 上下午, kept
    QString dispatchTime;     // 发货时间, kept when one was stored
    QDateTime openedAt;       // 开单日期时间, kept
    QString orderType;        // 订单类型, kept
    QString table;            // 餐台号, kept
    bool dispatched = false;  // 发货完毕
    bool paid = false;        // 交款完毕: such an order is only shown

    PanelCustomer customer;  // id ("无" without a customer), name, phone, address, company, region, type
    QString qq;
    QString pointsText;   // 积分 as stored
    QString balanceText;  // 账户余额 as stored
    QString paymentMethod;
    QString staff;  // 配送工
    QString dispatchRemark;
    QDateTime deliveryTime;  // 送餐日期 + 送餐时间

    QString discountText;  // 打折, "10" when none was stored
    QString roundOffText;  // 抹零金额, "0" when none was stored
    Money storedTotal;     // 折后金额
    QString shownTotal;    // the stored total as the totals bar shows it

    // From the customer record (nothing for "无").
    QString manualCode;
    QString purchaseCount;
    QString purchaseAmount;
    QString recordBalance;  // 帐户余额 of the record now
    QStringList addresses;  // the default address and the further ones

    // What the order's stored lines were when loaded: a save finding another fingerprint is refused.
    QString fingerprint;
};

// The settings the modification's save reads.
struct ModificationSettings {
    QString totalPrecision;                    // 计算精度
    QString pointsRule = QStringLiteral("1");  // 积分规则
    bool mayModify = true;                     // the operator's right to modify orders
    QString dateSeparator = QStringLiteral("-");
};

struct ModificationOutcome {
    enum class Kind { Saved, Refused, Failed };
    Kind kind = Kind::Failed;
    QString message;     // Saved: "修改完毕" or "结账完毕"; otherwise why not
    QString errorText;   // Failed: for the log
    QString clipboard;   // Saved: the order summary
    QString shownTotal;  // Saved: the total as stored
    bool saved() const { return kind == Kind::Saved; }
};

// Changing a saved order ("订单修改"): its lines are copied into 订单修改临时表 under the order number and
// this station, edited there by the cart rules of every order window (with the return rule's
// differences), then written back over the stored lines. The save is one transaction: the stock of the
// stored lines comes back, the lines are replaced, the new lines take their stock, the customer is
// updated and, for "立即结账", the order is collected; nothing of it is left half done. The stored lines
// are compared inside that transaction with what was loaded, so a save over an order another station
// changed (modified, dispatched, collected, deleted) is refused instead of undoing that change.
class OrderModification {
  public:
    enum class Mode { Modify, SettleNow };  // "修改订单" (结束点菜) or "立即结账"

    static inline const QString kModified = QStringLiteral("修改完毕");
    static inline const QString kSettled = QStringLiteral("结账完毕");
    static inline const QString kNoRight = QStringLiteral("您没有修改订单的权限");
    static inline const QString kNotDispatched = QStringLiteral("该订单状态为未发货，不能立即结账");
    static inline const QString kPaidViewOnly =
        QStringLiteral("该定单已经收款完毕，无法修改该定单内容，如果想修改内容，请另外开单！！");
    // What every action on an order says, before its own consequence, of an order another station
    // changed since it was read.
    static inline const QString kChangedByAnotherStation =
        QStringLiteral("该订单已在其他工作站修改、派工或收款");
    static inline const QString kChangedElsewhere =
        kChangedByAnotherStation + QStringLiteral("，本次修改未保存，请关闭后重新打开该订单");
    static inline const QString kGone = QStringLiteral("该订单已经被删除，无法修改");
    static inline const QString kOtherCustomer =
        QStringLiteral("客户编号与该订单的客户不符，本次修改未保存，请关闭后重新打开该订单");
    static inline const QString kNoChange = QStringLiteral("不变化");
    static inline const QString kFree = QStringLiteral("任意");
    static inline const QString kLocked = QStringLiteral("不任意");

    static ReturnRule ruleOf(const QString& storeSetting) {
        return storeSetting.trimmed() == kLocked ? ReturnRule::Locked : ReturnRule::Free;
    }

    OrderModification(Database& db, QString station, ReturnRule rule)
        : db_(db), station_(std::move(station)), rule_(rule) {}

    // Empties this station's scratch rows and copies the order's lines in as "老单". Nothing when the
    // order has no line. Throws DbError.
    std::optional<OrderUnderChange> load(const QString& number, const QString& precision);
    const std::optional<OrderUnderChange>& loaded() const { return loaded_; }

    // The scratch lines of the loaded order, with the return rule's merging and locking.
    Cart cart() const;
    CartScope scope() const;
    ReturnRule rule() const { return rule_; }

    // "退菜" on a line. 任意: the line goes. 不任意: a "新单" line goes; of a "老单" line, quantityText
    // (what the return dialog took: a whole number from 1 to the line's quantity) is given back as a
    // "新单" line of the negative quantity. Returns the refusal, empty when done; the id of a new
    // return line in newLine.
    QString returnDish(qint64 lineId, const QString& quantityText, qint64* newLine = nullptr);
    static inline const QString kReturnRefused = QStringLiteral("退菜数量必须是1到该菜品数量之间的整数");
    // Whether the line needs the return dialog (a "老单" line under 不任意).
    bool asksQuantity(const CartLine& line) const {
        return rule_ == ReturnRule::Locked && line.origin == CartScope::kStoredLine;
    }
    // A double click lowers a line only under 任意.
    bool doubleClickLowers() const { return rule_ == ReturnRule::Free; }

    // The totals bar: the stored 折后金额 while the lines, the discount and the round-off are as loaded,
    // else computed as in every order window.
    CartTotals totals(const QString& discountText, const QString& roundOffText,
                      const QString& precision) const;

    // "修改订单" / "立即结账". The draft holds the panel and header as the window shows them (its cart
    // key is not read); addressChange is the "订餐地址发生变化：" choice. now: the moment of the save.
    // The panel's fields are written onto the order's own customer: a draft naming another customer
    // (kOtherCustomer) is refused, as is "立即结账" of an order paid from the account
    // (Payment::kAccountNotSettledAtSave); a refusal writes nothing.
    ModificationOutcome save(const OrderDraft& draft, Mode mode, const ModificationSettings& settings,
                             const QDateTime& now = QDateTime::currentDateTime());

    // The fingerprint of an order's stored lines (empty without lines); locked: the lines are read
    // locked until the caller's transaction ends. Throws DbError.
    static QString fingerprintOf(Database& db, const QString& number, bool locked = false);

  private:
    Database& db_;
    QString station_;
    ReturnRule rule_;
    std::optional<OrderUnderChange> loaded_;
    std::vector<CartLine> loadedLines_;
};

}  // namespace lanze
