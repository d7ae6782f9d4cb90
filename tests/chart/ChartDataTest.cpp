// The chart's points: capacity, read-back, null points and the breaks that
// keep a line from joining across them, whatever order points are written.
#include "chart/Chart.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lx742;

namespace {

constexpr float kNull = 9999.0f;
constexpr double kDay0 = 46000.0; // a date-time in days since 1899-12-30
constexpr double kSecond = 1.0 / 86400.0;

// 'v' a valid point, '.' a null one; point i is at second i with level 50 + i.
void fill(Chart &chart, const std::string &pattern, bool backwards) {
    const int n = int(pattern.size());
    chart.setPoints(n);
    // Drawn once, as a shown chart is, so that the writes below take the
    // path of a live recording rather than a rebuild of the whole drawing.
    chart.drawnPoints(0);
    for (int k = 0; k < n; ++k) {
        const int i = backwards ? n - 1 - k : k;
        chart.setPoint(0, i, kDay0 + i * kSecond, pattern[size_t(i)] == 'v' ? 50.0f + i : kNull);
    }
}

// The drawing written back as a pattern: 'v' per point, '|' per break.
std::string drawnShape(const Chart &chart) {
    std::string shape;
    for (const QPointF &p : chart.drawnPoints(0))
        shape += std::isnan(p.y()) ? '|' : 'v';
    return shape;
}

TEST(ChartData, NewPointsAreNullAndNotDrawn) {
    Chart chart;
    chart.setPoints(4);
    EXPECT_EQ(chart.points(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(chart.isNull(0, i));
        EXPECT_EQ(chart.x(0, i), 0.0);
        EXPECT_EQ(chart.y(0, i), kNull);
    }
    EXPECT_TRUE(chart.drawnPoints(0).isEmpty());
}

TEST(ChartData, PointsReadBackAsWritten) {
    Chart chart;
    chart.setSubsets(2);
    chart.setPoints(3);
    chart.setPoint(1, 2, kDay0 + 0.123456789, 85.34f);
    chart.setX(0, 1, kDay0 + 0.5);
    chart.setY(0, 1, 42.5f);
    EXPECT_EQ(chart.x(1, 2), kDay0 + 0.123456789);
    EXPECT_EQ(chart.y(1, 2), 85.34f);
    EXPECT_EQ(chart.x(0, 1), kDay0 + 0.5);
    EXPECT_EQ(chart.y(0, 1), 42.5f);
    EXPECT_TRUE(chart.isNull(1, 0));
    EXPECT_FALSE(chart.isNull(0, 1));
}

TEST(ChartData, CapacityBoundsWritesAndKeepsPointsOnResize) {
    Chart chart;
    chart.setPoints(3);
    chart.setPoint(0, 3, kDay0, 60.0f); // beyond the capacity: ignored
    chart.setPoint(0, -1, kDay0, 60.0f);
    EXPECT_TRUE(chart.drawnPoints(0).isEmpty());

    chart.setPoint(0, 0, kDay0, 60.0f);
    chart.setPoint(0, 2, kDay0 + kSecond, 61.0f);
    chart.setPoints(5);
    EXPECT_EQ(chart.y(0, 0), 60.0f);
    EXPECT_EQ(chart.y(0, 2), 61.0f);
    EXPECT_TRUE(chart.isNull(0, 4));

    chart.setPoints(2);
    EXPECT_EQ(chart.points(), 2);
    EXPECT_EQ(chart.drawnPoints(0).size(), 1) << "the point at index 2 is gone";
}

TEST(ChartData, NullPointsBreakTheLineInEveryWriteOrder) {
    struct Case {
        std::string pattern;
        std::string shape;
    };
    const Case cases[] = {
        {"vvvv", "vvvv"},   {"vv.vv", "vv|vv"}, {"..vv.", "vv"},
        {"v.v.v", "v|v|v"}, {"v...v", "v|v"},   {".....", ""},
    };
    for (const Case &c : cases) {
        for (const bool backwards : {false, true}) {
            Chart chart;
            fill(chart, c.pattern, backwards);
            EXPECT_EQ(drawnShape(chart), c.shape)
                << c.pattern << (backwards ? " written backwards" : " written in order");
        }
    }
}

TEST(ChartData, BreakSitsBetweenTheRunsItSeparates) {
    Chart chart;
    fill(chart, "vv.vv", false);
    const QVector<QPointF> drawn = chart.drawnPoints(0);
    ASSERT_EQ(drawn.size(), 5);
    EXPECT_EQ(drawn[1].x(), kDay0 + 1 * kSecond);
    EXPECT_GE(drawn[2].x(), drawn[1].x());
    EXPECT_LE(drawn[2].x(), drawn[3].x());
    EXPECT_EQ(drawn[3].x(), kDay0 + 3 * kSecond);
}

TEST(ChartData, OverwritingAnEarlierPointRedrawsIt) {
    Chart chart;
    fill(chart, "vvvv", false);
    chart.setY(0, 1, kNull);
    EXPECT_EQ(drawnShape(chart), "v|vv");
    chart.setY(0, 1, 70.0f);
    EXPECT_EQ(drawnShape(chart), "vvvv");
    EXPECT_EQ(chart.drawnPoints(0)[1].y(), 70.0);
}

TEST(ChartData, OnlyTheNullValueItselfIsNull) {
    Chart chart;
    chart.setPoints(2);
    chart.setPoint(0, 0, kDay0, 9998.9f);
    chart.setPoint(0, 1, kDay0 + kSecond, kNull);
    EXPECT_FALSE(chart.isNull(0, 0));
    EXPECT_TRUE(chart.isNull(0, 1));
    EXPECT_EQ(chart.drawnPoints(0).size(), 1);
}

TEST(ChartData, ClearingSubsetZeroEmptiesItAndAppendingStartsAgain) {
    Chart chart;
    fill(chart, "vvv", false);
    chart.clearSubset(0);
    EXPECT_EQ(chart.points(), 3);
    EXPECT_TRUE(chart.isNull(0, 0));
    EXPECT_EQ(chart.x(0, 2), 0.0);
    EXPECT_TRUE(chart.drawnPoints(0).isEmpty());
    chart.setPoint(0, 0, kDay0 + 10 * kSecond, 40.0f);
    EXPECT_EQ(drawnShape(chart), "v");
}

} // namespace
