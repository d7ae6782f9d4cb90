/*
 * Works out the noise figures of a recording. noiseFigures takes one set of readings through the
 * level, exposure, dose, day-evening-night, hourly and exceedance calculations and gathers the
 * results. One LevelHistogram serves the daily exposure and all the criteria, while levelFigures
 * counts its own. Figures that cannot be given stay unset, with the reason in their quality.
 */
#include "NoiseFigures.h"

#include <cmath>

namespace lx742 {

namespace {
constexpr double kEightHours = 8 * 3600.0;
} // namespace

ExposureBand exposureBand(double lex8h) {
    // Compared as shown, to a tenth of a dB: 85.0 on the screen is at the
    // upper action value.
    const double shown = std::round(lex8h * 10.0) / 10.0;
    // Tested from the highest band down, so the first match decides. 87.04 is shown as 87.0, which
    // is not above 87, and falls to UpperActionValue; 84.96 is shown as 85.0 and lands there too.
    if (shown > kExposureLimitValue)
        return ExposureBand::AboveLimitValue;
    if (shown >= kUpperActionValue)
        return ExposureBand::UpperActionValue;
    if (shown >= kLowerActionValue)
        return ExposureBand::LowerActionValue;
    return ExposureBand::BelowActionValues;
}

LevelFigures levelFigures(const NoiseReadings &readings) {
    LevelFigures f;
    if (readings.displayedLevel)
        f.quality.add(Exactness::Approximate, Caveat::SampledDisplayedLevel);
    const int n = readings.count();
    if (n == 0) {
        // The averages and the extremes carry separate qualities, so an empty period has to be
        // marked on both.
        f.quality.add(Exactness::NotApplicable, Caveat::EmptyPeriod);
        f.extremesQuality.add(Exactness::NotApplicable, Caveat::EmptyPeriod);
        return f;
    }
    const double power = LevelHistogram(readings.levels).powerSum();
    int top = 0;
    int bottom = 0;
    for (int i = 0; i < n; ++i) {
        const float l = readings.levels[size_t(i)];
        // Keeps the index, not the level, because it also leads to the time. The strict
        // comparisons leave a tie with the earlier reading.
        if (l > readings.levels[size_t(top)])
            top = i;
        if (l < readings.levels[size_t(bottom)])
            bottom = i;
    }
    f.leq = 10.0 * std::log10(power / n);
    f.lmax = readings.levels[size_t(top)];
    f.lmaxTime = readings.times[size_t(top)];
    f.lmin = readings.levels[size_t(bottom)];
    f.lminTime = readings.times[size_t(bottom)];
    // Gathers the whole energy into one second: a steady 85 dB over 100 s gives 85 + 10 lg 100 =
    // 105 dB.
    if (readings.intervalSeconds > 0)
        f.sel = 10.0 * std::log10(power * readings.intervalSeconds);
    return f;
}

DailyExposure dailyExposure(const NoiseReadings &readings, std::optional<double> shiftHours) {
    return dailyExposure(readings, LevelHistogram(readings.levels), shiftHours);
}

DailyExposure dailyExposure(const NoiseReadings &readings, const LevelHistogram &levels,
                            std::optional<double> shiftHours) {
    DailyExposure e;
    e.quality = occupationalQuality(readings);
    const int n = readings.count();
    // Returns before the division by n and the logarithm of the exposure time, both of which need
    // values above zero.
    if (e.quality.exactness == Exactness::NotApplicable || n == 0)
        return e;
    const double power = levels.powerSum();
    const double leq = 10.0 * std::log10(power / n);
    e.exposureSeconds =
        shiftHours && *shiftHours > 0 ? *shiftHours * 3600.0 : n * readings.intervalSeconds;
    // 85 dB measured over 4 hours gives 85 + 10 lg 0.5, about 82 dB. With a shift of 8 hours
    // given, the same readings stand for all of it and the result is 85.
    e.lex8h = leq + 10.0 * std::log10(e.exposureSeconds / kEightHours);
    return e;
}

NoiseFigures noiseFigures(const NoiseReadings &readings, const NoiseFigureOptions &options) {
    NoiseFigures f;
    f.readings = readings.count();
    f.leftOut = readings.leftOut;
    f.intervalSeconds = readings.intervalSeconds;
    f.coverage = timeCoverage(readings);
    f.levels = levelFigures(readings);
    const LevelHistogram levels(readings.levels);
    f.exposure = dailyExposure(readings, levels, options.shiftHours);
    for (const NoiseCriterion &c : options.criteria)
        f.doses.push_back(criterionDose(readings, levels, c, options.shiftHours));
    f.dayEveningNight = dayEveningNight(readings, options.periods);
    f.hours = hourlyTable(readings);
    if (options.threshold)
        f.exceedance = exceedance(readings, *options.threshold, options.mergeGapSeconds);
    return f;
}

} // namespace lx742
