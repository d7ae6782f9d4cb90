#pragma once

#include "FigureQuality.h"
#include "NoiseReadings.h"

#include <optional>
#include <vector>

namespace lx742 {

// One clock hour of the recording: the readings whose own clock time falls in it.
struct HourRow {
    double start = 0; // date-time value of the hour's start
    int count = 0;
    std::optional<double> leq, lmax, lmin, l90; // none without a reading
    double coveragePercent = 0;                 // measured time over the hour, at most 100
};

struct HourlyTable {
    std::vector<HourRow> rows;
    // L90 from few readings an hour is approximate (LongInterval).
    FigureQuality quality;
};

// Every clock hour from the first reading's to the last's, the empty ones
// with no levels and coverage 0; a recording whose hours would make more
// rows than kMaxHourRows lists only the hours holding readings.
constexpr int kMaxHourRows = 24 * 366;
HourlyTable hourlyTable(const NoiseReadings &readings);

} // namespace lx742
