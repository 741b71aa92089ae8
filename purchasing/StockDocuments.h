#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/types/Money.h"
#include "purchasing/StockBooking.h"

namespace lanze {

class Database;

// One line of a stock document as composed: what, at what unit cost, how many, for how much.
struct StockLine {
    QString name;
    Money unitCost;
    double quantity = 1;
    Money amount;
};

// A stock document: its header in 采购进货主表 and its lines.
struct StockDocument {
    QString number;
    QDate date;
    QString employee;
    QString remark;
    QString supplier;
    Money due;   // 应付货款 in, 应收帐款 out
    Money paid;  // 实付货款 in, 实收帐款 out
    QList<StockLine> lines;
};

// What the compose pages accept as a line's cost and quantity, and the documents' saves and deletes.
class StockDocuments {
  public:
    static inline const QString kDuplicate = QStringLiteral("货单编号已经重复");
    static inline const QString kReceived = QStringLiteral("入库完毕！！");
    static inline const QString kReturned = QStringLiteral("退货完毕！！");
    static inline const QString kInFailed = QStringLiteral("入库数据不正确！！");
    static inline const QString kOutFailed = QStringLiteral("退货数据不正确！！");
    static inline const QString kNoRight = QStringLiteral("只有管理员或者库管员才可以进行此项操作！！");
    static inline const QString kNotAnItem = QStringLiteral("没有在商品资料里设置，不能入库");
    static inline const QString kConfirmDelete = QStringLiteral("确实要删除吗？");
    static inline const QString kNotACost = QStringLiteral("单价请输入不小于0的数字！！");
    static inline const QString kNotAQuantity = QStringLiteral("数量请输入不为0的数字！！");
    static inline const QString kNoLines = QStringLiteral("请先添加产品！！");

    // A typed unit cost: a number not below 0; nothing for letters or a negative amount.
    static std::optional<Money> parseCost(const QString& text);
    // A typed quantity: a number other than 0; nothing for letters or 0.
    static std::optional<double> parseQuantity(const QString& text);
    // amount = cost × quantity, to the ten-thousandth.
    static Money amountOf(Money cost, double quantity) { return cost * quantity; }
    // Sum of the lines' amounts: the payable (or receivable) a document proposes.
    static Money total(const QList<StockLine>& lines);

    // Whether the operator's role lets them move finished goods: it contains 管理员 or 库管员.
    static bool mayMoveFinishedGoods(const QString& role);

    // Saves a purchase receipt: header, lines and the goods' stock in one transaction, taken alone
    // against every other station's document, so that its number cannot be taken twice. False, with
    // nothing written, when the number is already in use. Throws DbError (nothing written).
    static bool saveReceipt(Database& db, const StockDocument& receipt);
    // The same, with the day's next number taken inside that transaction; returns it.
    static QString saveReceiptNumbered(Database& db, StockDocument receipt);

    // The first line naming no menu item, nothing when all of them do. Throws DbError.
    static std::optional<QString> missingItem(Database& db, const QList<StockLine>& lines);
    // Finished goods in: header and lines into the stock-in tables, the items' stock raised. Refuses (false,
    // nothing written) a number in use. A line naming no item stops it before anything is written:
    // missingItem says which. Throws DbError (nothing written).
    static bool saveFinishedIn(Database& db, const StockDocument& document);
    // Finished goods out: header (receivable) and lines into the stock-out tables, the items' stock
    // lowered, an item without a row created with negative stock. False for a number in use.
    static bool saveFinishedOut(Database& db, const StockDocument& document);

    // Deletes a document's lines and then its header; stock stays as it is. Throws DbError.
    static void removeDocument(Database& db, const QString& number);
    // Lines of the stock-in or stock-out tables.
    static inline const QString kInLines = QStringLiteral("采购进货明细表");
    static inline const QString kOutLines = QStringLiteral("采购退货明细表");

    // The lines of one document, in the order they were written. Throws DbError.
    static QList<StockLine> lines(Database& db, const QString& linesTable, const QString& number);

  private:
    static void writeReceipt(Database& db, const StockDocument& receipt);
    static bool numberTaken(Database& db, const QString& number);
    static void writeDocument(Database& db, const StockDocument& d, const QString& type,
                              const QString& linesTable, bool receivable);
};

}  // namespace lanze
