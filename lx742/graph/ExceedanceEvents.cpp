#include "ExceedanceEvents.h"

#include <algorithm>
#include <cmath>

namespace lx742 {

namespace {

constexpr double kSecondsPerDay = 86400.0;

struct Run {
    int first;
    int last;
};

} // namespace

Exceedance exceedance(const NoiseReadings &readings, double threshold, double mergeGapSeconds) {
    Exceedance e;
    e.threshold = threshold;
    e.mergeGapSeconds = mergeGapSeconds;
    if (readings.displayedLevel)
        e.quality.add(Exactness::Approximate, Caveat::SampledDisplayedLevel);
    const double dt = readings.intervalSeconds;
    if (dt <= 0) {
        e.quality.add(Exactness::NotApplicable, Caveat::NoInterval);
        return e;
    }
    const std::vector<double> &t = readings.times;
    const std::vector<float> &level = readings.levels;
    // Times kept in days are a few microseconds off: to the millisecond, a
    // gap as long as the merge gap is as long, not a hair shorter or longer.
    const auto seconds = [&](int from, int to) {
        return std::round((t[size_t(to)] - t[size_t(from)]) * kSecondsPerDay * 1000.0) / 1000.0;
    };
    std::vector<Run> events;
    int above = 0;
    for (int i = 0; i < readings.count(); ++i) {
        // Levels kept as floats are a hair off their tenth of a dB.
        if (level[size_t(i)] < threshold - 1e-4)
            continue;
        ++above;
        if (!events.empty()) {
            Run &last = events.back();
            const bool continues =
                last.last == i - 1 &&
                (t[size_t(i)] - t[size_t(i) - 1]) * kSecondsPerDay <= 2 * dt + 5e-4;
            // The gap runs from the end of the run, its last reading's interval.
            if (continues || seconds(last.last, i) - dt < mergeGapSeconds) {
                last.last = i;
                continue;
            }
        }
        events.push_back({i, i});
    }
    e.secondsAbove = above * dt;
    for (const Run &run : events) {
        ExceedanceEvent event;
        event.start = t[size_t(run.first)];
        event.durationSeconds = seconds(run.first, run.last) + dt;
        double power = 0;
        float top = level[size_t(run.first)];
        for (int i = run.first; i <= run.last; ++i) {
            power += levelPower(level[size_t(i)]);
            top = std::max(top, level[size_t(i)]);
        }
        event.max = top;
        event.sel = 10.0 * std::log10(power * dt);
        e.events.push_back(event);
    }
    return e;
}

} // namespace lx742
