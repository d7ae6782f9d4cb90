#pragma once

#include <QString>
#include <optional>

namespace lx742 {

// One alarm as the user writes it: a rolling equivalent level over a window
// against a threshold, e.g. LAeq,5min>65 (A-weighted readings, 5 minutes,
// above 65 dB). LCeq takes the C-weighted readings. The window is a whole
// number of s, min or h, from 1 s to 24 h; the threshold a number of dB
// with a decimal point.
struct AlarmRule {
    QString text; // as given, for the files and the lines that name it
    bool weightingC = false;
    qint64 windowMs = 0;
    double thresholdDb = 0;

    // The rule, or nothing with why saying what is wrong with it.
    static std::optional<AlarmRule> parse(const QString &text, QString *why = nullptr);
};

} // namespace lx742
