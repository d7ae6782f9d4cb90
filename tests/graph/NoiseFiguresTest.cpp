/*
 * Checks noise figures worked out from timed level readings: doses and averages under named
 * criteria, daily exposure, day-evening-night levels, exceedance events, coverage and hourly
 * tables. Most recordings are built from stretches of steady level, so that the expected values
 * can be worked out by hand. A table of such cases runs through the single call that gives all
 * figures at once, and the tests after it call the separate functions. Those also check the
 * quality that goes with a figure: how exact it is, which caveats apply and when no figure may be
 * given.
 */
#include "graph/NoiseFigures.h"

#include "graph/DateTimeValue.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lx742;

namespace {

// Readings at a steady level for a while each, every dt seconds from start.
struct Stretch {
    double seconds;
    float level;
};

// Builds evenly spaced readings without gaps, even between stretches. A reading stands for the dt
// seconds that follow it, so 8 h at 60 s gives 480 readings, the last one a minute before the end.
NoiseReadings recording(const std::vector<Stretch> &stretches, double dt = 60,
                        QDateTime start = QDateTime(QDate(2024, 3, 15), QTime(0, 0))) {
    NoiseReadings r;
    r.intervalSeconds = dt;
    // A-weighted unless a test changes it, because the occupational figures are refused for
    // C-weighted readings.
    r.weighting = Weighting::A;
    const double t0 = toDateTimeValue(start);
    double t = 0;
    for (const Stretch &s : stretches) {
        // Adding 0.5 rounds the count to the nearest whole number, so a quotient just below it
        // does not lose a reading. The time t runs on from one stretch to the next.
        for (int i = 0; i < int(s.seconds / dt + 0.5); ++i, t += dt) {
            r.times.push_back(t0 + t / 86400.0);
            r.levels.push_back(s.level);
        }
    }
    return r;
}

constexpr double kHour = 3600;

// Returns a reference into f, so it must not outlive those figures. The name must match exactly.
const CriterionDose &doseOf(const NoiseFigures &f, const char *name) {
    for (const CriterionDose &d : f.doses)
        if (d.criterion.name == name)
            return d;
    // An unknown name stops the case with an exception, so a misspelled criterion cannot pass as a
    // missing figure.
    throw std::logic_error(name);
}

struct HandWorked {
    const char *name;
    // A function, so the readings are built when the case runs and not when the table is set up.
    std::function<NoiseReadings()> readings;
    // Picks one figure out of the full result. It is optional, so a figure that was not given
    // fails the case instead of being compared as 0.
    std::function<std::optional<double>(const NoiseFigures &)> figure;
    double expected;
    double tolerance;
    std::optional<double> shiftHours = std::nullopt;
    // Cases that read the exceedance must set this, since they use it without checking that it is
    // there.
    std::optional<double> threshold = std::nullopt;
    double mergeGap = 10;
};
// The test library finds this by its argument type and prints the name in messages, in place of
// the raw bytes of the struct.
void PrintTo(const HandWorked &c, std::ostream *os) {
    *os << c.name;
}

class HandWorkedFigures : public ::testing::TestWithParam<HandWorked> {};

TEST_P(HandWorkedFigures, AgreeWithTheValueWorkedOutByHand) {
    const HandWorked &c = GetParam();
    NoiseFigureOptions options;
    // All named criteria are worked out for each case, so that doseOf can find the one its case
    // asks for.
    options.criteria = namedCriteria();
    options.shiftHours = c.shiftHours;
    options.threshold = c.threshold;
    options.mergeGapSeconds = c.mergeGap;
    // The figures are a temporary that lives until the end of this statement. That is long enough,
    // as the picked figure is returned by value.
    const std::optional<double> value = c.figure(noiseFigures(c.readings(), options));
    ASSERT_TRUE(value.has_value());
    EXPECT_NEAR(*value, c.expected, c.tolerance);
}

const auto eightAt90 = [] { return recording({{8 * kHour, 90}}); };
const auto fourAt90FourAt80 = [] { return recording({{4 * kHour, 90}, {4 * kHour, 80}}); };
const auto twoAt85 = [] { return recording({{2 * kHour, 85}}); };
// Day 07-19 at 65, evening 19-23 at 60, night 23-07 at 50.
const auto dayEveningNightSteps = [] {
    // Starts at midnight, so the night comes in two parts, 7 h before the day and 1 h after the
    // evening, 24 h in all.
    return recording({{7 * kHour, 50}, {12 * kHour, 65}, {4 * kHour, 60}, {1 * kHour, 50}});
};
// Runs of 10 s at 90 dB, separated by 5 s, 30 s and 10 min at 60 dB, 1 s apart.
const auto fourRuns = [] {
    // The closing 20 s at 60 dB end the last run before the recording does. The runs hold 4 * 10 =
    // 40 s above 85 dB.
    return recording(
        {{10, 90}, {5, 60}, {10, 90}, {30, 60}, {10, 90}, {600, 60}, {10, 90}, {20, 60}}, 1);
};

// The optional values at the end of a case are the shift hours, the threshold and the merge gap,
// in that order, so the exceedance cases pass an empty shift to reach the other two. Event counts
// use a tolerance of 0 because they are whole numbers. With a merge gap of 60 s the first event
// lasts 10 + 5 + 10 + 30 + 10 = 65 s. The function at the end turns the name field into the test
// name, so names must be unique and hold no spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    NoiseFigures, HandWorkedFigures,
    ::testing::Values(
        // T(90) = 8 h: the whole allowance.
        HandWorked{"EightHoursAt90OshaPelDose", eightAt90,
                   [](const NoiseFigures &f) { return doseOf(f, "osha-pel").dose; }, 100, 0.05},
        HandWorked{"EightHoursAt90OshaPelTwa", eightAt90,
                   [](const NoiseFigures &f) { return doseOf(f, "osha-pel").twa; }, 90.0, 0.05},
        // T(90) = 8 h / 2^(5/3): D = 100 * 2^(5/3) = 317.5 %.
        HandWorked{"EightHoursAt90NioshDose", eightAt90,
                   [](const NoiseFigures &f) { return doseOf(f, "niosh").dose; }, 317.5, 0.05},
        // 80 dB is below the PEL's threshold: 4 h / 8 h.
        HandWorked{"HalfAt90HalfAt80OshaPel", fourAt90FourAt80,
                   [](const NoiseFigures &f) { return doseOf(f, "osha-pel").dose; }, 50, 0.05},
        // 80 dB counts from its threshold on: 4/8 + 4/32.
        HandWorked{"HalfAt90HalfAt80HearingConservation", fourAt90FourAt80,
                   [](const NoiseFigures &f) { return doseOf(f, "osha-hc").dose; }, 62.5, 0.05},
        // 10 lg((10^9 + 10^8) / 2).
        HandWorked{"HalfAt90HalfAt80Leq", fourAt90FourAt80,
                   [](const NoiseFigures &f) { return f.levels.leq; }, 87.40, 0.005},
        // Equal energy over 8 h: NIOSH's TWA is LAeq,8h.
        HandWorked{"HalfAt90HalfAt80NioshTwa", fourAt90FourAt80,
                   [](const NoiseFigures &f) { return doseOf(f, "niosh").twa; }, 87.40, 0.1},
        // The ISO/EU dose agrees with LEX,8h: 10 lg(D / 100) + 85.
        HandWorked{"HalfAt90HalfAt80IsoTwaIsLex", fourAt90FourAt80,
                   [](const NoiseFigures &f) { return doseOf(f, "iso").twa; }, 87.40, 0.005},
        // T(85) = 16 h: 2/16.
        HandWorked{"TwoHoursAt85HearingConservation", twoAt85,
                   [](const NoiseFigures &f) { return doseOf(f, "osha-hc").dose; }, 12.5, 0.05},
        // 5 / lg 2 * lg(0.125) + 90.
        HandWorked{"TwoHoursAt85HearingConservationTwa", twoAt85,
                   [](const NoiseFigures &f) { return doseOf(f, "osha-hc").twa; }, 75.0, 0.05},
        // Over the measured 2 h the same dose is 85 dB's.
        HandWorked{"TwoHoursAt85HearingConservationLavg", twoAt85,
                   [](const NoiseFigures &f) { return doseOf(f, "osha-hc").lavg; }, 85.0, 0.05},
        HandWorked{"TwoHoursAt85ProjectedToEightHours", twoAt85,
                   [](const NoiseFigures &f) { return doseOf(f, "osha-hc").dose8h; }, 50, 0.05},
        // A 2-hour sample standing for a 6-hour shift: 12.5 * 3.
        HandWorked{"TwoHoursAt85ProjectedToTheShift", twoAt85,
                   [](const NoiseFigures &f) { return doseOf(f, "osha-hc").doseShift; }, 37.5, 0.05,
                   6.0},
        // 94 + 10 lg(2 / 8).
        HandWorked{"TwoHoursAt94ForATwoHourShiftLex",
                   [] {
                       // The shift is as long as the sample, so the other 6 of the 8 hours add no
                       // energy: 94 - 6.02 = 87.98.
                       return recording({{2 * kHour, 94}});
                   },
                   [](const NoiseFigures &f) { return f.exposure.lex8h; }, 87.98, 0.005, 2.0},
        // The same sample standing for a 6-hour shift: 94 + 10 lg(6 / 8).
        HandWorked{"TwoHoursAt94ForASixHourShiftLex",
                   [] {
                       // The sample's level is taken to hold for all 6 hours, which lowers it by
                       // just 1.25 dB over 8 hours.
                       return recording({{2 * kHour, 94}});
                   },
                   [](const NoiseFigures &f) { return f.exposure.lex8h; }, 92.75, 0.005, 6.0},
        // 10 lg((12 * 10^6 + 4 * 10^6.5 + 8 * 10^7) / 24).
        HandWorked{"DayAt60Lden",
                   [] {
                       // A steady level makes the penalties visible: 5 dB on the 4 evening hours
                       // and 10 dB on the 8 night hours raise 60 to about 66.4.
                       return recording({{24 * kHour, 60}});
                   },
                   [](const NoiseFigures &f) { return f.dayEveningNight.lden; }, 66.395, 0.001},
        // 10 lg((15 * 10^6 + 9 * 10^7) / 24).
        HandWorked{"DayAt60Ldn",
                   [] {
                       // This figure has no evening: 19 to 22 counts as day and 22 to 23 as night,
                       // hence 15 and 9 hours.
                       return recording({{24 * kHour, 60}});
                   },
                   [](const NoiseFigures &f) { return f.dayEveningNight.ldn; }, 66.41, 0.005},
        // 10 lg((12 * 10^6.5 + 4 * 10^6.5 + 8 * 10^6) / 24).
        HandWorked{"DayEveningNightStepsLden", dayEveningNightSteps,
                   [](const NoiseFigures &f) { return f.dayEveningNight.lden; }, 63.88, 0.005},
        HandWorked{"DayEveningNightStepsLevening", dayEveningNightSteps,
                   [](const NoiseFigures &f) { return f.dayEveningNight.evening.level; }, 60.0,
                   0.005},
        // Gaps of 5 s and 30 s are merged, 10 min is not.
        HandWorked{"FourRunsMergeGap60", fourRuns,
                   [](const NoiseFigures &f) { return double(f.exceedance->events.size()); }, 2, 0,
                   std::nullopt, 85.0, 60},
        HandWorked{"FourRunsMergeGap10", fourRuns,
                   [](const NoiseFigures &f) { return double(f.exceedance->events.size()); }, 3, 0,
                   std::nullopt, 85.0, 10},
        // A gap as long as the merge gap is not shorter than it.
        HandWorked{"FourRunsMergeGapEqualToAGap", fourRuns,
                   [](const NoiseFigures &f) { return double(f.exceedance->events.size()); }, 3, 0,
                   std::nullopt, 85.0, 30},
        // From the first run's first reading to the third's last plus 1 s.
        HandWorked{"FourRunsFirstEventDuration", fourRuns,
                   [](const NoiseFigures &f) { return f.exceedance->events[0].durationSeconds; },
                   65, 1e-6, std::nullopt, 85.0, 60},
        HandWorked{"FourRunsTimeAbove", fourRuns,
                   [](const NoiseFigures &f) { return f.exceedance->secondsAbove; }, 40, 1e-6,
                   std::nullopt, 85.0, 60},
        // 10 lg(10 * 10^9 * 1 s): the last run alone.
        HandWorked{"FourRunsLastEventSel", fourRuns,
                   [](const NoiseFigures &f) { return f.exceedance->events[1].sel; }, 100.0, 0.005,
                   std::nullopt, 85.0, 60}),
    [](const ::testing::TestParamInfo<HandWorked> &info) { return std::string(info.param.name); });

TEST(NoiseFigureQuality, OccupationalFiguresNeedAWeightingAndSaySoOtherwise) {
    NoiseReadings c = eightAt90();
    c.weighting = Weighting::C;
    // The result of the lookup is dereferenced unchecked, so the name must be one that exists.
    const CriterionDose cDose = criterionDose(c, *criterionNamed("niosh"));
    EXPECT_FALSE(cDose.dose);
    EXPECT_FALSE(cDose.twa);
    // The dose is withheld, not given as 0, and the caveat tells the reason.
    EXPECT_EQ(cDose.quality.exactness, Exactness::NotApplicable);
    EXPECT_TRUE(cDose.quality.has(Caveat::CWeighted));
    EXPECT_FALSE(dailyExposure(c).lex8h);
    // Levels stay: they are C-weighted levels, named so by the front ends.
    EXPECT_TRUE(levelFigures(c).leq);

    NoiseReadings unknown = eightAt90();
    unknown.weighting = Weighting::Unknown;
    const DailyExposure lex = dailyExposure(unknown);
    // An unknown weighting does not withhold the figure, it lowers its quality to approximate.
    ASSERT_TRUE(lex.lex8h);
    // The recording fills the 8 hours exactly, so the exposure equals the level.
    EXPECT_NEAR(*lex.lex8h, 90.0, 1e-9);
    EXPECT_EQ(lex.quality.exactness, Exactness::Approximate);
    EXPECT_TRUE(lex.quality.has(Caveat::WeightingUnknown));
    EXPECT_TRUE(lex.quality.has(Caveat::SampledDisplayedLevel));
}

TEST(NoiseFigureQuality, OshaCriteriaNameAFastRecordingAndOnlyThey) {
    NoiseReadings fast = eightAt90();
    fast.timeWeighting = TimeWeighting::Fast;
    EXPECT_TRUE(criterionDose(fast, *criterionNamed("osha-pel")).quality.has(Caveat::FastResponse));
    // The lookup ignores case, unlike doseOf above.
    EXPECT_TRUE(criterionDose(fast, *criterionNamed("OSHA-HC")).quality.has(Caveat::FastResponse));
    EXPECT_FALSE(criterionDose(fast, *criterionNamed("niosh")).quality.has(Caveat::FastResponse));
    fast.timeWeighting = TimeWeighting::Slow;
    EXPECT_FALSE(
        criterionDose(fast, *criterionNamed("osha-pel")).quality.has(Caveat::FastResponse));
    // Integrated readings are exact; the meter's displayed level is not.
    fast.displayedLevel = false;
    // Weighting A and slow response were set before, so the change to displayedLevel is what is
    // tested here.
    EXPECT_EQ(criterionDose(fast, *criterionNamed("osha-pel")).quality.exactness, Exactness::Exact);
    EXPECT_EQ(levelFigures(fast).quality.exactness, Exactness::Exact);
}

TEST(NoiseFigureQuality, LdenOverPartOfADayNamesTheMissingHours) {
    // 10:00 to midnight: every period holds readings, hours 0 to 9 none.
    const NoiseReadings r =
        recording({{14 * kHour, 60}}, 60, QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    const DayEveningNightLevels den = dayEveningNight(r);
    // One reading in each period is enough for a value; the missing hours show in its quality.
    EXPECT_TRUE(den.lden);
    EXPECT_EQ(den.quality.exactness, Exactness::Incomplete);
    EXPECT_EQ(den.quality.missingHours, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The day runs from 7 to 19 and the readings cover 10 to 19. Of the night, 23 to 7, they cover
    // the one hour before midnight.
    EXPECT_NEAR(den.day.coverage, 9.0 / 12.0, 1e-9);
    EXPECT_NEAR(den.evening.coverage, 1.0, 1e-9);
    EXPECT_NEAR(den.night.coverage, 1.0 / 8.0, 1e-9);

    // 08:00 to 18:00: no evening or night reading, so no Lden is invented.
    const DayEveningNightLevels dayOnly = dayEveningNight(
        recording({{10 * kHour, 60}}, 60, QDateTime(QDate(2024, 3, 15), QTime(8, 0))));
    EXPECT_TRUE(dayOnly.day.level);
    EXPECT_FALSE(dayOnly.evening.level);
    // Lden needs a level for all three periods and Ldn one for day and night, so a single period
    // gives neither.
    EXPECT_FALSE(dayOnly.lden);
    EXPECT_FALSE(dayOnly.ldn);
    EXPECT_EQ(dayOnly.quality.exactness, Exactness::Incomplete);
}

TEST(NoiseFigureTime, AGapLongerThanTwoIntervalsLowersTheCoverageAndEmptiesItsHour) {
    // 10:00-11:00 at 70, an hour without readings, 12:00-12:30 at 80.
    NoiseReadings r = recording({{kHour, 70}}, 60, QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    const NoiseReadings later =
        recording({{kHour / 2, 80}}, 60, QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    // Times and levels are matched by position, so both must be extended alike.
    r.times.insert(r.times.end(), later.times.begin(), later.times.end());
    r.levels.insert(r.levels.end(), later.levels.begin(), later.levels.end());

    const TimeCoverage c = timeCoverage(r);
    // The limit is 2 * 60 s; from the reading at 10:59 to the one at 12:00 it is 61 minutes.
    EXPECT_EQ(c.gaps, 1);
    // 60 + 30 readings of a minute each, 1.5 h. The span runs on to 12:30, the end of the last
    // reading's own minute.
    EXPECT_NEAR(c.measuredSeconds, 1.5 * kHour, 1e-6);
    EXPECT_NEAR(c.spanSeconds, 2.5 * kHour, 1e-6);
    // One hour and not 61 minutes, since the reading at 10:59 still covers its own minute.
    EXPECT_NEAR(c.gapSeconds, kHour, 1e-6);

    const HourlyTable table = hourlyTable(r);
    // The hour without readings keeps its row, so the rows follow the clock without a jump.
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(fromDateTimeValue(table.rows[0].start), QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    EXPECT_NEAR(table.rows[0].coveragePercent, 100, 1e-9);
    // No level at all, which is not the same as 0 dB.
    EXPECT_FALSE(table.rows[1].leq);
    EXPECT_EQ(table.rows[1].coveragePercent, 0);
    EXPECT_NEAR(*table.rows[2].leq, 80, 1e-9);
    // Half an hour of readings in a full clock hour.
    EXPECT_NEAR(table.rows[2].coveragePercent, 50, 1e-9);

    // A dose counts the readings' own time, never the gap's.
    EXPECT_NEAR(*criterionDose(r, *criterionNamed("iso")).dose,
                100 * (kHour * std::pow(10, -1.5) + kHour / 2 * std::pow(10, -0.5)) / (8 * kHour),
                1e-9);
}

TEST(NoiseFigureTime, HourlyTableWorksOutEachClockHourOfUnsortedReadings) {
    // 10:59:58, 10:59:59 at 60 and 70; 11:00:00 and 11:00:01 at 80 and 90:
    // given out of order, as an edited file may hold them.
    NoiseReadings r;
    r.intervalSeconds = 1;
    const double t = toDateTimeValue(QDate(2024, 3, 15), QTime(10, 59, 58));
    // Level i belongs to time i, so sorting has to move the pairs together: 60, 70, 80, 90 in
    // order of time.
    r.times = {t + 3 / 86400.0, t, t + 2 / 86400.0, t + 1 / 86400.0};
    r.levels = {90, 60, 80, 70};
    const HourlyTable table = hourlyTable(r);
    // The split falls at 11:00:00, whose reading belongs to the later hour, two readings on either
    // side.
    ASSERT_EQ(table.rows.size(), 2u);
    // 10 lg((10^6 + 10^7) / 2); L90 at rank 0.1 of 60..70.
    EXPECT_NEAR(*table.rows[0].leq, 67.40, 0.005);
    EXPECT_EQ(*table.rows[0].lmax, 70);
    EXPECT_EQ(*table.rows[0].lmin, 60);
    // The level exceeded for 90 % of the time lies a tenth of the way up the sorted levels: 60 +
    // 0.1 * (70 - 60) = 61.
    EXPECT_NEAR(*table.rows[0].l90, 61, 1e-6);
    // 10 lg((10^8 + 10^9) / 2).
    EXPECT_NEAR(*table.rows[1].leq, 87.40, 0.005);
    EXPECT_EQ(table.rows[1].count, 2);
}

TEST(NoiseFigureReadings, OutOfRangeAndReplacedReadingsAreLeftOutAndCounted) {
    PointVectors points;
    const double t = toDateTimeValue(QDate(2024, 3, 15), QTime(10, 0));
    for (int i = 0; i < 6; ++i)
        points.xs.push_back(t + i / 86400.0);
    // A null point, one above the range, one the parser replaced (index 4).
    points.ys = {60, 9999, 150, 70, 50, 80};
    // Both ends of the range 0 to 5 count, which takes in all six points. The replaced reading is
    // named by its index among the points, because its level of 50 would pass as a normal one.
    const NoiseReadings r = noiseReadings(points, 0, 5, 0, Weighting::A, {4});
    EXPECT_EQ(r.levels, (std::vector<float>{60, 70, 80}));
    // Three points are dropped but two are counted: the null point holds no reading that could be
    // left out.
    EXPECT_EQ(r.leftOut, 2);
    // The kept readings lie 3 s and 2 s apart, so the interval has to come from the points before
    // any are dropped.
    EXPECT_EQ(r.intervalSeconds, 1);
    const LevelFigures l = levelFigures(r);
    EXPECT_EQ(*l.lmax, 80);
    EXPECT_EQ(*l.lmin, 60);
    // The loudest reading is point 5. Its time shows that times are dropped along with their
    // levels, or it would be 10:00:02.
    EXPECT_EQ(fromDateTimeValue(l.lmaxTime), QDateTime(QDate(2024, 3, 15), QTime(10, 0, 5)));
}

TEST(NoiseFigureReadings, WithoutAnIntervalNoTimeFigureIsGiven) {
    NoiseReadings r = recording({{4, 80}}, 1);
    // The times are still a second apart, but the interval field decides whether a duration can be
    // worked out.
    r.intervalSeconds = 0;
    const NoiseFigures f = noiseFigures(r, {namedCriteria(), std::nullopt, 70.0, 10, {}});
    // An average over equal readings needs no duration; the sound exposure level below does.
    EXPECT_TRUE(f.levels.leq);
    EXPECT_FALSE(f.levels.sel);
    EXPECT_FALSE(f.exposure.lex8h);
    EXPECT_FALSE(f.doses[0].dose);
    EXPECT_TRUE(f.doses[0].quality.has(Caveat::NoInterval));
    EXPECT_FALSE(f.dayEveningNight.lden);
    // The threshold of 70 is exceeded by all the readings at 80, yet no events are given, as their
    // lengths would be unknown.
    EXPECT_TRUE(f.exceedance->events.empty());
    EXPECT_EQ(f.exceedance->quality.exactness, Exactness::NotApplicable);
}

TEST(NoiseFigureExposure, BandsFollowTheActionAndLimitValuesAsShown) {
    // The level is rounded to one decimal before it is compared: 79.94 shows as 79.9 and stays
    // below 80, 79.95 shows as 80.0 and reaches it.
    EXPECT_EQ(exposureBand(79.94), ExposureBand::BelowActionValues);
    EXPECT_EQ(exposureBand(79.95), ExposureBand::LowerActionValue);
    EXPECT_EQ(exposureBand(85.0), ExposureBand::UpperActionValue);
    // An action value belongs to the band it opens, but the limit of 87 must be exceeded, so 87.0
    // is still in the band below.
    EXPECT_EQ(exposureBand(87.0), ExposureBand::UpperActionValue);
    EXPECT_EQ(exposureBand(87.1), ExposureBand::AboveLimitValue);
}

} // namespace
