#pragma once

#include <QtGlobal>
#include <deque>
#include <optional>

namespace lx742 {

// The equivalent continuous level of the readings of the last window on
// the tick count: 10 lg of their mean power. Readings older than the window
// drop out as time moves on.
class RollingLeq {
public:
    explicit RollingLeq(qint64 windowMs) : windowMs_(windowMs) {}

    void add(qint64 tickMs, double levelDb);
    // Drops the readings that have left the window by tickMs.
    void expire(qint64 tickMs);
    // None while the window holds no reading.
    std::optional<double> level() const;
    size_t count() const { return readings_.size(); }

private:
    struct Reading {
        qint64 tickMs;
        double power;
    };
    qint64 windowMs_;
    std::deque<Reading> readings_;
    // The running sum, summed afresh now and then so that what subtraction
    // loses to rounding cannot pile up over a week.
    double powerSum_ = 0;
    size_t removedSinceSum_ = 0;
};

} // namespace lx742
