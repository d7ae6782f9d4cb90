#pragma once

#include <QDateTime>

namespace lx742 {

// Date-times as the charts keep them: days since 1899-12-30 as a double, the
// fraction being the time of day in local time.
constexpr double kSecondsPerDay = 86400.0;

double toDateTimeValue(const QDateTime &dateTime);
// Rounded to the millisecond; a time that rounds up to midnight belongs to the next day.
QDateTime fromDateTimeValue(double value);

} // namespace lx742
