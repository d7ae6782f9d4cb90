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

} // namespace lx742
