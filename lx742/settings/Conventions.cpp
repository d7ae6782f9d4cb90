/*
 * Builds the notation from a Qt locale, passing its long time format through the time zone filter.
 */
#include "Conventions.h"

namespace lx742 {

Conventions Conventions::fromLocale(const QLocale &locale) {
    Conventions c;
    c.locale = locale;
    c.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    c.longTimeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    return c;
}

QString withoutTimeZone(const QString &timeFormat) {
    QString out;
    bool quoted = false;
    for (const QChar ch : timeFormat) {
        if (ch == '\'')
            quoted = !quoted;
        // Quoted text is literal and keeps its t; "HH:mm:ss t" ends as "HH:mm:ss" once trimmed.
        if (!quoted && ch == 't')
            continue;
        out += ch;
    }
    return out.trimmed();
}

} // namespace lx742
