// Graph files laid out by hand (tests/fixtures/graph, made by
// fuzz/seeds/make_seeds.py): files saved by earlier builds must keep opening
// with the same content, and a file that names its weighting keeps it.
#include "chart/Chart.h"
#include "files/GraphFile.h"

#include <gtest/gtest.h>

using namespace lx742;

namespace {

// One second as a fraction of a day, the unit of the x values.
constexpr double kSecond = 1.0 / 86400.0;

TEST(GraphFixture, HandMadeFileOpensWithItsSettingsPointsAndNotes) {
    // Loading yields the state block and restoreState() fills the chart from it. Both are asserted
    // because the checks below mean nothing on an unfilled chart.
    QByteArray block;
    ASSERT_EQ(GraphFile::load(QStringLiteral(LX742_FIXTURES "/graph/two-points.ghf"), block),
              GraphFile::LoadResult::Ok);
    Chart chart;
    ASSERT_TRUE(chart.restoreState(block));

    const ChartSettings &s = chart.settings();
    EXPECT_EQ(s.mainTitle, QStringLiteral("Main"));
    // A single space is kept as it is, not trimmed to an empty title.
    EXPECT_EQ(s.subTitle, QStringLiteral(" "));
    EXPECT_EQ(s.xAxisLabel, QStringLiteral("Time"));
    EXPECT_EQ(s.yAxisLabel, QStringLiteral("dB"));
    EXPECT_EQ(s.graphForeColor, QColor(190, 190, 190));
    EXPECT_EQ(s.graphBackColor, QColor(0, 0, 0));
    EXPECT_EQ(s.yAxisColor, QColor(255, 0, 0));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(s.subsetLineColors, (QList<QColor>{QColor(255, 255, 0), QColor(255, 0, 0)}));
    EXPECT_EQ(s.gridStyle, GridStyle::Dot);
    EXPECT_EQ(s.lineWidth, 1);
    EXPECT_EQ(s.nullValueY, 9999.0);
    EXPECT_TRUE(s.manualScaleX);
    // Half a day is noon, which agrees with the 12:00:00 in the marker's text below; the scale
    // spans 0.1 day, or 2 h 24 min.
    EXPECT_EQ(s.manualMinX, 46000.5);
    EXPECT_EQ(s.manualMaxX, 46000.6);
    EXPECT_EQ(s.manualMinY, 30.0);
    EXPECT_EQ(s.manualMaxY, 130.0);
    EXPECT_EQ(s.allowZooming, ZoomMode::HorizontalPlusVertical);
    EXPECT_FALSE(s.allowDataHotSpots);

    EXPECT_EQ(chart.subsets(), 1);
    // Asserted before point 1 is read, so a short curve stops the test instead of being indexed
    // past its end.
    ASSERT_EQ(chart.points(), 2);
    EXPECT_EQ(chart.x(0, 1), 46000.5 + kSecond);
    EXPECT_EQ(chart.y(0, 1), 71.0f);

    const GraphAnnotation marker = chart.graphAnnotation(2);
    EXPECT_EQ(marker.type, 2);
    EXPECT_EQ(marker.text, QStringLiteral("12:00:00\r70.0 dB"));
    EXPECT_EQ(marker.color, QColor(255, 255, 0));
    EXPECT_EQ(chart.graphAnnotation(5).text, QStringLiteral("note"));
    // An annotation saved without a colour must come back with an invalid one, not with some
    // default.
    EXPECT_FALSE(chart.graphAnnotation(5).color.isValid());
    EXPECT_FALSE(chart.isGraphAnnotationShown(6)) << "erased";
    // The cursor stands exactly on the second point, one second after noon.
    EXPECT_EQ(chart.lineCursor(1).x, 46000.5 + kSecond);
    EXPECT_EQ(chart.lineCursor(1).text, QStringLiteral("|t12:00:01\n71.0dB"));
    EXPECT_EQ(chart.weighting(), Weighting::Unknown) << "written before weightings were kept";
}

TEST(GraphFixture, HandMadeFileOfACWeightedRecordingKeepsItsWeighting) {
    QByteArray block;
    ASSERT_EQ(GraphFile::load(QStringLiteral(LX742_FIXTURES "/graph/two-points-lceq.ghf"), block),
              GraphFile::LoadResult::Ok);
    Chart chart;
    ASSERT_TRUE(chart.restoreState(block));
    EXPECT_EQ(chart.weighting(), Weighting::C);
    // The points must read as in the file without a weighting, so the added entry does not disturb
    // the rest of the state.
    ASSERT_EQ(chart.points(), 2);
    EXPECT_EQ(chart.y(0, 1), 71.0f);
}

} // namespace
