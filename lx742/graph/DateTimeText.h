#pragma once

#include "settings/Conventions.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace lx742 {

// Reads the date and time texts of a reading list row back into a date-time
// value (days since 1899-12-30), with the system's conventions: the date in
// the short date format, its year in two or four digits whichever the format
// has (files from other systems and programs hold the other width), or as an
// ISO 8601 date (yyyy-MM-dd); the time in the long time format or as HH:MM:SS
// (what the program's own text files hold). A two-digit year is taken in the
// century that puts it within 50 years of today, as the system does.
class DateTimeText {
public:
    DateTimeText(const Conventions &conventions, QDate today);

    // The value of "date time"; none when either part is no date or time.
    std::optional<double> read(QStringView date, QStringView time) const;

    // The conversion's message for a text that is no date and time.
    static QString errorText(const QString &text);

    const Conventions &conventions() const { return conventions_; }

private:
    // One way a date may be written: a format and whether its year has two digits.
    struct DateForm {
        QString format;
        bool twoDigitYear = false;
    };

    std::optional<QDate> readDate(QStringView date) const;
    std::optional<QDate> readDate(const QString &text, const DateForm &form) const;

    Conventions conventions_;
    QDate today_;
    // The short date format first, then its other year width, then ISO 8601.
    std::vector<DateForm> dateForms_;
    // Rows of one file mostly share their date: the last one read is kept.
    mutable QString cachedDateText_;
    mutable std::optional<QDate> cachedDate_;
};

} // namespace lx742
