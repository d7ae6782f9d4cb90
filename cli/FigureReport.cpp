/*
 * Writes the noise figures of one recording in two forms: lines for a person and a JSON object for
 * a program. Both take the start and weighting from the FigureSource and the worked-out values
 * from the NoiseFigures, so the two must belong to the same readings. Little is worked out here
 * beyond rounding, turning fractions into percent and looking up the exposure band. A missing
 * level is left out or shown as "-" in the lines and is null in the object. Most groups carry
 * their own quality, which says how exact they are.
 */
#include "FigureReport.h"

#include "graph/DateTimeValue.h"
#include "graph/FigureWords.h"

#include <QJsonArray>
#include <cmath>

namespace lx742::cli {

namespace {

// Fixed notation with a point, whatever the locale: 85.26 gives "85.3".
QString number(double v, int decimals = 1) {
    return QString::number(v, 'f', decimals);
}

// A dB figure, "-" where there is none.
QString dB(const std::optional<double> &v) {
    return v ? number(*v) + " dB" : QString("-");
}

// Date and time in the user's own formats, for the lines only; the object uses isoText, which does
// not change with the conventions.
QString clockText(double dateTime, const Conventions &c) {
    const QDateTime t = fromDateTimeValue(dateTime);
    return c.locale.toString(t.date(), c.shortDateFormat) + ' ' +
           c.locale.toString(t.time(), c.longTimeFormat);
}

// Without an offset: the meter's clock knows no time zone.
QString isoText(double dateTime) {
    return fromDateTimeValue(dateTime).toString("yyyy-MM-ddTHH:mm:ss");
}

struct CaveatName {
    Caveat caveat;
    const char *key;
};
// The order here is the order of the reasons in the object. A caveat without a row would be left
// out of them with no sign, so a new one needs its row.
const CaveatName kCaveats[] = {
    {Caveat::SampledDisplayedLevel, "sampled-displayed-level"},
    {Caveat::FastResponse, "fast-response"},
    {Caveat::LongInterval, "long-interval"},
    {Caveat::WeightingUnknown, "weighting-unknown"},
    {Caveat::CWeighted, "c-weighted"},
    {Caveat::NoInterval, "no-interval"},
    {Caveat::MissingHours, "missing-hours"},
    {Caveat::EmptyPeriod, "empty-period"},
};

// reasons is written even when empty, while missingHours appears only with its caveat, so a reader
// must expect that key to be absent.
QJsonObject qualityJson(const FigureQuality &q) {
    QJsonObject o{{"exactness", exactnessWord(q.exactness)}};
    QJsonArray reasons;
    for (const CaveatName &c : kCaveats)
        if (q.has(c.caveat))
            reasons.append(c.key);
    o["reasons"] = reasons;
    if (q.has(Caveat::MissingHours)) {
        QJsonArray hours;
        for (const int h : q.missingHours)
            hours.append(h);
        o["missingHours"] = hours;
    }
    return o;
}

// Rounds to a number, not a text: 85.26 with one decimal is scaled to 852.6, rounded to 853 and
// divided back to 85.3. An empty value becomes null, so it cannot be taken for 0 dB.
QJsonValue json(const std::optional<double> &v, int decimals = 1) {
    if (!v)
        return QJsonValue::Null;
    const double scale = std::pow(10.0, decimals);
    return std::round(*v * scale) / scale;
}

// The switch has no default, so a compiler can warn when a band is added without its word; the
// empty text after it is for values outside the enumeration.
const char *bandKey(ExposureBand b) {
    switch (b) {
    case ExposureBand::BelowActionValues:
        return "below-action-values";
    case ExposureBand::LowerActionValue:
        return "lower-action-value";
    case ExposureBand::UpperActionValue:
        return "upper-action-value";
    case ExposureBand::AboveLimitValue:
        return "above-limit-value";
    }
    return "";
}

// The recording: its readings, interval, weighting and coverage.
QStringList headLines(const FigureSource &source, const NoiseFigures &f, const Conventions &c) {
    const NoiseReadings &r = source.readings;
    const double dt = f.intervalSeconds;
    const QString w = weightingLetter(r.weighting);
    QStringList lines;
    QString head = QString("%1: %2 readings").arg(source.title).arg(f.readings);
    if (f.readings > 0)
        head += " from " + clockText(r.times.front(), c);
    // An interval of 0 or less counts as unknown; the coverage line below, whose gaps are measured
    // in intervals, is then left out.
    head += dt > 0 ? QString(", every %1 s").arg(dt) : QString(", interval unknown");
    head += w.isEmpty() ? QString(", weighting unknown") : QString(", weighting %1").arg(w);
    lines << head;
    if (dt > 0)
        lines << QString("Measured %1 of %2 (%3 %), %4 gaps longer than two intervals")
                     .arg(clockDuration(f.coverage.measuredSeconds),
                          clockDuration(f.coverage.spanSeconds),
                          number(100.0 * f.coverage.fraction()))
                     .arg(f.coverage.gaps);
    if (f.leftOut > 0)
        lines << QString("%1 readings out of the meter's range (OVER, UNDER) left out")
                     .arg(f.leftOut);
    return lines;
}

// A figure's line with how exact it is.
QString withQuality(const QString &text, const FigureQuality &q, double dt) {
    return text + "  [" + qualityText(q, dt) + "]";
}

// The levels, the daily exposure and the doses.
QStringList exposureLines(const QString &w, const NoiseFigures &f, const Conventions &c) {
    const double dt = f.intervalSeconds;
    QStringList lines;
    const LevelFigures &l = f.levels;
    // w is empty for an unknown weighting, which turns "LAeq,T" into plain "Leq,T".
    lines << withQuality(QString("L%1eq,T: %2").arg(w, dB(l.leq)), l.quality, dt);
    lines << QString("L%1E (SEL): %2").arg(w, dB(l.sel));
    // lmax alone decides for both lines, so the minimum never appears without the maximum.
    if (l.lmax) {
        lines << QString("L%1max: %2 at %3").arg(w, dB(l.lmax), clockText(l.lmaxTime, c));
        lines << QString("L%1min: %2 at %3").arg(w, dB(l.lmin), clockText(l.lminTime, c));
    }
    lines << "LCpeak: not available from this meter";

    const DailyExposure &e = f.exposure;
    QString lex = "LEX,8h: " + dB(e.lex8h);
    // exposureBand needs a level, so the band and the exposure time Te are added only when there
    // is one.
    if (e.lex8h)
        lex += QString(" (Te %1), %2")
                   .arg(clockDuration(e.exposureSeconds), exposureBandText(exposureBand(*e.lex8h)));
    lines << withQuality(lex, e.quality, dt);

    for (const CriterionDose &d : f.doses) {
        const auto percent = [](const std::optional<double> &v) {
            return v ? number(*v) + " %" : QString("-");
        };
        QString text = QString("%1: dose %2, TWA %3, Lavg %4, projected to 8 h %5")
                           .arg(criterionText(d.criterion), percent(d.dose), dB(d.twa), dB(d.lavg),
                                percent(d.dose8h));
        // The dose over the shift is added only when there is one; the other figures keep their
        // place with "-".
        if (d.doseShift)
            text += ", to the shift " + percent(d.doseShift);
        lines << withQuality(text, d.quality, dt);
    }
    return lines;
}

// The day, evening and night levels, the hours and the exceedance.
QStringList periodLines(const NoiseFigures &f, const Conventions &c) {
    const double dt = f.intervalSeconds;
    QStringList lines;
    const DayEveningNightLevels &den = f.dayEveningNight;
    // coverage is a fraction here, so 0.5 prints as "50.0 %".
    const auto period = [](const char *name, const PeriodLevel &p) {
        return QString("%1 %2 (%3 % covered)").arg(name, dB(p.level), number(100 * p.coverage));
    };
    // One quality stands for the whole group, Ldn included, so it is printed once and the Ldn line
    // below goes without.
    lines << withQuality(QString("%1, %2, %3, Lden %4")
                             .arg(period("Lday", den.day), period("Levening", den.evening),
                                  period("Lnight", den.night), dB(den.lden)),
                         den.quality, dt);
    lines << QString("%1, %2, Ldn %3")
                 .arg(period("Ldn day", den.ldnDay), period("Ldn night", den.ldnNight),
                      dB(den.ldn));

    // The heading carries the table's quality and is written even when no hour follows.
    lines << withQuality("Hourly: hour, Leq, Lmax, Lmin, L90, coverage", f.hours.quality, dt);
    // Tabs part the columns, and a missing level still fills its column with "-" so that the rest
    // do not shift. coveragePercent is already in percent, unlike the coverage of the periods.
    for (const HourRow &h : f.hours.rows)
        lines << QString("  %1\t%2\t%3\t%4\t%5\t%6 %")
                     .arg(clockText(h.start, c), h.leq ? number(*h.leq) : "-",
                          h.lmax ? number(*h.lmax) : "-", h.lmin ? number(*h.lmin) : "-",
                          h.l90 ? number(*h.l90) : "-", number(h.coveragePercent));

    if (f.exceedance) {
        const Exceedance &x = *f.exceedance;
        lines << withQuality(QString("Exceedance of %1 dB (merge gap %2 s): events %3, %4 above")
                                 .arg(number(x.threshold))
                                 .arg(x.mergeGapSeconds)
                                 .arg(x.events.size())
                                 .arg(clockDuration(x.secondsAbove)),
                             x.quality, dt);
        for (const ExceedanceEvent &ev : x.events)
            lines << QString("  %1\t%2\tmax %3 dB\tSEL %4 dB")
                         .arg(clockText(ev.start, c), clockDuration(ev.durationSeconds),
                              number(ev.max), number(ev.sel));
    }
    return lines;
}

// maxTime and minTime are null along with their levels, so that a stored time is not read as a
// moment when there was no level.
QJsonObject levelsJson(const LevelFigures &l) {
    return QJsonObject{
        {"leq", json(l.leq)},
        {"sel", json(l.sel)},
        {"max", json(l.lmax)},
        {"maxTime", l.lmax ? QJsonValue(isoText(l.lmaxTime)) : QJsonValue()},
        {"min", json(l.lmin)},
        {"minTime", l.lmin ? QJsonValue(isoText(l.lminTime)) : QJsonValue()},
        {"quality", qualityJson(l.quality)},
    };
}

QJsonObject exposureJson(const DailyExposure &e) {
    return QJsonObject{
        {"lex8h", json(e.lex8h)},
        {"exposureSeconds", e.exposureSeconds},
        {"band", e.lex8h ? QJsonValue(bandKey(exposureBand(*e.lex8h))) : QJsonValue()},
        {"quality", qualityJson(e.quality)},
    };
}

// The exchange rate keeps two decimals: with one, a rate of 3.01 would read as 3. The criterion
// level goes in unrounded.
QJsonArray dosesJson(const std::vector<CriterionDose> &criteria) {
    QJsonArray doses;
    for (const CriterionDose &d : criteria)
        doses.append(QJsonObject{
            {"criterion", d.criterion.name},
            {"criterionLevel", d.criterion.criterionLevel},
            {"exchangeRate", json(d.criterion.exchangeRate, 2)},
            {"threshold", json(d.criterion.threshold)},
            {"dose", json(d.dose)},
            {"twa", json(d.twa)},
            {"lavg", json(d.lavg)},
            {"dose8h", json(d.dose8h)},
            {"doseShift", json(d.doseShift)},
            {"quality", qualityJson(d.quality)},
        });
    return doses;
}

// Each period pairs its level with its coverage in percent, so that a level from a barely covered
// period can be told from one of a full period.
QJsonObject dayEveningNightJson(const DayEveningNightLevels &den) {
    const auto period = [](const PeriodLevel &p) {
        return QJsonObject{{"level", json(p.level)}, {"coverage", json(100 * p.coverage)}};
    };
    return QJsonObject{
        {"day", period(den.day)},       {"evening", period(den.evening)},
        {"night", period(den.night)},   {"lden", json(den.lden)},
        {"ldnDay", period(den.ldnDay)}, {"ldnNight", period(den.ldnNight)},
        {"ldn", json(den.ldn)},         {"quality", qualityJson(den.quality)},
    };
}

QJsonObject hoursJson(const HourlyTable &table) {
    QJsonArray hours;
    for (const HourRow &h : table.rows)
        hours.append(QJsonObject{
            {"start", isoText(h.start)},
            {"leq", json(h.leq)},
            {"max", json(h.lmax)},
            {"min", json(h.lmin)},
            {"l90", json(h.l90)},
            {"coverage", json(h.coveragePercent)},
        });
    return QJsonObject{{"rows", hours}, {"quality", qualityJson(table.quality)}};
}

QJsonObject exceedanceJson(const Exceedance &x) {
    QJsonArray events;
    for (const ExceedanceEvent &ev : x.events)
        events.append(QJsonObject{
            {"start", isoText(ev.start)},
            {"durationSeconds", ev.durationSeconds},
            {"max", json(ev.max)},
            {"sel", json(ev.sel)},
        });
    return QJsonObject{
        {"threshold", x.threshold},
        {"mergeGapSeconds", x.mergeGapSeconds},
        {"events", events},
        {"secondsAbove", x.secondsAbove},
        {"quality", qualityJson(x.quality)},
    };
}

} // namespace

// The blocks are joined in reading order: the recording, then levels, exposure and doses, then the
// periods, hours and exceedance. The weighting letter for the names of the levels comes from the
// source.
QStringList figureReportLines(const FigureSource &source, const NoiseFigures &f,
                              const Conventions &c) {
    return headLines(source, f, c) +
           exposureLines(weightingLetter(source.readings.weighting), f, c) + periodLines(f, c);
}

QJsonObject figureReportJson(const FigureSource &source, const NoiseFigures &f) {
    const NoiseReadings &r = source.readings;
    QJsonObject o;
    o["version"] = kFiguresJsonVersion;
    o["set"] = source.set;
    // front() must not be called on an empty list, so a recording without readings has a null
    // start.
    o["start"] = r.times.empty() ? QJsonValue() : QJsonValue(isoText(r.times.front()));
    o["readings"] = f.readings;
    o["leftOut"] = f.leftOut;
    o["intervalSeconds"] = f.intervalSeconds;
    // An empty letter means the weighting is unknown and becomes null instead of an empty text.
    o["weighting"] = weightingLetter(r.weighting).isEmpty()
                         ? QJsonValue()
                         : QJsonValue(weightingLetter(r.weighting));
    o["measuredSeconds"] = f.coverage.measuredSeconds;
    o["spanSeconds"] = f.coverage.spanSeconds;
    o["gaps"] = f.coverage.gaps;
    o["peakAvailable"] = kPeakLevelAvailable;
    o["levels"] = levelsJson(f.levels);
    o["exposure"] = exposureJson(f.exposure);
    o["criteria"] = dosesJson(f.doses);
    o["dayEveningNight"] = dayEveningNightJson(f.dayEveningNight);
    o["hours"] = hoursJson(f.hours);
    // Without an exceedance the key is absent, not null, so a reader has to test for it.
    if (f.exceedance)
        o["exceedance"] = exceedanceJson(*f.exceedance);
    return o;
}

} // namespace lx742::cli
