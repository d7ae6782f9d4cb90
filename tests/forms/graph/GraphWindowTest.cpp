/*
 * Checks the frame of the graph window: which panels and buttons show at the start for a given
 * role, what the toggle buttons do, how rate items are written, how a data set is picked and how
 * closing can be refused. Each test builds its own shared state and its windows over it, then
 * works through the widgets found by name. Signals are watched with spies set up before the action
 * that may send them.
 */
#include "forms/graph/GraphWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(GraphWindow, StartsWithItsStatisticsShownAndTheRealTimeControlsHidden) {
    GraphWindows windows;
    auto owned = windows.make();
    TfrmGraph &graph = *owned;
    graph.show();
    // A child reports itself visible only when the window holding it is shown, hence the show()
    // above.
    EXPECT_TRUE(ui<QWidget>(graph, "pnlGraphStatistic")->isVisible());
    EXPECT_TRUE(ui<QWidget>(graph, "pnlStatistic")->isVisible());
    EXPECT_FALSE(ui<QWidget>(graph, "pnlDataSets")->isVisible());
    EXPECT_FALSE(ui<QToolButton>(graph, "tbntClr")->isVisible());
    EXPECT_FALSE(ui<QToolButton>(graph, "UndoZoom")->isEnabled());
    EXPECT_FALSE(ui<QWidget>(graph, "pnlSamplingRate")->isEnabled());
    EXPECT_EQ(ui<QLabel>(graph, "txtDataNo")->text(), "0");
    EXPECT_EQ(ui<QLabel>(graph, "txtAvgAll")->text(), "***.* dB ");
    EXPECT_TRUE(ui<QToolButton>(graph, "ToolButton4")->isChecked());
    QStringList headers;
    for (int c = 0; c < ui<QTableWidget>(graph, "Grid2")->columnCount(); ++c)
        headers << ui<QTableWidget>(graph, "Grid2")->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"Set", "DATE", "TIME", "Rate", "Nums", "Weighting"}));

    auto realTime = windows.make(GraphRole::RealTime);
    realTime->show();
    QApplication::processEvents(); // the tool bar lays itself out again
    EXPECT_TRUE(ui<QToolButton>(realTime, "tbntClr")->isVisible());
}

TEST(GraphWindow, ToggleButtonsHideAndShowTheirPanels) {
    GraphWindows windows;
    auto owned = windows.make();
    TfrmGraph &graph = *owned;
    graph.show();
    QTest::mouseClick(ui<QToolButton>(graph, "ToolButton1"), Qt::LeftButton);
    EXPECT_FALSE(ui<QWidget>(graph, "pnlGraphStatistic")->isVisible());
    QTest::mouseClick(ui<QToolButton>(graph, "ToolButton2"), Qt::LeftButton);
    EXPECT_FALSE(ui<QWidget>(graph, "pnlStatistic")->isVisible());
    QTest::mouseClick(ui<QToolButton>(graph, "ToolButton2"), Qt::LeftButton);
    // The outer check matters here: pnlGraphStatistic is still hidden at this point, so
    // pnlStatistic can only be visible if it does not sit inside that panel.
    EXPECT_TRUE(ui<QWidget>(graph, "pnlStatistic")->isVisible());
    QTest::mouseClick(ui<QToolButton>(graph, "ToolButton1"), Qt::LeftButton);
    EXPECT_TRUE(ui<QWidget>(graph, "pnlGraphStatistic")->isVisible());

    // The annotation modes are one group.
    QTest::mouseClick(ui<QToolButton>(graph, "ToolButton5"), Qt::LeftButton);
    EXPECT_TRUE(ui<QToolButton>(graph, "ToolButton5")->isChecked());
    EXPECT_FALSE(ui<QToolButton>(graph, "ToolButton4")->isChecked());
}

TEST(GraphWindow, RateItemsCarryTheSystemDecimalSeparator) {
    // Set before the shared state and the window are built, so both are made under the German
    // locale.
    QLocale::setDefault(QLocale(QLocale::German));
    GraphWindows windows;
    auto owned = windows.make();
    TfrmGraph &graph = *owned;
    graph.show();
    EXPECT_EQ(ui<QComboBox>(graph, "txtSamplingRate")->itemText(0), "0,1");
    EXPECT_EQ(ui<QComboBox>(graph, "txtSamplingRate")->itemText(8), "30,0");
    // The default locale holds for the whole process, so it must be put back for later tests. The
    // checks above use EXPECT, which lets the test reach this line even when one fails.
    QLocale::setDefault(QLocale::c());
}

TEST(GraphWindow, ADataSetsRowWithADateChoosesItsDataSet) {
    GraphWindows windows;
    auto graph = windows.make(GraphRole::DataLogger);
    // The cells need their final places before a click can be aimed at one.
    showAndLayOut(*graph);
    EXPECT_TRUE(ui(graph, "pnlDataSets")->isVisible());
    graph->showDataSets({{"1", QString()}, {"2", "2026-12-15"}});
    QTableWidget *grid = ui<QTableWidget>(graph, "Grid2");
    QSignalSpy chosen(graph.get(), &TfrmGraph::dataSetChosen);
    auto clickRow = [&](int row) {
        // Column 2 is TIME, not DATE: the click may land on another cell of the row, and the row's
        // date still decides. The rectangle is in viewport coordinates, so the click goes to the
        // viewport.
        const QRect cell = grid->visualRect(grid->model()->index(row, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    clickRow(0); // an empty date cell
    EXPECT_EQ(chosen.count(), 0);
    clickRow(1);
    ASSERT_EQ(chosen.count(), 1);
    // The signal carries the row counted from 0, not the set's label, which is "2" here.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
}

TEST(GraphWindow, TheMainWindowsCloseQueryCanKeepTheWindowOpen) {
    GraphWindows windows;
    auto graph = windows.make();
    graph->show();
    QSignalSpy closed(graph.get(), &TfrmGraph::closed);
    bool allow = false;
    // Captures allow by reference, so the later change to true reaches the query without setting
    // it again.
    graph->closeQuery = [&allow] { return allow; };
    EXPECT_FALSE(graph->close());
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(closed.count(), 0);
    allow = true;
    // The fixture turns off deletion on close, so the window remains valid after this and its
    // owner frees it.
    EXPECT_TRUE(graph->close());
    EXPECT_EQ(closed.count(), 1);
}

} // namespace
