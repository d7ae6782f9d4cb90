#include "FramePace.h"

#include <algorithm>

namespace lx742 {

void FramePace::frameArrived(qint64 ms) {
    const qint64 gap = last_ < 0 ? -1 : ms - last_;
    last_ = ms;
    if (gap <= 0 || gap > kLongestGapMs)
        return;
    gaps_[size_t(next_)] = gap;
    next_ = (next_ + 1) % kGaps;
    gapCount_ = std::min(gapCount_ + 1, kGaps);
}

int FramePace::periodMs() const {
    if (gapCount_ == 0)
        return kNominalPeriodMs;
    std::array<qint64, kGaps> sorted = gaps_;
    const auto end = sorted.begin() + gapCount_;
    std::nth_element(sorted.begin(), sorted.begin() + gapCount_ / 2, end);
    // To 10 ms: the line and the event loop move each frame by a few, and a
    // pace of 499 ms would read as needlessly odd figures.
    const qint64 middle = sorted[size_t(gapCount_ / 2)];
    return int(std::max<qint64>(kRoundMs, (middle + kRoundMs / 2) / kRoundMs * kRoundMs));
}

} // namespace lx742
