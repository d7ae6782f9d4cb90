/*
 * Checks the reading of a date text and a time text into one number, whole days since 30 December
 * 1899 plus the fraction of the day. A reader is built from a set of conventions and a fixed
 * current date, which settles the century of two-digit years. Its result is compared with a value
 * worked out from the calendar date and clock time alone, and text that cannot be read must give
 * no value. One reader is also used for several rows in turn, since a date may be carried over
 * from one row to the next.
 */
#include "graph/DateTimeText.h"
#include "graph/DateTimeValue.h"
#include "support/GraphFixtures.h"
#include "support/PinnedTimeZone.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace lx742;
using namespace lx742::test;

namespace {

// Taken from the locale data, where the short date has a two-digit year; the century cases depend
// on that.
Conventions usShort() {
    return Conventions::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The value a date and time must give, worked out without a time zone.
double wallClock(QDate date, QTime time) {
    // Noon adds 43200000 / 86400000 = 0.5. Counting days between dates and milliseconds within the
    // day keeps daylight saving out of the expected value.
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

TEST(DateTimeText, ReadsDatesInTheShortFormatAndTimesInEitherForm) {
    // Default conventions read dates as year-month-day, as the first cases show.
    const Conventions plain;
    const Conventions us = usShort();
    const Conventions german = germanConventions();
    const Conventions cLocale = Conventions::fromLocale(QLocale::c());
    const Conventions germany = Conventions::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    // Fixed, so that the two-digit years do not change their century as the real clock moves on.
    // From 2026 they cover 1976 to 2075, from 2000 they cover 1950 to 2049.
    const QDate today(2026, 12, 15);
    const QDate y2000(2000, 6, 1);
    const struct {
        const char *name;
        // A reference, so the conventions above must be named locals that outlive the table.
        const Conventions &conventions;
        QDate today;
        const char *date, *time;
        QDateTime expected; // invalid: no value
    } cases[] = {
        {"own file", plain, today, "2026-12-15", "14:05:09", {{2026, 12, 15}, {14, 5, 9}}},
        {"one-digit hour", plain, today, "2026-12-15", "9:05:09", {{2026, 12, 15}, {9, 5, 9}}},
        {"no seconds", plain, today, "2026-12-15", "9:05", {{2026, 12, 15}, {9, 5}}},
        {"long time format", us, today, "12/15/26", "2:30:05 PM", {{2026, 12, 15}, {14, 30, 5}}},
        {"own time beside a 12-hour clock",
         us,
         today,
         "12/15/26",
         "14:30:05",
         {{2026, 12, 15}, {14, 30, 5}}},
        {"system time separator",
         german,
         today,
         "31.12.2008",
         "14.05.09",
         {{2008, 12, 31}, {14, 5, 9}}},
        {"month names", cLocale, today, "15 Dec 2026", "00:00:00", {{2026, 12, 15}, {0, 0}}},
        {"two digits: 50 years back", us, today, "1/1/76", "12:00:00", {{1976, 1, 1}, {12, 0}}},
        {"two digits: 49 years ahead",
         us,
         today,
         "12/31/75",
         "12:00:00",
         {{2075, 12, 31}, {12, 0}}},
        {"two digits around 2000: back", us, y2000, "1/1/50", "12:00:00", {{1950, 1, 1}, {12, 0}}},
        {"two digits around 2000: ahead", us, y2000, "1/1/49", "12:00:00", {{2049, 1, 1}, {12, 0}}},
        {"29 February of 00 is in 2000",
         us,
         today,
         "2/29/00",
         "12:00:00",
         {{2000, 2, 29}, {12, 0}}},
        {"no 29 February in 01", us, today, "2/29/01", "12:00:00", {}},
        // Other systems and programs write the year in four digits where the
        // short date has two, and in two where it has four.
        {"four digits for M/d/yy",
         us,
         today,
         "12/31/2008",
         "14:05:09",
         {{2008, 12, 31}, {14, 5, 9}}},
        {"four digits for dd.MM.yy",
         germany,
         today,
         "31.12.2008",
         "14:05:09",
         {{2008, 12, 31}, {14, 5, 9}}},
        {"four digits keep their century",
         us,
         today,
         "1/1/1926",
         "12:00:00",
         {{1926, 1, 1}, {12, 0}}},
        {"two digits for dd.MM.yyyy",
         german,
         today,
         "31.12.08",
         "12:00:00",
         {{2008, 12, 31}, {12, 0}}},
        {"two digits for dd.MM.yyyy: 50 years back",
         german,
         today,
         "01.01.76",
         "12:00:00",
         {{1976, 1, 1}, {12, 0}}},
        {"29 February of 00 for dd.MM.yyyy",
         german,
         today,
         "29.02.00",
         "12:00:00",
         {{2000, 2, 29}, {12, 0}}},
        {"ISO 8601 beside M/d/yy",
         us,
         today,
         "2008-12-31",
         "14:05:09",
         {{2008, 12, 31}, {14, 5, 9}}},
        {"ISO 8601 beside dd.MM.yy",
         germany,
         today,
         "2008-12-31",
         "14:05:09",
         {{2008, 12, 31}, {14, 5, 9}}},
        {"three digits", us, today, "12/31/208", "12:00:00", {}},
        {"the system's order only", us, today, "31/12/2008", "12:00:00", {}},
        {"not a month", us, today, "13/1/20", "12:00:00", {}},
        {"not the short format", plain, today, "12/15/2026", "12:00:00", {}},
        {"empty date", plain, today, "", "12:00:00", {}},
        {"empty time", plain, today, "2026-12-15", "", {}},
        {"hour 24", plain, today, "2026-12-15", "24:00:00", {}},
        {"minute 60", plain, today, "2026-12-15", "12:60:00", {}},
        {"second 60", plain, today, "2026-12-15", "12:00:60", {}},
        {"one-digit minute", plain, today, "2026-12-15", "12:5:00", {}},
        {"three-digit hour", plain, today, "2026-12-15", "112:05:00", {}},
        {"a colon too many", plain, today, "2026-12-15", "12:05:00:", {}},
        {"words", plain, today, "2026-12-15", "noon", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, so that no result can rest on a date read for an earlier
        // case.
        const DateTimeText reader(c.conventions, c.today);
        const std::optional<double> value = reader.read(QString(c.date), QString(c.time));
        // A failure here ends the whole test, and the trace above tells which case it was. Cases
        // with an empty expected value pass by giving no value.
        ASSERT_EQ(value.has_value(), c.expected.isValid());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, wallClock(c.expected.date(), c.expected.time()));
        }
    }
}

TEST(DateTimeText, TheDateKeptFromTheRowBeforeIsTheRightOne) {
    // The same reader serves all rows below, unlike in the table test, because what it may keep
    // between calls is what is tested.
    const DateTimeText reader(Conventions(), QDate(2026, 12, 15));
    // The order matters: a repeated date, a changed one, a bad one twice, then a good one again.
    // The second "bad" must fail like the first, and neither may fall back to the date of 16
    // December.
    const struct {
        const char *date;
        QDate expected;
    } rows[] = {
        {"2026-12-15", {2026, 12, 15}},
        {"2026-12-15", {2026, 12, 15}},
        {"2026-12-16", {2026, 12, 16}},
        {"bad", {}},
        {"bad", {}},
        {"2026-12-15", {2026, 12, 15}},
    };
    for (const auto &r : rows) {
        const std::optional<double> value = reader.read(QString(r.date), u"06:00:00");
        ASSERT_EQ(value.has_value(), r.expected.isValid()) << r.date;
        if (value) {
            EXPECT_DOUBLE_EQ(*value, wallClock(r.expected, QTime(6, 0))) << r.date;
        }
    }
}

TEST(DateTimeText, ATimeThatDaylightSavingSkipsKeepsItsWallClockValue) {
    // Pinned to a zone with daylight saving, since in a zone without it the two dates below would
    // prove nothing.
    const test::PinnedTimeZone berlin("Europe/Berlin");
    const DateTimeText reader(germanConventions(), QDate(2026, 12, 15));
    // In Berlin 02:30 did not happen on 31 March 2024 and came twice on 27 October.
    const std::optional<double> skipped = reader.read(u"31.03.2024", u"02:30:00");
    ASSERT_TRUE(skipped.has_value());
    // Day 45382 plus 9000 / 86400, about 45382.104. A detour through local time could move the
    // skipped 02:30 by an hour.
    EXPECT_DOUBLE_EQ(*skipped, wallClock({2024, 3, 31}, {2, 30}));
    const std::optional<double> repeated = reader.read(u"27.10.2024", u"02:30:00");
    ASSERT_TRUE(repeated.has_value());
    // Both passes through 02:30 have the same text, so they share one value.
    EXPECT_DOUBLE_EQ(*repeated, wallClock({2024, 10, 27}, {2, 30}));
}

TEST(DateTimeText, ErrorTextQuotesTheText) {
    EXPECT_EQ(DateTimeText::errorText("13/1/20 12:00:00"),
              "'13/1/20 12:00:00' is not a valid date and time");
}
