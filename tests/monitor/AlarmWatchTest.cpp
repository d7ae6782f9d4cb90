#include "monitor/AlarmWatch.h"
#include "monitor/RollingLeq.h"

#include <gtest/gtest.h>

using namespace lx742;

namespace {

TEST(RollingLeqTest, AveragesThePowerOfTheWindowAndForgetsWhatLeftIt) {
    RollingLeq leq(10000);
    EXPECT_FALSE(leq.level());
    // Half the window at 70 dB, half at 60: 10 lg((10^7 + 10^6) / 2).
    for (qint64 t = 0; t < 10000; t += 500)
        leq.add(t, t < 5000 ? 70 : 60);
    EXPECT_NEAR(*leq.level(), 67.40, 0.01);
    leq.expire(15000); // the 70s have gone
    EXPECT_NEAR(*leq.level(), 60.0, 1e-9);
    leq.expire(19500);
    EXPECT_EQ(leq.count(), 0u);
    EXPECT_FALSE(leq.level());
}

TEST(RollingLeqTest, AWeekOfLevelsLeavesNoDrift) {
    RollingLeq leq(300000);
    qint64 t = 0;
    for (; t < 7 * 86400000LL; t += 500)
        leq.add(t, (t / 1000) % 7 == 0 ? 110 : 30);
    for (qint64 end = t + 300000; t < end; t += 500)
        leq.add(t, 40);
    EXPECT_NEAR(*leq.level(), 40.0, 1e-6);
}

// Levels in plateaus, two readings a second, against LAeq,1s>65 with a
// minimum of 10 s and a hysteresis of 2 dB: the rolling level is the mean of
// the last two readings.
struct Plateau {
    int seconds;
    double level;
    bool weightingC = false;
};
struct Expected {
    AlarmEvent::Kind kind;
    double atSecond;
    double startSecond;
    double maximumDb;
};
struct WatchCase {
    const char *name;
    std::vector<Plateau> plateaus;
    std::vector<Expected> events; // the last ones after the plateaus: a stop at their end
    bool stopAtEnd = false;
};
void PrintTo(const WatchCase &c, std::ostream *os) {
    *os << c.name;
}

class AlarmWatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(AlarmWatchTest, RaisesHoldsAndClears) {
    const WatchCase &c = GetParam();
    AlarmWatch watch(*AlarmRule::parse("LAeq,1s>65"), 10000, 2.0);
    const QDateTime start(QDate(2026, 12, 15), QTime(10, 0));
    std::vector<AlarmEvent> events;
    qint64 t = 0;
    for (const Plateau &p : c.plateaus) {
        for (const qint64 end = t + p.seconds * 1000; t < end; t += 500) {
            if (p.level < 0) {
                if (auto e = watch.poll(start.addMSecs(t), t))
                    events.push_back(*e);
            } else if (auto e = watch.addReading(p.level, p.weightingC, start.addMSecs(t), t)) {
                events.push_back(*e);
            }
        }
    }
    if (c.stopAtEnd)
        if (auto e = watch.finish(start.addMSecs(t), t))
            events.push_back(*e);
    ASSERT_EQ(events.size(), c.events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const AlarmEvent &got = events[i];
        const Expected &want = c.events[i];
        EXPECT_EQ(got.kind, want.kind) << i;
        EXPECT_EQ(got.rule, "LAeq,1s>65");
        EXPECT_EQ(start.msecsTo(got.at), qint64(want.atSecond * 1000)) << i;
        EXPECT_EQ(start.msecsTo(got.start), qint64(want.startSecond * 1000)) << i;
        EXPECT_EQ(got.durationMs, qint64((want.atSecond - want.startSecond) * 1000)) << i;
        EXPECT_NEAR(got.maximumDb, want.maximumDb, 0.05) << i;
    }
}

// A level of -1 is time without readings.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, AlarmWatchTest,
    ::testing::Values(
        WatchCase{"QuietBelowTheThreshold", {{60, 65.0}}, {}},
        WatchCase{"ABurstShorterThanTheMinimumRaisesNothing", {{20, 60}, {9, 75}, {20, 60}}, {}},
        // Above from 20 s; raised 10 s later; 64 and 63.1 are within the
        // hysteresis and hold it; 62.9 clears it at its second reading (the
        // first still averages with 63.1).
        WatchCase{"RaisedHeldByTheHysteresisAndCleared",
                  {{20, 60}, {30, 70}, {20, 64}, {20, 63.1}, {10, 62.9}},
                  {{AlarmEvent::Raised, 30, 20, 70}, {AlarmEvent::Cleared, 90.5, 20, 70}}},
        WatchCase{"ReadingsOfTheOtherWeightingDoNotCount", {{20, 60}, {30, 90, true}}, {}},
        // The meter goes away: once the window holds no reading the level
        // is not known and the alarm ends there.
        WatchCase{"AWindowWithoutReadingsEndsIt",
                  {{20, 60}, {15, 72}, {5, -1}},
                  {{AlarmEvent::Raised, 30, 20, 72}, {AlarmEvent::Unheard, 35.5, 20, 72}}},
        WatchCase{"TheStopEndsARaisedAlarm",
                  {{20, 60}, {15, 72}},
                  {{AlarmEvent::Raised, 30, 20, 72}, {AlarmEvent::Stopped, 35, 20, 72}},
                  true}),
    [](const ::testing::TestParamInfo<WatchCase> &info) { return std::string(info.param.name); });

} // namespace
