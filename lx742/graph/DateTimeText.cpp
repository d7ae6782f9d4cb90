#include "DateTimeText.h"

#include "graph/DateTimeValue.h"

#include <QCalendar>
#include <QTime>

#include <algorithm>

namespace lx742 {

namespace {

// The digits of a format's year: its longest run of y outside quotes.
int yearDigits(const QString &format) {
    bool quoted = false;
    int run = 0;
    int longest = 0;
    for (const QChar ch : format) {
        if (ch == u'\'')
            quoted = !quoted;
        run = !quoted && ch == u'y' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The format with its year written in the given number of digits.
QString withYearDigits(const QString &format, int digits) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch == u'\'')
            quoted = !quoted;
        if (quoted || ch != u'y') {
            out += ch;
            continue;
        }
        while (i + 1 < format.size() && format[i + 1] == u'y')
            ++i;
        out += QString(digits, u'y');
    }
    return out;
}

int digit(QChar ch) {
    const char16_t c = ch.unicode();
    return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
}

// H:mm, H:mm:ss or HH:mm:ss in ASCII digits, as the program's own files hold
// times; much cheaper than the locale's parser, which stays for the rest.
std::optional<QTime> plainTime(QStringView text) {
    const qsizetype n = text.size();
    int hour = digit(n > 0 ? text[0] : QChar());
    if (hour < 0)
        return std::nullopt;
    qsizetype pos = 1;
    if (n > 1 && digit(text[1]) >= 0) {
        hour = hour * 10 + digit(text[1]);
        pos = 2;
    }
    int fields[2] = {-1, 0};
    for (int f = 0; f < 2 && pos < n; ++f) {
        if (pos + 3 > n || text[pos] != u':')
            return std::nullopt;
        const int tens = digit(text[pos + 1]);
        const int ones = digit(text[pos + 2]);
        if (tens < 0 || ones < 0)
            return std::nullopt;
        fields[f] = tens * 10 + ones;
        pos += 3;
    }
    if (pos != n || fields[0] < 0 || hour > 23 || fields[0] > 59 || fields[1] > 59)
        return std::nullopt;
    return QTime(hour, fields[0], fields[1]);
}

} // namespace

DateTimeText::DateTimeText(const Conventions &conventions, QDate today)
    : conventions_(conventions), today_(today) {
    const QString &format = conventions.shortDateFormat;
    const int digits = yearDigits(format);
    dateForms_.push_back({format, digits == 2});
    if (digits == 2)
        dateForms_.push_back({withYearDigits(format, 4), false});
    else if (digits == 4)
        dateForms_.push_back({withYearDigits(format, 2), true});
    const QString iso = QStringLiteral("yyyy-MM-dd");
    if (format != iso && dateForms_.back().format != iso)
        dateForms_.push_back({iso, false});
}

std::optional<QDate> DateTimeText::readDate(QStringView text) const {
    if (text == cachedDateText_)
        return cachedDate_;
    cachedDateText_ = text.toString();
    cachedDate_.reset();
    // Each form takes only its own year width ("yy" refuses 2008, "yyyy" 08),
    // so the order decides nothing but which form is tried first.
    for (const DateForm &form : dateForms_) {
        cachedDate_ = readDate(cachedDateText_, form);
        if (cachedDate_)
            break;
    }
    return cachedDate_;
}

std::optional<QDate> DateTimeText::readDate(const QString &text, const DateForm &form) const {
    QDate date = conventions_.locale.toDate(text, form.format);
    if (!form.twoDigitYear)
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    int year = date.year();
    int month = date.month();
    int day = date.day();
    if (!date.isValid()) {
        // The parser puts a two-digit year in the 1900s, where 29 February
        // "00" does not exist; the Julian calendar has that day and the same
        // months otherwise.
        const QCalendar julian(QCalendar::System::Julian);
        const QDate inJulian = conventions_.locale.toDate(text, form.format, julian);
        if (!inJulian.isValid())
            return std::nullopt;
        const QCalendar::YearMonthDay parts = julian.partsFromDate(inJulian);
        year = parts.year;
        month = parts.month;
        day = parts.day;
    }
    // Within 50 years of today: from 50 years back to 49 ahead.
    const int low = today_.year() - 50;
    year = low + ((year % 100 - low % 100) % 100 + 100) % 100;
    date = QDate(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<double> DateTimeText::read(QStringView date, QStringView time) const {
    const std::optional<QDate> day = readDate(date);
    if (!day)
        return std::nullopt;
    std::optional<QTime> clock = plainTime(time);
    if (!clock) {
        const QTime local =
            conventions_.locale.toTime(time.toString(), conventions_.longTimeFormat);
        if (!local.isValid())
            return std::nullopt;
        clock = local;
    }
    // Wall clock date and time, with no time zone that could move a time
    // skipped by a daylight saving change.
    return toDateTimeValue(*day, *clock);
}

QString DateTimeText::errorText(const QString &text) {
    return QLatin1Char('\'') + text + QLatin1String("' is not a valid date and time");
}

} // namespace lx742
