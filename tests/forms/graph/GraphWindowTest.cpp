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
    EXPECT_TRUE(graph.pnlGraphStatistic->isVisible());
    EXPECT_TRUE(graph.pnlStatistic->isVisible());
    EXPECT_FALSE(graph.pnlDataSets->isVisible());
    EXPECT_FALSE(graph.tbntClr->isVisible());
    EXPECT_FALSE(graph.UndoZoom->isEnabled());
    EXPECT_FALSE(graph.pnlSamplingRate->isEnabled());
    EXPECT_EQ(graph.txtDataNo->text(), "0");
    EXPECT_EQ(graph.txtAvgAll->text(), "***.* dB ");
    EXPECT_TRUE(graph.ToolButton4->isChecked());
    QStringList headers;
    for (int c = 0; c < graph.Grid2->columnCount(); ++c)
        headers << graph.Grid2->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"Set", "DATE", "TIME", "Rate", "Nums", "Weighting"}));

    graph.showClearButton(true);
    QApplication::processEvents(); // the tool bar lays itself out again
    EXPECT_TRUE(graph.tbntClr->isVisible());
}

TEST(GraphWindow, ToggleButtonsHideAndShowTheirPanels) {
    GraphWindows windows;
    auto owned = windows.make();
    TfrmGraph &graph = *owned;
    graph.show();
    QTest::mouseClick(graph.ToolButton1, Qt::LeftButton);
    EXPECT_FALSE(graph.pnlGraphStatistic->isVisible());
    QTest::mouseClick(graph.ToolButton2, Qt::LeftButton);
    EXPECT_FALSE(graph.pnlStatistic->isVisible());
    QTest::mouseClick(graph.ToolButton2, Qt::LeftButton);
    EXPECT_TRUE(graph.pnlStatistic->isVisible());
    QTest::mouseClick(graph.ToolButton1, Qt::LeftButton);
    EXPECT_TRUE(graph.pnlGraphStatistic->isVisible());

    // The annotation modes are one group.
    QTest::mouseClick(graph.ToolButton5, Qt::LeftButton);
    EXPECT_TRUE(graph.ToolButton5->isChecked());
    EXPECT_FALSE(graph.ToolButton4->isChecked());
}

TEST(GraphWindow, RateItemsCarryTheSystemDecimalSeparator) {
    QLocale::setDefault(QLocale(QLocale::German));
    GraphWindows windows;
    auto owned = windows.make();
    TfrmGraph &graph = *owned;
    graph.show();
    EXPECT_EQ(graph.txtSamplingRate->itemText(0), "0,1");
    EXPECT_EQ(graph.txtSamplingRate->itemText(8), "30,0");
    QLocale::setDefault(QLocale::c());
}

TEST(GraphWindow, ADataSetsRowWithADateChoosesItsDataSet) {
    GraphWindows windows;
    auto graph = windows.make();
    graph->pnlDataSets->show();
    showAndLayOut(*graph);
    graph->Grid2->setRowCount(2);
    graph->Grid2->setItem(0, 1, new QTableWidgetItem(QString()));
    graph->Grid2->setItem(1, 1, new QTableWidgetItem("2026-12-15"));
    QSignalSpy chosen(graph.get(), &TfrmGraph::dataSetChosen);
    auto clickRow = [&](int row) {
        const QRect cell = graph->Grid2->visualRect(graph->Grid2->model()->index(row, 2));
        QTest::mouseClick(graph->Grid2->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    clickRow(0); // an empty date cell
    EXPECT_EQ(chosen.count(), 0);
    clickRow(1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
}

TEST(GraphWindow, TheMainWindowsCloseQueryCanKeepTheWindowOpen) {
    GraphWindows windows;
    auto graph = windows.make();
    graph->show();
    QSignalSpy closed(graph.get(), &TfrmGraph::closed);
    bool allow = false;
    graph->closeQuery = [&allow] { return allow; };
    EXPECT_FALSE(graph->close());
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(closed.count(), 0);
    allow = true;
    EXPECT_TRUE(graph->close());
    EXPECT_EQ(closed.count(), 1);
}

} // namespace
