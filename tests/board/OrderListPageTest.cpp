#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "board/BoardQuery.h"
#include "board/ui/OrderListPage.h"
#include "core/grid/GridModel.h"
#include "core/ui/DataGrid.h"
#include "tests/board/OrderFixture.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

// On a page of ordinary width the detail grid beside the list still shows all its columns, 合计 (the
// order's amount, with the amount due under it) included, without scrolling sideways.
TEST(OrderListPageTest, DetailGridShowsItsLastColumnBesideTheList) {
    TestStore store(Engine::SQLite);
    for (auto kind : {OrderListPage::Kind::Board, OrderListPage::Kind::DineIn}) {
        OrderListPage page(kind, store.db());
        page.resize(1000, 500);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        const QTableView* detail = page.detail()->view();
        const int last = detail->model()->columnCount() - 1;
        const int rightEdge = detail->horizontalHeader()->sectionViewportPosition(last) +
                              detail->horizontalHeader()->sectionSize(last);
        EXPECT_LE(rightEdge, detail->viewport()->width());
    }
}

// The detail's 应收合计 follows its lines: a 查询 that lists no order empties the lines and the amount
// under 合计 with them, instead of leaving the last order's amount under an empty grid.
TEST(OrderListPageTest, TheAmountUnderTheDetailGoesWithItsLines) {
    TestStore store(Engine::SQLite);
    const QDate today = QDate::currentDate();
    addOrder(store.db(), {.number = QStringLiteral("A"), .day = today, .due = QStringLiteral("20")});
    OrderListPage page(OrderListPage::Kind::Board, store.db());
    page.load(BoardQuery::refresh(store.db().dialect(), today, DayPart::AllDay, BoardSort::OrderNumber));
    GridModel* list = page.list()->model();
    ASSERT_EQ(list->rowCount(), 1);
    page.list()->view()->setCurrentIndex(list->index(0, 1));
    GridModel* detail = page.detail()->model();
    ASSERT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(detail->footerText(0), QStringLiteral("应收合计："));
    EXPECT_EQ(detail->footerText(3), QStringLiteral("20.00"));

    BoardSearch paidOnly;
    paidOnly.state = StateFilter::DispatchedPaid;
    page.load(
        BoardQuery::search(store.db().dialect(), paidOnly, today, DayPart::AllDay, BoardSort::OrderNumber));
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(detail->rowCount(), 0);
    EXPECT_EQ(detail->footerText(3), QString());

    // Listed again, the order's amount is back once the operator is on it.
    page.load(BoardQuery::refresh(store.db().dialect(), today, DayPart::AllDay, BoardSort::OrderNumber));
    page.list()->view()->setCurrentIndex(list->index(0, 1));
    EXPECT_EQ(detail->footerText(3), QStringLiteral("20.00"));
}
