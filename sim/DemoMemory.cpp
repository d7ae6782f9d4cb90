/*
 * Makes up a plausible memory from a sine wave, a repeatable noise sequence and fixed readings.
 * The same date gives the same contents, since the noise starts from a constant.
 */
#include "DemoMemory.h"

#include <cmath>

namespace lx742::sim {

namespace {

// A level that swells and falls around centre, with a little deterministic
// roughness, in tenths of a dB.
std::vector<int> levels(int count, double centre, double swing, double period) {
    std::vector<int> tenths;
    tenths.reserve(size_t(count));
    unsigned noise = 12345;
    for (int i = 0; i < count; ++i) {
        noise = noise * 1103515245u + 12345u;
        // Adds -2.0 to +2.0 dB in steps of 0.1: a remainder of 0 gives -2.0, 40 gives +2.0.
        const double rough = double((noise >> 16) % 41) / 10.0 - 2.0;
        const double dB = centre + swing * std::sin(2 * M_PI * i / period) + rough;
        tenths.push_back(int(std::lround(dB * 10)));
    }
    return tenths;
}

} // namespace

LoggerMemory demoMemory(const QDateTime &now) {
    const QDate day = now.date().addDays(-1);
    std::vector<DataSetSpec> sets(3);
    sets[0].start = QDateTime(day, QTime(8, 15, 0));
    sets[0].intervalSeconds = 1;
    sets[0].tenths = levels(300, 62, 8, 90);
    sets[1].start = QDateTime(day, QTime(12, 0, 0));
    sets[1].flags = 0x00; // C weighting
    sets[1].intervalSeconds = 5;
    // 720 readings 5 seconds apart cover one hour, with three swings of 240 readings each.
    sets[1].tenths = levels(720, 71, 12, 240);
    sets[2].start = QDateTime(day, QTime(18, 30, 0));
    sets[2].intervalMinutes = 1;
    sets[2].intervalSeconds = 0;
    // 240 readings a minute apart last four hours, to about 22:30.
    sets[2].tenths = levels(240, 48, 5, 60);

    std::vector<StoredReading> readings;
    const int stored[] = {853, 612, 744, 905, 581};
    for (int i = 0; i < 5; ++i) {
        StoredReading r;
        // Gives 09:00:05, 10:10:05, 11:20:05 and so on; the fourth is the one with C weighting.
        r.time = QDateTime(day, QTime(9 + i, 10 * i, 5));
        r.weightingA = i != 3;
        r.fast = i % 2 == 0;
        r.tenths = stored[i];
        readings.push_back(r);
    }
    return LoggerMemory::build(sets, readings);
}

} // namespace lx742::sim
