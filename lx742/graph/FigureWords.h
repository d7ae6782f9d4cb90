#pragma once

// The words every front end puts the noise figures' exactness, exposure band
// and criteria into, so that the command line, the windows and the report
// say the same.

#include "FigureQuality.h"
#include "Weighting.h"
#include "NoiseCriteria.h"
#include "NoiseFigures.h"

#include <QString>
#include <array>
#include <vector>

namespace lx742 {

// The reasons in the order they are listed.
constexpr std::array<Caveat, 8> kCaveatOrder{
    Caveat::SampledDisplayedLevel, Caveat::FastResponse, Caveat::LongInterval,
    Caveat::WeightingUnknown,      Caveat::CWeighted,    Caveat::NoInterval,
    Caveat::MissingHours,          Caveat::EmptyPeriod,
};

// "exact", "approximate", "incomplete", "not applicable".
QString exactnessWord(Exactness e);
// One reason in words; interval is the seconds between readings.
QString caveatText(Caveat c, const FigureQuality &q, double interval);
// The reasons that hold, in order.
QStringList caveatTexts(const FigureQuality &q, double interval);
// "exact", or "approximate: reason; reason".
QString qualityText(const FigureQuality &q, double interval);

// "below the action values", "at or above the upper action value (85 dB(A))", ...
QString exposureBandText(ExposureBand b);

// "NIOSH (Lc 85.0 dB, q 3.00 dB)", with ", threshold 80.0 dB" where there is one.
QString criterionText(const NoiseCriterion &c);
// What a criterion stands for, in a few words, for readers of a report.
QString criterionPurpose(const NoiseCriterion &c);

// "A", "C", or nothing where no one letter names the weighting (unknown, or
// switched during the recording).
QString weightingLetter(Weighting w);

// Clock hours as ranges: 0-9, 23.
QString hourRanges(const std::vector<int> &hours);
// A length of time as hours, minutes and seconds: 4:00:00.
QString clockDuration(double seconds);

} // namespace lx742
