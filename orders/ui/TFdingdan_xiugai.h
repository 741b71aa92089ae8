#pragma once

#include "app/ui/WindowRoles.h"
#include "orders/OrderModification.h"
#include "orders/ui/OrderWindowBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lanze {

// "订单修改": a saved order opened from the board (a double click on its row) and changed on the shared
// order window: the lines in this station's rows of 订单修改临时表 under the store's 退菜规则, the panel and
// header loaded from the order, saved back by "修改订单" or settled at once by "立即结账". A paid order
// is only shown. One window, shown modally again for every order.
class TFdingdan_xiugai : public OrderWindowBase, public OrderTaking {
    Q_OBJECT
  public:
    static inline const QString kCaption = QStringLiteral("订单修改");
    static inline const QString kModify = QStringLiteral("修改订单");
    static inline const QString kSettle = QStringLiteral("立即结账");
    static inline const QString kReturn = QStringLiteral("退菜");
    static inline const QString kExit = QStringLiteral("退出");
    static inline const QString kPrintToo = QStringLiteral("同时打印");

    explicit TFdingdan_xiugai(Database& db, QWidget* parent = nullptr);

    // The board's order: loaded into the window (false, with the reason said, when it has no line). A
    // paid order is shown for viewing only, after its message.
    bool takeOrder(const QString& order) override;
    const QString& order() const { return order_; }
    bool viewOnly() const { return viewOnly_; }
    OrderModification& modification() { return *modification_; }

    // "退菜" on the current line (the return dialog asks how many of a stored line under 不任意).
    void returnDish();
    // "修改订单" / "立即结账".
    void save(OrderModification::Mode mode);
    // The change the "收 取" box leaves of the total, as "找 零" shows it.
    QString changeText() const;

    CartScope cartScope() const override;

  protected:
    void saveOrder() override { save(OrderModification::Mode::Modify); }
    void lineDoubleClicked(qint64 lineId) override;
    CartTotals totalsFor(const QString& discountText, const QString& roundOffText) override;
    void totalsShown() override;

  private:
    void setEditable(bool on);
    void lockStoredLine();
    void updateChange();

    std::unique_ptr<OrderModification> modification_;
    QString order_;
    bool viewOnly_ = false;
    QPushButton* modify_ = nullptr;
    QPushButton* settle_ = nullptr;
    QPushButton* return_ = nullptr;
    QCheckBox* printToo_ = nullptr;
    QLineEdit* received_ = nullptr;
    QLabel* change_ = nullptr;
};

}  // namespace lanze
