/*
 * Builds the item list window: a search bar whose boxes become an ItemSearch, a grid filled by
 * MenuItems::search, and buttons for the shared item editor, the pinyin fill and spreadsheet
 * export and import. search_ is the shared state. listQuery reads it on each reload, search()
 * replaces it only when the boxes pass checkSearch, and everyItem resets it when the window shows,
 * after an arrow move and after an import. Spreadsheet paths and opening go through replaceable
 * functions before falling back to dialogs.
 */
#include "catalogue/ui/Tcaidan_guanli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "catalogue/Categories.h"
#include "catalogue/ItemSheets.h"
#include "catalogue/ui/Tmenu_add.h"
#include "core/Messages.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ImportProgress.h"
#include "core/ui/SheetExportFlow.h"

namespace lanze {

Tcaidan_guanli::Tcaidan_guanli(Database& db, Tmenu_add* editor, QWidget* parent)
    : RecordListWindow(MenuItems::rows(db), parent), editor_(editor ? editor : new Tmenu_add(db, this)) {
    setObjectName(QStringLiteral("Tcaidan_guanli"));
    setWindowTitle(QStringLiteral("服务项目管理"));
    resize(860, 560);

    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("种类"));
    category_->setMinimumWidth(110);
    byText_ = new QCheckBox(QStringLiteral("拼音、编号或者名称"), this);
    byText_->setObjectName(byText_->text());
    byText_->setChecked(true);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("查询内容"));
    byStock_ = new QCheckBox(QStringLiteral("数量"), this);
    byStock_->setObjectName(byStock_->text());
    comparison_ = new QComboBox(this);
    comparison_->setObjectName(QStringLiteral("比较"));
    comparison_->addItems({QStringLiteral("<"), QStringLiteral(">")});
    stockLimit_ = new QLineEdit(QStringLiteral("10"), this);
    stockLimit_->setObjectName(QStringLiteral("库存数量"));
    stockLimit_->setMaximumWidth(70);
    auto* find = new QPushButton(QStringLiteral("查询"), this);
    find->setObjectName(find->text());
    find->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("服务项目总类"), this));
    bar->addWidget(category_);
    bar->addWidget(byText_);
    bar->addWidget(text_, 1);
    bar->addWidget(byStock_);
    bar->addWidget(comparison_);
    bar->addWidget(stockLimit_);
    bar->addWidget(find);
    top()->addLayout(bar);
    connect(find, &QPushButton::clicked, this, &Tcaidan_guanli::search);
    // The list follows the search box as it is typed.
    connect(text_, &QLineEdit::textChanged, this, &Tcaidan_guanli::search);
    connect(text_, &QLineEdit::returnPressed, this, &Tcaidan_guanli::search);
    connect(stockLimit_, &QLineEdit::returnPressed, this, &Tcaidan_guanli::search);

    grid()->setColumns({
        GridColumn(TableRows::kIdentityField, QString()).hidden(),
        GridColumn(QStringLiteral("食物总类"), QStringLiteral("服务项目总类"), CellKind::Text, 100)
            .withFooter(ColumnFooter::count(QStringLiteral("共：#"))),
        GridColumn(QStringLiteral("编号"), QStringLiteral("编号"), CellKind::Text, 70),
        GridColumn(QStringLiteral("名称"), QStringLiteral("名称"), CellKind::Text, 180),
        GridColumn(QStringLiteral("拼音"), QStringLiteral("拼音"), CellKind::Text, 90),
        GridColumn(QStringLiteral("单价"), QStringLiteral("单价"), CellKind::Money, 70),
        GridColumn(QStringLiteral("当前库存"), QStringLiteral("当前库存"), CellKind::Money, 70),
        GridColumn(QStringLiteral("业务员提成"), QStringLiteral("配送提成"), CellKind::Money, 70),
        GridColumn(QStringLiteral("排序编号"), QStringLiteral("排序编号"), CellKind::Integer, 70),
        GridColumn(QStringLiteral("id"), QString()).hidden(),
    });
    grid()->setFooterVisible(true);
    connect(grid()->view(), &QTableView::doubleClicked, this, [this] { changeItem(); });

    addButton(QStringLiteral("新增"), [this] { newItem(); });
    addButton(QStringLiteral("修改"), [this] { changeItem(); });
    addButton(QStringLiteral("删除"), [this] { removeCurrent(MenuItems::kConfirmDelete); });
    addButton(QStringLiteral("自动补充拼音"), [this] { fillPinyin(); });
    addButton(QStringLiteral("将项目导出到excel"), [this] { exportItems(); });
    addButton(QStringLiteral("从EXCEL导入项目"), [this] { importItems(); });
    addButton(QStringLiteral("关闭"), [this] { reject(); });
    addMoveButtons(QStringLiteral("id"));
    // The text box starts ticked, yet the first listing ignores it, because search_ only takes the
    // boxes when search() runs.
    search_.byText = false;
}

void Tcaidan_guanli::showEvent(QShowEvent* event) {
    {
        // The blocker keeps the clear and the refill from emitting the combo box's change signals.
        const QSignalBlocker still(category_);
        category_->clear();
        // The empty first entry stands for every category.
        category_->addItem(QString());
        // The categories in the table's own order, as the editor offers them.
        guarded([this] { category_->addItems(Categories::names(database())); });
    }
    {
        // The window opens on every item: what was typed last time goes.
        const QSignalBlocker still(text_);
        // The signals are blocked because textChanged would otherwise run search() and copy the
        // boxes into search_, overriding the reset below.
        text_->clear();
    }
    // The reset comes before the base class handles the show, so any listing made from there reads
    // the reset search_.
    everyItem();
    RecordListWindow::showEvent(event);
}

Query Tcaidan_guanli::listQuery() {
    return MenuItems::search(database(), search_);
}

void Tcaidan_guanli::everyItem() {
    search_ = ItemSearch();
    search_.byText = false;
}

void Tcaidan_guanli::rowMovedByArrow() {
    // After an arrow moves a row the search stops narrowing the list, so the next listing shows
    // every item.
    everyItem();
}

void Tcaidan_guanli::search() {
    ItemSearch s;
    s.category = category_->currentText();
    s.byText = byText_->isChecked();
    s.text = text_->text();
    s.byStock = byStock_->isChecked();
    s.comparison = comparison_->currentText();
    s.stockLimit = stockLimit_->text();
    // A stock limit that is not a number is refused. The warning is shown, focus moves to its box,
    // and the previous search_ stays with no reload.
    if (const QString refusal = MenuItems::checkSearch(s); !refusal.isEmpty()) {
        Messages::current().warning(refusal);
        stockLimit_->setFocus();
        return;
    }
    search_ = s;
    reload();
}

void Tcaidan_guanli::newItem() {
    openEditor(*editor_, RowEdit::inserting(), QStringLiteral("名称"));
}

void Tcaidan_guanli::changeItem() {
    if (std::optional<RowEdit> edit = editCurrent()) {
        openEditor(*editor_, std::move(*edit), QStringLiteral("名称"));
    }
}

void Tcaidan_guanli::fillPinyin() {
    if (!hasCurrentRow()) {
        return;
    }
    // The current id is kept so that the same item is selected again after the reload.
    const QVariant id = currentRecord().value(QStringLiteral("id"));
    // Only the items of the current search_ are filled, not what the boxes hold now, and the
    // notice appears only when guarded reports success.
    if (guarded([this] { MenuItems::fillPinyin(database(), search_); })) {
        reload(QStringLiteral("id"), id);
        Messages::current().info(MenuItems::kPinyinDone);
    }
}

QString Tcaidan_guanli::chooseSheetPath(bool save) {
    // A chooser set through setSheetPathChooser takes priority over both dialogs.
    if (choosePath_) {
        return choosePath_(save);
    }
    if (save) {
        return chooseSheetToSave(this, QStringLiteral("将项目导出到excel"), ItemExport::kCaption);
    }
    return QFileDialog::getOpenFileName(this, QStringLiteral("从EXCEL导入项目"), QDir::homePath(),
                                        QStringLiteral("电子表格 (*.xlsx *.xls *.csv);;所有文件 (*)"));
}

void Tcaidan_guanli::exportItems() {
    exportSheetAndOpen([this] { return chooseSheetPath(true); },
                       [this](const std::function<void()>& command) { return guarded(command); },
                       [this](const QString& path) {
                           // The items as the list shows them now, its search included.
                           Query rows = listQuery();
                           return ItemExport::write(rows, path);
                       },
                       openSheet_);
}

void Tcaidan_guanli::importItems() {
    // Both notices appear before the file is chosen, even if the choice is then cancelled.
    Messages::current().info(ItemImport::kColumnsNotice);
    Messages::current().info(ItemImport::kSecondNotice);
    const QString path = chooseSheetPath(false);
    if (path.isEmpty()) {
        return;
    }
    ItemImportResult r;
    // r is filled by reference inside the progress run, and its summary is shown once the run
    // returns.
    ImportProgress::run(this, ItemImport::kProgressLabel, [&](const ImportProgress::Step& step) {
        r = ItemImport::fromFile(database(), path, step);
    });
    Messages::current().info(r.summary());
    // Every item again, the imported ones among them.
    everyItem();
    reload();
}

}  // namespace lanze
