#pragma once

#include "CliEnvironment.h"

#include "monitor/Alarms.h"

namespace lx742::cli {

// What the monitor's alarms do, one line each: the alarms on the output,
// what went wrong on stderr.
class MonitorAlarmWords : public AlarmReport {
public:
    MonitorAlarmWords(Environment &env, const QString &dir, const QString &program)
        : env_(env), dir_(dir), program_(program) {}

    void alarmChanged(const AlarmEvent &event, SaveError writeError) override;
    void alarmProgramTrouble(const AlarmProgramTrouble &trouble) override;

private:
    Environment &env_;
    QString dir_;
    QString program_;
};

} // namespace lx742::cli
