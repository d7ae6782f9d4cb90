/*
 * Converts between date-times and day counts from one shared epoch, in whole milliseconds on the
 * way back.
 */
#include "DateTimeValue.h"

#include <cmath>

namespace lx742 {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;
} // namespace

double toDateTimeValue(const QDateTime &dateTime) {
    return toDateTimeValue(dateTime.date(), dateTime.time());
}

double toDateTimeValue(QDate date, QTime time) {
    const qint64 days = kEpoch.daysTo(date);
    return double(days) + double(time.msecsSinceStartOfDay()) / double(kMsPerDay);
}

QDateTime fromDateTimeValue(double value) {
    // floor, unlike truncation, keeps the time of day positive before the epoch: -0.25 is day -1
    // plus 0.75, or 18:00.
    const double day = std::floor(value);
    qint64 ms = std::llround((value - day) * double(kMsPerDay));
    qint64 days = qint64(day);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++days;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace lx742
