#pragma once

#include "orders/ui/OrderWindowBase.h"

class QCheckBox;
class QLineEdit;

namespace lanze {

class ScannerInput;
class SettlementPanel;

// The counter window (手工开单-此模式适合先付款后用餐的快餐店模式): a sale at the counter, picked by item
// code or barcode (typed, or scanned into whatever control takes no text) and paid at once through the
// settlement panel. A member is optional ("会员消费"); the order is saved as dispatched unless the
// station dispatches and "已发货状态" is unchecked.
class Txiaoshou_tiaoma : public OrderWindowBase {
    Q_OBJECT
  public:
    static inline const QString kMemberPurchase = QStringLiteral("会员消费");
    static inline const QString kDispatched = QStringLiteral("已发货状态");
    static inline const QString kCodeCaption = QStringLiteral("商品编码/条形码：");
    static inline const QString kCodeBox = QStringLiteral("商品编码/条形码");
    static inline const QString kItemGrid = QStringLiteral("菜品表格");
    static inline const QString kNotFound = QStringLiteral("没有找到该菜品编号或者拼音简写");

    explicit Txiaoshou_tiaoma(Database& db, QWidget* parent = nullptr);

    static OrderWindowTraits traitsFor();

    // Enter or "确定" in the item-code box: one match goes into the cart, none is said, several stay
    // listed in the grid. The box is cleared and keeps the focus.
    void enterCode();
    // Enter or a double click in the item grid.
    void addGridItem();
    SettlementPanel* settlement() const { return panel_; }

  protected:
    void completeDraft(OrderDraft& draft) const override;
    void opened() override;
    void clearForNextOrder() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void filterGrid(const QString& text);
    void memberPurchase(bool on);

    QCheckBox* member_ = nullptr;
    QLineEdit* code_ = nullptr;
    DataGrid* itemGrid_ = nullptr;
    SettlementPanel* panel_ = nullptr;
    ScannerInput* scanner_ = nullptr;
};

}  // namespace lanze
