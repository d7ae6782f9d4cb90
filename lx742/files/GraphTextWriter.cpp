#include "GraphTextWriter.h"

#include "graph/DateTimeValue.h"

#include "FileSave.h"

#include <cmath>

namespace lx742 {

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr int kFlushBytes = 1 << 16;

void appendTwoDigits(QByteArray &out, int value) {
    out += char('0' + value / 10);
    out += char('0' + value % 10);
}

} // namespace

GraphTextWriter::GraphTextWriter(const Conventions &conventions, char separator)
    : conventions_(conventions), plainLocale_(conventions.locale), separator_(separator) {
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
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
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
    FileSave file(fileName);
    if (!file.open()) {
        result.outcome = Outcome::CannotCreate;
        result.error = file.error();
        return result;
    }
    QByteArray buffer;
    // Past range.to, one point tells whether the data went on.
    const auto dataEndsAt = [&points](int index) {
        return index >= points.count() || points.x(index) == 0.0;
    };
    for (int k = range.from; k <= range.to; ++k) {
        const double x = points.x(k - 1);
        if (x == 0.0) {
            result.toTheEnd = true;
            break;
        }
        buffer += graphLine(x, points.y(k - 1));
        ++result.lines;
        if (buffer.size() >= kFlushBytes) {
            // A failed write ends the file: nothing more could reach it.
            if (!file.write(buffer))
                break;
            buffer.clear();
        }
        if (progress) {
            progress->advanced(result.lines);
            if (progress->cancelRequested()) {
                result.outcome = Outcome::Cancelled;
                break;
            }
        }
    }
    if (result.outcome == Outcome::Written && result.lines == range.to - range.from + 1)
        result.toTheEnd = dataEndsAt(range.to);
    file.write(buffer);
    result.error = file.commit();
    if (result.error != SaveError::None) {
        result.outcome = Outcome::CannotCreate;
        result.lines = 0;
    }
    return result;
}

} // namespace lx742
