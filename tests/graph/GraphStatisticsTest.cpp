/*
 * Checks the figures worked out from a chart's points, for the whole graph and for the stretch
 * between two cursors, and the text made from them. The figures come first as numbers with point
 * indexes, are then formatted into text fields by a set of conventions, and the fields are finally
 * joined into the exported statistic. The starting places of the two slider thumbs are checked as
 * well.
 */
#include "graph/GraphStatistics.h"
#include "graph/GraphText.h"
#include "support/GraphFixtures.h"

#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::test;

namespace {

// Ten levels one second apart: 60.0 twice (points 3 and 7), 40.0 twice (2 and 5).
PointVectors tenPoints() {
    // The levels add up to 510. The repeated highest and lowest values are there to show which of
    // two equal points is reported.
    return levelsEverySecond(
        kNewYearsEve, {50.0f, 55.0f, 40.0f, 60.0f, 45.0f, 40.0f, 52.0f, 60.0f, 58.0f, 50.0f});
}

} // namespace

TEST(GraphStatistics, WholeGraphTiesKeepTheEarliestPoint) {
    const PointVectors p = tenPoints();
    const WholeGraphFigures f = wholeGraphFigures(p);
    EXPECT_EQ(f.count, 10);
    EXPECT_DOUBLE_EQ(f.startX, p.xs[0]);
    EXPECT_NEAR(f.samplingRate, 0.9, 1e-6); // 9 s over 10 points
    // 510 / 10 points.
    EXPECT_DOUBLE_EQ(f.average, 51.0);
    EXPECT_EQ(f.maximum, 60.0f);
    // Point 7 is just as loud; a comparison that also accepted equal levels would report 7 here.
    EXPECT_EQ(f.maximumIndex, 3);
    EXPECT_DOUBLE_EQ(f.maximumX, p.xs[3]);
    EXPECT_EQ(f.minimum, 40.0f);
    EXPECT_EQ(f.minimumIndex, 2);
    EXPECT_DOUBLE_EQ(f.minimumX, p.xs[2]);

    StatisticFields fields;
    fillWholeGraphFields(fields, f, usConventions());
    EXPECT_EQ(fields.startTime, "12/31/2008 2:05:09 PM");
    EXPECT_EQ(fields.samplingRate, "0.9");
    EXPECT_EQ(fields.dataNo, "10");
    EXPECT_EQ(fields.avgAll, "51.0");
    EXPECT_EQ(fields.max, "60.0");
    // Point 3 lies 3 s after the start at 2:05:09.
    EXPECT_EQ(fields.maxTime, "12/31/2008 2:05:12 PM");
    EXPECT_EQ(fields.minTime, "12/31/2008 2:05:11 PM");
}

TEST(GraphStatistics, SamplingRateDividesTheSpanByThePoints) {
    const PointVectors two = levelsEverySecond(kNewYearsEve, {70.0f, 72.0f});
    // One second over two points gives 0.5, although the points are a full second apart.
    EXPECT_NEAR(wholeGraphFigures(two).samplingRate, 0.5, 1e-6);

    const PointVectors one = levelsEverySecond(kNewYearsEve, {65.5f});
    const WholeGraphFigures f = wholeGraphFigures(one);
    // A single point spans no time: 0 s / 1 point.
    EXPECT_EQ(f.samplingRate, 0.0);
    EXPECT_EQ(f.maximum, 65.5f);
    EXPECT_EQ(f.minimum, 65.5f);
    EXPECT_DOUBLE_EQ(f.average, 65.5);

    const WholeGraphFigures none = wholeGraphFigures(PointVectors{});
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.average, 0.0);
    // No point holds a maximum in an empty graph, so -1 must be ruled out before it is used as an
    // index.
    EXPECT_EQ(none.maximumIndex, -1);
}

TEST(GraphStatistics, StretchBetweenCursorsIsTheSameInEitherOrder) {
    const PointVectors p = tenPoints();
    for (const auto &[a, b] : {std::pair{2, 7}, std::pair{7, 2}}) {
        // The lower index becomes lo whichever cursor comes first, so both passes must give the
        // same figures.
        const CursorFigures f = betweenCursors(p, a, b);
        EXPECT_EQ(f.lo, 2);
        EXPECT_EQ(f.hi, 7);
        EXPECT_EQ(f.maximum, 60.0f);
        EXPECT_DOUBLE_EQ(f.maximumX, p.xs[3]);
        EXPECT_EQ(f.minimum, 40.0f);
        EXPECT_DOUBLE_EQ(f.minimumX, p.xs[2]);
        // Both ends count: points 2 to 7 are 40, 60, 45, 40, 52 and 60, together 297 over 6
        // points.
        EXPECT_DOUBLE_EQ(f.average, 297.0 / 6);
    }
    const CursorFigures one = betweenCursors(p, 6, 6);
    EXPECT_EQ(one.maximum, 52.0f);
    EXPECT_EQ(one.minimum, 52.0f);
    EXPECT_DOUBLE_EQ(one.average, 52.0);

    // The slider's design range reaches past a short chart: unfilled points read as 0.
    const CursorFigures past = betweenCursors(p, 8, 11);
    EXPECT_EQ(past.maximum, 58.0f);
    EXPECT_EQ(past.minimum, 0.0f);
    // Points 8 and 9 give 58 + 50 = 108; points 10 and 11 add nothing to the sum but still count
    // in the divisor, and they set the minimum to 0.
    EXPECT_DOUBLE_EQ(past.average, 108.0 / 4);

    StatisticFields fields;
    // The cursors are passed in falling order here, so the fields are also shown not to depend on
    // it.
    fillCursorFields(fields, betweenCursors(p, 7, 2), usConventions());
    EXPECT_EQ(fields.maxAB, "60.0");
    EXPECT_EQ(fields.maxABTime, "12/31/2008 2:05:12 PM");
    EXPECT_EQ(fields.minAB, "40.0");
    EXPECT_EQ(fields.avgAB, "49.5");
}

TEST(GraphStatistics, SliderThumbsSitAtAThirdAndTwoThirds) {
    // The thumbs follow the count in whole numbers, count / 3 and 2 * count / 3: 10 points give 3
    // and 6, 2000 give 666 and 1333. Working from the maximum would put the first thumb for 3
    // points at 0, not 1. An empty graph has the maximum -1, below the minimum, with both thumbs
    // at 0.
    const struct {
        int count, maximum, value1, value2;
    } cases[] = {{0, -1, 0, 0}, {1, 0, 0, 0},  {2, 1, 0, 1},
                 {3, 2, 1, 2},  {10, 9, 3, 6}, {2000, 1999, 666, 1333}};
    for (const auto &c : cases) {
        const SliderPlacement s = sliderForCount(c.count);
        EXPECT_EQ(s.minimum, 0);
        EXPECT_EQ(s.maximum, c.maximum) << c.count;
        EXPECT_EQ(s.value1, c.value1) << c.count;
        EXPECT_EQ(s.value2, c.value2) << c.count;
    }
}

TEST(GraphStatistics, ExportStatisticWritesElevenLines) {
    // Seventeen fields make eleven lines, because six values share a line with their time, joined
    // by "@". Times such as "A" or "M" show that the fields are copied as text and not parsed.
    StatisticFields f;
    f.startTime = "12/31/2008 2:05:09 PM";
    f.samplingRate = "0.2";
    f.dataNo = "2000";
    f.avgAll = "55.1";
    f.max = "80.2";
    f.maxTime = "12/31/2008 2:06:00 PM";
    f.min = "40.0";
    f.minTime = "12/31/2008 2:07:00 PM";
    f.cursorA = "50.0";
    f.cursorATime = "A";
    f.cursorB = "51.0";
    f.cursorBTime = "B";
    f.maxAB = "60.0";
    f.maxABTime = "M";
    f.minAB = "45.0";
    f.minABTime = "N";
    f.avgAB = "52.5";
    EXPECT_EQ(exportStatisticText(f), "Start Time:12/31/2008 2:05:09 PM\n"
                                      "Sampling Rate:0.2\n"
                                      "DataNo:2000\n"
                                      "Avg.:55.1\n"
                                      "Maximum:80.2@12/31/2008 2:06:00 PM\n"
                                      "Minimum:40.0@12/31/2008 2:07:00 PM\n"
                                      "Cursor A:50.0@A\n"
                                      "Cursor B:51.0@B\n"
                                      "Max.Between A and B:60.0@M\n"
                                      "Min.Between A and B:45.0@N\n"
                                      "Avg. Between A and B:52.5\n");

    // The fields of the cursors and of the stretch between them are emptied, those of the whole
    // graph stay filled.
    f.cursorA = f.cursorATime = f.cursorB = f.cursorBTime = QString();
    f.maxAB = f.maxABTime = f.minAB = f.minABTime = f.avgAB = QString();
    const QString text = exportStatisticText(f);
    // Empty fields leave their labels and the "@" in place, so the number of lines does not
    // change; the last line ends with a newline too.
    EXPECT_EQ(text.count('\n'), 11);
    EXPECT_TRUE(text.endsWith("Cursor A:@\n"
                              "Cursor B:@\n"
                              "Max.Between A and B:@\n"
                              "Min.Between A and B:@\n"
                              "Avg. Between A and B:\n"));
}
