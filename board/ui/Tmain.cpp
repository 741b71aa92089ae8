/*
 * Main board window of the order-taking program. Menus, the tool bar, the two context menus and
 * the push buttons are all built from the one command table, `MainCommands::all()`. Each row's
 * actions or buttons are kept in `carriers_` at the row's index, so rights, English captions and
 * visibility can later reach every control of a command. Each trigger goes through `runCommand`,
 * which checks the command is open, lets the table choose the orders it needs, and then calls a
 * handler from `handlers_` or opens a named window from the `WindowRegistry`. Each program-driven
 * show runs a numbered sequence that loads dates, options, lists, figures and timers, and hooks
 * the window to the `OrdersChanged` hub.
 */
#include "board/ui/Tmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "app/TDM.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowRegistry.h"
#include "app/ui/WindowRoles.h"
#include "board/BoardColumnOrder.h"
#include "board/BoardQuery.h"
#include "board/BusinessDay.h"
#include "board/MainWindowData.h"
#include "board/OrderStateColours.h"
#include "board/OrdersChanged.h"
#include "board/ProgramTitle.h"
#include "board/StoreChangeWatcher.h"
#include "board/TodayStatistics.h"
#include "board/ui/BoardFilterPanel.h"
#include "board/ui/ItemChartPage.h"
#include "board/ui/OrderListPage.h"
#include "board/ui/TodayPanel.h"
#include "callin/CallSource.h"
#include "callin/OrderRecording.h"
#include "core/Messages.h"
#include "core/db/DbError.h"
#include "core/devices/CashDrawer.h"
#include "core/devices/DeviceError.h"
#include "core/store/SkinFile.h"
#include "core/store/StoreFiles.h"
#include "core/ui/DataGrid.h"
#include "core/ui/DateDisplay.h"
#include "core/ui/Guarded.h"
#include "core/ui/PhoneBox.h"
#include "core/ui/SoundPlayer.h"
#include "orders/print/OrderTickets.h"
#include "settings/AutoBackup.h"
#include "settings/StationOptions.h"
#include "settings/StationSettings.h"
#include "settings/ui/TFdianming_shezhi.h"
#include "settlement/NextStep.h"
#include "signin/SignIn.h"
#include "sms/SmsAccount.h"

namespace lanze {

namespace {
using A = MainAction;
using P = CommandPlace;

const QString kSkinOff = QStringLiteral("取消换肤");  // caption while the skin is on
// Caption while the skin is off. `toggleSkin` reads the direction of the switch from whether the
// button shows `kSkinOff`, so the two captions must differ.
const QString kSkinOn = QStringLiteral("恢复换肤");
const QString kExitQuestion = QStringLiteral("确实要退出吗？");
const QString kBackupWindowFailed = QStringLiteral("备份恢复窗体创建错误");
// Shown both in the status bar and as a warning when the store watcher reports that the store data
// was replaced.
const QString kSignInAgain =
    QStringLiteral("店铺数据已被其他工作站恢复、初始化或压缩，请退出系统后重新登录！");

// The window a command opens, as the role the command needs of it; nullptr when the window is not
// there. A registered window without that role is a fault of its registration: it is reported, and the
// command does not open the window without what it needed.
template <typename Role>
Role* windowAs(WindowRegistry& windows, const QString& name, const QString& role) {
    // The typed lookup gives nullptr both for a missing window and for one registered under
    // another type. The untyped lookup below tells the two apart, so only the second case is
    // reported.
    if (auto* r = windows.window<Role>(name)) {
        return r;
    }
    // A window that is registered but lacks the role: the message names the window and the role
    // word, such as `kTakesOrder`.
    if (windows.window(name)) {
        Messages::current().error(QStringLiteral("窗口 %1 不能%2").arg(name, role));
    }
    return nullptr;
}

// Role words for `windowAs`; they only appear inside its error message.
const QString kTakesOrder = QStringLiteral("接收订单");
const QString kTakesOrders = QStringLiteral("接收选中的订单");

// F1, F2 and F3 reach the window's commands whatever control has the focus, even one that would take
// the key for itself.
class KeyboardPreview : public QObject {
  public:
    // Parented to the window, so the filter is destroyed with it even though it is installed on
    // the whole application.
    explicit KeyboardPreview(QWidget* window) : QObject(window), window_(window) {}

  protected:
    // As an application-wide filter this sees events for every object. Returning true for a
    // `ShortcutOverride` keeps the focused control from claiming the key, so the shortcut system
    // goes on to the window's `WindowShortcut` actions.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* w = qobject_cast<QWidget*>(watched);
            // Only controls inside this window are affected, and not the window itself; dialogs
            // and other windows keep F1 to F3 for their own use.
            if ((key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_F3) && w &&
                w->window() == window_ && w != window_) {
                return true;  // not offered to the control: the window's shortcut takes it
            }
        }
        return false;
    }

  private:
    QWidget* window_;
};
}  // namespace

Tmain::Tmain(Database& db, WindowRegistry& windows, QWidget* parent)
    : QMainWindow(parent), db_(db), windows_(windows), player_(SoundPlayer::system()) {
    setObjectName(QStringLiteral("Tmain"));
    setWindowTitle(signInState().programTitle);
    setWindowState(Qt::WindowMaximized);
    resize(1280, 800);
    // With no `TDM` instance `storeDir_` stays empty until `setStoreDir` is called.
    if (TDM* dm = TDM::instance()) {
        storeDir_ = dm->storeDir();
    }
    // Sized before any build step, because `makeAction` indexes `carriers_` by table row. The
    // build order matters too: `buildBody` connects to `boardMenu_` and `dineInMenu_`, which
    // `buildMenus` creates, and `installHandlers` comes last.
    carriers_.resize(MainCommands::all().size());
    buildMenus();
    buildBody();
    installHandlers();
    // The window owns the filter through its parent, though the filter is installed on `qApp`.
    qApp->installEventFilter(new KeyboardPreview(this));

    // One shot a second after `runShowSequence` starts it, so the birthday window comes up after
    // the board is on screen.
    birthdayTimer_.setInterval(1000);
    birthdayTimer_.setSingleShot(true);
    connect(&birthdayTimer_, &QTimer::timeout, this, &Tmain::checkBirthdays);
    // Only the interval is set here; the timer is started in the show sequence, and only when a
    // text-message account exists.
    smsTimer_.setInterval(1000);
}

Tmain::~Tmain() = default;

void Tmain::setStoreDir(const QString& dir) {
    storeDir_ = dir;
    // Dropping the log makes the next `operationLog()` call open it again under the new store
    // directory.
    log_.reset();
}

OperationLog& Tmain::operationLog() {
    // The log is made lazily on first use, from whatever `storeDir_` holds at that moment.
    if (!log_) {
        log_.emplace(storeDir_);
    }
    return *log_;
}

// Makes one `QAction` owned by the window for the table row. It records the action as a carrier of
// that row and wires its trigger to run the row's command.
QAction* Tmain::makeAction(int row) {
    const MainCommand& c = MainCommands::all()[row];
    auto* a = new QAction(c.caption, this);
    a->setObjectName(c.caption);
    if (!c.shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(c.shortcut));
        // `WindowShortcut` makes the key work while any control of this window has the focus,
        // together with `KeyboardPreview` for F1 to F3.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    carriers_[row] << a;
    // The lambda captures the row index, not a reference, and reads the command from the table
    // again each time it fires.
    connect(a, &QAction::triggered, this, [this, row] { runCommand(MainCommands::all()[row]); });
    return a;
}

// The single path of every command: prepare the quick-order phone, refuse unopened commands, let
// the table pick orders from the board state, then dispatch. A handler set for the action wins;
// otherwise an `OpenWindow` command opens the window it names.
void Tmain::runCommand(const MainCommand& cmd) {
    try {
        // Done before the open check, so the box shows the prepared number even when the command
        // then turns out not to be open.
        if (cmd.action == A::QuickOrderByPhone) {
            // The box shows the number as it keys the order window and finds the customer: its one
            // leading 0 (a trunk prefix typed with it) gone.
            phoneEdit_->setText(CallSources::prepare(CallSource::QuickOrderPhone, phoneEdit_->number()));
        }
        if (!isOpen(cmd)) {
            Messages::current().info(MainCommands::notYetOpen(cmd));
            return;
        }
        // The refusal text comes from the table. For example, a command that needs an order while
        // none is selected is stopped here with a warning, and no handler runs.
        const OrderChoice choice = MainCommands::chooseOrders(cmd, boardRows());
        if (!choice.refusal.isEmpty()) {
            Messages::current().warning(choice.refusal);
            return;
        }
        const auto h = handlers_.constFind(static_cast<int>(cmd.action));
        if (h != handlers_.constEnd()) {
            (*h)(choice.orders);
        } else if (cmd.action == A::OpenWindow) {
            openWindow(cmd.window);
        }
    } catch (const std::exception& e) {
        Messages::current().error(QString::fromStdString(e.what()));
    }
}

// A command with a window name is open once the registry has built that window; any other command
// is open only when a handler is set for its action. For example, `Compact` has no handler here,
// so it reports `notYetOpen` until one is set through `setHandler`.
bool Tmain::isOpen(const MainCommand& cmd) const {
    if (!cmd.window.isEmpty()) {
        return windows_.isBuilt(cmd.window);
    }
    return handlers_.contains(static_cast<int>(cmd.action));
}

// Snapshot for `chooseOrders`: whether the order list page is in front, the board's current and
// selected orders, and the dine-in list's current order.
BoardRows Tmain::boardRows() const {
    return {currentPage() == OrdersPage, board_->currentOrder(), board_->selectedOrders(),
            dineIn_->currentOrder()};
}

// Finds the first `Button` row for the action. It still makes an action for the run path, but
// swaps it out of `carriers_` for the button, so rights, captions and visibility act on the
// button. The unnamed int is ignored, and the result is nullptr when no row matches.
QPushButton* Tmain::makeButton(MainAction action, QWidget* parent, int) {
    const QList<MainCommand>& all = MainCommands::all();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].place == P::Button && all[i].action == action) {
            auto* b = new QPushButton(all[i].caption, parent);
            b->setObjectName(all[i].caption);
            QAction* a = makeAction(i);
            carriers_[i].removeAll(a);
            carriers_[i] << b;
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            return b;
        }
    }
    return nullptr;
}

// One menu per `MainCommands::menus()` entry, in order. `menus_` stays index-parallel to that
// list, which `applyEnglishCaptions` relies on.
void Tmain::buildMenus() {
    const QList<MainCommand>& all = MainCommands::all();
    for (const MainMenu& m : MainCommands::menus()) {
        QMenu* menu = menuBar()->addMenu(m.title);
        menu->setObjectName(m.title);
        menus_ << menu;
        // `helpMenu_` stays null unless a menu carries the help title; the help-visibility methods
        // use it.
        if (m.title == MainCommands::kHelpMenu) {
            helpMenu_ = menu;
        }
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].place == P::MenuItem && all[i].menu == m.title) {
                menu->addAction(makeAction(i));
            }
        }
    }

    tools_ = addToolBar(QStringLiteral("工具栏"));
    tools_->setObjectName(QStringLiteral("toolBar"));
    tools_->setMovable(false);
    tools_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The context menus are filled below and popped up by lambdas connected in `buildBody`.
    boardMenu_ = new QMenu(this);
    boardMenu_->setObjectName(QStringLiteral("boardContextMenu"));
    dineInMenu_ = new QMenu(this);
    dineInMenu_->setObjectName(QStringLiteral("dineInContextMenu"));
    // Second pass over the table for tool-bar and context-menu rows. Menu items were placed above,
    // and `Button` rows are placed by `makeButton` from `buildBody`.
    for (int i = 0; i < all.size(); ++i) {
        switch (all[i].place) {
            case P::ToolButton: {
                QAction* a = makeAction(i);
                // The keys are the only way to the commands the tool bar does not show; the window holds
                // their actions so that the keys work.
                if (all[i].shown) {
                    tools_->addAction(a);
                } else {
                    // Actions added to the window itself keep their shortcuts live without a
                    // visible control.
                    addAction(a);
                }
                break;
            }
            case P::BoardContext:
                boardMenu_->addAction(makeAction(i));
                break;
            case P::DineInContext:
                dineInMenu_->addAction(makeAction(i));
                break;
            default:
                break;
        }
    }
}

void Tmain::buildBody() {
    auto* body = new QWidget(this);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(4, 4, 4, 4);

    // Left: the day's figures, the quick order box and the drawer.
    auto* left = new QVBoxLayout;
    today_ = new TodayPanel(body);
    // The panel brings its own refresh button; it is named from its caption like the other command
    // buttons.
    QPushButton* refresh = today_->refreshButton();
    refresh->setObjectName(refresh->text());
    {
        // Every `RefreshStatistics` `Button` row is bound to the panel's existing button instead
        // of a new one: the button becomes the row's carrier and its click triggers the row's
        // action.
        const QList<MainCommand>& all = MainCommands::all();
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].place == P::Button && all[i].action == A::RefreshStatistics) {
                QAction* a = makeAction(i);
                carriers_[i].removeAll(a);
                carriers_[i] << refresh;
                connect(refresh, &QPushButton::clicked, a, &QAction::trigger);
            }
        }
    }
    left->addWidget(today_);

    quickBox_ = new QGroupBox(QStringLiteral("快速手工开单"), body);
    quickBox_->setObjectName(QStringLiteral("快速手工开单"));
    auto* quick = new QGridLayout(quickBox_);
    phoneLabel_ = new QLabel(QStringLiteral("电话号码："), quickBox_);
    phoneEdit_ = new PhoneBox(quickBox_);
    phoneEdit_->setObjectName(QStringLiteral("phoneNumber"));
    // `makeButton` returns nullptr if the table has no such row.
    QPushButton* byPhone = makeButton(A::QuickOrderByPhone, quickBox_);
    codeEdit_ = new QLineEdit(quickBox_);
    codeEdit_->setObjectName(QStringLiteral("manualCode"));
    QPushButton* byCode = makeButton(A::QuickOrderByCode, quickBox_);
    // Renamed after creation, since the two quick-order buttons would otherwise both be named by
    // the same caption.
    byCode->setObjectName(QStringLiteral("开单2"));
    quick->addWidget(phoneLabel_, 0, 0);
    quick->addWidget(phoneEdit_, 0, 1);
    quick->addWidget(byPhone, 0, 2);
    quick->addWidget(new QLabel(QStringLiteral("手工编码："), quickBox_), 1, 0);
    quick->addWidget(codeEdit_, 1, 1);
    quick->addWidget(byCode, 1, 2);
    // Enter in a field presses its button.
    connect(phoneEdit_, &QLineEdit::returnPressed, byPhone, &QPushButton::click);
    connect(codeEdit_, &QLineEdit::returnPressed, byCode, &QPushButton::click);
    left->addWidget(quickBox_);
    // Cash drawer and settings buttons sit under the quick-order box; the stretch below keeps them
    // at the top.
    left->addWidget(makeButton(A::OpenCashDrawer, body));
    left->addWidget(makeButton(A::SystemSettingsThird, body));
    left->addStretch();
    auto* leftBox = new QWidget(body);
    left->setContentsMargins(0, 0, 0, 0);  // the body's own margin is enough
    leftBox->setLayout(left);
    // As wide as its contents ask, in whatever fonts the skin gives them: the quick-order box keeps a
    // whole phone number in sight, also when the window is narrow.
    leftBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    columns->addWidget(leftBox);

    // Right: the button bar, the filter panel, the board's pages and the bottom bar.
    auto* right = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    // Toggling this only shows or hides the filter panel; the search itself runs through the
    // `Search` command.
    showFilters_ = new QCheckBox(QStringLiteral("显示查询条件"), body);
    showFilters_->setObjectName(showFilters_->text());
    bar->addWidget(showFilters_);
    bar->addWidget(makeButton(A::Search, body));
    bar->addWidget(makeButton(A::PrintOne, body));
    // A non-editable combo: `setCurrentText` elsewhere only takes effect when the text matches one
    // of these three items.
    printStyle_ = new QComboBox(body);
    printStyle_->setObjectName(QStringLiteral("printStyle"));
    printStyle_->addItems(
        {QStringLiteral("普通样式"), QStringLiteral("反馈三联单"), QStringLiteral("自定义报表")});
    bar->addWidget(printStyle_);
    bar->addWidget(makeButton(A::CallHistory, body));
    bar->addWidget(makeButton(A::PlayRecording, body));
    bar->addWidget(makeButton(A::StopPlayback, body));
    bar->addStretch();
    date_ = new DateDisplay(body);
    bar->addWidget(date_);
    right->addLayout(bar);

    filters_ = new BoardFilterPanel(body);
    // The filter panel starts hidden; the tick and the panel's own hide tick control it.
    filters_->hide();
    connect(showFilters_, &QCheckBox::toggled, filters_, &QWidget::setVisible);
    // The panel's own hide tick hides it and unticks both boxes. The blockers keep the two unticks
    // from firing their `toggled` signals, which would re-run `setVisible` and this lambda.
    connect(filters_->hideTick(), &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            filters_->hide();
            const QSignalBlocker a(showFilters_);
            const QSignalBlocker b(filters_->hideTick());
            showFilters_->setChecked(false);
            filters_->hideTick()->setChecked(false);
        }
    });
    right->addWidget(filters_);

    // The order of `addTab` gives the tab indices that `OrdersPage`, `ChartPage` and `DineInPage`
    // are cast to and from in `showPage` and `currentPage`.
    pages_ = new QTabWidget(body);
    pages_->setObjectName(QStringLiteral("boardPages"));
    board_ = new OrderListPage(OrderListPage::Kind::Board, db_, pages_);
    chart_ = new ItemChartPage(pages_);
    dineIn_ = new OrderListPage(OrderListPage::Kind::DineIn, db_, pages_);
    pages_->addTab(board_, QStringLiteral("订单显示"));
    pages_->addTab(chart_, QStringLiteral("今日服务类别柱状图"));
    pages_->addTab(dineIn_, QStringLiteral("堂食账单显示"));
    // The dine-in bills come up only when a dine-in or counter order window puts them in front.
    pages_->setTabVisible(DineInPage, false);
    // The chart is rebuilt each time its tab comes to the front, for the calendar date and the
    // filter panel's day part.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == ChartPage) {
            guarded([this] {
                chart_->show(TodayStatistics::itemChart(db_, QDate::currentDate(), filters_->dayPart()));
            });
        }
    });
    connect(board_, &OrderListPage::contextMenuWanted, boardMenu_,
            [this](const QPoint& p) { boardMenu_->popup(p); });
    connect(dineIn_, &OrderListPage::contextMenuWanted, dineInMenu_,
            [this](const QPoint& p) { dineInMenu_->popup(p); });
    // A column drag on the board saves the new order at once; `restoreColumnOrder` blocks this
    // signal while it sets the saved order.
    connect(board_->list(), &DataGrid::columnOrderChanged, this, &Tmain::saveColumnOrder);
    // Activating a row moves the order on; `takeToNextStep` chooses between dispatch and payment.
    connect(board_, &OrderListPage::rowActivated, this, &Tmain::takeToNextStep);
    // A double click on an order, on the board or in the dine-in list, opens it for modification.
    connect(board_, &OrderListPage::rowDoubleClicked, this, [this] { modifyOrder(board_->currentOrder()); });
    connect(dineIn_, &OrderListPage::rowDoubleClicked, this,
            [this] { modifyOrder(dineIn_->currentOrder()); });
    right->addWidget(pages_, 1);

    auto* bottom = new QHBoxLayout;
    // The four legend panels in fixed order: not dispatched and unpaid, not dispatched and paid,
    // dispatched and unpaid, dispatched and paid. `setDispatchUsed` relies on indices 0 and 1
    // being the two not-dispatched states.
    for (const auto& [dispatched, paid] :
         {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
        const OrderStateLook look = OrderStateColours::look(dispatched, paid);
        auto* panel = new QFrame(body);
        panel->setObjectName(look.legendCaption);
        panel->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(6, 2, 6, 2);
        row->addWidget(new QLabel(look.legendCaption, panel));
        auto* swatch = new QLabel(panel);
        swatch->setFixedSize(36, 14);
        // The swatch is painted in the same row colour the lists use for that state.
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid #777;").arg(look.rowColour.name()));
        row->addWidget(swatch);
        bottom->addWidget(panel);
        legend_ << panel;
    }
    bottom->addStretch();
    colourTick_ = new QCheckBox(QStringLiteral("需要颜色显示"), body);
    colourTick_->setObjectName(colourTick_->text());
    // `loadingColour_` is set while code ticks the box, so loading the saved state neither writes
    // it back nor reruns the search.
    connect(colourTick_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loadingColour_) {
            setColourDisplay(on);
        }
    });
    bottom->addWidget(colourTick_);
    // Kept in `skinButton_` because the show sequence and `toggleSkin` flip its caption.
    skinButton_ = makeButton(A::SkinToggle, body);
    bottom->addWidget(skinButton_);
    right->addLayout(bottom);

    columns->addLayout(right, 1);
    setCentralWidget(body);
}

void Tmain::installHandlers() {
    // Wraps a no-argument function as a handler that ignores the orders `runCommand` passes.
    auto set = [this](A action, std::function<void()> f) {
        handlers_.insert(static_cast<int>(action), [f = std::move(f)](const CommandOrders&) { f(); });
    };
    // `window` is a string literal, so the pointer captured in the returned function stays valid.
    auto opens = [this](const char* window) {
        return [this, window] { openWindow(QString::fromUtf8(window)); };
    };
    // The settlement windows are handed their order, the batch windows the board's selection, before
    // they open.
    auto opensOn = [this](A action, const char* window) {
        handlers_.insert(static_cast<int>(action), [this, action, window](const CommandOrders& o) {
            const QString name = QString::fromUtf8(window);
            if (action == A::DispatchBatch || action == A::PayBatch) {
                auto* w = windowAs<BatchOrderTaking>(windows_, name, kTakesOrders);
                if (!w) {
                    return;
                }
                w->takeOrders(o.orders);
            } else {
                auto* w = windowAs<OrderTaking>(windows_, name, kTakesOrder);
                if (!w || !w->takeOrderFromList(o.order, o.fromDineIn)) {
                    return;
                }
            }
            openWindow(name);
        });
    };

    set(A::ServiceItems, opens("Tcaidan_guanli"));
    set(A::Staff, [this] {
        openWindow(QStringLiteral("Tpeisongyuan_list"));
        guarded([this] { fillStaff(); });
    });
    set(A::CustomerList, [this] {
        // Not modal: the operator keeps the board while looking customers up.
        const QString name = QStringLiteral("Tkehu_list");
        // Shown directly instead of through `openWindow`, which would make it application-modal.
        if (auto* list = windowAs<PresetSearchClearing>(windows_, name, QStringLiteral("清除预设的查询"))) {
            list->clearPresetSearch();
            auto* w = dynamic_cast<QWidget*>(list);
            // Qt ignores a modality change on a visible window, so it is only reset while the list
            // is hidden.
            if (!w->isVisible()) {
                w->setWindowModality(Qt::NonModal);  // an order window may have shown it modally
            }
            w->show();
            w->raise();
            w->activateWindow();
        }
    });
    set(A::CustomerRegions, [this] {
        openWindow(QStringLiteral("Tqvyu_shezhi"));
        guarded([this] { fillRegions(); });
    });
    // The order windows prepare themselves for a new order (print off, delete on, panels on).
    for (const auto& [action, window] : {std::pair{A::NewDeliveryOrder, "Txiaoshou"},
                                         {A::NewDineInOrder, "Txiaoshou_tangshi"},
                                         {A::NewCounterOrder, "Txiaoshou_tiaoma"}}) {
        set(action, [this, window] {
            const QString name = QString::fromUtf8(window);
            if (auto* w = windowAs<NewOrderPreparing>(windows_, name, QStringLiteral("准备新订单"))) {
                w->prepareNewOrder();
                openWindow(name);
            }
        });
    }
    opensOn(A::DispatchSingle, "Tfahuo");
    opensOn(A::DispatchBatch, "TFfahuo_chengpi");
    opensOn(A::PaySingle, "Tshoukuan");
    opensOn(A::PayBatch, "TFshoukuan_chengpi");
    opensOn(A::CancelDispatch, "Ttuihuo");
    opensOn(A::Refund, "Ttuikuan");
    opensOn(A::DeleteOrder, "Ttuidan");
    set(A::CallHistory, opens("Tlaidian_jilu"));
    set(A::SystemSettings, [this] { openSettings(0); });
    set(A::SystemSettingsThird, [this] { openSettings(2); });
    set(A::RightsManagement, [this] { openOperatorList(); });
    set(A::ChangePassword, [this] { openChangePassword(); });
    // Backup and Restore share one window; the member pointer picks the mode set before it opens.
    for (const auto& [action, mode] : {std::pair{A::Backup, &BackupRestoreModes::backupMode},
                                       std::pair{A::Restore, &BackupRestoreModes::restoreMode}}) {
        set(action, [this, mode] {
            const QString name = QStringLiteral("Tshujv_guanli");
            BackupRestoreModes* w = nullptr;
            // An exception from the lookup is reported with `kBackupWindowFailed` instead of
            // `runCommand`'s generic message.
            try {
                w = windowAs<BackupRestoreModes>(windows_, name, QStringLiteral("备份或恢复数据"));
            } catch (const std::exception&) {
                Messages::current().error(kBackupWindowFailed);
                return;
            }
            if (w) {
                (w->*mode)();
                openWindow(name);
            }
        });
    }
    set(A::Help, [] {});
    set(A::About, opens("Tabout"));
    set(A::Exit, [this] { close(); });
    set(A::RefreshStatistics, [this] { refreshStatistics(); });
    set(A::Search, [this] { search(); });
    set(A::OpenCashDrawer, [this] { openCashDrawer(); });
    set(A::SkinToggle, [this] { toggleSkin(); });
    set(A::PlayRecording, [this] { playOrderRecording(); });
    set(A::StopPlayback, [this] { player_->stop(); });
    // 单个打印: the order the command took, reprinted in the style box's style and marked "重打".
    handlers_.insert(static_cast<int>(A::PrintOne), [this](const CommandOrders& o) {
        OrderTickets::Options options;
        options.printStyle = printStyle();
        options.reprint = true;
        OrderTickets::print(db_, storeDir_, o.order, options);
    });
    // Not set here, wired by the windows and devices they belong to: 数据库压缩修复工具 (Compact) and
    // the two 开单 of the quick order box. Until then they say that they are not open yet.
}

// Always works from the board's current order, whatever page is showing. Any message found along
// with the recording is shown as information, and a found file name is resolved against the store
// directory.
void Tmain::playOrderRecording() {
    const QString order = board_->currentOrder();
    if (order.isEmpty()) {
        Messages::current().warning(MainCommands::kChooseOrderFirst);
        return;
    }
    OrderRecording::Found found;
    // When the lookup fails, nothing is played.
    if (!guarded([&] { found = OrderRecording::of(db_, order); })) {
        return;
    }
    if (!found.message.isEmpty()) {
        Messages::current().info(found.message);
    }
    if (found.file.isEmpty()) {
        return;
    }
    QString reason;
    if (!player_->play(QDir(storeDir_).filePath(found.file), &reason)) {
        Messages::current().warning(reason);
    }
}

// If the lookup fails, `step` stays `None` and nothing runs. Otherwise the chosen command goes
// through `run`, so the open check and order choice apply as for a click.
void Tmain::takeToNextStep() {
    NextStep step = NextStep::None;
    guarded([&] { step = nextStepOf(db_, board_->currentOrder()); });
    if (step == NextStep::Dispatch) {
        run(A::DispatchSingle);
    } else if (step == NextStep::Pay) {
        run(A::PaySingle);
    }
}

// Runs the first table row with the action; an action with no row does nothing.
void Tmain::run(MainAction action) {
    for (const MainCommand& c : MainCommands::all()) {
        if (c.action == action) {
            runCommand(c);
            return;
        }
    }
}

// Lets other parts wire commands this window does not handle itself; setting an action again
// replaces its handler.
void Tmain::setHandler(MainAction action, Handler handler) {
    handlers_.insert(static_cast<int>(action), std::move(handler));
}

void Tmain::modifyOrder(const QString& order) {
    if (order.isEmpty()) {
        return;  // an empty list has no order to open
    }
    const QString name = QStringLiteral("TFdingdan_xiugai");
    // An unregistered window gets the not-yet-open message. A registered one without the
    // order-taking role is reported by `windowAs`.
    if (!windows_.window(name)) {
        Messages::current().info(MainCommands::kNotYetOpen + QStringLiteral("：修改订单"));
        return;
    }
    auto* w = windowAs<OrderTaking>(windows_, name, kTakesOrder);
    if (w && w->takeOrder(order)) {
        openWindow(name);
    }
}

// Dialogs run modally through `exec`, so the call blocks until they close. Other windows are shown
// application-modal and the call returns at once. The result is false only when the registry has
// no such window.
bool Tmain::openWindow(const QString& name) {
    QWidget* w = windows_.window(name);
    if (!w) {
        return false;
    }
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        w->raise();
    }
    return true;
}

// The settings window opens on the chosen page. After it closes, the print style and the
// dispatch-related controls are brought in line with what it may have changed.
void Tmain::openSettings(int page) {
    QWidget* w = windows_.window(QStringLiteral("TFdianming_shezhi"));
    if (!w) {
        return;
    }
    auto* settings = qobject_cast<TFdianming_shezhi*>(w);
    if (settings) {
        settings->openOn(static_cast<TFdianming_shezhi::Page>(page));
    }
    openWindow(QStringLiteral("TFdianming_shezhi"));
    // The style box takes the style the dialog ends with.
    if (settings && !settings->printStyle().isEmpty()) {
        printStyle_->setCurrentText(settings->printStyle());
    } else {
        guarded([this] { readPrintStyle(); });
    }
    setDispatchUsed(signInState().options().dispatchUsed());
}

// Rows are matched by address, so `command` must be a reference into `MainCommands::all()`; a copy
// gets an empty list.
QList<QObject*> Tmain::carriers(const MainCommand& command) const {
    const QList<MainCommand>& all = MainCommands::all();
    for (int i = 0; i < all.size(); ++i) {
        if (&all[i] == &command) {
            return carriers_[i];
        }
    }
    return {};
}

// Gathers the carriers of every row the table ties to the same governing command, so one right can
// reach several rows.
QList<QObject*> Tmain::commands(const Command& command) const {
    QList<QObject*> out;
    const QList<MainCommand>& all = MainCommands::all();
    for (int i = 0; i < all.size(); ++i) {
        if (MainCommands::governingCommand(all[i]) == command) {
            out << carriers_[i];
        }
    }
    return out;
}

void Tmain::applyRights() {
    Permissions::apply(signInState().rights, [this](const Command& c) { return commands(c); });
}

void Tmain::setHelpMenuVisible(bool visible) {
    helpMenu_->menuAction()->setVisible(visible);
}

bool Tmain::helpMenuVisible() const {
    return helpMenu_->menuAction()->isVisible();
}

// With dispatch off, the two not-dispatched legend panels (indices 0 and 1, from the order above)
// are hidden. So are the dispatch tool buttons and the board menu's single dispatch.
// `setProperty("visible")` works for both `QAction` and `QWidget` carriers.
void Tmain::setDispatchUsed(bool used) {
    filters_->setDispatchUsed(used);
    // Hidden panels give up their place on the bottom bar.
    legend_[0]->setVisible(used);
    legend_[1]->setVisible(used);
    const QList<MainCommand>& all = MainCommands::all();
    for (int i = 0; i < all.size(); ++i) {
        const MainCommand& c = all[i];
        const bool dispatchCarrier =
            (c.place == P::ToolButton && (c.action == A::DispatchSingle || c.action == A::DispatchBatch)) ||
            (c.place == P::BoardContext && c.action == A::DispatchSingle);
        if (dispatchCarrier) {
            for (QObject* o : carriers_[i]) {
                o->setProperty("visible", used);
            }
        }
    }
}

void Tmain::openOperatorList() {
    if (!Permissions::granted(signInState().rights, Permission::RightsManagement)) {
        return;
    }
    // When the list window is not registered, rights are not reloaded.
    if (!openWindow(QStringLiteral("Tcaozuoyuan_list"))) {
        return;
    }
    // Changes to one's own rights take effect at once.
    guarded([this] {
        if (SignIn::reloadRights(db_, signInState())) {
            applyRights();
        }
    });
}

void Tmain::openChangePassword() {
    if (Permissions::granted(signInState().rights, Permission::ChangePassword)) {
        openWindow(QStringLiteral("Txiugai_mima"));
    }
}

// ---- the show sequence ----

void Tmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        runShowSequence();
    }
}

void Tmain::runShowSequence() {
    SignInState& state = signInState();
    const QDateTime now = QDateTime::currentDateTime();
    // 1. the dates
    filters_->setDates(now.date());
    date_->setDateTime(now);
    // 2. the skin button
    skinButton_->setText(StationOptions::isSkinOn(state.skinEnabled) ? kSkinOff : kSkinOn);
    // 3. the program title; 4. the English captions
    settleTitle();
    if (state.options().englishCaptions()) {
        applyEnglishCaptions();
    }
    // 5. the operation log
    operationLog().load();
    // the server station's daily backup, at the first sign-in of each business day (a program left
    // running overnight makes the next day's at its next sign-in)
    const QDate businessDay = BusinessDay::today(state.options().dayPartBoundaries().extensionHours);
    // `autoBackupDay_` lets the backup attempt happen at most once per business day in one run of
    // the program.
    if (autoBackupDay_ != businessDay) {
        autoBackupDay_ = businessDay;
        const AutoBackup::Outcome backup = AutoBackup::runIfDue(db_, storeDir_, businessDay);
        if (!backup.message.isEmpty()) {
            statusBar()->showMessage(backup.message);
        }
    }
    // 6. the sign-in dialog stays alive, out of sight
    if (signIn_) {
        signIn_->hide();
    }
    // 7. the printers; the first page
    printers_ = QPrinterInfo::availablePrinterNames();
    // The printer names are read again on every show, and the board comes back to the order list
    // page.
    showPage(OrdersPage);
    // 8. the day part
    const StationOptions::DayPartBoundaries parts = state.options().dayPartBoundaries();
    filters_->setDayPart(BusinessDay::defaultDayPart(now, parts.display, parts.noonBoundary,
                                                     parts.eveningBoundary, parts.extensionHours));
    // 9. the caller-ID devices start as the sign-in chose
    emit devicesStartWanted();
    // 10. the text-message timer runs while an account is set up
    guarded([this] {
        if (SmsAccount::read(db_).exists()) {
            smsTimer_.start();
        }
    });
    // 11. the colours
    guarded([this] {
        const bool on = MainWindowData::colourDisplay(db_);
        // Keeps the tick's handler from saving and re-searching while the stored value is loaded.
        loadingColour_ = true;
        colourTick_->setChecked(on);
        loadingColour_ = false;
        signInState().colourDisplay = on;
        board_->setColourDisplay(on);
        dineIn_->setColourDisplay(on);
    });
    // 12. the workers; 13. the board; 14. the regions; 15. the figures
    guarded([this] { fillStaff(); });
    // The board is loaded before the figures; each step is guarded on its own, so one failure does
    // not stop the rest.
    shuaxinmain();
    guarded([this] { fillRegions(); });
    refreshStatistics();
    // 16. the birthday check, once, a second from now
    birthdayTimer_.start();
    // 17. the column order the operator dragged
    restoreColumnOrder();

    // 18. every committed change of orders, this station's or another's, refreshes the lists and the
    // figures where the operator left them
    connect(&OrdersChanged::hub(), &OrdersChanged::ordersChanged, this, &Tmain::refreshForChangedOrders,
            Qt::UniqueConnection);
    // after dispatch or collection the operator is taken back to the day's whole list on its first page,
    // whatever filter or page was showing
    connect(&OrdersChanged::hub(), &OrdersChanged::boardReturnWanted, this, &Tmain::returnToBoard,
            Qt::UniqueConnection);
    // after a dine-in or counter order the operator sees the dine-in bills
    connect(&OrdersChanged::hub(), &OrdersChanged::dineInBillsWanted, this, &Tmain::showDineInBills,
            Qt::UniqueConnection);
    // The hub connections above use `Qt::UniqueConnection`, so repeated shows do not connect
    // twice. The watcher is likewise made only once.
    if (!watcher_) {
        try {
            watcher_ = new StoreChangeWatcher(db_, this);
            // Another station put other data in place: the operators, settings and lists this
            // station read at sign-in may be gone.
            connect(watcher_, &StoreChangeWatcher::storeReplaced, this, [this] {
                statusBar()->showMessage(kSignInAgain);
                Messages::current().warning(kSignInAgain);
            });
        } catch (const DbError& e) {
            // Without the watcher the board still works; it only misses changes from other
            // stations until it is refreshed.
            qWarning().noquote() << "board live refresh off:" << e.message();
        }
    }
    // 19. the carts left by order windows lost to a crash or a power cut, once per run, after the
    // board is in sight
    if (!cartsOffered_) {
        // The single-shot with zero delay emits after control returns to the event loop, so the
        // offer comes once the board has been painted.
        cartsOffered_ = true;
        QTimer::singleShot(0, this, [this] { emit leftCartsOfferWanted(); });
    }
}

// Settled once per run; later shows keep the title and window caption from the first.
void Tmain::settleTitle() {
    SignInState& state = signInState();
    // The settled title stays in force until the program ends.
    if (!titleSettled_) {
        const StationOptions options = state.options();
        const ProgramTitle t =
            ProgramTitle::settle(options.programName(), options.companyShortName(), options.language());
        state.programTitle = t.title;
        setWindowTitle(t.windowCaption);
        titleSettled_ = true;
    }
}

void Tmain::applyEnglishCaptions() {
    for (int i = 0; i < menus_.size(); ++i) {
        // Relies on `menus_` being index-parallel to `MainCommands::menus()`.
        menus_[i]->setTitle(MainCommands::menus()[i].english);
    }
    const QList<MainCommand>& all = MainCommands::all();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].english.isEmpty()) {
            continue;
        }
        for (QObject* o : carriers_[i]) {
            // Rows without an English caption keep their own; the `text` property works for both
            // actions and buttons.
            o->setProperty("text", all[i].english);
        }
    }
    quickBox_->setTitle(QStringLiteral("Pick Up"));
    phoneLabel_->setText(QStringLiteral("Phone"));
}

void Tmain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The print style is re-read each time the window becomes active, so a change made in another
    // window shows up on return.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        guarded([this] { readPrintStyle(); });
    }
}

void Tmain::readPrintStyle() {
    const QString style = MainWindowData::printStyle(db_);
    // An empty stored style leaves the box as it is.
    if (!style.isEmpty()) {
        printStyle_->setCurrentText(style);
    }
}

QString Tmain::printStyle() const {
    return printStyle_->currentText();
}

void Tmain::fillStaff() {
    filters_->setStaff(MainWindowData::staffNames(db_));
}

void Tmain::fillRegions() {
    filters_->setRegions(MainWindowData::regions(db_));
}

// ---- the board ----

QDate Tmain::businessDay() const {
    // The business day is the calendar day shifted by the station's extension, so orders after
    // midnight within the extension still belong to the previous day.
    return BusinessDay::of(QDateTime::currentDateTime(), signInState().options().businessDayExtension());
}

void Tmain::runBoard(bool withFilters) {
    // Remembered so `restoreColumnOrder` reloads the board with the same kind of query.
    lastRunWithFilters_ = withFilters;
    const QDate day = businessDay();
    const DayPart part = filters_->dayPart();
    const BoardSort sort = filters_->sort();
    const BoardSearch s = filters_->search();
    // The board and the dine-in list are loaded under separate guards, so a failure in one still
    // loads the other.
    guarded([&] {
        board_->load(withFilters ? BoardQuery::search(db_.dialect(), s, day, part, sort)
                                 : BoardQuery::refresh(db_.dialect(), day, part, sort));
    });
    guarded([&] {
        dineIn_->load(withFilters ? BoardQuery::dineInSearch(db_.dialect(), s, day, part, sort)
                                  : BoardQuery::dineInRefresh(db_.dialect(), day, part, sort));
    });
}

void Tmain::shuaxinmain() {
    runBoard(false);
}

void Tmain::returnToBoard() {
    shuaxinmain();
    showPage(OrdersPage);
}

void Tmain::showDineInBills() {
    shuaxinmain();
    // The dine-in tab stays hidden from the start until the first call here makes it visible.
    pages_->setTabVisible(DineInPage, true);  // the page stays hidden until a dine-in order is taken
    showPage(DineInPage);
}

void Tmain::search() {
    runBoard(true);
}

void Tmain::refreshForChangedOrders() {
    // Orders were saved or changed, here or at another station: the same lists again, where the
    // operator left them, and the day's figures.
    guarded([this] { board_->reload(); });
    guarded([this] { dineIn_->reload(); });
    refreshStatistics();
}

void Tmain::refreshStatistics() {
    guarded([this] { today_->refresh(db_, businessDay()); });
}

void Tmain::showPage(Page page) {
    pages_->setCurrentIndex(page);
}

Tmain::Page Tmain::currentPage() const {
    return static_cast<Page>(pages_->currentIndex());
}

void Tmain::restoreColumnOrder() {
    BoardColumnOrder::Restored r;
    try {
        // The design field count is passed to `restore`, which also takes the messages object.
        r = BoardColumnOrder::restore(db_, OrderListPage::designFields().size(), Messages::current());
    } catch (const DbError& e) {
        Messages::current().error(e.message());
        return;
    }
    // No saved order keeps the design column order.
    if (r.fields.isEmpty()) {
        return;
    }
    // Blocks `columnOrderChanged` so setting the saved order does not save it straight back; the
    // board is then reloaded for the new columns.
    const QSignalBlocker quiet(board_->list());
    board_->list()->setColumns(OrderListPage::boardColumns(r.fields));
    guarded([this] {
        const QDate day = businessDay();
        board_->load(lastRunWithFilters_
                         ? BoardQuery::search(db_.dialect(), filters_->search(), day, filters_->dayPart(),
                                              filters_->sort())
                         : BoardQuery::refresh(db_.dialect(), day, filters_->dayPart(), filters_->sort()));
    });
}

void Tmain::saveColumnOrder() {
    guarded([this] { BoardColumnOrder::save(db_, board_->list()->columnOrder()); });
}

bool Tmain::colourDisplay() const {
    return colourTick_->isChecked();
}

// Saves the choice and applies it to both lists. It ticks the box under `loadingColour_` so the
// tick's handler does not call back in, then reloads through `search()` so the rows are redrawn in
// the new mode.
void Tmain::setColourDisplay(bool on) {
    guarded([this, on] {
        MainWindowData::setColourDisplay(db_, on);
        signInState().colourDisplay = on;
        board_->setColourDisplay(on);
        dineIn_->setColourDisplay(on);
        loadingColour_ = true;
        colourTick_->setChecked(on);
        loadingColour_ = false;
        search();
    });
}

// ---- skin, drawer, birthdays, closing ----

QString Tmain::quickOrderPhone() const {
    return phoneEdit_->number();
}

QString Tmain::quickOrderCode() const {
    return codeEdit_->text();
}

void Tmain::setQuickOrderPhone(const QString& number) {
    phoneEdit_->setText(number);
}

void Tmain::setCallerIdStatus(const QString& text) {
    // The status-bar label is made on the first call; before that `callerIdStatus()` returns an
    // empty string.
    if (!callerIdStatus_) {
        callerIdStatus_ = new QLabel(this);
        callerIdStatus_->setObjectName(QStringLiteral("callerIdStatus"));
        statusBar()->addPermanentWidget(callerIdStatus_);
    }
    callerIdStatus_->setText(text);
}

QString Tmain::callerIdStatus() const {
    return callerIdStatus_ ? callerIdStatus_->text() : QString();
}

QString Tmain::skinCaption() const {
    return skinButton_->text();
}

void Tmain::toggleSkin() {
    SignInState& state = signInState();
    // The direction comes from the caption: `kSkinOff` on the button means the skin is on and is
    // being switched off.
    const bool switchingOff = skinButton_->text() == kSkinOff;
    const QString value = StationOptions::skinWord(!switchingOff);
    QString error;
    // The station setting is written first; if that fails, nothing else changes and the caption
    // stays.
    if (!StationSettings(storeDir_).write(QStringLiteral("换肤"), value, &error)) {
        Messages::current().error(error);
        return;
    }
    state.skinEnabled = value;
    state.station.insert(QStringLiteral("换肤"), value);
    if (switchingOff) {
        Skin::switchOff();
        skinButton_->setText(kSkinOn);
    } else {
        QString skinError;
        // An error making the skin file is reported, but switching on is still attempted with its
        // path.
        if (!SkinFile::ensure(storeDir_, &skinError)) {
            Messages::current().error(skinError);
        }
        Skin::switchOn(SkinFile::path(storeDir_));
        skinButton_->setText(kSkinOff);
    }
}

void Tmain::openCashDrawer() {
    // Opens the drawer at once on the 钱箱端口 port, whatever 开启钱箱 says (that one is for payments).
    try {
        // A `DeviceError` from the port becomes an error message.
        CashDrawer::open(signInState().options().cashDrawerPort());
    } catch (const DeviceError& e) {
        Messages::current().error(e.message());
    }
}

void Tmain::checkBirthdays() {
    birthdayTimer_.stop();
    guarded([this] {
        // Opens the birthday window only when the data reports birthdays for the calendar date.
        if (MainWindowData::birthdaysOn(db_, QDate::currentDate())) {
            openWindow(QStringLiteral("TFjingri_shengri"));
        }
    });
}

void Tmain::closeEvent(QCloseEvent* event) {
    // The skin is switched off while the question shows, and switched back on when the operator
    // stays and the station's skin setting is on.
    Skin::switchOff();
    if (!Messages::current().confirm(kExitQuestion)) {
        if (StationOptions::isSkinOn(signInState().skinEnabled)) {
            Skin::switchOn(SkinFile::path(storeDir_));
        }
        event->ignore();
        return;
    }
    birthdayTimer_.stop();
    smsTimer_.stop();
    event->accept();
    // Accepting stops both timers and ends the whole application, not just this window.
    QCoreApplication::quit();
}

}  // namespace lanze
