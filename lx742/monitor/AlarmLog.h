#pragma once

#include "AlarmWatch.h"
#include "AppendedLines.h"

#include <QDate>

namespace lx742 {

// The alarms of each local day, FOLDER/YYYY-MM-DD-alarms.csv, version 1:
// UTF-8, comma-separated, decimal points whatever the locale; after the
// header one line per event, alarm,event,start,end,duration,level,maximum:
// the alarm as given (quoted: it holds a comma), raised / cleared / unheard
// / stopped, the times in ISO 8601 with milliseconds and the UTC offset,
// the duration in seconds and the levels in dB. A raised line has no end
// and no duration; the line that ends the alarm repeats its start. A line
// goes into the file of the day it happened on.
class AlarmLog {
public:
    static constexpr int kVersion = 1;

    explicit AlarmLog(const QString &folder);

    static QByteArray header();
    static QByteArray line(const AlarmEvent &event);
    QString filePath(const QDate &day) const;

    // Appends the event's line and syncs it to the disk: alarms are rare
    // and each one matters. False when it could not be written.
    bool write(const AlarmEvent &event);
    SaveError error() const { return file_.error(); }

private:
    QString folder_;
    AppendedLines file_;
};

} // namespace lx742
