/*
 * Shows an order list beside the lines of its current order, either as the delivery board
 * (Kind::Board) or as the dine-in bill list. boardColumns maps a stored field order onto the fixed
 * design order. load and reload run the list query through DataGrid, and position and restore keep
 * the current order, selection and scroll across the reload. A change of current row reruns
 * showDetail, and colour display sets a hook that tints rows by dispatched and paid state.
 */
#include "board/ui/OrderListPage.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "board/BoardQuery.h"
#include "board/OrderStateColours.h"
#include "board/Statement.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"

namespace lanze {

namespace {
const QString kOrderNumber = QStringLiteral("单据编号");

// Builds the table once, on the first call, keyed by field; each entry holds its caption, kind,
// width and footer, and entries that should not sort are marked before insertion. A field outside
// the table still gets an unsortable 80-pixel text column under its own name.
GridColumn boardColumn(const QString& field) {
    using K = CellKind;
    static const QHash<QString, GridColumn> known = [] {
        QHash<QString, GridColumn> m;
        auto add = [&m](GridColumn c, bool sortable) {
            if (!sortable) {
                c.unsortable();
            }
            m.insert(c.field, c);
        };
        add(GridColumn(QStringLiteral("订单状态"), QStringLiteral("订单状态"), K::Text, 96)
                .withFooter(ColumnFooter::text(QStringLiteral("当前订单："))),
            false);
        add(GridColumn(kOrderNumber, kOrderNumber, K::Text, 110)
                .withFooter(ColumnFooter::count(QStringLiteral("###张"))),
            true);
        add(GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), K::Text, 70), true);
        add(GridColumn(QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), K::Text, 80), true);
        add(GridColumn(QStringLiteral("客户类型"), QStringLiteral("客户类型"), K::Text, 70), false);
        add(GridColumn(QStringLiteral("电话"), QStringLiteral("电话"), K::Text, 100), true);
        add(GridColumn(QStringLiteral("区域"), QStringLiteral("区域"), K::Text, 70), true);
        add(GridColumn(QStringLiteral("地址"), QStringLiteral("地址"), K::Text, 180), true);
        // Keys are result fields, not captions: 份数 is headed 项目数, and further down 配送工 is headed
        // 工作人员 and 送餐时间 is headed 上门时间.
        add(GridColumn(QStringLiteral("份数"), QStringLiteral("项目数"), K::Number, 56)
                .withFooter(ColumnFooter::sum()),
            false);
        add(GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), K::Money, 80)
                .withFooter(ColumnFooter::sum()),
            true);
        add(GridColumn(QStringLiteral("配送工"), QStringLiteral("工作人员"), K::Text, 70), true);
        add(GridColumn(QStringLiteral("送餐时间"), QStringLiteral("上门时间"), K::DateTime, 140), true);
        add(GridColumn(QStringLiteral("发货备注"), QStringLiteral("发货备注"), K::Text, 160), false);
        add(GridColumn(QStringLiteral("打印"), QStringLiteral("打印"), K::Text, 48), false);
        return m;
    }();
    if (known.contains(field)) {
        return known.value(field);
    }
    GridColumn unknown(field, field, K::Text, 80);
    unknown.unsortable();
    return unknown;
}

// Both kinds share these four columns and only the first caption differs. Index 3 is the 合计 column
// whose footer showDetail fills, so the order here matters.
QList<GridColumn> detailColumns(bool dineIn) {
    using K = CellKind;
    return {
        GridColumn(QStringLiteral("产品名称"),
                   dineIn ? QStringLiteral("产品名称") : QStringLiteral("服务项目"), K::Text, 120)
            .withFooter(ColumnFooter::text(QStringLiteral("应收合计："))),
        GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), K::Number, 48),
        GridColumn(QStringLiteral("单价"), QStringLiteral("单价"), K::Money, 64),
        GridColumn(QStringLiteral("应付货款"), QStringLiteral("合计"), K::Money, 72),
    };
}
}  // namespace

// The design-time order and count of the board's columns, which boardColumns keeps whatever the
// stored layout says.
QStringList OrderListPage::designFields() {
    // 打印 beside the number, where the operator sees an order whose ticket did not print.
    return {QStringLiteral("订单状态"), kOrderNumber,
            QStringLiteral("打印"),     QStringLiteral("时间"),
            QStringLiteral("客户姓名"), QStringLiteral("客户类型"),
            QStringLiteral("电话"),     QStringLiteral("区域"),
            QStringLiteral("地址"),     QStringLiteral("份数"),
            QStringLiteral("应付货款"), QStringLiteral("配送工"),
            QStringLiteral("送餐时间"), QStringLiteral("发货备注")};
}

// Slot k takes fields[k] when it is non-empty and not yet used. Empty, duplicate and missing slots
// are left blank, and stored names past the last slot are ignored.
QList<GridColumn> OrderListPage::boardColumns(const QStringList& fields) {
    const QStringList design = designFields();
    QList<GridColumn> out;
    QStringList used;
    for (int k = 0; k < design.size(); ++k) {
        const QString field = k < fields.size() ? fields[k] : QString();
        if (!field.isEmpty() && !used.contains(field)) {
            out << boardColumn(field);
            used << field;
        } else {
            out << GridColumn();  // filled with the columns not named below
        }
    }
    // Columns the stored order did not name keep their design-time order in the places left.
    int next = 0;
    // For example, fields 地址, 电话, 地址 keep 地址 and 电话 in slots 0 and 1, and slots 2 to 13 then get
    // 订单状态, 单据编号, 打印 and onward in design order, skipping the two already placed.
    for (GridColumn& c : out) {
        if (!c.field.isEmpty()) {
            continue;
        }
        // Blank slots never outnumber the design fields still unused, since each filled slot used
        // up at most one of them, so next stays within design.
        while (used.contains(design[next])) {
            ++next;
        }
        c = boardColumn(design[next]);
        used << design[next];
    }
    return out;
}

// Fixed order, all unsortable; the constructor also makes the dine-in headers unmovable, so this
// list keeps a single layout.
QList<GridColumn> OrderListPage::dineInColumns() {
    using K = CellKind;
    QList<GridColumn> c = {
        GridColumn(kOrderNumber, kOrderNumber, K::Text, 110)
            .withFooter(ColumnFooter::count(QStringLiteral("#张"))),
        // The same mark as on the board: a dine-in bill whose ticket did not print.
        GridColumn(QStringLiteral("打印"), QStringLiteral("打印"), K::Text, 48),
        GridColumn(QStringLiteral("餐台号"), QStringLiteral("餐台号"), K::Text, 60),
        GridColumn(QStringLiteral("开单日期时间"), QStringLiteral("开单日期时间"), K::DateTime, 140),
        GridColumn(QStringLiteral("份数"), QStringLiteral("份数"), K::Number, 56)
            .withFooter(ColumnFooter::sum()),
        GridColumn(QStringLiteral("应付货款"), QStringLiteral("应付货款"), K::Money, 80)
            .withFooter(ColumnFooter::sum()),
    };
    for (GridColumn& col : c) {
        col.unsortable();
    }
    return c;
}

OrderListPage::OrderListPage(Kind kind, Database& db, QWidget* parent)
    : QWidget(parent), kind_(kind), db_(db) {
    const bool board = kind == Kind::Board;
    list_ = new DataGrid(this);
    list_->setObjectName(board ? QStringLiteral("orderBoard") : QStringLiteral("dineInList"));
    list_->setColumns(board ? boardColumns() : dineInColumns());
    // Only the board lets several rows be selected, and selectedOrders and restore then carry that
    // selection.
    list_->setMultiSelect(board);
    if (!board) {
        list_->view()->horizontalHeader()->setSectionsMovable(false);
    }
    detail_ = new DataGrid(this);
    detail_->setObjectName(board ? QStringLiteral("orderDetail") : QStringLiteral("dineInDetail"));
    detail_->setColumns(detailColumns(!board));
    detail_->view()->horizontalHeader()->setSectionsMovable(false);

    auto* detailBox = new QWidget(this);
    auto* detailLayout = new QVBoxLayout(detailBox);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    auto* title =
        new QLabel(board ? QStringLiteral("订单详细内容") : QStringLiteral("账单详细内容"), detailBox);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
    detailLayout->addWidget(title);
    detailLayout->addWidget(detail_, 1);
    // The detail side is never narrower than its columns: 合计 and the amount due under it stay in sight.
    int detailWidth =
        2 * detail_->view()->frameWidth() +
        detail_->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, detail_->view());
    for (const GridColumn& c : detail_->model()->columns()) {
        detailWidth += c.width;
    }
    detailBox->setMinimumWidth(detailWidth);

    // The dine-in list sits under its own 全部账单 heading, while the board's list goes into the
    // splitter bare.
    QWidget* listSide = list_;
    if (!board) {
        auto* box = new QWidget(this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        auto* all = new QLabel(QStringLiteral("全部账单"), box);
        all->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
        boxLayout->addWidget(all);
        boxLayout->addWidget(list_, 1);
        listSide = box;
    }
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(listSide);
    split->addWidget(detailBox);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // The lines of one order at a time, and only for the order the operator is on.
    connect(list_, &DataGrid::currentRowChanged, this, [this] { showDetail(); });
    // Filtering the view's own events lets Return and Enter be caught before the view handles
    // them.
    list_->view()->installEventFilter(this);
    list_->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { emit contextMenuWanted(list_->view()->viewport()->mapToGlobal(p)); });
    connect(list_->view(), &QAbstractItemView::doubleClicked, this, [this] { emit rowDoubleClicked(); });
    setColourDisplay(false);
}

// Return or Enter on the list becomes rowActivated and is consumed, so the view does not also act
// on it; other events take the usual path.
bool OrderListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit rowActivated();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The hook colours every cell of a row alike from its two flags: a row that is dispatched but
// unpaid gets look(true, false), in both its plain and selected shades, with black text.
void OrderListPage::setColourDisplay(bool on) {
    colours_ = on;
    if (!on) {
        list_->model()->setColourHook({});
    } else {
        // Selected rows keep their state's colour, darker, with black text.
        list_->model()->setColourHook([](const GridRecord& row, const GridColumn&) {
            const OrderStateLook look = OrderStateColours::look(row.yesNo(QStringLiteral("发货完毕")),
                                                                row.yesNo(QStringLiteral("交款完毕")));
            CellColours c;
            c.background = look.rowColour;
            c.selectedBackground = look.selectedColour;
            c.foreground = QColor(Qt::black);
            return c;
        });
    }
    list_->view()->viewport()->update();
}

// Orders are remembered by number rather than by row index, so after a refresh that adds or
// removes rows the same orders are found again.
OrderListPage::Position OrderListPage::position() const {
    Position p;
    p.current = currentOrder();
    p.selected = selectedOrders();
    p.scroll = list_->view()->verticalScrollBar()->value();
    return p;
}

void OrderListPage::restore(const Position& p) {
    GridModel* m = list_->model();
    if (!p.current.isEmpty() || !p.selected.isEmpty()) {
        // The orders to find may lie beyond the rows loaded so far, so the whole result is fetched
        // first; with nothing to find, loading is left as it is.
        m->fetchAll();
    }
    QItemSelectionModel* sel = list_->view()->selectionModel();
    // Selection signals stay silent while rows are reselected; the callers run showDetail once
    // afterwards.
    const QSignalBlocker quiet(sel);
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString order = m->record(r).text(kOrderNumber);
        if (order == p.current) {
            sel->setCurrentIndex(m->index(r, 0), QItemSelectionModel::NoUpdate);
        }
        if (p.selected.contains(order)) {
            sel->select(m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // The scroll bar goes back to its old value, so the view shows the same stretch of rows unless
    // rows were added or removed above it.
    list_->view()->verticalScrollBar()->setValue(p.scroll);
    list_->view()->viewport()->update();
}

void OrderListPage::load(const Statement& statement) {
    // The position is taken before the new statement replaces the list, so the operator stays on
    // the same orders wherever they are still listed.
    const Position p = position();
    Query q(db_, statement.sql);
    statement.bind(q);
    try {
        list_->setQuery(std::move(q));
    } catch (...) {
        // A failed query clears the detail side and rethrows, so the detail never shows lines of
        // an order the list may no longer have.
        detail_->model()->clear();
        shownDetail_.clear();
        throw;
    }
    restore(p);
    showDetail();
}

void OrderListPage::reload() {
    if (!list_->model()->hasQuery()) {
        return;
    }
    const Position p = position();
    list_->model()->refresh();
    restore(p);
    showDetail();
}

void OrderListPage::showDetail() {
    const GridRecord row = currentRecord();
    const QString order = row.text(kOrderNumber);
    // No current row gives an empty record and so an empty number, which clears the detail.
    if (order.isEmpty()) {
        detail_->model()->clear();
        shownDetail_.clear();
        return;
    }
    const Statement s = BoardQuery::detail(order);
    Query q(db_, s.sql);
    s.bind(q);
    detail_->setQuery(std::move(q));
    // Under 合计: the order's amount as the list shows it.
    detail_->model()->setFooterText(3, row.money(QStringLiteral("应付货款")).toString(2));
    shownDetail_ = order;
}

GridRecord OrderListPage::currentRecord() const {
    const int row = list_->currentRow();
    // A negative current row means there is none, which gives an empty record.
    return row >= 0 ? list_->model()->record(row) : GridRecord();
}

QString OrderListPage::currentOrder() const {
    return currentRecord().text(kOrderNumber);
}

QStringList OrderListPage::selectedOrders() const {
    QStringList out;
    // The 单据编号 of each selected row, as text.
    for (const QVariant& v : list_->selectedValues(kOrderNumber)) {
        out << v.toString();
    }
    return out;
}

}  // namespace lanze
