/*
 * Tests for GridModel, run once per parameter through the TEST_P fixture and INSTANTIATE_ENGINES
 * at the end. Each test fills the 单 table through the GridFixture helpers, gives a model the
 * fixture's columns (sometimes changed), then a Query, and checks what the model shows. The tests
 * cover several areas: title clicks that sort and set markers, footers that count and sum over the
 * whole query, reading rows in batches or all at once, display, edit and colour roles per cell,
 * pending edits per row, and the empty state a failing statement leaves. Every test calls
 * setColumns before setQuery.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/db/DbError.h"
#include "tests/core/grid/GridFixture.h"

using namespace lanze;
using lanze::test::shown;

namespace {

// Positions of the fixture's columns() list; the tests index cells, markers and footers by these,
// so they must match that list's order.
enum Col { Sent, Number, Customer, Amount, Portions, Time, Note, Paid };

// An empty subclass, so that TEST_P has a fixture name of its own for INSTANTIATE_ENGINES to
// instantiate.
class GridModelTest : public lanze::test::GridFixture {};

// Clicks on one sortable title cycle its marker None, Ascending, Descending, None. A click on
// another title sorts by that column alone, and a None marker brings back the query's own order.
TEST_P(GridModelTest, TitleClicksCycleMarkersAndReturnToQueryOrder) {
    insertFour();
    GridModel model;
    model.setColumns(columns());
    Query q = query();
    // The model takes a query that has already run as well as one that has not; the other tests
    // hand over unexecuted queries.
    q.exec();  // as a window does before handing the result over
    model.setQuery(std::move(q));
    // This is the query's own order, B乙 D丁 A甲 C丙, which the last step must bring back.
    ASSERT_EQ(shown(model, Customer), QStringList({"B乙", "D丁", "A甲", "C丙"}));

    struct Step {
        int clicked;
        SortMarker customerMarker;
        SortMarker amountMarker;
        QStringList customers;  // rows top to bottom
    };
    // The amounts in query order are B 0.10, D 10.00, A 0.20 and C 9.00, as the check after the
    // loop shows. Ascending by amount gives B A C D. Compared as text, "10.00" would sort before
    // "9.00" and put D ahead of C.
    const std::vector<Step> steps = {
        {Customer, SortMarker::Ascending, SortMarker::None, {"A甲", "B乙", "C丙", "D丁"}},
        {Customer, SortMarker::Descending, SortMarker::None, {"D丁", "C丙", "B乙", "A甲"}},
        // Another column's click orders by that column alone; the first marker stays as it was.
        {Amount, SortMarker::Descending, SortMarker::Ascending, {"B乙", "A甲", "C丙", "D丁"}},
        {Amount, SortMarker::Descending, SortMarker::Descending, {"D丁", "C丙", "A甲", "B乙"}},
        // Back to no marker: query order, although 金额 still shows its marker.
        {Customer, SortMarker::None, SortMarker::Descending, {"B乙", "D丁", "A甲", "C丙"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(model.clickTitle(steps[i].clicked));
        EXPECT_EQ(model.sortMarker(Customer), steps[i].customerMarker);
        EXPECT_EQ(model.sortMarker(Amount), steps[i].amountMarker);
        EXPECT_EQ(shown(model, Customer), steps[i].customers);
    }
    // Amounts sort as numbers (10 after 9), and the title shows the marker.
    EXPECT_EQ(shown(model, Amount), QStringList({"0.10", "10.00", "0.20", "9.00"}));
    // Amount's marker is still Descending, so its title carries the mark while the rows stand in
    // query order. Customer is at None and shows its bare title.
    EXPECT_EQ(model.headerData(Amount, Qt::Horizontal).toString(), QStringLiteral("应付货款 ▼"));
    EXPECT_EQ(model.headerData(Customer, Qt::Horizontal).toString(), QStringLiteral("客户姓名"));
}

// Chinese names sort by pinyin: 阿 a, 丁 ding, 付 fu, 李 li, 王 wang, 于 yu, 张 zhang. A numeric field
// shown as text sorts as 1 2 3 9 10 11 20, where text order would give 1 10 11 2 20 3 9.
TEST_P(GridModelTest, TitleSortPutsChineseTextInPinyinOrderAndNumbersInTheirOwn) {
    // 序号 order is neither the pinyin nor the character-code order of the names.
    const std::vector<std::pair<int, QString>> rows = {{9, "丁"}, {10, "于"}, {2, "付"}, {11, "张"},
                                                       {1, "李"}, {3, "王"},  {20, "阿"}};
    for (const auto& [number, name] : rows) {
        insert(number, name, QStringLiteral("1"), 1, false, false);
    }
    QList<GridColumn> cols = columns();
    // A number the query returns shown as text still sorts as a number (and the server takes no
    // collation for it).
    cols << GridColumn(QStringLiteral("序号"), QStringLiteral("序号"), CellKind::Text);
    // The appended 序号 column comes after all of the fixture's columns, so its index is the old
    // count.
    const int numberColumn = int(cols.size()) - 1;
    GridModel model;
    model.setColumns(cols);
    model.setQuery(query());

    ASSERT_TRUE(model.clickTitle(Customer));
    EXPECT_EQ(shown(model, Customer), QStringList({"阿", "丁", "付", "李", "王", "于", "张"}));
    // A second click on the same title reverses the pinyin order exactly.
    ASSERT_TRUE(model.clickTitle(Customer));
    EXPECT_EQ(shown(model, Customer), QStringList({"张", "于", "王", "李", "付", "丁", "阿"}));
    ASSERT_TRUE(model.clickTitle(numberColumn));
    EXPECT_EQ(shown(model, numberColumn), QStringList({"1", "2", "3", "9", "10", "11", "20"}));
}

// A memo column (Note), a column marked unsortable(), and a column whose field the query does not
// return all refuse title clicks. Each returns false, leaves its marker at None, and keeps the
// rows and the other column's marker as they were.
TEST_P(GridModelTest, MemoAndUnsortableColumnsIgnoreTitleClicks) {
    insertFour();
    QList<GridColumn> cols = columns();
    cols[Customer].unsortable();
    // The first argument is the field, which the result lacks; the second is the title.
    cols << GridColumn(QStringLiteral("不存在"), QStringLiteral("空列"));
    GridModel model;
    model.setColumns(cols);
    model.setQuery(query());
    // Gives a marker whose survival through the refused clicks is checked below.
    EXPECT_TRUE(model.clickTitle(Amount));
    const QStringList before = shown(model, Customer);
    for (int column : {int(Note), int(Customer), int(cols.size()) - 1}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(model.clickTitle(column));
        EXPECT_EQ(model.sortMarker(column), SortMarker::None);
    }
    EXPECT_EQ(shown(model, Customer), before);
    EXPECT_EQ(model.sortMarker(Amount), SortMarker::Ascending);
    // A field the query does not return leaves its column empty.
    EXPECT_EQ(model.index(0, int(cols.size()) - 1).data().toString(), QString());
}

// Sums are exact decimal money, not doubles: 0.1 + 0.2 shows "0.30" and 0.5 + 0.25 shows "0.75".
// Sent shows a fixed caption, Number a count, and Customer has no footer, so it gives an empty
// string.
TEST_P(GridModelTest, FooterShowsExactMoneySumCountAndCaptions) {
    insert(1, QStringLiteral("A"), QStringLiteral("0.1"), 0.5, false, false);
    insert(2, QStringLiteral("B"), QStringLiteral("0.2"), 0.25, false, false);
    GridModel model;
    model.setColumns(columns());
    model.setQuery(query());
    EXPECT_EQ(model.footerText(Sent), QStringLiteral("当前订单："));
    EXPECT_EQ(model.footerText(Number), QStringLiteral("2张"));
    EXPECT_EQ(model.footerText(Amount), QStringLiteral("0.30"));
    // totals() keeps the sum as Money, so it compares equal to the parsed 0.3 with no rounding
    // error.
    EXPECT_EQ(model.totals().moneySum(Amount), *Money::parse(QStringLiteral("0.3")));
    EXPECT_EQ(model.footerText(Portions), QStringLiteral("0.75"));
    EXPECT_EQ(model.footerText(Customer), QString());
    // An empty result still counts and sums.
    Query none(db(), QStringLiteral("select * from 单 where 序号<0"));
    model.setQuery(std::move(none));
    EXPECT_EQ(model.footerText(Number), QStringLiteral("0张"));
    EXPECT_EQ(model.footerText(Amount), QStringLiteral("0.00"));

    // A figure the window works out itself replaces the sum, for the rows it was worked out for only:
    // emptied, the grid shows no figure; with a new query, that query's sum.
    model.setFooterText(Amount, QStringLiteral("12.00"));
    EXPECT_EQ(model.footerText(Amount), QStringLiteral("12.00"));
    QSignalSpy footerChanged(&model, &GridModel::footerChanged);
    model.clear();
    EXPECT_EQ(model.footerText(Amount), QString());
    EXPECT_EQ(model.footerText(Sent), QStringLiteral("当前订单："));
    EXPECT_GE(footerChanged.count(), 1);
    model.setFooterText(Amount, QStringLiteral("12.00"));
    model.setQuery(query());
    EXPECT_EQ(model.footerText(Amount), QStringLiteral("0.30"));
}

// The run of '#' becomes the count in decimal. A format with no '#' gets the count in front: "张"
// with 3 gives "3张".
TEST_P(GridModelTest, CountFormatReplacesTheRunOfHashes) {
    EXPECT_EQ(ColumnFooter::formatCount(QStringLiteral("###张"), 1234), QStringLiteral("1234张"));
    EXPECT_EQ(ColumnFooter::formatCount(QStringLiteral("#张"), 7), QStringLiteral("7张"));
    EXPECT_EQ(ColumnFooter::formatCount(QStringLiteral("共###单"), 0), QStringLiteral("共0单"));
    EXPECT_EQ(ColumnFooter::formatCount(QStringLiteral("张"), 3), QStringLiteral("3张"));
}

// "#.##" rounds to two decimals, 0.125 becoming 0.13, and drops trailing zeros: 20.00 gives "20"
// and 1234.50 gives "1234.5". A default Money is zero. A format with no '#' gets the amount in
// front.
TEST_P(GridModelTest, SumFormatWritesAtMostTwoDecimalsWithoutTrailingZeros) {
    const QString yuan = QStringLiteral("#.##元");
    EXPECT_EQ(ColumnFooter::formatSum(yuan, *Money::parse(QStringLiteral("1234.5"))),
              QStringLiteral("1234.5元"));
    EXPECT_EQ(ColumnFooter::formatSum(yuan, *Money::parse(QStringLiteral("0.125"))),
              QStringLiteral("0.13元"));
    EXPECT_EQ(ColumnFooter::formatSum(yuan, *Money::parse(QStringLiteral("20.00"))), QStringLiteral("20元"));
    EXPECT_EQ(ColumnFooter::formatSum(yuan, Money()), QStringLiteral("0元"));
    EXPECT_EQ(ColumnFooter::formatSum(QStringLiteral("元"), Money::fromYuan(3)), QStringLiteral("3元"));
}

// With setReadsWholeResult(true), setQuery reads every row at once, up to WholeResultLimit. Past
// the limit it falls back to fetching the rest on demand, while the footers still come from a
// statement over all rows.
TEST_P(GridModelTest, AWholeResultGridReadsEveryRowAtOnceUpToItsLimit) {
    // Replaces the table's rows with the given number of orders. Each has an amount of 10000
    // units, which is 1.00 by the "1200.00" check, and 1.5 portions.
    const auto fill = [this](int rows) {
        db().execute(QStringLiteral("delete from 单"));
        db().execute(
            QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                           "insert into 单 (序号,单据编号,客户,金额,份数,发货完毕,交款完毕) "
                           "select i, 'N'||i, 'C', 10000, 1.5, false, false from n")
                .arg(rows));
    };
    // The shares' money footer as the order list shows it, and a plain one.
    QList<GridColumn> cols = columns();
    // With the "#.##元" format, 1200 × 1.5 = 1800 shows as "1800元", with no decimals.
    cols[Portions].footer = ColumnFooter::sum(QStringLiteral("#.##元"));
    GridModel model;
    model.setColumns(cols);
    model.setReadsWholeResult(true);
    fill(1200);
    model.setQuery(query());
    EXPECT_EQ(model.rowCount(), 1200);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.footerText(Number), QStringLiteral("1200张"));
    EXPECT_EQ(model.footerText(Amount), QStringLiteral("1200.00"));
    EXPECT_EQ(model.footerText(Portions), QStringLiteral("1800元"));
    // Sorting a result that was read whole keeps all 1200 rows loaded.
    ASSERT_TRUE(model.clickTitle(Amount));
    EXPECT_EQ(model.rowCount(), 1200);

    // Exactly the limit is the whole result: nothing is left to fetch, so no second run for the footers.
    fill(GridModel::WholeResultLimit);
    model.setQuery(query());
    EXPECT_EQ(model.rowCount(), GridModel::WholeResultLimit);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.footerText(Number), QStringLiteral("%1张").arg(GridModel::WholeResultLimit));

    // Past the limit the rest waits for the view and the footers, from their own statement, still
    // cover every row.
    fill(GridModel::WholeResultLimit + 10);
    model.setQuery(query());
    EXPECT_EQ(model.rowCount(), GridModel::WholeResultLimit);
    EXPECT_TRUE(model.canFetchMore());
    const int all = GridModel::WholeResultLimit + 10;
    EXPECT_EQ(model.footerText(Number), QStringLiteral("%1张").arg(all));
    EXPECT_EQ(model.footerText(Amount), QStringLiteral("%1.00").arg(all));
    EXPECT_EQ(model.footerText(Portions), QStringLiteral("%1元").arg(all * 3 / 2));
    // fetchAll reads the rows held back past the limit.
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), all);
}

// Without the whole-result setting, only BatchSize rows are read at first, while totalRows, the
// footers and sorting cover the whole query. Odd i gives 2000 units (0.20) and even i gives 1000
// (0.10), except i=777 with 99.99. So 599 × 0.20 + 99.99 + 600 × 0.10 = 279.79, and 1200 × 250
// portions = 300000.
TEST_P(GridModelTest, RowsComeInBatchesWhileTotalsAndSortsCoverTheWholeQuery) {
    // 1200 orders of 0.10 and 0.20 alternately, one of them 99.99.
    db().execute(
        QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<1200) "
                       "insert into 单 (序号,单据编号,客户,金额,份数,发货完毕,交款完毕) "
                       "select i, 'N'||i, 'C', case when i=777 then 999900 else 1000+(i%2)*1000 end, 250, "
                       "false, false from n"));
    GridModel model;
    model.setColumns(columns());
    model.setQuery(query());
    EXPECT_EQ(model.rowCount(), GridModel::BatchSize);
    EXPECT_TRUE(model.canFetchMore());
    EXPECT_EQ(model.totalRows(), 1200);
    EXPECT_EQ(model.footerText(Number), QStringLiteral("1200张"));
    EXPECT_EQ(model.footerText(Amount), QStringLiteral("279.79"));
    EXPECT_EQ(model.footerText(Portions), QStringLiteral("300000"));  // never "3e+05"

    // Two clicks give Descending. Row N777 is past the first batch yet comes first, so the sort is
    // over the whole query and not just the rows loaded; after it, still only one batch is loaded.
    ASSERT_TRUE(model.clickTitle(Amount));
    ASSERT_TRUE(model.clickTitle(Amount));
    EXPECT_EQ(model.index(0, Number).data().toString(), QStringLiteral("N777"));
    EXPECT_EQ(model.rowCount(), GridModel::BatchSize);
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 1200);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.footerText(Amount), QStringLiteral("279.79"));
}

// While rows are still unread, a committed insert and a rolled-back one (a Transaction left
// without commit) touch the table. Fetching the rest still gives the first 1000 rows in order.
// EXPECT_GE allows the committed row to appear or not. refresh() then reads 1001: the committed
// row counts and the rolled-back one does not.
TEST_P(GridModelTest, UnreadRowsSurviveWritesCommittedAndRolledBackMeanwhile) {
    db().execute(
        QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<1000) "
                       "insert into 单 (序号,单据编号,金额) select i, 'N'||i, 1000 from n"));
    GridModel model;
    model.setColumns(columns());
    model.setQuery(query());
    ASSERT_TRUE(model.canFetchMore());
    {
        Transaction saved(db());
        insert(2000, QStringLiteral("X"), QStringLiteral("1"), 1, false, false);
        saved.commit();
    }
    {
        Transaction failed(db());
        insert(2001, QStringLiteral("Y"), QStringLiteral("1"), 1, false, false);
    }  // rolled back
    model.fetchAll();
    EXPECT_GE(model.rowCount(), 1000);
    EXPECT_EQ(model.index(999, Number).data().toString(), QStringLiteral("N1000"));
    model.refresh();
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 1001);
    EXPECT_EQ(model.footerText(Number), QStringLiteral("1001张"));
}

// Each column formats the stored value by its CellKind. Money shows two decimals, a whole number
// of portions shows no decimals, and a memo shows on one line with a space where its tooltip has a
// line feed. The Sent column shows no text and gives its value through CheckStateRole.
TEST_P(GridModelTest, CellsShowTheStoredValueInTheirCellKind) {
    insertFour();
    GridModel model;
    model.setColumns(columns());
    model.setQuery(query());
    const struct {
        int column;
        QString display;
    } cells[] = {
        {Number, "202612110001"},      {Amount, "0.10"},        {Portions, "1"},
        {Time, "2026-12-11 11:01:00"}, {Note, "多放辣 少放盐"}, {Sent, ""},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(model.index(0, c.column).data().toString(), c.display);
    }
    EXPECT_EQ(model.index(0, Sent).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model.index(3, Sent).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.index(0, Note).data(Qt::ToolTipRole).toString(), QStringLiteral("多放辣\n少放盐"));
    // RawValueRole gives money in the stored units: 100000 units, which record() reads as 10 yuan.
    EXPECT_EQ(model.index(1, Amount).data(GridModel::RawValueRole).toLongLong(), 100000);
    EXPECT_EQ(model.record(1).money(QStringLiteral("金额")), Money::fromYuan(10));
    EXPECT_TRUE(model.record(3).yesNo(QStringLiteral("交款完毕")));
    // Without editableInGrid no cell takes edits.
    EXPECT_FALSE(model.flags(model.index(0, Customer)).testFlag(Qt::ItemIsEditable));
}

// Only cells whose column is editableInGrid take input, and a memo column never does. Input is
// checked against the column's kind, and a refusal names the column by its title. Accepted input
// becomes the row's pending edit, shown in the cell, while record() keeps the values the query
// returned.
TEST_P(GridModelTest, EditableCellsHoldCheckedInputAsThePendingEditOfTheirRow) {
    insertFour();
    QList<GridColumn> cols = columns();
    for (int c : {int(Customer), int(Amount), int(Portions), int(Note)}) {
        cols[c].editableInGrid();
    }
    const int order = int(cols.size());
    // Field 序号 under the title 排序, as an Integer cell; its index is the order variable.
    cols << GridColumn(QStringLiteral("序号"), QStringLiteral("排序"), CellKind::Integer).editableInGrid();
    GridModel model;
    model.setColumns(cols);
    model.setQuery(query());
    for (int c = 0; c < model.columnCount(); ++c) {
        SCOPED_TRACE(c);
        const bool editable = c == Customer || c == Amount || c == Portions || c == order;  // never a memo
        EXPECT_EQ(model.flags(model.index(1, c)).testFlag(Qt::ItemIsEditable), editable);
    }
    QSignalSpy edited(&model, &GridModel::rowEdited);
    QSignalSpy refused(&model, &GridModel::editRefused);

    // A refused input keeps the old shown value. Accepted input is normalised: blanks are trimmed
    // and full-width digits are read. Money is shown at two decimals but kept as typed: "12.345"
    // shows "12.35" and is kept as 123450 units.
    const struct {
        int column;
        QString typed;
        QString refusal;  // empty when the cell takes the input
        QString shown;
    } cases[] = {
        {order, "a", "排序必须是整数", "2"},
        {order, "1.5", "排序必须是整数", "2"},
        {Portions, "二", "项目数必须是数字", "2"},
        {Portions, "nan", "项目数必须是数字", "2"},
        {Amount, "12元", "应付货款必须是数字", "10.00"},
        {order, " ７ ", "", "7"},  // full-width digits from a Chinese input method
        {Portions, "2.5", "", "2.5"},
        {Amount, "12.345", "", "12.35"},
        {Customer, "新客户", "", "新客户"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QModelIndex cell = model.index(1, c.column);
        refused.clear();
        EXPECT_EQ(model.setData(cell, c.typed), c.refusal.isEmpty());
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(refused.isEmpty());
        } else {
            ASSERT_EQ(refused.size(), 1);
            // The third argument of editRefused is the refusal text.
            EXPECT_EQ(refused[0][2].toString(), c.refusal);
        }
        EXPECT_EQ(cell.data().toString(), c.shown);
        EXPECT_EQ(cell.data(Qt::EditRole).toString(), c.shown);  // what an editor starts from
    }
    // The four accepted inputs each emitted rowEdited, with the row number first.
    EXPECT_EQ(edited.size(), 4);
    EXPECT_EQ(edited[0][0].toInt(), 1);
    // Handing the shown text back (an editor closed unchanged) is no edit; a cell not editable takes nothing.
    EXPECT_TRUE(model.setData(model.index(1, order), "7"));
    EXPECT_FALSE(model.setData(model.index(1, Number), "X"));
    EXPECT_FALSE(model.setData(model.index(1, Note), "X"));
    EXPECT_EQ(edited.size(), 4);

    // The window writes the typed values by kind; the row as read stays what the query returned.
    EXPECT_TRUE(model.hasPendingEdit(1));
    EXPECT_FALSE(model.hasPendingEdit(0));
    const RowValues pending = model.pendingValues(1);
    // Pending fields are listed in column order, not in the order they were typed.
    EXPECT_EQ(pending.columns(), (QStringList{"客户", "金额", "份数", "序号"}));
    EXPECT_EQ(pending.integer("序号"), 7);
    EXPECT_EQ(pending.number("份数"), 2.5);
    EXPECT_EQ(pending.money("金额"), Money::fromUnits(123450));
    EXPECT_EQ(pending.text("客户"), "新客户");
    EXPECT_TRUE(model.pendingValues(0).isEmpty());
    EXPECT_EQ(model.record(1).text("客户"), "D丁");
    EXPECT_EQ(model.record(1).integer("序号"), 2);

    // An emptied number cell is written as null.
    EXPECT_TRUE(model.setData(model.index(1, order), ""));
    EXPECT_TRUE(model.pendingValues(1).isNull("序号"));

    // dropPendingEdits makes the cells show the values as read again.
    model.dropPendingEdits();
    EXPECT_FALSE(model.hasPendingEdit(1));
    EXPECT_EQ(shown(model, Customer), QStringList({"B乙", "D丁", "A甲", "C丙"}));
    EXPECT_EQ(model.index(1, order).data().toString(), "2");

    // Reading the rows again drops what was typed as well.
    model.setData(model.index(2, Customer), "改");
    model.refresh();
    EXPECT_FALSE(model.hasPendingEdit(2));
    EXPECT_EQ(model.index(2, Customer).data().toString(), "A甲");
}

// The hook returns a background and a foreground, and std::nullopt for either leaves that role
// without a value. Customer cells get only a foreground. Other cells get one of four backgrounds
// picked by the sent and paid flags, so rows 0 to 3 give the pairs no/no, no/yes, yes/no and
// yes/yes.
TEST_P(GridModelTest, ColourHookColoursCellsByTheRowsFlags) {
    insertFour();
    GridModel model;
    model.setColumns(columns());
    model.setQuery(query());
    model.setColourHook([](const GridRecord& row, const GridColumn& column) -> CellColours {
        if (column.field == QStringLiteral("客户")) {
            return {std::nullopt, QColor(Qt::blue)};
        }
        const bool sent = row.yesNo(QStringLiteral("发货完毕"));
        const bool paid = row.yesNo(QStringLiteral("交款完毕"));
        return {QColor(sent ? (paid ? 0xffffaa : 0xff9595) : (paid ? 0xc0dcc0 : 0xa6caf0)), std::nullopt};
    });
    const QRgb expected[] = {0xa6caf0, 0xc0dcc0, 0xff9595, 0xffffaa};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        // rgb() includes an opaque alpha byte, so the mask keeps only the colour bits that the
        // expected values hold.
        EXPECT_EQ(model.index(r, Amount).data(Qt::BackgroundRole).value<QColor>().rgb() & 0xffffff,
                  expected[r]);
        EXPECT_FALSE(model.index(r, Customer).data(Qt::BackgroundRole).isValid());
        EXPECT_EQ(model.index(r, Customer).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    }
}

// A statement that fails throws DbError and leaves the model with no query: no rows, no footers,
// and title clicks refused.
TEST_P(GridModelTest, FailingStatementLeavesTheGridEmpty) {
    insertFour();
    GridModel model;
    model.setColumns(columns());
    model.setQuery(query());
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_THROW(model.setQuery(Query(db(), QStringLiteral("select * from 没有这张表"))), DbError);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.hasQuery());
    EXPECT_EQ(model.footerText(Number), QString());
    EXPECT_FALSE(model.clickTitle(Customer));
}

INSTANTIATE_ENGINES(GridModelTest);

}  // namespace
