#pragma once

// What the noise figures' two pictures draw: the hourly levels by the period
// of the day they fall in, and a criterion's dose as it builds up.

#include "DayEveningNight.h"
#include "NoiseCriteria.h"
#include "NoiseReadings.h"

#include <vector>

namespace lx742 {

enum class DayPeriod { Day, Evening, Night };
// The period a clock hour (0 to 23) of the day belongs to.
DayPeriod dayPeriodOf(int hour, const DayPeriodHours &hours);
// The clock hour of the day (0 to 23) a date-time value falls in.
int hourOfDay(double dateTime);

struct DosePoint {
    double time = 0; // date-time value: the end of a reading's interval
    double dose = 0; // % of the allowed daily exposure up to then
};

// The criterion's dose from the first reading up to each reading, as the
// dose figure counts it: the first point is the start (0 %), the last the
// whole dose; at most maxPoints points, evenly spread over the readings.
// Empty where the criterion gives no dose (C-weighted, no interval, no readings).
std::vector<DosePoint> doseCurve(const NoiseReadings &readings, const NoiseCriterion &criterion,
                                 int maxPoints = 2000);
// The same for several criteria in one pass over the readings.
std::vector<std::vector<DosePoint>> doseCurves(const NoiseReadings &readings,
                                               const std::vector<NoiseCriterion> &criteria,
                                               int maxPoints = 2000);

} // namespace lx742
