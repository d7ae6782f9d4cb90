#pragma once

#include "FigureQuality.h"
#include "LevelHistogram.h"
#include "NoiseReadings.h"

#include <QString>
#include <optional>
#include <vector>

namespace lx742 {

// A rule for a daily noise dose: the criterion level Lc that is allowed for
// 8 hours, the exchange rate q (the level step that halves the allowed time)
// and the threshold below which readings do not count.
struct NoiseCriterion {
    QString name;  // the named ones: "osha-pel", "osha-hc", "niosh", "acgih", "iso"; "own"
    QString label; // as people write it: "OSHA PEL", "ISO/EU", ...
    double criterionLevel = 85;
    double exchangeRate = 3;
    std::optional<double> threshold;
};

// OSHA PEL (90, 5, 90), OSHA hearing conservation (90, 5, 80), NIOSH (85, 3),
// ACGIH (85, 3) and ISO/EU (85, equal energy: q = 10 lg 2, so that the dose
// agrees with LEX,8h).
const std::vector<NoiseCriterion> &namedCriteria();
std::optional<NoiseCriterion> criterionNamed(const QString &name);
// The user's own criterion, named "own".
NoiseCriterion ownCriterion(double criterionLevel, double exchangeRate,
                            std::optional<double> threshold);

// The dose of one criterion over the readings, in % of the allowed daily
// exposure: D = 100 * sum(dt / T(L)), T(L) = 8 h / 2^((L - Lc) / q), over the
// readings at or above the threshold.
struct CriterionDose {
    NoiseCriterion criterion;
    std::optional<double> dose;
    // The level that gives this dose in 8 hours: q / lg 2 * lg(D / 100) + Lc.
    std::optional<double> twa;
    // The same over the measured time.
    std::optional<double> lavg;
    // The dose if the rest of 8 hours, or of the shift, were like the readings.
    std::optional<double> dose8h;
    std::optional<double> doseShift;
    FigureQuality quality;
};

// shiftHours: the shift the readings stand for, if given.
CriterionDose criterionDose(const NoiseReadings &readings, const NoiseCriterion &criterion,
                            std::optional<double> shiftHours = std::nullopt);
// The same with the readings' levels counted once for several criteria.
CriterionDose criterionDose(const NoiseReadings &readings, const LevelHistogram &levels,
                            const NoiseCriterion &criterion, std::optional<double> shiftHours);

// The quality every A-weighted occupational figure shares: no number from
// C-weighted readings or without an interval.
FigureQuality occupationalQuality(const NoiseReadings &readings);

} // namespace lx742
