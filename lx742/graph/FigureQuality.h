#pragma once

#include <vector>

namespace lx742 {

// How far a noise figure can be trusted, as a value: the front ends put it
// into words. Ordered from best to worst; a figure takes the worst that applies.
enum class Exactness {
    Exact,         // follows from the readings as they are
    Approximate,   // a number, with the reasons it may be off
    Incomplete,    // the readings cover only part of what the figure stands for
    NotApplicable, // no number: the readings cannot give it
};

// Why a figure is not exact; several may hold at once.
enum class Caveat : unsigned {
    // The readings are the meter's displayed FAST or SLOW level sampled once
    // an interval, not an energy average over it.
    SampledDisplayedLevel = 1u << 0,
    // OSHA measures with SLOW; these readings were taken with FAST.
    FastResponse = 1u << 1,
    // Percentiles from readings far apart: few readings stand for each hour.
    LongInterval = 1u << 2,
    // The readings do not say their weighting (text and graph files): A is assumed.
    WeightingUnknown = 1u << 3,
    // Occupational figures need A-weighted readings; these are C-weighted.
    CWeighted = 1u << 4,
    // Without the time between readings there is no time to weigh them by.
    NoInterval = 1u << 5,
    // Clock hours of the day without any reading (see missingHours).
    MissingHours = 1u << 6,
    // A period without any reading.
    EmptyPeriod = 1u << 7,
};

struct FigureQuality {
    Exactness exactness = Exactness::Exact;
    unsigned caveats = 0;
    // Clock hours 0 to 23 that hold no reading, with MissingHours.
    std::vector<int> missingHours;

    bool has(Caveat c) const { return caveats & unsigned(c); }
    // Adds a reason; the figure becomes at least as inexact as it says.
    void add(Exactness e, Caveat c) {
        caveats |= unsigned(c);
        if (int(e) > int(exactness))
            exactness = e;
    }
};

} // namespace lx742
