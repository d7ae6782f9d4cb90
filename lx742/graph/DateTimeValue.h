#pragma once

#include <QDateTime>

namespace lx742 {

// Date-times as the charts keep them: days since 1899-12-30 as a double, the
// fraction being the time of day in local time.
constexpr double kSecondsPerDay = 86400.0;

double toDateTimeValue(const QDateTime &dateTime);
// The same from a wall-clock date and time, with no time zone in between: a
// time that a daylight saving change skips still gives its own value.
double toDateTimeValue(QDate date, QTime time);
// Rounded to the millisecond; a time that rounds up to midnight belongs to the next day.
QDateTime fromDateTimeValue(double value);

} // namespace lx742
