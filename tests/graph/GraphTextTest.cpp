/*
 * Checks the conversion between calendar times and day numbers, and the chart texts built from
 * such numbers: levels, time stamps, cursor readouts and marker labels. A time first becomes a day
 * number, which the text functions then format by the conventions passed in.
 */
#include "graph/GraphText.h"
#include "graph/DateTimeValue.h"
#include "support/GraphFixtures.h"

#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::test;

TEST(DateTimeValue, CountsDaysSinceTheEndOf1899AndRoundsToTheMillisecond) {
    // 2009-01-01 is day 39814; 14:05:09 is 50709 s into the day.
    const double value = toDateTimeValue(kNewYearsEve);
    EXPECT_DOUBLE_EQ(value, 39813.0 + 50709.0 / 86400.0);
    EXPECT_EQ(fromDateTimeValue(value), kNewYearsEve);
    // Day 2 after 30 December 1899 is 1 January 1900, and the half is noon.
    EXPECT_EQ(fromDateTimeValue(2.5), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    // The extra 0.4 ms is rounded off, so the time comes back as a whole second.
    EXPECT_EQ(fromDateTimeValue(39813.0 + 50709.0004 / 86400.0).time(), QTime(14, 5, 9, 0));
    // Just short of midnight rounds into the next day, not to 24:00.
    EXPECT_EQ(fromDateTimeValue(39814.0 - 0.0004 / 86400.0),
              QDateTime(QDate(2009, 1, 1), QTime(0, 0)));
}

TEST(GraphText, LevelHasOneDecimalTheLocalesSeparatorAndNoGrouping) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // The value 85.25 is exact in binary, so it is a true half: rounding to even would give 85.2.
    // The thousands in 12345.67 and 1234.5 would show any grouping.
    const struct {
        double value;
        const QLocale &locale;
        const char *text;
    } cases[] = {
        {85.34f, us, "85.3"},       {85.36f, us, "85.4"},
        {130.0f, us, "130.0"},      {-9999.0f, us, "-9999.0"},
        {12345.67f, us, "12345.7"}, {85.34f, de, "85,3"},
        {1234.5, de, "1234,5"},     {85.25, us, "85.3"},
        {-85.25, us, "-85.3"}, // exact halves round away from zero
        {0.04, de, "0,0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(levelText(c.value, c.locale), c.text) << c.value;
}

TEST(GraphText, TimeStampIsShortDateThenLongTime) {
    const double t = toDateTimeValue(kNewYearsEve);
    EXPECT_EQ(timeStampText(t, usConventions()), "12/31/2008 2:05:09 PM");
    EXPECT_EQ(timeStampText(t, germanConventions()), "31.12.2008 14.05.09");
    EXPECT_EQ(timeOfDayText(t, usConventions()), "2:05:09 PM");
}

TEST(GraphText, CursorReadoutAndMarkerLabels) {
    const double t = toDateTimeValue(kNewYearsEve);
    EXPECT_EQ(cursorLineText(t, 85.34f, usConventions()), "|t2:05:09 PM\n85.3dB");
    EXPECT_EQ(mouseReadoutText(t, 72.26, germanConventions()), "72,3dB@14.05.09");
    // The marker breaks its line with a carriage return and has a space before dB; the cursor text
    // uses a newline and no space.
    EXPECT_EQ(pointMarkerText(t, 60.0f, usConventions()), "2:05:09 PM\r60.0 dB");
}

TEST(Conventions, LongTimeFormatLosesOnlyItsTimeZone) {
    // The space before the zone goes as well, or the text would end in a blank.
    EXPECT_EQ(withoutTimeZone("HH:mm:ss t"), "HH:mm:ss");
    EXPECT_EQ(withoutTimeZone("h:mm:ss AP tttt"), "h:mm:ss AP");
    // A t inside quotes is literal text and must stay.
    EXPECT_EQ(withoutTimeZone("HH 'at' mm"), "HH 'at' mm");
    const Conventions c = Conventions::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(c.decimalSeparator(), ",");
    EXPECT_FALSE(c.longTimeFormat.contains('t'));
}
