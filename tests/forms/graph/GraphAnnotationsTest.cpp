/*
 * Drives two real graph windows over one shared GraphWindows state and checks how notes are added,
 * listed, erased and numbered. A tool button sets the shared mode, a click on the plot then adds a
 * note, and the chart under test is read back by note index. The counter belongs to the shared
 * state while the notes belong to each chart, so the indexes expected in one window depend on what
 * was done in the other. Every test starts with the counter at 4, which makes 5 the first index
 * given to a note.
 */
#include "forms/GraphChart.h"
#include "forms/graph/ChartAnnotations.h"
#include "forms/graph/GraphWindowFixture.h"
#include "forms/graph/Uannoedit.h"
#include "forms/graph/Udelanno.h"
#include "graph/GraphText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class GraphAnnotations : public ::testing::Test {
protected:
    // Both charts get the same points and scales and are laid out before a test runs, because the
    // tests turn pixels into data values and back.
    void SetUp() override {
        for (TfrmGraph *graph : {first.get(), second.get()}) {
            fillTenPoints(chartOf(graph));
            showAndLayOut(*graph);
        }
    }

    static QPoint centre(TfrmGraph &graph) { return chartOf(graph).plotRect().center(); }
    static void clickChart(TfrmGraph &graph, QPoint at) {
        QTest::mouseClick(plotOf(chartOf(graph)), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The note does not land on the clicked pixel but at the centre of the cross pointer, 15
    // pixels right and down from it.
    void addCross(TfrmGraph &graph, QPoint at) {
        QTest::mouseClick(ui<QToolButton>(graph, "ToolButton5"), Qt::LeftButton);
        clickChart(graph, at);
    }
    // Text mode, a click, and the text dialog answered with OK or Cancel.
    void addText(TfrmGraph &graph, QPoint at, const QString &text, bool ok) {
        QTest::mouseClick(ui<QToolButton>(graph, "ToolButton9"), Qt::LeftButton);
        // The answer has to be queued before the click: the dialog is modal, so the click does not
        // return until the dialog is closed from inside this callback.
        onNextDialog([text, ok](QWidget *dialog) {
            auto *edit = qobject_cast<TfrmAnnoEdit *>(dialog);
            ASSERT_NE(edit, nullptr);
            ui<QLineEdit>(edit, "Edit1")->setText(text);
            QTest::mouseClick(ui<QPushButton>(edit, ok ? "BitBtn1" : "BitBtn2"), Qt::LeftButton);
        });
        clickChart(graph, at);
    }
    // The erase list's rows as "time|contents".
    QStringList eraseList(TfrmGraph &graph) {
        QStringList rows;
        // The callback fills rows by reference while the click below is still waiting in the modal
        // dialog, so rows is complete when that click returns. BitBtn2 closes the list without
        // erasing.
        onNextDialog([&rows](QWidget *dialog) {
            auto *list = qobject_cast<TfrmDelAnno *>(dialog);
            ASSERT_NE(list, nullptr);
            const QTableWidget *grid = ui<QTableWidget>(list, "StringGrid1");
            for (int r = 0; r < grid->rowCount(); ++r)
                rows << grid->item(r, 1)->text() + "|" + grid->item(r, 2)->text();
            QTest::mouseClick(ui<QPushButton>(list, "BitBtn2"), Qt::LeftButton);
        });
        QTest::mouseClick(ui<QToolButton>(graph, "ToolButton13"), Qt::LeftButton);
        return rows;
    }
    QString timeAt(TfrmGraph &graph, QPoint pixel) {
        return lx742::timeStampText(chartOf(graph).pixelToData(pixel).x(), windows.conventions);
    }

    // Must stay above the two graphs: members are initialised in order of declaration and both
    // call windows.make(). Destruction runs in reverse, so the graphs go before the state they
    // were built over.
    GraphWindows windows;
    std::unique_ptr<TfrmGraph> first = windows.make();
    std::unique_ptr<TfrmGraph> second = windows.make();
};

TEST_F(GraphAnnotations, TwoWindowsShareTheCounterAndKeepTheirOwnNotes) {
    const QPoint at = centre(*first);
    addCross(*first, at);
    ASSERT_EQ(windows.annotations.AnnotationCount, 5);
    // A note's type carries the same number as the mode that made it: 2 for a cross, 0 for a text.
    const lx742::GraphAnnotation cross = chartOf(first).graphAnnotation(5);
    EXPECT_EQ(cross.type, 2);
    const QPointF aimed = chartOf(first).pixelToData(at + QPoint(15, 15));
    EXPECT_EQ(QPointF(cross.x, cross.y), aimed) << "the centre of the cross pointer";

    // Showing another window puts every window back to normal clicks.
    second->hide();
    second->show();
    // The reset changes the shared mode but leaves the first window's cross button checked, so a
    // checked button does not tell which mode is in force.
    EXPECT_EQ(windows.annotations.AnnotationMode, lx742::Annotations::kNormal);
    EXPECT_TRUE(ui<QToolButton>(first, "ToolButton5")->isChecked());

    addText(*second, at, "loud truck", true);
    EXPECT_EQ(windows.annotations.AnnotationCount, 6);
    // The text takes index 6 because the first window's cross already moved the shared counter to
    // 5; index 5 stays unused on this chart.
    const lx742::GraphAnnotation text = chartOf(second).graphAnnotation(6);
    EXPECT_EQ(text.type, 0);
    EXPECT_EQ(text.text, "loud truck");
    EXPECT_EQ(QPointF(text.x, text.y), chartOf(second).pixelToData(at + QPoint(1, 7)));
    EXPECT_FALSE(chartOf(second).hasGraphAnnotation(5));

    EXPECT_EQ(eraseList(*second), QStringList{timeAt(*second, at + QPoint(1, 7)) + "|loud truck"});
    EXPECT_EQ(eraseList(*first), QStringList{timeAt(*first, at + QPoint(15, 15)) + "|X"});
}

TEST_F(GraphAnnotations, ClicksOutsideThePlotNormalClicksAndCancelAddNothing) {
    const QRect plot = chartOf(first).plotRect();
    // The click itself is inside the plot, but 15 pixels further on the note would lie 5 pixels
    // past the right and bottom edges, so it is refused and the counter stays at 4.
    addCross(*first, plot.bottomRight() - QPoint(10, 10)); // the cross centre falls outside
    QTest::mouseClick(ui<QToolButton>(first, "ToolButton4"), Qt::LeftButton);
    clickChart(*first, plot.center());
    addText(*first, plot.center(), "never", false);
    EXPECT_EQ(windows.annotations.AnnotationCount, 4);
    EXPECT_FALSE(chartOf(first).hasGraphAnnotation(5));
}

TEST_F(GraphAnnotations, DeleteInTheEraseListErasesTheSelectedRows) {
    const QPoint at = centre(*first);
    // Gives the crosses indexes 5, 6 and 7, which are rows 0, 1 and 2 of the erase list. Selecting
    // rows 1 to 2 must therefore hide 6 and 7 and leave 5.
    for (int i = 0; i < 3; ++i)
        addCross(*first, at + QPoint(20 * i, 0));
    onNextDialog([](QWidget *dialog) {
        auto *list = qobject_cast<TfrmDelAnno *>(dialog);
        ASSERT_NE(list, nullptr);
        ui<QTableWidget>(list, "StringGrid1")
            ->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
        QTest::mouseClick(ui<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    QTest::mouseClick(ui<QToolButton>(first, "ToolButton13"), Qt::LeftButton);
    EXPECT_TRUE(chartOf(first).isGraphAnnotationShown(5));
    EXPECT_FALSE(chartOf(first).isGraphAnnotationShown(6));
    EXPECT_FALSE(chartOf(first).isGraphAnnotationShown(7));
}

TEST_F(GraphAnnotations, ANoteAfterAClearElsewhereDoesNotReplaceOneThisChartShows) {
    const QPoint at = centre(*first);
    addCross(*first, at); // index 5 on the first chart
    // Wraps the second chart, so the clear resets the shared counter without touching the note
    // that the first chart still shows at index 5.
    lx742::ChartAnnotations realTime(chartOf(second));
    windows.annotations.clearRealTime(realTime); // the counter goes back to 3
    addCross(*first, at + QPoint(20, 0));        // index 4 is free here
    addCross(*first, at + QPoint(40, 0));        // 5 is taken: 6
    EXPECT_EQ(chartOf(first).graphAnnotation(5).x,
              chartOf(first).pixelToData(at + QPoint(15, 15)).x());
    EXPECT_TRUE(chartOf(first).isGraphAnnotationShown(4));
    EXPECT_TRUE(chartOf(first).isGraphAnnotationShown(6));
    EXPECT_EQ(windows.annotations.AnnotationCount, 6);
}

TEST_F(GraphAnnotations, AfterAClearOfTheSameChartTheNextNoteTakesIndexFour) {
    addCross(*first, centre(*first));
    // Here the cleared chart is the one that held note 5. The counter restarts at 3, the next two
    // crosses take 4 and 5, and nothing is skipped.
    lx742::ChartAnnotations realTime(chartOf(first));
    windows.annotations.clearRealTime(realTime);
    addCross(*first, centre(*first));
    addCross(*first, centre(*first));
    EXPECT_EQ(windows.annotations.AnnotationCount, 5) << "cleared notes are free again";
    EXPECT_NE(chartOf(first).graphAnnotation(5).x, 0);
}

TEST_F(GraphAnnotations, AClickedDataPointGetsTheYellowMarker) {
    lx742::ChartSettings settings = chartOf(first).settings();
    // Without hot spots a click in normal mode adds nothing; with them it puts the marker in index
    // 2, below the indexes used for notes.
    settings.allowDataHotSpots = true;
    chartOf(first).setSettings(settings);
    const QPoint point = chartOf(first).dataToPixel(QPointF(pointTime(4), kLevels[4])).toPoint();
    clickChart(*first, point);
    const lx742::GraphAnnotation marker = chartOf(first).graphAnnotation(2);
    EXPECT_EQ(marker.type, 2);
    EXPECT_EQ(marker.color, QColor(255, 255, 0));
    // The marker takes the point's own time and level, not the values under the rounded click
    // pixel.
    EXPECT_EQ(marker.x, pointTime(4));
    EXPECT_EQ(marker.text, "10:00:04\r41.0 dB");
}

TEST_F(GraphAnnotations, ModeButtonsSetTheSharedModeAndThePointer) {
    QTest::mouseClick(ui<QToolButton>(first, "ToolButton9"), Qt::LeftButton);
    EXPECT_EQ(windows.annotations.AnnotationMode, 0);
    EXPECT_EQ(chartOf(first).cursor().shape(), Qt::IBeamCursor);
    QTest::mouseClick(ui<QToolButton>(first, "ToolButton5"), Qt::LeftButton);
    EXPECT_EQ(windows.annotations.AnnotationMode, 2);
    EXPECT_EQ(chartOf(first).cursor().shape(), Qt::BitmapCursor);
    QTest::mouseClick(ui<QToolButton>(first, "ToolButton4"), Qt::LeftButton);
    EXPECT_EQ(windows.annotations.AnnotationMode, -99);
    EXPECT_EQ(chartOf(first).cursor().shape(), Qt::ArrowCursor);
}

} // namespace
