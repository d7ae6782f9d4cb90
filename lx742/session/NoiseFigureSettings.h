#pragma once

#include "graph/NoiseFigures.h"

#include <QSettings>
#include <QStringList>
#include <optional>

namespace lx742 {

// What the Noise Figures window works the figures out with, kept between
// runs: the report uses the same.
struct NoiseFigureSettings {
    // The named criteria chosen (namedCriteria()'s names) and "own" for the
    // user's own, in the order namedCriteria() lists them, own last.
    QStringList criteria{"osha-pel", "niosh", "iso"};
    double ownLevel = 85;
    double ownRate = 3;
    std::optional<double> ownThreshold;
    // The shift the readings stand for; 0: the time measured.
    double shiftHours = 0;
    // Where the exceedance is counted from and the hourly picture's line; none: no exceedance.
    std::optional<double> threshold = 85.0;
    double mergeGapSeconds = 10;
    DayPeriodHours periods;
    // The figures of the readings between the two line cursors, not the whole graph.
    bool betweenCursors = false;

    // The criteria chosen, in order.
    std::vector<NoiseCriterion> chosenCriteria() const;
    NoiseFigureOptions options() const;

    // Reading takes each value that is sound and the default for the rest.
    static NoiseFigureSettings read(QSettings &store);
    void write(QSettings &store) const;

    friend bool operator==(const NoiseFigureSettings &a, const NoiseFigureSettings &b);
};

} // namespace lx742
