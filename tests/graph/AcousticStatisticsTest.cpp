// Leq, the percentile levels and SEL, against values worked out by hand.
#include "graph/AcousticStatistics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lx742;

namespace {

// Builds a graph with one point per second: xs count in days, so a second is 1/86400.
PointVectors levels(const std::vector<float> &ys) {
    PointVectors p;
    for (size_t i = 0; i < ys.size(); ++i) {
        p.xs.push_back(46000.0 + double(i) / 86400.0);
        p.ys.push_back(ys[i]);
    }
    return p;
}

// Rounds to one decimal, halves away from zero, so that the figures can be compared with the
// hand-worked values as printed.
double tenth(double v) {
    return std::round(v * 10) / 10;
}

TEST(AcousticStatistics, FiguresWorkedOutByHand) {
    std::vector<float> oneToHundred;
    for (int i = 1; i <= 100; ++i)
        oneToHundred.push_back(float(i));
    struct Case {
        const char *name;
        std::vector<float> ys;
        double interval;
        double leq, l10, l50, l90;
        // SEL is Leq plus 10 log10 of the readings times the interval: 50 readings of 2 s make 100
        // s, which lifts 70 to 90. An interval of 0 gives none.
        double sel; // NaN: none
    };
    const double none = std::nan("");
    // Percentiles interpolate between the sorted readings. For 50, 60 and 80 the L10 lies at 0.9 *
    // 2 = 1.8, giving 60 + 0.8 * 20 = 76, and the L90 at 0.2, giving 52.
    const Case cases[] = {
        // 10 log10((1e5 + 1e6 + 1e8) / 3) = 75.28; SEL adds 10 log10(3 s) = 4.77
        {"50, 60 and 80 dB", {50, 60, 80}, 1, 75.3, 76.0, 60.0, 52.0, 80.0},
        {"a constant level", std::vector<float>(50, 70.0f), 2, 70.0, 70.0, 70.0, 70.0, 90.0},
        // The loudest readings carry the energy: 10 log10(sum 10^(i/10) / 100) = 86.87
        {"1 to 100 dB", oneToHundred, 0, 86.9, 90.1, 50.5, 10.9, none},
        {"one reading", {64.2f}, 0.5, 64.2, 64.2, 64.2, 64.2, 61.2},
        // Null points are no readings: the same as 50, 60 and 80.
        {"null points left out", {9999, 50, 9999, 60, 80, 9999}, 1, 75.3, 76.0, 60.0, 52.0, 80.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PointVectors p = levels(c.ys);
        const std::optional<AcousticFigures> f = acousticFigures(p, 0, p.count() - 1, c.interval);
        ASSERT_TRUE(f.has_value());
        EXPECT_DOUBLE_EQ(tenth(f->leq), c.leq);
        EXPECT_DOUBLE_EQ(tenth(f->l10), c.l10);
        EXPECT_DOUBLE_EQ(tenth(f->l50), c.l50);
        EXPECT_DOUBLE_EQ(tenth(f->l90), c.l90);
        // NaN equals nothing, itself included, so the missing SEL has to be recognised with
        // isnan().
        EXPECT_EQ(f->sel.has_value(), !std::isnan(c.sel));
        if (f->sel && !std::isnan(c.sel)) {
            EXPECT_DOUBLE_EQ(tenth(*f->sel), c.sel);
        }
    }
}

TEST(AcousticStatistics, ARangeTakesOnlyItsReadingsAndNoReadingsGiveNoFigures) {
    const PointVectors p = levels({40, 50, 60, 80, 9999, 9999});
    // In either order, clamped to the points.
    const std::optional<AcousticFigures> mid = acousticFigures(p, 3, 1, 1);
    ASSERT_TRUE(mid.has_value());
    EXPECT_EQ(mid->count, 3);
    EXPECT_DOUBLE_EQ(tenth(mid->leq), 75.3);
    // Clamping gives points 0 to 5, of which the two null points are not counted.
    EXPECT_EQ(acousticFigures(p, -5, 99, 1)->count, 4);
    // This range holds null points alone, so it has no figures, just like an empty graph.
    EXPECT_FALSE(acousticFigures(p, 4, 5, 1).has_value());
    EXPECT_FALSE(acousticFigures(PointVectors(), 0, 0, 1).has_value());
}

TEST(AcousticStatistics, LoudAndQuietReadingsKeepTheirShareOfTheEnergy) {
    // 10^(L/10) of 200 dB overflows nothing and a quiet reading still counts.
    const PointVectors p = levels({200, 200, 200, 200});
    EXPECT_DOUBLE_EQ(tenth(acousticFigures(p, 0, 3, 1)->leq), 200.0);
    // Levels below zero are genuine readings: -20 dB is an energy of 0.01, not an absent point.
    const PointVectors q = levels({-20, -20});
    EXPECT_DOUBLE_EQ(tenth(acousticFigures(q, 0, 1, 1)->leq), -20.0);
}

TEST(AcousticStatistics, IntervalFromTheTimesOfAGraphWithoutOne) {
    PointVectors p = levels({50, 50, 50, 50, 50});
    for (size_t i = 0; i < p.xs.size(); ++i)
        p.xs[i] = 46000.0 + double(i) * 2.0 / 86400.0;
    // Near 46000 neighbouring doubles are about 6e-7 s apart when read as days, so the result
    // can't be expected to be exact.
    EXPECT_NEAR(intervalFromTimes(p), 2.0, 1e-6);
    p.xs[4] = 0; // a point that never received data
    // The zeroed time makes the last step about -46000 days; it must not disturb the 2 s found
    // from the others.
    EXPECT_NEAR(intervalFromTimes(p), 2.0, 1e-6);
    // A single point has no step to measure, and 0 is also the interval that yields no SEL.
    EXPECT_EQ(intervalFromTimes(levels({50})), 0.0);
}

TEST(AcousticStatistics, NamesCarryTheWeightingWhereItIsKnown) {
    EXPECT_EQ(leqName(Weighting::A), "LAeq");
    EXPECT_EQ(leqName(Weighting::C), "LCeq");
    EXPECT_EQ(leqName(Weighting::Unknown), "Leq");
    EXPECT_EQ(selName(Weighting::A), "LAE");
    EXPECT_EQ(selName(Weighting::C), "LCE");
    EXPECT_EQ(selName(Weighting::Unknown), "SEL");
}

} // namespace
