/*
 * Keeps the choices for the noise figures in one group of the store and turns them into the
 * options of the calculation. Reading starts from the defaults and replaces a value only when the
 * stored one passes its check, so a bad entry costs only itself; the period hours alone are taken
 * or dropped together. Reading and writing share their key names as plain literals, so a new field
 * has to be added to both and to the comparison.
 */
#include "NoiseFigureSettings.h"

#include <cmath>

namespace lx742 {

namespace {

const char kGroup[] = "NoiseFigures";

// Gives nothing for a missing key, a text that is no number, or a value outside the bounds, which
// themselves are allowed. NaN needs the finite check, since it passes both comparisons.
std::optional<double> readNumber(QSettings &store, const char *name, double lowest,
                                 double highest) {
    bool ok = false;
    const double v = store.value(name).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < lowest || v > highest)
        return std::nullopt;
    return v;
}

// An optional value is kept as its number, or "none".
void writeOptional(QSettings &store, const char *name, const std::optional<double> &v) {
    // The word is needed because a missing key means the default: a cleared Threshold that was
    // simply left out would come back as 85.
    store.setValue(name, v ? QVariant(*v) : QVariant(QStringLiteral("none")));
}

} // namespace

std::vector<NoiseCriterion> NoiseFigureSettings::chosenCriteria() const {
    std::vector<NoiseCriterion> chosen;
    // Walking the named list, not the stored names, fixes the order and yields a criterion once
    // even if its name is repeated.
    for (const NoiseCriterion &c : namedCriteria())
        if (criteria.contains(c.name))
            chosen.push_back(c);
    if (criteria.contains("own"))
        chosen.push_back(ownCriterion(ownLevel, ownRate, ownThreshold));
    return chosen;
}

NoiseFigureOptions NoiseFigureSettings::options() const {
    NoiseFigureOptions o;
    o.criteria = chosenCriteria();
    // At 0 the option is left as NoiseFigureOptions sets it.
    if (shiftHours > 0)
        o.shiftHours = shiftHours;
    o.threshold = threshold;
    o.mergeGapSeconds = mergeGapSeconds;
    o.periods = periods;
    return o;
}

NoiseFigureSettings NoiseFigureSettings::read(QSettings &store) {
    NoiseFigureSettings s;
    store.beginGroup(kGroup);
    // Without this test a missing key would read as an empty list and pass for a choice of no
    // criteria.
    if (store.contains("Criteria")) {
        QStringList known;
        const QStringList stored = store.value("Criteria").toStringList();
        for (const QString &name : stored)
            if ((name == "own" || criterionNamed(name)) && !known.contains(name))
                known << name;
        // A list that held only names unknown to this version keeps the default.
        if (!known.isEmpty() || stored.isEmpty() || stored == QStringList{QString()})
            s.criteria = known;
    }
    s.ownLevel = readNumber(store, "OwnLevel", 40, 140).value_or(s.ownLevel);
    s.ownRate = readNumber(store, "OwnRate", 1, 10).value_or(s.ownRate);
    if (store.value("OwnThreshold").toString() == "none")
        s.ownThreshold.reset();
    else if (const auto t = readNumber(store, "OwnThreshold", 20, 140))
        s.ownThreshold = t;
    s.shiftHours = readNumber(store, "ShiftHours", 0, 24).value_or(s.shiftHours);
    // Three cases: "none" clears the threshold, a number from 20 to 140 replaces it, and anything
    // else, such as 150, leaves the default of 85.
    if (store.value("Threshold").toString() == "none")
        s.threshold.reset();
    else if (const auto t = readNumber(store, "Threshold", 20, 140))
        s.threshold = t;
    s.mergeGapSeconds = readNumber(store, "MergeGap", 0, 86400).value_or(s.mergeGapSeconds);
    DayPeriodHours p;
    // Only whole hours count: 22 is taken, 22.5 gives the fallback. The range check comes first,
    // so the conversion to int cannot overflow.
    const auto hour = [&](const char *name, int fallback) {
        const auto v = readNumber(store, name, 0, 24);
        return v && *v == std::floor(*v) ? int(*v) : fallback;
    };
    p.dayStart = hour("DayStart", p.dayStart);
    p.eveningStart = hour("EveningStart", p.eveningStart);
    p.nightStart = hour("NightStart", p.nightStart);
    p.ldnNightStart = hour("LdnNightStart", p.ldnNightStart);
    // Hours that are each in range can still clash with one another, so the set is judged as a
    // whole.
    if (p.valid())
        s.periods = p;
    s.betweenCursors = store.value("BetweenCursors", false).toBool();
    store.endGroup();
    return s;
}

void NoiseFigureSettings::write(QSettings &store) const {
    store.beginGroup(kGroup);
    store.setValue("Criteria", criteria);
    store.setValue("OwnLevel", ownLevel);
    store.setValue("OwnRate", ownRate);
    writeOptional(store, "OwnThreshold", ownThreshold);
    store.setValue("ShiftHours", shiftHours);
    writeOptional(store, "Threshold", threshold);
    store.setValue("MergeGap", mergeGapSeconds);
    store.setValue("DayStart", periods.dayStart);
    store.setValue("EveningStart", periods.eveningStart);
    store.setValue("NightStart", periods.nightStart);
    store.setValue("LdnNightStart", periods.ldnNightStart);
    store.setValue("BetweenCursors", betweenCursors);
    // The caller goes on using this store, so the group must be closed or later keys would fall
    // inside it.
    store.endGroup();
}

bool operator==(const NoiseFigureSettings &a, const NoiseFigureSettings &b) {
    const DayPeriodHours &p = a.periods, &q = b.periods;
    return a.criteria == b.criteria && a.ownLevel == b.ownLevel && a.ownRate == b.ownRate &&
           a.ownThreshold == b.ownThreshold && a.shiftHours == b.shiftHours &&
           a.threshold == b.threshold && a.mergeGapSeconds == b.mergeGapSeconds &&
           p.dayStart == q.dayStart && p.eveningStart == q.eveningStart &&
           p.nightStart == q.nightStart && p.ldnNightStart == q.ldnNightStart &&
           a.betweenCursors == b.betweenCursors;
}

} // namespace lx742
