#pragma once

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

namespace lx742::sim {

// Everything the meter's LCD shows, as the display frame carries it.
struct MeterDisplayState {
    enum class Selector : std::uint8_t { None = 0x00, Max = 0x04, Min = 0x08, Both = 0x0C };
    // The order of the three date fields at the end of the frame.
    enum class DateOrder { YearMonthDay, MonthDayYear, DayMonthYear };

    int reading = 550; // tenths of a dB
    int max = 550;
    int min = 550;
    bool recording = false;
    bool hold = false;
    bool weightingC = false;
    bool slow = false;
    bool under = false;
    bool over = false;
    int battery = 3; // 0..3
    Selector selector = Selector::None;
    bool full = false;
    bool clockShown = true;
    bool read = false;      // a recalled reading is shown
    int readNumber = 0;     // its number
    int readValue = 0;      // its level in tenths of a dB, sent as four BCD digits
    bool backlight = false; // not in the frame
    DateOrder dateOrder = DateOrder::YearMonthDay;

    std::uint8_t status1() const;
    std::uint8_t status2() const;
    // The 19-byte display frame with the clock at the given moment.
    QByteArray toFrame(const QDateTime &clock) const;
};

} // namespace lx742::sim
