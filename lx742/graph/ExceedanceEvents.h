#pragma once

#include "FigureQuality.h"
#include "NoiseReadings.h"

#include <vector>

namespace lx742 {

// A stretch of readings at or above a threshold.
struct ExceedanceEvent {
    double start = 0;           // date-time value of its first reading
    double durationSeconds = 0; // first reading to the last plus one interval
    double max = 0;             // dB
    double sel = 0;             // of every reading from its first to its last
};

struct Exceedance {
    double threshold = 0;
    double mergeGapSeconds = 0;
    std::vector<ExceedanceEvent> events;
    double secondsAbove = 0; // readings at or above the threshold times the interval
    FigureQuality quality;
};

// A run is consecutive readings at or above the threshold, none of them
// further than twice the interval from the one before; two runs whose gap
// (from the end of one, its last reading plus an interval, to the start of
// the next) is shorter than mergeGapSeconds make one event.
Exceedance exceedance(const NoiseReadings &readings, double threshold, double mergeGapSeconds);

} // namespace lx742
