#pragma once

#include "settings/Conventions.h"

#include <QString>

namespace lx742 {

// Texts shared by the graph windows, their files and their clipboard text.

// A level: fixed, one decimal, the system's decimal separator, no grouping (85.34 gives "85.3").
QString levelText(double value, const QLocale &locale);
// A time stamp: short date, a blank, long time.
QString timeStampText(double dateTime, const Conventions &conventions);
// A time of day in the long time format.
QString timeOfDayText(double dateTime, const Conventions &conventions);

// A line cursor's label: "|t" (the chart's placement code), the time of day,
// a line break, the level and "dB".
QString cursorLineText(double x, float y, const Conventions &conventions);
// The readout over the chart's corner: level, "dB", an at sign, time of day.
QString mouseReadoutText(double x, double y, const Conventions &conventions);
// The data point marker: time of day, CR, level, " dB".
QString pointMarkerText(double x, float y, const Conventions &conventions);

} // namespace lx742
