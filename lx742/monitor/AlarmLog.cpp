/*
 * Turns an alarm event into a CSV line and appends it to the file of that event's local day. A
 * write takes the path from the event's own time and opens that file when it is not the current
 * one, so the change of day needs no timer.
 */
#include "AlarmLog.h"

#include "DayFileLines.h"

#include <QDir>
#include <QStringList>

namespace lx742 {

namespace {

const char *eventName(AlarmEvent::Kind kind) {
    switch (kind) {
    case AlarmEvent::Raised:
        return "raised";
    case AlarmEvent::Cleared:
        return "cleared";
    case AlarmEvent::Unheard:
        return "unheard";
    case AlarmEvent::Stopped:
        return "stopped";
    }
    return "";
}

QString decibels(double db) {
    return QString::number(db, 'f', 1);
}

} // namespace

AlarmLog::AlarmLog(const QString &folder) : folder_(folder), file_(header()) {}

QByteArray AlarmLog::header() {
    return QString("# LX742 alarms file %1: alarm,event,start,end,duration,level,maximum\n")
        .arg(kVersion)
        .toUtf8();
}

QByteArray AlarmLog::line(const AlarmEvent &e) {
    const bool ended = e.kind != AlarmEvent::Raised;
    // The order must match the column names in header(). A raised event leaves end and duration
    // empty but keeps their commas, so the later columns stay in place; 1500 ms is written as
    // 1.500.
    const QStringList fields{
        '"' + e.rule + '"',
        eventName(e.kind),
        DayFileLines::timeText(e.start),
        ended ? DayFileLines::timeText(e.at) : QString(),
        ended ? QString::number(double(e.durationMs) / 1000.0, 'f', 3) : QString(),
        decibels(e.levelDb),
        decibels(e.maximumDb),
    };
    return (fields.join(',') + '\n').toUtf8();
}

QString AlarmLog::filePath(const QDate &day) const {
    return QDir(folder_).filePath(day.toString("yyyy-MM-dd") + "-alarms.csv");
}

bool AlarmLog::write(const AlarmEvent &event) {
    const QString path = filePath(event.at.toLocalTime().date());
    if ((!file_.isOpen() || file_.path() != path) && !file_.open(path))
        return false;
    if (!file_.append(line(event)))
        return false;
    file_.sync();
    return true;
}

} // namespace lx742
