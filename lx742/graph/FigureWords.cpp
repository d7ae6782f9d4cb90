/*
 * Puts the quality of noise figures, criteria, exposure bands, weightings and durations into
 * English text. For quality, qualityText takes the exactness word and appends the reasons from
 * caveatTexts, which asks caveatText for the flags that are set. The functions keep no state, and
 * several return an empty string where there is nothing to say.
 */
#include "FigureWords.h"

#include <QStringList>
#include <cmath>

namespace lx742 {

namespace {

QString number(double v, int decimals = 1) {
    return QString::number(v, 'f', decimals);
}

} // namespace

QString exactnessWord(Exactness e) {
    switch (e) {
    case Exactness::Exact:
        return "exact";
    case Exactness::Approximate:
        return "approximate";
    case Exactness::Incomplete:
        return "incomplete";
    case Exactness::NotApplicable:
        return "not applicable";
    }
    // Only a value outside the enumerators gets here. Without a default label, compilers can warn
    // when a new enumerator has no case.
    return {};
}

QString caveatText(Caveat c, const FigureQuality &q, double interval) {
    switch (c) {
    case Caveat::SampledDisplayedLevel:
        // arg() writes a double in general form, so 60.0 reads 60 and 0.5 reads 0.5, unlike
        // number() with its fixed decimals.
        return QString("the meter's displayed level sampled every %1 s, not integrated")
            .arg(interval);
    case Caveat::FastResponse:
        return "recorded with FAST, OSHA prescribes SLOW";
    case Caveat::LongInterval:
        return QString("percentiles from readings %1 s apart").arg(interval);
    case Caveat::WeightingUnknown:
        return "weighting unknown, A assumed";
    case Caveat::CWeighted:
        return "C-weighted readings give no number";
    case Caveat::NoInterval:
        return "the interval between readings is not known";
    case Caveat::MissingHours:
        return QString("no readings in the hours %1").arg(hourRanges(q.missingHours));
    case Caveat::EmptyPeriod:
        return "a period holds no readings";
    }
    return {};
}

QStringList caveatTexts(const FigureQuality &q, double interval) {
    QStringList reasons;
    // kCaveatOrder sets the order of the reasons; a caveat absent from it would not be mentioned,
    // even with its flag set.
    for (const Caveat c : kCaveatOrder)
        if (q.has(c))
            reasons << caveatText(c, q, interval);
    return reasons;
}

QString qualityText(const FigureQuality &q, double interval) {
    const QStringList reasons = caveatTexts(q, interval);
    const QString word = exactnessWord(q.exactness);
    return reasons.isEmpty() ? word : word + ": " + reasons.join("; ");
}

QString exposureBandText(ExposureBand b) {
    switch (b) {
    case ExposureBand::BelowActionValues:
        return "below the action values";
    case ExposureBand::LowerActionValue:
        // The levels are fixed text: they must agree with the limits by which the band was chosen.
        return "at or above the lower action value (80 dB(A))";
    case ExposureBand::UpperActionValue:
        return "at or above the upper action value (85 dB(A))";
    case ExposureBand::AboveLimitValue:
        return "above the limit value (87 dB(A))";
    }
    return {};
}

QString criterionText(const NoiseCriterion &c) {
    // The three-string arg() fills its places in one pass, so a %2 inside a label stays as it is.
    // The exchange rate keeps two decimals, so 3.01 is not shown as 3.0.
    QString text = QString("%1 (Lc %2 dB, q %3 dB")
                       .arg(c.label, number(c.criterionLevel), number(c.exchangeRate, 2));
    if (c.threshold)
        text += QString(", threshold %1 dB").arg(number(*c.threshold));
    return text + ")";
}

// Matched by exact name: a new built-in criterion without a branch here would be described as the
// user's own.
QString criterionPurpose(const NoiseCriterion &c) {
    if (c.name == "osha-pel")
        return "US Occupational Safety and Health Administration, permissible exposure "
               "limit (29 CFR 1910.95): 100 % is the most a shift may use";
    if (c.name == "osha-hc")
        return "US Occupational Safety and Health Administration, hearing conservation "
               "amendment: from 50 % a hearing conservation programme is due";
    if (c.name == "niosh")
        return "US National Institute for Occupational Safety and Health, recommended "
               "exposure limit";
    if (c.name == "acgih")
        return "American Conference of Governmental Industrial Hygienists, threshold "
               "limit value";
    if (c.name == "iso")
        return "ISO 9612 and EU Directive 2003/10/EC, equal energy: 100 % is an LEX,8h "
               "of 85 dB(A)";
    return "the user's own criterion";
}

// Needs ascending hours: 0, 1, 2, 5, 22, 23 give "0-2, 5, 22-23". A run does not wrap from 23 to
// 0, and an empty list gives an empty string.
QString hourRanges(const std::vector<int> &hours) {
    QStringList parts;
    for (size_t i = 0; i < hours.size();) {
        size_t j = i;
        while (j + 1 < hours.size() && hours[j + 1] == hours[j] + 1)
            ++j;
        parts << (j == i ? QString::number(hours[i])
                         : QString("%1-%2").arg(hours[i]).arg(hours[j]));
        i = j + 1;
    }
    return parts.join(", ");
}

QString weightingLetter(Weighting w) {
    switch (w) {
    case Weighting::A:
        return "A";
    case Weighting::C:
        return "C";
    case Weighting::Unknown:
    case Weighting::Mixed:
        break;
    }
    return {};
}

QString clockDuration(double seconds) {
    // Rounded before splitting, so 59.6 s carries over to 0:01:00. Hours are not wrapped at a day:
    // 90000 s gives 25:00:00.
    const qint64 s = qint64(std::llround(seconds));
    return QString("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QChar('0'))
        .arg(s % 60, 2, 10, QChar('0'));
}

} // namespace lx742
