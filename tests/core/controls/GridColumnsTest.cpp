// Grid columns widen to show their headings and values whole, on a grid as a window shows it.
#include "platform/GridColumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(GridColumns, AColumnShowsItsHeadingAndValuesWholeAndIsNeverNarrowed) {
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("OrderItemSeqID"), QStringLiteral("PO"), QStringLiteral("Note")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("1")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("EXP-25-00001")));
    model.setItem(1, 2, new QStandardItem(QStringLiteral("x")));
    QTableView grid;
    grid.setModel(&model);
    grid.resize(900, 300);
    grid.setColumnWidth(0, 20);  // narrower than its heading
    grid.setColumnWidth(1, 20);  // narrower than a value
    grid.setColumnWidth(2, 400); // wide enough: stays as the window set it
    platform::keepColumnsFitted(grid);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QApplication::processEvents();

    const QFontMetrics fm(grid.font());
    EXPECT_GE(grid.columnWidth(0), fm.horizontalAdvance(QStringLiteral("OrderItemSeqID")));
    EXPECT_GE(grid.columnWidth(1), fm.horizontalAdvance(QStringLiteral("EXP-25-00001")));
    EXPECT_EQ(grid.columnWidth(2), 400);
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(grid.columnWidth(c), platform::columnNeed(grid, c)) << c;

    // Rows that come later are fitted too.
    model.setItem(1, 1, new QStandardItem(QStringLiteral("EXP-25-00001/REVISED-ORDER")));
    QTest::qWait(10);
    EXPECT_GE(grid.columnWidth(1), fm.horizontalAdvance(QStringLiteral("EXP-25-00001/REVISED-ORDER")));
}

} // namespace
