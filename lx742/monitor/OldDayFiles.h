#pragma once

#include "MonitorObserver.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace lx742 {

// Removes the monitor's files of days that ended more than keepDays days
// ago: keepDays 7 keeps today's and those of the seven days before. Only
// files named as the monitor names them (YYYY-MM-DD.csv, -minutes.csv,
// -alarms.csv, for a real date) are ever removed. Looks once at the start
// and again each time the local date changes.
class OldDayFiles : public MonitorObserver {
public:
    OldDayFiles(const QString &folder, int keepDays) : folder_(folder), keepDays_(keepDays) {}

    void tick(qint64 tickMs, const QDateTime &now) override;

    // The monitor's files in folder of the days before firstKept, removed;
    // their names.
    static QStringList removeBefore(const QString &folder, const QDate &firstKept);

private:
    QString folder_;
    int keepDays_;
    QDate lookedOn_;
};

} // namespace lx742
