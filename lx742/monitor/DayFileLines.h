#pragma once

#include "display/DecodedFrame.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace lx742 {

// The lines of a monitor day file, version 1: plain UTF-8, fields separated
// by commas, numbers with a decimal point whatever the locale. Every line
// after the header is time,kind,value,weighting,response,flags where kind is
// reading (a live level), held (a held MAX/MIN value on the display),
// recalled (a stored reading shown with READ), gap (value: its length in
// seconds, time: its start) or clock (value: the step of the wall clock in
// seconds, time: the clock after the step).
class DayFileLines {
public:
    static constexpr int kVersion = 1;

    // The first line of every day file, newline included.
    static QByteArray header();
    static QByteArray reading(const DecodedFrame &frame, const QDateTime &arrival);
    static QByteArray gap(const QDateTime &start, qint64 lengthMs, const QString &reason);
    static QByteArray clockStep(const QDateTime &after, qint64 stepMs);
    // ISO 8601 with milliseconds and the offset from UTC, e.g.
    // 2026-10-25T02:30:00.500+01:00.
    static QString timeText(const QDateTime &time);

private:
    static QByteArray join(const QStringList &fields);
    static QString seconds(qint64 ms);
};

} // namespace lx742
