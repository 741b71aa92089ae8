#pragma once

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/ui/WindowRoles.h"
#include "core/records/RowValues.h"
#include "customers/CustomerPick.h"
#include "customers/ui/Tkehu_list.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/CartTotals.h"
#include "orders/MenuSearch.h"
#include "orders/OrderDraft.h"
#include "orders/OrderOpening.h"
#include "orders/OrderRights.h"
#include "orders/OrderSave.h"
#include "orders/TicketRules.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;

namespace lanze {

class SettlementPanel;

class DataGrid;
class Database;
class PhoneBox;
class TicketOutput;
class TicketRun;
struct CallerGlance;

// How one order window differs from the telephone window in what the shared window does. Each order
// window hands its own to the base; everything not named here is the same in all of them.
struct OrderWindowTraits {
    // Whether the window has the "保存后关闭" box and whether the operator sees it.
    enum class CloseBox { Absent, Visible, Hidden };

    QString caption = QStringLiteral("来电订餐");  // the designed caption
    // The caption set on every show: shownCaption outside a discount period, periodCaption followed by
    // the period's rate within one. Empty: the designed caption (or the opener's) with the rate.
    QString shownCaption;
    QString periodCaption;
    OrderForm form = OrderForm::Telephone;   // picks the save's rules
    QString pickMode = CustomerPick::kCall;  // the customer list's pick mode for this window
    QString openingMode = QStringLiteral("快速开单");
    QString orderType = QStringLiteral("外卖");
    bool callerBox = true;  // the large caller box at the top (the call window only)
    // Without the caller box, "查询" beside the phone box and Enter in it look the customer up; a window
    // holding a stored order's customer has neither.
    bool phoneLookup = true;
    bool lowerRateOnLookup = true;          // lookup: lower of type and period rate; else the type's alone
    bool severalCustomersPage = true;       // only the call window lists several customers of one number
    bool clearOnNoMatch = true;             // a lookup finding nobody makes a new customer; else keeps all
    bool resetKeepsPhone = true;            // "重置为新客户" keeps the phone
    bool resetKeepsAddress = true;          // "重置为新客户" keeps the address
    bool doubleClickDecrements = true;      // the cart's double click lowers the quantity by one
    bool roundOffDashRule = true;           // an empty or "-" round-off counts 0; else only empty does
    bool emptyRoundOffBecomesZero = false;  // the window itself writes "0" into an empty round-off box
    bool clipboardWithDelivery = true;      // the clipboard summary carries delivery time and staff
    bool previousCustomer = true;           // "上个客户资料"
    bool orderAgain = true;                 // "按上次订单记录开启订单" and "再来一单"
    bool combine = true;                    // "拼菜"
    bool giftCaptions = false;       // the free button reads "赠菜" / "不赠" for "免费" / "不免"
    bool clipboardAfterSave = true;  // a saved order's summary goes to the clipboard silently
    bool accountPaymentStopsCollecting = true;  // "帐户支付" unchecks and disables "直接收款"
    ItemMerge itemMerge = ItemMerge::Merge;     // what adding an item already in the cart does
    bool stockInItemCaption = false;  // the item list's entries also say the price and current stock
    bool itemListMenu = true;         // the item list's pop-up (its view, 拼菜)
    // A window created once and shown again and again (delivery, dine-in, counter): every show takes a
    // new cart and clears the panel (clearForNextOrder); closing discards the cart and hides the window.
    bool shownAgain = false;
    CloseBox closeAfterSavingBox = CloseBox::Absent;  // initialised from 开单后关闭, written back on saves
    bool dineInBillsAfterSave = false;  // the main window shows 堂食账单显示 after a save, else its board
    bool announceSaved = false;         // "订单录入完毕！！" once the order is written
    bool escapeCloses = true;           // Esc closes the window (the dine-in window leaves it unbound)
    QString collectNowCaption = QStringLiteral("直接收款");
    QString reorderCaption = QStringLiteral("按上次订单记录开启订单");
    QString saveCustomerCaption = QStringLiteral("保存客户资料");
    // False where that button inserts a new customer at once, without the same-name-and-address question.
    bool saveCustomerAsks = true;
    // The window's own rules for the tickets after its save (receipt copies, follow tickets, phone label).
    TicketRules tickets;
    // The lines live in a cart of 销售临时表 the window opens on show (CartStore); a window that keeps its
    // lines elsewhere says where through cartScope() and opens, stores and discards no cart.
    bool salesCart = true;
    // The address choice is always shown, captioned "订餐地址发生变化：", with a third choice "不变化"
    // (checked) and no notice of its own when the address is edited.
    bool addressChoiceAlwaysShown = false;

    // The windows of orders eaten in the shop and settled on the spot (dine-in, counter): no caller, a
    // lookup that keeps what it does not find, no reorder, kept open for the next order, the board's
    // dine-in bills after a save. Each window adds its captions and its own differences.
    static OrderWindowTraits settledInShop(OrderForm form);
};

// The order window every order form is made of: the customer panel with its lookups, the order header,
// the caller at a glance with the customer's pages, the item list and the cart with its totals bar, and
// the bottom bar. The cart lives in the database under the window's cart key (CartStore); every figure
// is read back from there. "保存订单F1" saves through OrderSave and prints through the one print routine of
// a saved order; a window whose save differs overrides saveOrder() and builds on the protected steps.
class OrderWindowBase : public QWidget, public CustomerPickTaking, public NewOrderPreparing {
    Q_OBJECT
  public:
    static inline const QString kNotice = QStringLiteral("订单地址发生变化：");
    static inline const QString kOrderAddressNotice = QStringLiteral("订餐地址发生变化：");
    static inline const QString kNoAddressChange = QStringLiteral("不变化");
    static inline const QString kAddAddress = QStringLiteral("增加新地址");
    static inline const QString kReplaceDefault = QStringLiteral("修改默认地址");
    static inline const QString kBlacklist = QStringLiteral("黑名单");
    static inline const QString kAccountPayment = QStringLiteral("帐户支付");
    static inline const QString kCash = QStringLiteral("现金");
    static inline const QString kCredit = QStringLiteral("签单");
    static inline const QString kCollectNow = QStringLiteral("直接收款");
    static inline const QString kGift = QStringLiteral("赠菜");
    static inline const QString kNoGift = QStringLiteral("不赠");
    static inline const QString kPreviousOrderPage = QStringLiteral("该客户前次点单记录");
    static inline const QString kSeveralPage = QStringLiteral("一个电话对应多个用户");
    static inline const QString kHistoryPage = QStringLiteral("历史信息");
    static inline const QString kGlancePage = QStringLiteral("来电一览");
    static inline const QString kNoCart = QStringLiteral("购物车未能打开，请关闭本窗口后重新开单");
    // The order result the call history gets once an order was saved in the window.
    static inline const QString kOrdered = QStringLiteral("订餐");
    static inline const QString kCloseAfterSaving = QStringLiteral("保存后关闭");
    static inline const QString kSavedNotice = QStringLiteral("订单录入完毕！！");

    OrderWindowBase(Database& db, OrderWindowTraits traits, QWidget* parent = nullptr);
    ~OrderWindowBase() override;

    // Before the window is first shown: the cart it takes over (a cart offered back at start-up)
    // instead of opening a new one.
    void adoptCart(const QString& key) { adoptKey_ = key; }
    // The caption the opener gives ("快速手工开单：" + number, ...); empty keeps the designed one.
    void setOpenerCaption(const QString& caption) { openerCaption_ = caption; }
    void setCallerNumber(const QString& number);
    void setManualCode(const QString& code);

    // What the window took when it was shown (opens the cart); safe to call again. A window shown again
    // and again takes a new cart on every show.
    void initialise();
    // The opener's preparation for a new order: "打印" off, "删除", the cart and the panel on, and no
    // customer picked for the window by the customer list.
    void prepareNewOrder() override;
    // The customer the customer list opens the window for ("直接开单"): loaded on the next show
    // instead of clearing the panel; every other opener clears it (prepareNewOrder).
    void setPickedCustomer(std::optional<qint64> id) { pickedCustomer_ = id; }
    const std::optional<qint64>& pickedCustomer() const { return pickedCustomer_; }
    // The "保存后关闭" box (false when the window has none).
    bool closesAfterSaving() const;
    void setClosesAfterSaving(bool close);
    const QString& cartKey() const { return cartKey_; }
    // When the window was first shown: the time of its call.
    const QDateTime& callTime() const { return callTime_; }
    const OrderOpening& opening() const { return opening_; }
    // The window's cart; its header is written first when the window has not written it yet.
    Cart cart();
    // Where the window's lines are: its cart in 销售临时表 unless the window keeps them elsewhere.
    virtual CartScope cartScope() const { return CartScope::sales(cartKey_); }

    // The customer panel's lookups, as their buttons run them.
    // By the caller box in the call window, by the phone box in the others.
    void phoneLookup();
    void manualCodeLookup();
    void loadPreviousCustomer();
    void resetToNewCustomer();
    // A row of the several-customers page, as a click on it loads it.
    void pickMatch(int row);
    // A customer by id with the window's lookup discount rule (a cart offered back with its customer).
    void loadCustomerById(qint64 id);
    void saveCustomer();
    void takeCustomer(const QString& mode, const PickedCustomer& customer) override;
    QString customerId() const;

    // The cart's commands as the buttons, the item list and the grid run them. Each refreshes the grid
    // and the totals; a refusal is said through Messages and the line stays as it was.
    // merge: what adding does to a line of the item already in the cart; the window's rule by default.
    void addItem(qint64 menuId, std::optional<ItemMerge> merge = std::nullopt);
    void combineInto(qint64 menuId);
    bool editLine(qint64 lineId, const QString& field, const QString& text);
    void editTastes();
    void toggleFree();
    void deleteLine();
    virtual void lineDoubleClicked(qint64 lineId);
    void orderAgain(const QString& orderNumber);
    void orderAgainForCustomer();
    void copyToClipboard();
    void setCurrentLine(qint64 lineId);
    qint64 currentLineId() const;
    // Lines a reorder brought whose item is gone from the menu (shown marked).
    const QSet<qint64>& goneLines() const { return goneLines_; }
    const CartTotals& totals() const { return totals_; }
    void recomputeTotals();
    void searchItems(const QString& text);
    void showCategory(const QString& category);
    void setItemIcons(bool icons);
    // The list's pop-up: the view, kept in the station settings.
    void chooseItemView(bool icons);

    // Everything the save takes, from the boxes as they stand (completeDraft adds a window's own).
    OrderDraft draft() const;
    // The last order saved in this window, empty before the first.
    const QString& orderNumber() const { return orderNumber_; }
    // Where the window's tickets go: the installed printers and the preview unless set otherwise.
    void setTicketOutput(std::shared_ptr<TicketOutput> output) { ticketOutput_ = std::move(output); }
    // The store folder the ticket templates are read from (the running store's by default).
    void setStoreFolder(const QString& folder) { storeFolder_ = folder; }
    const std::optional<PickedCustomer>& loaded() const { return loaded_; }
    const OrderWindowTraits& traits() const { return traits_; }

  signals:
    // The window is closing: its cart is gone (the opener drops it from its list).
    void closing(const QString& cartKey);

  protected:
    // "保存订单F1" (and F1): posts the line under edit, saves the draft and acts on the outcome.
    virtual void saveOrder();
    // The merge question's buttons: the save's two other paths, or back to the order (暂时退出).
    enum class MergeAnswer { Merge, NewCustomer, Leave };
    void answerMerge(MergeAnswer answer);
    // What a save's outcome leaves in the window; throughPrompt: started by a merge-question button.
    virtual void saveDone(const OrderSaveOutcome& outcome, bool throughPrompt);
    // The saved order's tickets in the window's print style and copies; a reprint is marked "重打".
    // Nothing when the station prints nothing after saving (a reprint, or a print the operator asked
    // for with the save, askedFor, still prints).
    // kitchenLines: which saved lines get a one-per-line kitchen ticket (all when not set).
    TicketRun* printTickets(bool reprint, std::optional<std::vector<bool>> kitchenLines = std::nullopt,
                            bool askedFor = false);
    // Closes the window once the run has sent its tickets (at once without a run).
    void closeAfter(TicketRun* run);
    // The call the window's cart belongs to (in its header once that is written, and in the cart of the
    // call's next order), so that a cart offered back after a crash reopens as that call. No call here.
    virtual CartCall cartCall() const { return {}; }
    // The call changed: a cart whose header is written takes it at once.
    void callChanged();
    // After a save through the merge question the call goes on, and a window shown again and again
    // that stays open takes the next order: a new cart and a new customer (clearForNextOrder).
    void resetForNextOrder();
    // What a derived window clears of its own controls on every show of a window shown again and again
    // and on every reset for the next order (table, member choice, settlement panel, ...).
    virtual void clearForNextOrder() {}
    // The derived window's boxes in the draft (table number, member choice, settlement).
    virtual void completeDraft(OrderDraft& draft) const { (void)draft; }
    // Why the saved order's tickets cannot print now (shown instead of printing); empty: they can.
    // reprint: "打印" after the save rather than the save's own printing.
    virtual QString printRefusal(bool reprint) const {
        (void)reprint;
        return QString();
    }
    QString printStyle() const;
    // A line typed into the cart and not posted yet goes through the cart's field rules; false when
    // the cart refused it (its message was shown and the line stays as it was).
    bool postLineUnderEdit();
    // The customer panel, the order header, the item list and the cart, with the customer buttons.
    void setOrderAreasEnabled(bool on);
    // The upper half (customer panel, header, side column) as tall as what it shows now.
    void fitUpperHalf();
    // The window is closing after its cart was discarded (the call window finishes its call row).
    virtual void closed() {}
    // The totals bar's figures for the discount and round-off as typed (every window: from its lines).
    virtual CartTotals totalsFor(const QString& discountText, const QString& roundOffText);
    // The panel and header filled from a draft (a stored order shown again), with the customer's
    // further addresses, without the notices an operator's edit would bring up.
    void showDraft(const OrderDraft& draft, const QStringList& addresses);
    // The customer record's figures shown beside the panel.
    void showCustomerFigures(const QString& manualCode, const QString& count, const QString& amount,
                             const QString& balance);
    // The customer record's details in the panel (manual code, balance, points, count, amount,
    // blacklist), hidden for an order without a stored customer.
    void setCustomerRecordShown(bool on);
    // A window kept for one order after another takes each as if shown for the first time: the
    // operator's rights, the copies, the lists and the station's settings read again, the item
    // search cleared. The panel and cart are the caller's to fill.
    void reinitialise();
    DataGrid* cartGrid() const { return cartGrid_; }
    QPushButton* printButton() const { return print_; }
    void refreshLines() { refreshCart(); }
    // The last of the show steps, for what a window sets up beyond the shared ones.
    virtual void opened() {}
    // The totals bar has just shown a new total (totals()); a settlement panel takes it as received.
    virtual void totalsShown();
    // The settlement panel of a window that settles at entry, in the side column in place of the order
    // header and the customer pages; the member panel stays hidden until asked for, and the print boxes
    // go (the window prints by its own rules).
    void takeSettlementPanel(SettlementPanel* panel);
    // Whether a saved order is printed at once (the dine-in window prints a bill only when it is settled).
    virtual bool printsAfterSave() const { return true; }
    // The item list shows these entries (a category or a search); a window may show them its own way.
    virtual void fillItems(const std::vector<MenuEntry>& entries);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Database& db_;
    QString orderResult_;  // "订餐" once an order was saved here
    QString orderNumber_;  // the last order saved here
    QString recordingFile_;

    // The window's controls, for the windows that add to them, hide them or move them.
    // The caller strip.
    PhoneBox* callerBox_ = nullptr;
    QPushButton* lookupButton_ = nullptr;
    QLabel* blacklistMark_ = nullptr;
    QLabel* creditCircle_ = nullptr;
    QLabel* glanceWarning_ = nullptr;
    // The customer panel.
    QWidget* customerBox_ = nullptr;
    QWidget* headerBox_ = nullptr;
    QWidget* itemsBox_ = nullptr;
    QWidget* cartBox_ = nullptr;
    QList<QPushButton*> customerButtons_;  // 保存客户资料, 上个客户资料, 重置为新客户, 复制到剪贴板
    QList<QWidget*> customerRecord_;  // the record's details with their captions
    QLineEdit* phone_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* region_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* company_ = nullptr;
    QComboBox* address_ = nullptr;
    QLineEdit* remark_ = nullptr;
    QLineEdit* manualCode_ = nullptr;
    QPushButton* codeLookup_ = nullptr;
    QLineEdit* qq_ = nullptr;
    QLabel* id_ = nullptr;
    QLineEdit* balance_ = nullptr;
    QLineEdit* points_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QCheckBox* blacklisted_ = nullptr;
    QLineEdit* dispatchRemark_ = nullptr;
    QFrame* notice_ = nullptr;
    QRadioButton* addAddress_ = nullptr;
    QRadioButton* replaceDefault_ = nullptr;
    QRadioButton* noAddressChange_ = nullptr;
    // The order header.
    QComboBox* payment_ = nullptr;
    QComboBox* staff_ = nullptr;
    QComboBox* hours_ = nullptr;
    QComboBox* minutes_ = nullptr;
    QDateTimeEdit* deliveryTime_ = nullptr;
    QCheckBox* inShop_ = nullptr;
    QCheckBox* collectNow_ = nullptr;
    QCheckBox* textStaff_ = nullptr;
    QComboBox* printStyle_ = nullptr;
    QSpinBox* copies_ = nullptr;
    // The pages beside the panel.
    QTabWidget* pages_ = nullptr;
    QLabel* glanceText_ = nullptr;
    QPushButton* againButton_ = nullptr;
    DataGrid* previousGrid_ = nullptr;
    DataGrid* matchesGrid_ = nullptr;
    DataGrid* historyGrid_ = nullptr;
    // The item list.
    QLineEdit* search_ = nullptr;
    QListWidget* categories_ = nullptr;
    QListWidget* items_ = nullptr;
    // The cart.
    DataGrid* cartGrid_ = nullptr;
    QComboBox* discount_ = nullptr;
    QLineEdit* roundOff_ = nullptr;
    QLabel* total_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* free_ = nullptr;
    QPushButton* tastes_ = nullptr;
    QPushButton* reorder_ = nullptr;
    // The bottom bar.
    QPushButton* print_ = nullptr;
    QPushButton* save_ = nullptr;
    QCheckBox* closeAfterSaving_ = nullptr;
    QFrame* mergePanel_ = nullptr;
    QLabel* mergeText_ = nullptr;
    // The layouts a window adds its own controls to: the strip at the top, the column beside the
    // customer panel (the caller at a glance and the customer's pages), the item box and the bottom
    // bar's row of buttons.
    QHBoxLayout* strip_ = nullptr;
    QVBoxLayout* sideColumn_ = nullptr;
    SettlementPanel* settlementPanel_ = nullptr;
    QLabel* printStyleLabel_ = nullptr;
    QLabel* copiesLabel_ = nullptr;
    QWidget* glanceBox_ = nullptr;
    QVBoxLayout* itemsLayout_ = nullptr;
    QHBoxLayout* bottomButtons_ = nullptr;
    QSplitter* halves_ = nullptr;
    QWidget* upperHalf_ = nullptr;
    QPushButton* keepCustomer_ = nullptr;
    QPushButton* previousCustomer_ = nullptr;
    QPushButton* resetCustomer_ = nullptr;
    QPushButton* copy_ = nullptr;

  private:
    // Without a caller box, the phone box looks the customer up (查询, or Enter in it) where the window
    // has that lookup.
    bool phoneBoxLooksUp() const { return !traits_.callerBox && traits_.phoneLookup; }
    void build();
    QWidget* buildCustomerPanel();
    QWidget* buildHeader();
    QWidget* buildPages();
    QWidget* buildItems();
    QWidget* buildCart();
    QWidget* buildBottomBar();
    void wireFocusChain();

    void fillLists();
    // A window shown again and again starts every show like this: no customer (or the one picked for
    // it), no money taken, nothing printed.
    void clearForShow();
    // The "保存后关闭" choice, kept in the station's 开单后关闭.
    void storeCloseAfterSaving();
    // The cart's header with the customer the window holds, when it is not written yet.
    void storeCart();
    // The customer kept with the cart (in its header once that is written).
    void keepCustomerWithCart(const QString& customerId);
    void clearCustomer(bool keepPhone, bool keepAddress);
    void showLookup(const PanelLookup& lookup, bool creditCircle, bool switchPage);
    void loadCustomer(const PickedCustomer& c, double discount, bool creditCircle);
    void showCredit(const QString& level);
    void showBlacklist(bool on);
    void showGlance();
    void showPreviousOrder(const QString& orderNumber);
    void showMatches(const std::vector<CustomerMatch>& matches);
    void showHistory();
    void addressEdited(const QString& text);
    void regionPicked(const QString& region);
    void paymentChanged(const QString& method);
    void updateDeliveryTime();
    void refreshCart();
    void updateFreeCaption();
    void askCustomerList();
    PanelCustomer panelValues() const;
    AddressChange addressChoice() const;
    void setDiscount(double rate);
    void addSelectedItem(QListWidgetItem* item);
    bool postEdits(const std::vector<std::pair<qint64, RowValues>>& edits);
    std::vector<std::pair<qint64, RowValues>> takePendingEdits();
    OrderSaveSettings saveSettings() const;
    QString storeFolder() const;

    OrderWindowTraits traits_;
    QString adoptKey_;
    QString openerCaption_;
    QString callerNumber_;
    QString cartKey_;
    QString cartFailure_;      // why the cart could not be opened, repeated by every cart command
    bool cartStored_ = false;  // the header of cartKey_ is in 购物车表头
    QString cartCustomer_ = CartStore::kNoCustomer;  // what the header gets when it is written
    bool initialised_ = false;
    OrderOpening opening_;
    OrderRights rights_;
    std::optional<PickedCustomer> loaded_;
    std::vector<CustomerMatch> matches_;
    QStringList addresses_;
    QSet<qint64> goneLines_;
    CartTotals totals_;
    QDateTime callTime_;
    QTimer blink_;
    bool loadingPanel_ = false;
    qint64 mergeWith_ = 0;  // the stored customer the merge question is about
    std::shared_ptr<TicketOutput> ticketOutput_;
    QString storeFolder_;
    std::optional<qint64> pickedCustomer_;
};

}  // namespace lanze
