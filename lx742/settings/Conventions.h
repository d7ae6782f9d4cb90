#pragma once

#include <QLocale>
#include <QString>

namespace lx742 {

// The system's number and date-time notation that texts and files follow:
// the decimal separator comes from the locale, dates and times from the two
// format strings (Qt format letters). The program reads them and never
// changes them.
struct Conventions {
    QLocale locale = QLocale::c();
    QString shortDateFormat = "yyyy-MM-dd";
    QString longTimeFormat = "HH:mm:ss";

    // The locale's own formats; the time zone is left out of the long time
    // format, as the system's long time format holds none.
    static Conventions fromLocale(const QLocale &locale);
    QString decimalSeparator() const { return locale.decimalPoint(); }
};

// A time format without its time zone fields.
QString withoutTimeZone(const QString &timeFormat);

} // namespace lx742
