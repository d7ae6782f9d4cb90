#pragma once

#include "AlarmLog.h"
#include "AlarmProgram.h"
#include "AlarmRule.h"
#include "AlarmWatch.h"
#include "MonitorObserver.h"

#include <memory>
#include <vector>

namespace lx742 {

// What the front end of the monitor hears of its alarms, to put in words.
class AlarmReport {
public:
    virtual ~AlarmReport() = default;
    // writeError: why its line did not reach the alarms file; None when it did.
    virtual void alarmChanged(const AlarmEvent &event, SaveError writeError) = 0;
    virtual void alarmProgramTrouble(const AlarmProgramTrouble &trouble) = 0;
};

struct AlarmSettings {
    static constexpr double kDefaultHysteresisDb = 2.0;

    std::vector<AlarmRule> rules;
    qint64 minimumMs = 0;                       // above the threshold this long before raised
    double hysteresisDb = kDefaultHysteresisDb; // cleared this far below the threshold
    QString program;                            // run on each alarm raised; none when empty
};

// The alarms of a monitor, which it tells of each reading kept: every live
// level goes to each rule (held MAX/MIN values, recalled readings, OVER and
// UNDER carry none); what happens goes into the alarms files and to the
// report, and each alarm raised runs the user's program once with the alarm
// as given, the start (ISO 8601), the rolling level and the threshold as its
// arguments.
class Alarms : public MonitorObserver {
public:
    Alarms(const QString &folder, AlarmSettings settings, AlarmReport &report);

    void readingKept(const KeptReading &reading) override;
    // Each pass of the monitor: minimum durations pass, windows run empty,
    // programs end.
    void tick(qint64 tickMs, const QDateTime &now) override;
    // The monitor stopped: raised alarms end, programs get a few seconds.
    void finish(const QDateTime &now, qint64 tickMs);

    const std::vector<AlarmWatch> &watches() const { return watches_; }

private:
    void happened(const std::optional<AlarmEvent> &event, qint64 tickMs);
    void tell(const std::vector<AlarmProgramTrouble> &troubles);

    AlarmReport &report_;
    std::vector<AlarmWatch> watches_;
    AlarmLog log_;
    std::unique_ptr<AlarmProgram> program_;
};

} // namespace lx742
