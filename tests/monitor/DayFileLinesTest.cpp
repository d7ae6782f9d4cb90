/*
 * Checks the text of day file lines. For readings, a simulated display state is turned into a
 * frame and decoded again before DayFileLines formats it, so a case covers the way from meter to
 * text; the header, gap and clock lines are built directly from their arguments.
 */
#include "MeterDisplayState.h"
#include "monitor/DayFileLines.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

struct LineCase {
    const char *name;
    void (*set)(sim::MeterDisplayState &);
    const char *line; // after the time
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const LineCase &c, std::ostream *os) {
    *os << c.name;
}

class DayFileLine : public ::testing::TestWithParam<LineCase> {};

// The frame as the meter sends it, decoded as the display decoder does.
TEST_P(DayFileLine, SaysWhatTheDisplayShowsWithADecimalPointInAnyLocale) {
    // The default locale belongs to the whole process, so it is put back at the end. German writes
    // 55,3, which would split the value into two fields.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    sim::MeterDisplayState state;
    // Tenths: 553 is 55.3 dB. It is set before the case's own changes, which may override it.
    state.reading = 553;
    GetParam().set(state);
    const QDateTime arrival(QDate(2026, 12, 15), QTime(10, 0, 0, 500), QTimeZone(3600));
    const DecodedFrame frame = DecodedFrame::fromBytes(state.toFrame(arrival));
    EXPECT_EQ(DayFileLines::reading(frame, arrival).toStdString(),
              std::string("2026-12-15T10:00:00.500+01:00,") + GetParam().line + "\n");
    QLocale::setDefault(before);
}

INSTANTIATE_TEST_SUITE_P(
    Monitor, DayFileLine,
    ::testing::Values(
        LineCase{"live", [](sim::MeterDisplayState &) {}, "reading,55.3,dBA,FAST,BAT3"},
        LineCase{"over", [](sim::MeterDisplayState &s) { s.over = true; },
                 "reading,OVER,dBA,FAST,BAT3"},
        LineCase{"under", [](sim::MeterDisplayState &s) { s.under = true; },
                 "reading,UNDER,dBA,FAST,BAT3"},
        LineCase{"cSlowRecordingLowBattery",
                 [](sim::MeterDisplayState &s) {
                     s.weightingC = s.slow = s.recording = true;
                     s.battery = 1;
                 },
                 "reading,55.3,dBC,SLOW,REC BAT1"},
        LineCase{"memoryFull", [](sim::MeterDisplayState &s) { s.full = true; },
                 "reading,55.3,dBA,FAST,FULL BAT3"},
        LineCase{"heldMax",
                 [](sim::MeterDisplayState &s) {
                     // The held maximum, 912, must appear instead of the live 553.
                     s.hold = true;
                     s.selector = sim::MeterDisplayState::Selector::Max;
                     s.max = 912;
                 },
                 "held,91.2,dBA,FAST,MAX BAT3"},
        LineCase{"heldMin",
                 [](sim::MeterDisplayState &s) {
                     s.hold = true;
                     s.selector = sim::MeterDisplayState::Selector::Min;
                     s.min = 401;
                 },
                 "held,40.1,dBA,FAST,MIN BAT3"},
        LineCase{"recalled",
                 [](sim::MeterDisplayState &s) {
                     // The number joins the flag as READ4, and the value comes from readValue.
                     s.read = true;
                     s.readNumber = 4;
                     s.readValue = 723;
                 },
                 "recalled,72.3,dBA,FAST,READ4 BAT3"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DayFileLines, HeaderGapAndClockLines) {
    // The fixed offset says which of the two 02:30s of this night in Central Europe is meant.
    const QDateTime at(QDate(2026, 10, 25), QTime(2, 30, 0, 250), QTimeZone(3600));
    EXPECT_EQ(DayFileLines::header().toStdString(),
              "# LX742 day file 1: time,kind,value,weighting,response,flags\n");
    // Milliseconds become seconds with three decimals. Weighting and response stay empty so that
    // the line keeps its six fields.
    EXPECT_EQ(DayFileLines::gap(at, 12500, "meter away").toStdString(),
              "2026-10-25T02:30:00.250+01:00,gap,12.500,,,meter away\n");
    // The sign chooses the wording: negative is back, positive forward.
    EXPECT_EQ(DayFileLines::clockStep(at, -3600000).toStdString(),
              "2026-10-25T02:30:00.250+01:00,clock,-3600.000,,,stepped back\n");
    EXPECT_EQ(DayFileLines::clockStep(at, 5000).toStdString(),
              "2026-10-25T02:30:00.250+01:00,clock,5.000,,,stepped forward\n");
}

} // namespace
