/*
 * Turns a chart's points into lines of date, time and level and passes them to writeTextLines
 * through a callback. WriteGraphText turns away a range without data first, then builds line k
 * from point k - 1 with graphLine. The date text of the last day is kept in mutable members, so
 * even const calls on one writer share state.
 */
#include "GraphTextWriter.h"

#include "graph/DateTimeValue.h"

#include <cmath>

namespace lx742 {

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr int kFlushBytes = 1 << 16;

// Holds for 0 to 99 only: 7 gives "07", while 100 would give a character past '9'.
void appendTwoDigits(QByteArray &out, int value) {
    out += char('0' + value / 10);
    out += char('0' + value % 10);
}

} // namespace

GraphTextWriter::GraphTextWriter(const Conventions &conventions, char separator)
    : conventions_(conventions), plainLocale_(conventions.locale), separator_(separator) {
    // With grouping, 1234.5 could come out as "1,234.5", and the comma would split the level into
    // two .csv fields.
    plainLocale_.setNumberOptions(plainLocale_.numberOptions() | QLocale::OmitGroupSeparator);
}

QString GraphTextWriter::dateText(double x, qint64 day) const {
    if (day != cachedDay_) {
        cachedDay_ = day;
        cachedDate_ =
            conventions_.locale.toString(fromDateTimeValue(x).date(), conventions_.shortDateFormat);
    }
    return cachedDate_;
}

QByteArray GraphTextWriter::graphLine(double x, float y) const {
    // The time of day to the millisecond, then whole seconds.
    const double dayStart = std::floor(x);
    qint64 ms = std::llround((x - dayStart) * double(kMsPerDay));
    qint64 day = qint64(dayStart);
    // Rounding can reach a full day: a fraction of 0.999999999 gives 86400000 ms, which becomes
    // 00:00:00 of the next day.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
    // Cut, not rounded: 45296789 ms gives 45296 s, written 12:34:56.
    const int seconds = int(ms / 1000);

    QByteArray line = dateText(x, day).toLocal8Bit();
    line += separator_;
    appendTwoDigits(line, seconds / 3600);
    line += ':';
    appendTwoDigits(line, seconds / 60 % 60);
    line += ':';
    appendTwoDigits(line, seconds % 60);
    line += separator_;
    line += plainLocale_.toString(double(y), 'f', 1).toLocal8Bit();
    line += "\r\n";
    return line;
}

GraphTextWriter::Result GraphTextWriter::WriteGraphText(const GraphPoints &points,
                                                        const QString &fileName, LineRange range,
                                                        Progress *progress) const {
    // The range tests come before points.x, so its index is within the points when it is read.
    Result result;
    // An empty file would stand for a graph that has no data, and would
    // replace a file that held some.
    if (range.from < 1 || range.from > range.to || range.from > points.count() ||
        points.x(range.from - 1) == 0.0) {
        result.outcome = Outcome::NothingToWrite;
        return result;
    }
    if (progress)
        progress->started(range.to - range.from + 1);
    result = writeTextLines(fileName, range.from, range.to, progress, kFlushBytes, QByteArray(),
                            [this, &points](qint64 k, QByteArray &buffer) {
                                const double x = points.x(int(k - 1));
                                if (x == 0.0)
                                    return false;
                                buffer += graphLine(x, points.y(int(k - 1)));
                                return true;
                            });
    // Past range.to, one point tells whether the data went on.
    if (result.outcome == Outcome::Written && result.lines == range.to - range.from + 1)
        result.toTheEnd = range.to >= points.count() || points.x(range.to) == 0.0;
    return result;
}

} // namespace lx742
