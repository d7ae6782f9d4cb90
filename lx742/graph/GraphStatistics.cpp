/*
 * Computes the figures of a whole graph and of the stretch between two cursors, then formats them
 * for display and export. The figures stay numeric until the fill functions turn them into text
 * with the user's conventions, and exportStatisticText only joins those texts. Both fill functions
 * write to the same StatisticFields, each to its own part, so they can run in either order, but
 * both must run before an export that is to show current values.
 */
#include "GraphStatistics.h"

#include "DateTimeValue.h"
#include "GraphText.h"

#include <algorithm>

namespace lx742 {

namespace {

// An index outside the points reads as 0, which lets betweenCursors take cursor positions that lie
// beyond the data.
double xAt(const GraphPoints &points, int i) {
    return i >= 0 && i < points.count() ? points.x(i) : 0.0;
}

float yAt(const GraphPoints &points, int i) {
    return i >= 0 && i < points.count() ? points.y(i) : 0.0f;
}

} // namespace

WholeGraphFigures wholeGraphFigures(const GraphPoints &points) {
    WholeGraphFigures f;
    const int n = points.count();
    f.count = n;
    // Returns before x(0) is read and before the divisions by n.
    if (n <= 0)
        return f;
    f.startX = points.x(0);
    f.samplingRate = (points.x(n - 1) - f.startX) * kSecondsPerDay / n;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const float y = points.y(i);
        sum += y;
        // The strict comparison keeps the first of several equal maxima; the minimum works the
        // same way.
        if (y > f.maximum) {
            f.maximum = y;
            f.maximumIndex = i;
        }
        if (y < f.minimum) {
            f.minimum = y;
            f.minimumIndex = i;
        }
    }
    f.average = sum / n;
    // The index is set only when a reading beats the starting maximum; a negative one gives X 0
    // instead of a read before the first point.
    f.maximumX = f.maximumIndex >= 0 ? points.x(f.maximumIndex) : 0.0;
    f.minimumX = f.minimumIndex >= 0 ? points.x(f.minimumIndex) : 0.0;
    return f;
}

CursorFigures betweenCursors(const GraphPoints &points, int cursorA, int cursorB) {
    CursorFigures f;
    f.lo = std::min(cursorA, cursorB);
    f.hi = std::max(cursorA, cursorB);
    double sum = 0;
    // Both cursors are included. Positions outside the points enter as 0 and still count: cursors
    // 8 and 11 on ten points average two readings and two zeros.
    for (int i = f.lo; i <= f.hi; ++i) {
        const float y = yAt(points, i);
        sum += y;
        if (y > f.maximum) {
            f.maximum = y;
            f.maximumX = xAt(points, i);
        }
        if (y < f.minimum) {
            f.minimum = y;
            f.minimumX = xAt(points, i);
        }
    }
    // hi is never below lo, so the divisor is at least 1, as when both cursors share a point.
    f.average = sum / (f.hi - f.lo + 1);
    return f;
}

SliderPlacement sliderForCount(int count) {
    // Integer division rounds down: 100 points give 0, 99, 33 and 66. Doubling before dividing
    // matters, as 5 points give 10 / 3 = 3 where 2 * (5 / 3) would give 2.
    return {0, count - 1, count / 3, (2 * count) / 3};
}

void fillWholeGraphFields(StatisticFields &fields, const WholeGraphFigures &figures,
                          const Conventions &conventions) {
    const QLocale &locale = conventions.locale;
    fields.startTime = timeStampText(figures.startX, conventions);
    fields.samplingRate = levelText(figures.samplingRate, locale);
    fields.dataNo = QString::number(figures.count);
    fields.avgAll = levelText(figures.average, locale);
    fields.max = levelText(figures.maximum, locale);
    fields.maxTime = timeStampText(figures.maximumX, conventions);
    fields.min = levelText(figures.minimum, locale);
    fields.minTime = timeStampText(figures.minimumX, conventions);
}

// The positions and times of the cursors themselves are not set here, nor in fillWholeGraphFields,
// yet the export prints them; the caller has to supply them.
void fillCursorFields(StatisticFields &fields, const CursorFigures &figures,
                      const Conventions &conventions) {
    const QLocale &locale = conventions.locale;
    fields.maxAB = levelText(figures.maximum, locale);
    fields.maxABTime = timeStampText(figures.maximumX, conventions);
    fields.minAB = levelText(figures.minimum, locale);
    fields.minABTime = timeStampText(figures.minimumX, conventions);
    fields.avgAB = levelText(figures.average, locale);
}

QString exportStatisticText(const StatisticFields &f) {
    const QString at = "@";
    const QString lines[] = {
        "Start Time:" + f.startTime,
        "Sampling Rate:" + f.samplingRate,
        "DataNo:" + f.dataNo,
        "Avg.:" + f.avgAll,
        "Maximum:" + f.max + at + f.maxTime,
        "Minimum:" + f.min + at + f.minTime,
        "Cursor A:" + f.cursorA + at + f.cursorATime,
        "Cursor B:" + f.cursorB + at + f.cursorBTime,
        "Max.Between A and B:" + f.maxAB + at + f.maxABTime,
        "Min.Between A and B:" + f.minAB + at + f.minABTime,
        "Avg. Between A and B:" + f.avgAB,
    };
    QString text;
    // Each line ends in a newline, the last one too.
    for (const QString &line : lines)
        text += line + '\n';
    return text;
}

} // namespace lx742
