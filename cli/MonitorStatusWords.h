#pragma once

#include "CliEnvironment.h"

#include "monitor/Monitor.h"
#include "monitor/StatusFile.h"

#include <QStringList>

namespace lx742 {
class Alarms;
}

namespace lx742::cli {

// How the running monitor is doing, in a few lines: on its output when
// asked (SIGUSR1), and every few seconds in the status file of its folder
// for lx742-cli monitor-status.
class MonitorStatusWords : public MonitorObserver {
public:
    MonitorStatusWords(Environment &env, const Monitor &monitor, const Alarms *alarms,
                       const QString &dir)
        : env_(env), monitor_(monitor), alarms_(alarms), dir_(dir), file_(dir) {}

    void tick(qint64 tickMs, const QDateTime &now) override;
    QStringList lines(const QDateTime &now) const;

private:
    Environment &env_;
    const Monitor &monitor_;
    const Alarms *alarms_;
    QString dir_;
    StatusFile file_;
};

} // namespace lx742::cli
