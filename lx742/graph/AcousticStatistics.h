#pragma once

#include "GraphPoints.h"
#include "Weighting.h"

#include <QString>
#include <optional>
#include <vector>

namespace lx742 {

// The figures acousticians read first from a level recording: the energy
// average Leq, the percentile levels L10, L50 and L90, and the sound
// exposure level SEL. Null points (the chart's null value, 9999) are not
// readings and are left out.
struct AcousticFigures {
    int count = 0;  // readings taken into account
    double leq = 0; // dB
    double l10 = 0; // exceeded by 10 % of the readings
    double l50 = 0;
    double l90 = 0;
    // Leq + 10 log10(T / 1 s), T = count times the interval; none when the
    // interval is not known.
    std::optional<double> sel;
};

// 10 log10 of the mean of 10^(L/10).
double equivalentLevel(const std::vector<float> &levels);

// The level exceeded by n % of the levels: the (100 - n)th percentile, with
// linear interpolation between neighbouring ranks (rank p/100 * (count - 1)
// of the sorted levels, the common "linear" definition). Reorders levels.
double exceededLevel(std::vector<float> &levels, double n);

// The figures of points from..to (0-based, both included; in either order,
// clamped to the points). intervalSeconds <= 0: SEL is left out. None when
// the range holds no reading.
std::optional<AcousticFigures> acousticFigures(const GraphPoints &points, int from, int to,
                                               double intervalSeconds, float nullValue = 9999.0f);

// The seconds between readings of a graph that does not record its own
// interval: the span of its X values over count - 1 steps; 0 for fewer than
// two points with data.
double intervalFromTimes(const GraphPoints &points);

// "LAeq", "LCeq" or "Leq"; "LAE", "LCE" or "SEL".
QString leqName(Weighting weighting);
QString selName(Weighting weighting);

} // namespace lx742
