#pragma once

#include "orders/ui/OrderWindowBase.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace lanze {

class SettlementPanel;

// The dine-in window (手工开票--堂食形式): guests eating in, by table. The customer is an optional
// member; "结束点菜F1" leaves the bill open for the table, "立即结账F2" settles it at once through the
// settlement panel (cash, credit bill or split) and prints it. Items are picked from an icon list, or on
// a touch screen from large buttons of which every tap is a line of its own. After each save the cash
// drawer opens when the station wants it, and the window is ready for the next table.
class Txiaoshou_tangshi : public OrderWindowBase {
    Q_OBJECT
  public:
    static inline const QString kFinish = QStringLiteral("结束点菜F1");
    static inline const QString kSettle = QStringLiteral("立即结账F2");
    static inline const QString kTable = QStringLiteral("餐台号");
    static inline const QString kNonMember = QStringLiteral("非会员");
    static inline const QString kMember = QStringLiteral("会员");
    // Touch buttons: 110 × 80, light blue, five to a row.
    static constexpr int kButtonWidth = 110;
    static constexpr int kButtonHeight = 80;
    static constexpr int kButtonsPerRow = 5;

    explicit Txiaoshou_tangshi(Database& db, QWidget* parent = nullptr);

    static OrderWindowTraits traitsFor();

    // "结束点菜F1" (also F1): the bill stays open, then the save.
    void saveOrder() override;
    // "立即结账F2" (also F2): the bill is settled as the panel says, then the save.
    void settleNow();
    SettlementPanel* settlement() const { return panel_; }
    // The touch buttons, in the order they are shown (empty in icon mode).
    const QList<QPushButton*>& itemButtons() const { return buttons_; }

  protected:
    void completeDraft(OrderDraft& draft) const override;
    void opened() override;
    void saveDone(const OrderSaveOutcome& outcome, bool throughPrompt) override;
    bool printsAfterSave() const override;
    void clearForNextOrder() override;
    void fillItems(const std::vector<MenuEntry>& entries) override;

  private:
    void memberChosen(bool member);
    void showButtons(const std::vector<MenuEntry>& entries, bool withStock);

    bool settle_ = false;  // the save under way settles the bill
    bool touchButtons_ = false;
    QComboBox* table_ = nullptr;
    QRadioButton* nonMember_ = nullptr;
    QRadioButton* member_ = nullptr;
    SettlementPanel* panel_ = nullptr;
    QScrollArea* buttonArea_ = nullptr;
    QWidget* buttonSheet_ = nullptr;
    QList<QPushButton*> buttons_;
};

}  // namespace lanze
