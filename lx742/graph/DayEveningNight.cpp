/*
 * Sorts readings into 24 clock-hour sums and builds each period level from those sums, so the
 * readings are walked once for both Lden and Ldn. periodLevel merges the hours of a period, and
 * combined then weighs the period levels by length and penalty. Quality reasons are added along
 * the way and can only worsen the exactness, so an earlier caveat survives a later one.
 */
#include "DayEveningNight.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lx742 {

namespace {

// Kept as power and count, not as a level, so that merging hours gives each reading the same
// weight.
struct Sum {
    double power = 0;
    int count = 0;
};

PeriodLevel periodLevel(const std::array<Sum, 24> &byHour, int from, int to, double dt,
                        double days) {
    Sum s;
    // to may pass 24: a night from 23 to 31 reads hour 23 and then hours 0 to 6.
    for (int h = from; h < to; ++h) {
        s.power += byHour[size_t(h % 24)].power;
        s.count += byHour[size_t(h % 24)].count;
    }
    PeriodLevel p;
    if (s.count > 0)
        p.level = 10.0 * std::log10(s.power / s.count);
    // An 8-hour night over two days is 57600 s long; 28800 readings at 1 s cover half of it.
    const double length = (to - from) * 3600.0 * days;
    if (length > 0)
        p.coverage = std::min(1.0, s.count * dt / length);
    return p;
}

// 10 lg of the time-weighted energy mean of the periods, each with its penalty.
std::optional<double> combined(std::initializer_list<std::pair<const PeriodLevel *, double>> parts,
                               std::initializer_list<int> lengths) {
    double sum = 0;
    auto length = lengths.begin();
    for (const auto &[period, penalty] : parts) {
        const int hours = *length++;
        // A period of zero length is skipped before its level is looked at; otherwise its missing
        // level would void the whole figure.
        if (hours == 0)
            continue;
        if (!period->level)
            return std::nullopt;
        sum += hours * std::pow(10.0, (*period->level + penalty) / 10.0);
    }
    // The lengths add up to 24 because the night ends at dayStart + 24. Day 60, evening 55 and
    // night 50 dB all become 60 with their penalties, so Lden is 60.
    return 10.0 * std::log10(sum / 24.0);
}

} // namespace

bool DayPeriodHours::valid() const {
    return 0 <= dayStart && dayStart <= eveningStart && eveningStart <= nightStart &&
           nightStart <= 24 && dayStart < ldnNightStart && ldnNightStart <= 24;
}

DayEveningNightLevels dayEveningNight(const NoiseReadings &readings, const DayPeriodHours &hours) {
    DayEveningNightLevels r;
    if (readings.displayedLevel)
        r.quality.add(Exactness::Approximate, Caveat::SampledDisplayedLevel);
    if (readings.intervalSeconds <= 0)
        r.quality.add(Exactness::NotApplicable, Caveat::NoInterval);
    if (!hours.valid() || readings.count() == 0 || readings.intervalSeconds <= 0) {
        r.quality.add(Exactness::NotApplicable, Caveat::EmptyPeriod);
        return r;
    }
    std::array<Sum, 24> byHour{};
    ClockHours clockHours;
    for (int i = 0; i < readings.count(); ++i) {
        const long long hour = clockHours(readings.times[size_t(i)]);
        // The remainder of a negative hour is negative in C++; adding 24 turns -1 into 23 and
        // keeps the index in range.
        Sum &s = byHour[size_t(((hour % 24) + 24) % 24)];
        s.power += levelPower(readings.levels[size_t(i)]);
        ++s.count;
    }
    const double dt = readings.intervalSeconds;
    // Rounded to whole days, at least one: a 30-hour recording counts as one day, and periodLevel
    // caps the coverage this could push above 1.
    const double days = std::max(1.0, std::round(timeCoverage(readings).spanSeconds / 86400.0));
    const int night = hours.dayStart + 24;
    r.day = periodLevel(byHour, hours.dayStart, hours.eveningStart, dt, days);
    r.evening = periodLevel(byHour, hours.eveningStart, hours.nightStart, dt, days);
    r.night = periodLevel(byHour, hours.nightStart, night, dt, days);
    r.lden = combined({{&r.day, 0.0}, {&r.evening, 5.0}, {&r.night, 10.0}},
                      {hours.eveningStart - hours.dayStart, hours.nightStart - hours.eveningStart,
                       night - hours.nightStart});
    r.ldnDay = periodLevel(byHour, hours.dayStart, hours.ldnNightStart, dt, days);
    r.ldnNight = periodLevel(byHour, hours.ldnNightStart, night, dt, days);
    r.ldn = combined({{&r.ldnDay, 0.0}, {&r.ldnNight, 10.0}},
                     {hours.ldnNightStart - hours.dayStart, night - hours.ldnNightStart});
    // A period with some silent hours still gets a level from its other hours, so the gaps are
    // reported here.
    for (int h = 0; h < 24; ++h)
        if (byHour[size_t(h)].count == 0)
            r.quality.missingHours.push_back(h);
    if (!r.quality.missingHours.empty())
        r.quality.add(Exactness::Incomplete, Caveat::MissingHours);
    if (!r.lden || !r.ldn)
        r.quality.add(Exactness::Incomplete, Caveat::EmptyPeriod);
    return r;
}

} // namespace lx742
