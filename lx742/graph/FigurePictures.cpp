/*
 * Computes what the pictures plot: the period of a clock hour, and dose curves that grow reading
 * by reading. doseCurves first tabulates each criterion's dose share per tenth of a dB, then sums
 * all criteria in one pass, writing a point after a fixed number of readings. Curves keep the
 * order of the criteria, and one that gives no dose stays empty in its place.
 */
#include "FigurePictures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lx742 {

namespace {

constexpr double kEightHours = 8 * 3600.0;
constexpr double kSecondsPerDay = 86400.0;

} // namespace

// Night is what the other two leave, on both sides of midnight: with the default hours, 23 and 6
// are both Night. Equal evening and night starts leave no Evening.
DayPeriod dayPeriodOf(int hour, const DayPeriodHours &hours) {
    if (hour >= hours.dayStart && hour < hours.eveningStart)
        return DayPeriod::Day;
    if (hour >= hours.eveningStart && hour < hours.nightStart)
        return DayPeriod::Evening;
    return DayPeriod::Night;
}

int hourOfDay(double dateTime) {
    return int(clockHour(dateTime) % 24);
}

std::vector<DosePoint> doseCurve(const NoiseReadings &readings, const NoiseCriterion &criterion,
                                 int maxPoints) {
    return doseCurves(readings, {criterion}, maxPoints).front();
}

std::vector<std::vector<DosePoint>> doseCurves(const NoiseReadings &readings,
                                               const std::vector<NoiseCriterion> &criteria,
                                               int maxPoints) {
    const size_t k = criteria.size();
    std::vector<std::vector<DosePoint>> curves(k);
    const int n = readings.count();
    const double dt = readings.intervalSeconds;
    // Returns one empty curve per criterion, not an empty list; doseCurve's front() relies on
    // that.
    if (n == 0 || occupationalQuality(readings).exactness == Exactness::NotApplicable)
        return curves;
    // As the dose figure weighs a level: nothing below the threshold (less a
    // hundredth of a dB of float rounding), 2^((L - Lc) / q) of 8 h above;
    // looked up by the tenth of a dB, the meter's resolution.
    const auto share = [](const NoiseCriterion &c, double level) {
        if (c.exchangeRate <= 0 || (c.threshold && level < *c.threshold - 1e-4))
            return 0.0;
        // Share per second: at Lc 90 and q 5, a level of 95 counts double, so 4 h reach 100 %.
        return std::pow(2.0, (level - c.criterionLevel) / c.exchangeRate) / kEightHours;
    };
    std::vector<double> shares(size_t(kTenthSteps) * k);
    for (int i = 0; i < kTenthSteps; ++i)
        for (size_t c = 0; c < k; ++c)
            shares[size_t(i) * k + c] = share(criteria[c], double(tenthLevel(i)));
    std::vector<bool> counted(k);
    for (size_t c = 0; c < k; ++c)
        counted[c] = criteria[c].exchangeRate > 0;

    const int spread = std::max(1, maxPoints - 1);
    // Rounded up, with one point set aside for the start: 10000 readings and 2000 points give step
    // 6, so 1668 points.
    const int step = std::max(1, (n + spread - 1) / spread);
    for (size_t c = 0; c < k; ++c) {
        if (!counted[c])
            continue;
        curves[c].reserve(size_t(n / step + 2));
        curves[c].push_back({readings.times.front(), 0.0});
    }
    std::vector<double> sums(k, 0.0);
    int untilPoint = step;
    for (int i = 0; i < n; ++i) {
        const float level = readings.levels[size_t(i)];
        const int t = tenthIndex(level);
        if (t >= 0) {
            const double *row = &shares[size_t(t) * k];
            for (size_t c = 0; c < k; ++c)
                sums[c] += row[c];
        } else {
            for (size_t c = 0; c < k; ++c)
                sums[c] += share(criteria[c], double(level));
        }
        // The last reading always gets a point, even within a step, so the curve ends at the whole
        // dose.
        if (--untilPoint == 0 || i == n - 1) {
            untilPoint = step;
            const double end = readings.times[size_t(i)] + dt / kSecondsPerDay;
            for (size_t c = 0; c < k; ++c)
                if (counted[c])
                    curves[c].push_back({end, 100.0 * sums[c] * dt});
        }
    }
    return curves;
}

} // namespace lx742
