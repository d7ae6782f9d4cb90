/*
 * Turns the meter's display settings into the fixed-size frame that goes over the wire. toFrame
 * takes the flag bytes from status1 and status2, writes measured values high byte first and the
 * clock and a recalled reading as BCD, then closes the frame with its checksum and end byte.
 */
#include "MeterDisplayState.h"

#include "link/Packets.h"

#include <algorithm>

namespace lx742::sim {

using namespace DisplayFrame;

std::uint8_t MeterDisplayState::status1() const {
    return std::uint8_t((recording ? kRec : 0) | (hold ? kHold : 0) | (weightingC ? kWeightC : 0) |
                        (slow ? kSlow : 0) | (under ? kUnder : 0) | (over ? kOver : 0));
}

std::uint8_t MeterDisplayState::status2() const {
    return std::uint8_t((battery & kBatteryMask) | std::uint8_t(selector) | (full ? kFull : 0) |
                        (clockShown ? kClockShown : 0) | (read ? kRead : 0));
}

QByteArray MeterDisplayState::toFrame(const QDateTime &clock) const {
    std::uint8_t f[kSize] = {};
    auto put16 = [&](int at, int v) {
        // Clamped so that a value out of range goes out as 0 or 0xFFFF instead of wrapping; 550
        // becomes 02 26.
        v = std::clamp(v, 0, 0xFFFF);
        f[at] = std::uint8_t(v >> 8);
        f[at + 1] = std::uint8_t(v);
    };
    f[0] = kStartByte;
    f[kStatus1] = status1();
    f[kStatus2] = status2();
    f[kReadNumber] = std::uint8_t(readNumber);
    if (read) {
        // Four BCD digits hold at most 9999; 1234 goes out as 12 34.
        const int v = std::clamp(readValue, 0, 9999);
        f[kReading] = intToBcd(v / 100);
        f[kReading + 1] = intToBcd(v % 100);
    } else {
        put16(kReading, reading);
    }
    put16(kMax, max);
    put16(kMin, min);
    const QTime t = clock.time();
    const QDate d = clock.date();
    f[kHours] = intToBcd(t.hour());
    f[kMinutes] = intToBcd(t.minute());
    f[kSeconds] = intToBcd(t.second());
    const std::uint8_t y = intToBcd(d.year() % 100), m = intToBcd(d.month()),
                       dd = intToBcd(d.day());
    const std::uint8_t *order[3] = {&y, &m, &dd};
    if (dateOrder == DateOrder::MonthDayYear)
        order[0] = &m, order[1] = &dd, order[2] = &y;
    else if (dateOrder == DateOrder::DayMonthYear)
        order[0] = &dd, order[1] = &m, order[2] = &y;
    for (int i = 0; i < 3; ++i)
        f[kDate + i] = *order[i];
    // Taken after the fields are in place, since it is computed from the buffer as it stands.
    f[kChecksum] = checksum(f);
    f[kEnd] = kEndByte;
    return QByteArray(reinterpret_cast<const char *>(f), kSize);
}

} // namespace lx742::sim
