#pragma once

#include "DayEveningNight.h"
#include "ExceedanceEvents.h"
#include "FigureQuality.h"
#include "HourlyTable.h"
#include "NoiseCriteria.h"
#include "NoiseReadings.h"

#include <optional>
#include <vector>

namespace lx742 {

// LAeq,T, SEL (LAE), Lmax and Lmin with their times.
struct LevelFigures {
    std::optional<double> leq;
    std::optional<double> sel; // none without an interval
    std::optional<double> lmax, lmin;
    double lmaxTime = 0, lminTime = 0; // date-time values of the first reading at each
    FigureQuality quality;             // of Leq and SEL
    FigureQuality extremesQuality;     // of Lmax and Lmin: the highest and lowest reading
};

// The EU's exposure action and limit values for LEX,8h, dB(A).
constexpr double kLowerActionValue = 80;
constexpr double kUpperActionValue = 85;
constexpr double kExposureLimitValue = 87;
enum class ExposureBand { BelowActionValues, LowerActionValue, UpperActionValue, AboveLimitValue };
// From the lower action value up: at or above 80, at or above 85, above 87.
ExposureBand exposureBand(double lex8h);

// LEX,8h = LAeq,Te + 10 lg(Te / 8 h): Te is the measured time, or the shift
// the readings stand for when one is given.
struct DailyExposure {
    std::optional<double> lex8h;
    double exposureSeconds = 0; // Te
    FigureQuality quality;
};

struct NoiseFigureOptions {
    std::vector<NoiseCriterion> criteria;
    std::optional<double> shiftHours;
    std::optional<double> threshold; // exceedance is worked out only with one
    double mergeGapSeconds = 10;
    DayPeriodHours periods;
};

// Every figure of one recording.
struct NoiseFigures {
    int readings = 0;
    int leftOut = 0; // out of the meter's range (OVER, UNDER), not in any figure
    double intervalSeconds = 0;
    TimeCoverage coverage;
    LevelFigures levels;
    DailyExposure exposure;
    std::vector<CriterionDose> doses; // one per criterion asked for, in order
    DayEveningNightLevels dayEveningNight;
    HourlyTable hours;
    std::optional<Exceedance> exceedance;
};

// This meter gives no peak level (LCpeak); Lmax is no stand-in for it.
constexpr bool kPeakLevelAvailable = false;

LevelFigures levelFigures(const NoiseReadings &readings);
DailyExposure dailyExposure(const NoiseReadings &readings,
                            std::optional<double> shiftHours = std::nullopt);
DailyExposure dailyExposure(const NoiseReadings &readings, const LevelHistogram &levels,
                            std::optional<double> shiftHours);
NoiseFigures noiseFigures(const NoiseReadings &readings, const NoiseFigureOptions &options);

} // namespace lx742
