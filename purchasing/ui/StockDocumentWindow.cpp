/*
 * Runs one stock document window in two tabs, and the StockWindowKind given at construction picks
 * its captions, fields and save path. The compose tab keeps the lines being written in lines_,
 * redraws its table from them after every change, and passes a StockDocument built from the header
 * boxes to StockDocuments to be saved. The query tab fills list_ through StockQueries with
 * documents, lines or per-name totals, shows the current document's lines below in Documents mode,
 * and deletes or prints from the current row. start() resets both tabs on each show that is not
 * spontaneous, and most database calls are wrapped in guarded.
 */
#include "purchasing/ui/StockDocumentWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/db/DbError.h"
#include "core/report/print/TemplateReport.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "purchasing/DocumentNumbers.h"

namespace lanze {

namespace {
// Indexes of the compose table's four columns, in the order the headers are set in
// buildComposePage, so 0 is the name and 3 the amount.
enum Column { NameColumn, CostColumn, QuantityColumn, AmountColumn };

// The caption doubles as the object name, so two buttons with the same caption get the same name
// unless one is renamed afterwards, as the query page's exit button is.
QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    return b;
}

// Every date box starts at today's date and shows it as yyyy-MM-dd with a calendar popup.
QDateEdit* dateBox(const QString& name, QWidget* parent) {
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QLineEdit* box(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// Up to 12 significant digits with no trailing zeros, so 3 shows as "3" and 2.5 as "2.5" rather
// than "2.500000".
QString quantityText(double q) {
    return QString::number(q, 'g', 12);
}
}  // namespace

StockDocumentWindow::StockDocumentWindow(Database& db, StockWindowKind kind, QString templateFolder,
                                         QWidget* parent)
    : QDialog(parent), db_(db), kind_(kind), templateFolder_(std::move(templateFolder)) {
    // Each kind sets its own object name and window title. Nothing else in this switch changes how
    // the window behaves.
    switch (kind_) {
        case StockWindowKind::Receipt:
            setObjectName(QStringLiteral("TFcaigou_jinhuo"));
            setWindowTitle(QStringLiteral("配料进货"));
            break;
        case StockWindowKind::FinishedIn:
            setObjectName(QStringLiteral("TFchengpin_ruku"));
            setWindowTitle(QStringLiteral("采购进货"));
            break;
        case StockWindowKind::FinishedOut:
            setObjectName(QStringLiteral("TFcaigou_tuihuo"));
            setWindowTitle(QStringLiteral("成品出库"));
            break;
    }
    resize(860, 600);
    tabs_ = new QTabWidget(this);
    // The compose page is built first, so it is tab 0, and the query page is tab 1. The
    // currentChanged handler and start() rely on those indexes.
    tabs_->addTab(buildComposePage(), kind_ == StockWindowKind::Receipt ? QStringLiteral("填写采购单")
                                      : kind_ == StockWindowKind::FinishedIn ? QStringLiteral("成品入库")
                                                                             : QStringLiteral("成品出库"));
    tabs_->addTab(buildQueryPage(), kind_ == StockWindowKind::Receipt ? QStringLiteral("采购单查询")
                                                                      : QStringLiteral("单据查询"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    // Every time the query tab comes up, its name filter is reloaded and the list searched again,
    // so names and documents added since the last visit appear. Only FinishedIn puts 全部 at the
    // top; Receipt narrows through the byName_ check box instead, and FinishedOut has no filter
    // box.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) {
            guarded([this] {
                const QStringList names = StockQueries::names(db_, kind_);
                if (filterName_) {
                    filterName_->clear();
                    if (kind_ == StockWindowKind::FinishedIn) {
                        filterName_->addItem(StockQueries::kAll);
                    }
                    filterName_->addItems(names);
                }
            });
            // The search runs even when loading the names failed, because it sits outside the
            // guarded block.
            search();
        }
    });
}

QString StockDocumentWindow::prefix() const {
    // Only finished-goods out documents take the kOut prefix. Receipts and finished-goods in
    // documents both number with kIn.
    return kind_ == StockWindowKind::FinishedOut ? DocumentNumbers::kOut : DocumentNumbers::kIn;
}

QString StockDocumentWindow::dueCaption() const {
    // Taking goods out is money owed to us (receivable), so its captions differ from the two kinds
    // that bring goods in (payable). These captions also head the query page's Documents columns.
    return kind_ == StockWindowKind::FinishedOut ? QStringLiteral("应收帐款") : QStringLiteral("应付货款");
}

QString StockDocumentWindow::paidCaption() const {
    return kind_ == StockWindowKind::FinishedOut ? QStringLiteral("实收帐款") : QStringLiteral("实付货款");
}

QWidget* StockDocumentWindow::buildComposePage() {
    auto* page = new QWidget(this);
    number_ = box(QStringLiteral("货单编号"), page);
    // Only the receipt window lets the user type a document number; the finished-goods windows
    // show the generated one read-only.
    number_->setReadOnly(kind_ != StockWindowKind::Receipt);
    date_ = dateBox(QStringLiteral("填表日期"), page);
    employee_ = new QComboBox(page);
    employee_->setObjectName(QStringLiteral("经手员工"));
    remark_ = box(QStringLiteral("货单备注"), page);
    category_ = new QComboBox(page);
    category_->setObjectName(QStringLiteral("类别"));
    name_ = new QComboBox(page);
    name_->setObjectName(QStringLiteral("名称"));
    name_->setMinimumWidth(160);
    auto* renumberButton = button(QStringLiteral("重编"), page);
    auto* add = button(QStringLiteral("添加产品"), page);
    auto* remove = button(QStringLiteral("删除产品"), page);

    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("货单编号"), page), 0, 0);
    header->addWidget(number_, 0, 1);
    header->addWidget(renumberButton, 0, 2);
    header->addWidget(new QLabel(QStringLiteral("填表日期"), page), 0, 3);
    header->addWidget(date_, 0, 4);
    header->addWidget(new QLabel(QStringLiteral("经手员工"), page), 1, 0);
    header->addWidget(employee_, 1, 1);
    int row = 1;
    // The supplier box exists only for receipts. Elsewhere supplier_ stays null and save() stores
    // an empty supplier.
    if (kind_ == StockWindowKind::Receipt) {
        supplier_ = box(QStringLiteral("供货商信息"), page);
        header->addWidget(new QLabel(QStringLiteral("供货商信息"), page), 1, 3);
        header->addWidget(supplier_, 1, 4);
    }
    // The remark always goes on grid row 2, spanning four columns, whether or not row 1 holds the
    // supplier.
    ++row;
    header->addWidget(new QLabel(QStringLiteral("货单备注"), page), row, 0);
    header->addWidget(remark_, row, 1, 1, 4);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(4, 1);

    auto* picking = new QHBoxLayout;
    picking->addWidget(new QLabel(
        kind_ == StockWindowKind::Receipt ? QStringLiteral("商品类别") : QStringLiteral("菜品类别"), page));
    picking->addWidget(category_);
    picking->addWidget(new QLabel(
        kind_ == StockWindowKind::Receipt ? QStringLiteral("商品名称") : QStringLiteral("菜品名称"), page));
    picking->addWidget(name_);
    picking->addWidget(add);
    picking->addWidget(remove);
    picking->addStretch();

    table_ = new QTableWidget(0, 4, page);
    table_->setObjectName(QStringLiteral("明细"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("名称"), QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("金额")});
    table_->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);

    // The due and paid boxes stay editable. showLines overwrites both with the line total each
    // time the lines change, so a typed value lasts only until the next line edit.
    due_ = box(dueCaption(), page);
    paid_ = box(paidCaption(), page);
    auto* saveButton = button(QStringLiteral("保存"), page);
    auto* exit = button(QStringLiteral("退出"), page);
    auto* footer = new QHBoxLayout;
    footer->addWidget(new QLabel(dueCaption(), page));
    footer->addWidget(due_);
    footer->addWidget(new QLabel(paidCaption(), page));
    footer->addWidget(paid_);
    footer->addStretch();
    footer->addWidget(saveButton);
    footer->addWidget(exit);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(header);
    layout->addLayout(picking);
    layout->addWidget(table_, 1);
    layout->addLayout(footer);

    connect(renumberButton, &QPushButton::clicked, this, &StockDocumentWindow::renumber);
    connect(category_, &QComboBox::currentTextChanged, this, &StockDocumentWindow::fillNames);
    connect(add, &QPushButton::clicked, this, &StockDocumentWindow::addLine);
    connect(remove, &QPushButton::clicked, this, &StockDocumentWindow::removeLine);
    // cellChanged also fires when showLines replaces items, and lineEdited ignores those through
    // showing_.
    connect(table_, &QTableWidget::cellChanged, this, &StockDocumentWindow::lineEdited);
    connect(saveButton, &QPushButton::clicked, this, &StockDocumentWindow::save);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* StockDocumentWindow::buildQueryPage() {
    auto* page = new QWidget(this);
    from_ = dateBox(QStringLiteral("开始日期"), page);
    to_ = dateBox(QStringLiteral("结束日期"), page);
    documentsMode_ = new QRadioButton(QStringLiteral("单据表"), page);
    documentsMode_->setObjectName(QStringLiteral("单据表"));
    documentsMode_->setChecked(true);
    linesMode_ = new QRadioButton(QStringLiteral("明细表"), page);
    linesMode_->setObjectName(QStringLiteral("明细表"));
    auto* conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("日期"), page));
    conditions->addWidget(from_);
    conditions->addWidget(new QLabel(QStringLiteral("至"), page));
    conditions->addWidget(to_);
    conditions->addWidget(documentsMode_);
    conditions->addWidget(linesMode_);
    // Only the receipt window gets the summary mode and the name check box. In the other windows
    // summaryMode_ and byName_ stay null.
    if (kind_ == StockWindowKind::Receipt) {
        summaryMode_ = new QRadioButton(QStringLiteral("汇总表"), page);
        summaryMode_->setObjectName(QStringLiteral("汇总表"));
        conditions->addWidget(summaryMode_);
        byName_ = new QCheckBox(QStringLiteral("商品名称"), page);
        byName_->setObjectName(QStringLiteral("商品名称"));
        conditions->addWidget(byName_);
    }
    // The name filter box exists for Receipt and FinishedIn. For FinishedOut filterName_ stays
    // null and filterName() returns empty.
    if (kind_ != StockWindowKind::FinishedOut) {
        filterName_ = new QComboBox(page);
        filterName_->setObjectName(QStringLiteral("过滤名称"));
        filterName_->setMinimumWidth(120);
        conditions->addWidget(filterName_);
    }
    conditions->addStretch();
    auto* searchButton = button(QStringLiteral("查询"), page);
    delete_ = button(QStringLiteral("删除"), page);
    print_ = button(QStringLiteral("打印"), page);
    auto* exit = button(QStringLiteral("退出"), page);
    // Renamed so it does not share the name 退出 with the compose page's exit button.
    exit->setObjectName(QStringLiteral("查询退出"));
    conditions->addWidget(searchButton);
    conditions->addWidget(delete_);
    conditions->addWidget(print_);
    conditions->addWidget(exit);

    list_ = new DataGrid(page);
    list_->setObjectName(QStringLiteral("单据信息"));
    // The lower grid always has the same line columns; setQueryMode only shows it in Documents
    // mode.
    documentLines_ = new DataGrid(page);
    documentLines_->setObjectName(QStringLiteral("货单信息"));
    documentLines_->setColumns({
        GridColumn(QStringLiteral("货单编号"), QStringLiteral("货单编号"), CellKind::Text, 120),
        GridColumn(QStringLiteral("项目名称"), QStringLiteral("项目名称"), CellKind::Text, 150),
        GridColumn(QStringLiteral("单位成本"), QStringLiteral("单位成本"), CellKind::Money, 80),
        GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Number, 70),
        GridColumn(QStringLiteral("金额"), QStringLiteral("金额"), CellKind::Money, 90)
            .withFooter(ColumnFooter::sum()),
        GridColumn(QStringLiteral("填表日期"), QStringLiteral("填表日期"), CellKind::Date, 90),
    });
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(conditions);
    layout->addWidget(list_, 3);
    layout->addWidget(documentLines_, 2);

    // summaryMode_ may be null, hence the skip. Only the button turning on switches the mode, so
    // the toggled(false) sent by the button turning off does nothing.
    for (QRadioButton* r : {documentsMode_, linesMode_, summaryMode_}) {
        if (!r) {
            continue;
        }
        connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
            if (on) {
                setQueryMode(r == documentsMode_ ? QueryMode::Documents
                             : r == linesMode_   ? QueryMode::Lines
                                                 : QueryMode::Summary);
            }
        });
    }
    connect(searchButton, &QPushButton::clicked, this, &StockDocumentWindow::search);
    connect(delete_, &QPushButton::clicked, this, &StockDocumentWindow::removeSelected);
    connect(print_, &QPushButton::clicked, this, &StockDocumentWindow::print);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &DataGrid::currentRowChanged, this, &StockDocumentWindow::showDocumentLines);
    // Runs before the window is shown, so isVisible() is false and setQueryMode sets the columns
    // without searching.
    setQueryMode(QueryMode::Documents);
    return page;
}

void StockDocumentWindow::showEvent(QShowEvent* event) {
    // A window brought back from the task bar keeps the document being filled in.
    if (!event->spontaneous()) {
        // start() discards any lines not yet saved, and resets the dates and the mode on each show
        // that the program asks for.
        start();
    }
    QDialog::showEvent(event);
}

void StockDocumentWindow::start() {
    // Moving to tab 0 first means that re-checking documentsMode_ below triggers setQueryMode
    // while the query tab is not current, so no search runs.
    tabs_->setCurrentIndex(0);
    date_->setDate(QDate::currentDate());
    from_->setDate(QDate::currentDate());
    to_->setDate(QDate::currentDate());
    documentsMode_->setChecked(true);
    lines_.clear();
    showLines();
    renumber();
    guarded([this] {
        // Clearing and refilling the categories changes the current text, which already runs
        // fillNames through the signal.
        category_->clear();
        category_->addItems(StockQueries::categories(db_, kind_));
        employee_->clear();
        employee_->addItems(StockQueries::employees(db_));
        // With a non-editable combo this selects the signed-in operator only if that name is
        // listed; otherwise the current employee stays as it was.
        employee_->setCurrentText(signInState().operatorName);
    });
    // Called again so that the names follow the category that ends up current, and are cleared
    // when no categories were loaded or loading them failed.
    fillNames();
}

void StockDocumentWindow::renumber() {
    // The number is today's, whatever day the document is dated.
    guarded([this] { number_->setText(DocumentNumbers::next(db_, prefix(), QDate::currentDate())); });
}

void StockDocumentWindow::fillNames() {
    name_->clear();
    if (category_->currentText().isEmpty()) {
        return;
    }
    // Names are read for the current text only. An empty category leaves the name list empty
    // without touching the database.
    guarded([this] { name_->addItems(StockQueries::namesOf(db_, kind_, category_->currentText())); });
}

void StockDocumentWindow::addLine() {
    // The same name may be added more than once; each click appends its own line.
    const QString name = name_->currentText().trimmed();
    if (name.isEmpty()) {
        return;
    }
    // A new line starts at quantity 1 with a zero cost, so its amount is zero until a cost is
    // typed.
    StockLine line{name, Money(), 1, Money()};
    // Taking out starts at what the item stands in the books at.
    if (kind_ == StockWindowKind::FinishedOut &&
        !guarded([&] { line.unitCost = StockBooking::level(db_, StockTable::MenuItems, name).unitCost; })) {
        // If reading the booked cost fails, no line is added.
        return;
    }
    // For FinishedOut with an item booked at 12.50, the line starts at 12.50 × 1, and its amount
    // comes from amountOf.
    line.amount = StockDocuments::amountOf(line.unitCost, line.quantity);
    lines_.append(line);
    showLines();
    // The cursor moves to the new row's cost cell, ready for the price to be typed.
    table_->setCurrentCell(int(lines_.size()) - 1, CostColumn);
}

void StockDocumentWindow::removeLine() {
    // currentRow() is -1 when nothing is selected, and the bounds check returns in that case.
    const int row = table_->currentRow();
    if (row < 0 || row >= lines_.size()) {
        return;
    }
    lines_.removeAt(row);
    showLines();
}

void StockDocumentWindow::showLines() {
    // setRowCount and setItem emit cellChanged. showing_ makes lineEdited ignore these while the
    // table is being rebuilt.
    showing_ = true;
    table_->setRowCount(int(lines_.size()));
    for (int r = 0; r < lines_.size(); ++r) {
        const StockLine& l = lines_.at(r);
        const QStringList cells = {l.name, l.unitCost.toPlainString(), quantityText(l.quantity),
                                   l.amount.toString(2)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // Name and amount cannot be edited: the name comes from the picker and the amount is
            // always worked out from cost and quantity.
            if (c == NameColumn || c == AmountColumn) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            if (c != NameColumn) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table_->setItem(r, c, item);
        }
    }
    showing_ = false;
    // Both footer boxes take the exact line total written with two decimals; save() compares
    // against that same text.
    const QString total = StockDocuments::total(lines_).toString(2);
    due_->setText(total);
    paid_->setText(total);
}

void StockDocumentWindow::lineEdited(int row, int column) {
    // Edits to the name or amount columns cannot happen through the grid, but would still fall
    // through to recomputing the amount.
    if (showing_ || row < 0 || row >= lines_.size()) {
        return;
    }
    const QString typed = table_->item(row, column)->text();
    StockLine& line = lines_[row];
    if (column == CostColumn) {
        const auto cost = StockDocuments::parseCost(typed);
        if (!cost) {
            // A rejected cost leaves the line unchanged and warns. The queued redraw below then
            // puts the old value back in the cell.
            Messages::current().warning(StockDocuments::kNotACost);
        } else {
            line.unitCost = *cost;
        }
    } else if (column == QuantityColumn) {
        const auto quantity = StockDocuments::parseQuantity(typed);
        if (!quantity) {
            Messages::current().warning(StockDocuments::kNotAQuantity);
        } else {
            line.quantity = *quantity;
        }
    }
    // The amount is recomputed even after a rejected entry, from the values the line still holds.
    line.amount = StockDocuments::amountOf(line.unitCost, line.quantity);
    // Shown again from the lines: a refused entry goes back to what the line holds.
    QMetaObject::invokeMethod(
        this,
        [this, row, column] {
            showLines();
            table_->setCurrentCell(row, column);
        },
        Qt::QueuedConnection);
}

void StockDocumentWindow::save() {
    // Receipts need no role. The two finished-goods kinds need a role that mayMoveFinishedGoods
    // accepts, and otherwise nothing is read or written.
    if (kind_ != StockWindowKind::Receipt &&
        !StockDocuments::mayMoveFinishedGoods(signInState().operatorRole)) {
        Messages::current().warning(StockDocuments::kNoRight);
        return;
    }
    // An entry still open in the grid is written first (leaving the cell commits it).
    table_->setCurrentIndex(QModelIndex());
    // Checked after the open editor is committed, so an edit still in progress counts before the
    // lines are judged.
    if (lines_.isEmpty()) {
        Messages::current().warning(StockDocuments::kNoLines);
        return;
    }
    StockDocument d;
    d.number = number_->text().trimmed();
    d.date = date_->date();
    d.employee = employee_->currentText();
    d.remark = remark_->text();
    d.supplier = supplier_ ? supplier_->text() : QString();
    d.lines = lines_;
    // The boxes show the total to the fen; left as shown, the exact sum of the lines is stored.
    const Money total = StockDocuments::total(lines_);
    // For example, if the total's two-decimal text is "3.33" and the due box still reads "3.33",
    // the unrounded total is stored. If the user typed "3.00", that parse is stored instead.
    const auto exactUnlessTyped = [&total](const QString& text) {
        return text == total.toString(2) ? std::optional<Money>(total) : Money::parse(text);
    };
    const auto due = exactUnlessTyped(due_->text());
    const auto paid = exactUnlessTyped(paid_->text());
    if (!due || !paid) {
        // The message names the due box when due failed to parse (including when both failed),
        // otherwise the paid box.
        Messages::current().warning((due ? paidCaption() : dueCaption()) + QStringLiteral("请输入数字！！"));
        return;
    }
    d.due = *due;
    d.paid = *paid;
    // An empty number is replaced by the next generated one, which also shows in the box before
    // saving.
    if (d.number.isEmpty()) {
        renumber();
        d.number = number_->text();
    }
    saveDocument(d);
}

bool StockDocumentWindow::saveDocument(const StockDocument& d) {
    switch (kind_) {
        case StockWindowKind::Receipt: {
            // saveReceipt reports a number already in use by returning false, while database
            // errors are handled by guarded. The two cases are told apart here.
            bool saved = false;
            if (!guarded([&] { saved = StockDocuments::saveReceipt(db_, d); })) {
                return false;
            }
            if (!saved) {
                Messages::current().warning(StockDocuments::kDuplicate);
                return false;
            }
            Messages::current().info(StockDocuments::kReceived);
            // After a receipt is saved, only the number is renewed; the lines and header stay for
            // the next document.
            renumber();
            return true;
        }
        case StockWindowKind::FinishedIn: {
            try {
                // Checked before saving so the message can name the missing item. It is checked
                // again after a refused save to tell a vanished item from a taken number.
                if (const auto missing = StockDocuments::missingItem(db_, d.lines)) {
                    Messages::current().warning(*missing + StockDocuments::kNotAnItem);
                    return false;
                }
                if (!StockDocuments::saveFinishedIn(db_, d)) {
                    // Another station took the number, or an item went in the meantime.
                    const auto gone = StockDocuments::missingItem(db_, d.lines);
                    Messages::current().warning(gone ? *gone + StockDocuments::kNotAnItem
                                                     : StockDocuments::kDuplicate);
                    return false;
                }
            } catch (const DbError&) {
                Messages::current().error(StockDocuments::kInFailed);
                return false;
            }
            Messages::current().info(StockDocuments::kReceived);
            return true;
        }
        case StockWindowKind::FinishedOut: {
            try {
                if (!StockDocuments::saveFinishedOut(db_, d)) {
                    Messages::current().warning(StockDocuments::kDuplicate);
                    return false;
                }
            } catch (const DbError&) {
                Messages::current().error(StockDocuments::kOutFailed);
                return false;
            }
            Messages::current().info(StockDocuments::kReturned);
            // A successful take-out closes the window with accept(), unlike the two incoming
            // kinds, which stay open.
            accept();
            return true;
        }
    }
    return false;
}

void StockDocumentWindow::setQueryMode(QueryMode mode) {
    mode_ = mode;
    QRadioButton* chosen = mode == QueryMode::Documents ? documentsMode_
                           : mode == QueryMode::Lines   ? linesMode_
                                                        : summaryMode_;
    // The signal is blocked so that checking the button does not call setQueryMode again through
    // its toggled handler. A null button, as in windows without the summary mode, is skipped.
    if (chosen && !chosen->isChecked()) {
        const QSignalBlocker quiet(chosen);
        chosen->setChecked(true);
    }
    QList<GridColumn> columns;
    switch (mode) {
        case QueryMode::Documents:
            columns = {
                GridColumn(QStringLiteral("货单编号"), QStringLiteral("货单编号"), CellKind::Text, 120),
                GridColumn(QStringLiteral("填表日期"), QStringLiteral("填表日期"), CellKind::Date, 90),
                GridColumn(QStringLiteral("经手员工"), QStringLiteral("经手员工"), CellKind::Text, 80),
                GridColumn(dueCaption(), dueCaption(), CellKind::Money, 90),
                GridColumn(paidCaption(), paidCaption(), CellKind::Money, 90),
                GridColumn(QStringLiteral("采购备注"), QStringLiteral("采购备注"), CellKind::Text, 200),
            };
            break;
        case QueryMode::Lines:
            columns = {
                GridColumn(QStringLiteral("行号"), QString()).hidden(),
                GridColumn(QStringLiteral("货单编号"), QStringLiteral("货单编号"), CellKind::Text, 120),
                GridColumn(QStringLiteral("项目名称"), QStringLiteral("项目名称"), CellKind::Text, 150),
                GridColumn(QStringLiteral("单位成本"), QStringLiteral("单位成本"), CellKind::Money, 80),
                GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), CellKind::Number, 70),
                GridColumn(QStringLiteral("金额"), QStringLiteral("金额"), CellKind::Money, 90)
                    .withFooter(ColumnFooter::sum()),
                GridColumn(QStringLiteral("填表日期"), QStringLiteral("填表日期"), CellKind::Date, 90),
            };
            break;
        case QueryMode::Summary:
            columns = {
                GridColumn(QStringLiteral("项目名称"), QStringLiteral("项目名称"), CellKind::Text, 150),
                GridColumn(QStringLiteral("总数量"), QStringLiteral("总数量"), CellKind::Number, 90)
                    .withFooter(ColumnFooter::sum()),
                GridColumn(QStringLiteral("总金额"), QStringLiteral("总金额"), CellKind::Money, 100)
                    .withFooter(ColumnFooter::sum()),
            };
            break;
    }
    list_->setColumns(columns);
    // Only Documents mode has a selected document whose lines can be shown, and a summary row has
    // nothing to delete or print.
    documentLines_->setVisible(mode == QueryMode::Documents);
    delete_->setVisible(mode != QueryMode::Summary);
    print_->setVisible(mode != QueryMode::Summary);
    // Searches only when the query tab is on screen; otherwise the tab switch will search later.
    if (isVisible() && tabs_->currentIndex() == 1) {
        search();
    }
}

QString StockDocumentWindow::filterName() const {
    if (!filterName_) {
        return QString();
    }
    if (kind_ == StockWindowKind::Receipt) {
        // In the receipt window the box takes effect only while 商品名称 is checked; in FinishedIn,
        // choosing 全部 means no narrowing.
        return byName_->isChecked() ? filterName_->currentText() : QString();
    }
    return filterName_->currentText() == StockQueries::kAll ? QString() : filterName_->currentText();
}

// The name is read before the query runs and is ignored in Documents mode.
void StockDocumentWindow::search() {
    const QString name = filterName();
    guarded([&] {
        switch (mode_) {
            case QueryMode::Documents:
                list_->setQuery(StockQueries::documents(db_, kind_, from_->date(), to_->date()));
                break;
            case QueryMode::Lines:
                list_->setQuery(StockQueries::lines(db_, kind_, from_->date(), to_->date(), name));
                break;
            case QueryMode::Summary:
                list_->setQuery(StockQueries::summary(db_, from_->date(), to_->date(), name));
                break;
        }
    });
    // The first row is the current one, so that its lines show and delete and print have a row.
    if (list_->model()->rowCount() > 0) {
        list_->view()->selectRow(0);
    }
    // Called after selecting a row, so the lower grid follows the first document, or is asked for
    // an empty number when the list is empty.
    showDocumentLines();
}

void StockDocumentWindow::showDocumentLines() {
    if (mode_ != QueryMode::Documents) {
        return;
    }
    const QString number =
        list_->currentRow() >= 0 ? list_->currentRecord().text(QStringLiteral("货单编号")) : QString();
    guarded([&] { documentLines_->setQuery(StockQueries::documentLines(db_, kind_, number)); });
}

void StockDocumentWindow::removeSelected() {
    if (mode_ == QueryMode::Summary || list_->currentRow() < 0) {
        return;
    }
    // The row is read before the confirm dialog, so the record deleted is the one that was current
    // when 删除 was pressed.
    const GridRecord row = list_->currentRecord();
    if (!Messages::current().confirm(StockDocuments::kConfirmDelete)) {
        return;
    }
    guarded([&] {
        if (mode_ == QueryMode::Documents) {
            // Documents mode removes the whole document; Lines mode removes one line, and only
            // while it still matches that document and item.
            StockDocuments::removeDocument(db_, row.text(QStringLiteral("货单编号")));
        } else {
            StockQueries::removeLine(db_, kind_, row.value(QStringLiteral("行号")),
                                     row.text(QStringLiteral("货单编号")),
                                     row.text(QStringLiteral("项目名称")));
        }
    });
    // The list is searched again after the delete, even if the delete failed.
    search();
}

std::optional<LaidOutReport> StockDocumentWindow::report() {
    if (mode_ == QueryMode::Summary || list_->currentRow() < 0) {
        return std::nullopt;
    }
    const GridRecord row = list_->currentRecord();
    const QString number = row.text(QStringLiteral("货单编号"));
    std::optional<LaidOutReport> out;
    guarded([&] {
        // The header's variables come from the document the current row belongs to.
        Query h(db_, QStringLiteral("select * from 采购进货主表 where 货单编号=:货单编号"));
        h.bindText(QStringLiteral("货单编号"), number);
        VariableMap values;
        if (h.first()) {
            values = StockQueries::variables(number, h.date(QStringLiteral("填表日期")),
                                             h.text(QStringLiteral("经手员工")),
                                             h.text(QStringLiteral("采购备注")));
        }
        const bool documents = mode_ == QueryMode::Documents;
        // Documents mode prints the current document's lines. Lines mode prints every line the
        // list shows, with the same dates and name filter.
        Query lines = documents ? StockQueries::documentLines(db_, kind_, number)
                                : StockQueries::lines(db_, kind_, from_->date(), to_->date(), filterName());
        const ReportRows rows = StockQueries::reportRows(lines);
        const std::optional<ReportTemplate> form = TemplateReport::load(
            templateFolder_, documents ? StockQueries::kDocumentTemplate : StockQueries::kLinesTemplate);
        // If the template cannot be loaded, out stays empty and print() does nothing.
        if (form) {
            out = ReportLayout::layOut(*form, values, rows);
        }
    });
    return out;
}

void StockDocumentWindow::print() {
    if (const auto r = report()) {
        // Printing only ever opens a preview; the user sends it to the printer from there.
        TemplateReport::produce(*r, TemplateReport::Output::Preview);
    }
}

}  // namespace lanze
