#pragma once

#include "AlarmLog.h"
#include "AlarmProgram.h"
#include "AlarmRule.h"
#include "AlarmWatch.h"
#include "display/DecodedFrame.h"

#include <memory>
#include <vector>

namespace lx742 {

// What the front end of the monitor hears of its alarms, to put in words.
class AlarmReport {
public:
    virtual ~AlarmReport() = default;
    // written: whether its line reached the alarms file.
    virtual void alarmChanged(const AlarmEvent &event, bool written) = 0;
    virtual void alarmProgramTrouble(const AlarmProgramTrouble &trouble) = 0;
};

struct AlarmSettings {
    static constexpr double kDefaultHysteresisDb = 2.0;

    std::vector<AlarmRule> rules;
    qint64 minimumMs = 0;                       // above the threshold this long before raised
    double hysteresisDb = kDefaultHysteresisDb; // cleared this far below the threshold
    QString program;                            // run on each alarm raised; none when empty
};

// The alarms of a monitor: every live reading goes to each rule; what
// happens goes into the alarms files and to the report, and each alarm
// raised runs the user's program once with the alarm as given, the start
// (ISO 8601), the rolling level and the threshold as its arguments.
class Alarms {
public:
    Alarms(const QString &folder, AlarmSettings settings, AlarmReport &report);

    // Held MAX/MIN values and recalled readings are no live levels and do
    // not count; OVER and UNDER count at the number the display shows.
    void addReading(const DecodedFrame &frame, const QDateTime &arrival, qint64 tickMs);
    // Call it often: minimum durations pass, windows run empty, programs end.
    void poll(const QDateTime &now, qint64 tickMs);
    // The monitor stops: raised alarms end, programs get a few seconds.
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
