/*
 * Checks the figures a graph window derives from its chart, using the ten fixed points of the
 * fixture, and then the option dialog that can save the chart's look as a template.
 * ShowGraphStatistics fills the labels and places the two cursors; after that the slider moves the
 * cursors, and the shared indexes, the line cursors on the chart and the figures between A and B
 * have to follow. Expected texts are worked out by hand from kLevels, so a change to those levels
 * or to the scales breaks many of them at once. Messages and questions go to recorders in place of
 * real boxes.
 */
#include "files/GraphFile.h"
#include "forms/GraphChart.h"
#include "forms/common/Messages.h"
#include "forms/graph/GraphWindowFixture.h"
#include "forms/graph/TwoThumbSlider.h"
#include "graph/GraphText.h"
#include "support/FileSizeLimit.h"

#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class GraphFigures : public ::testing::Test {
protected:
    void SetUp() override {
        fillTenPoints(chartOf(graph));
        showAndLayOut(*graph);
        // The recorder captures this fixture, so TearDown must unset it before the fixture is
        // destroyed.
        lx742::setMessageRecorder([this](const QString &text) { messages << text; });
    }
    void TearDown() override {
        lx742::setMessageRecorder(nullptr);
        // This fixture sets no answerer itself; the reset serves GraphOption, whose answerer
        // captures the fixture too.
        lx742::setQuestionAnswerer(nullptr);
    }

    QRect plotRect() const { return chartOf(graph).plotRect(); }

    GraphWindows windows;
    std::unique_ptr<TfrmGraph> graph = windows.make();
    QStringList messages;
};

TEST_F(GraphFigures, ShowGraphStatisticsFillsTheFieldsAndPutsTheCursorsAtThirds) {
    // Nothing is computed when the chart is filled, so tests that look at cursors or figures call
    // this first.
    graph->ShowGraphStatistics();
    EXPECT_EQ(ui<QLabel>(graph, "txtStartTime")->text(), "2026-12-15 10:00:00");
    EXPECT_EQ(ui<QComboBox>(graph, "txtSamplingRate")->currentText(), "0.9"); // 9 s over 10 points
    EXPECT_EQ(ui<QLabel>(graph, "txtDataNo")->text(), "10");
    // The plain mean of the levels: they add up to 510, and 510 / 10 = 51.0. It is not an energy
    // average.
    EXPECT_EQ(ui<QLabel>(graph, "txtAvgAll")->text(), "51.0");
    EXPECT_EQ(ui<QLabel>(graph, "txtMax")->text(), "60.0");
    EXPECT_EQ(ui<QLabel>(graph, "txtMaxTime")->text(), "2026-12-15 10:00:03")
        << "ties keep the earliest";
    EXPECT_EQ(ui<QLabel>(graph, "txtMin")->text(), "40.5");
    EXPECT_EQ(ui<QLabel>(graph, "txtMinTime")->text(), "2026-12-15 10:00:08");

    // The slider counts point indexes, so ten points give 0 to 9, and the thumbs start at one and
    // two thirds of that: 3 and 6.
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->maximum(), 9);
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->Value1(), 3);
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->Value2(), 6);
    EXPECT_EQ(windows.cursors.CursorAIndex, 3);
    EXPECT_EQ(windows.cursors.CursorBIndex, 6);
    EXPECT_EQ(ui<QLabel>(graph, "txtCursorA")->text(), "60.0");
    EXPECT_EQ(ui<QLabel>(graph, "txtCursorATime")->text(), "2026-12-15 10:00:03");
    EXPECT_EQ(ui<QLabel>(graph, "txtCursorB")->text(), "58.0");
    EXPECT_EQ(ui<QLabel>(graph, "txtCursorBTime")->text(), "2026-12-15 10:00:06");
    EXPECT_EQ(chartOf(graph).lineCursor(0).x, pointTime(3));
    EXPECT_EQ(chartOf(graph).lineCursor(0).text, "|t10:00:03\n60.0dB");
    EXPECT_EQ(chartOf(graph).lineCursor(1).text, "|t10:00:06\n58.0dB");
    EXPECT_EQ(ui<QLabel>(graph, "txtMaxAB")->text(), "60.0");
    EXPECT_EQ(ui<QLabel>(graph, "txtMinAB")->text(), "41.0");
    EXPECT_EQ(ui<QLabel>(graph, "txtMinABTime")->text(), "2026-12-15 10:00:04");
    // Both ends count: points 3 to 6 are 60, 41, 45 and 58, together 204, and 204 / 4 = 51.0. That
    // it equals the average of all points is chance.
    EXPECT_EQ(ui<QLabel>(graph, "txtAvgAB")->text(), "51.0");
}

TEST_F(GraphFigures, MovingTheThumbsRecomputesTheStretch) {
    graph->ShowGraphStatistics();
    struct Case {
        int a, b;
        const char *max, *maxTime, *min, *minTime, *avg;
    } const cases[] = {
        {3, 7, "60.0", "10:00:03", "41.0", "10:00:04", "52.8"}, // tie: the earlier point
        {7, 3, "60.0", "10:00:03", "41.0", "10:00:04", "52.8"}, // reversed cursors
        {5, 5, "45.0", "10:00:05", "45.0", "10:00:05", "45.0"}, // one point
    };
    // The slider keeps its state from case to case. In the second case the thumbs go from 3 and 7
    // through 7 and 7 to 7 and 3, so they must be free to meet and to cross.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        ui<TwoThumbSlider>(graph, "Slider1")->setValue1(c.a);
        ui<TwoThumbSlider>(graph, "Slider1")->setValue2(c.b);
        EXPECT_EQ(windows.cursors.CursorAIndex, c.a);
        // Reversed cursors are stored as they stand and not swapped; only the stretch between them
        // is read from the lower index to the higher. For 3 to 7 the levels add up to 264, and 264
        // / 5 = 52.8.
        EXPECT_EQ(windows.cursors.CursorBIndex, c.b);
        EXPECT_EQ(ui<QLabel>(graph, "txtMaxAB")->text(), c.max);
        EXPECT_EQ(ui<QLabel>(graph, "txtMaxABTime")->text(), QString("2026-12-15 ") + c.maxTime);
        EXPECT_EQ(ui<QLabel>(graph, "txtMinAB")->text(), c.min);
        EXPECT_EQ(ui<QLabel>(graph, "txtMinABTime")->text(), QString("2026-12-15 ") + c.minTime);
        EXPECT_EQ(ui<QLabel>(graph, "txtAvgAB")->text(), c.avg);
        EXPECT_EQ(chartOf(graph).lineCursor(1).x, pointTime(c.b));
    }
}

TEST_F(GraphFigures, DraggingAThumbMovesItsCursor) {
    graph->ShowGraphStatistics();
    TwoThumbSlider *slider = ui<TwoThumbSlider>(graph, "Slider1");
    // Index 0 lies on the slider's first pixel and index 9 on its last, so nine steps share width
    // - 1 pixels.
    const auto at = [slider](int value) {
        return QPoint(value * (slider->width() - 1) / 9, slider->height() / 2);
    };
    // The thumb nearer the mouse follows it: B from 6 to 8.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at(7));
    // The press at 7 is one step from B at 6 and four from A at 3, so it takes hold of B, and the
    // move then carries B along.
    QTest::mouseMove(slider, at(8));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at(8));
    EXPECT_EQ(windows.cursors.CursorBIndex, 8);
    EXPECT_EQ(ui<QLabel>(graph, "txtCursorB")->text(), "40.5");
    EXPECT_EQ(ui<QLabel>(graph, "txtCursorBTime")->text(), "2026-12-15 10:00:08");
    EXPECT_EQ(chartOf(graph).lineCursor(1).text, "|t10:00:08\n40.5dB");
    EXPECT_EQ(ui<QLabel>(graph, "txtMinAB")->text(), "40.5");
    // A to the first point.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, at(0));
    EXPECT_EQ(windows.cursors.CursorAIndex, 0);
    EXPECT_EQ(ui<QLabel>(graph, "txtCursorA")->text(), "50.0");
    // With A at 0 and B at 8 the stretch holds nine points that add up to 461.5, and 461.5 / 9 =
    // 51.28.
    EXPECT_EQ(ui<QLabel>(graph, "txtAvgAB")->text(), "51.3");
}

TEST_F(GraphFigures, AOnePointGraphLeavesTheCursorFieldsAsTheyWere) {
    chartOf(graph).setPoints(1);
    // Indexes left by a longer graph would point past the single point, so they must come back to
    // 0 even though no cursor is drawn and the cursor labels are not rewritten.
    windows.cursors = {5, 5};
    ui<QLabel>(graph, "txtCursorA")->setText("old");
    ui<QLabel>(graph, "txtMaxAB")->setText("old");
    graph->ShowGraphStatistics();
    EXPECT_EQ(ui<QLabel>(graph, "txtDataNo")->text(), "1");
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->maximum(), 0);
    EXPECT_EQ(windows.cursors.CursorAIndex, 0);
    EXPECT_EQ(windows.cursors.CursorBIndex, 0);
    EXPECT_EQ(ui<QLabel>(graph, "txtCursorA")->text(), "old");
    EXPECT_EQ(ui<QLabel>(graph, "txtMaxAB")->text(), "old");
    EXPECT_FALSE(chartOf(graph).lineCursor(0).set);
}

TEST_F(GraphFigures, TheLineCursorButtonHidesAndShowsTheCursorLines) {
    graph->ShowGraphStatistics();
    ASSERT_TRUE(chartOf(graph).isLineCursorShown(0));
    QTest::mouseClick(ui<QToolButton>(graph, "ToolButton2"), Qt::LeftButton);
    EXPECT_FALSE(chartOf(graph).isLineCursorShown(0));
    EXPECT_FALSE(chartOf(graph).isLineCursorShown(1));
    QTest::mouseClick(ui<QToolButton>(graph, "ToolButton2"), Qt::LeftButton);
    EXPECT_TRUE(chartOf(graph).isLineCursorShown(0));
    EXPECT_TRUE(chartOf(graph).isLineCursorShown(1));
}

TEST_F(GraphFigures, TheSliderSpansThePlotAndTheReadoutSitsAtItsCorner) {
    // The plot is measured anew on each call, since the resize below changes it. Positions are
    // mapped to the window because the widgets compared need not share a parent.
    auto expectPlaced = [this] {
        const QRect plot = plotRect();
        const QPoint sliderLeft =
            ui<TwoThumbSlider>(graph, "Slider1")->mapTo(graph.get(), QPoint(0, 0));
        EXPECT_EQ(sliderLeft.x(), chartOf(graph).mapTo(graph.get(), plot.topLeft()).x());
        EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->width(), plot.width());
        EXPECT_EQ(ui<QLabel>(graph, "Panel12")->mapTo(graph.get(), QPoint(0, 0)),
                  chartOf(graph).mapTo(graph.get(), plot.topLeft()));
    };
    expectPlaced();
    graph->resize(graph->width() - 200, graph->height() - 100);
    // The resize is laid out through events, so they must run before the positions are compared
    // again.
    QApplication::processEvents();
    expectPlaced();
}

TEST_F(GraphFigures, ReadoutFollowsTheMouseInsideThePlotEdgesIncluded) {
    const QRect plot = plotRect();
    const auto expected = [this](QPoint at) {
        const QPointF data = chartOf(graph).pixelToData(at);
        return lx742::mouseReadoutText(data.x(), data.y(), windows.conventions);
    };
    QTest::mouseMove(plotOf(chartOf(graph)), plot.center());
    EXPECT_EQ(ui<QLabel>(graph, "Panel12")->text(), expected(plot.center()));
    // Only the start of the time is fixed, because the exact second depends on the pixel: the
    // centre of a 9 second axis falls near 10:00:04.
    EXPECT_TRUE(ui<QLabel>(graph, "Panel12")->text().contains("dB@10:00:0"));

    QTest::mouseMove(plotOf(chartOf(graph)), plot.topLeft());
    EXPECT_EQ(ui<QLabel>(graph, "Panel12")->text(), expected(plot.topLeft()));

    const QString before = ui<QLabel>(graph, "Panel12")->text();
    // One pixel beyond the corner is outside the plot, and the last readout stays instead of being
    // cleared.
    QTest::mouseMove(plotOf(chartOf(graph)), plot.topLeft() - QPoint(1, 1));
    EXPECT_EQ(ui<QLabel>(graph, "Panel12")->text(), before);
}

namespace {

double luminance(const QColor &c) {
    const auto channel = [](double v) {
        // Undoes the sRGB curve, so that the weighted sum below adds amounts of light and not
        // stored colour values. Black gives 0 and white gives 1.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
           0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21. Taking
    // the larger first makes the order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST_F(GraphFigures, TheReadoutCanBeReadOverThePlot) {
    const QRect plot = plotRect();
    QLabel *readout = ui<QLabel>(graph, "Panel12");
    // The area is fixed before the text is cleared, so both pictures cover the same pixels
    // whatever the label does with its size.
    const QRect area(readout->mapTo(graph.get(), QPoint(0, 0)), readout->size());
    readout->clear();
    const QImage without = graph->grab(area).toImage();
    QTest::mouseMove(plotOf(chartOf(graph)), plot.center());
    ASSERT_FALSE(readout->text().isEmpty());
    const QImage with = graph->grab(area).toImage();
    ASSERT_EQ(with.size(), without.size());
    // The text's pixels stand out from what lies under them.
    int drawn = 0, readable = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++drawn;
                // The comparison adds 1 or 0. The soft edges of the letters may fall below 3, so
                // the test asks for a number of readable pixels and not for all that changed.
                readable += contrast(with.pixelColor(x, y), without.pixelColor(x, y)) >= 3.0;
            }
    EXPECT_GT(readable, 20) << drawn << " pixels changed";
}

TEST_F(GraphFigures, CursorTextsStayBlueAndRedAndReadOnThePlotsBackground) {
    graph->ShowGraphStatistics();
    const QColor backgrounds[] = {Qt::black, Qt::white, QColor(190, 190, 190), QColor(0, 0, 64)};
    for (const QColor &background : backgrounds) {
        lx742::ChartSettings settings = chartOf(graph).settings();
        settings.graphBackColor = background;
        chartOf(graph).setSettings(settings);
        const QColor a = chartOf(graph).lineCursorTextColor(0);
        const QColor b = chartOf(graph).lineCursorTextColor(1);
        // A fixed pure blue would fail on black: its luminance is 0.0722, which gives 0.1222 /
        // 0.05 = 2.44. The colour therefore has to adapt to the background while blue stays its
        // strongest part.
        EXPECT_GE(contrast(a, background), 4.5) << background.name().toStdString();
        EXPECT_GT(a.blue(), std::max(a.red(), a.green())) << background.name().toStdString();
        EXPECT_GT(b.red(), std::max(b.blue(), b.green())) << background.name().toStdString();
    }
}

TEST_F(GraphFigures, ExportStatisticPutsElevenLinesOnTheClipboard) {
    graph->ShowGraphStatistics();
    // Emptied first, so that text from an earlier test cannot pass for the result.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(ui<QToolButton>(graph, "Button2"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Start Time:2026-12-15 10:00:00\n"
                                                    "Sampling Rate:0.9\n"
                                                    "DataNo:10\n"
                                                    "Avg.:51.0\n"
                                                    "Maximum:60.0@2026-12-15 10:00:03\n"
                                                    "Minimum:40.5@2026-12-15 10:00:08\n"
                                                    "Cursor A:60.0@2026-12-15 10:00:03\n"
                                                    "Cursor B:58.0@2026-12-15 10:00:06\n"
                                                    "Max.Between A and B:60.0@2026-12-15 10:00:03\n"
                                                    "Min.Between A and B:41.0@2026-12-15 10:00:04\n"
                                                    "Avg. Between A and B:51.0\n");
    EXPECT_EQ(messages, QStringList{"The statistic has been copy to clipboard"});
}

TEST_F(GraphFigures, UndoZoomGoesBackThroughEveryMouseZoomThenIsDisabled) {
    EXPECT_FALSE(ui<QToolButton>(graph, "UndoZoom")->isEnabled());
    auto zoomByMouse = [this] {
        // A box of 200 by 120 pixels around the centre. The second call uses the same box on the
        // chart already zoomed, so it narrows the range further and adds a second step to undo.
        const QPoint from = plotRect().center() - QPoint(100, 60);
        const QPoint to = plotRect().center() + QPoint(100, 60);
        QTest::mousePress(plotOf(chartOf(graph)), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(plotOf(chartOf(graph)), to);
        QTest::mouseRelease(plotOf(chartOf(graph)), Qt::LeftButton, Qt::NoModifier, to);
    };
    zoomByMouse();
    const QPointF first = chartOf(graph).visibleRangeX();
    zoomByMouse();
    ASSERT_TRUE(ui<QToolButton>(graph, "UndoZoom")->isEnabled());

    QTest::mouseClick(ui<QToolButton>(graph, "UndoZoom"), Qt::LeftButton);
    // One step is still left, so the button stays enabled until the second undo.
    EXPECT_TRUE(ui<QToolButton>(graph, "UndoZoom")->isEnabled());
    EXPECT_NEAR(chartOf(graph).visibleRangeX().x(), first.x(), 1e-9);
    QTest::mouseClick(ui<QToolButton>(graph, "UndoZoom"), Qt::LeftButton);
    EXPECT_FALSE(chartOf(graph).canUndoZoom());
    EXPECT_FALSE(ui<QToolButton>(graph, "UndoZoom")->isEnabled());
    // The range comes as a point, with x as its low end and y as its high end. The last undo
    // returns to the scale set in fillTenPoints, the first to the last point.
    EXPECT_NEAR(chartOf(graph).visibleRangeX().x(), pointTime(0), 1e-9);
    EXPECT_NEAR(chartOf(graph).visibleRangeX().y(), pointTime(9), 1e-9);
}

class GraphOption : public GraphFigures {
protected:
    // Opens "Graph Option", changes the main title, accepts, answers.
    void customize(lx742::Answer answer) {
        // Records each question besides answering it, so a test can tell that it was asked, and
        // how often.
        lx742::setQuestionAnswerer([this, answer](const QString &text) {
            questions << text;
            return answer;
        });
        // Queued before the button is clicked, because the click stays inside the modal dialog
        // until accept() closes it.
        onNextDialog([](QWidget *dialog) {
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit *>("mainTitle")->setText("My look");
            static_cast<QDialog *>(dialog)->accept();
        });
        QTest::mouseClick(ui<QToolButton>(graph, "Button1"), Qt::LeftButton);
    }

    QTemporaryDir temp;
    QStringList questions;
};

TEST_F(GraphOption, YesSavesTheChartAsTheTemplateInANewFolder) {
    // The template folder does not exist yet, so a load that succeeds also shows that saving
    // created it.
    const QString path = temp.filePath("template/graph.ghf");
    graph->setTemplateWritePath(path);
    customize(lx742::Answer::Yes);
    EXPECT_EQ(questions, QStringList{"Do you want to save the changes ?"});
    QByteArray block;
    ASSERT_EQ(lx742::GraphFile::load(path, block), lx742::GraphFile::LoadResult::Ok);
    EXPECT_EQ(block, chartOf(graph).saveState());
    EXPECT_EQ(chartOf(graph).settings().mainTitle, "My look");
}

TEST_F(GraphOption, NoKeepsTheChangesInThisGraphOnly) {
    const QString path = temp.filePath("template/graph.ghf");
    graph->setTemplateWritePath(path);
    customize(lx742::Answer::No);
    EXPECT_EQ(questions.size(), 1);
    // The folder is made only when something is saved, so its absence shows that nothing was
    // written.
    EXPECT_FALSE(QDir(temp.filePath("template")).exists());
    EXPECT_EQ(chartOf(graph).settings().mainTitle, "My look");
}

TEST_F(GraphOption, AFolderThatCannotBeMadeIsReported) {
    // A plain file stands where a parent folder is needed, so creating the path under it fails.
    QFile blocker(temp.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    graph->setTemplateWritePath(temp.filePath("file/template/graph.ghf"));
    customize(lx742::Answer::Yes);
    EXPECT_EQ(messages,
              QStringList{"Cannot create " + temp.filePath("file/template") + "/" + " directory."});
}

TEST_F(GraphOption, AFullDiskKeepsTheTemplateAndSaysSo) {
    const QString path = temp.filePath("template/graph.ghf");
    graph->setTemplateWritePath(path);
    ASSERT_TRUE(QDir().mkpath(temp.filePath("template")));
    ASSERT_EQ(lx742::GraphFile::save(path, "the look saved before"), lx742::SaveError::None);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are kept, not the loaded block, so any change to the file would show in the
    // comparison at the end.
    const QByteArray good = file.readAll();
    file.close();

    {
        // The limit holds only inside this block. It covers the save attempt and is lifted before
        // the results are read.
        ScopedFileSizeLimit full(0);
        customize(lx742::Answer::Yes);
    }
    EXPECT_EQ(messages,
              QStringList{"Cannot save " + QDir::toNativeSeparators(path) + ": the disk is full."});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), good);
    // Hidden files are listed too, so a partial or temporary file left behind by the failed save
    // would be noticed.
    EXPECT_EQ(QDir(temp.filePath("template")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"graph.ghf"});
}

} // namespace
