/*
 * Groups readings by clock hour and works out a row of figures for each. hourlyTable notes the
 * quality caveats first, so even an empty recording carries them, then walks the readings in time
 * order. It gathers one hour's levels at a time for hourRow and puts in rows without levels for
 * the hours skipped.
 */
#include "HourlyTable.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lx742 {

namespace {

// Percentiles from readings more than this far apart are few an hour.
constexpr double kLongIntervalSeconds = 1.0;

// levels is reordered.
HourRow hourRow(long long hour, std::vector<float> &levels, double dt) {
    HourRow row;
    row.start = double(hour) / 24.0;
    row.count = int(levels.size());
    if (levels.empty())
        return row;
    double power = 0;
    float top = levels.front();
    float bottom = levels.front();
    for (const float l : levels) {
        power += levelPower(l);
        top = std::max(top, l);
        bottom = std::min(bottom, l);
    }
    // Averages energy, not decibels: 80 dB and 90 dB give 10 lg((1e8 + 1e9) / 2), about 87.4 dB,
    // not 85.
    row.leq = 10.0 * std::log10(power / double(levels.size()));
    row.lmax = top;
    row.lmin = bottom;
    row.l90 = exceededLevel(levels, 90);
    // 1800 readings of 1 s each give 50 %. Without an interval dt is 0, and so is the coverage.
    row.coveragePercent = std::min(100.0, 100.0 * row.count * dt / 3600.0);
    return row;
}

} // namespace

HourlyTable hourlyTable(const NoiseReadings &readings) {
    HourlyTable table;
    if (readings.displayedLevel)
        table.quality.add(Exactness::Approximate, Caveat::SampledDisplayedLevel);
    if (readings.intervalSeconds > kLongIntervalSeconds)
        table.quality.add(Exactness::Approximate, Caveat::LongInterval);
    if (readings.intervalSeconds <= 0)
        table.quality.add(Exactness::Approximate, Caveat::NoInterval);
    const int n = readings.count();
    if (n == 0)
        return table;
    const std::vector<double> &times = readings.times;
    // Readings come in time order; an edited file may not, and is sorted.
    std::vector<int> order;
    // The order stays empty for sorted times, and at() then uses k itself. The stable sort keeps
    // readings with equal times in their stored order.
    if (!std::is_sorted(times.begin(), times.end())) {
        order.resize(size_t(n));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return times[size_t(a)] < times[size_t(b)]; });
    }
    const auto at = [&](int k) { return size_t(order.empty() ? k : order[size_t(k)]); };
    ClockHours clockHours;
    const long long first = clockHour(times[at(0)]);
    const long long last = clockHour(times[at(n - 1)]);
    // Strictly less, because both ends count: a difference of kMaxHourRows - 1 already makes
    // kMaxHourRows rows.
    const bool everyHour = last - first < kMaxHourRows;
    const double dt = std::max(0.0, readings.intervalSeconds);
    std::vector<float> levels;
    std::vector<float> none;
    long long next = first; // the next empty hour to list
    for (int k = 0; k < n;) {
        const long long hour = clockHours(times[at(k)]);
        levels.clear();
        // Starts at the same k that gave the hour, so it takes at least one reading and the outer
        // loop moves on.
        for (; k < n && clockHours(times[at(k)]) == hour; ++k)
            levels.push_back(readings.levels[at(k)]);
        for (; everyHour && next < hour; ++next)
            table.rows.push_back(hourRow(next, none, dt));
        table.rows.push_back(hourRow(hour, levels, dt));
        next = hour + 1;
    }
    return table;
}

} // namespace lx742
