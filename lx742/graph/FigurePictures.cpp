#include "FigurePictures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lx742 {

namespace {

constexpr double kEightHours = 8 * 3600.0;
constexpr double kSecondsPerDay = 86400.0;

} // namespace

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
    std::vector<DosePoint> curve;
    const int n = readings.count();
    const double dt = readings.intervalSeconds;
    if (n == 0 || criterion.exchangeRate <= 0 ||
        occupationalQuality(readings).exactness == Exactness::NotApplicable)
        return curve;
    // As the dose figure weighs a level: nothing below the threshold (less a
    // hundredth of a dB of float rounding), 2^((L - Lc) / q) of 8 h above.
    const auto share = [&](double level) {
        if (criterion.threshold && level < *criterion.threshold - 1e-4)
            return 0.0;
        return std::pow(2.0, (level - criterion.criterionLevel) / criterion.exchangeRate) /
               kEightHours;
    };
    std::array<double, kTenthSteps> shares{};
    for (int i = 0; i < kTenthSteps; ++i)
        shares[size_t(i)] = share(double(tenthLevel(i)));

    const int step = std::max(1, (n + std::max(1, maxPoints - 1) - 1) / std::max(1, maxPoints - 1));
    curve.reserve(size_t(n / step + 2));
    curve.push_back({readings.times.front(), 0.0});
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const float level = readings.levels[size_t(i)];
        const int t = tenthIndex(level);
        sum += t >= 0 ? shares[size_t(t)] : share(double(level));
        if ((i + 1) % step == 0 || i == n - 1)
            curve.push_back({readings.times[size_t(i)] + dt / kSecondsPerDay, 100.0 * sum * dt});
    }
    return curve;
}

} // namespace lx742
