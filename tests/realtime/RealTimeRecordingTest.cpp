/*
 * Drives a RealTimeRecording by hand, with invented times and a chart in memory, and checks which
 * list item a rate selects, how a typed count is read, when a sample is due and how the time axis
 * moves. No timer runs here: a sample can be taken only where a test calls SampleRealTime with the
 * frame's time, its level and the present time. Times are day numbers, so after() turns seconds
 * into parts of a day and the checks multiply differences back by kSecondsPerDay. The fixture
 * opens the graph at kT0 before each of its tests, and start, sampling, Stop or Clear then follow
 * in the order a test needs.
 */
#include "realtime/RealTimeRecording.h"
#include "RecordingSink.h"
#include "graph/DateTimeValue.h"

#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::test;

namespace {

// A fixed moment, so that no result depends on when the tests run.
const double kT0 = toDateTimeValue(QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)));

// Twelve hours, 43200 s, add 0.5. Differences of such large day numbers lose their last digits,
// which is why spans are compared with a tolerance of a millisecond.
double after(double seconds) {
    return kT0 + seconds / kSecondsPerDay;
}

class RealTimeRecordingTest : public ::testing::Test {
protected:
    // The constructor's body runs once both members exist, so the sink can be handed over although
    // it is declared after the recording.
    RealTimeRecordingTest() { recording.graphOpened(sink, kT0); }
    RealTimeRecording recording;
    RecordingSink sink;
};

} // namespace

TEST(RealTimeRecordingRules, RateToItem) {
    const struct {
        float rate;
        int item; // -1: none
    } cases[] = {{0.0f, 0},  {0.1f, 0},   {0.149f, 0}, {0.15f, 1}, {0.2f, 1},  {0.25f, 2},
                 {0.5f, 2},  {0.55f, 3},  {1.0f, 3},   {1.5f, 4},  {2.0f, 4},  {2.5f, 5},
                 {5.0f, 5},  {5.5f, 6},   {10.0f, 6},  {10.5f, 7}, {20.0f, 7}, {20.5f, 8},
                 {30.0f, 8}, {30.5f, -1}, {45.0f, -1}};
    // An item takes the rates above the item before it, up to its own: 0.55 and 1.0 both give item
    // 3. The first two limits differ, as 0.15 already belongs to item 1 and 0.25 to item 2. Above
    // 30 s there is no item, which value_or turns into -1.
    for (const auto &c : cases)
        EXPECT_EQ(RealTimeRecording::rateToItem(c.rate).value_or(-1), c.item) << c.rate;
}

TEST(RealTimeRecordingRules, CountIsATrimmedIntegerAndKeepsItsText) {
    const struct {
        const char *text;
        bool valid;
        int count;
    } cases[] = {{" 2000", true, 2000}, {"3 ", true, 3},   {"0", true, 0},
                 {"-5", true, -5},      {"", false, 0},    {"   ", false, 0},
                 {"12a", false, 0},     {"1.5", false, 0}, {"2 000", false, 0}};
    for (const auto &c : cases) {
        // Spaces around the number are dropped but one inside it makes the entry invalid, and a
        // negative number is still a valid count. The text comes back with its spaces, whether
        // valid or not.
        const auto entry = RealTimeRecording::parseCount(c.text);
        EXPECT_EQ(entry.valid, c.valid) << c.text;
        EXPECT_EQ(entry.text, c.text);
        if (c.valid) {
            EXPECT_EQ(entry.count, c.count) << c.text;
        }
    }
}

TEST_F(RealTimeRecordingTest, OpeningPreparesAFullGraphAndTheSetupsPeriod) {
    EXPECT_EQ(sink.points, 2000);
    EXPECT_DOUBLE_EQ(sink.minX, kT0);
    // The axis spans the points at the nominal rate, 2000 × 0.2 s = 400 s, whereas the period text
    // below counts with the interval the frames allow, 2000 × 0.5 s = 1000 s.
    EXPECT_NEAR((sink.maxX - kT0) * kSecondsPerDay, 400.0, 1e-3);
    EXPECT_EQ(recording.SelectedRateItem, 1);
    EXPECT_EQ(recording.LastSampleTime, kT0);
    // 0.2 s gets one sample a frame, every 0.5 s until frames say otherwise.
    EXPECT_EQ(recording.initialPeriodText(), "0:16:40");
    recording.RealTimeRate = 1.5f;
    // 2000 × 1.5 s = 3000 s, or 50 minutes; the seconds are written without a leading zero.
    EXPECT_EQ(recording.initialPeriodText(), "0:50:0");
}

TEST(RealTimeInterval, ARateGoesUpToWholeFramePeriods) {
    struct Case {
        double rate;
        int framePeriodMs;
        qint64 intervalMs;
    };
    // The rate less 50 ms is rounded up to whole frames, and at least one. At 500 ms, 0.52 s
    // leaves 470 ms and fits one frame, while 0.56 s leaves 510 ms and needs two. At 250 ms, 0.7 s
    // leaves 650 ms and needs three, 750 ms.
    const Case cases[] = {
        {0.1, 500, 500},   {0.2, 500, 500},   {0.5, 500, 500},   {0.7, 500, 1000},
        {1.0, 500, 1000},  {1.5, 500, 1500},  {30, 500, 30000},  {0.1, 250, 250},
        {0.7, 250, 750},   {0.52, 500, 500},  {0.56, 500, 1000}, {0, 500, 500},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RealTimeRecording::sampleIntervalMs(c.rate, c.framePeriodMs), c.intervalMs)
            << c.rate << " s at frames " << c.framePeriodMs << " ms apart";
}

TEST(FramePace, MiddleOfTheRecentGapsLeavingOutAPausedStream) {
    FramePace pace;
    EXPECT_EQ(pace.periodMs(), 500); // nothing measured yet
    qint64 t = 1000;
    pace.frameArrived(t);
    for (int i = 0; i < 6; ++i)
        pace.frameArrived(t += 250);
    pace.frameArrived(t += 400);  // one late frame
    pace.frameArrived(t += 100);  // and the next on time
    pace.frameArrived(t += 8000); // the stream paused for a command
    pace.frameArrived(t += 251);
    // The gaps 400 and 100 lie on either side of the 250s and cancel out in the middle value; an
    // average would take in the 8000 ms pause.
    EXPECT_EQ(pace.periodMs(), 250);
    for (int i = 0; i < 9; ++i)
        pace.frameArrived(t += 498); // to 10 ms
    EXPECT_EQ(pace.periodMs(), 500);
    // A meter that slows down is followed once most recent gaps say so.
    for (int i = 0; i < 5; ++i)
        pace.frameArrived(t += 1000);
    EXPECT_EQ(pace.periodMs(), 1000);
    FramePace fast;
    for (qint64 ms : {0, 3, 6, 9})
        fast.frameArrived(ms);
    EXPECT_EQ(fast.periodMs(), 10) << "never below 10 ms";
}

TEST_F(RealTimeRecordingTest, RunWithABadCountStartsNothingAndKeepsTheGraph) {
    // Leaves a finished recording of one sample, trimmed to one point by Stop, so that the refused
    // run has something it could destroy.
    recording.start(5, 0.2f, kT0);
    recording.SampleRealTime(after(1), 60.0f, after(1));
    recording.Stop(after(2));
    const QLocale c = QLocale::c();

    // The rate text is valid here, yet RealTimeRate stays 0.2: the count must be checked before
    // anything is changed.
    const auto bad = recording.run("0.5", " 12a", c, after(3), Weighting::A);
    EXPECT_EQ(bad.outcome, RealTimeRecording::RunOutcome::InvalidCount);
    EXPECT_EQ(bad.countText, " 12a");
    EXPECT_FALSE(recording.RealTimeRunning);
    EXPECT_EQ(recording.RealTimeCount, 1);
    EXPECT_EQ(sink.points, 1);
    EXPECT_FLOAT_EQ(recording.RealTimeRate, 0.2f);

    // The decimal comma is read by the locale passed in, and the count's spaces are ignored.
    const auto good =
        recording.run("0,5", " 300 ", QLocale(QLocale::German, QLocale::Germany), after(4),
                      Weighting::C);
    EXPECT_EQ(good.outcome, RealTimeRecording::RunOutcome::Started);
    EXPECT_EQ(recording.RealTimeWeighting, Weighting::C);
    EXPECT_FLOAT_EQ(recording.RealTimeRate, 0.5f);
    EXPECT_EQ(recording.SelectedRateItem, 2);
    EXPECT_EQ(sink.points, 300);
    EXPECT_EQ(recording.pointCapacity(), 300);
    EXPECT_TRUE(sink.xs.empty());
    EXPECT_EQ(recording.RealTimeCount, 0);
    // Start values beyond the levels used here, so that the first sample becomes both maximum and
    // minimum.
    EXPECT_EQ(recording.RealTimeMax, -9999.0f);
    EXPECT_EQ(recording.RealTimeMin, 9999.0f);
    EXPECT_DOUBLE_EQ(sink.minX, after(4));
    // The axis begins 100 s wide whatever the count: 300 points 0.5 s apart would need 150 s.
    EXPECT_NEAR((sink.maxX - after(4)) * kSecondsPerDay, 100.0, 1e-3);
    EXPECT_TRUE(recording.RealTimeRunning);
}

TEST_F(RealTimeRecordingTest, TimeAxisGrowsInThirtySecondStepsAndExtremesKeepTheFrameTime) {
    recording.start(100, 0.2f, kT0);
    struct Step {
        double at;
        float level;
        double maxXAfter; // seconds after kT0
    } steps[] = {{50, 60.0f, 100}, {101, 70.0f, 131}, {120, 50.0f, 131}, {131.5, 70.0f, 161.5}};
    for (const Step &s : steps) {
        // The frame's time stamp is taken a little before the sampling step's now.
        const auto r = recording.SampleRealTime(after(s.at), s.level, after(s.at + 0.01));
        EXPECT_TRUE(r.taken);
        EXPECT_NEAR((sink.maxX - kT0) * kSecondsPerDay, s.maxXAfter, 1e-3) << s.at;
    }
    EXPECT_EQ(recording.RealTimeMax, 70.0f);
    EXPECT_DOUBLE_EQ(recording.RealTimeMaxTime, after(101)); // the first 70.0 stays
    EXPECT_EQ(recording.RealTimeMin, 50.0f);
    EXPECT_DOUBLE_EQ(recording.RealTimeMinTime, after(120));
    EXPECT_DOUBLE_EQ(sink.xs[1], after(101));
    // The point keeps the frame's time stamp, but the next interval is measured from the now of
    // the sampling step, 10 ms later.
    EXPECT_DOUBLE_EQ(recording.LastSampleTime, after(131.51));
    EXPECT_TRUE(recording.RealTimeUnsaved);
}

TEST_F(RealTimeRecordingTest, IntervalIsMeasuredFromTheLastSampleNotFromTheSchedule) {
    recording.start(100, 1.0f, kT0);
    // Due once the interval less the 50 ms allowed for the line's jitter has passed.
    const struct {
        double at;
        bool taken;
    } frames[] = {{0.949, false}, {0.95, true}, {1.5, false},
                  {2.7, true},    {3.6, false}, {3.7, true}};
    for (const auto &f : frames)
        EXPECT_EQ(recording.SampleRealTime(after(f.at), 55.0f, after(f.at)).taken, f.taken) << f.at;
    EXPECT_EQ(recording.RealTimeCount, 3);
}

TEST_F(RealTimeRecordingTest, FastestItemRedrawsEverySecondSample) {
    recording.start(100, 0.1f, kT0);
    // Redraws are counted from here, so that those of opening and starting do not matter. The
    // frames lie 1 s apart and are due at either rate, leaving the list item as the only
    // difference.
    const int before = sink.refreshes;
    for (int i = 1; i <= 6; ++i)
        recording.SampleRealTime(after(i), 55.0f, after(i));
    EXPECT_EQ(sink.refreshes - before, 3);

    recording.Stop(after(7));
    recording.start(100, 0.2f, after(8));
    const int next = sink.refreshes;
    for (int i = 9; i <= 14; ++i)
        recording.SampleRealTime(after(i), 55.0f, after(i));
    EXPECT_EQ(sink.refreshes - next, 6);
}

TEST_F(RealTimeRecordingTest, RateChangesOnlyWhileStopped) {
    using R = RealTimeRecording::RateChange;
    const QLocale c = QLocale::c();
    EXPECT_EQ(recording.samplingRateChanged(5, "5.0", c), R::Accepted);
    EXPECT_FLOAT_EQ(recording.RealTimeRate, 5.0f);
    EXPECT_EQ(recording.SelectedRateItem, 5);
    // A text that is no number changes neither the rate nor the selected item.
    EXPECT_EQ(recording.samplingRateChanged(3, "fast", c), R::Ignored);
    EXPECT_FLOAT_EQ(recording.RealTimeRate, 5.0f);

    recording.start(10, 2.0f, kT0);
    EXPECT_EQ(recording.samplingRateChanged(0, "0.1", c), R::RefusedWhileRunning);
    EXPECT_FLOAT_EQ(recording.RealTimeRate, 2.0f);
    // The refusal puts the selection back to the item of the running rate, 2.0 s, and not to the
    // one just picked.
    EXPECT_EQ(recording.SelectedRateItem, 4);
    recording.Stop(after(1));

    // Past the last item the list keeps the user's pick.
    recording.start(10, 45.0f, after(2));
    EXPECT_EQ(recording.samplingRateChanged(7, "20.0", c), R::RefusedWhileRunning);
    EXPECT_FLOAT_EQ(recording.RealTimeRate, 45.0f);
    EXPECT_EQ(recording.SelectedRateItem, 7);
}

TEST_F(RealTimeRecordingTest, ClearEmptiesTheGraphButKeepsExtremesAndUnsaved) {
    recording.start(10, 0.2f, kT0);
    recording.SampleRealTime(after(1), 61.0f, after(1));
    recording.Stop(after(2));
    recording.Clear(after(3));
    // Clearing sets its own size and a 30 s axis; neither the 10 points asked for nor the one left
    // by Stop comes back.
    EXPECT_EQ(sink.points, 200);
    EXPECT_TRUE(sink.xs.empty());
    EXPECT_EQ(recording.RealTimeCount, 0);
    EXPECT_DOUBLE_EQ(sink.minX, after(3));
    EXPECT_NEAR((sink.maxX - after(3)) * kSecondsPerDay, 30.0, 1e-3);
    EXPECT_EQ(recording.RealTimeMax, 61.0f);
    EXPECT_TRUE(recording.RealTimeUnsaved);
    // hasRecording() is false once the points are gone, even while RealTimeUnsaved is still set,
    // so the two cannot stand in for each other.
    EXPECT_FALSE(recording.hasRecording());
}

TEST_F(RealTimeRecordingTest, ClosingTheGraphEndsTheRecordingWithoutStop) {
    recording.start(10, 0.2f, kT0);
    recording.SampleRealTime(after(1), 61.0f, after(1));
    EXPECT_TRUE(recording.hasRecording());
    recording.graphClosed();
    EXPECT_FALSE(recording.RealTimeRunning);
    EXPECT_EQ(recording.RealTimeCount, 0);
    EXPECT_EQ(sink.points, 10); // not trimmed: Stop did not run
    // Late frames and a late Stop must cope with a closed graph: the sample is refused, and Stop
    // reports that no graph exists.
    EXPECT_FALSE(recording.SampleRealTime(after(2), 62.0f, after(2)).taken);
    EXPECT_FALSE(recording.Stop(after(3)).graphExists);
}

TEST_F(RealTimeRecordingTest, FramesThatComeALittleEarlyKeepEachRatesSpacing) {
    // A minute of frames every 500 ms, each up to 12 ms early or late.
    const int jitterMs[] = {0, -7, 4, -12, 9, -3, -1, 11, -5};
    const struct {
        float rate;
        int samples;
    } cases[] = {{0.2f, 120}, {0.5f, 120}, {1.0f, 60}, {2.0f, 30}, {5.0f, 12}};
    double start = 0;
    for (const auto &c : cases) {
        start += 100;
        recording.start(1000, c.rate, after(start));
        // Makes the first sample wait a whole interval too, so that the frames divide evenly: at 5
        // s, frames 10, 20 and so on to 120 are taken, 12 in all.
        recording.LastSampleTime = after(start);
        for (int f = 1; f <= 120; ++f) {
            const double at = start + (f * 500 + jitterMs[f % std::size(jitterMs)]) / 1000.0;
            recording.SampleRealTime(after(at), 55.0f, after(at));
        }
        // Two frames can come up to 23 ms closer together than planned, less than the 50 ms
        // allowed. At 2 s the fourth frame is therefore at least 1.977 s after the last sample and
        // passes the limit of 1.95 s; without the allowance it could slip to the fifth.
        EXPECT_EQ(recording.RealTimeCount, c.samples) << c.rate;
        const int last = recording.RealTimeCount - 1;
        // n samples have n - 1 gaps. Only the jitter of the first and last sample remains in the
        // mean, at most 23 ms over 11 gaps at 5 s, or 2.1 ms, which the 3 ms tolerance covers.
        const double spacing = (sink.x(last) - sink.x(0)) * kSecondsPerDay / last;
        EXPECT_NEAR(spacing, c.rate < 0.5f ? 0.5 : c.rate, 0.003) << c.rate;
        recording.Stop(after(start + 61));
    }
}
