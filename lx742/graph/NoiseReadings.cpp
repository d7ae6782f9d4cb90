#include "NoiseReadings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lx742 {

namespace {

constexpr double kSecondsPerDay = 86400.0;

bool inRange(float level) {
    return level >= kLowestReading && level <= kHighestReading;
}

std::array<double, kTenthSteps> tenthPowers() {
    std::array<double, kTenthSteps> t{};
    for (int i = 0; i < kTenthSteps; ++i)
        t[size_t(i)] = std::pow(10.0, double(kLowestTenth + i) / 100.0);
    return t;
}

} // namespace

const std::array<double, kTenthSteps> kTenthPowers = tenthPowers();

NoiseReadings noiseReadings(const GraphPoints &points, int from, int to, double intervalSeconds,
                            Weighting weighting, const std::vector<int> &outOfRange,
                            float nullValue) {
    if (from > to)
        std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, points.count() - 1);
    NoiseReadings r;
    r.weighting = weighting;
    const int n = std::max(0, to - from + 1);
    r.times.reserve(size_t(n));
    r.levels.reserve(size_t(n));
    auto replaced = std::lower_bound(outOfRange.begin(), outOfRange.end(), from);
    for (int i = from; i <= to; ++i) {
        const float y = points.y(i);
        if (y == nullValue || !std::isfinite(y))
            continue;
        while (replaced != outOfRange.end() && *replaced < i)
            ++replaced;
        if ((replaced != outOfRange.end() && *replaced == i) || !inRange(y)) {
            ++r.leftOut;
            continue;
        }
        r.times.push_back(points.x(i));
        r.levels.push_back(y);
    }
    r.intervalSeconds = intervalSeconds;
    if (intervalSeconds <= 0) {
        // Left-out readings and null points were still taken at their times.
        std::vector<double> stamps;
        stamps.reserve(size_t(n));
        for (int i = from; i <= to; ++i)
            if (points.x(i) != 0.0)
                stamps.push_back(points.x(i));
        r.intervalSeconds = typicalStepSeconds(stamps);
    }
    return r;
}

double typicalStepSeconds(const std::vector<double> &times) {
    std::vector<double> steps;
    steps.reserve(times.size());
    for (size_t i = 1; i < times.size(); ++i) {
        const double step = (times[i] - times[i - 1]) * kSecondsPerDay;
        if (step > 1e-6)
            steps.push_back(step);
    }
    if (steps.empty())
        return 0;
    const auto middle = steps.begin() + std::ptrdiff_t(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    // Times are stored in days: a whole second is what the meter meant.
    const double step = *middle;
    const double whole = std::round(step);
    return std::fabs(step - whole) < 1e-3 ? whole : step;
}

TimeCoverage timeCoverage(const NoiseReadings &readings) {
    TimeCoverage c;
    const double dt = readings.intervalSeconds;
    const int n = readings.count();
    if (n == 0 || dt <= 0)
        return c;
    c.measuredSeconds = n * dt;
    const auto [first, last] = std::minmax_element(readings.times.begin(), readings.times.end());
    c.spanSeconds = std::round((*last - *first) * kSecondsPerDay * 1000.0) / 1000.0 + dt;
    for (int i = 1; i < n; ++i) {
        const double step =
            (readings.times[size_t(i)] - readings.times[size_t(i) - 1]) * kSecondsPerDay;
        // Times kept in days are a few microseconds off: a step of exactly
        // two intervals is no gap.
        if (step > 2 * dt + 5e-4) {
            ++c.gaps;
            c.gapSeconds += step - dt;
        }
    }
    return c;
}

long long clockHour(double dateTime) {
    // A reading stamped on the hour belongs to the hour it starts; the small
    // margin absorbs the rounding of times kept in days.
    return (long long)std::floor(dateTime * 24.0 + 1e-6);
}

} // namespace lx742
