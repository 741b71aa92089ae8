#include "orders/ui/Txiaoshou_tangshi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <algorithm>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/devices/CashDrawer.h"
#include "core/devices/DeviceError.h"
#include "core/ui/Guarded.h"
#include "orders/CartStore.h"
#include "orders/ui/SettlementPanel.h"
#include "settings/StationOptions.h"
#include "settings/TableNumbers.h"

namespace lanze {

OrderWindowTraits Txiaoshou_tangshi::traitsFor() {
    OrderWindowTraits t = OrderWindowTraits::settledInShop(OrderForm::DineIn);
    t.caption = QStringLiteral("手工开票--堂食形式-此模式适合先用餐后结账的模式");
    t.shownCaption = QStringLiteral("手工开单--堂食模式");
    t.periodCaption = QStringLiteral("手工开单");
    t.pickMode = CustomerPick::kDineIn;
    t.escapeCloses = false;
    t.stockInItemCaption = true;
    t.tickets.receiptOnce = true;
    t.tickets.phoneLabel = QStringLiteral("客户电话");
    t.itemListMenu = false;  // the list's view follows the station's dine-in display mode
    return t;
}

Txiaoshou_tangshi::Txiaoshou_tangshi(Database& db, QWidget* parent)
    : OrderWindowBase(db, traitsFor(), parent) {
    setObjectName(QStringLiteral("Txiaoshou_tangshi"));

    // The table and the member choice take the caller's place at the top.
    table_ = new QComboBox(this);
    table_->setObjectName(kTable);
    table_->setEditable(true);
    table_->setInsertPolicy(QComboBox::NoInsert);
    table_->setMinimumWidth(120);
    table_->setStyleSheet(QStringLiteral("font-size: 16pt;"));
    nonMember_ = new QRadioButton(kNonMember, this);
    nonMember_->setObjectName(kNonMember);
    member_ = new QRadioButton(kMember, this);
    member_->setObjectName(kMember);
    auto* choice = new QButtonGroup(this);
    choice->addButton(nonMember_);
    choice->addButton(member_);
    nonMember_->setChecked(true);
    auto* tableLabel = new QLabel(kTable, this);
    tableLabel->setStyleSheet(QStringLiteral("font-size: 16pt;"));
    strip_->insertWidget(0, tableLabel);
    strip_->insertWidget(1, table_);
    strip_->insertSpacing(2, 24);
    strip_->insertWidget(3, nonMember_);
    strip_->insertWidget(4, member_);

    // No order header, no customer pages: the settlement panel takes their place.
    panel_ = new SettlementPanel(
        {QStringLiteral("现金结账"), QStringLiteral("签单结账"), QStringLiteral("联合结账")}, this);
    takeSettlementPanel(panel_);

    // The touch buttons, in place of the icon list when the station is set for a touch screen.
    buttonArea_ = new QScrollArea(itemsBox_);
    buttonArea_->setObjectName(QStringLiteral("菜品按钮"));
    buttonSheet_ = new QWidget(buttonArea_);
    buttonArea_->setWidget(buttonSheet_);
    buttonArea_->setWidgetResizable(false);
    buttonArea_->hide();
    // Beside the category strip, where the icon list is.
    for (int i = 0; i < itemsLayout_->count(); ++i) {
        if (auto* row = qobject_cast<QBoxLayout*>(itemsLayout_->itemAt(i)->layout());
            row && row->indexOf(items_) >= 0) {
            row->addWidget(buttonArea_, 1);
        }
    }

    // The bottom bar: two saves; nothing to print, copy or keep on its own.
    for (QWidget* w : std::initializer_list<QWidget*>{keepCustomer_, copy_, print_, save_}) {
        w->hide();
    }
    auto* finish = new QPushButton(kFinish, this);
    finish->setObjectName(kFinish);
    finish->setAutoDefault(false);
    auto* settle = new QPushButton(kSettle, this);
    settle->setObjectName(kSettle);
    settle->setAutoDefault(false);
    settle->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px 18px;"));
    bottomButtons_->addWidget(finish);
    bottomButtons_->addWidget(settle);
    connect(finish, &QPushButton::clicked, this, [this] { saveOrder(); });
    connect(settle, &QPushButton::clicked, this, &Txiaoshou_tangshi::settleNow);
    // F1 reaches saveOrder through the shared window; F2 settles from any control (the cart grid
    // would take it to open a cell).
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &Txiaoshou_tangshi::settleNow);

    connect(member_, &QRadioButton::toggled, this, &Txiaoshou_tangshi::memberChosen);
}

void Txiaoshou_tangshi::memberChosen(bool member) {
    // The member panel is there for a member's bill only.
    customerBox_->setVisible(member);
    fitUpperHalf();
}

void Txiaoshou_tangshi::opened() {
    const StationOptions options = signInState().options();
    guarded([this] {
        const QString typed = table_->currentText();
        table_->clear();
        table_->addItems(TableNumbers::list(db_));
        table_->setEditText(typed);
    });
    nonMember_->setChecked(true);
    memberChosen(false);
    // The hidden copies box keeps the kitchen ticket and the templates at one copy.
    copies_->setValue(1);
    panel_->reset();
    touchButtons_ = !options.dineInIcons();
    items_->setVisible(!touchButtons_);
    buttonArea_->setVisible(touchButtons_);
    if (touchButtons_) {
        // Room for a row of five buttons beside the category strip.
        if (auto* lower = qobject_cast<QSplitter*>(itemsBox_->parentWidget())) {
            lower->setSizes({kButtonsPerRow * kButtonWidth + 220, 1000});
        }
        // After the shared window's first list (its category strip), the buttons of every item with
        // its stock.
        QTimer::singleShot(0, this, [this] { guarded([this] { showButtons(MenuSearch::all(db_), true); }); });
    }
}

void Txiaoshou_tangshi::fillItems(const std::vector<MenuEntry>& entries) {
    if (touchButtons_) {
        showButtons(entries, false);
        return;
    }
    OrderWindowBase::fillItems(entries);
}

void Txiaoshou_tangshi::showButtons(const std::vector<MenuEntry>& entries, bool withStock) {
    qDeleteAll(buttons_);
    buttons_.clear();
    const int n = int(entries.size());
    for (int i = 0; i < n; ++i) {
        const MenuEntry& e = entries[std::size_t(i)];
        auto* b = new QPushButton(e.buttonCaption(withStock), buttonSheet_);
        b->setObjectName(QStringLiteral("菜品按钮%1").arg(e.id));
        b->setFlat(true);
        b->setAutoFillBackground(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(
            QStringLiteral("QPushButton { background: rgb(166, 202, 240); font-size: 12pt; "
                           "border: 1px solid white; }"));
        b->setGeometry((i % kButtonsPerRow) * kButtonWidth, (i / kButtonsPerRow) * kButtonHeight,
                       kButtonWidth, kButtonHeight);
        b->show();
        const qint64 id = e.id;
        connect(b, &QPushButton::clicked, this, [this, id] {
            // One tap, one line: a second portion of the same dish is a line of its own.
            addItem(id, ItemMerge::Append);
            panel_->receivedBox()->setFocus();
            panel_->receivedBox()->selectAll();
        });
        buttons_ << b;
    }
    const int rows = (n + kButtonsPerRow - 1) / kButtonsPerRow;
    buttonSheet_->resize(kButtonsPerRow * kButtonWidth, std::max(rows, 1) * kButtonHeight);
}

void Txiaoshou_tangshi::saveOrder() {
    settle_ = false;
    OrderWindowBase::saveOrder();
}

void Txiaoshou_tangshi::settleNow() {
    settle_ = true;
    OrderWindowBase::saveOrder();
}

void Txiaoshou_tangshi::completeDraft(OrderDraft& d) const {
    d.form = OrderForm::DineIn;
    d.tableNumber = table_->currentText().trimmed();
    d.member = member_->isChecked();
    d.collectNow = settle_;
    d.consumedInShop = true;  // guests at a table are served as they order
    d.textStaff = false;
    d.settlement = panel_->settlement();
}

void Txiaoshou_tangshi::saveDone(const OrderSaveOutcome& outcome, bool throughPrompt) {
    OrderWindowBase::saveDone(outcome, throughPrompt);
    // The drawer opens once the save has run, whether it was committed or rolled back; a refusal
    // before the save began opens nothing.
    const bool ran =
        outcome.kind == OrderSaveOutcome::Kind::Saved || outcome.kind == OrderSaveOutcome::Kind::Failed;
    if (ran && signInState().options().cashDrawerAfterPayment()) {
        try {
            CashDrawer::open(signInState().options().cashDrawerPort());
        } catch (const DeviceError& e) {
            Messages::current().error(e.message());
        }
    }
}

bool Txiaoshou_tangshi::printsAfterSave() const {
    // An open bill is printed when it is settled, not when the table orders.
    return settle_;
}

void Txiaoshou_tangshi::clearForNextOrder() {
    panel_->reset();
    search_->setFocus();
}

}  // namespace lanze
