#pragma once

#include "AlarmRule.h"
#include "RollingLeq.h"

#include <QDateTime>
#include <optional>

namespace lx742 {

// What became of an alarm.
struct AlarmEvent {
    enum Kind {
        Raised,  // above the threshold for the minimum duration
        Cleared, // fell the hysteresis below the threshold
        Unheard, // a whole window without a reading: the level is not known
        Stopped, // the monitor stopped while it was raised
    };
    Kind kind = Raised;
    QString rule;    // as the user wrote it
    double thresholdDb = 0;
    QDateTime start; // when the level first went above the threshold
    QDateTime at;    // when this happened; the end for all but Raised
    qint64 durationMs = 0; // from start to at, on the tick count
    double levelDb = 0;    // the rolling level then (Unheard, Stopped: the last known)
    double maximumDb = 0;  // the highest rolling level since start
};

// One alarm rule over the live readings: raised once the rolling level has
// stayed above the threshold for the minimum duration, held until it falls
// the hysteresis below it. Durations are on the tick count, so a step of the
// wall clock does not change them.
class AlarmWatch {
public:
    AlarmWatch(AlarmRule rule, qint64 minimumMs, double hysteresisDb);

    // A live reading; readings of the other weighting do not count.
    std::optional<AlarmEvent> addReading(double levelDb, bool weightingC, const QDateTime &arrival,
                                         qint64 tickMs);
    // Time moves on without readings: the minimum duration may pass, the
    // window may run empty.
    std::optional<AlarmEvent> poll(const QDateTime &now, qint64 tickMs);
    // The monitor stops: a raised alarm ends here.
    std::optional<AlarmEvent> finish(const QDateTime &now, qint64 tickMs);

    const AlarmRule &rule() const { return rule_; }
    std::optional<double> level() const { return leq_.level(); }
    bool raised() const { return state_ == State::Raised; }
    // When the raised alarm's level went above the threshold.
    QDateTime raisedSince() const { return raised() ? onset_ : QDateTime(); }

private:
    enum class State { Quiet, Pending, Raised };
    std::optional<AlarmEvent> update(const QDateTime &now, qint64 tickMs);
    AlarmEvent event(AlarmEvent::Kind kind, const QDateTime &at, qint64 tickMs) const;

    AlarmRule rule_;
    qint64 minimumMs_;
    double hysteresisDb_;
    RollingLeq leq_;
    State state_ = State::Quiet;
    QDateTime onset_;
    qint64 onsetTickMs_ = 0;
    double lastLevelDb_ = 0;
    double maximumDb_ = 0;
};

} // namespace lx742
