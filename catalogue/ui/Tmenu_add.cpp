#include "catalogue/ui/Tmenu_add.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogue/Categories.h"
#include "catalogue/MenuItems.h"
#include "core/Messages.h"
#include "core/db/Database.h"
#include "core/text/PinyinInitials.h"
#include "core/ui/DataGrid.h"
#include "core/ui/EnterMovesFocus.h"
#include "core/ui/Guarded.h"
#include "core/ui/NumberText.h"

namespace lanze {

namespace {

enum ChosenColumn { kGood, kUsage, kUnit };

QString usageText(double usage) {
    return QString::number(usage, 'g', 15);
}

}  // namespace

Tmenu_add::Tmenu_add(Database& db, QWidget* parent) : RecordEditor(parent), db_(db) {
    setObjectName(QStringLiteral("Tmenu_add"));
    setWindowTitle(QStringLiteral("服务项目添加"));
    auto box = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("种类"));
    category_->setEditable(true);
    code_ = box(QStringLiteral("编号"));
    name_ = box(QStringLiteral("名称"));
    price_ = box(QStringLiteral("单价"));
    remark_ = new QPlainTextEdit(this);
    remark_->setObjectName(QStringLiteral("备注"));
    remark_->setTabChangesFocus(true);
    commission_ = box(QStringLiteral("配送提成"));
    pinyin_ = box(QStringLiteral("拼音简写"));
    pinyin_->setMaxLength(20);
    // Flavours are kept with the item but not offered in this build.
    flavour_ = new QComboBox(this);
    flavour_->setObjectName(QStringLiteral("风味"));
    flavour_->setEditable(true);
    flavour_->hide();

    auto* basic = new QWidget;
    auto* form = new QGridLayout(basic);
    const QList<std::pair<QString, QWidget*>> fields = {
        {QStringLiteral("种类"), category_},       {QStringLiteral("编号"), code_},
        {QStringLiteral("名称"), name_},           {QStringLiteral("单价"), price_},
        {QStringLiteral("配送提成"), commission_}, {QStringLiteral("拼音简写"), pinyin_}};
    for (int i = 0; i < fields.size(); ++i) {
        form->addWidget(new QLabel(fields[i].first, basic), i, 0);
        form->addWidget(fields[i].second, i, 1);
    }
    form->addWidget(new QLabel(QStringLiteral("备注"), basic), int(fields.size()), 0, Qt::AlignTop);
    form->addWidget(remark_, int(fields.size()), 1);
    form->setColumnStretch(1, 1);

    // The ingredients: the purchase goods on the left, the item's ingredients on the right.
    auto* parts = new QWidget;
    auto* partsLayout = new QGridLayout(parts);
    goods_ = new DataGrid(parts);
    goods_->setObjectName(QStringLiteral("可选配料"));
    goods_->setFooterVisible(false);
    goods_->setColumns({GridColumn(QStringLiteral("名称"), QStringLiteral("可选配料"), CellKind::Text, 150),
                        GridColumn(QStringLiteral("单位"), QStringLiteral("单位"), CellKind::Text, 50)});
    chosen_ = new QTableWidget(0, 3, parts);
    chosen_->setObjectName(QStringLiteral("已选配料"));
    chosen_->setHorizontalHeaderLabels(
        {QStringLiteral("配料名称"), QStringLiteral("使用量"), QStringLiteral("单位")});
    chosen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    chosen_->setSelectionBehavior(QAbstractItemView::SelectRows);
    chosen_->setSelectionMode(QAbstractItemView::SingleSelection);
    chosen_->verticalHeader()->hide();
    chosen_->horizontalHeader()->setStretchLastSection(true);
    chosen_->setColumnWidth(kGood, 130);
    chosen_->setColumnWidth(kUsage, 70);
    partsLayout->addWidget(new QLabel(QStringLiteral("可选配料"), parts), 0, 0);
    partsLayout->addWidget(new QLabel(QStringLiteral("已选配料"), parts), 0, 1);
    partsLayout->addWidget(goods_, 1, 0);
    partsLayout->addWidget(chosen_, 1, 1);
    auto* usageRow = new QHBoxLayout;
    usageRow->addWidget(new QLabel(QStringLiteral("每份使用量"), parts));
    usage_ = box(QStringLiteral("使用量"));
    usageRow->addWidget(usage_, 1);
    unit_ = new QLabel(parts);
    unit_->setObjectName(QStringLiteral("单位"));
    unit_->setMinimumWidth(50);
    usageRow->addWidget(unit_);
    for (const auto& [caption, action] :
         {std::pair{QStringLiteral("添加配料"), &Tmenu_add::addIngredient},
          std::pair{QStringLiteral("修改使用量"), &Tmenu_add::changeIngredient},
          std::pair{QStringLiteral("删除配料"), &Tmenu_add::removeIngredient}}) {
        auto* b = new QPushButton(caption, parts);
        b->setObjectName(caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        usageRow->addWidget(b);
    }
    partsLayout->addLayout(usageRow, 2, 0, 1, 2);
    connect(goods_, &DataGrid::currentRowChanged, this, &Tmenu_add::goodChosen);
    connect(goods_->view(), &QTableView::doubleClicked, this, [this] {
        goodChosen();
        usage_->setFocus();
        usage_->selectAll();
    });
    connect(chosen_, &QTableWidget::currentCellChanged, this, &Tmenu_add::ingredientChosen);
    connect(chosen_, &QTableWidget::cellDoubleClicked, this, &Tmenu_add::removeIngredient);
    connect(usage_, &QLineEdit::returnPressed, this, [this] {
        if (chosen_->currentRow() >= 0 && chosen_->item(chosen_->currentRow(), kGood)->text() ==
                                              goods_->currentRecord().text(QStringLiteral("名称"))) {
            changeIngredient();
        } else {
            addIngredient();
        }
    });

    pages_ = new QTabWidget(this);
    pages_->addTab(basic, QStringLiteral("服务项目基本信息"));
    pages_->addTab(parts, QStringLiteral("服务项目配料信息"));
    connect(pages_, &QTabWidget::currentChanged, this, &Tmenu_add::pageChosen);

    saveClose_ = new QPushButton(QStringLiteral("保存并关闭"), this);
    saveContinue_ = new QPushButton(QStringLiteral("保存并继续"), this);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {saveClose_, saveContinue_, cancel_}) {
        b->setObjectName(b->text());
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(saveClose_, &QPushButton::clicked, this, &Tmenu_add::confirm);
    connect(saveContinue_, &QPushButton::clicked, this, &Tmenu_add::saveAndContinue);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // The initials follow the name as it is typed; a pinyin typed by hand stays until the name changes.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& name) { pinyin_->setText(pinyinKey(name)); });
    enterMovesFocus(category_, code_);
    enterMovesFocus(code_, name_);
    enterMovesFocus(name_, price_);
    enterMovesFocus(price_, commission_);
    enterMovesFocus(commission_, pinyin_);
    enterMovesFocus(pinyin_, remark_);
    resize(620, 420);
}

void Tmenu_add::load(const RowValues& values) {
    {
        const QSignalBlocker still(pages_);
        pages_->setCurrentIndex(0);
    }
    category_->clear();
    flavour_->clear();
    guarded([&] {
        category_->addItems(Categories::names(db_));
        Query q(db_, QStringLiteral("select 风味 from 风味"));
        q.exec();
        while (q.next()) {
            flavour_->addItem(q.text(QStringLiteral("风味")));
        }
    });
    category_->setEditText(values.text(QStringLiteral("食物总类")));
    flavour_->setEditText(values.text(QStringLiteral("风味")));
    code_->setText(values.text(QStringLiteral("编号")));
    name_->setText(values.text(QStringLiteral("名称")));
    price_->setText(NumberText::money(values, QStringLiteral("单价")));
    remark_->setPlainText(values.text(QStringLiteral("备注")));
    commission_->setText(NumberText::money(values, QStringLiteral("业务员提成")));
    pinyin_->setText(values.text(QStringLiteral("拼音")));
    ingredients_.reset();
    chosen_->setRowCount(0);
    usage_->clear();
    unit_->clear();
    // A row started by "保存并继续" has its category already: the code comes next.
    if (values.text(QStringLiteral("食物总类")).isEmpty()) {
        category_->setFocus();
    } else {
        code_->setFocus();
    }
}

QString Tmenu_add::collect(RowValues& values) {
    ItemForm form;
    form.category = category_->currentText();
    form.code = code_->text();
    form.name = name_->text();
    form.price = price_->text();
    form.remark = remark_->toPlainText();
    form.commission = commission_->text();
    form.pinyin = pinyin_->text();
    form.flavour = flavour_->currentText();
    return MenuItems::fill(values, form, row() && row()->isInsert());
}

void Tmenu_add::write(TableRows& rows, const RowEdit& edit) {
    MenuItems::save(rows.database(), edit, ingredients_);
}

void Tmenu_add::saveAndContinue() {
    continuing_ = true;
    confirm();
    continuing_ = false;
}

std::optional<RowEdit> Tmenu_add::nextRow(const RowEdit& written) {
    if (!continuing_) {
        return std::nullopt;
    }
    RowValues next;
    next.setText(QStringLiteral("食物总类"), written.values().text(QStringLiteral("食物总类")));
    return RowEdit::inserting(next);
}

void Tmenu_add::pageChosen(int page) {
    if (page != 1) {
        return;
    }
    listGoods();
    readIngredients();
    showIngredients();
}

void Tmenu_add::listGoods() {
    guarded([&] {
        goods_->setQuery(Query(db_, QStringLiteral("select 名称,单位 from 采购商品管理 order by ") +
                                        db_.dialect().displayOrder(QStringLiteral("名称"))));
    });
}

void Tmenu_add::readIngredients() {
    if (ingredients_ || !row()) {
        return;
    }
    // A new item has none yet; an item being changed has those held under its name as read.
    if (row()->isInsert()) {
        ingredients_ = QList<Ingredient>();
        return;
    }
    const QString name = row()->values().text(QStringLiteral("名称"));
    guarded([&] { ingredients_ = Ingredients::of(db_, name); });
}

QList<Ingredient> Tmenu_add::ingredients() const {
    return ingredients_.value_or(QList<Ingredient>());
}

void Tmenu_add::showIngredients() {
    const int keep = chosen_->currentRow();
    const QList<Ingredient> list = ingredients();
    chosen_->setRowCount(int(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        chosen_->setItem(r, kGood, new QTableWidgetItem(list[r].good));
        chosen_->setItem(r, kUsage, new QTableWidgetItem(usageText(list[r].usage)));
        chosen_->setItem(r, kUnit, new QTableWidgetItem(list[r].unit));
    }
    if (!list.isEmpty()) {
        chosen_->setCurrentCell(qBound(0, keep, int(list.size()) - 1), kGood);
    }
}

void Tmenu_add::goodChosen() {
    unit_->setText(goods_->currentRow() >= 0 ? goods_->currentRecord().text(QStringLiteral("单位"))
                                             : QString());
}

void Tmenu_add::ingredientChosen() {
    const int r = chosen_->currentRow();
    if (r < 0 || r >= ingredients().size()) {
        return;
    }
    usage_->setText(usageText(ingredients()[r].usage));
    unit_->setText(ingredients()[r].unit);
}

void Tmenu_add::addIngredient() {
    readIngredients();
    if (!ingredients_ || goods_->currentRow() < 0) {
        return;
    }
    const GridRecord good = goods_->currentRecord();
    const QString name = good.text(QStringLiteral("名称"));
    for (const Ingredient& i : *ingredients_) {
        if (i.good == name) {
            Messages::current().warning(Ingredients::kAlreadyChosen);
            return;
        }
    }
    const std::optional<double> usage = Ingredients::parseUsage(usage_->text());
    if (!usage) {
        Messages::current().warning(Ingredients::kUsageRefused);
        usage_->setFocus();
        return;
    }
    ingredients_->append({name, *usage, good.text(QStringLiteral("单位"))});
    showIngredients();
    chosen_->setCurrentCell(int(ingredients_->size()) - 1, kGood);
}

void Tmenu_add::changeIngredient() {
    const int r = chosen_->currentRow();
    if (!ingredients_ || r < 0 || r >= ingredients_->size()) {
        return;
    }
    const std::optional<double> usage = Ingredients::parseUsage(usage_->text());
    if (!usage) {
        Messages::current().warning(Ingredients::kUsageRefused);
        usage_->setFocus();
        return;
    }
    (*ingredients_)[r].usage = *usage;
    showIngredients();
}

void Tmenu_add::removeIngredient() {
    const int r = chosen_->currentRow();
    if (!ingredients_ || r < 0 || r >= ingredients_->size()) {
        return;
    }
    ingredients_->removeAt(r);
    showIngredients();
}

}  // namespace lanze
