// The noise figures over a million readings, and the hourly table of 30 days
// of readings a second.
#include "BenchTiming.h"
#include "graph/NoiseFigures.h"

#include <cmath>

using namespace lx742;

namespace {

// A wandering level with spikes, a tenth of a dB as the meter gives it, one
// reading a second from midnight.
PointVectors wanderingLevels(int count) {
    PointVectors points;
    points.xs.resize(size_t(count));
    points.ys.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        points.xs[size_t(i)] = 46000.0 + i / 86400.0;
        const double level =
            65 + 15 * std::sin(i * 0.001) + ((qint64(i) * 7919) % 101 == 0 ? 25 : 0);
        points.ys[size_t(i)] = float(std::round(level * 10) / 10);
    }
    return points;
}

} // namespace

int main() {
    const PointVectors million = wanderingLevels(1000000);
    NoiseFigureOptions options;
    options.criteria = namedCriteria();
    options.criteria.push_back(ownCriterion(85, 4, 80));
    options.shiftHours = 8;
    options.threshold = 85;
    double check = 0;
    // Reading a chart's points once, then every figure from them.
    NoiseReadings readings;
    const double readNs = bench::medianNs(
        7, [] {},
        [&] { readings = noiseReadings(million, 0, million.count() - 1, 1.0, Weighting::A); });
    const double figuresNs = bench::medianNs(
        7, [] {},
        [&] {
            const NoiseFigures f = noiseFigures(readings, options);
            check += *f.levels.leq + f.hours.rows.size() + f.exceedance->events.size();
        });

    const PointVectors month = wanderingLevels(30 * 86400);
    const NoiseReadings monthReadings =
        noiseReadings(month, 0, month.count() - 1, 1.0, Weighting::A);
    const double hourlyNs = bench::medianNs(
        5, [] {}, [&] { check += hourlyTable(monthReadings).rows.size(); });
    if (!std::isfinite(check))
        return 1;
    bench::report("noise_readings_1m_ms", readNs / 1e6, "ms");
    bench::report("noise_figures_1m_ms", figuresNs / 1e6, "ms");
    bench::report("hourly_table_30d_ms", hourlyNs / 1e6, "ms");
    return 0;
}
