// Leq, L10, L50, L90 and SEL over a million readings.
#include "BenchTiming.h"
#include "graph/AcousticStatistics.h"

#include <cmath>
#include <cstdlib>

using namespace lx742;

int main() {
    constexpr int kReadings = 1000000;
    PointVectors points;
    points.xs.resize(kReadings);
    points.ys.resize(kReadings);
    for (int i = 0; i < kReadings; ++i) {
        points.xs[size_t(i)] = 46000.0 + i / 86400.0;
        // A wandering level with spikes, a tenth of a dB as the meter gives it.
        const double level =
            60 + 15 * std::sin(i * 0.001) + ((qint64(i) * 7919) % 101 == 0 ? 25 : 0);
        points.ys[size_t(i)] = float(std::round(level * 10) / 10);
    }
    double leq = 0;
    const double ns = bench::medianNs(
        7, [] {}, [&] { leq += acousticFigures(points, 0, kReadings - 1, 1.0)->leq; });
    if (!std::isfinite(leq))
        return 1;
    bench::report("acoustic_stats_1m_ms", ns / 1e6, "ms");
    return 0;
}
