/*
 * Keeps a running sum of powers beside the queue of readings, so level needs no pass over the
 * window.
 */
#include "RollingLeq.h"

#include <cmath>

namespace lx742 {

void RollingLeq::add(qint64 tickMs, double levelDb) {
    expire(tickMs);
    const double power = std::pow(10.0, levelDb / 10.0);
    readings_.push_back({tickMs, power});
    powerSum_ += power;
}

void RollingLeq::expire(qint64 tickMs) {
    while (!readings_.empty() && readings_.front().tickMs <= tickMs - windowMs_) {
        powerSum_ -= readings_.front().power;
        readings_.pop_front();
        ++removedSinceSum_;
    }
    // Re-adding only after more removals than readings left keeps the average cost per reading
    // constant, and an emptied window resets the sum to exactly 0.
    if (removedSinceSum_ > readings_.size()) {
        powerSum_ = 0;
        for (const Reading &r : readings_)
            powerSum_ += r.power;
        removedSinceSum_ = 0;
    }
}

std::optional<double> RollingLeq::level() const {
    if (readings_.empty())
        return std::nullopt;
    return 10.0 * std::log10(powerSum_ / double(readings_.size()));
}

} // namespace lx742
