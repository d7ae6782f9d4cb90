/*
 * Checks what the graph window shows at the start, how its tool buttons react to clicks and how
 * its rate list follows the default locale. Each test builds its own TfrmGraph and shows it first,
 * since Qt reports a child widget as visible just while its window is shown. The controls are
 * reached through the window's public members.
 */
#include "forms/Ugraph.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(GraphWindow, StartsWithItsStatisticsShownAndTheRealTimeControlsHidden) {
    TfrmGraph graph;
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
    TfrmGraph graph;
    graph.show();
    QTest::mouseClick(graph.ToolButton1, Qt::LeftButton);
    EXPECT_FALSE(graph.pnlGraphStatistic->isVisible());
    QTest::mouseClick(graph.ToolButton2, Qt::LeftButton);
    EXPECT_FALSE(graph.pnlStatistic->isVisible());
    QTest::mouseClick(graph.ToolButton2, Qt::LeftButton);
    // pnlGraphStatistic is still hidden at this point, so this panel's visibility does not depend
    // on it.
    EXPECT_TRUE(graph.pnlStatistic->isVisible());
    QTest::mouseClick(graph.ToolButton1, Qt::LeftButton);
    EXPECT_TRUE(graph.pnlGraphStatistic->isVisible());

    // The annotation modes are one group.
    QTest::mouseClick(graph.ToolButton5, Qt::LeftButton);
    EXPECT_TRUE(graph.ToolButton5->isChecked());
    EXPECT_FALSE(graph.ToolButton4->isChecked());
}

TEST(GraphWindow, RateItemsCarryTheSystemDecimalSeparator) {
    // Set before the window is built, so that its list is filled with this locale in force.
    QLocale::setDefault(QLocale(QLocale::German));
    TfrmGraph graph;
    graph.show();
    EXPECT_EQ(graph.txtSamplingRate->itemText(0), "0,1");
    EXPECT_EQ(graph.txtSamplingRate->itemText(8), "30,0");
    // The default locale is shared by the whole process, so C is put in place for later tests. A
    // failed EXPECT_EQ does not end the test, so this line is still reached.
    QLocale::setDefault(QLocale::c());
}

} // namespace
