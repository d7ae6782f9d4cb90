#pragma once

#include <QtGlobal>
#include <array>

namespace lx742 {

// How often the meter sends its display frames, measured from their arrival
// times. A recording can take a sample only when a frame comes, so this pace
// decides the interval it really gets. Gaps of a paused stream (a command, a
// lost link) are left out, and the middle of the recent gaps stands for the
// pace, so one late frame does not move it.
class FramePace {
public:
    // What the meter is built to send, until frames have been measured.
    static constexpr int kNominalPeriodMs = 500;

    void frameArrived(qint64 ms);
    // The middle of the recent gaps, to 10 ms.
    int periodMs() const;

private:
    static constexpr int kGaps = 9;
    static constexpr qint64 kLongestGapMs = 3000; // a paused stream, not the pace
    static constexpr qint64 kRoundMs = 10;
    std::array<qint64, kGaps> gaps_{};
    int gapCount_ = 0;
    int next_ = 0;
    qint64 last_ = -1;
};

} // namespace lx742
