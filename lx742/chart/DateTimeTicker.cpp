/*
 * Places ticks at round steps on an axis counted in days and labels them as times or dates.
 * getTickStep works in seconds and leaves the step and the span in members. getTickLabel reads
 * both to choose its format, so a step has to be computed before labels are made.
 */
#include "chart/DateTimeTicker.h"

#include <cmath>

namespace lx742 {

namespace {

constexpr double kSecondsPerDay = 86400.0;

} // namespace

QDateTime dateTimeFromDays(double days) {
    // Counted as wall-clock time without a zone, so no daylight saving jump.
    static const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return origin.addMSecs(qint64(std::llround(days * kSecondsPerDay * 1000.0)));
}

double DateTimeTicker::getTickStep(const QCPRange &range) {
    static const QVector<double> steps{
        0.1,        0.2,        0.5,        1,           2,           5,
        10,         15,         30,         60,          120,         300,
        600,        900,        1800,       3600,        2 * 3600,    3 * 3600,
        6 * 3600,   12 * 3600,  86400,      2 * 86400,   7 * 86400,   14 * 86400,
        28 * 86400, 56 * 86400, 91 * 86400, 182 * 86400, 364 * 86400, 728 * 86400};
    spanSeconds = range.size() * kSecondsPerDay;
    const double ideal = spanSeconds / double(mTickCount + 1e-10);
    // With a tick count of 5, an hour gives an ideal of 720 s, and 600 is the closest step. Past
    // the last step, 728 days, the list has nothing to offer and the mantissa is rounded instead.
    stepSeconds = ideal > steps.last() ? cleanMantissa(ideal) : pickClosest(ideal, steps);
    return stepSeconds / kSecondsPerDay;
}

int DateTimeTicker::getSubTickCount(double) {
    return 0;
}

QVector<double> DateTimeTicker::createTickVector(double tickStep, const QCPRange &range) {
    // Multiples of the step, counted from the origin, fall on round times.
    QVector<double> ticks;
    if (tickStep <= 0)
        return ticks;
    const double first = std::floor(range.lower / tickStep) * tickStep;
    // The cap ends the loop at 1001 ticks, however small the step is against the range.
    for (int k = 0; k <= 1000; ++k) {
        const double t = first + k * tickStep;
        // The tolerance keeps a tick that rounding has pushed just past the upper bound.
        if (t > range.upper + tickStep * 1e-9)
            break;
        ticks.append(t);
    }
    return ticks;
}

QString DateTimeTicker::getTickLabel(double tick, const QLocale &, QChar, int) {
    const QDateTime dt = dateTimeFromDays(tick);
    const char *format;
    if (stepSeconds < 1)
        format = "HH:mm:ss.z";
    else if (spanSeconds < kSecondsPerDay)
        format = "HH:mm:ss";
    else if (stepSeconds < kSecondsPerDay)
        format = "dd.MM.yy\nHH:mm";
    else
        format = "dd.MM.yy";
    return dt.toString(QString::fromLatin1(format));
}

} // namespace lx742
