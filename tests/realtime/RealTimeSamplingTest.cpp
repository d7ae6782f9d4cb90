/*
 * Sends the frames of a simulated meter through a simulated port and a MeterSession into its
 * recording, and checks what reaches the chart in memory. Time is virtual and moves only when a
 * test advances the platform, so the number of frames in a stretch is known: two a second. The
 * fixture connects the meter first, then registers the observer that collects each sample's
 * result, and then opens the graph; the tests start recordings themselves. How a recording ends is
 * read from the last collected result, or from Stop when a test calls it.
 */
#include "RecordingSink.h"
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "graph/DateTimeValue.h"
#include "session/MeterSession.h"

#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::sim;
using namespace lx742::test;

namespace {

// The simulated meter streaming display frames, twice a second on virtual
// time, into a session whose real-time graph is a chart in memory.
class RealTimeSamplingTest : public ::testing::Test {
protected:
    RealTimeSamplingTest() {
        // Keeps the level steady at 55.0 until a test sets another reading, so that values can be
        // compared exactly.
        meter.setWander(false);
        session = std::make_unique<MeterSession>(
            platform, std::make_unique<SimulatedPort>(platform, &meter, "/dev/ttyA"));
        session->setPorts({"/dev/ttyA"});
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(session->startLink().found);
        EXPECT_TRUE(session->link().MeterConnected);
        recording().setSampleObserver([this](const auto &r) { samples.push_back(r); });
        recording().graphOpened(sink, now());
    }
    RealTimeRecording &recording() { return session->recording(); }
    double now() { return toDateTimeValue(platform.now()); }
    // Lets frames arrive until the recording has taken n more samples.
    bool sampleUntil(int count, qint64 limitMs = 60000) {
        // The count is compared with the recording's total since its start, so a test waiting for
        // one sample after another passes i + 1.
        return platform.advanceUntil([&] { return recording().RealTimeCount >= count; }, limitMs);
    }
    // The indexes are not checked against the stored points, so a test must first assert that the
    // samples were taken.
    double secondsBetween(int a, int b) const { return (sink.xs[b] - sink.xs[a]) * kSecondsPerDay; }

    // The session is built on the platform and the meter, so both are declared before it and
    // outlive it.
    VirtualPlatform platform;
    SimulatedMeter meter;
    std::unique_ptr<MeterSession> session;
    RecordingSink sink;
    std::vector<RealTimeRecording::SampleResult> samples;
};

} // namespace

TEST_F(RealTimeSamplingTest, FastRateSamplesEveryFrameSpacedLikeTheFrames) {
    recording().start(2000, 0.2f, now());
    ASSERT_TRUE(sampleUntil(5));
    // A rate of 0.2 s is faster than the frames, so the spacing is that of the frames, 0.5 s.
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(secondsBetween(i - 1, i), 0.5, 0.002) << i;
    EXPECT_EQ(sink.ys[0], 55.0f);
    EXPECT_TRUE(recording().RealTimeRunning);
    EXPECT_TRUE(recording().RealTimeUnsaved);

    // No frame goes unsampled: another 10 s of frames give 20 more samples.
    const int before = recording().RealTimeCount;
    platform.advance(10000);
    EXPECT_EQ(recording().RealTimeCount, before + 20);
}

TEST_F(RealTimeSamplingTest, PointLimitStopsWithTheAverageAndTheSlider) {
    recording().start(3, 0.2f, now());
    const int tenths[] = {500, 600, 700};
    for (int i = 0; i < 3; ++i) {
        // Readings are in tenths, so 500 is 50.0. Each is set before waiting for exactly one more
        // sample, which ties one value to each point.
        meter.state().reading = tenths[i];
        ASSERT_TRUE(sampleUntil(i + 1));
    }
    EXPECT_FALSE(recording().RealTimeRunning);
    EXPECT_EQ(recording().RealTimeCount, 3);
    EXPECT_EQ(sink.points, 3);
    EXPECT_EQ(recording().RealTimeMax, 70.0f);
    EXPECT_EQ(recording().RealTimeMin, 50.0f);
    EXPECT_DOUBLE_EQ(recording().RealTimeMinTime, sink.xs[0]);

    ASSERT_EQ(samples.size(), 3u);
    EXPECT_FALSE(samples[1].stopped);
    // The recording stopped itself, so the outcome of the stop arrives inside the result of the
    // sample that filled the graph.
    const auto &last = samples.back();
    EXPECT_TRUE(last.stopped);
    EXPECT_TRUE(last.stop.graphExists);
    // The plain mean of 50, 60 and 70; a mean of sound energy would give about 65.7.
    EXPECT_DOUBLE_EQ(last.stop.average, 60.0);
    EXPECT_EQ(last.stop.slider.minimum, 0);
    // Slider positions are point indexes, so three points end at 2.
    EXPECT_EQ(last.stop.slider.maximum, 2);
    EXPECT_EQ(last.stop.slider.value1, 1);
    EXPECT_EQ(last.stop.slider.value2, 2);
    EXPECT_TRUE(samples[0].newMaximum && samples[0].newMinimum);
    EXPECT_TRUE(samples[2].newMaximum);
    EXPECT_FALSE(samples[2].newMinimum);

    // Frames go on; the stopped recording takes none of them.
    platform.advance(3000);
    EXPECT_EQ(recording().RealTimeCount, 3);
}

TEST_F(RealTimeSamplingTest, RateZeroSamplesEveryFrameAndSelectsTheFirstItem) {
    recording().start(2000, 0.0f, now());
    EXPECT_EQ(recording().SelectedRateItem, 0);
    ASSERT_TRUE(sampleUntil(1));
    // The count is taken after the first sample, so the 5 s that follow hold exactly ten frames.
    const int first = recording().RealTimeCount;
    platform.advance(5000);
    EXPECT_EQ(recording().RealTimeCount, first + 10);
}

TEST_F(RealTimeSamplingTest, RatePastTheListIsAcceptedAndKeepsTheSelection) {
    // The interval runs from the last sample, so it is set to now; otherwise the first wait would
    // depend on when the graph was opened.
    recording().LastSampleTime = now();
    recording().start(2000, 45.0f, now());
    EXPECT_FLOAT_EQ(recording().RealTimeRate, 45.0f);
    EXPECT_EQ(recording().SelectedRateItem, 1); // as the graph was opened at 0.2 s
    // 44 s end just short of the interval, and 2 s more bring a frame past it. The second sample
    // is checked the same way, and its distance may be off by one frame.
    platform.advance(44000);
    EXPECT_EQ(recording().RealTimeCount, 0);
    platform.advance(2000);
    EXPECT_EQ(recording().RealTimeCount, 1);
    platform.advance(44000);
    EXPECT_EQ(recording().RealTimeCount, 1);
    platform.advance(2000);
    EXPECT_EQ(recording().RealTimeCount, 2);
    EXPECT_NEAR(secondsBetween(0, 1), 45.0, 0.5);
}

TEST_F(RealTimeSamplingTest, StopBeforeTheFirstSampleKeepsThePointsAndAveragesZero) {
    recording().start(2000, 0.2f, now());
    const auto stop = recording().Stop(now());
    EXPECT_TRUE(stop.graphExists);
    // Without samples the average is 0 instead of a division by zero, and the slider's end, the
    // number of samples less one, is -1.
    EXPECT_EQ(stop.average, 0.0);
    EXPECT_EQ(stop.slider.maximum, -1);
    EXPECT_EQ(sink.points, 2000);
    // Stopping ends the time axis at the moment of the stop, even where no points were trimmed.
    EXPECT_DOUBLE_EQ(sink.maxX, now());
    platform.advance(2000);
    EXPECT_EQ(recording().RealTimeCount, 0);
}

TEST_F(RealTimeSamplingTest, StopAfterSomeSamplesTrimsTheGraphToThem) {
    recording().start(2000, 0.2f, now());
    ASSERT_TRUE(sampleUntil(4));
    const auto stop = recording().Stop(now());
    EXPECT_EQ(sink.points, 4);
    EXPECT_DOUBLE_EQ(stop.average, 55.0);
    EXPECT_EQ(stop.slider.maximum, 3);
    EXPECT_EQ(stop.slider.value1, 1);
    EXPECT_EQ(stop.slider.value2, 2);
}

TEST_F(RealTimeSamplingTest, CountZeroStopsAtTheFirstSample) {
    // The limit is checked only after a sample is taken, so even a count of 0 lets one through.
    recording().start(0, 0.2f, now());
    ASSERT_TRUE(sampleUntil(1));
    EXPECT_FALSE(recording().RealTimeRunning);
    EXPECT_EQ(recording().RealTimeCount, 1);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_TRUE(samples[0].stopped);
    // The chart has no room for the sample: nothing to average, no cursors.
    EXPECT_EQ(sink.points, 0);
    EXPECT_EQ(samples[0].stop.average, 0.0);
    // Average and slider go by the points the chart holds, none, and not by RealTimeCount, which
    // is 1.
    EXPECT_EQ(samples[0].stop.slider.maximum, -1);
    platform.advance(2000);
    EXPECT_EQ(recording().RealTimeCount, 1);
}

TEST_F(RealTimeSamplingTest, ReconnectingWhileRecordingKeepsTheRecording) {
    recording().start(2000, 0.2f, now());
    session->link().MeterConnected = false; // the next frame identifies the meter again
    platform.advance(3000);
    EXPECT_TRUE(session->link().MeterConnected);
    // Identifying the meter again must not start, stop or empty a recording that is under way.
    EXPECT_TRUE(recording().RealTimeRunning);
}

TEST_F(RealTimeSamplingTest, TheIntervalForeseenFromTheFramesIsTheOneTheRecordingGets) {
    // Gives the pace about ten gaps to measure, so that 500 is a measured period.
    platform.advance(5000);
    const int period = recording().pace().periodMs();
    EXPECT_EQ(period, 500);
    for (double rate : {0.2, 0.7, 1.0, 2.0}) {
        SCOPED_TRACE(rate);
        recording().Stop(now());
        recording().start(2000, float(rate), now());
        ASSERT_TRUE(sampleUntil(4));
        // At 0.7 s the foreseen interval is 1 s: the frame 0.5 s after a sample comes too early,
        // and the next one is taken.
        const double foreseen = RealTimeRecording::sampleIntervalMs(rate, period) / 1000.0;
        for (int i = 1; i < 4; ++i)
            EXPECT_NEAR(secondsBetween(i - 1, i), foreseen, 0.01) << i;
    }
}

// The weighting of a recording comes from its frames: the meter's as it
// starts, that of the first sample, and both (Mixed) once a sample differs.
TEST_F(RealTimeSamplingTest, TheWeightingFollowsTheSamplesAndASwitchMakesItMixed) {
    struct Case {
        const char *name;
        Weighting atStart;
        std::vector<bool> weightingC; // of each sample's frame
        Weighting expected;
        std::vector<bool> changed; // weightingChanged of each sample
    };
    // The first sample replaces the weighting given at the start, so A followed by C is simply C.
    // Only a later sample that differs gives Mixed, and Mixed then stays: in the last case the
    // change is reported once, at the second sample, although the meter switches twice more.
    const Case cases[] = {
        {"A throughout", Weighting::A, {false, false, false}, Weighting::A, {false, false, false}},
        {"C, unknown at the start", Weighting::Unknown, {true, true}, Weighting::C, {true, false}},
        {"switched before the first sample", Weighting::A, {true, true}, Weighting::C,
         {true, false}},
        {"switched in the middle and back", Weighting::A, {false, true, false, true},
         Weighting::Mixed, {false, true, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Results of the case before would otherwise stay in the list that back() reads.
        samples.clear();
        recording().start(2000, 0.2f, now(), c.atStart);
        EXPECT_EQ(recording().RealTimeWeighting, c.atStart);
        for (size_t i = 0; i < c.weightingC.size(); ++i) {
            // Set before the wait, so that the next sample comes from a frame with this weighting.
            meter.state().weightingC = c.weightingC[i];
            ASSERT_TRUE(sampleUntil(int(i) + 1));
            EXPECT_EQ(samples.back().weightingChanged, c.changed[i]) << i;
        }
        EXPECT_EQ(recording().RealTimeWeighting, c.expected);
        recording().Stop(now());
    }
}
