/*
 * Checks how one meter frame ends up on the panel, in the shared state and in the reading sampler.
 * A test builds a frame from number and status bytes, passes it to the decoder, then looks at the
 * values the recording panel holds and the calls it counted. The decoder compares each frame with
 * what came before, so the order of frames inside a test matters, and the call counts are cleared
 * before the step under test. Time is virtual: blink ticks come when a test advances the platform.
 */
#include "display/DisplayDecoder.h"
#include "VirtualPlatform.h"
#include "support/FrameBuilder.h"
#include "support/RecordingViews.h"

#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::test;
namespace F = lx742::DisplayFrame;

namespace {

class DisplayDecoderTest : public ::testing::Test {
protected:
    // The timer's handler is the decoder's own blink tick, so while the timer is active each 500
    // ms of virtual time runs it once. The sampler keeps the readings in order and drops their
    // times.
    DisplayDecoderTest()
        : timer(platform.createTimer(500)), decoder(platform, state, *timer, BlinkBusy) {
        decoder.setPanel(&panel);
        decoder.setLocale(QLocale::c());
        decoder.setRealTimeSampler([this](float r, const QDateTime &) { readings << r; });
        timer->setHandler([this] { decoder.MaxMinTimerTimer(); });
    }
    void decode(const FrameBuilder &f) { decoder.DecodeDisplayFrame(f.bytes()); }
    // The number goes in as high and low byte: 0x03 and 0xE8 make 1000, which the decoder takes as
    // tenths, 100.0.
    static FrameBuilder raw(std::uint8_t hi, std::uint8_t lo, std::uint8_t s1 = 0,
                            std::uint8_t s2 = 0) {
        FrameBuilder f;
        f.reading[0] = hi;
        f.reading[1] = lo;
        return f.withStatus(s1, s2);
    }

    // Members are built in this order, and the decoder's constructor is handed the platform, the
    // state, the flag and the timer, so it must stay below them.
    sim::VirtualPlatform platform;
    DisplayState state;
    bool BlinkBusy = false;
    std::unique_ptr<Timer> timer;
    DisplayDecoder decoder;
    RecordingPanel panel;
    QList<float> readings;
};

struct ReadingCase {
    const char *name;
    FrameBuilder frame;
    float reading;
    std::array<int, 4> digits;
};

TEST_F(DisplayDecoderTest, ReadingsAndDigitsFollowTheHoldAndReadRules) {
    // Reading, MAX and MIN all differ (500, 900 and 300 tenths), so the digits tell which one the
    // decoder picked, while the sampler must get 50.0 in every held case.
    auto heldMax = raw(0x01, 0xF4, F::kHold, F::kSelectMax);
    heldMax.max = 900;
    heldMax.min = 300;
    auto heldMin = heldMax;
    heldMin.status2 = F::kSelectMin;
    auto heldBoth = heldMax;
    heldBoth.status2 = F::kSelectBoth;
    auto heldRead = heldMax; // hold wins over READ: the reading stays binary
    heldRead.status2 = F::kSelectMax | F::kRead;
    const QList<ReadingCase> cases = {
        {"binary 100.0", raw(0x03, 0xE8), 100.0f, {1, 0, 0, 0}},
        {"binary 55.5", raw(0x02, 0x2B), 55.5f, {10, 5, 5, 5}},
        {"binary 199.9", raw(0x07, 0xCF), 199.9f, {1, 9, 9, 9}},
        {"binary 200.0 shows no leading digit", raw(0x07, 0xD0), 200.0f, {10, 0, 0, 0}},
        {"READ is BCD", raw(0x06, 0x35, 0, F::kRead), 63.5f, {10, 6, 3, 5}},
        {"READ BCD 102.4", raw(0x10, 0x24, 0, F::kRead), 102.4f, {1, 0, 2, 4}},
        {"hold shows MAX", heldMax, 50.0f, {10, 9, 0, 0}},
        {"hold shows MIN", heldMin, 50.0f, {10, 3, 0, 0}},
        {"hold with both shows the reading", heldBoth, 50.0f, {10, 5, 0, 0}},
        {"hold ignores READ", heldRead, 50.0f, {10, 9, 0, 0}},
    };
    for (const ReadingCase &c : cases) {
        SCOPED_TRACE(c.name);
        readings.clear();
        decode(c.frame);
        // One frame gives exactly one sample; the assertion also keeps the next line from indexing
        // an empty list.
        ASSERT_EQ(readings.size(), 1);
        EXPECT_FLOAT_EQ(readings[0], c.reading);
        EXPECT_EQ(panel.digits, c.digits);
    }
}

TEST_F(DisplayDecoderTest, NumbersTooLargeToShowKeepTheDigitsButUpdateTheCache) {
    decode(raw(0x03, 0xE8));
    panel.calls.clear();
    decode(raw(0x2A, 0xF8)); // 11000
    EXPECT_EQ(panel.calls.value("digit"), 0);
    EXPECT_EQ(panel.digits, (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(state.LastValue, 11000);

    // A new panel whose first number cannot be shown still gets all four
    // digits with the next one that can, not only those that changed.
    RecordingPanel fresh;
    decoder.setPanel(&fresh);
    state.PanelRefreshAll = true;
    // This frame draws no digits, so the full refresh must outlast it. Compared with 100.0, the
    // last number drawn, 100.1 differs only in its final digit, and the new panel would miss the
    // other three.
    decode(raw(0x2A, 0xF8));
    decode(raw(0x03, 0xE9)); // 100.1
    EXPECT_EQ(fresh.digits, (std::array<int, 4>{1, 0, 0, 1}));
}

TEST_F(DisplayDecoderTest, OnlyChangedPartsAreRedrawn) {
    decode(raw(0x02, 0x2B).withSeconds(0x07));
    panel.calls.clear();
    decode(raw(0x02, 0x2B).withSeconds(0x07)); // the same frame
    // These parts are drawn on every frame, changed or not; digits, time, date and battery are not
    // among them.
    EXPECT_EQ(panel.calls.keys(), (QList<QString>{"bar", "clock", "read", "rec"}));
    EXPECT_EQ(panel.calls.value("rec"), 1);

    panel.calls.clear();
    decode(raw(0x02, 0x2C).withSeconds(0x07)); // 55.6: only the last digit
    EXPECT_EQ(panel.calls.value("digit"), 1);
    EXPECT_EQ(panel.digits[3], 6);

    // A changed minute alone does not rewrite the clock; the seconds do.
    auto minute = raw(0x02, 0x2C).withSeconds(0x07);
    // Clock bytes are BCD, so 0x46 is minute 46. The new minute waits until the seconds change and
    // then appears together with them.
    minute.clock[1] = 0x46;
    panel.calls.clear();
    decode(minute);
    EXPECT_EQ(panel.calls.value("time"), 0);
    decode(minute.withSeconds(0x08));
    EXPECT_EQ(panel.time, "13:46:08");
    EXPECT_EQ(panel.date, "15-12-26");

    // A new panel gets everything at the next frame, the battery included.
    RecordingPanel fresh;
    decoder.setPanel(&fresh);
    state.PanelRefreshAll = true;
    // Nothing differs from the frame before, so all that the new panel receives comes from the
    // refresh flag, which the decoder clears once it has drawn.
    decode(minute.withSeconds(0x08));
    EXPECT_EQ(fresh.calls.value("digit"), 4);
    EXPECT_EQ(fresh.speed, "FAST");
    EXPECT_EQ(fresh.battery, 0);
    EXPECT_FALSE(state.PanelRefreshAll);
}

TEST_F(DisplayDecoderTest, AnnunciatorsFollowTheStatusBytes) {
    // The low bits of the second status byte hold the battery level, 3 here and 1 in the next
    // frame, beside the flag bits.
    decode(raw(0x02, 0x2B, F::kRec | F::kWeightC | F::kSlow | F::kOver, 3 | F::kClockShown));
    EXPECT_EQ(panel.rec, "REC");
    EXPECT_EQ(panel.weighting, "dBC");
    EXPECT_EQ(panel.speed, "SLOW");
    EXPECT_TRUE(panel.over);
    EXPECT_FALSE(panel.under);
    EXPECT_FALSE(panel.autoOff);
    EXPECT_EQ(panel.battery, 3);
    EXPECT_TRUE(panel.clock);
    EXPECT_TRUE(state.MeterRecording);

    // With their bits clear, weighting and speed fall back to dBA and FAST. The full flag puts
    // FULL where REC stood, and MeterRecording drops to false.
    decode(raw(0x02, 0x2B, F::kUnder, 1 | F::kFull));
    EXPECT_EQ(panel.rec, "FULL");
    EXPECT_EQ(panel.weighting, "dBA");
    EXPECT_EQ(panel.speed, "FAST");
    EXPECT_TRUE(panel.under);
    EXPECT_EQ(panel.battery, 1);
    EXPECT_FALSE(panel.clock);
    EXPECT_FALSE(state.MeterRecording);

    auto recalled = raw(0x06, 0x35, 0, F::kRead);
    // The read number is a signed byte: 0x85 is 133, and 133 - 256 gives -123.
    recalled.readNumber = 0x85;
    decode(recalled);
    EXPECT_TRUE(panel.read);
    EXPECT_EQ(panel.readNumber, "-123");
    EXPECT_EQ(panel.rec, "");
}

TEST_F(DisplayDecoderTest, MaxAndMinBlinkTogetherWhileBothAreSelected) {
    decode(raw(0x01, 0xF4, F::kHold, F::kSelectMax));
    EXPECT_TRUE(panel.max);
    EXPECT_FALSE(panel.min);
    EXPECT_FALSE(timer->isActive());

    // Selecting both starts the timer but leaves the labels to the ticks: the one at 500 ms shows
    // MAX and MIN, the one at 1000 ms hides them.
    decode(raw(0x01, 0xF4, F::kHold, F::kSelectBoth));
    EXPECT_TRUE(timer->isActive());
    platform.advance(500);
    EXPECT_TRUE(panel.max && panel.min);
    platform.advance(500);
    EXPECT_FALSE(panel.max || panel.min);
    EXPECT_FALSE(BlinkBusy);

    // A closed panel: the blink goes on without effect.
    decoder.setPanel(nullptr);
    // Two ticks run with no panel set, so the tick itself has to cope with a null panel.
    platform.advance(1000);
    decoder.setPanel(&panel);

    decode(raw(0x01, 0xF4));
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(panel.max || panel.min);
}

TEST_F(DisplayDecoderTest, BlinkTickIsBusyWhileItDrawsTheLabels) {
    // Closing the panel waits for the flag, so it must be up whenever the
    // tick touches the panel's labels.
    struct BusyWatchingPanel : RecordingPanel {
        const bool *busy = nullptr;
        QList<bool> seen;
        // The flag is read through the pointer at the moment of the call, before the base class
        // records the label.
        void setMaxShown(bool s) override { seen << *busy, RecordingPanel::setMaxShown(s); }
        void setMinShown(bool s) override { seen << *busy, RecordingPanel::setMinShown(s); }
    } watching;
    watching.busy = &BlinkBusy;
    decoder.setPanel(&watching);
    decode(raw(0x01, 0xF4, F::kHold, F::kSelectBoth));
    watching.seen.clear(); // the frame drew them, not the tick
    platform.advance(1000);
    // Two ticks, each setting both labels, make four entries; a single false would mean a label
    // was touched outside the busy span.
    EXPECT_EQ(watching.seen, (QList<bool>{true, true, true, true}));
    EXPECT_FALSE(BlinkBusy);
    decoder.setPanel(&panel);
}

TEST_F(DisplayDecoderTest, BarWidthFollowsTheReading) {
    // 29.0 and 30.0 share width 1, and 130.0 and 140.0 share 101, but 27.0 yields -1: the result
    // is not clamped at zero, so code using it must expect a negative width.
    const QList<std::pair<float, int>> cases = {{29.0f, 1},    {30.0f, 1},    {55.5f, 25},
                                                {130.0f, 101}, {140.0f, 101}, {27.0f, -1}};
    for (auto [reading, width] : cases)
        EXPECT_EQ(DisplayDecoder::barWidth(reading), width) << reading;
    decode(raw(0x02, 0x2B));
    EXPECT_EQ(panel.bar, 25);
}

TEST_F(DisplayDecoderTest, ClockTextIsReadInTheSystemTimeFormatOrShownAsBuilt) {
    struct Case {
        std::uint8_t h, m, s;
        QLocale locale;
        const char *shown;
    };
    // Each byte becomes its two hex digits, so 0x13 reads 13. Hour 25 or the digit A makes no
    // valid time, and the text then stays as built.
    const Case cases[] = {
        {0x13, 0x45, 0x07, QLocale::c(), "13:45:07"},
        // A 12-hour system format still reads the meter's 24-hour clock.
        {0x13, 0x45, 0x07, QLocale(QLocale::English, QLocale::UnitedStates), "13:45:07"},
        {0x09, 0x05, 0x00, QLocale(QLocale::German), "09:05:00"},
        // A system that writes times with dots cannot read the colons: as built.
        {0x09, 0x05, 0x00, QLocale(QLocale::Finnish), "09:05:00"},
        {0x25, 0x61, 0x00, QLocale::c(), "25:61:00"},
        {0x1A, 0x00, 0x00, QLocale::c(), "1A:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DisplayDecoder::meterTimeText(c.h, c.m, c.s, c.locale), c.shown)
            << c.locale.name().toStdString() << " " << c.shown;
}

// The sampler and MeterRecording do not depend on a panel, so readings go on while none is set.
TEST_F(DisplayDecoderTest, ClosedPanelStillDecodesTheReading) {
    decoder.setPanel(nullptr);
    decode(raw(0x03, 0xE8, F::kRec));
    EXPECT_EQ(readings, QList<float>{100.0f});
    EXPECT_TRUE(state.MeterRecording);
}

} // namespace
