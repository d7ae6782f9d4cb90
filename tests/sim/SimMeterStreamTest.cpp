/*
 * Drives a simulated meter over a simulated serial line on virtual time, then checks the bytes
 * that come back and the state the meter keeps. The line tests build a fresh MeterLine, write
 * command packets to its port, let time pass with listen or exchange, and look at frames, echoes,
 * display state or logger memory. Two tests do without the line: one turns a display state
 * straight into a frame, the other advances a bare meter. State carries over from one exchange to
 * the next, so the order of commands within a test decides what is expected.
 */
#include "MeterLine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lx742;
using namespace lx742::sim;
using namespace lx742::sim::test;
using Selector = MeterDisplayState::Selector;

TEST(SimMeter, StreamsCheckedFramesTwiceASecondOnlyAfterResume) {
    MeterLine line;
    // The stream starts paused. This silence shows that the frames counted below come from
    // ResumeStream.
    EXPECT_TRUE(line.listen(2000).isEmpty());

    line.port.write(packet(Cmd::ResumeStream).toBytes());
    const QByteArray bytes = line.listen(2000);
    const auto frames = goodFrames(bytes);
    // With the first frame about 11 ms after the start and one every 500 ms, those at 11, 511,
    // 1011 and 1511 ms fall in the window; the one due at 2011 ms does not.
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_EQ(bytes.size(), 4 * DisplayFrame::kSize); // nothing but frames
    for (const QByteArray &f : frames)
        EXPECT_EQ((at(f, DisplayFrame::kReading) << 8) | at(f, DisplayFrame::kReading + 1), 550);

    // A probe restarts a stream that a command has paused.
    line.exchange(packet(Cmd::KeyClock), 100);
    // A running stream would put about three frames into 1500 ms, so silence means the echoed key
    // paused it.
    EXPECT_TRUE(line.listen(1500).isEmpty());
    line.port.write(packet(Cmd::LinkProbe).toBytes());
    EXPECT_EQ(goodFrames(line.listen(1000)).size(), 2u);
}

TEST(SimMeter, AFrameAlreadyOnTheWireGoesOutWholeBeforeTheEcho) {
    MeterLine line;
    line.port.write(packet(Cmd::ResumeStream).toBytes()); // frames leave at about 11, 511, ... ms
    // The wait is tight: a byte takes about 1 ms, so the 8-byte key sent at 505 ms arrives near
    // 513 ms, inside the 19-byte frame that runs from 511 to about 531 ms. Sent 10 ms sooner, it
    // would arrive before that frame began.
    line.listen(505);
    line.port.write(packet(Cmd::KeyClock).toBytes()); // arrives mid-frame
    const QByteArray bytes = line.listen(100);
    ASSERT_EQ(bytes.size(), DisplayFrame::kSize + CommandPacket::kSize);
    EXPECT_EQ(goodFrames(bytes).size(), 1u);
    EXPECT_EQ(bytes.right(8), packet(Cmd::KeyClock).toBytes());
}

TEST(SimMeter, FrameCarriesEveryFieldOfTheState) {
    MeterDisplayState s;
    s.reading = 0x1234;
    s.max = 0x0384;
    s.min = 0x01F4;
    s.recording = s.hold = s.weightingC = s.slow = s.under = s.over = true;
    s.battery = 2;
    s.selector = Selector::Both;
    s.full = true;
    s.clockShown = true;
    s.readNumber = -123;
    const QDateTime clock(QDate(2024, 3, 15), QTime(13, 45, 7));

    QByteArray f = s.toFrame(clock);
    ASSERT_EQ(f.size(), DisplayFrame::kSize);
    EXPECT_TRUE(DisplayFrame::passesCheck(reinterpret_cast<const std::uint8_t *>(f.constData())));
    // The reading, max and min go out high byte first, the clock in BCD, and -123 as its two's
    // complement byte 0x85. The sixteen bytes between the start byte and the checksum add up to
    // 0x3FD, whose low byte is the fd near the end.
    EXPECT_EQ(f.toHex(' '), "02 dd 3e 85 00 12 34 03 84 01 f4 13 45 07 24 03 15 fd 03");

    // READ mode: the recalled value in BCD; an empty state: no bits at all.
    MeterDisplayState r;
    r.read = true;
    r.readValue = 635;
    // The clock flag and battery level are cleared too, so that no bit but kRead can appear in the
    // two status bytes.
    r.clockShown = false;
    r.battery = 0;
    f = r.toFrame(clock);
    EXPECT_EQ(at(f, DisplayFrame::kStatus1), 0);
    EXPECT_EQ(at(f, DisplayFrame::kStatus2), DisplayFrame::kRead);
    EXPECT_EQ(at(f, DisplayFrame::kReading), 0x06);
    EXPECT_EQ(at(f, DisplayFrame::kReading + 1), 0x35);

    // The date fields follow the meter's order.
    const struct {
        MeterDisplayState::DateOrder order;
        const char *date;
    } orders[] = {{MeterDisplayState::DateOrder::YearMonthDay, "240315"},
                  {MeterDisplayState::DateOrder::MonthDayYear, "031524"},
                  {MeterDisplayState::DateOrder::DayMonthYear, "150324"}};
    for (const auto &o : orders) {
        r.dateOrder = o.order;
        // One state is reused for all orders; only dateOrder changes, so a difference in these
        // three bytes comes from the order alone.
        EXPECT_EQ(r.toFrame(clock).mid(DisplayFrame::kDate, 3).toHex(), o.date);
    }
}

TEST(SimMeter, ClockRunsWithLineTimeAndCanBeSet) {
    MeterLine line; // the meter's clock starts at 2026-12-15 10:00:00
    line.meter.setClock(QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59)), 0);
    line.port.write(packet(Cmd::ResumeStream).toBytes());
    const auto frames = goodFrames(line.listen(1100));
    ASSERT_EQ(frames.size(), 3u);
    // The first frame leaves within the clock's first second and still shows 23:59:59. The third
    // leaves about 1011 ms after the clock was set, past midnight, so seconds, day, month and year
    // all roll over together.
    EXPECT_EQ(frames.front().mid(DisplayFrame::kHours, 6).toHex(), "235959311231");
    EXPECT_EQ(frames.back().mid(DisplayFrame::kHours, 6).toHex(), "000000320101");
}

TEST(SimMeter, ReadingWandersGentlyAndRepeatsForTheSameSeed) {
    // Builds a new meter per call, so a repeated seed starts from the same state. Stepping by
    // exactly one measuring interval gives one list entry per measurement.
    auto readings = [](quint32 seed) {
        SimulatedMeter meter(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), seed);
        meter.setWander(true, 700);
        std::vector<int> r;
        for (int i = 1; i <= 200; ++i) {
            meter.advanceTo(i * SimulatedMeter::kMeasureIntervalMs);
            r.push_back(meter.state().reading);
        }
        return r;
    };
    const auto a = readings(7);
    EXPECT_EQ(a, readings(7));
    EXPECT_NE(a, readings(8));
    // The walk starts at the meter's initial 55.0 dB, so the first step is held to the limit as
    // well.
    int previous = 550;
    for (int v : a) {
        EXPECT_LE(std::abs(v - previous), 15); // at most 1.5 dB per step, even while pulled
        previous = v;
    }
    EXPECT_NEAR(a.back(), 700, 40); // drawn to its centre
    EXPECT_GT(*std::max_element(a.begin(), a.end()), *std::min_element(a.begin(), a.end()));
}

TEST(SimMeter, AnswersIdentifyWithItsReplyAndPausesTheStream) {
    MeterLine line;
    line.port.write(packet(Cmd::ResumeStream).toBytes());
    line.listen(1000);
    line.port.write(packet(Cmd::Identify).toBytes());
    // Lets the first reply and any frame in progress arrive, so that clearInput can drop them and
    // the next four bytes belong to the second Identify.
    line.listen(30); // a frame may still be on the wire
    const qint64 sent = line.platform.tickMs();
    line.port.clearInput();
    line.port.write(packet(Cmd::Identify).toBytes());
    ASSERT_TRUE(line.port.waitForBytes(4, 500));
    EXPECT_LT(line.platform.tickMs() - sent, 50);
    // waitForBytes leaves the bytes in the port, so this listen still returns the whole reply
    // along with anything sent after it.
    EXPECT_EQ(line.listen(2000), "L742"); // no echo, no frames

    line.meter.setIdentReply("1234");
    EXPECT_EQ(line.exchange(packet(Cmd::Identify)), "1234");
}

namespace {
// One echoed key: before puts the meter into a starting state and may be empty; after is called
// without a check, so each case must supply it.
struct KeyCase {
    const char *name;
    std::uint8_t code;
    std::function<void(SimulatedMeter &)> before;
    std::function<bool(SimulatedMeter &)> after;
};
} // namespace

TEST(SimMeter, EchoedKeysAreEchoedWithinTheLinkWindowAndActOnTheDisplay) {
    const KeyCase cases[] = {
        {"FAST/SLOW", Cmd::KeyFastSlow, nullptr, [](SimulatedMeter &m) { return m.state().slow; }},
        {"A/C", Cmd::KeyAC, nullptr, [](SimulatedMeter &m) { return m.state().weightingC; }},
        {"CLOCK", Cmd::KeyClock, nullptr, [](SimulatedMeter &m) { return !m.state().clockShown; }},
        {"REC", Cmd::KeyRec, nullptr,
         [](SimulatedMeter &m) { return m.state().recording && m.memory().dataSetCount() == 1; }},
        {"MIN/MAX", Cmd::KeyMaxMin, nullptr,
         [](SimulatedMeter &m) { return m.state().hold && m.state().selector == Selector::Max; }},
        {"MIN/MAX held", Cmd::KeyMaxMinExit,
         [](SimulatedMeter &m) {
             // The held key leaves hold mode, so hold has to be on first; otherwise the case would
             // pass even if the key did nothing.
             m.state().hold = true;
             m.state().selector = Selector::Min;
         },
         [](SimulatedMeter &m) { return !m.state().hold && m.state().selector == Selector::None; }},
        {"INTV", Cmd::KeyIntv, nullptr,
         [](SimulatedMeter &m) { return m.memory().intervalSeconds() == 5; }},
        {"MEM", Cmd::KeyMem, nullptr,
         [](SimulatedMeter &m) {
             return m.memory().storedReadingCount() == 1 &&
                    m.memory().storedReading(0).tenths == 550;
         }},
        {"RECALL", Cmd::KeyRecall, nullptr, [](SimulatedMeter &m) { return m.state().read; }},
        {"Erase Memory", Cmd::EraseMemory,
         [](SimulatedMeter &m) {
             // Puts one data set in memory so that erasing has a visible effect. Its time is
             // irrelevant, as only the count is checked.
             m.memory().appendDataSet(DataSetSpec{QDateTime::currentDateTime(), 0x08, 0, 2, {}});
         },
         [](SimulatedMeter &m) { return m.memory().dataSetCount() == 0; }},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new meter per key keeps toggles and stored readings of earlier cases out of the
        // result.
        MeterLine line;
        if (c.before)
            c.before(line.meter);
        const CommandPacket p = packet(c.code);
        line.port.write(p.toBytes());
        const qint64 sent = line.platform.tickMs();
        ASSERT_TRUE(line.port.waitForBytes(8, 100));
        // Eight bytes each way take about 17 ms on the wire, which leaves the meter some 20 ms of
        // its own before the limit.
        EXPECT_LT(line.platform.tickMs() - sent, 40);
        EXPECT_EQ(line.listen(100), p.toBytes());
        EXPECT_TRUE(c.after(line.meter));
    }
}

TEST(SimMeter, RawKeysAreNotEchoedAndKeepTheStreamRunning) {
    MeterLine line;
    line.port.write(packet(Cmd::ResumeStream).toBytes());
    // Takes in the frame sent at about 11 ms, so that the next 1000 ms hold just those due near
    // 511 and 1011 ms.
    line.listen(100);
    for (std::uint8_t code : {Cmd::KeyUp, Cmd::KeyDown, Cmd::KeyBacklight, Cmd::FrameAck})
        line.port.write(packet(code).toBytes());
    const QByteArray bytes = line.listen(1000);
    EXPECT_EQ(bytes.size(), 2 * DisplayFrame::kSize);
    EXPECT_EQ(goodFrames(bytes).size(), 2u);
    EXPECT_TRUE(line.meter.state().backlight);
}

TEST(SimMeter, MaxMinCyclesItsSelectorAndTracksFromTheMomentHoldBegins) {
    MeterLine line;
    // A stale maximum above the reading: if hold did not start from the current reading, 1300
    // would survive and the check for 600 below would fail.
    line.meter.state().max = 1300;
    line.meter.state().reading = 600;
    // The fourth press returns to Max with hold still on; repeated presses cycle and do not leave
    // the mode.
    const Selector expected[] = {Selector::Max, Selector::Min, Selector::Both, Selector::Max};
    for (Selector s : expected) {
        line.exchange(packet(Cmd::KeyMaxMin), 100);
        EXPECT_TRUE(line.meter.state().hold);
        EXPECT_EQ(line.meter.state().selector, s);
    }
    EXPECT_EQ(line.meter.state().max, 600);
    // A higher reading may move only the maximum; the minimum must stay at the 600 from which hold
    // began.
    line.meter.state().reading = 650;
    line.listen(600);
    EXPECT_EQ(line.meter.state().max, 650);
    EXPECT_EQ(line.meter.state().min, 600);
}

TEST(SimMeter, RecallStepsThroughStoredReadingsWithUpAndDown) {
    MeterLine line;
    for (int v : {801, 802, 803}) {
        line.meter.state().reading = v;
        line.exchange(packet(Cmd::KeyMem), 100);
    }
    line.exchange(packet(Cmd::KeyRecall), 100);
    // A reference to the live state, not a copy, so the checks after each key see the new values.
    const MeterDisplayState &s = line.meter.state();
    EXPECT_TRUE(s.read);
    EXPECT_EQ(s.readNumber, 3);
    EXPECT_EQ(s.readValue, 803);
    const struct {
        std::uint8_t key;
        int number;
    } steps[] = {{Cmd::KeyUp, 1}, {Cmd::KeyUp, 2}, {Cmd::KeyDown, 1}, {Cmd::KeyDown, 3}};
    // Recall opens on the newest of the three readings. Up wraps from 3 to 1 and Down from 1 to 3,
    // and since reading n was stored as 800 + n, number and value must move together.
    for (const auto &step : steps) {
        EXPECT_TRUE(line.exchange(packet(step.key), 100).isEmpty());
        EXPECT_EQ(s.readNumber, step.number);
        EXPECT_EQ(s.readValue, 800 + step.number);
    }
    line.port.write(packet(Cmd::ResumeStream).toBytes());
    const auto frames = goodFrames(line.listen(100));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].mid(DisplayFrame::kReading, 2).toHex(), "0803"); // BCD 80.3
    // The frame carries the recalled reading's number as well, here 3 after the last wrap.
    EXPECT_EQ(at(frames[0], DisplayFrame::kReadNumber), 3);

    line.exchange(packet(Cmd::KeyRecall), 100);
    EXPECT_FALSE(s.read);
}

TEST(SimMeter, RecordsADataSetAtTheIntervalWhileRecIsOn) {
    MeterLine line;
    line.exchange(packet(Cmd::KeyIntv), 100); // 2 s -> 5 s
    line.meter.state().reading = 700;
    line.exchange(packet(Cmd::KeyRec), 100);
    EXPECT_TRUE(line.meter.state().recording);
    line.meter.state().reading = 710;
    // The first reading, 700, is taken as REC is pressed; the later two see 710. The next would be
    // due at +15 s, after recording has stopped.
    line.listen(12000); // readings at +0, +5, +10 s
    line.exchange(packet(Cmd::KeyRec), 100);
    EXPECT_FALSE(line.meter.state().recording);
    // Two further intervals pass with REC off, which must add neither readings nor a data set.
    line.listen(10000);

    const LoggerMemory &m = line.meter.memory();
    EXPECT_EQ(m.dataSetCount(), 1);
    // The end address is that of the last byte used: 14 header bytes, three 2-byte readings and a
    // 2-byte end mark fill 1024 to 1045.
    EXPECT_EQ(m.endAddress(), 1024 + 14 + 3 * 2 + 1);
    // The readings follow the header high byte first: 700 is 02 bc and 710 is 02 c6.
    EXPECT_EQ(m.image().mid(1024, 22).toHex(' '),
              "a5 5a 08 26 12 15 10 00 00 00 05 00 00 03 02 bc 02 c6 02 c6 5a a5");
}
