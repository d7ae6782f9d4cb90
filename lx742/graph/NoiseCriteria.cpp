/*
 * Holds the named dose criteria and works out a noise dose from readings. criterionDose settles
 * the quality first and gives no numbers where that rules them out. Otherwise it sums each level's
 * share of the allowed exposure over a LevelHistogram, scales the sum by the interval, and turns
 * the dose back into levels with levelForDose. The histogram can be passed in, so several criteria
 * can share one count.
 */
#include "NoiseCriteria.h"

#include <cmath>

namespace lx742 {

namespace {

constexpr double kLg2 = 0.30102999566398120;
constexpr double kEightHours = 8 * 3600.0;

// Matches by prefix, so it covers both osha-pel and osha-hc. The match is case-sensitive, which
// holds for results of criterionNamed because they carry the table's own spelling.
bool isOsha(const NoiseCriterion &c) {
    return c.name.startsWith(QLatin1String("osha"));
}

// The level whose dose over `seconds` is `dose` %.
double levelForDose(const NoiseCriterion &c, double dose, double seconds) {
    // Inverts the dose formula: with level 90 and exchange rate 5, a dose of 50 % over 8 hours
    // gives 5 / lg 2 * lg 0.5 + 90 = 85 dB.
    return c.exchangeRate / kLg2 * std::log10(dose / 100.0 * kEightHours / seconds) +
           c.criterionLevel;
}

} // namespace

const std::vector<NoiseCriterion> &namedCriteria() {
    static const std::vector<NoiseCriterion> criteria{
        {QStringLiteral("osha-pel"), QStringLiteral("OSHA PEL"), 90, 5, 90.0},
        {QStringLiteral("osha-hc"), QStringLiteral("OSHA HC"), 90, 5, 80.0},
        {QStringLiteral("niosh"), QStringLiteral("NIOSH"), 85, 3, std::nullopt},
        {QStringLiteral("acgih"), QStringLiteral("ACGIH"), 85, 3, std::nullopt},
        {QStringLiteral("iso"), QStringLiteral("ISO/EU"), 85, 10 * kLg2, std::nullopt},
    };
    return criteria;
}

std::optional<NoiseCriterion> criterionNamed(const QString &name) {
    for (const NoiseCriterion &c : namedCriteria())
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

NoiseCriterion ownCriterion(double criterionLevel, double exchangeRate,
                            std::optional<double> threshold) {
    return {QStringLiteral("own"), QStringLiteral("Own"), criterionLevel, exchangeRate, threshold};
}

// NotApplicable is more than a remark here: criterionDose and dailyExposure return without numbers
// when they see it.
FigureQuality occupationalQuality(const NoiseReadings &readings) {
    FigureQuality q;
    if (readings.displayedLevel)
        q.add(Exactness::Approximate, Caveat::SampledDisplayedLevel);
    if (readings.weighting == Weighting::Unknown)
        q.add(Exactness::Approximate, Caveat::WeightingUnknown);
    if (readings.weighting == Weighting::C)
        q.add(Exactness::NotApplicable, Caveat::CWeighted);
    if (readings.intervalSeconds <= 0)
        q.add(Exactness::NotApplicable, Caveat::NoInterval);
    return q;
}

CriterionDose criterionDose(const NoiseReadings &readings, const NoiseCriterion &criterion,
                            std::optional<double> shiftHours) {
    return criterionDose(readings, LevelHistogram(readings.levels), criterion, shiftHours);
}

CriterionDose criterionDose(const NoiseReadings &readings, const LevelHistogram &levels,
                            const NoiseCriterion &criterion, std::optional<double> shiftHours) {
    CriterionDose d;
    d.criterion = criterion;
    d.quality = occupationalQuality(readings);
    if (isOsha(criterion) && readings.timeWeighting == TimeWeighting::Fast)
        d.quality.add(Exactness::Approximate, Caveat::FastResponse);
    // Also guards the divisions below: the exchange rate divides in the exponent, and the reading
    // count is a factor of the measured time. The criterion and quality are already filled in, so
    // a result without numbers still says why.
    if (d.quality.exactness == Exactness::NotApplicable || readings.count() == 0 ||
        criterion.exchangeRate <= 0)
        return d;
    // The share of the allowed daily exposure one second at a level uses:
    // 2^((L - Lc) / q) / 8 h. A hundredth of a dB below the threshold still
    // counts: levels kept as floats carry that much rounding.
    const double sum = levels.sum([&](double level) {
        if (criterion.threshold && level < *criterion.threshold - 1e-4)
            return 0.0;
        // With level 90 and exchange rate 5, a second at 95 dB uses 2 / 28800 of the day's
        // allowance, so 4 hours at 95 dB make 100 %.
        return std::pow(2.0, (level - criterion.criterionLevel) / criterion.exchangeRate) /
               kEightHours;
    });
    const double dt = readings.intervalSeconds;
    const double measured = readings.count() * dt;
    const double dose = 100.0 * sum * dt;
    d.dose = dose;
    // Scales in proportion to time: a dose of 50 % measured over 4 hours becomes 100 % over 8.
    d.dose8h = dose * kEightHours / measured;
    if (shiftHours && *shiftHours > 0)
        d.doseShift = dose * *shiftHours * 3600.0 / measured;
    // Nothing at or above the threshold: no level gives a dose of 0.
    if (dose > 0) {
        // The two differ only in the time the dose is spread over: 50 % from 4 hours at 90 dB,
        // exchange rate 5, gives a twa of 85 and an lavg of 90.
        d.twa = levelForDose(criterion, dose, kEightHours);
        d.lavg = levelForDose(criterion, dose, measured);
    }
    return d;
}

} // namespace lx742
