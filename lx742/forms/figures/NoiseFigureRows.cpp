/*
 * Turns worked-out noise figures and their settings into the strings shown in tables. Numbers are
 * formatted through the locale in Conventions, and a value that is absent becomes "-". Figure and
 * dose rows also carry a word for their exactness and the reasons behind it, which ReasonNumbers
 * can replace with short numbers and list once. Each function that names columns has a partner
 * that fills the cells, and the two must keep the same order.
 */
#include "forms/figures/NoiseFigureRows.h"

#include "graph/AcousticStatistics.h"
#include "graph/FigureWords.h"
#include "graph/GraphText.h"
#include "settings/Conventions.h"

namespace lx742 {

namespace {

QString number(double v, const Conventions &c, int decimals = 1) {
    return c.locale.toString(v, 'f', decimals);
}

// An absent level gives "-", which keeps it distinct from a real level of zero, shown with one
// decimal and its unit.
QString dB(const std::optional<double> &v, const Conventions &c) {
    return v ? number(*v, c) + " dB" : QString("-");
}

QString percent(const std::optional<double> &v, const Conventions &c) {
    return v ? number(*v, c) + " %" : QString("-");
}

// Six significant digits without trailing zeros, so 60 gives "60 s" and an eighth of a second
// keeps all its decimals.
QString seconds(double s, const Conventions &c) {
    return c.locale.toString(s, 'g', 6) + " s";
}

QString hourText(int hour) {
    return QString("%1").arg(hour, 2, 10, QChar('0'));
}

} // namespace

QString periodName(DayPeriod period) {
    switch (period) {
    case DayPeriod::Day:
        return "Day";
    case DayPeriod::Evening:
        return "Evening";
    case DayPeriod::Night:
        return "Night";
    }
    return {};
}

// A reason keeps the number of its first appearance, since the list only grows. On a fresh object,
// reasons A and B give "approximate [1, 2]"; a later call with B and C gives "[2, 3]". Without
// reasons the word comes back unchanged.
QString ReasonNumbers::mark(const QString &word, const QStringList &reasons) {
    QStringList numbers;
    for (const QString &reason : reasons) {
        if (!reasons_.contains(reason))
            reasons_ << reason;
        numbers << QString::number(reasons_.indexOf(reason) + 1);
    }
    return numbers.isEmpty() ? word : QString("%1 [%2]").arg(word, numbers.join(", "));
}

// Call it after the last mark(), or reasons met later will be missing from the list.
QStringList ReasonNumbers::notes() const {
    QStringList notes;
    // The reason is filled in last, so a percent sign followed by a digit inside it is not taken
    // for a place marker.
    for (int i = 0; i < reasons_.size(); ++i)
        notes << QString("[%1] %2").arg(i + 1).arg(reasons_[i]);
    return notes;
}

QString readingsText(const GraphNoiseFigures &g, const Conventions &c) {
    const NoiseFigures &f = g.figures;
    // Returning here also protects times.front() below, which must not be called on an empty list;
    // a count above zero is taken to mean that times has an entry.
    if (f.readings == 0)
        return f.leftOut > 0 ? QString("No readings (%1 out of the meter's range)").arg(f.leftOut)
                             : QString("No readings");
    QString text = QString("%1 readings from %2")
                       .arg(f.readings)
                       .arg(timeStampText(g.readings.times.front(), c));
    text += f.intervalSeconds > 0 ? QString(", every %1").arg(seconds(f.intervalSeconds, c))
                                  : QString(", interval unknown");
    const QString w = weightingLetter(g.readings.weighting);
    text += w.isEmpty() ? QString(", weighting unknown") : ", weighting " + w;
    // Coverage is told only when the interval is known. The fraction is scaled for display: 0.95
    // reads "95.0 %".
    if (f.intervalSeconds > 0)
        text += QString("; measured %1 of %2 (%3 %)")
                    .arg(clockDuration(f.coverage.measuredSeconds),
                         clockDuration(f.coverage.spanSeconds),
                         number(100.0 * f.coverage.fraction(), c));
    if (f.leftOut > 0)
        text += QString("; %1 out of the meter's range (OVER, UNDER) left out").arg(f.leftOut);
    return text;
}

QList<NoiseFigureRow> noiseFigureRows(const GraphNoiseFigures &g, const Conventions &c,
                                      bool withDoses) {
    const NoiseFigures &f = g.figures;
    const double dt = f.intervalSeconds;
    const QString w = weightingLetter(g.readings.weighting);
    QList<NoiseFigureRow> rows;
    // Every row goes through here, so its trust wording, short word and reasons all come from the
    // one quality passed in.
    const auto add = [&](const QString &figure, const QString &value, const FigureQuality &q) {
        rows << NoiseFigureRow{figure, value, qualityText(q, dt), exactnessWord(q.exactness),
                               caveatTexts(q, dt)};
    };

    const LevelFigures &l = f.levels;
    add(QString("L%1eq,T").arg(w), dB(l.leq, c), l.quality);
    add(QString("L%1E (SEL)").arg(w), dB(l.sel, c), l.quality);
    // The time is added only when there is a level, so a missing extreme shows a bare "-" and no
    // meaningless time.
    const auto extreme = [&](const std::optional<double> &v, double time) {
        return v ? dB(v, c) + " at " + timeStampText(time, c) : QString("-");
    };
    add(QString("L%1max").arg(w), extreme(l.lmax, l.lmaxTime), l.extremesQuality);
    add(QString("L%1min").arg(w), extreme(l.lmin, l.lminTime), l.extremesQuality);
    // The peak row is kept with a quality of its own, so that it reads as not applicable instead
    // of borrowing the quality of the other levels.
    FigureQuality noPeak;
    noPeak.exactness = Exactness::NotApplicable;
    add("LCpeak", "not available from this meter", noPeak);

    const DailyExposure &e = f.exposure;
    // The exposure time joins the caption only when LEX,8h exists; the action value row below
    // depends on the same value, and dereferences it only then.
    const QString te = e.lex8h ? QString(" (Te %1)").arg(clockDuration(e.exposureSeconds)) : "";
    add("LEX,8h" + te, dB(e.lex8h, c), e.quality);
    add("EU action values", e.lex8h ? exposureBandText(exposureBand(*e.lex8h)) : QString("-"),
        e.quality);

    // The conditional yields a temporary vector, a copy of the doses or an empty one, which the
    // range-based for keeps alive until the loop ends.
    for (const CriterionDose &d : withDoses ? f.doses : std::vector<CriterionDose>()) {
        const QString name = d.criterion.label;
        const FigureQuality &q = d.quality;
        add("Dose, " + name, percent(d.dose, c), q);
        add("TWA, " + name, dB(d.twa, c), q);
        add("Lavg, " + name, dB(d.lavg, c), q);
        add("Dose projected to 8 h, " + name, percent(d.dose8h, c), q);
        // Without a shift this row is left out altogether, whereas doseRows keeps the cell so that
        // its columns stay aligned.
        if (g.settings.shiftHours > 0)
            add(QString("Dose projected to the %1 h shift, %2")
                    .arg(c.locale.toString(g.settings.shiftHours), name),
                percent(d.doseShift, c), q);
    }

    const DayEveningNightLevels &den = f.dayEveningNight;
    const FigureQuality &q = den.quality;
    // Coverage is printed even when the level is absent, so a period without readings can read "-
    // (0.0 % covered)".
    const auto period = [&](const QString &name, const PeriodLevel &p) {
        add(name, dB(p.level, c) + QString(" (%1 % covered)").arg(number(100.0 * p.coverage, c)),
            q);
    };
    // Each period ends where the next begins, and night runs past midnight to the start of the
    // day. Starts of 7, 19 and 23 give "Lday (07-19)", "Levening (19-23)" and "Lnight (23-07)".
    // Ldn splits the day in two with a night start of its own.
    const DayPeriodHours &h = g.settings.periods;
    period(QString("Lday (%1-%2)").arg(hourText(h.dayStart), hourText(h.eveningStart)), den.day);
    period(QString("Levening (%1-%2)").arg(hourText(h.eveningStart), hourText(h.nightStart)),
           den.evening);
    period(QString("Lnight (%1-%2)").arg(hourText(h.nightStart), hourText(h.dayStart)), den.night);
    add("Lden", dB(den.lden, c), q);
    period(QString("Ldn day (%1-%2)").arg(hourText(h.dayStart), hourText(h.ldnNightStart)),
           den.ldnDay);
    period(QString("Ldn night (%1-%2)").arg(hourText(h.ldnNightStart), hourText(h.dayStart)),
           den.ldnNight);
    add("Ldn", dB(den.ldn, c), q);

    // These two rows exist only when an exceedance was worked out, so the number of rows varies
    // and callers should not rely on fixed positions.
    if (f.exceedance) {
        const Exceedance &x = *f.exceedance;
        add(QString("Events at or above %1").arg(dB(x.threshold, c)),
            QString::number(x.events.size()), x.quality);
        add(QString("Time at or above %1").arg(dB(x.threshold, c)), clockDuration(x.secondsAbove),
            x.quality);
    }
    return rows;
}

QStringList doseColumns() {
    return {
        "Criterion", "Dose", "TWA", "Lavg", "Dose projected to 8 h", "Dose projected to the shift"};
}

// The six cells follow the order of doseColumns(); change both together.
QList<DoseRow> doseRows(const GraphNoiseFigures &g, const Conventions &c) {
    QList<DoseRow> rows;
    const double dt = g.figures.intervalSeconds;
    for (const CriterionDose &d : g.figures.doses)
        rows << DoseRow{{d.criterion.label, percent(d.dose, c), dB(d.twa, c), dB(d.lavg, c),
                         percent(d.dose8h, c), percent(d.doseShift, c)},
                        exactnessWord(d.quality.exactness),
                        caveatTexts(d.quality, dt)};
    return rows;
}

// In the periods text a marker used several times is filled everywhere by its one argument. Starts
// of 7, 19 and 23 with an Ldn night from 22 give "day 07-19, evening 19-23, night 23-07 (Lden);
// day 07-22, night 22-07 (Ldn)".
QList<QPair<QString, QString>> settingsRows(const NoiseFigureSettings &s, const Conventions &c) {
    const DayPeriodHours &p = s.periods;
    return {
        {"Range", s.betweenCursors ? "between cursors A and B" : "the whole graph"},
        {"Shift",
         s.shiftHours > 0 ? c.locale.toString(s.shiftHours) + " h" : QString("as measured")},
        {"Threshold", s.threshold ? dB(s.threshold, c) : QString("none")},
        {"Merge gap", seconds(s.mergeGapSeconds, c)},
        {"Periods", QString("day %1-%2, evening %2-%3, night %3-%1 (Lden); day %1-%4, night "
                            "%4-%1 (Ldn)")
                        .arg(hourText(p.dayStart), hourText(p.eveningStart), hourText(p.nightStart),
                             hourText(p.ldnNightStart))},
    };
}

QList<QPair<QString, QString>> criteriaRows(const NoiseFigureSettings &s) {
    QList<QPair<QString, QString>> rows;
    for (const NoiseCriterion &criterion : s.chosenCriteria())
        rows << qMakePair(criterionText(criterion), criterionPurpose(criterion));
    return rows;
}

QStringList hourColumns() {
    return {"Hour", "Period", "Leq", "Lmax", "Lmin", "L90", "Coverage"};
}

// Levels carry no unit here, unlike those in the figure rows. An hour is named after the period in
// which it starts, using the settings stored with the figures. Its coverage is already a
// percentage, so it is not multiplied by 100 as the periods' coverage is.
QList<QStringList> hourRows(const GraphNoiseFigures &g, const Conventions &c) {
    QList<QStringList> rows;
    const auto level = [&](const std::optional<double> &v) {
        return v ? number(*v, c) : QString("-");
    };
    for (const HourRow &h : g.figures.hours.rows)
        rows << QStringList{timeStampText(h.start, c),
                            periodName(dayPeriodOf(hourOfDay(h.start), g.settings.periods)),
                            level(h.leq),
                            level(h.lmax),
                            level(h.lmin),
                            level(h.l90),
                            number(h.coveragePercent, c) + " %"};
    return rows;
}

QStringList eventColumns() {
    return {"Start", "Duration", "Maximum", "SEL"};
}

// An empty list can mean that no exceedance was worked out or that no event was found; the caller
// has to look at figures.exceedance to tell them apart.
QList<QStringList> eventRows(const GraphNoiseFigures &g, const Conventions &c) {
    QList<QStringList> rows;
    if (!g.figures.exceedance)
        return rows;
    for (const ExceedanceEvent &e : g.figures.exceedance->events)
        rows << QStringList{timeStampText(e.start, c), clockDuration(e.durationSeconds),
                            number(e.max, c) + " dB", number(e.sel, c) + " dB"};
    return rows;
}

} // namespace lx742
