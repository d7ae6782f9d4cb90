/*
 * Fills a DataSetStore by hand, passes it to FillDataSetsList or ShowDataSet, and reads the result
 * back from the graph window's widgets and chart. The store keeps one entry per set in its Set
 * vectors, while the readings of the sets lie one after another in Levels and Times. A set's first
 * reading is therefore found by adding up the counts before it, and the order of the addSet calls
 * decides the index of each set.
 */
#include "forms/logger/DataSetView.h"
#include "forms/GraphChart.h"
#include "forms/graph/GraphWindowFixture.h"
#include "forms/graph/TwoThumbSlider.h"
#include "logger/DataSetStore.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

// The data logger window's list and chart over a hand-made store: the values
// below are written here, not produced by the parser.
class DataSetViewTest : public ::testing::Test {
protected:
    // windows makes the graph, so it is declared before graph: it is constructed first and
    // destroyed last.
    DataSetViewTest() : graph(windows.make()) {}

    // A set whose readings are level0, level0 + 1, ... one interval apart.
    void addSet(const QDateTime &start, int interval, int count, std::uint8_t weighting,
                float level0) {
        // Times are in days, so the interval in seconds is divided by kSecondsPerDay further down.
        const double t0 = toDateTimeValue(start);
        store.SetStart.push_back(t0);
        store.SetInterval.push_back(interval);
        store.SetCount.push_back(count);
        store.SetWeighting.push_back(weighting);
        store.SetBegin.push_back(0);
        store.SetEnd.push_back(0);
        // The readings rise, so the last is the maximum and the first the minimum, both counted
        // from the start of the set. An empty set gets -1 here.
        store.SetMaxIndex.push_back(count - 1);
        store.SetMinIndex.push_back(0);
        // The mean of evenly rising values: five readings from 90.5 give 90.5 + 4 / 2 = 92.5.
        store.SetAverage.push_back(level0 + (count - 1) / 2.0);
        for (int i = 0; i < count; ++i) {
            store.Levels.push_back(level0 + i);
            store.Times.push_back(t0 + i * interval / kSecondsPerDay);
        }
    }
    QStringList row(int r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << (ui<QTableWidget>(graph, "Grid2")->item(r, c)
                          ? ui<QTableWidget>(graph, "Grid2")->item(r, c)->text()
                          : QString());
        return cells;
    }

    GraphWindows windows;
    std::unique_ptr<TfrmGraph> graph;
    DataSetStore store;
    const QDateTime start{QDate(2024, 3, 15), QTime(10, 30, 0)};
};

TEST_F(DataSetViewTest, ListHasOneRowPerSetAndSelectsTheFirst) {
    addSet(start, 60, 10, 0x08, 60);
    addSet(start.addSecs(3600), 5, 20, 0x00, 70);
    // 0x18 has one more bit set than 0x08 and is still listed as A; the set with 0x00 is listed as
    // C.
    addSet(start.addSecs(7200), 0, 5, 0x18, 80);
    FillDataSetsList(*graph, store, windows.conventions);
    ASSERT_EQ(ui<QTableWidget>(graph, "Grid2")->rowCount(), 3);
    EXPECT_EQ(row(0), (QStringList{"1", "2024-03-15", "10:30:00", "01:00", "10", "A"}));
    EXPECT_EQ(row(1), (QStringList{"2", "2024-03-15", "11:30:00", "00:05", "20", "C"}));
    EXPECT_EQ(row(2), (QStringList{"3", "2024-03-15", "12:30:00", "00:00", "5", "A"}));
    const QList<QTableWidgetSelectionRange> selected =
        ui<QTableWidget>(graph, "Grid2")->selectedRanges();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].topRow(), 0);
    EXPECT_EQ(selected[0].bottomRow(), 0);

    // A shorter store leaves no rows of the longer one.
    store = DataSetStore();
    // addSet appends, so the store was replaced by a new one first; otherwise this would be a
    // fourth set.
    addSet(start, 2, 4, 0, 50);
    FillDataSetsList(*graph, store, windows.conventions);
    EXPECT_EQ(ui<QTableWidget>(graph, "Grid2")->rowCount(), 1);
}

// Each column caption, and each text of the list, fits its column in the
// font it is drawn with, also before any set is shown.
TEST_F(DataSetViewTest, CaptionsAndTextsFitTheirColumns) {
    auto *grid = ui<QTableWidget>(graph, "Grid2");
    QHeaderView *header = grid->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    auto checkFits = [&] {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString caption = grid->horizontalHeaderItem(c)->text();
            SCOPED_TRACE(caption.toStdString());
            EXPECT_LE(header->fontMetrics().horizontalAdvance(caption) + 2 * margin,
                      header->sectionSize(c));
            // No item exists before the list is filled, so the first call checks the captions
            // alone and the second also checks the texts of row 0.
            if (const QTableWidgetItem *item = grid->item(0, c)) {
                EXPECT_LE(grid->fontMetrics().horizontalAdvance(item->text()),
                          grid->columnWidth(c));
            }
        }
    };
    checkFits();
    addSet(start, 60, 10, 0x08, 60);
    FillDataSetsList(*graph, store, windows.conventions);
    checkFits();
}

TEST_F(DataSetViewTest, IntervalTextHasTwoDigitMinutesAndSeconds) {
    EXPECT_EQ(intervalText(5), "00:05");
    EXPECT_EQ(intervalText(60), "01:00");
    // 59 and 60 lie on either side of the carry from seconds into minutes.
    EXPECT_EQ(intervalText(59), "00:59");
    EXPECT_EQ(intervalText(0), "00:00");
}

TEST_F(DataSetViewTest, ShowingTheThirdSetHandsTheChartItsOwnReadings) {
    addSet(start, 2, 10, 0x08, 40);
    addSet(start.addSecs(100), 2, 20, 0x08, 50);
    addSet(start.addSecs(200), 2, 5, 0x08, 90.5f);
    ShowDataSet(*graph, store, 2, windows.conventions);
    Chart &chart = chartOf(graph);
    ASSERT_EQ(chart.points(), 5);
    for (int i = 0; i < 5; ++i) {
        // The two sets before this one hold 10 + 20 readings, so its own begin at index 30.
        EXPECT_FLOAT_EQ(chart.y(0, i), store.Levels[30 + i]);
        EXPECT_DOUBLE_EQ(chart.x(0, i), store.Times[30 + i]);
    }
    EXPECT_EQ(ui<QLabel>(graph, "txtDataNo")->text(), "5");
    EXPECT_EQ(ui<QComboBox>(graph, "txtSamplingRate")->currentText(), "2");
    EXPECT_EQ(ui<QLabel>(graph, "txtMax")->text(), "94.5");
    EXPECT_EQ(ui<QLabel>(graph, "txtMin")->text(), "90.5");
    EXPECT_EQ(ui<QLabel>(graph, "txtAvgAll")->text(), "92.5");
    // 200 s after 10:30:00 is 10:33:20. The maximum is the fifth reading, 4 * 2 s later, at
    // 10:33:28.
    EXPECT_EQ(ui<QLabel>(graph, "txtStartTime")->text(), "2024-03-15 10:33:20");
    EXPECT_EQ(ui<QLabel>(graph, "txtMaxTime")->text(), "2024-03-15 10:33:28");
}

TEST_F(DataSetViewTest, SetOfAHundredFiveSecondReadingsSpansFiveHundredSeconds) {
    addSet(start, 5, 100, 0x08, 30);
    ShowDataSet(*graph, store, 0, windows.conventions);
    const double t0 = toDateTimeValue(start);
    EXPECT_NEAR(chartOf(graph).settings().manualMinX, t0, 1e-9);
    // The axis covers 100 whole intervals, 500 s, although the last reading lies only 99 * 5 = 495
    // s after the first.
    EXPECT_NEAR(chartOf(graph).settings().manualMaxX, t0 + 500 / kSecondsPerDay, 1e-9);
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->minimum(), 0);
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->maximum(), 100);
    // The thumbs start at one and two thirds of the range, rounded down: 100 / 3 gives 33 and 200
    // / 3 gives 66.
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->Value1(), 33);
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->Value2(), 66);
}

TEST_F(DataSetViewTest, SetOutOfRangeChangesNothingAndAnEmptySetShowsNoFigures) {
    addSet(start, 2, 10, 0x08, 40);
    addSet(start.addSecs(100), 2, 0, 0x08, 0);
    ShowDataSet(*graph, store, 0, windows.conventions);
    // With two sets, 2 is the first index past the end and -1 lies before the start. Both calls
    // must leave the ten readings of set 0 on show.
    ShowDataSet(*graph, store, 2, windows.conventions);
    ShowDataSet(*graph, store, -1, windows.conventions);
    EXPECT_EQ(ui<QLabel>(graph, "txtDataNo")->text(), "10");
    EXPECT_EQ(chartOf(graph).points(), 10);

    ShowDataSet(*graph, store, 1, windows.conventions);
    EXPECT_EQ(ui<QLabel>(graph, "txtDataNo")->text(), "0");
    EXPECT_EQ(chartOf(graph).points(), 0);
    // The store does hold an average and a maximum index of -1 for the empty set, so the blank
    // fields depend on its count being checked.
    EXPECT_EQ(ui<QLabel>(graph, "txtMax")->text(), "");
    EXPECT_EQ(ui<QLabel>(graph, "txtMin")->text(), "");
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->maximum(), 0);
}

} // namespace
