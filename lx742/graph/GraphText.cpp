/*
 * Formats levels and date-time values as text. Every level goes through levelText and every time
 * through the locale and formats in Conventions, so the cursor, mouse and marker texts differ only
 * in order and separators.
 */
#include "GraphText.h"

#include "DateTimeValue.h"

namespace lx742 {

QString levelText(double value, const QLocale &locale) {
    // Works on a copy, so the caller's locale keeps its own number options. OR-ing the flag in
    // leaves the options already set in force and drops just the grouping: 1234.56 becomes 1234.6
    // with no separator after the 1.
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', 1);
}

QString timeStampText(double dateTime, const Conventions &conventions) {
    const QDateTime t = fromDateTimeValue(dateTime);
    return conventions.locale.toString(t.date(), conventions.shortDateFormat) + ' ' +
           conventions.locale.toString(t.time(), conventions.longTimeFormat);
}

QString timeOfDayText(double dateTime, const Conventions &conventions) {
    return conventions.locale.toString(fromDateTimeValue(dateTime).time(),
                                       conventions.longTimeFormat);
}

QString cursorLineText(double x, float y, const Conventions &conventions) {
    return "|t" + timeOfDayText(x, conventions) + '\n' + levelText(y, conventions.locale) + "dB";
}

QString mouseReadoutText(double x, double y, const Conventions &conventions) {
    return levelText(y, conventions.locale) + "dB@" + timeOfDayText(x, conventions);
}

QString pointMarkerText(double x, float y, const Conventions &conventions) {
    return timeOfDayText(x, conventions) + '\r' + levelText(y, conventions.locale) + " dB";
}

} // namespace lx742
