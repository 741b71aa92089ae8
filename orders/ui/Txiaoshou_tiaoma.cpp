/*
 * Builds the counter window, where items are picked by code or barcode and paid at once. The
 * constructor reshapes the shared window: the header's two flags move onto the strip, and a code
 * box and item grid replace the search box and item list. It also adds a settlement panel reached
 * by F3–F5. Items reach addItem through enterCode (from Enter, "确定" or a scan) or through
 * addGridItem (from Enter or a double click in the grid). opened resets the controls for each
 * sale, completeDraft copies the strip's boxes and the panel into the draft at save time, and
 * clearForNextOrder clears only the panel and the code box.
 */
#include "orders/ui/Txiaoshou_tiaoma.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "orders/ui/ScannerInput.h"
#include "orders/ui/SettlementPanel.h"
#include "settings/StationOptions.h"

namespace lanze {

// Starts from the settled-in-shop counter traits and overrides only these fields.
OrderWindowTraits Txiaoshou_tiaoma::traitsFor() {
    OrderWindowTraits t = OrderWindowTraits::settledInShop(OrderForm::Counter);
    t.caption = QStringLiteral("手工开单-此模式适合先付款后用餐的快餐店模式");
    t.shownCaption = QStringLiteral("条形码模式---此模式与普通手工开单作用一样，但可以使用条形码");
    t.periodCaption = QStringLiteral("条形码模式");
    t.pickMode = CustomerPick::kCounter;
    t.clipboardWithDelivery = false;
    t.saveCustomerCaption = QStringLiteral("保存客户信息");
    t.saveCustomerAsks = false;
    t.tickets.customReceiptOnly = true;
    t.tickets.phoneLabel = QStringLiteral("客户:");
    return t;
}

Txiaoshou_tiaoma::Txiaoshou_tiaoma(Database& db, QWidget* parent) : OrderWindowBase(db, traitsFor(), parent) {
    setObjectName(QStringLiteral("Txiaoshou_tiaoma"));

    // The three choices of a counter sale at the top: member, paid now, dispatched.
    member_ = new QCheckBox(kMemberPurchase, this);
    member_->setObjectName(kMemberPurchase);
    // The shared in-shop box is reused under this caption. completeDraft still reads its checked
    // state as consumedInShop.
    inShop_->setText(kDispatched);
    inShop_->setObjectName(kDispatched);
    // The two flags of the (hidden) order header come up to the strip.
    headerBox_->layout()->removeWidget(collectNow_);
    headerBox_->layout()->removeWidget(inShop_);
    strip_->insertWidget(0, member_);
    strip_->insertWidget(1, collectNow_);
    strip_->insertWidget(2, inShop_);

    // The captions name the F3, F4 and F5 keys that are bound to the panel's pages below.
    panel_ = new SettlementPanel(
        {QStringLiteral("收现金F3"), QStringLiteral("签单F4"), QStringLiteral("联合结账F5")}, this);
    takeSettlementPanel(panel_);

    // The item-code box and the item grid in place of the search box and the item list.
    search_->hide();
    categories_->hide();
    items_->hide();
    auto* codeRow = new QHBoxLayout;
    code_ = new QLineEdit(itemsBox_);
    code_->setObjectName(kCodeBox);
    code_->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    auto* ok = new QPushButton(QStringLiteral("确定"), itemsBox_);
    ok->setObjectName(QStringLiteral("确定"));
    ok->setAutoDefault(false);
    codeRow->addWidget(new QLabel(kCodeCaption, itemsBox_));
    codeRow->addWidget(code_, 1);
    codeRow->addWidget(ok);
    // Inserting at index 0 puts the code row above everything else in the items area.
    itemsLayout_->insertLayout(0, codeRow);
    itemGrid_ = new DataGrid(itemsBox_);
    itemGrid_->setObjectName(kItemGrid);
    // addGridItem reads the hidden id column; the other columns are only for display.
    itemGrid_->setColumns(
        {GridColumn(QStringLiteral("id"), QStringLiteral("id"), CellKind::Integer).hidden(),
         GridColumn(QStringLiteral("编号"), QStringLiteral("编号"), CellKind::Text, 90),
         GridColumn(QStringLiteral("名称"), QStringLiteral("名称"), CellKind::Text, 160),
         GridColumn(QStringLiteral("单价"), QStringLiteral("单价"), CellKind::Money, 70),
         GridColumn(QStringLiteral("拼音"), QStringLiteral("拼音"), CellKind::Text, 70),
         GridColumn(QStringLiteral("当前库存"), QStringLiteral("当前库存"), CellKind::Number, 70)});
    itemGrid_->setFooterVisible(false);
    itemsLayout_->addWidget(itemGrid_, 1);
    // The hidden list's row gives the grid all the height.
    for (int i = 0; i < itemsLayout_->count(); ++i) {
        if (QLayout* row = itemsLayout_->itemAt(i)->layout(); row && row->indexOf(items_) >= 0) {
            itemsLayout_->setStretch(i, 0);
        }
    }
    // Both filters send key presses through eventFilter, where Enter and Down are handled.
    code_->installEventFilter(this);
    itemGrid_->view()->installEventFilter(this);
    // Each keystroke re-queries the grid with the box's text. Any error is caught by guarded.
    connect(code_, &QLineEdit::textChanged, this,
            [this](const QString& text) { guarded([this, text] { filterGrid(text); }); });
    connect(ok, &QPushButton::clicked, this, &Txiaoshou_tiaoma::enterCode);
    connect(itemGrid_->view(), &QTableView::doubleClicked, this, &Txiaoshou_tiaoma::addGridItem);

    // F3, F4 and F5: the settlement pages, from any control.
    const std::pair<int, EntrySettlement::Page> pageKeys[] = {{Qt::Key_F3, EntrySettlement::Page::Cash},
                                                              {Qt::Key_F4, EntrySettlement::Page::Credit},
                                                              {Qt::Key_F5, EntrySettlement::Page::Split}};
    for (const auto& [key, page] : pageKeys) {
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WindowShortcut);
        // page is copied into its own capture because a C++17 lambda cannot capture a structured
        // binding.
        connect(s, &QShortcut::activated, this, [this, page = page] {
            // While collect-now is unchecked the panel is hidden, and these keys do nothing.
            if (panel_->isVisible()) {
                panel_->showPage(page);
            }
        });
    }

    connect(member_, &QCheckBox::toggled, this, &Txiaoshou_tiaoma::memberPurchase);
    connect(collectNow_, &QCheckBox::toggled, this, [this](bool on) {
        panel_->setVisible(on);
        fitUpperHalf();
    });

    // A scan while the focus is on the cart or a button goes to the item-code box; in a box that
    // takes text it stays what it is, typed text.
    scanner_ = new ScannerInput(this, [this](QWidget* w) {
        return w == cartGrid_->view() || w == cartGrid_->view()->viewport() || w == itemGrid_->view() ||
               qobject_cast<QAbstractButton*>(w) != nullptr;
    });
    // A scanned code takes the same path as a typed code followed by Enter.
    connect(scanner_, &ScannerInput::scanned, this, [this](const QString& code) {
        code_->setText(code);
        enterCode();
    });
}

void Txiaoshou_tiaoma::opened() {
    const StationOptions options = signInState().options();
    // Dispatched unless the operator says otherwise; the box shows only where orders are dispatched.
    inShop_->setChecked(true);
    inShop_->setVisible(options.dispatchUsed());
    member_->setChecked(false);
    // setChecked(false) emits no toggled when the box is already unchecked, so the member state is
    // applied directly here.
    memberPurchase(false);
    collectNow_->setChecked(true);
    // The panel is shown directly for the same reason: toggled does not fire if collect-now was
    // already checked.
    panel_->setVisible(true);
    panel_->reset();
    code_->clear();
    guarded([this] { filterGrid(QString()); });
    code_->setFocus();
}

void Txiaoshou_tiaoma::memberPurchase(bool on) {
    customerBox_->setVisible(on);
    // The stored-value payment is offered only for a member's purchase.
    panel_->setStoredValueEnabled(on);
    fitUpperHalf();
    if (!on) {
        // Unchecking the member returns the customer part to a new customer.
        resetToNewCustomer();
    }
}

void Txiaoshou_tiaoma::filterGrid(const QString& text) {
    itemGrid_->setQuery(MenuSearch::codeGrid(db_, text));
}

void Txiaoshou_tiaoma::enterCode() {
    const QString text = code_->text().trimmed();
    guarded([&] {
        const std::vector<MenuEntry> found = MenuSearch::byCode(db_, text);
        // For example, no match gives a warning and resets the grid; one match is added to the
        // cart; three matches leave the grid filtered to the typed text for the operator to pick
        // from.
        if (found.empty()) {
            Messages::current().warning(kNotFound);
            filterGrid(QString());
        } else if (found.size() == 1) {
            addItem(found.front().id);
            filterGrid(QString());
        } else {
            filterGrid(text);  // several: the operator picks from the grid
        }
    });
    // Cleared for the next code; several matches stay listed for the operator to pick from.
    {
        // Blocking signals stops textChanged from running filterGrid with empty text, which would
        // wipe the matches just listed.
        const QSignalBlocker quiet(code_);
        code_->clear();
    }
    code_->setFocus();
}

void Txiaoshou_tiaoma::addGridItem() {
    const int row = itemGrid_->currentRow();
    // There is no current row when the grid is empty or nothing is selected.
    if (row < 0) {
        return;
    }
    // The id comes from the hidden id column of the current row.
    addItem(itemGrid_->model()->record(row).value(QStringLiteral("id")).toLongLong());
    itemGrid_->setFocus();
}

void Txiaoshou_tiaoma::completeDraft(OrderDraft& d) const {
    d.form = OrderForm::Counter;
    d.member = member_->isChecked();
    // Both flags come from the strip's check boxes, not from the hidden header.
    d.collectNow = collectNow_->isChecked();
    d.consumedInShop = inShop_->isChecked();
    d.textStaff = false;
    d.settlement = panel_->settlement();
}

// The member and dispatched choices carry over to the next sale.
void Txiaoshou_tiaoma::clearForNextOrder() {
    panel_->reset();
    code_->clear();
    code_->setFocus();
}

bool Txiaoshou_tiaoma::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Returning true consumes Enter, so nothing else acts on it.
        if (watched == code_ && enter) {
            enterCode();
            return true;
        }
        if (watched == code_ && key == Qt::Key_Down) {
            itemGrid_->view()->setFocus();
            if (itemGrid_->model()->rowCount() > 0 && itemGrid_->currentRow() < 0) {
                // Column 1 is used because column 0, the id, is hidden. The first row is selected
                // only when none is current.
                itemGrid_->view()->setCurrentIndex(itemGrid_->model()->index(0, 1));
            }
            return true;
        }
        // Enter in the grid adds the current row instead of reaching the view.
        if (watched == itemGrid_->view() && enter) {
            addGridItem();
            return true;
        }
    }
    // All other events go to the shared window's filter.
    return OrderWindowBase::eventFilter(watched, event);
}

}  // namespace lanze
