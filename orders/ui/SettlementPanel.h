#pragma once

#include <QStringList>
#include <QWidget>

#include "core/types/Money.h"
#include "orders/OrderDraft.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace lanze {

// How an order settled as it is entered (dine-in "立即结账", counter "直接收款") is paid: cash with the
// change, a credit bill with the signer's name, or a split between cash, voucher, stored value and card.
// The received box follows the total, so cash handed over exactly needs no typing; the money boxes take
// digits only. The save reads what the boxes say (settlement()) and checks it.
class SettlementPanel : public QWidget {
    Q_OBJECT
  public:
    static inline const QString kTotalPrefix = QStringLiteral("共:￥");
    static inline const QString kReceived = QStringLiteral("收 取");
    static inline const QString kChange = QStringLiteral("找 零");
    static inline const QString kSigner = QStringLiteral("签单人签字");
    static inline const QString kCash = QStringLiteral("现    金");
    static inline const QString kVoucher = QStringLiteral("代 金 卷");
    static inline const QString kStoredValue = QStringLiteral("储值支付");
    static inline const QString kCard = QStringLiteral("信 用 卡");

    // pageCaptions: the cash, credit-bill and split pages' captions, as the window names them.
    SettlementPanel(const QStringList& pageCaptions, QWidget* parent = nullptr);

    // The total: shown, and when it changed the received box set to it (the change back to 0).
    // shown: the total as the totals bar shows it (the station's 计算精度).
    void setTotal(Money total, const QString& shown);
    Money total() const { return total_; }

    EntrySettlement::Page page() const;
    // Shows the page and puts the focus in its first box, its text selected.
    void showPage(EntrySettlement::Page page);
    void setStoredValueEnabled(bool on);
    // The next order: the cash page, the split boxes back to "0", no signer, received := total.
    void reset();

    // The boxes as typed.
    EntrySettlement settlement() const;
    QLineEdit* receivedBox() const { return received_; }
    QLineEdit* box(const QString& caption) const;

  private:
    void showChange();

    Money total_;
    QTabWidget* pages_ = nullptr;
    QLabel* total_box_ = nullptr;
    QLineEdit* received_ = nullptr;
    QLineEdit* change_ = nullptr;
    QLineEdit* signer_ = nullptr;
    QLineEdit* cash_ = nullptr;
    QLineEdit* voucher_ = nullptr;
    QLineEdit* storedValue_ = nullptr;
    QLineEdit* card_ = nullptr;
};

}  // namespace lanze
