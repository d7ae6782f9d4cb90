/*
 * Runs one rule as a state machine over the rolling level: Quiet, Pending while the level is above
 * the threshold but not yet for long enough, and Raised. Readings and polls both end in update(),
 * which expires the window first, then moves the state and returns at most one event. Onset,
 * maximum and last level are kept between calls, and event() copies them into what is reported.
 */
#include "AlarmWatch.h"

#include <algorithm>

namespace lx742 {

AlarmWatch::AlarmWatch(AlarmRule rule, qint64 minimumMs, double hysteresisDb)
    : rule_(std::move(rule)), minimumMs_(minimumMs), hysteresisDb_(hysteresisDb),
      leq_(rule_.windowMs) {}

std::optional<AlarmEvent> AlarmWatch::addReading(double levelDb, bool weightingC,
                                                 const QDateTime &arrival, qint64 tickMs) {
    if (weightingC == rule_.weightingC)
        leq_.add(tickMs, levelDb);
    return update(arrival, tickMs);
}

std::optional<AlarmEvent> AlarmWatch::poll(const QDateTime &now, qint64 tickMs) {
    return update(now, tickMs);
}

std::optional<AlarmEvent> AlarmWatch::finish(const QDateTime &now, qint64 tickMs) {
    const bool wasRaised = raised();
    state_ = State::Quiet;
    if (!wasRaised)
        return std::nullopt;
    return event(AlarmEvent::Stopped, now, tickMs);
}

std::optional<AlarmEvent> AlarmWatch::update(const QDateTime &now, qint64 tickMs) {
    leq_.expire(tickMs);
    const std::optional<double> level = leq_.level();
    // The window ran empty. A pending alarm is dropped without an event, since only a raised one
    // was ever reported.
    if (!level) {
        const bool wasRaised = raised();
        state_ = State::Quiet;
        if (wasRaised)
            return event(AlarmEvent::Unheard, now, tickMs);
        return std::nullopt;
    }
    lastLevelDb_ = *level;
    switch (state_) {
    case State::Quiet:
        if (*level <= rule_.thresholdDb)
            return std::nullopt;
        state_ = State::Pending;
        onset_ = now;
        onsetTickMs_ = tickMs;
        maximumDb_ = *level;
        // Falls through so that a minimum of 0 raises on the very call that crosses the threshold.
        [[fallthrough]];
    case State::Pending:
        if (*level <= rule_.thresholdDb) {
            state_ = State::Quiet;
            return std::nullopt;
        }
        maximumDb_ = std::max(maximumDb_, *level);
        if (tickMs - onsetTickMs_ < minimumMs_)
            return std::nullopt;
        state_ = State::Raised;
        return event(AlarmEvent::Raised, now, tickMs);
    case State::Raised:
        maximumDb_ = std::max(maximumDb_, *level);
        // With a threshold of 65 and a hysteresis of 2, a level of 64 holds the alarm and 63
        // clears it.
        if (*level > rule_.thresholdDb - hysteresisDb_)
            return std::nullopt;
        state_ = State::Quiet;
        return event(AlarmEvent::Cleared, now, tickMs);
    }
    return std::nullopt;
}

AlarmEvent AlarmWatch::event(AlarmEvent::Kind kind, const QDateTime &at, qint64 tickMs) const {
    AlarmEvent e;
    e.kind = kind;
    e.rule = rule_.text;
    e.thresholdDb = rule_.thresholdDb;
    e.start = onset_;
    e.at = at;
    e.durationMs = tickMs - onsetTickMs_;
    e.levelDb = lastLevelDb_;
    e.maximumDb = maximumDb_;
    return e;
}

} // namespace lx742
