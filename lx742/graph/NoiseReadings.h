#pragma once

#include "AcousticStatistics.h"
#include "GraphPoints.h"

#include <array>
#include <cmath>
#include <vector>

namespace lx742 {

// The time weighting the meter displayed, where the recording says it.
enum class TimeWeighting { Unknown, Fast, Slow };

// The readings a noise figure is worked out from, in time order, with what is
// known about how they were taken. Times are date-time values (days since
// 1899-12-30) on the meter's own clock: clock hours are read straight from
// them, whatever the viewer's time zone.
struct NoiseReadings {
    std::vector<double> times;
    std::vector<float> levels; // dB, every one within the meter's range
    // The time each reading stands for; 0 when not known.
    double intervalSeconds = 0;
    Weighting weighting = Weighting::Unknown;
    TimeWeighting timeWeighting = TimeWeighting::Unknown;
    // True for this meter: a reading is the level on the display at that
    // moment, not an energy average over the interval.
    bool displayedLevel = true;
    // Readings out of the meter's range that were left out.
    int leftOut = 0;

    int count() const { return int(levels.size()); }
};

// The meter measures from 20 to 140 dB; a level outside is OVER or UNDER
// (the memory parser stores it as 50.0 dB).
constexpr float kLowestReading = 20.0f;
constexpr float kHighestReading = 140.0f;

// Points from..to (0-based, both included, clamped). Null points are no
// readings and are skipped; levels outside the meter's range, and the points
// whose indexes are listed in outOfRange (sorted), are left out and counted.
// intervalSeconds <= 0: the typical step between the points' times.
NoiseReadings noiseReadings(const GraphPoints &points, int from, int to, double intervalSeconds,
                            Weighting weighting, const std::vector<int> &outOfRange = {},
                            float nullValue = 9999.0f);

// The step that most readings are apart (the median of the positive steps
// between neighbours), in seconds; 0 with fewer than two distinct times.
double typicalStepSeconds(const std::vector<double> &times);

// Tables by tenths of a dB over the meter's range: the meter gives nothing
// else, and a lookup costs far less than a power.
constexpr int kLowestTenth = 200;   // 20.0 dB
constexpr int kHighestTenth = 1400; // 140.0 dB
constexpr int kTenthSteps = kHighestTenth - kLowestTenth + 1;
// A level's place in such a table; -1 for a level that is no whole tenth of
// a dB (to a thousandth) within the range.
inline int tenthIndex(float level) {
    const float tenths = level * 10.0f;
    if (!(tenths > kLowestTenth - 0.5f && tenths < kHighestTenth + 0.5f))
        return -1;
    const int nearest = int(tenths + 0.5f);
    return std::fabs(tenths - float(nearest)) < 1e-2f ? nearest - kLowestTenth : -1;
}
inline float tenthLevel(int index) {
    return float(kLowestTenth + index) / 10.0f;
}

// 10^(L / 10) of every tenth of a dB over the range.
extern const std::array<double, kTenthSteps> kTenthPowers;
// 10^(L / 10): a level's share of sound energy.
inline double levelPower(float level) {
    const int i = tenthIndex(level);
    return i >= 0 ? kTenthPowers[size_t(i)] : std::pow(10.0, double(level) / 10.0);
}

// How much time the readings cover: each reading stands for the interval; a
// gap between neighbours longer than twice the interval is not filled.
struct TimeCoverage {
    double measuredSeconds = 0; // readings times the interval
    double spanSeconds = 0;     // first reading to the last plus one interval
    int gaps = 0;               // steps longer than twice the interval
    double gapSeconds = 0;      // the time those steps leave uncovered
    double fraction() const { return spanSeconds > 0 ? measuredSeconds / spanSeconds : 0; }
};
TimeCoverage timeCoverage(const NoiseReadings &readings);

// The clock hour (hours since 1899-12-30 00:00) a date-time value falls in.
long long clockHour(double dateTime);

// clockHour for times that mostly follow each other within the hour: worked
// out again only when a time leaves the hour of the one before.
class ClockHours {
public:
    long long operator()(double dateTime) {
        if (!(dateTime >= start_ && dateTime < end_)) {
            hour_ = clockHour(dateTime);
            start_ = (double(hour_) - 1e-6) / 24.0;
            end_ = (double(hour_ + 1) - 1e-6) / 24.0;
        }
        return hour_;
    }

private:
    long long hour_ = 0;
    double start_ = 1;
    double end_ = 0;
};

} // namespace lx742
