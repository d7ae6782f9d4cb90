#pragma once

// Shared by the benchmark programs: each prints `name value unit` lines on
// stdout and nothing else; a figure is the median of several runs.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs `setup` untimed, then times `work`, `runs` times; gives the median in
// nanoseconds.
template <typename Setup, typename Work> double medianNs(int runs, Setup setup, Work work) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        setup();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()));
    }
    return median(times);
}

inline void report(const char *name, double value, const char *unit) {
    std::printf("%s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace bench
