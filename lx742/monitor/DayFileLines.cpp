#include "DayFileLines.h"

#include "link/Packets.h"

#include <QStringList>

namespace lx742 {

QByteArray DayFileLines::header() {
    return QString("# LX742 day file %1: time,kind,value,weighting,response,flags\n")
        .arg(kVersion)
        .toUtf8();
}

QString DayFileLines::timeText(const QDateTime &time) {
    // Fixed to its own offset, so that the text carries it (a local time
    // alone would not tell the two 02:30 of an autumn night apart).
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString DayFileLines::seconds(qint64 ms) {
    // QString::number ignores the locale: always a decimal point.
    return QString::number(double(ms) / 1000.0, 'f', 3);
}

QByteArray DayFileLines::join(const QStringList &fields) {
    return (fields.join(',') + '\n').toUtf8();
}

QByteArray DayFileLines::reading(const DecodedFrame &frame, const QDateTime &arrival) {
    namespace F = DisplayFrame;
    const QString kind = frame.read ? "recalled" : frame.hold ? "held" : "reading";
    // What the display shows: a held MAX/MIN or a recalled value is its number.
    const QString value = frame.over    ? QString("OVER")
                          : frame.under ? QString("UNDER")
                                        : QString::number(frame.number / 10.0, 'f', 1);
    QStringList flags;
    if (frame.hold && (frame.selector & F::kSelectMax))
        flags << "MAX";
    if (frame.hold && (frame.selector & F::kSelectMin))
        flags << "MIN";
    if (frame.read)
        flags << QString("READ%1").arg(frame.readNumber);
    if (frame.recording)
        flags << "REC";
    else if (frame.full)
        flags << "FULL";
    flags << QString("BAT%1").arg(frame.battery);
    return join({timeText(arrival), kind, value, frame.weightingC ? "dBC" : "dBA",
                 frame.slow ? "SLOW" : "FAST", flags.join(' ')});
}

QByteArray DayFileLines::gap(const QDateTime &start, qint64 lengthMs, const QString &reason) {
    return join({timeText(start), "gap", seconds(lengthMs), "", "", reason});
}

QByteArray DayFileLines::clockStep(const QDateTime &after, qint64 stepMs) {
    return join({timeText(after), "clock", seconds(stepMs), "", "",
                 stepMs < 0 ? "stepped back" : "stepped forward"});
}

} // namespace lx742
