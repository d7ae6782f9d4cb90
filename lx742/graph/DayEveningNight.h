#pragma once

#include "FigureQuality.h"
#include "NoiseReadings.h"

#include <optional>

namespace lx742 {

// Where the periods of a day begin, in clock hours: day from dayStart to
// eveningStart, evening to nightStart, night to the next dayStart. Ldn has a
// day from dayStart to ldnNightStart and a night up to the next dayStart.
struct DayPeriodHours {
    int dayStart = 7;
    int eveningStart = 19;
    int nightStart = 23;
    int ldnNightStart = 22;
    // dayStart <= eveningStart <= nightStart <= 24, dayStart < ldnNightStart <= 24.
    bool valid() const;
};

struct PeriodLevel {
    std::optional<double> level; // none without a reading in the period
    // Measured time in the period over the period's length on each day the
    // recording spans (at least one), at most 1.
    double coverage = 0;
};

// Lday, Levening, Lnight and Lden (evening +5 dB, night +10 dB), and Ldn
// (night +10 dB), each period the energy average of the readings whose own
// clock time falls in it, over all the days recorded.
struct DayEveningNightLevels {
    PeriodLevel day, evening, night;
    std::optional<double> lden;
    PeriodLevel ldnDay, ldnNight;
    std::optional<double> ldn;
    // Incomplete with the clock hours of the day that hold no reading: a
    // level is never invented for them.
    FigureQuality quality;
};

DayEveningNightLevels dayEveningNight(const NoiseReadings &readings,
                                      const DayPeriodHours &hours = {});

} // namespace lx742
