/*
 * Maps a sampling rate to its list item by the first upper bound above it, and writes rates as
 * text for a locale.
 */
#include "SamplingRates.h"

#include <QLocale>

namespace lx742 {

std::optional<int> samplingRateItem(float rate) {
    for (int i = 0; i < kSamplingRateItems; ++i)
        if (rate < kSamplingRates[i].upTo)
            return i;
    return std::nullopt;
}

QStringList samplingRateTexts(const QLocale &locale) {
    QStringList texts;
    for (const SamplingRate &rate : kSamplingRates)
        texts << locale.toString(rate.seconds, 'f', 1);
    return texts;
}

QString rateText(float rate, const QLocale &locale) {
    // 0.2 comes back unchanged from one decimal and stays "0.2"; 0.25 does not, so it is written
    // in full.
    const QString text = locale.toString(double(rate), 'f', 1);
    bool ok = false;
    if (locale.toFloat(text, &ok) == rate && ok)
        return text;
    return locale.toString(double(rate), 'g', QLocale::FloatingPointShortest);
}

} // namespace lx742
