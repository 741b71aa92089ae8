/*
 * Builds and runs the order-taking window shared by the order forms, shaped by OrderWindowTraits:
 * caller strip, customer panel, order header, customer pages, menu list, cart grid and bottom bar.
 * initialise runs on the first show, makes or adopts a cart key and fills the lists. Every cart
 * command goes through cart(), which writes the cart header first; lines change in the database
 * and refreshCart re-reads the grid. saveOrder posts any open cell edit and hands a draft to
 * OrderSave. saveDone locks the areas, starts the tickets and either closes the window or opens a
 * new cart in resetForNextOrder.
 */
#include "orders/ui/OrderWindowBase.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/SignInState.h"
#include "app/TDM.h"
#include "board/MainWindowData.h"
#include "board/OrdersChanged.h"
#include "core/Messages.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Dialect.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "core/ui/EnterMovesFocus.h"
#include "core/ui/Guarded.h"
#include "core/ui/PhoneBox.h"
#include "orders/CallerGlance.h"
#include "orders/CallerPanel.h"
#include "orders/CartKey.h"
#include "orders/CartStore.h"
#include "orders/TasteChoice.h"
#include "orders/TicketRun.h"
#include "orders/print/OrderTickets.h"
#include "orders/ui/SettlementPanel.h"
#include "orders/ui/TFkouwei_bianji.h"
#include "settings/StationOptions.h"
#include "settings/StationSettings.h"

namespace lanze {

namespace {
// The total as it reads when it is a figure (a refusal shows in its own colour).
const QString kTotalStyle = QStringLiteral("font-size: 20pt; font-weight: bold; color: #1a3d8f;");

// Only the object name carries the caption; the visible caption is a separate label, so a control
// is found by this name in either language.
QLineEdit* lineBox(QWidget* parent, const QString& caption, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(caption);
    e->setReadOnly(readOnly);
    return e;
}

// With NoInsert, Enter in an editable box never adds the typed text to its list, so each list
// stays as fillLists read it.
QComboBox* dropDown(QWidget* parent, const QString& caption, bool editable = true) {
    auto* c = new QComboBox(parent);
    c->setObjectName(caption);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// autoDefault is off so that Enter in the window's boxes moves focus or looks up instead of
// pressing a button. The name defaults to the caption; the two 查询 buttons get names of their own.
QPushButton* button(QWidget* parent, const QString& caption, const QString& name = QString()) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name.isEmpty() ? caption : name);
    b->setAutoDefault(false);
    return b;
}

// Right-aligned so each caption sits against the box it names in the grid.
QLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Twelve significant digits in 'g' form: 2.0 shows as 2 and 1.5 as 1.5, with no trailing zeros.
QString quantityText(double q) {
    return QString::number(q, 'g', 12);
}

// A station set to English shows these captions in English; every other caption stays as it is. The
// controls keep their names, so the window is driven the same way in either language.
void applyEnglishCaptions(QWidget* window) {
    static const QList<std::pair<QString, QString>> labels = {
        {QStringLiteral("登记电话"), QStringLiteral("Phone")},
        {QStringLiteral("客户姓名"), QStringLiteral("Customer Name")},
        {QStringLiteral("工作地址"), QStringLiteral("Address")},
        {QStringLiteral("客户单位"), QStringLiteral("Map/Dist")}};
    // Labels are matched by their whole text, so a caption such as 来电号码： with its colon is left as
    // it is.
    for (QLabel* l : window->findChildren<QLabel*>()) {
        for (const auto& [chinese, english] : labels) {
            if (l->text() == chinese) {
                l->setText(english);
            }
        }
    }
    static const QList<std::pair<QString, QString>> buttons = {
        {QStringLiteral("保存订单F1"), QStringLiteral("Accept")},
        {QStringLiteral("保存客户资料"), QStringLiteral("Keep Detail")},
        {QStringLiteral("删除"), QStringLiteral("cancel")},
        {QStringLiteral("打印"), QStringLiteral("Print")}};
    // Buttons are found by object name, which button() set to the Chinese caption, so changing
    // their text does not lose them.
    for (const auto& [name, english] : buttons) {
        if (auto* b = window->findChild<QPushButton*>(name)) {
            b->setText(english);
        }
    }
}
}  // namespace

// Traits of a window whose orders are eaten in the shop: type 堂食, no caller box, and lookups that
// neither lower the rate nor clear the panel on a miss. The free button uses gift captions. After
// a save the dine-in bills are told and the window stays for the next order. A Hidden close box,
// unlike an Absent one, still follows the station's close-after-saving option (see initialise and
// closesAfterSaving).
OrderWindowTraits OrderWindowTraits::settledInShop(OrderForm form) {
    OrderWindowTraits t;
    t.form = form;
    t.orderType = QStringLiteral("堂食");
    t.callerBox = false;
    t.lowerRateOnLookup = false;
    t.severalCustomersPage = false;
    t.clearOnNoMatch = false;
    t.resetKeepsPhone = false;
    t.resetKeepsAddress = false;
    t.doubleClickDecrements = false;
    t.emptyRoundOffBecomesZero = true;
    t.previousCustomer = false;
    t.orderAgain = false;
    t.combine = false;
    t.giftCaptions = true;
    t.clipboardAfterSave = false;
    t.accountPaymentStopsCollecting = false;
    t.itemMerge = ItemMerge::MergeWithoutCommission;
    t.shownAgain = true;
    t.closeAfterSavingBox = CloseBox::Hidden;
    t.dineInBillsAfterSave = true;
    t.announceSaved = true;
    return t;
}

// build runs before any sizing, so the layout's size hints exist. The blink timer is only started
// by showBlacklist.
OrderWindowBase::OrderWindowBase(Database& db, OrderWindowTraits traits, QWidget* parent)
    : QWidget(parent, Qt::Window), db_(db), traits_(std::move(traits)) {
    setObjectName(traits_.caption);
    setWindowTitle(traits_.caption);
    build();
    // The whole screen of a usual counter PC (1366 × 768), less on a smaller one.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // boundedTo keeps each side within the available area: a 1920×1040 desktop gives 1366×768,
        // and a 1280×680 one gives 1280×680.
        resize(QSize(1366, 768).boundedTo(screen->availableGeometry().size()));
        // An 800-pixel-wide screen has no room for the category strip beside the item list.
        if (screen->geometry().width() == 800) {
            // The full screen width is compared, not the available width, so a taskbar does not
            // change the choice.
            categories_->hide();
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    blink_.setInterval(200);
    // Each tick flips the mark, so it shows for 200 ms and hides for 200 ms for as long as the
    // timer runs.
    connect(&blink_, &QTimer::timeout, this,
            [this] { blacklistMark_->setVisible(!blacklistMark_->isVisible()); });
}

OrderWindowBase::~OrderWindowBase() = default;

// ---- building ----

void OrderWindowBase::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    // The caller strip: the number the operator is speaking with, large, and what must not be missed.
    auto* strip = new QHBoxLayout;
    strip_ = strip;
    // The caller box exists in every window, shown or not: setCallerNumber, initialise and
    // eventFilter use it whatever the traits say.
    callerBox_ = new PhoneBox(this);
    callerBox_->setObjectName(QStringLiteral("来电号码"));
    callerBox_->setStyleSheet(QStringLiteral(
        "QLineEdit { font-size: 22pt; font-weight: bold; color: #0a6b0a; background: #eef8ee; }"));
    callerBox_->setMinimumWidth(260);
    lookupButton_ = button(this, QStringLiteral("查询"));
    blacklistMark_ = new QLabel(kBlacklist, this);
    blacklistMark_->setObjectName(QStringLiteral("黑名单标记"));
    blacklistMark_->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold; color: #c00000;"));
    blacklistMark_->hide();
    creditCircle_ = new QLabel(this);
    creditCircle_->setObjectName(QStringLiteral("信用等级"));
    creditCircle_->setFixedSize(22, 22);
    creditCircle_->hide();
    glanceWarning_ = new QLabel(this);
    glanceWarning_->setObjectName(QStringLiteral("警示"));
    glanceWarning_->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #c00000;"));
    // Only a window with a caller box lays it out with its lookup button. Elsewhere both stay
    // hidden and phoneLookup reads the panel's phone box instead.
    if (traits_.callerBox) {
        auto* label = new QLabel(QStringLiteral("来电号码："), this);
        label->setStyleSheet(QStringLiteral("font-size: 14pt;"));
        strip->addWidget(label);
        strip->addWidget(callerBox_);
        strip->addWidget(lookupButton_);
    } else {
        callerBox_->hide();
        lookupButton_->hide();
    }
    strip->addSpacing(16);
    // The credit circle, blacklist mark and warning always sit in the strip, hidden until a loaded
    // customer gives them something to show.
    strip->addWidget(creditCircle_);
    strip->addWidget(blacklistMark_);
    strip->addWidget(glanceWarning_);
    strip->addStretch(1);
    outer->addLayout(strip);

    // Upper half: the customer and the order header on the left; on the right the caller at a glance,
    // always in sight, over the customer's pages.
    // The upper half is as tall as the panel needs; the cart gets the rest of the screen.
    auto* halves = new QSplitter(Qt::Vertical, this);
    halves_ = halves;
    halves->setObjectName(QStringLiteral("上下分隔"));
    // Neither half can be dragged down to nothing.
    halves->setChildrenCollapsible(false);
    auto* upperHalf = new QWidget(halves);
    upperHalf_ = upperHalf;
    auto* upper = new QHBoxLayout(upperHalf);
    upper->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(buildCustomerPanel());
    left->addWidget(buildHeader());
    left->addStretch(1);
    upper->addLayout(left, 3);
    upper->addWidget(buildPages(), 2);
    halves->addWidget(upperHalf);

    // Lower half: the item list on the left, the cart with its totals on the right.
    auto* lower = new QSplitter(Qt::Horizontal, halves);
    lower->addWidget(buildItems());
    lower->addWidget(buildCart());
    lower->setStretchFactor(0, 2);
    lower->setStretchFactor(1, 3);
    halves->addWidget(lower);
    // Only the lower half takes extra height when the window grows.
    halves->setStretchFactor(0, 0);
    halves->setStretchFactor(1, 1);
    // The panel's hint is read after both of its boxes were added. The 1000 just hands the rest to
    // the cart, as fitUpperHalf does later.
    const int panelHeight = left->sizeHint().height();
    halves->setSizes({panelHeight, 1000});
    outer->addWidget(halves, 1);
    outer->addWidget(buildBottomBar());

    connect(lookupButton_, &QPushButton::clicked, this, [this] { guarded([this] { phoneLookup(); }); });
    // Wired last, because every box in the chain must already exist.
    wireFocusChain();
}

QWidget* OrderWindowBase::buildCustomerPanel() {
    auto* box = new QGroupBox(QStringLiteral("客户资料"), this);
    box->setObjectName(QStringLiteral("客户资料"));
    customerBox_ = box;
    // Maximum vertically: the panel never grows past its hint, so spare height goes to the cart.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* g = new QGridLayout(box);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    phone_ = lineBox(box, QStringLiteral("登记电话"));
    type_ = dropDown(box, QStringLiteral("客户类型"));
    region_ = dropDown(box, QStringLiteral("客户区域"));
    name_ = lineBox(box, QStringLiteral("客户姓名"));
    company_ = lineBox(box, QStringLiteral("客户单位"));
    address_ = dropDown(box, QStringLiteral("工作地址"));
    remark_ = lineBox(box, QStringLiteral("客户备注"));
    manualCode_ = lineBox(box, QStringLiteral("手工编号"));
    codeLookup_ = button(box, QStringLiteral("查询"), QStringLiteral("手工编号查询"));
    qq_ = lineBox(box, QStringLiteral("QQ 号码"));
    // A label, not a box, because the id only comes from a lookup or a save. customerId() reads
    // its text; kNoCustomer there marks a customer not yet saved, as regionPicked and saveDone use
    // it.
    id_ = new QLabel(CartStore::kNoCustomer, box);
    id_->setObjectName(QStringLiteral("客户编号"));
    balance_ = lineBox(box, QStringLiteral("帐户余额"), true);
    points_ = lineBox(box, QStringLiteral("可用积分"), true);
    count_ = lineBox(box, QStringLiteral("购物次数"), true);
    amount_ = lineBox(box, QStringLiteral("总购物金额"), true);
    blacklisted_ = new QCheckBox(kBlacklist, box);
    blacklisted_->setObjectName(kBlacklist);
    dispatchRemark_ = lineBox(box, QStringLiteral("发货备注"));

    // What the customer's record holds beyond the order (hidden for an order without one).
    customerRecord_ = {balance_, points_, count_, amount_, manualCode_, blacklisted_};
    // Each caption made through recordCaption joins customerRecord_, so setCustomerRecordShown
    // hides a field together with its caption.
    const auto recordCaption = [this, box](const QString& text) {
        QLabel* l = caption(box, text);
        customerRecord_ << l;
        return l;
    };

    int r = 0;
    g->addWidget(caption(box, QStringLiteral("登记电话")), r, 0);
    // Where the phone box does not look up, it is a plain field and Enter moves on to the type
    // (wireFocusChain).
    if (!phoneBoxLooksUp()) {
        g->addWidget(phone_, r, 1);
    } else {
        // Without a caller box the customer is looked up by this box ("查询", or Enter in it).
        auto* phoneRow = new QHBoxLayout;
        // A whole mobile number stays in sight beside its button.
        phone_->setMinimumWidth(phone_->fontMetrics().horizontalAdvance(QString(13, QLatin1Char('8'))) + 16);
        auto* phoneLookupButton = button(box, QStringLiteral("查询"), QStringLiteral("电话查询"));
        phoneRow->addWidget(phone_, 1);
        phoneRow->addWidget(phoneLookupButton);
        g->addLayout(phoneRow, r, 1);
        connect(phoneLookupButton, &QPushButton::clicked, this,
                [this] { guarded([this] { phoneLookup(); }); });
    }
    g->addWidget(caption(box, QStringLiteral("客户姓名")), r, 2);
    g->addWidget(name_, r, 3);
    g->addWidget(caption(box, QStringLiteral("客户编号")), r, 4);
    g->addWidget(id_, r, 5);
    ++r;
    g->addWidget(caption(box, QStringLiteral("客户类型")), r, 0);
    g->addWidget(type_, r, 1);
    g->addWidget(caption(box, QStringLiteral("客户区域")), r, 2);
    g->addWidget(region_, r, 3);
    g->addWidget(recordCaption(QStringLiteral("帐户余额")), r, 4);
    g->addWidget(balance_, r, 5);
    ++r;
    g->addWidget(caption(box, QStringLiteral("工作地址")), r, 0);
    g->addWidget(address_, r, 1, 1, 3);
    g->addWidget(recordCaption(QStringLiteral("可用积分")), r, 4);
    g->addWidget(points_, r, 5);
    ++r;
    // The address notice sits right under the address it is about.
    notice_ = new QFrame(box);
    notice_->setObjectName(QStringLiteral("地址变化"));
    auto* n = new QHBoxLayout(notice_);
    n->setContentsMargins(0, 0, 0, 0);
    // The notice text depends on whether the address choice is always on offer or only offered
    // once the address has changed.
    auto* noticeText = new QLabel(traits_.addressChoiceAlwaysShown ? kOrderAddressNotice : kNotice, notice_);
    noticeText->setStyleSheet(QStringLiteral("color: #b35c00; font-weight: bold;"));
    addAddress_ = new QRadioButton(kAddAddress, notice_);
    addAddress_->setObjectName(kAddAddress);
    replaceDefault_ = new QRadioButton(kReplaceDefault, notice_);
    replaceDefault_->setObjectName(kReplaceDefault);
    n->addWidget(noticeText);
    // When always shown, there are three choices with noAddressChange_ checked and the notice
    // visible from the start, so addressChoice reads None until the operator picks. Otherwise
    // there are two choices, hidden until addressEdited sees a changed address.
    if (traits_.addressChoiceAlwaysShown) {
        n->addWidget(replaceDefault_);
        n->addWidget(addAddress_);
        noAddressChange_ = new QRadioButton(kNoAddressChange, notice_);
        noAddressChange_->setObjectName(kNoAddressChange);
        noAddressChange_->setChecked(true);
        n->addWidget(noAddressChange_);
    } else {
        n->addWidget(addAddress_);
        n->addWidget(replaceDefault_);
        notice_->hide();
    }
    n->addStretch(1);
    g->addWidget(notice_, r, 1, 1, 3);
    g->addWidget(recordCaption(QStringLiteral("购物次数")), r, 4);
    g->addWidget(count_, r, 5);
    ++r;
    g->addWidget(caption(box, QStringLiteral("客户单位")), r, 0);
    g->addWidget(company_, r, 1);
    g->addWidget(caption(box, QStringLiteral("客户备注")), r, 2);
    g->addWidget(remark_, r, 3);
    g->addWidget(recordCaption(QStringLiteral("总购物金额")), r, 4);
    g->addWidget(amount_, r, 5);
    ++r;
    auto* code = new QHBoxLayout;
    code->addWidget(manualCode_);
    code->addWidget(codeLookup_);
    g->addWidget(recordCaption(QStringLiteral("手工编号")), r, 0);
    g->addLayout(code, r, 1);
    g->addWidget(caption(box, QStringLiteral("QQ 号码")), r, 2);
    g->addWidget(qq_, r, 3);
    g->addWidget(blacklisted_, r, 5);
    ++r;
    g->addWidget(caption(box, QStringLiteral("发货备注")), r, 0);
    g->addWidget(dispatchRemark_, r, 1, 1, 3);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);

    connect(codeLookup_, &QPushButton::clicked, this, [this] { guarded([this] { manualCodeLookup(); }); });
    // editTextChanged fires for loads too; addressEdited ignores those through loadingPanel_.
    connect(address_, &QComboBox::editTextChanged, this, &OrderWindowBase::addressEdited);
    // textActivated fires only when the operator picks a region, not when loadCustomer sets one.
    connect(region_, &QComboBox::textActivated, this, &OrderWindowBase::regionPicked);
    // The check box drives the blinking mark in the caller strip, whether the operator ticks it or
    // a loaded customer sets it.
    connect(blacklisted_, &QCheckBox::toggled, this, &OrderWindowBase::showBlacklist);
    return box;
}

QWidget* OrderWindowBase::buildHeader() {
    auto* box = new QGroupBox(QStringLiteral("订单信息"), this);
    box->setObjectName(QStringLiteral("订单信息"));
    headerBox_ = box;
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(4);
    payment_ = dropDown(box, QStringLiteral("收款方式"));
    // Cash is listed first, so a fresh box starts on cash.
    payment_->addItems({kCash, kCredit, kAccountPayment});
    staff_ = dropDown(box, QStringLiteral("工作人员"));
    hours_ = dropDown(box, QStringLiteral("小时"), false);
    // Hours 0 to 12; the box is not editable, so its index equals its number.
    for (int h = 0; h <= 12; ++h) {
        hours_->addItem(QString::number(h));
    }
    // Editable: the station's default minutes need not be one of the steps of 5.
    minutes_ = dropDown(box, QStringLiteral("分钟"));
    // Steps of 5 from 0 to 55; initialise writes the station's default minutes here as text.
    for (int m = 0; m <= 55; m += 5) {
        minutes_->addItem(QString::number(m));
    }
    deliveryTime_ = new QDateTimeEdit(box);
    deliveryTime_->setObjectName(QStringLiteral("送餐时间"));
    deliveryTime_->setDisplayFormat(Dialect::dateTimeFormat());
    inShop_ = new QCheckBox(QStringLiteral("店内消费"), box);
    inShop_->setObjectName(QStringLiteral("店内消费"));
    collectNow_ = new QCheckBox(traits_.collectNowCaption, box);
    collectNow_->setObjectName(kCollectNow);
    textStaff_ = new QCheckBox(QStringLiteral("短信通知工作人员"), box);
    textStaff_->setObjectName(QStringLiteral("短信通知工作人员"));

    g->addWidget(caption(box, QStringLiteral("收款方式")), 0, 0);
    g->addWidget(payment_, 0, 1);
    g->addWidget(caption(box, QStringLiteral("工作人员")), 0, 2);
    g->addWidget(staff_, 0, 3);
    g->addWidget(collectNow_, 0, 4);
    g->addWidget(inShop_, 0, 5);
    auto* when = new QHBoxLayout;
    when->addWidget(hours_);
    when->addWidget(new QLabel(QStringLiteral("小时"), box));
    when->addWidget(minutes_);
    when->addWidget(new QLabel(QStringLiteral("分钟后"), box));
    when->addWidget(deliveryTime_, 1);
    g->addWidget(caption(box, QStringLiteral("送餐时间")), 1, 0);
    g->addLayout(when, 1, 1, 1, 3);
    g->addWidget(textStaff_, 1, 4, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    connect(payment_, &QComboBox::currentTextChanged, this, &OrderWindowBase::paymentChanged);
    // Ticking the collect-now box sets cash; clearing it leaves the payment as it was.
    connect(collectNow_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            payment_->setCurrentText(kCash);
        }
    });
    // Hours signal by index and minutes by text, so a minute figure typed into the editable box
    // also moves the delivery time.
    connect(hours_, &QComboBox::currentIndexChanged, this, &OrderWindowBase::updateDeliveryTime);
    connect(minutes_, &QComboBox::currentTextChanged, this, &OrderWindowBase::updateDeliveryTime);
    return box;
}

QWidget* OrderWindowBase::buildPages() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    sideColumn_ = v;
    v->setContentsMargins(0, 0, 0, 0);
    auto* glance = new QGroupBox(kGlancePage, column);
    glanceBox_ = glance;
    glance->setObjectName(kGlancePage);
    auto* gl = new QHBoxLayout(glance);
    glanceText_ = new QLabel(glance);
    glanceText_->setObjectName(QStringLiteral("来电一览内容"));
    glanceText_->setWordWrap(true);
    glanceText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    glanceText_->setTextFormat(Qt::PlainText);
    glanceText_->setMinimumHeight(92);
    againButton_ = button(glance, QStringLiteral("再来一单"));
    // Off until showGlance finds a last order for the loaded customer.
    againButton_->setEnabled(false);
    // Shown only where the traits offer reordering.
    againButton_->setVisible(traits_.orderAgain);
    gl->addWidget(glanceText_, 1);
    gl->addWidget(againButton_, 0, Qt::AlignBottom);
    v->addWidget(glance);

    pages_ = new QTabWidget(column);
    pages_->setObjectName(QStringLiteral("客户信息页"));
    v->addWidget(pages_, 1);
    // The pages take the height the customer panel leaves them; they never push the cart down.
    column->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);

    previousGrid_ = new DataGrid(pages_);
    previousGrid_->setObjectName(kPreviousOrderPage);
    previousGrid_->setColumns(
        {GridColumn(QStringLiteral("购物日期"), QStringLiteral("日期"), CellKind::Date, 84),
         GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), CellKind::Text, 64),
         GridColumn(QStringLiteral("产品名称"), QStringLiteral("服务项目"), CellKind::Text, 110),
         GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Number, 44),
         GridColumn(QStringLiteral("口味"), QStringLiteral("服务要求"), CellKind::Text, 80),
         GridColumn(QStringLiteral("单价"), QStringLiteral("单价"), CellKind::Money, 56),
         GridColumn(QStringLiteral("实付货款"), QStringLiteral("实付"), CellKind::Money, 60),
         GridColumn(QStringLiteral("配送工"), QStringLiteral("工作人员"), CellKind::Text, 64),
         GridColumn(QStringLiteral("收款方式"), QStringLiteral("收款方式"), CellKind::Text, 64),
         GridColumn(QStringLiteral("送餐日期"), QStringLiteral("送餐日期"), CellKind::Date, 84),
         GridColumn(QStringLiteral("送餐时间"), QStringLiteral("送餐时间"), CellKind::DateTime, 130),
         GridColumn(QStringLiteral("发货备注"), QStringLiteral("发货备注"), CellKind::Text, 100)});
    previousGrid_->setFooterVisible(false);
    pages_->addTab(previousGrid_, kPreviousOrderPage);

    matchesGrid_ = new DataGrid(pages_);
    matchesGrid_->setObjectName(kSeveralPage);
    matchesGrid_->setColumns(
        {GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 110),
         GridColumn(QStringLiteral("联系地址"), QStringLiteral("联系地址"), CellKind::Text, 260)});
    matchesGrid_->setFooterVisible(false);
    // The matches page becomes a tab only when the traits use it. Otherwise the grid stays hidden
    // and is only ever cleared.
    if (traits_.severalCustomersPage) {
        pages_->addTab(matchesGrid_, kSeveralPage);
    } else {
        matchesGrid_->hide();
    }

    historyGrid_ = new DataGrid(pages_);
    historyGrid_->setObjectName(kHistoryPage);
    historyGrid_->setColumns(
        {GridColumn(QStringLiteral("单据编号"), QStringLiteral("单据编号"), CellKind::Text, 96),
         GridColumn(QStringLiteral("购物日期"), QStringLiteral("日期"), CellKind::Date, 84),
         GridColumn(QStringLiteral("产品名称"), QStringLiteral("服务项目"), CellKind::Text, 110),
         GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Number, 44)
             .withFooter(ColumnFooter::sum()),
         GridColumn(QStringLiteral("单价"), QStringLiteral("单价"), CellKind::Money, 56),
         GridColumn(QStringLiteral("实付货款"), QStringLiteral("实付"), CellKind::Money, 60)
             .withFooter(ColumnFooter::sum()),
         GridColumn(QStringLiteral("配送工"), QStringLiteral("工作人员"), CellKind::Text, 64),
         GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), CellKind::Text, 64),
         GridColumn(QStringLiteral("收款方式"), QStringLiteral("收款方式"), CellKind::Text, 64),
         GridColumn(QStringLiteral("送餐日期"), QStringLiteral("送餐日期"), CellKind::Date, 84),
         GridColumn(QStringLiteral("送餐时间"), QStringLiteral("送餐时间"), CellKind::DateTime, 130),
         GridColumn(QStringLiteral("发货备注"), QStringLiteral("发货备注"), CellKind::Text, 100),
         GridColumn(QStringLiteral("口味"), QStringLiteral("服务要求"), CellKind::Text, 80)});
    pages_->addTab(historyGrid_, kHistoryPage);

    connect(againButton_, &QPushButton::clicked, this, &OrderWindowBase::orderAgainForCustomer);
    // The history is read when its page is opened, not on each lookup. A customer loaded while the
    // page is open does not refresh it.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int) {
        if (pages_->currentWidget() == historyGrid_) {
            guarded([this] { showHistory(); });
        }
    });
    // The clicked row is passed on; pickMatch reads the id from that grid row, whatever the sort.
    connect(matchesGrid_->view(), &QTableView::clicked, this,
            [this](const QModelIndex& index) { guarded([this, index] { pickMatch(index.row()); }); });
    return column;
}

QWidget* OrderWindowBase::buildItems() {
    auto* box = new QGroupBox(QStringLiteral("菜品"), this);
    box->setObjectName(QStringLiteral("菜品"));
    itemsBox_ = box;
    auto* v = new QVBoxLayout(box);
    itemsLayout_ = v;
    search_ = lineBox(box, QStringLiteral("菜品搜索"));
    search_->setPlaceholderText(MenuSearch::kSearchHint);
    search_->setClearButtonEnabled(true);
    v->addWidget(search_);
    auto* h = new QHBoxLayout;
    categories_ = new QListWidget(box);
    categories_->setObjectName(QStringLiteral("种类"));
    // The category strip stays narrow; on an 800-pixel screen the constructor hides it.
    categories_->setMaximumWidth(110);
    items_ = new QListWidget(box);
    items_->setObjectName(QStringLiteral("菜品列表"));
    items_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A menu of thousands of items: every entry is as large as the next, so the list lays them out
    // without measuring each one.
    items_->setUniformItemSizes(true);
    items_->setLayoutMode(QListView::Batched);
    items_->setBatchSize(200);
    // Both filters send Enter and F1 to eventFilter. Enter in the search box goes to the first
    // item, and Enter on an item adds it.
    items_->installEventFilter(this);
    search_->installEventFilter(this);
    h->addWidget(categories_);
    h->addWidget(items_, 1);
    v->addLayout(h, 1);

    // textEdited fires only for typing, not for clear() or setText, so reinitialise clearing the
    // box starts no search.
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { guarded([this, text] { searchItems(text); }); });
    // An empty text arrives when fillLists clears the list; it selects nothing.
    connect(categories_, &QListWidget::currentTextChanged, this, [this](const QString& category) {
        if (!category.isEmpty()) {
            guarded([this, category] { showCategory(category); });
        }
    });
    connect(items_, &QListWidget::itemDoubleClicked, this, &OrderWindowBase::addSelectedItem);
    // With the station's single-click ordering a click adds the item; without it, only a double
    // click does.
    connect(items_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (signInState().options().singleClickOrdering()) {
            addSelectedItem(item);
        }
    });
    // The menu exists only where the traits allow it; 拼菜 also needs the combine trait.
    connect(items_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!traits_.itemListMenu) {
            return;
        }
        QMenu menu(this);
        menu.addAction(QStringLiteral("大图标显示"), this, [this] { chooseItemView(true); });
        menu.addAction(QStringLiteral("列表显示"), this, [this] { chooseItemView(false); });
        if (traits_.combine) {
            menu.addSeparator();
            menu.addAction(QStringLiteral("拼菜"), this, [this] {
                if (QListWidgetItem* item = items_->currentItem()) {
                    // The menu id that fillItems stored; combineInto joins it with the current
                    // cart line.
                    combineInto(item->data(Qt::UserRole).toLongLong());
                }
            });
        }
        menu.exec(items_->viewport()->mapToGlobal(at));
    });
    return box;
}

QWidget* OrderWindowBase::buildCart() {
    auto* box = new QGroupBox(QStringLiteral("当前购物信息"), this);
    box->setObjectName(QStringLiteral("当前购物信息"));
    cartBox_ = box;
    auto* v = new QVBoxLayout(box);

    // The totals bar: what the caller pays, large, with the two figures that change it.
    auto* bar = new QHBoxLayout;
    discount_ = dropDown(box, QStringLiteral("打折"));
    // Rates from 10 down to 1 as text. The box is editable, so any other rate can be typed, and
    // recomputeTotals reads whatever text it holds.
    for (int d = 10; d >= 1; --d) {
        discount_->addItem(QString::number(d));
    }
    discount_->setMinimumWidth(76);
    discount_->setMaximumWidth(80);
    roundOff_ = lineBox(box, QStringLiteral("抹零"));
    // Starts at 0, the value clearForShow and resetForNextOrder also put back.
    roundOff_->setText(QStringLiteral("0"));
    roundOff_->setMaximumWidth(70);
    total_ = new QLabel(QStringLiteral("0"), box);
    total_->setObjectName(QStringLiteral("折后金额"));
    total_->setStyleSheet(kTotalStyle);
    total_->setMinimumWidth(120);
    bar->addWidget(new QLabel(QStringLiteral("打折"), box));
    bar->addWidget(discount_);
    bar->addWidget(new QLabel(QStringLiteral("抹零"), box));
    bar->addWidget(roundOff_);
    bar->addWidget(new QLabel(QStringLiteral("折后金额"), box));
    bar->addWidget(total_);
    bar->addStretch(1);
    delete_ = button(box, QStringLiteral("删除"));
    // The object name stays 免费按钮 while updateFreeCaption changes the caption to match the current
    // line.
    free_ = button(box, traits_.giftCaptions ? kGift : Cart::kFree, QStringLiteral("免费按钮"));
    tastes_ = button(box, QStringLiteral("编辑多种口味"));
    reorder_ = button(box, traits_.reorderCaption);
    reorder_->setVisible(traits_.orderAgain);
    bar->addWidget(tastes_);
    bar->addWidget(free_);
    bar->addWidget(delete_);
    v->addLayout(bar);

    cartGrid_ = new DataGrid(box);
    cartGrid_->setObjectName(QStringLiteral("已点菜单"));
    v->addWidget(cartGrid_, 1);
    auto* again = new QHBoxLayout;
    again->addStretch(1);
    again->addWidget(reorder_);
    v->addLayout(again);

    connect(discount_, &QComboBox::currentTextChanged, this,
            [this] { guarded([this] { recomputeTotals(); }); });
    connect(roundOff_, &QLineEdit::textChanged, this, [this] { guarded([this] { recomputeTotals(); }); });
    connect(delete_, &QPushButton::clicked, this, &OrderWindowBase::deleteLine);
    connect(free_, &QPushButton::clicked, this, &OrderWindowBase::toggleFree);
    connect(tastes_, &QPushButton::clicked, this, &OrderWindowBase::editTastes);
    connect(reorder_, &QPushButton::clicked, this, &OrderWindowBase::orderAgainForCustomer);
    connect(cartGrid_, &DataGrid::currentRowChanged, this, [this] { updateFreeCaption(); });
    // A double click anywhere on a line lowers it (the cells open otherwise: see fillLists).
    connect(cartGrid_->view(), &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The hidden ID column gives the cart line's id; lineDoubleClicked ignores 0.
        lineDoubleClicked(cartGrid_->model()->record(index.row()).value(QStringLiteral("ID")).toLongLong());
    });
    // A cell the operator changed is posted at once, through the cart's field rules.
    // (A save posts what is still waiting itself, before it reads the cart.)
    connect(cartGrid_->model(), &GridModel::rowEdited, this,
            [this] { QTimer::singleShot(0, this, [this] { postEdits(takePendingEdits()); }); });
    // A refused price edit warns with kPriceRefused; a refusal in any other column warns with
    // kQuantityRefused.
    connect(cartGrid_->model(), &GridModel::editRefused, this, [this](int, int column, const QString&) {
        const QString field = cartGrid_->model()->column(column).field;
        Messages::current().warning(field == QStringLiteral("单价") ? Cart::kPriceRefused
                                                                    : Cart::kQuantityRefused);
    });
    // Lines in goneLines_ (items a reorder found missing from the menu) show in red, with a darker
    // red when selected; every other cell keeps the default colours.
    cartGrid_->model()->setColourHook([this](const GridRecord& row, const GridColumn&) {
        CellColours c;
        if (goneLines_.contains(row.value(QStringLiteral("ID")).toLongLong())) {
            c.background = QColor(QStringLiteral("#ffe0e0"));
            c.foreground = QColor(QStringLiteral("#a00000"));
            c.selectedBackground = QColor(QStringLiteral("#e8a0a0"));
        }
        return c;
    });
    return box;
}

QWidget* OrderWindowBase::buildBottomBar() {
    auto* bar = new QWidget(this);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* h = new QHBoxLayout;
    bottomButtons_ = h;
    auto* keep = button(bar, traits_.saveCustomerCaption);
    auto* previous = button(bar, QStringLiteral("上个客户资料"));
    previous->setVisible(traits_.previousCustomer);
    auto* reset = button(bar, QStringLiteral("重置为新客户"));
    auto* copy = button(bar, QStringLiteral("复制到剪贴板"));
    keepCustomer_ = keep;
    previousCustomer_ = previous;
    resetCustomer_ = reset;
    copy_ = copy;
    printStyle_ = dropDown(bar, QStringLiteral("打印样式"), false);
    printStyle_->addItems(
        {QStringLiteral("普通样式"), QStringLiteral("反馈三联单"), QStringLiteral("自定义报表")});
    copies_ = new QSpinBox(bar);
    copies_->setObjectName(QStringLiteral("打印份数"));
    // Range 1 to 9. The station copies set by initialise are clamped into this range, so 12 shows
    // as 9.
    copies_->setRange(1, 9);
    print_ = button(bar, QStringLiteral("打印"));
    // Off until saveDone has an order number to print.
    print_->setEnabled(false);
    save_ = button(bar, QStringLiteral("保存订单F1"));
    save_->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px 18px;"));
    closeAfterSaving_ = new QCheckBox(kCloseAfterSaving, bar);
    closeAfterSaving_->setObjectName(kCloseAfterSaving);

    // The merge question of the order save, kept in the window while the call goes on.
    mergePanel_ = new QFrame(bar);
    mergePanel_->setObjectName(QStringLiteral("合并提示"));
    auto* m = new QHBoxLayout(mergePanel_);
    m->setContentsMargins(0, 0, 0, 0);
    mergeText_ = new QLabel(OrderSave::kMergeQuestion, mergePanel_);
    mergeText_->setObjectName(QStringLiteral("合并提示内容"));
    mergeText_->setStyleSheet(QStringLiteral("color: #b35c00; font-weight: bold;"));
    m->addWidget(mergeText_);
    auto* mergeOld = button(mergePanel_, OrderSave::kMergeButton);
    auto* mergeNew = button(mergePanel_, OrderSave::kNewCustomerButton);
    auto* mergeLater = button(mergePanel_, OrderSave::kLeaveButton);
    m->addWidget(mergeOld);
    m->addWidget(mergeNew);
    m->addWidget(mergeLater);
    m->addStretch(1);
    mergePanel_->hide();
    // These four follow setOrderAreasEnabled and lock with the panel after a save.
    customerButtons_ = {keep, previous, reset, copy};

    h->addWidget(keep);
    h->addWidget(previous);
    h->addWidget(reset);
    h->addWidget(copy);
    h->addStretch(1);
    printStyleLabel_ = new QLabel(QStringLiteral("打印样式"), bar);
    h->addWidget(printStyleLabel_);
    h->addWidget(printStyle_);
    copiesLabel_ = new QLabel(QStringLiteral("份数"), bar);
    h->addWidget(copiesLabel_);
    h->addWidget(copies_);
    h->addWidget(print_);
    // Only a Visible box is laid out. A Hidden one keeps the checked state initialise gave it and
    // still decides closesAfterSaving.
    if (traits_.closeAfterSavingBox == OrderWindowTraits::CloseBox::Visible) {
        h->addWidget(closeAfterSaving_);
    } else {
        closeAfterSaving_->hide();
    }
    h->addWidget(save_);
    // The question gets a row of its own over the buttons: the bar keeps the screen's width.
    rows->addWidget(mergePanel_);
    rows->addLayout(h);

    connect(keep, &QPushButton::clicked, this, [this] { guarded([this] { saveCustomer(); }); });
    connect(previous, &QPushButton::clicked, this, [this] { guarded([this] { loadPreviousCustomer(); }); });
    connect(reset, &QPushButton::clicked, this, &OrderWindowBase::resetToNewCustomer);
    connect(copy, &QPushButton::clicked, this, [this] { guarded([this] { copyToClipboard(); }); });
    connect(save_, &QPushButton::clicked, this, [this] { saveOrder(); });
    // A print from this button is a reprint, and then the window closes: at once when no run
    // starts, or when its run finishes.
    connect(print_, &QPushButton::clicked, this, [this] { closeAfter(printTickets(true)); });
    // Each answer hides the question first (answerMerge).
    connect(mergeOld, &QPushButton::clicked, this, [this] { answerMerge(MergeAnswer::Merge); });
    connect(mergeNew, &QPushButton::clicked, this, [this] { answerMerge(MergeAnswer::NewCustomer); });
    connect(mergeLater, &QPushButton::clicked, this, [this] { answerMerge(MergeAnswer::Leave); });
    return bar;
}

void OrderWindowBase::fitUpperHalf() {
    // Hidden panels take no room: the cart gets what they leave.
    // The side column yields its height to the panel in the layout, so it is asked on its own.
    const int upper = std::max(upperHalf_->layout()->sizeHint().height(), sideColumn_->sizeHint().height());
    halves_->setSizes({upper, 1000});
}

void OrderWindowBase::wireFocusChain() {
    // Enter walks the panel in the order the operator asks the caller.
    if (!phoneBoxLooksUp()) {
        enterMovesFocus(phone_, type_);
    } else {
        phone_->installEventFilter(this);  // Enter looks the number up, then goes on to the type
    }
    enterMovesFocus(type_, region_);
    enterMovesFocus(region_, name_);
    enterMovesFocus(name_, company_);
    enterMovesFocus(company_, address_);
    enterMovesFocus(address_, remark_);
    enterMovesFocus(remark_, manualCode_);
    enterMovesFocus(manualCode_, qq_);
    enterMovesFocus(qq_, dispatchRemark_);
    enterMovesFocus(dispatchRemark_, payment_);
    enterMovesFocus(payment_, staff_);
    enterMovesFocus(staff_, search_);
    // The read-only figures sit in the chain too: Enter from the balance returns to the address,
    // and Enter from the points goes to the payment.
    enterMovesFocus(balance_, address_);
    enterMovesFocus(points_, payment_);
    enterMovesFocus(hours_, minutes_);
    enterMovesFocus(minutes_, deliveryTime_);
    enterMovesFocus(deliveryTime_, staff_);
    // In the caller box, Enter looks the caller up and F1 saves; both are handled in eventFilter.
    callerBox_->installEventFilter(this);
}

// ---- showing ----

void OrderWindowBase::setCallerNumber(const QString& number) {
    // Kept in callerNumber_ because initialise writes it into the caller box again, and storeCart
    // and resetForNextOrder put it on the cart.
    callerNumber_ = number;
    callerBox_->setText(number);
    phone_->setText(number);
}

void OrderWindowBase::setManualCode(const QString& code) {
    manualCode_->setText(code);
}

void OrderWindowBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // initialise runs once per show cycle. closeEvent clears initialised_ for windows that are
    // shown again, so their next show starts a new order.
    if (!initialised_) {
        guarded([this] { initialise(); });
    }
}

void OrderWindowBase::initialise() {
    // Direct callers may reach this after the first show has already initialised the window.
    if (initialised_) {
        return;
    }
    const SignInState& state = signInState();
    const StationOptions options = state.options();
    const QDateTime now = QDateTime::currentDateTime();
    // The cart's key first: every line the operator adds belongs to it. Its header is a write that
    // waits for the disk, so a new cart writes it just after the window is painted, together with the
    // customer the lookup found; a line added before then writes it first (cart()).
    if (!traits_.salesCart) {
        // Without a sales cart no key is kept, and cart() works on cartScope() instead.
        cartKey_.clear();
    } else if (!adoptKey_.isEmpty()) {
        cartKey_ = adoptKey_;
        cartStored_ = true;
        adoptKey_.clear();
    } else {
        // A fresh key for this station. The header is written on the next event-loop turn, or
        // earlier by cart() if a line is added first.
        cartKey_ = CartKey::make(CartKey::thisStation());
        cartStored_ = false;
        QTimer::singleShot(0, this, [this] { guarded([this] { storeCart(); }); });
    }
    initialised_ = true;
    callTime_ = now;
    mergePanel_->hide();
    // The caller box shows the number from setCallerNumber again, whatever was typed into it
    // before this show.
    callerBox_->setText(callerNumber_);

    // A station that does not dispatch saves every order as dispatched.
    const bool dispatch = options.dispatchUsed();
    // A station that dispatches shows the in-shop box unticked; one that does not ticks it and
    // hides it.
    inShop_->setChecked(!dispatch);
    inShop_->setVisible(dispatch);
    copies_->setValue(options.tickets().copies);
    if (options.englishCaptions()) {
        applyEnglishCaptions(this);
    }

    // The operator's rights decide which of the discount, round-off and free controls can be used.
    rights_ = OrderRights::of(state.rights);
    discount_->setEnabled(rights_.discount);
    roundOff_->setEnabled(rights_.roundOff);
    free_->setEnabled(rights_.freeItem);

    const StationOptions::DayPartBoundaries parts = options.dayPartBoundaries();
    // The opening gives the meal period, its rate and the caption suffix, worked out from the
    // current time and the station's day-part boundaries.
    opening_ = OrderOpening::at(db_, now, parts.noonBoundary, parts.eveningBoundary, parts.extensionHours);
    const QString style = MainWindowData::printStyle(db_);
    // The stored print style is used only when one is set; otherwise the box keeps its current
    // style.
    if (!style.isEmpty()) {
        printStyle_->setCurrentText(style);
    }
    orderResult_.clear();
    pages_->setCurrentIndex(0);
    // fillLists sets the cart grid's columns before refreshCart below reads rows into them.
    fillLists();
    minutes_->setCurrentText(QString::number(options.defaultDeliveryMinutes()));
    // Called directly: the delivery time counts from now and must move even when the minutes text
    // did not change.
    updateDeliveryTime();
    setItemIcons(options.itemIcons());
    // Starts at the period's rate; a customer loaded later sets its own rate.
    setDiscount(opening_.periodRate);
    // Without a shown caption, the title is the opener's caption or the traits' caption, plus the
    // opening's suffix. With one, the title is periodCaption plus the suffix inside a period, and
    // shownCaption alone outside it.
    if (traits_.shownCaption.isEmpty()) {
        setWindowTitle((openerCaption_.isEmpty() ? traits_.caption : openerCaption_) +
                       opening_.captionSuffix());
    } else {
        setWindowTitle(opening_.inPeriod ? traits_.periodCaption + opening_.captionSuffix()
                                         : traits_.shownCaption);
    }
    if (traits_.closeAfterSavingBox != OrderWindowTraits::CloseBox::Absent) {
        // With an Absent box this setting is never used; a Visible or Hidden box starts from the
        // station's option.
        closeAfterSaving_->setChecked(options.closeAfterSaving());
    }
    if (traits_.shownAgain) {
        // Only windows that are shown again clear the last order's panel here.
        clearForShow();
    }
    // Run after initialised_ is set, so recomputeTotals fills the total.
    refreshCart();
    search_->setFocus();
    // opened() runs last, with the lists, the cart and the panel ready.
    opened();
}

void OrderWindowBase::reinitialise() {
    // Clearing initialised_ lets initialise run again. It takes a new cart key unless adoptKey_ is
    // set, refills the lists and, for windows shown again, clears the panel.
    initialised_ = false;
    search_->clear();
    // Empty, the item list is listed again from the first category with today's stock.
    items_->clear();
    initialise();
}

void OrderWindowBase::setCustomerRecordShown(bool on) {
    for (QWidget* w : std::as_const(customerRecord_)) {
        w->setVisible(on);
    }
}

// Clears the previous order's customer, figures, pages and payment for a window shown again, and
// unlocks the areas and the save button. It then loads the customer the list opened the window
// for, if any.
void OrderWindowBase::clearForShow() {
    goneLines_.clear();
    clearCustomer(false, false);
    balance_->clear();
    count_->clear();
    amount_->clear();
    previousGrid_->model()->clear();
    matchesGrid_->model()->clear();
    matches_.clear();
    // The last customer's account payment must not become the next order's.
    payment_->setCurrentText(kCash);
    collectNow_->setChecked(false);
    collectNow_->setEnabled(true);
    textStaff_->setChecked(false);
    roundOff_->setText(QStringLiteral("0"));
    print_->setEnabled(false);
    delete_->setEnabled(true);
    setOrderAreasEnabled(true);
    save_->setEnabled(true);
    // clearForNextOrder runs before the picked customer is loaded, so that customer's values are
    // set after it.
    clearForNextOrder();
    if (pickedCustomer_) {
        // Opened by the customer list for this customer: the lower of its type's rate and the period's.
        loadCustomerById(*pickedCustomer_);
    }
}

// Unlocks the areas and forgets the picked customer, so the next clearForShow loads none.
void OrderWindowBase::prepareNewOrder() {
    print_->setEnabled(false);
    delete_->setEnabled(true);
    setOrderAreasEnabled(true);
    pickedCustomer_.reset();
}

// Hidden counts as much as Visible; only Absent ignores the box.
bool OrderWindowBase::closesAfterSaving() const {
    return traits_.closeAfterSavingBox != OrderWindowTraits::CloseBox::Absent &&
           closeAfterSaving_->isChecked();
}

void OrderWindowBase::setClosesAfterSaving(bool close) {
    closeAfterSaving_->setChecked(close);
}

QString OrderWindowBase::printStyle() const {
    return printStyle_->currentText();
}

// The choice goes into the in-memory station options first, then into the station settings in the
// store folder. A failed write shows an error, but the choice still holds for this session.
// Without a TDM only the in-memory copy changes.
void OrderWindowBase::storeCloseAfterSaving() {
    SignInState& state = signInState();
    const QString word = StationOptions::closeAfterSavingWord(closeAfterSaving_->isChecked());
    state.station.insert(StationOptions::kCloseAfterSavingSection, word);
    if (TDM* dm = TDM::instance()) {
        QString error;
        if (!StationSettings(dm->storeDir()).write(StationOptions::kCloseAfterSavingSection, word, &error)) {
            Messages::current().error(error);
        }
    }
}

// Writes the cart header once: it does nothing when the header is already stored or there is no
// key.
void OrderWindowBase::storeCart() {
    if (cartStored_ || cartKey_.isEmpty()) {
        return;
    }
    try {
        CartStore::store(db_, cartKey_, CartKey::thisStation(), callerNumber_, cartCustomer_, cartCall());
    } catch (const DbError& e) {
        // Without a header the key is no cart: each cart command repeats why instead of using it.
        cartFailure_ = e.message();
        cartKey_.clear();
        // Rethrown for the caller's guarded; cart() catches it and refuses with cartFailure_
        // instead.
        throw;
    }
    cartStored_ = true;
}

// Before the header is stored nothing is written, because storeCart writes cartCall() together
// with the header.
void OrderWindowBase::callChanged() {
    if (cartStored_) {
        CartStore::setCall(db_, cartKey_, cartCall());
    }
}

void OrderWindowBase::keepCustomerWithCart(const QString& customerId) {
    // Kept in cartCustomer_ so that a header written later carries the customer too.
    cartCustomer_ = customerId;
    if (cartStored_) {
        CartStore::setCustomer(db_, cartKey_, customerId);
    }
}

void OrderWindowBase::fillLists() {
    // Each list goes in at once: one model reset and one size recomputation rather than one per row.
    const auto column = [this](const QString& sql, const QString& field) {
        QStringList out;
        Query q(db_, sql);
        q.exec();
        while (q.next()) {
            out << q.text(field);
        }
        return out;
    };
    staff_->clear();
    staff_->addItems(column(QStringLiteral("select 姓名 from 员工列表"), QStringLiteral("姓名")));
    // No staff member, type or region is preselected: index -1 leaves each box empty.
    staff_->setCurrentIndex(-1);
    categories_->clear();
    categories_->addItems(MenuSearch::categories(db_));
    type_->clear();
    type_->addItems(column(QStringLiteral("select 客户类型 from 客户类型"), QStringLiteral("客户类型")));
    type_->setCurrentIndex(-1);
    region_->clear();
    // Regions come in the order the dialect's displayOrder gives.
    region_->addItems(column(QStringLiteral("select 区域 from 区域 order by ") +
                                 db_.dialect().displayOrder(QStringLiteral("区域")),
                             QStringLiteral("区域")));
    region_->setCurrentIndex(-1);
    const bool pricesEditable = signInState().pricesEditable();
    // The columns are set again on every initialise. The price column opens for editing only with
    // the prices right, and the commission column reads as money or as a plain number, as the cart
    // scope says.
    cartGrid_->setColumns(
        {GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), CellKind::Integer).hidden(),
         GridColumn(QStringLiteral("产品名称"), QStringLiteral("服务项目"), CellKind::Text, 230)
             .withFooter(ColumnFooter::text(QStringLiteral("合计"))),
         GridColumn(QStringLiteral("口味"), QStringLiteral("服务要求"), CellKind::Text, 190)
             .editableInGrid()
             .withPickList(TasteChoice::names(db_)),
         GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Integer, 56)
             .editableInGrid()
             .withPickList({"1", "2", "3", "4", "5", "6", "7", "8", "9"})
             .withFooter(ColumnFooter::sum()),
         [&] {
             GridColumn c(QStringLiteral("单价"), QStringLiteral("单价"), CellKind::Money, 70);
             if (pricesEditable) {
                 c.editableInGrid();
             }
             return c;
         }(),
         GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), CellKind::Money, 80)
             .withFooter(ColumnFooter::sum()),
         GridColumn(QStringLiteral("提成"), QStringLiteral("提成"),
                    cartScope().commissionAsMoney ? CellKind::Money : CellKind::Number, 50)});
    // A double click belongs to lowering the line: the cells open by typing, by a second click on the
    // current cell, or by the pick-list arrow.
    cartGrid_->view()->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                       QAbstractItemView::SelectedClicked);
    // The item list of a large menu follows once the caller's panel is on the screen: the operator
    // greets the caller first. A search typed in between keeps its own list.
    QTimer::singleShot(0, this, [this] {
        // Runs only when no search was typed and the list is still empty (reinitialise clears it).
        // Selecting row 0 then lists the first category through showCategory.
        if (search_->text().isEmpty() && items_->count() == 0) {
            categories_->setCurrentRow(0);
        }
    });
}

// ---- the customer panel ----

QString OrderWindowBase::customerId() const {
    // The id label's text: a number for a loaded or saved customer, kNoCustomer otherwise.
    return id_->text();
}

void OrderWindowBase::askCustomerList() {
    // Over a window shown modally the list must be modal too, or it could not be used.
    Tkehu_list::showToPick(traits_.pickMode, this, this, windowModality());
}

void OrderWindowBase::phoneLookup() {
    // The call window looks up the caller's number; the others the phone box of their panel.
    const QString typed = traits_.callerBox ? callerBox_->text() : phone_->text();
    // The lookup uses the sign-in area code and the period rate, and may ask for the customer list
    // instead.
    PanelLookup found = CallerPanel::byPhone(db_, typed, signInState().areaCode, opening_.periodRate);
    if (found.askCustomerList) {
        askCustomerList();
        return;
    }
    // Where the traits do not lower the rate, the type's rate replaces the lookup's: a type rate
    // of 9 gives 9 whatever the period, and no type rate gives 10.
    if (found.customer && !traits_.lowerRateOnLookup) {
        found.discount = found.customer->typeRate.value_or(10);
    }
    // A phone lookup shows the credit circle and switches to the page of its result.
    showLookup(found, true, true);
}

void OrderWindowBase::manualCodeLookup() {
    // The typed code is trimmed before the lookup.
    const PanelLookup found = CallerPanel::byManualCode(db_, manualCode_->text().trimmed());
    if (found.askCustomerList) {
        askCustomerList();
        return;
    }
    if (!found.customer) {
        if (traits_.clearOnNoMatch) {
            // The code the operator typed stays, to be corrected or saved with the new customer.
            const QString code = manualCode_->text();
            clearCustomer(false, false);
            manualCode_->setText(code);
        }
        return;
    }
    // Shows the credit circle like a phone lookup, but keeps the page that is currently shown.
    loadCustomer(*found.customer, found.discount, true);
    showPreviousOrder(found.customer->lastOrder);
}

void OrderWindowBase::showLookup(const PanelLookup& found, bool creditCircle, bool switchPage) {
    if (!found.customer) {
        // A miss clears the panel only where the traits say so. The typed phone stays (keepPhone
        // is true), and the discount becomes the lookup's.
        if (traits_.clearOnNoMatch) {
            clearCustomer(true, false);
            matches_.clear();
            previousGrid_->model()->clear();
            setDiscount(found.discount);
        }
        return;
    }
    loadCustomer(*found.customer, found.discount, creditCircle);
    // The first match's previous order is listed either way; only the page shown differs.
    showPreviousOrder(found.customer->lastOrder);
    // Several matches go to the matches page only in windows that have it.
    if (traits_.severalCustomersPage && found.severalCustomers()) {
        showMatches(found.matches);
        if (switchPage) {
            pages_->setCurrentWidget(matchesGrid_);
        }
    } else {
        if (switchPage) {
            pages_->setCurrentWidget(previousGrid_);
        }
    }
}

// Fills the panel from a customer that was read. loadingPanel_ stays set for the whole fill, so
// addressEdited and regionPicked ignore the changes it makes.
void OrderWindowBase::loadCustomer(const PickedCustomer& c, double discount, bool creditCircle) {
    loadingPanel_ = true;
    // loaded_ is what showGlance, showHistory and orderAgainForCustomer read.
    loaded_ = c;
    type_->setCurrentText(c.type);
    region_->setCurrentText(c.region);
    name_->setText(c.name);
    company_->setText(c.company);
    remark_->setText(c.remark);
    manualCode_->setText(c.manualCode);
    id_->setText(QString::number(c.id));
    phone_->setText(c.phone);
    qq_->setText(c.qq);
    points_->setText(quantityText(c.points));
    count_->setText(quantityText(c.purchaseCount));
    amount_->setText(c.purchaseAmount.toString());
    // Only a customer who pays from the account changes the payment; for any other the operator's
    // choice stays.
    if (c.paysFromAccount()) {
        payment_->setCurrentText(kAccountPayment);
    }
    balance_->setText(c.balance.toString());
    blacklisted_->setChecked(c.blacklisted);
    addresses_ = c.addresses;
    // The address list is replaced by the customer's addresses, and then the current address is
    // set in it.
    address_->clear();
    address_->addItems(addresses_);
    address_->setCurrentText(c.address);
    // A fresh load has no address change to ask about.
    notice_->hide();
    loadingPanel_ = false;
    if (creditCircle) {
        showCredit(c.creditLevel);
    }
    // The discount comes last, after the panel, as the caller worked it out.
    setDiscount(discount);
    // This may write to the database and throw DbError into the caller's guarded.
    keepCustomerWithCart(QString::number(c.id));
    showGlance();
}

void OrderWindowBase::clearCustomer(bool keepPhone, bool keepAddress) {
    loadingPanel_ = true;
    // Without loaded_, the glance, the history and the reorder do nothing.
    loaded_.reset();
    id_->setText(CartStore::kNoCustomer);
    type_->setCurrentIndex(-1);
    type_->setEditText(QString());
    name_->clear();
    region_->setCurrentIndex(-1);
    region_->setEditText(QString());
    company_->clear();
    manualCode_->clear();
    remark_->clear();
    dispatchRemark_->clear();
    qq_->clear();
    points_->clear();
    blacklisted_->setChecked(false);
    // keepPhone and keepAddress let a miss or a reset keep what the operator typed.
    if (!keepPhone) {
        phone_->clear();
    }
    if (!keepAddress) {
        address_->clear();
        address_->setEditText(QString());
    }
    addresses_.clear();
    notice_->hide();
    creditCircle_->hide();
    loadingPanel_ = false;
    againButton_->setEnabled(false);
    glanceText_->setText(QStringLiteral("新客户"));
    glanceWarning_->clear();
    // Wrapped in guarded because clearCustomer is also reached straight from the reset button's
    // signal.
    guarded([this] { keepCustomerWithCart(CartStore::kNoCustomer); });
}

void OrderWindowBase::showCredit(const QString& level) {
    // No level hides the circle; a level without a known colour shows gray.
    if (level.isEmpty()) {
        creditCircle_->hide();
        return;
    }
    const QString colour = CustomerPick::creditColour(level);
    creditCircle_->setStyleSheet(QStringLiteral("border-radius: 11px; background: %1;")
                                     .arg(colour.isEmpty() ? QStringLiteral("gray") : colour));
    creditCircle_->setToolTip(CustomerPick::creditHint(level));
    creditCircle_->show();
}

void OrderWindowBase::showBlacklist(bool on) {
    if (on) {
        blacklistMark_->show();
        blink_.start();
    } else {
        // The timer stops before the hide, so no pending tick can show the mark again.
        blink_.stop();
        blacklistMark_->hide();
    }
}

void OrderWindowBase::showGlance() {
    // Nothing changes without a loaded customer; clearCustomer sets the new-customer text itself.
    if (!loaded_) {
        return;
    }
    const CallerGlance g = CallerGlance::of(db_, *loaded_, QDate::currentDate());
    QStringList lines;
    // A customer without orders gets one line. Otherwise the glance lists the last order and its
    // items, then the days since, the count and mean, the favourites and the last delivery worker,
    // each of these later lines only when it has a value.
    if (g.lastOrder.isEmpty()) {
        lines << QStringLiteral("还没有订过餐");
    } else {
        lines << QStringLiteral("上次订单：%1  %2元  %3")
                     .arg(g.lastDate.toString(QStringLiteral("yyyy-MM-dd")), g.lastAmount.toString(),
                          g.lastWorker);
        lines << QStringLiteral("　") + g.lastItems.join(QStringLiteral("，"));
        if (g.daysSinceLast) {
            lines << QStringLiteral("距今 %1 天").arg(*g.daysSinceLast);
        }
        lines << QStringLiteral("共 %1 单，平均 %2 元").arg(g.orders).arg(g.averageAmount.toString());
        QStringList favourites;
        for (const CallerGlance::Favourite& f : g.favourites) {
            favourites << f.item + QStringLiteral("×") + quantityText(f.quantity);
        }
        if (!favourites.isEmpty()) {
            lines << QStringLiteral("常点：") + favourites.join(QStringLiteral("，"));
        }
        if (!g.lastDeliveryWorker.isEmpty()) {
            lines << QStringLiteral("上次送餐：") + g.lastDeliveryWorker;
        }
    }
    glanceText_->setText(lines.join(QLatin1Char('\n')));
    // The warning goes to the caller strip, apart from the glance text.
    glanceWarning_->setText(g.warning());
    againButton_->setEnabled(!g.lastOrder.isEmpty());
}

void OrderWindowBase::showPreviousOrder(const QString& orderNumber) {
    // With no last order the page is cleared instead of queried.
    if (orderNumber.isEmpty()) {
        previousGrid_->model()->clear();
        return;
    }
    previousGrid_->setQuery(CallerPanel::orderLines(db_, orderNumber));
}

void OrderWindowBase::showMatches(const std::vector<CustomerMatch>& matches) {
    matches_ = matches;
    QStringList ids;
    for (const CustomerMatch& m : matches) {
        ids << QString::number(m.id);  // numbers read from the table, never typed text
    }
    // Ordered by id; pickMatch reads the id from the row the grid shows, not from a position in
    // matches_.
    matchesGrid_->setQuery(
        Query(db_, QStringLiteral("select id,客户姓名,联系地址 from 客户资料 where id in (%1) order by id")
                       .arg(ids.join(','))));
}

void OrderWindowBase::pickMatch(int row) {
    // The row as the grid shows it now: a title sort reorders the grid, never the lookup's list.
    const GridRecord picked = matchesGrid_->model()->record(row);
    // An empty or out-of-range row has no id field, so nothing happens.
    if (!picked.hasField(QStringLiteral("id"))) {
        return;
    }
    const PanelLookup found = CallerPanel::byId(db_, picked.integer(QStringLiteral("id")));
    if (found.customer) {
        // A pick from the matches leaves the credit circle as the first lookup set it.
        loadCustomer(*found.customer, found.discount, false);
        showPreviousOrder(found.customer->lastOrder);
    }
}

// Reads one customer by id and loads it; a missing id changes nothing.
void OrderWindowBase::loadCustomerById(qint64 id) {
    const std::optional<PickedCustomer> c = CustomerPick::read(db_, id);
    if (!c) {
        return;
    }
    // With lowerRateOnLookup, the rate is discountFor a call, weighed against the period rate.
    // Without it, the rate is the type's rate, or 10 when the type has none.
    const double rate = traits_.lowerRateOnLookup
                            ? CustomerPick::discountFor(CustomerPick::kCall, c->typeRate, opening_.periodRate)
                            : c->typeRate.value_or(10);
    loadCustomer(*c, rate, true);
    showPreviousOrder(c->lastOrder);
}

void OrderWindowBase::showHistory() {
    // No loaded customer empties the history grid.
    if (!loaded_) {
        historyGrid_->model()->clear();
        return;
    }
    historyGrid_->setQuery(CallerPanel::history(db_, loaded_->id));
}

void OrderWindowBase::loadPreviousCustomer() {
    // Looked up through CallerPanel::previousCustomer at the period rate; a miss changes nothing.
    const PanelLookup found = CallerPanel::previousCustomer(db_, opening_.periodRate);
    if (found.customer) {
        loadCustomer(*found.customer, found.discount, true);
        showPreviousOrder(found.customer->lastOrder);
    }
}

void OrderWindowBase::resetToNewCustomer() {
    // The traits decide whether the typed phone and address survive the reset.
    clearCustomer(traits_.resetKeepsPhone, traits_.resetKeepsAddress);
}

// Takes a customer picked from the customer list. The rate comes from the pick mode and the
// discount shown now ('9' reads 9.0, and text that is no number reads 0). The window is then
// raised and activated.
void OrderWindowBase::takeCustomer(const QString& mode, const PickedCustomer& customer) {
    guarded([&] {
        loadCustomer(customer,
                     CustomerPick::discountFor(mode, customer.typeRate, discount_->currentText().toDouble()),
                     true);
        showPreviousOrder(customer.lastOrder);
        raise();
        activateWindow();
    });
}

void OrderWindowBase::addressEdited(const QString& text) {
    // Only an operator's edit of a loaded customer's address counts. With the choice always shown,
    // the notice is never hidden here.
    if (loadingPanel_ || addresses_.isEmpty() || traits_.addressChoiceAlwaysShown) {
        return;
    }
    if (CallerPanel::addressChanged(addresses_, text)) {
        // The first time the notice appears it preselects adding an address; while it stays up,
        // the operator's choice is kept.
        if (!notice_->isVisible()) {
            addAddress_->setChecked(true);
        }
        notice_->show();
    } else {
        notice_->hide();
    }
}

void OrderWindowBase::regionPicked(const QString& region) {
    if (loadingPanel_) {
        return;
    }
    // withRegion gets the typed address, the region, whether the customer is still unsaved, and
    // whether the notice is up.
    address_->setEditText(CallerPanel::withRegion(
        address_->currentText(), region, customerId() == CartStore::kNoCustomer, !notice_->isHidden()));
}

AddressChange OrderWindowBase::addressChoice() const {
    // None when the notice is hidden or the no-change choice is picked; otherwise the checked
    // radio decides.
    if (notice_->isHidden() || (noAddressChange_ && noAddressChange_->isChecked())) {
        return AddressChange::None;
    }
    return replaceDefault_->isChecked() ? AddressChange::ReplaceDefault : AddressChange::AddAddress;
}

PanelCustomer OrderWindowBase::panelValues() const {
    // What the panel shows now, including a customer id of kNoCustomer for a customer not yet
    // saved.
    PanelCustomer p;
    p.id = customerId();
    p.name = name_->text();
    p.phone = phone_->text();
    p.address = address_->currentText();
    p.type = type_->currentText();
    p.company = company_->text();
    p.region = region_->currentText();
    p.remark = remark_->text();
    p.blacklisted = blacklisted_->isChecked();
    return p;
}

void OrderWindowBase::saveCustomer() {
    const PanelCustomer values = panelValues();
    // Windows whose traits ask treat a possible duplicate as a merge question; the others insert.
    CallerPanel::SaveResult r = CallerPanel::save(
        db_, values, addressChoice(),
        traits_.saveCustomerAsks ? CallerPanel::Duplicates::Ask : CallerPanel::Duplicates::Insert);
    if (r.mergeWith) {
        // Declining the merge returns without reloading the panel.
        if (!Messages::current().confirm(CallerPanel::kMergeQuestion)) {
            return;
        }
        r = CallerPanel::merge(db_, values, *r.mergeWith);
        // A refused merge warns and leaves the panel as it is.
        if (!r.refusal.isEmpty()) {
            Messages::current().warning(r.refusal);
            return;
        }
    }
    // The panel takes the saved id, phone and address list, and the typed address stays as edit
    // text over the refreshed list.
    loadingPanel_ = true;
    id_->setText(QString::number(r.customerId));
    phone_->setText(r.phone);
    addresses_ = r.addresses;
    const QString typed = address_->currentText();
    address_->clear();
    address_->addItems(addresses_);
    address_->setEditText(typed);
    notice_->hide();
    loadingPanel_ = false;
    keepCustomerWithCart(QString::number(r.customerId));
    // Read back so the glance shows the saved customer's record.
    if (const std::optional<PickedCustomer> c = CustomerPick::read(db_, r.customerId)) {
        loaded_ = c;
        showGlance();
    }
    Messages::current().info(CallerPanel::kSaved);
}

void OrderWindowBase::paymentChanged(const QString& method) {
    // Only windows with this trait tie the collect-now box to the payment.
    if (!traits_.accountPaymentStopsCollecting) {
        return;
    }
    // Paying from the account is collected by the order itself: "直接收款" does not apply.
    if (method == kAccountPayment) {
        collectNow_->setChecked(false);
        collectNow_->setEnabled(false);
    } else {
        collectNow_->setEnabled(true);
    }
}

void OrderWindowBase::updateDeliveryTime() {
    // Hours and minutes are read as text: '1' and '25' give 85 minutes, so the time becomes now
    // plus 5100 seconds. Text that is no number reads as 0.
    const int minutes = hours_->currentText().toInt() * 60 + minutes_->currentText().toInt();
    deliveryTime_->setDateTime(QDateTime::currentDateTime().addSecs(qint64(minutes) * 60));
}

void OrderWindowBase::setDiscount(double rate) {
    // A changed text fires currentTextChanged, which recomputes the totals.
    discount_->setCurrentText(OrderOpening::rateText(rate));
}

// ---- the item list ----

void OrderWindowBase::fillItems(const std::vector<MenuEntry>& entries) {
    // The list is rebuilt on each fill; each entry keeps its menu id in UserRole for
    // addSelectedItem and combineInto.
    items_->clear();
    for (const MenuEntry& e : entries) {
        // Where the traits ask, the caption shows the stock too.
        auto* item = new QListWidgetItem(traits_.stockInItemCaption ? e.stockCaption() : e.caption(), items_);
        item->setData(Qt::UserRole, e.id);
        item->setToolTip(QStringLiteral("%1元  库存 %2").arg(e.price.toString(), quantityText(e.stock)));
    }
}

void OrderWindowBase::searchItems(const QString& text) {
    if (text.trimmed().isEmpty()) {
        // A blank search goes back to the selected category, or to kAll when none is selected.
        showCategory(categories_->currentItem() ? categories_->currentItem()->text() : MenuSearch::kAll);
        return;
    }
    // The search uses the trimmed text.
    fillItems(MenuSearch::search(db_, text.trimmed()));
}

void OrderWindowBase::showCategory(const QString& category) {
    fillItems(MenuSearch::category(db_, category));
}

void OrderWindowBase::setItemIcons(bool icons) {
    // The icon view lays items on a 118×46 grid that re-flows with the width; the list view drops
    // the grid size.
    if (icons) {
        items_->setViewMode(QListView::IconMode);
        items_->setGridSize(QSize(118, 46));
        items_->setWordWrap(true);
        items_->setResizeMode(QListView::Adjust);
        items_->setMovement(QListView::Static);
    } else {
        items_->setViewMode(QListView::ListMode);
        items_->setGridSize(QSize());
    }
}

void OrderWindowBase::chooseItemView(bool icons) {
    // The view changes at once, and the choice is stored the same way as the close-after-saving
    // box.
    setItemIcons(icons);
    // The choice stays with the station: the next order window opens the same way.
    SignInState& state = signInState();
    const QString word = StationOptions::iconViewWord(icons);
    state.station.insert(StationOptions::kIconViewSection, word);
    if (TDM* dm = TDM::instance()) {
        QString error;
        if (!StationSettings(dm->storeDir()).write(StationOptions::kIconViewSection, word, &error)) {
            Messages::current().error(error);
        }
    }
}

void OrderWindowBase::addSelectedItem(QListWidgetItem* item) {
    if (item) {
        // A null item, such as Enter on an empty list, adds nothing.
        addItem(item->data(Qt::UserRole).toLongLong());
    }
}

// ---- the cart ----

Cart OrderWindowBase::cart() {
    if (!traits_.salesCart) {
        // Without a sales cart there is no key; the lines live where cartScope points.
        return Cart(db_, cartScope());
    }
    // A line must never be kept under a key without its header: a window lost after that would
    // leave lines that no start-up offer finds.
    if (!cartKey_.isEmpty() && !cartStored_) {
        try {
            storeCart();
        } catch (const DbError&) {
            // cartFailure_ now says why; the refusal below repeats it.
        }
    }
    // Without a key every statement would read and change the lines of "", which any other window
    // whose cart failed to open would share.
    if (cartKey_.isEmpty()) {
        throw DbError(cartFailure_.isEmpty() ? kNoCart : kNoCart + QLatin1Char('\n') + cartFailure_);
    }
    // A fresh Cart on each call, always on the current key; resetForNextOrder moves the key on.
    return Cart(db_, cartKey_);
}

qint64 OrderWindowBase::currentLineId() const {
    // 0 stands for no line, since line ids come from the hidden ID column.
    const int row = cartGrid_->currentRow();
    if (row < 0) {
        return 0;
    }
    return cartGrid_->model()->record(row).value(QStringLiteral("ID")).toLongLong();
}

void OrderWindowBase::setCurrentLine(qint64 lineId) {
    GridModel* m = cartGrid_->model();
    // All rows are fetched first, so a line beyond the first batch can still be found.
    m->fetchAll();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->record(r).value(QStringLiteral("ID")).toLongLong() == lineId) {
            cartGrid_->view()->selectRow(r);
            // Column 1, the name, because column 0 is the hidden ID.
            cartGrid_->view()->setCurrentIndex(m->index(r, 1));
            break;
        }
    }
    updateFreeCaption();
}

void OrderWindowBase::refreshCart() {
    // The current line is remembered by its id across the new query.
    const qint64 keep = currentLineId();
    const CartScope scope = cartScope();
    // One query per refresh; a scope with origin adds the 新老 column.
    Query q(db_, QStringLiteral("select %1 as ID,产品名称,口味,数量,单价,应付货款,提成%2 from %3 where %4 "
                                "order by %1")
                     .arg(scope.idColumn, scope.origin ? QStringLiteral(",新老") : QString(), scope.table,
                          scope.where()));
    // The scope binds its own key value into the where clause.
    scope.bindKey(q);
    cartGrid_->setQuery(std::move(q));
    if (keep) {
        setCurrentLine(keep);
    }
    recomputeTotals();
    updateFreeCaption();
}

void OrderWindowBase::recomputeTotals() {
    // Signals fired while the window is built, or before its first show, do nothing.
    if (!initialised_) {
        return;
    }
    if (discount_->currentText().trimmed().isEmpty()) {
        // An empty discount becomes full price; setting it fires this method again.
        discount_->setCurrentText(CartTotals::kFullPrice);
        return;  // the change comes back here
    }
    QString roundOff = roundOff_->text();
    if (roundOff.trimmed().isEmpty() && traits_.emptyRoundOffBecomesZero) {
        // Likewise, an empty round-off becomes 0 where the traits say so; elsewhere the empty text
        // reaches CartTotals as it is.
        roundOff_->setText(QStringLiteral("0"));
        return;
    }
    // With the dash rule off, a lone '-' is replaced so the figure is refused; with it on, '-' is
    // passed on as typed.
    if (!traits_.roundOffDashRule && roundOff.trimmed() == QStringLiteral("-")) {
        roundOff = QStringLiteral("x");  // read as a number, which a lone "-" is not
    }
    // totals_ keeps the last result for copyToClipboard and the settlement panel.
    totals_ = totalsFor(discount_->currentText(), roundOff);
    if (totals_.ok()) {
        total_->setText(totals_.shown);
        total_->setToolTip(QString());
        total_->setStyleSheet(kTotalStyle);
        totalsShown();
    } else {
        // A figure being typed is no number yet: the total says so without a box.
        total_->setText(totals_.refusal);
        total_->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold; color: #c00000;"));
    }
}

CartTotals OrderWindowBase::totalsFor(const QString& discountText, const QString& roundOffText) {
    // The station's precision rounds the total.
    return CartTotals::compute(db_, cartScope(), discountText, roundOffText,
                               signInState().options().totalPrecision());
}

void OrderWindowBase::showDraft(const OrderDraft& d, const QStringList& addresses) {
    // loadingPanel_ keeps addressEdited and regionPicked quiet while a stored draft is put back.
    loadingPanel_ = true;
    phone_->setText(d.customer.phone);
    name_->setText(d.customer.name);
    id_->setText(d.customer.id);
    type_->setCurrentText(d.customer.type);
    region_->setCurrentText(d.customer.region);
    company_->setText(d.customer.company);
    remark_->setText(d.customer.remark);
    addresses_ = addresses;
    address_->clear();
    address_->addItems(addresses);
    address_->setEditText(d.customer.address);
    qq_->setText(d.qq);
    balance_->setText(d.balanceText);
    points_->setText(d.pointsText);
    payment_->setCurrentText(d.paymentMethod);
    staff_->setCurrentText(d.staff);
    // An invalid time keeps the current delivery time.
    if (d.deliveryTime.isValid()) {
        deliveryTime_->setDateTime(d.deliveryTime);
    }
    dispatchRemark_->setText(d.dispatchRemark);
    // The figures go in before any total is read from them.
    {
        const QSignalBlocker quietDiscount(discount_);
        const QSignalBlocker quietRoundOff(roundOff_);
        discount_->setCurrentText(d.discountText);
        roundOff_->setText(d.roundOffText);
    }
    loadingPanel_ = false;
}

void OrderWindowBase::showCustomerFigures(const QString& manualCode, const QString& count,
                                          const QString& amount, const QString& balance) {
    loadingPanel_ = true;
    manualCode_->setText(manualCode);
    count_->setText(count);
    amount_->setText(amount);
    // A null balance leaves the box as it is; any other text, empty included, replaces it.
    if (!balance.isNull()) {
        balance_->setText(balance);
    }
    loadingPanel_ = false;
}

void OrderWindowBase::updateFreeCaption() {
    const qint64 id = currentLineId();
    std::optional<CartLine> line;
    if (id) {
        guarded([&] { line = cart().line(id); });
    }
    // With no current line, the caption is Cart::kFree.
    const QString caption = line ? Cart::freeCaption(*line) : Cart::kFree;
    if (traits_.giftCaptions) {
        // Gift captions map kFree to kGift, and any other caption to kNoGift.
        free_->setText(caption == Cart::kFree ? kGift : kNoGift);
    } else {
        free_->setText(caption);
    }
}

void OrderWindowBase::addItem(qint64 menuId, std::optional<ItemMerge> merge) {
    guarded([&] {
        // Uses the merge rule given, or the window's own when none is given.
        const std::optional<qint64> line = cart().addItem(menuId, merge.value_or(traits_.itemMerge));
        if (!line) {
            Messages::current().warning(Cart::kNoSuchItem);
            return;
        }
        refreshCart();
        setCurrentLine(*line);
    });
    // Focus returns to the search with its text selected, so the next typing starts a new search.
    search_->setFocus();
    search_->selectAll();
}

void OrderWindowBase::combineInto(qint64 menuId) {
    const qint64 id = currentLineId();
    // Needs a current cart line to combine with.
    if (!id) {
        return;
    }
    guarded([&] {
        // The station decides whether the combined dish takes the higher price or the mean.
        const QString refusal =
            cart().combine(id, menuId,
                           signInState().options().combinedDishAtHigherPrice() ? CombinedPrice::Higher
                                                                               : CombinedPrice::Mean);
        if (!refusal.isEmpty()) {
            Messages::current().warning(refusal);
        }
        refreshCart();
    });
}

// Posts one field through the cart's rules and returns whether the cart accepted it.
bool OrderWindowBase::editLine(qint64 lineId, const QString& field, const QString& text) {
    QString refusal;
    guarded([&] {
        Cart c = cart();
        if (field == QStringLiteral("数量")) {
            refusal = c.setQuantity(lineId, text);
        } else if (field == QStringLiteral("单价")) {
            refusal = c.setPrice(lineId, text);
        } else {
            refusal = c.setTaste(lineId, text);
        }
        if (!refusal.isEmpty()) {
            Messages::current().warning(refusal);
        }
        // The grid is read again even after a refusal, so it shows what the cart keeps.
        refreshCart();
    });
    return refusal.isEmpty();
}

void OrderWindowBase::editTastes() {
    const qint64 id = currentLineId();
    if (!id) {
        return;
    }
    guarded([&] {
        const std::optional<CartLine> line = cart().line(id);
        if (!line) {
            return;
        }
        TFkouwei_bianji editor(db_, this);
        // The editor starts from the line's taste, base price and current price; its result and
        // price are written back after it closes.
        editor.setLine(line->taste, line->basePrice, line->price);
        editor.exec();
        cart().setTastes(id, editor.result(), editor.currentPrice());
        refreshCart();
    });
}

void OrderWindowBase::toggleFree() {
    const qint64 id = currentLineId();
    // Without the free-item right the button does nothing, even when it is enabled.
    if (!id || !rights_.freeItem) {
        return;
    }
    guarded([&] {
        cart().toggleFree(id);
        refreshCart();
    });
}

void OrderWindowBase::deleteLine() {
    const qint64 id = currentLineId();
    if (!id) {
        return;
    }
    guarded([&] {
        cart().remove(id);
        // A deleted line leaves goneLines_, so its red colour goes with it.
        goneLines_.remove(id);
        refreshCart();
    });
}

void OrderWindowBase::lineDoubleClicked(qint64 lineId) {
    // Only where the traits make a double click lower the line.
    if (!traits_.doubleClickDecrements || !lineId) {
        return;
    }
    guarded([&] {
        cart().decrement(lineId);
        refreshCart();
    });
}

// "再来一单" and "按上次订单记录开启订单": the loaded customer's last order, nothing without one.
void OrderWindowBase::orderAgainForCustomer() {
    if (loaded_) {
        orderAgain(loaded_->lastOrder);
    }
}

void OrderWindowBase::orderAgain(const QString& orderNumber) {
    if (orderNumber.isEmpty()) {
        return;
    }
    guarded([&] {
        // Lines that the cart's orderAgain reports as gone are marked red in the grid and named in
        // one warning.
        const std::vector<Cart::GoneItem> gone = cart().orderAgain(orderNumber);
        QStringList names;
        for (const Cart::GoneItem& g : gone) {
            goneLines_.insert(g.lineId);
            names << g.name;
        }
        refreshCart();
        if (!names.isEmpty()) {
            Messages::current().warning(Cart::kNoSuchItem + QStringLiteral("：") +
                                        names.join(QStringLiteral("，")));
        }
    });
}

void OrderWindowBase::copyToClipboard() {
    // Run first so that totals_.shown matches the figures now in the boxes.
    recomputeTotals();
    const QString text =
        CartTotals::summary(name_->text(), phone_->text(), address_->currentText(), cart().lines(),
                            totals_.shown, deliveryTime_->dateTime().toString(Dialect::dateTimeFormat()),
                            staff_->currentText(), traits_.clipboardWithDelivery);
    // The summary replaces the clipboard's whole text.
    QGuiApplication::clipboard()->setText(text);
    Messages::current().info(CartTotals::kCopied);
}

// ---- the order ----

OrderDraft OrderWindowBase::draft() const {
    OrderDraft d;
    // Every field is read from the controls as they stand at this moment.
    d.cartKey = cartKey_;
    d.customer = panelValues();
    d.manualCode = manualCode_->text();
    d.qq = qq_->text();
    d.addressChange = addressChoice();
    d.balanceText = balance_->text();
    d.pointsText = points_->text();
    d.purchaseTotalText = amount_->text();
    d.paymentMethod = payment_->currentText();
    d.staff = staff_->currentText();
    d.deliveryTime = deliveryTime_->dateTime();
    d.dispatchRemark = dispatchRemark_->text();
    d.consumedInShop = inShop_->isChecked();
    d.collectNow = collectNow_->isChecked();
    d.textStaff = textStaff_->isChecked();
    d.discountText = discount_->currentText();
    d.roundOffText = roundOff_->text();
    d.mealPeriod = opening_.mealPeriod;
    d.openingMode = traits_.openingMode;
    d.recordingFile = recordingFile_;
    d.orderType = traits_.orderType;
    d.form = traits_.form;
    // completeDraft runs last, so it can read and change any field set above.
    completeDraft(d);
    return d;
}

OrderSaveSettings OrderWindowBase::saveSettings() const {
    const SignInState& state = signInState();
    const StationOptions options = state.options();
    OrderSaveSettings s;
    // The business-day extension, the total precision and the points rule come from the station
    // and sign-in state at save time.
    s.extensionHours = options.businessDayExtension();
    s.totalPrecision = options.totalPrecision();
    s.pointsRule = state.pointsRule;
    return s;
}

QString OrderWindowBase::storeFolder() const {
    // A folder set on the window wins; otherwise the data module's store folder is used, or an
    // empty string when there is none.
    if (!storeFolder_.isEmpty()) {
        return storeFolder_;
    }
    const TDM* dm = TDM::instance();
    return dm ? dm->storeDir() : QString();
}

std::vector<std::pair<qint64, RowValues>> OrderWindowBase::takePendingEdits() {
    GridModel* m = cartGrid_->model();
    std::vector<std::pair<qint64, RowValues>> edits;
    // Collects every row's waiting edit, keyed by line id.
    for (int row = 0; row < m->rowCount(); ++row) {
        if (m->hasPendingEdit(row)) {
            edits.emplace_back(m->record(row).value(QStringLiteral("ID")).toLongLong(),
                               m->pendingValues(row));
        }
    }
    if (!edits.empty()) {
        // Dropped once taken, so each edit is posted only once.
        m->dropPendingEdits();
    }
    return edits;
}

bool OrderWindowBase::postEdits(const std::vector<std::pair<qint64, RowValues>>& edits) {
    bool posted = true;
    // Each field is posted on its own, quantity then price then taste. One refusal makes the
    // result false, but the later fields are still posted.
    for (const auto& [id, typed] : edits) {
        if (typed.contains(QStringLiteral("数量"))) {
            posted &= editLine(id, QStringLiteral("数量"), typed.text(QStringLiteral("数量")));
        }
        if (typed.contains(QStringLiteral("单价"))) {
            // The money value is posted as plain text for the cart's price rule.
            posted &=
                editLine(id, QStringLiteral("单价"), typed.money(QStringLiteral("单价")).toPlainString());
        }
        if (typed.contains(QStringLiteral("口味"))) {
            posted &= editLine(id, QStringLiteral("口味"), typed.text(QStringLiteral("口味")));
        }
    }
    return posted;
}

bool OrderWindowBase::postLineUnderEdit() {
    // A cell editor still open holds what the operator typed last: it goes to the model first, then
    // the line through the cart's rules, so that the order saves what the grid shows.
    QAbstractItemView* view = cartGrid_->view();
    for (QWidget* editor : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isVisible()) {
            // commitData and closeEditor are protected slots of the view, so they are reached by
            // name through invokeMethod.
            QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
            QMetaObject::invokeMethod(
                view, "closeEditor", Q_ARG(QWidget*, editor),
                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        }
    }
    return postEdits(takePendingEdits());
}

void OrderWindowBase::setOrderAreasEnabled(bool on) {
    // The four group boxes, the customer buttons and the caller lookup lock together; the callers
    // set the save and print buttons apart.
    for (QWidget* w : {customerBox_, headerBox_, itemsBox_, cartBox_}) {
        w->setEnabled(on);
    }
    for (QPushButton* b : customerButtons_) {
        b->setEnabled(on);
    }
    lookupButton_->setEnabled(on);
    if (!on) {
        // A saved order's cart is closed: a reorder would put lines under a cart no window holds.
        againButton_->setEnabled(false);
    }
}

void OrderWindowBase::saveOrder() {
    // The button is off while a save or its merge question is under way; F1 then does nothing either.
    if (!initialised_ || !save_->isEnabled()) {
        return;
    }
    if (cartKey_.isEmpty()) {
        // A cart that never opened has no lines of its own to save.
        Messages::current().warning(cartFailure_.isEmpty() ? kNoCart
                                                           : kNoCart + QLatin1Char('\n') + cartFailure_);
        return;
    }
    // A refused cell edit stops the save before anything is written.
    if (!postLineUnderEdit()) {
        return;
    }
    if (balance_->text().trimmed().isEmpty()) {
        // An empty balance is saved as 0.
        balance_->setText(QStringLiteral("0"));
    }
    if (traits_.closeAfterSavingBox != OrderWindowTraits::CloseBox::Absent) {
        // The close choice is stored before the save, so it holds even if the save is refused.
        storeCloseAfterSaving();
    }
    // Stays off until saveDone or answerMerge turns it on again; a merge question keeps it off.
    save_->setEnabled(false);
    const OrderSaveOutcome outcome = OrderSave::save(db_, draft(), saveSettings());
    // false means the save was not reached through the merge question.
    saveDone(outcome, false);
}

void OrderWindowBase::answerMerge(MergeAnswer answer) {
    mergePanel_->hide();
    if (answer == MergeAnswer::Leave || !postLineUnderEdit()) {
        save_->setEnabled(true);  // nothing written: the order is still being taken
        return;
    }
    const OrderDraft d = draft();
    // mergeWith_ is the customer the question named in saveDone.
    const OrderSaveOutcome outcome = answer == MergeAnswer::Merge
                                         ? OrderSave::saveMerged(db_, d, mergeWith_, saveSettings())
                                         : OrderSave::saveAsNewCustomer(db_, d, saveSettings());
    saveDone(outcome, true);
}

void OrderWindowBase::saveDone(const OrderSaveOutcome& outcome, bool throughPrompt) {
    switch (outcome.kind) {
        case OrderSaveOutcome::Kind::Refused:
            Messages::current().warning(outcome.message);
            if (!outcome.followUp.isEmpty()) {
                Messages::current().warning(outcome.followUp);
            }
            // Refused: the operator corrects the order and saves again.
            save_->setEnabled(true);
            return;
        case OrderSaveOutcome::Kind::MergeQuestion:
            // Nothing written yet: the operator answers in the window while the call goes on.
            mergeWith_ = outcome.existingCustomerId;
            mergeText_->setText(outcome.message);
            mergePanel_->show();
            // The save button stays off until answerMerge.
            return;
        case OrderSaveOutcome::Kind::Failed:
            // Nothing was written and the cart is as it was: the operator can try again at once
            // rather than lose the order being taken.
            qWarning().noquote() << "order save failed:" << outcome.errorText;
            Messages::current().error(outcome.message);
            if (!outcome.followUp.isEmpty()) {
                Messages::current().warning(outcome.followUp);
            }
            setOrderAreasEnabled(true);
            save_->setEnabled(true);
            guarded([this] { refreshCart(); });
            return;
        case OrderSaveOutcome::Kind::Saved:
            break;
    }
    // Only an order that was written counts as one for the call history.
    orderResult_ = kOrdered;
    // printTickets uses this number; before a save it is empty and nothing prints.
    orderNumber_ = outcome.orderNumber;
    if (traits_.clipboardAfterSave && !outcome.clipboard.isEmpty()) {
        QGuiApplication::clipboard()->setText(outcome.clipboard);
    }
    // loadingPanel_ keeps the panel handlers quiet while the saved figures go in.
    loadingPanel_ = true;
    phone_->setText(outcome.phone);
    id_->setText(outcome.customerId ? QString::number(outcome.customerId) : CartStore::kNoCustomer);
    // What the account holds now, for the caller who asks while the tickets print.
    balance_->setText(outcome.balanceAfter.toString());
    loadingPanel_ = false;
    print_->setEnabled(true);
    // The saved order is locked in the window; only the print button stays usable.
    setOrderAreasEnabled(false);
    if (traits_.shownAgain) {
        // The main window shows where the new order is: the day's board, or the dine-in bills.
        if (traits_.dineInBillsAfterSave) {
            OrdersChanged::hub().dineInOrderEntered();
        } else {
            OrdersChanged::hub().orderEntered();
        }
    }
    if (traits_.announceSaved) {
        Messages::current().info(kSavedNotice);
    }
    // The order is saved whatever happens to its tickets: the print routine records what did not print.
    TicketRun* run = printsAfterSave() ? printTickets(false) : nullptr;
    // A shown-again window closes only when asked to, and otherwise takes the next order. Other
    // windows close, except after a merge answer, where they take the next order instead. A null
    // run means any closing happens at once.
    if (traits_.shownAgain) {
        // The window stays for the next order unless the operator wants it closed.
        if (closesAfterSaving()) {
            closeAfter(run);
        } else {
            resetForNextOrder();
        }
    } else if (throughPrompt) {
        resetForNextOrder();
    } else {
        closeAfter(run);
    }
}

TicketRun* OrderWindowBase::printTickets(bool reprint, std::optional<std::vector<bool>> kitchenLines,
                                         bool askedFor) {
    if (orderNumber_.isEmpty()) {
        // No saved order means nothing to print.
        return nullptr;
    }
    const QString refusal = printRefusal(reprint);
    if (!refusal.isEmpty()) {
        Messages::current().warning(refusal);
        return nullptr;
    }
    OrderTickets::Options options;
    // The window's style box, copies and ticket rules go with each print; an unset output means
    // the printers.
    options.printStyle = printStyle_->currentText();
    options.copies = copies_->value();
    options.reprint = reprint;
    options.output = ticketOutput_;
    options.kitchenLines = std::move(kitchenLines);
    options.askedFor = askedFor;
    options.rules = traits_.tickets;
    return OrderTickets::print(db_, storeFolder(), orderNumber_, options);
}

void OrderWindowBase::totalsShown() {
    // Only a window given a settlement panel passes on the charged and shown totals.
    if (settlementPanel_) {
        settlementPanel_->setTotal(totals().charged, totals().shown);
    }
}

void OrderWindowBase::takeSettlementPanel(SettlementPanel* panel) {
    // The settlement panel replaces the customer panel, the header, the glance and the pages in
    // the side column, and the print style and copies controls are hidden.
    settlementPanel_ = panel;
    codeLookup_->hide();
    customerBox_->hide();
    headerBox_->hide();
    glanceBox_->hide();
    pages_->hide();
    sideColumn_->addWidget(panel);
    for (QWidget* w : std::initializer_list<QWidget*>{printStyleLabel_, printStyle_, copiesLabel_, copies_}) {
        w->hide();
    }
}

void OrderWindowBase::closeAfter(TicketRun* run) {
    if (!run) {
        close();
        return;
    }
    // The saved order stays in sight, its panel locked, until its tickets were sent (a preview shows
    // over it); then the window closes.
    connect(run, &TicketRun::finished, this, [this] { close(); });
}

void OrderWindowBase::resetForNextOrder() {
    if (!guarded([this] {
            // A new cart is opened with its header at once, so cartStored_ is true from the start.
            cartKey_ = CartStore::open(db_, CartKey::thisStation(), callerNumber_, CartStore::kNoCustomer,
                                       cartCall());
            cartStored_ = true;
            cartCustomer_ = CartStore::kNoCustomer;
        })) {
        return;  // no cart for a next order: the window stays locked on the saved one
    }
    goneLines_.clear();
    // The panel is cleared only after the new cart exists, so a failure leaves the saved order in
    // sight.
    clearCustomer(false, false);
    // The figures of the customer just served must not follow the next customer into its order.
    balance_->clear();
    count_->clear();
    amount_->clear();
    textStaff_->setChecked(false);
    previousGrid_->model()->clear();
    matchesGrid_->model()->clear();
    matches_.clear();
    // Back to full price.
    discount_->setCurrentText(CartTotals::kFullPrice);
    // A round-off given to the last order is not the next one's.
    roundOff_->setText(QStringLiteral("0"));
    if (traits_.shownAgain) {
        // The payment goes back to cash only in windows that are shown again.
        payment_->setCurrentText(kCash);
    }
    print_->setEnabled(false);
    setOrderAreasEnabled(true);
    save_->setEnabled(true);
    // Back to the first page.
    pages_->setCurrentIndex(0);
    (traits_.callerBox ? static_cast<QWidget*>(callerBox_) : phone_)->setFocus();
    // The window's own box takes the focus last: a phone box hidden in a panel would otherwise
    // swallow the next scan or the next table's typing.
    clearForNextOrder();
    // The grid is read again from the new cart.
    guarded([this] { refreshCart(); });
}

// ---- keys and closing ----

void OrderWindowBase::keyPressEvent(QKeyEvent* event) {
    // Escape closes only where the traits allow it.
    if (event->key() == Qt::Key_Escape && traits_.escapeCloses) {
        close();
        return;
    }
    // F1 saves when the key reaches the window itself; the filtered boxes catch it in eventFilter.
    if (event->key() == Qt::Key_F1) {
        saveOrder();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool OrderWindowBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // F1 in a filtered box saves and is not passed on.
        if (key->key() == Qt::Key_F1) {
            saveOrder();
            return true;
        }
        // Enter in the caller box, or in the phone box where it looks up, runs the lookup and then
        // moves on to the type, even when the lookup fails.
        if (enter && (watched == callerBox_ || (watched == phone_ && phoneBoxLooksUp()))) {
            guarded([this] { phoneLookup(); });
            type_->setFocus();
            return true;
        }
        if (enter && watched == search_) {
            // Enter in the search box goes to the first item, so that a second Enter adds it.
            items_->setFocus();
            if (items_->count() > 0) {
                items_->setCurrentRow(0);
            }
            return true;
        }
        if (enter && watched == items_) {
            addSelectedItem(items_->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OrderWindowBase::closeEvent(QCloseEvent* event) {
    // Only a stored cart is discarded; a key whose header was never written has nothing to remove.
    if (initialised_ && cartStored_) {
        guarded([this] { CartStore::discard(db_, CartKey::thisStation(), cartKey_); });
    }
    closed();
    // closing carries the key before it is cleared below.
    emit closing(cartKey_);
    if (traits_.shownAgain) {
        // Hidden, not destroyed: the next show starts a new order under a new cart.
        initialised_ = false;
        // The widgets stay; these resets make the next show run initialise again under a new cart.
        cartKey_.clear();
        cartStored_ = false;
        cartFailure_.clear();
        pickedCustomer_.reset();
        blink_.stop();
        mergePanel_->hide();
    }
    QWidget::closeEvent(event);
}

}  // namespace lanze
