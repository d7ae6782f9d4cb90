/*
 * Collects the levels of one open minute and turns them into figures when it closes. A minute
 * closes when add meets a reading of another minute, when due sees its end pass on the tick count,
 * or when finish is called. All three go through close, which also empties the state so that the
 * next add can open a new minute.
 */
#include "MinuteSummary.h"

#include "graph/AcousticStatistics.h"

#include <algorithm>

namespace lx742 {

namespace {

constexpr qint64 kMinuteMs = 60000;

qint64 minuteOf(const QDateTime &time) {
    const qint64 ms = time.toMSecsSinceEpoch();
    // Rounds down rather than toward zero, so times before the epoch fall in the right minute: -1
    // ms gives -60000 / 60000 = -1, not 0.
    return ms >= 0 ? ms / kMinuteMs : (ms - kMinuteMs + 1) / kMinuteMs;
}

} // namespace

std::optional<MinuteFigures> MinuteSummary::add(const QDateTime &arrival, qint64 tickMs,
                                                std::optional<double> level, bool weightingC) {
    const qint64 minute = minuteOf(arrival);
    std::optional<MinuteFigures> before;
    if (open_ && minute != minute_)
        before = close();
    if (!open_) {
        open_ = true;
        minute_ = minute;
        // The wall clock only tells how much of the minute is left: a first frame 20 s into it at
        // tick 5000 ends it at tick 45000.
        endTickMs_ = tickMs + ((minute + 1) * kMinuteMs - arrival.toMSecsSinceEpoch());
    }
    if (level) {
        levels_.push_back(float(*level));
        (weightingC ? weightingC_ : weightingA_) = true;
    }
    return before;
}

std::optional<MinuteFigures> MinuteSummary::due(qint64 tickMs, qint64 slackMs) {
    if (!open_ || tickMs < endTickMs_ + slackMs)
        return std::nullopt;
    return close();
}

std::optional<MinuteFigures> MinuteSummary::finish() {
    return open_ ? close() : std::nullopt;
}

std::optional<MinuteFigures> MinuteSummary::close() {
    MinuteFigures f;
    f.start = QDateTime::fromMSecsSinceEpoch(minute_ * kMinuteMs).toLocalTime();
    f.levels = int(levels_.size());
    if (!levels_.empty()) {
        const auto [low, high] = std::minmax_element(levels_.begin(), levels_.end());
        f.lmin = *low;
        f.lmax = *high;
        f.leq = equivalentLevel(levels_);
        f.l10 = exceededLevel(levels_, 10);
        f.l90 = exceededLevel(levels_, 90);
        // A clock stepped back within the minute may bring more frames than it holds.
        f.coverage = std::min(1.0, double(levels_.size()) * kReadingMs / kMinuteMs);
        f.weighting = weightingA_ && weightingC_ ? "mixed" : weightingC_ ? "dBC" : "dBA";
    }
    open_ = false;
    levels_.clear();
    weightingA_ = weightingC_ = false;
    return f;
}

} // namespace lx742
