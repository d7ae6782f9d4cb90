#pragma once

#include <QDateTime>
#include <optional>
#include <vector>

namespace lx742 {

// The figures of one clock minute of live readings.
struct MinuteFigures {
    QDateTime start; // local time
    int levels = 0;  // live readings with a level
    // None for a minute without a level (only OVER, UNDER, held or recalled).
    std::optional<double> leq, lmax, lmin, l10, l90;
    // The share of the minute with levels, 0 to 1: each stands for the half
    // second between two frames of the meter.
    double coverage = 0;
    // "dBA", "dBC", "mixed" when the weighting changed within the minute,
    // empty without levels.
    const char *weighting = "";
};

// Gathers the live levels of each minute on the wall clock and gives its
// figures once the minute is over. A minute is the local minute of the
// readings' arrival; the two 02:30 of an autumn night are two minutes, and a
// minute is never split by midnight. Readings keep their order: a clock
// stepped back starts a minute of its own, even one already summed.
class MinuteSummary {
public:
    static constexpr qint64 kReadingMs = 500;

    // A frame that arrived: level is the live level in dB, none for frames
    // that show no live level. The minute before when this one starts
    // another.
    std::optional<MinuteFigures> add(const QDateTime &arrival, qint64 tickMs,
                                     std::optional<double> level, bool weightingC);
    // The open minute once its end has passed on the tick count by slackMs,
    // for when no frame comes to close it.
    std::optional<MinuteFigures> due(qint64 tickMs, qint64 slackMs);
    // The open minute, whatever its end.
    std::optional<MinuteFigures> finish();

private:
    std::optional<MinuteFigures> close();

    bool open_ = false;
    qint64 minute_ = 0;    // minutes since the epoch, UTC
    qint64 endTickMs_ = 0; // the minute's end on the tick count
    std::vector<float> levels_;
    bool weightingA_ = false, weightingC_ = false;
};

} // namespace lx742
