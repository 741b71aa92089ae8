/*
 * Builds and runs the customer list window: a search bar of ticked conditions, a region and type
 * tree, the customer grid, and a grid of the current customer's further addresses. Every way of
 * narrowing the list ends by replacing search_ and calling reload(): the search button, Enter in a
 * box, a tree click and an import. listQuery() turns search_ into the query the base window shows.
 * The pick fields (pickMode_, asker_, askerWindow_) decide whether a double click opens the editor
 * or hands the customer to another window, and pick() and browse() reset them. showEvent resets
 * the search, the admin buttons, the region choices and the tree each time the window is shown.
 */
#include "customers/ui/Tkehu_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "app/ui/WindowRegistry.h"
#include "core/Messages.h"
#include "core/db/Database.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "core/ui/SheetExportFlow.h"
#include "customers/CustomerExport.h"
#include "customers/CustomerImport.h"
#include "customers/CustomerPick.h"
#include "customers/CustomerTypes.h"
#include "customers/Regions.h"
#include "customers/ui/SheetImportProgress.h"
#include "customers/ui/TFkehu_zhuizong.h"
#include "customers/ui/TFqvyu_add.h"
#include "customers/ui/Tkehu_add.h"
#include "membership/ui/TFchongzhi_jilu.h"
#include "membership/ui/TFzhanghu_chongzhi.h"
#include "signin/Operators.h"

namespace lanze {

namespace {

// Shown when a window this list hands work to is not in the window registry, as in openOrder and
// trackCurrent.
const QString kNotYet = QStringLiteral("该功能尚未开放");
// Captions of the tree's top-level nodes. treeClicked tells a type child from a region child only
// by comparing the parent's caption with kTypesNode, so these captions must stay distinct.
const QString kRegionsNode = QStringLiteral("客户区域");
const QString kAllRegionsNode = QStringLiteral("全部区域");
const QString kTypesNode = QStringLiteral("会员等级");

// Read at call time, not cached, so a change of operator takes effect at the next show or command.
bool isAdministrator() {
    return signInState().operatorRole == Operators::kAdministrator;
}

}  // namespace

// A null editor makes the window create its own Tkehu_add as a child; a given one is used as it is
// and receives the area code through setAreaCode below.
Tkehu_list::Tkehu_list(Database& db, QString storeFolder, Tkehu_add* editor, QWidget* parent)
    : RecordListWindow(CustomerRecords::rows(db), parent),
      storeFolder_(std::move(storeFolder)),
      editor_(editor ? editor : new Tkehu_add(db, this)) {
    setObjectName(QStringLiteral("Tkehu_list"));
    setWindowTitle(QStringLiteral("客户资料"));
    resize(1100, 640);
    // search_ starts out ordered by id; showEvent resets it to the same shape on every show.
    search_.orderById = true;
    // setAreaCode writes the code into areaCode_, into search_ and into the editor, so all three
    // agree.
    setAreaCode(signInState().areaCode);

    // The search bar: each ticked condition narrows the list.
    auto* bar = new QGroupBox(QStringLiteral("查询"), this);
    auto* form = new QGridLayout(bar);
    // Each check box and line edit gets its caption or name as objectName, so it can be found by
    // that text.
    auto tick = [bar](const QString& caption) {
        auto* c = new QCheckBox(caption, bar);
        c->setObjectName(caption);
        return c;
    };
    auto box = [bar](const QString& name) {
        auto* e = new QLineEdit(bar);
        e->setObjectName(name);
        return e;
    };
    byRegion_ = tick(QStringLiteral("区域"));
    region_ = new QComboBox(bar);
    region_->setObjectName(QStringLiteral("区域列表"));
    byPhone_ = tick(QStringLiteral("电话号码"));
    phone_ = box(QStringLiteral("电话"));
    byQq_ = tick(QStringLiteral("QQ号"));
    qq_ = box(QStringLiteral("QQ"));
    byBirthday_ = tick(QStringLiteral("今天生日"));
    byName_ = tick(QStringLiteral("姓名"));
    name_ = box(QStringLiteral("客户姓名"));
    byAddress_ = tick(QStringLiteral("地址"));
    address_ = box(QStringLiteral("联系地址"));
    // Two rows of six cells: row 0 holds region, phone and QQ; row 1 holds name, address, the
    // birthday tick and the search button.
    form->addWidget(byRegion_, 0, 0);
    form->addWidget(region_, 0, 1);
    form->addWidget(byPhone_, 0, 2);
    form->addWidget(phone_, 0, 3);
    form->addWidget(byQq_, 0, 4);
    form->addWidget(qq_, 0, 5);
    form->addWidget(byName_, 1, 0);
    form->addWidget(name_, 1, 1);
    form->addWidget(byAddress_, 1, 2);
    form->addWidget(address_, 1, 3);
    form->addWidget(byBirthday_, 1, 4);
    auto* find = new QPushButton(QStringLiteral("查询"), bar);
    find->setObjectName(QStringLiteral("查询"));
    form->addWidget(find, 1, 5);
    connect(find, &QPushButton::clicked, this, &Tkehu_list::search);
    // Typing into a box ticks its condition, as the operator means to search by it.
    for (auto [check, edit] :
         {std::pair{byPhone_, phone_}, {byQq_, qq_}, {byName_, name_}, {byAddress_, address_}}) {
        // Only textEdited ticks the box, so setText calls do not. setPhoneSearchText therefore
        // sets the tick itself.
        connect(edit, &QLineEdit::textEdited, check, [check] { check->setChecked(true); });
        // Enter in any of the four boxes searches at once, using whatever conditions are ticked.
        connect(edit, &QLineEdit::returnPressed, this, &Tkehu_list::search);
    }
    top()->addWidget(bar);

    // The region and type tree beside the grid.
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("区域或等级树状图"));
    tree_->setHeaderHidden(true);
    tree_->setMaximumWidth(180);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda forwards the clicked item, so treeClicked can also be called directly with an
    // item.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { treeClicked(item); });
    // Both actions act on the whole tree or on its current item, not on the item under the cursor:
    // deleteRegion reads tree_->currentItem().
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("增加区域"), this, &Tkehu_list::addRegion);
        menu.addAction(QStringLiteral("删除区域"), this, &Tkehu_list::deleteRegion);
        menu.exec(tree_->viewport()->mapToGlobal(at));
    });
    // Index 0 places the tree to the left of the grid.
    middle()->insertWidget(0, tree_);

    // The first column, the table's identity field, is hidden. The last column, "id", is also
    // hidden, and it is the one currentId() reads. The type column carries the count footer that
    // setFooterVisible shows.
    grid()->setColumns({
        GridColumn(TableRows::kIdentityField, QString()).hidden(),
        GridColumn(QStringLiteral("客户类型"), QStringLiteral("客户类型"), CellKind::Text, 80)
            .withFooter(ColumnFooter::count(QStringLiteral("共：#"))),
        GridColumn(QStringLiteral("客户地区"), QStringLiteral("客户地区"), CellKind::Text, 80),
        GridColumn(QStringLiteral("信用等级"), QStringLiteral("信用等级"), CellKind::Text, 60),
        GridColumn(QStringLiteral("黑名单"), QStringLiteral("黑名单"), CellKind::Text, 50).unsortable(),
        GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), CellKind::Text, 90),
        GridColumn(QStringLiteral("手工编码"), QStringLiteral("手工编码"), CellKind::Text, 70),
        GridColumn(QStringLiteral("联系地址"), QStringLiteral("联系地址"), CellKind::Text, 200),
        GridColumn(QStringLiteral("联系电话"), QStringLiteral("联系电话"), CellKind::Text, 130),
        GridColumn(QStringLiteral("QQ"), QStringLiteral("QQ号码"), CellKind::Text, 80).unsortable(),
        GridColumn(QStringLiteral("积分"), QStringLiteral("可用积分"), CellKind::Number, 60),
        GridColumn(QStringLiteral("帐户余额"), QStringLiteral("帐户余额"), CellKind::Money, 70).unsortable(),
        GridColumn(QStringLiteral("客户单位"), QStringLiteral("客户单位"), CellKind::Text, 90),
        GridColumn(QStringLiteral("客户备注"), QStringLiteral("客户备注"), CellKind::Text, 90),
        GridColumn(QStringLiteral("购物次数"), QStringLiteral("购物次数"), CellKind::Number, 60),
        GridColumn(QStringLiteral("购物金额"), QStringLiteral("购物金额"), CellKind::Money, 70),
        GridColumn(QStringLiteral("身份证号"), QStringLiteral("身份证号"), CellKind::Text, 130),
        GridColumn(QStringLiteral("生日"), QStringLiteral("生日"), CellKind::Date, 80),
        GridColumn(QStringLiteral("id"), QString()).hidden(),
    });
    grid()->setFooterVisible(true);
    // A double click goes through chooseCurrent, so its effect depends on pick mode.
    connect(grid()->view(), &QTableView::doubleClicked, this, [this] { chooseCurrent(); });
    grid()->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid()->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("直接开单"), this, &Tkehu_list::openOrder);
        menu.addAction(QStringLiteral("客户追踪"), this, &Tkehu_list::trackCurrent);
        menu.exec(grid()->view()->viewport()->mapToGlobal(at));
    });

    // The address grid is filled by currentRowChanged for the customer under the cursor.
    auto* others = new QLabel(QStringLiteral("该客户对应的其他地址"), this);
    addresses_ = new DataGrid(this);
    addresses_->setObjectName(QStringLiteral("该客户对应的其他地址"));
    addresses_->setColumns(
        {GridColumn(QStringLiteral("客户地址"), QStringLiteral("客户地址"), CellKind::Text, 500)});
    addresses_->setMaximumHeight(130);
    bottom()->addWidget(others);
    bottom()->addWidget(addresses_);

    addButton(QStringLiteral("新建"), [this] { newCustomer(); });
    addButton(QStringLiteral("修改"), [this] { changeCustomer(); });
    // removeCurrent asks with CustomerRecords::kConfirmDelete before it deletes the current row.
    addButton(QStringLiteral("删除"), [this] { removeCurrent(CustomerRecords::kConfirmDelete); });
    addButton(QStringLiteral("帐户充值"), [this] { topUp(); });
    // The top-up history is a modal dialog built on each click and destroyed when it closes.
    addButton(QStringLiteral("充值记录"), [this] {
        TFchongzhi_jilu history(database(), this);
        history.exec();
    });
    addButton(QStringLiteral("客户追踪"), [this] { trackCurrent(); });
    addButton(QStringLiteral("直接开单"), [this] { openOrder(); });
    // The three spreadsheet buttons are collected in adminOnly_ so that showEvent can enable them
    // for administrators only.
    adminOnly_ << addButton(QStringLiteral("excel文件成批导入"), [this] { importCustomers(); })
               << addButton(QStringLiteral("导出至excel文件"), [this] { exportCustomers(); })
               << addButton(QStringLiteral("导出的单据编号不能正常显示？？"),
                            [] { Messages::current().info(CustomerExport::kNumbersHint); });
}

// With pickMode_ empty, chooseCurrent edits instead of picking, and the asker is forgotten.
void Tkehu_list::browse() {
    pickMode_.clear();
    asker_ = nullptr;
    askerWindow_.clear();
}

// askerWindow_ is a QPointer, so it becomes null once that window is destroyed. asker_ is a plain
// pointer, and pick() calls it only while askerWindow_ is still there and visible.
void Tkehu_list::pickFor(const QString& mode, CustomerPickTaking* asker, QWidget* askerWindow) {
    pickMode_ = mode;
    asker_ = asker;
    askerWindow_ = askerWindow;
}

Tkehu_list* Tkehu_list::showToPick(const QString& mode, CustomerPickTaking* asker, QWidget* askerWindow,
                                   Qt::WindowModality modality) {
    WindowRegistry* windows = WindowRegistry::current();
    // The program's single list is found by object name in the registry. The result is null when
    // there is no registry or no such window.
    Tkehu_list* list = windows ? windows->window<Tkehu_list>(QStringLiteral("Tkehu_list")) : nullptr;
    if (!list) {
        return nullptr;
    }
    list->pickFor(mode, asker, askerWindow);
    // Qt applies a modality change only while the window is hidden, so a list that is already
    // shown keeps the modality it has.
    if (!list->isVisible()) {
        list->setWindowModality(modality);
    }
    list->show();
    list->raise();
    list->activateWindow();
    return list;
}

void Tkehu_list::setPhoneSearchText(const QString& text) {
    phone_->setText(text);
    // An empty text unticks the phone condition. No search runs here.
    byPhone_->setChecked(!text.isEmpty());
}

void Tkehu_list::setAreaCode(const QString& areaCode) {
    areaCode_ = areaCode;
    search_.areaCode = areaCode;
    editor_->setAreaCode(areaCode);
}

// On each show, null balances are first stored as 0, so the balance column holds a number for
// every customer.
void Tkehu_list::showEvent(QShowEvent* event) {
    guarded([this] {
        Query::run(database(), QStringLiteral("update 客户资料 set 帐户余额=0 where 帐户余额 is null"));
    });
    // The search is reset to an unfiltered one, ordered by id, within the store's area code. The
    // tick boxes and their texts keep whatever they held.
    search_ = CustomerRecords::Search();
    search_.orderById = true;
    search_.areaCode = areaCode_;
    const bool administrator = isAdministrator();
    for (QPushButton* b : adminOnly_) {
        b->setEnabled(administrator);
    }
    guarded([this] {
        // The blocker keeps clear() and addItems() from emitting the combo's change signals while
        // the choices are refilled.
        const QSignalBlocker still(region_);
        region_->clear();
        region_->addItems(Regions::names(database()));
    });
    rebuildTree();
    // The base class is called last, once search_, the buttons and the tree are ready.
    RecordListWindow::showEvent(event);
}

// Every reload of the grid and the export run this query, built from search_.
Query Tkehu_list::listQuery() {
    return CustomerRecords::search(database(), search_);
}

void Tkehu_list::search() {
    // A fresh search is built from the ticked conditions only, and an unticked box's text is
    // ignored. Here orderById stays at Search's default, while showEvent and treeClicked set it.
    CustomerRecords::Search s;
    s.areaCode = areaCode_;
    if (byRegion_->isChecked()) {
        s.region = region_->currentText();
    }
    if (byPhone_->isChecked()) {
        s.phone = phone_->text();
    }
    if (byQq_->isChecked()) {
        s.qq = qq_->text();
    }
    if (byBirthday_->isChecked()) {
        // Only today's date is passed; the comparison with the birthdays is done in
        // CustomerRecords::search.
        s.birthday = QDate::currentDate();
    }
    if (byName_->isChecked()) {
        s.name = name_->text();
    }
    if (byAddress_->isChecked()) {
        s.address = address_->text();
    }
    search_ = s;
    reload();
}

// With no current row the address grid is emptied. Otherwise it shows the rows of 多个地址 whose 客户编号
// equals the hidden id.
void Tkehu_list::currentRowChanged() {
    const std::optional<qint64> id = currentId();
    if (!id) {
        addresses_->model()->clear();
        return;
    }
    guarded([&] {
        Query q(database(), QStringLiteral("select 客户地址 from 多个地址 where 客户编号=:客户编号"));
        q.bindInteger(QStringLiteral("客户编号"), *id);
        addresses_->setQuery(std::move(q));
    });
}

// Returns null when there is no current row; otherwise it returns whatever the record's "id" field
// yields.
std::optional<qint64> Tkehu_list::currentId() const {
    if (!hasCurrentRow()) {
        return std::nullopt;
    }
    return currentRecord().integer(QStringLiteral("id"));
}

void Tkehu_list::newCustomer() {
    openEditor(*editor_, RowEdit::inserting(CustomerRecords::newCustomer()), QStringLiteral("联系电话"));
}

void Tkehu_list::changeCustomer() {
    if (auto edit = editCurrent()) {
        openEditor(*editor_, std::move(*edit), QStringLiteral("id"));
    }
}

void Tkehu_list::chooseCurrent() {
    if (pickMode_.isEmpty()) {
        changeCustomer();
    } else {
        pick();
    }
}

void Tkehu_list::pick() {
    const std::optional<qint64> id = currentId();
    if (!id) {
        return;
    }
    // The mode is copied before the handover, so the value given to takeCustomer and compared
    // below is the one asked with.
    const QString mode = pickMode_;
    // The asker may have closed while the list was open: a customer is never written into a window
    // that is gone or no longer shown.
    const bool askerThere = asker_ && askerWindow_ && askerWindow_->isVisible();
    if (!askerThere) {
        Messages::current().warning(CustomerPick::kAskerGone);
    } else {
        std::optional<PickedCustomer> customer;
        // A failed read returns at once and leaves the list open in pick mode. A row that is gone
        // gives a warning and a reload, and the list also stays open in pick mode.
        if (!guarded([&] { customer = CustomerPick::read(database(), *id); })) {
            return;
        }
        if (!customer) {
            Messages::current().warning(RowChangedElsewhere::kText);
            reload();
            return;
        }
        asker_->takeCustomer(mode, *customer);
        // Of the pick modes, only the points exchange brings the asker to the front after the
        // handover.
        if (mode == CustomerPick::kPointsExchange) {
            askerWindow_->raise();
            askerWindow_->activateWindow();
        }
    }
    // Whether the asker took a customer or was gone, the list leaves pick mode and closes.
    browse();
    close();
}

void Tkehu_list::openOrder() {
    const std::optional<qint64> id = currentId();
    if (!id) {
        return;
    }
    WindowRegistry* windows = WindowRegistry::current();
    // The sales window is looked up as "Txiaoshou". Unlike trackCurrent and topUp, a missing
    // current row returns above with no message.
    auto* order = windows ? windows->window<CustomerOrderOpening>(QStringLiteral("Txiaoshou")) : nullptr;
    if (!order) {
        Messages::current().info(kNotYet);
        return;
    }
    order->openForCustomer(*id);
}

void Tkehu_list::trackCurrent() {
    const std::optional<qint64> id = currentId();
    if (!id) {
        Messages::current().info(CustomerRecords::kNoCustomer);
        return;
    }
    WindowRegistry* windows = WindowRegistry::current();
    auto* tracking = windows ? windows->window<TFkehu_zhuizong>(QStringLiteral("TFkehu_zhuizong")) : nullptr;
    if (!tracking) {
        Messages::current().info(kNotYet);
        return;
    }
    // The tracking dialog comes from the registry and is reused: it is pointed at the customer,
    // then run modally.
    tracking->setCustomer(*id);
    tracking->exec();
}

void Tkehu_list::topUp() {
    const std::optional<qint64> id = currentId();
    if (!id) {
        Messages::current().info(CustomerRecords::kNoCustomer);
        return;
    }
    guarded([&] { TFzhanghu_chongzhi::openForCustomer(database(), storeFolder_, *id, this); });
    // The reload runs even when the guarded step fails, and it keeps the same customer current, so
    // its balance column shows the stored value.
    reload(QStringLiteral("id"), *id);
}

bool Tkehu_list::administratorMay() {
    // The buttons are greyed for other operators; checked again here, where the command runs.
    if (!isAdministrator()) {
        Messages::current().warning(QStringLiteral("只有管理员才能导入或导出客户资料"));
        return false;
    }
    return true;
}

QString Tkehu_list::chooseSheetPath(bool save) {
    // A chooser set by setSheetPathChooser replaces both file dialogs.
    if (choosePath_) {
        return choosePath_(save);
    }
    if (save) {
        return chooseSheetToSave(this, QStringLiteral("导出至excel文件"), CustomerExport::kCaption);
    }
    return QFileDialog::getOpenFileName(this, QStringLiteral("excel文件成批导入"), QDir::homePath(),
                                        CustomerImport::kFileFilter);
}

void Tkehu_list::exportCustomers() {
    if (!administratorMay()) {
        return;
    }
    // openSheet_ is passed as it stands, which is an empty function when no opener was set.
    exportSheetAndOpen([this] { return chooseSheetPath(true); },
                       [this](const std::function<void()>& command) { return guarded(command); },
                       [this](const QString& path) {
                           // The customers as the list shows them now, its search included.
                           Query rows = listQuery();
                           return CustomerExport::write(rows, path);
                       },
                       openSheet_);
}

void Tkehu_list::importCustomers() {
    if (!administratorMay()) {
        return;
    }
    // The notice comes before the file dialog. An empty path ends the import quietly. Otherwise
    // the operator gets one message: every error line, then the summary.
    Messages::current().info(CustomerImport::kNotice);
    const QString path = chooseSheetPath(false);
    if (path.isEmpty()) {
        return;
    }
    const ImportResult r = SheetImportProgress::run(this, database(), path);
    QStringList lines = r.errorLines();
    lines << r.summary();
    Messages::current().info(lines.join(QLatin1Char('\n')));
    // Every customer again, the imported ones among them.
    search_ = CustomerRecords::Search{};
    reload();
}

void Tkehu_list::rebuildTree(bool allRegionsNode) {
    // Both name lists are read in one guarded step. If that step fails, the nodes are still built,
    // either empty or with the regions alone. allRegionsNode gives the region node the caption
    // 全部区域 and leaves out the type node entirely.
    tree_->clear();
    QStringList regions;
    QStringList types;
    guarded([&] {
        regions = Regions::names(database());
        types = CustomerTypes::names(database());
    });
    auto* regionNode = new QTreeWidgetItem(tree_, {allRegionsNode ? kAllRegionsNode : kRegionsNode});
    for (const QString& r : regions) {
        new QTreeWidgetItem(regionNode, {r});
    }
    if (!allRegionsNode) {
        auto* typeNode = new QTreeWidgetItem(tree_, {kTypesNode});
        for (const QString& t : types) {
            new QTreeWidgetItem(typeNode, {t});
        }
    }
    tree_->expandAll();
}

// A click on a top-level node keeps only the area code and the id order, so it lists every
// customer. A child of the type node filters by type, and any other child filters by region.
void Tkehu_list::treeClicked(QTreeWidgetItem* item) {
    if (!item) {
        return;
    }
    CustomerRecords::Search s;
    s.areaCode = areaCode_;
    s.orderById = true;
    if (QTreeWidgetItem* parent = item->parent()) {
        if (parent->text(0) == kTypesNode) {
            s.type = item->text(0);
        } else {
            s.region = item->text(0);
        }
    }
    search_ = s;
    reload();
}

void Tkehu_list::addRegion() {
    TFqvyu_add dialog(database(), this);
    dialog.exec();
    // The tree is rebuilt whether or not the dialog added a region, and it is built in the
    // all-regions form, without the type node.
    rebuildTree(true);
}

void Tkehu_list::deleteRegion() {
    QTreeWidgetItem* item = tree_->currentItem();
    // Top-level nodes and an empty selection are ignored.
    if (!item || !item->parent()) {
        return;
    }
    const QString region = item->text(0);
    if (guarded([&] {
            Query q(database(), QStringLiteral("delete from 区域 where 区域=:区域"));
            q.bindText(QStringLiteral("区域"), region);
            q.exec();
        })) {
        // The item leaves the tree only when the guarded delete went through. The region combo
        // keeps its entry until the next show refills it.
        delete item;
    }
}

}  // namespace lanze
