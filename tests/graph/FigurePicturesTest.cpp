/*
 * Checks the cumulative dose curves against the separately computed dose figures for each named
 * criterion, and the sorting of clock hours into day, evening and night. The curves run on one
 * made-up series of readings; the hours need no readings.
 */
#include "graph/FigurePictures.h"

#include "graph/DateTimeValue.h"

#include <gtest/gtest.h>

using namespace lx742;

namespace {

// 300 readings every 10 s from 06:00: 85 dB, a stretch of 95 dB, then 79.9 dB
// (below OSHA HC's threshold of 80) and levels that are no whole tenth.
NoiseReadings readings() {
    NoiseReadings r;
    r.intervalSeconds = 10;
    r.weighting = Weighting::A;
    const double t0 = toDateTimeValue(QDateTime(QDate(2024, 3, 15), QTime(6, 0)));
    for (int i = 0; i < 300; ++i) {
        // Times are counted in days, so 10 s is 10 / 86400.0. Each is worked out from the start,
        // which keeps rounding errors from adding up.
        r.times.push_back(t0 + i * 10 / 86400.0);
        r.levels.push_back(i < 100 ? 85.0f : i < 150 ? 95.0f : i < 250 ? 79.9f : 88.04f);
    }
    return r;
}

} // namespace

TEST(DoseCurve, EndsAtTheDoseFigureStartsAtZeroAndKeepsToItsPoints) {
    const NoiseReadings r = readings();
    for (const NoiseCriterion &c : namedCriteria()) {
        SCOPED_TRACE(c.name.toStdString());
        const double dose = *criterionDose(r, c).dose;
        // 2000 points are more than the 300 readings need, while 7 force the curve to be thinned.
        // The end must match the dose either way.
        for (const int most : {2000, 7}) {
            const std::vector<DosePoint> curve = doseCurve(r, c, most);
            ASSERT_LE(int(curve.size()), most);
            EXPECT_EQ(curve.front().dose, 0.0);
            EXPECT_DOUBLE_EQ(curve.front().time, r.times.front());
            EXPECT_NEAR(curve.back().dose, dose, 1e-9 * dose);
            // A reading stands for the interval after it, so the curve ends 10 s past the last
            // one: 300 readings cover 3000 s, not 2990.
            EXPECT_NEAR(curve.back().time, r.times.back() + 10 / 86400.0, 1e-9);
            for (size_t i = 1; i < curve.size(); ++i)
                EXPECT_GE(curve[i].dose, curve[i - 1].dose);
        }
    }
    // All at once, as for one.
    const auto all = doseCurves(r, namedCriteria(), 50);
    ASSERT_EQ(all.size(), namedCriteria().size());
    for (size_t k = 0; k < all.size(); ++k)
        EXPECT_DOUBLE_EQ(all[k].back().dose, doseCurve(r, namedCriteria()[k], 50).back().dose);
    NoiseReadings c = r;
    // The same levels with C weighting give no curve for this criterion, not a curve of zeros.
    c.weighting = Weighting::C;
    EXPECT_TRUE(doseCurve(c, namedCriteria().front()).empty());
}

TEST(DayPeriod, EachClockHourFallsInTheDayTheEveningOrTheNight) {
    const DayPeriodHours standard;
    EXPECT_EQ(dayPeriodOf(6, standard), DayPeriod::Night);
    EXPECT_EQ(dayPeriodOf(7, standard), DayPeriod::Day);
    EXPECT_EQ(dayPeriodOf(18, standard), DayPeriod::Day);
    EXPECT_EQ(dayPeriodOf(19, standard), DayPeriod::Evening);
    EXPECT_EQ(dayPeriodOf(22, standard), DayPeriod::Evening);
    EXPECT_EQ(dayPeriodOf(23, standard), DayPeriod::Night);
    EXPECT_EQ(dayPeriodOf(0, standard), DayPeriod::Night);
    // Without an evening.
    DayPeriodHours noEvening{6, 22, 22, 22};
    // The three 22s leave the evening no hour: 21 is still day and 22 already night.
    EXPECT_EQ(dayPeriodOf(21, noEvening), DayPeriod::Day);
    EXPECT_EQ(dayPeriodOf(22, noEvening), DayPeriod::Night);
    // The hour is cut off, not rounded, so a second before midnight still belongs to 23.
    EXPECT_EQ(hourOfDay(toDateTimeValue(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59)))), 23);
}
