#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/db/Query.h"
#include "core/records/TableRows.h"
#include "core/types/NumberInput.h"
#include "customers/CustomerPick.h"

namespace lanze {

// One exchange as the dialog asks for it.
struct ExchangeRequest {
    qint64 customerId = 0;
    QDate date;         // 兑换日期, the day only
    QString gift;       // 兑换礼品: a gift of the list or a typed text
    double points = 0;  // 等价积分, as the operator saw it
    QString remark;     // 备注
    // The store does not let prices be edited by hand: the points must still be the listed gift's
    // when the exchange is written (a gift repriced since it was chosen is refused), and a gift that
    // is not on the list cannot be exchanged.
    bool priceLocked = false;
};

struct ExchangeOutcome {
    bool done = false;
    QString message;         // kDone or the refusal
    double pointsLeft = 0;   // the customer's points after the exchange
    double pointsTaken = 0;  // what came off the customer's points, as the record holds it
};

// Points spent on gifts: the customer's points are lowered and the exchange recorded together, with the
// customer's points read under the store's exclusive lock, so that two stations exchanging for one
// customer at once never take more points than the customer has.
class PointsExchange {
  public:
    static inline const QString kDone = QStringLiteral("录入完毕");
    static inline const QString kShort = QStringLiteral("积分不足");
    static inline const QString kNoCustomer = QStringLiteral("请先选择兑换积分的客户");
    static inline const QString kCustomerGone = QStringLiteral("该客户已不存在，无法兑换！！");
    static inline const QString kNotANumber = QStringLiteral("等价积分必须是数字");
    static inline const QString kNegative = QStringLiteral("等价积分不能为负数");
    static inline const QString kNoSuchGift = QStringLiteral("请从兑换商品列表中选择兑换商品");
    // %1: the gift's points now.
    static inline const QString kPriceChanged =
        QStringLiteral("该兑换商品的兑换积分已改为%1，请重新选择兑换商品");
    static inline const QString kNotFound =
        QStringLiteral("没有找到该客户信息，自动识别为新客户，如果您认为是老客户，请重新选择");
    static inline const QString kNotUnique =
        QStringLiteral("对不起，您设置的搜索条件太简单，找到的客户数量不唯一，无法进行准确的客户定位！！");
    static inline const QString kNote = QStringLiteral("积分是在使用帐户订餐、收款和退款时发生变化");
    static inline const QString kNoCustomerId = QStringLiteral("无");

    // The points typed into 等价积分: a number not below 0.
    static NumberReading<double> readPoints(const QString& text);

    // Customers whose manual code is exactly the code, at most `limit` of them.
    static std::vector<PickedCustomer> byManualCode(Database& db, const QString& code, int limit = 2);

    // The gift names in table order, and one gift's points (the first gift of that name).
    static QStringList giftNames(Database& db);
    static std::optional<double> giftPoints(Database& db, const QString& gift);

    // How points are written into a text box and a message: as many places as they have, up to 12.
    static QString pointsText(double points) { return QString::number(points, 'g', 12); }

    // Takes the points and records the exchange in one transaction, or refuses and writes nothing.
    // Throws DbError (everything rolled back).
    static ExchangeOutcome exchange(Database& db, const ExchangeRequest& request);
};

// The search of the exchange records.
struct ExchangeFilter {
    std::optional<std::pair<QDate, QDate>> days;  // both ends inclusive
    std::optional<QString> name;                  // the customer's exact name
    std::optional<QString> gift;                  // the exact gift
};

class ExchangeHistory {
  public:
    static inline const QString kDeleted = QStringLiteral("删除完毕，客户积分恢复完毕");

    // The records have no key of their own: they are addressed by the engine's row id.
    static TableRows rows(Database& db);
    // The not yet executed list statement (with the identity field), in date order.
    static Query statement(Database& db, const ExchangeFilter& filter);
    // Deletes the record and gives its customer back exactly the points it recorded, in one transaction.
    // A record deleted or changed by another station meanwhile throws RowChangedElsewhere and restores
    // nothing; a customer deleted since keeps nothing to restore and the record goes. Throws DbError.
    static void remove(Database& db, const RowIdentity& record);
};

// The gift list.
class ExchangeGifts {
  public:
    static inline const QString kSaved = QStringLiteral("保存成功");
    static inline const QString kConfirmDelete = QStringLiteral("确实要删除吗？");
    static inline const QString kPointsRefused = QStringLiteral("兑换积分必须是不小于0的数字");

    static TableRows rows(Database& db);
    // Cheapest first, as the list shows them.
    static QString listSql(Database& db);
};

}  // namespace lanze
