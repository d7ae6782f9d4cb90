/*
 * Feeds hand-built recall images to storedReadings() and compares the decoded rows, as
 * captureRowTexts() words them, with the expected texts. recallImage() lays out the count and the
 * entries; a Conventions value supplies the locale and the formats. Moments are kept as UTC so
 * that the meter's wall clock passes through unchanged.
 */
#include "logger/StoredReadings.h"
#include "support/PinnedTimeZone.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <ctime>

using namespace lx742;

namespace {

// Puts the count at byte 20 and entry m at 26 + 10 * m; unset bytes stay zero. The count is
// independent of the entries given, so a test can claim more readings than it fills in.
QByteArray recallImage(int count, const std::vector<std::vector<int>> &entries) {
    QByteArray image(1024, '\0');
    image[20] = char(count);
    for (int m = 0; m < int(entries.size()); ++m)
        for (int i = 0; i < int(entries[m].size()); ++i)
            image[26 + 10 * m + i] = char(entries[m][i]);
    return image;
}

Conventions isoConventions() {
    Conventions c;
    c.shortDateFormat = "yyyy-MM-dd";
    c.longTimeFormat = "HH:mm:ss";
    return c;
}

} // namespace

TEST(StoredReadings, RowsOfTheTable) {
    // Bytes of an entry: flags, then year, month, day, hour, minute and second in BCD, then the
    // level in tenths as four BCD digits: 0x08 0x53 is 85.3. Flag 0x08 gives dBA and 0x10 FAST;
    // 0xE7 has neither, so its other bits must not matter. A level of 150.0 is still shown, 150.1
    // is not. Month 0x13 and year 0x2A make a moment invalid.
    struct Row {
        std::vector<int> entry;
        QStringList texts;
    };
    // An entry without a valid moment keeps the one before it.
    const std::vector<Row> rows = {
        {{0x18, 0x24, 0x03, 0x15, 0x10, 0x30, 0x05, 0x08, 0x53},
         {"85.3", "2024-03-15", "10:30:05", "dBA", "FAST"}},
        {{0x00, 0x24, 0x13, 0x01, 0x00, 0x00, 0x00, 0x15, 0x01},
         {"----", "2024-03-15", "10:30:05", "dBC", "SLOW"}},
        {{0x08, 0x24, 0x12, 0x31, 0x23, 0x59, 0x59, 0x15, 0x00},
         {"150.0", "2024-12-31", "23:59:59", "dBA", "SLOW"}},
        {{0x10, 0x2A, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x45},
         {"4.5", "2024-12-31", "23:59:59", "dBC", "FAST"}},
        {{0xE7, 0x24, 0x02, 0x29, 0x00, 0x00, 0x00, 0x99, 0x99},
         {"----", "2024-02-29", "00:00:00", "dBC", "SLOW"}},
    };
    std::vector<std::vector<int>> entries;
    for (const Row &r : rows)
        entries.push_back(r.entry);
    const auto readings = storedReadings(recallImage(int(rows.size()), entries));
    ASSERT_EQ(readings.size(), rows.size());
    for (size_t m = 0; m < rows.size(); ++m)
        EXPECT_EQ(captureRowTexts(readings[m], isoConventions()), rows[m].texts) << "entry " << m;
    EXPECT_DOUBLE_EQ(readings[0].level, 85.3);
    EXPECT_EQ(readings[0].time, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5), Qt::UTC));
}

TEST(StoredReadings, FirstEntryWithoutMomentIs30December1899) {
    // Month 0x00 is invalid and there is no earlier entry whose moment could be kept.
    const auto readings =
        storedReadings(recallImage(1, {{0x18, 0x24, 0x00, 0x15, 0x10, 0x30, 0x05, 0x08, 0x53}}));
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].time, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
}

TEST(StoredReadings, CountAndImageLimits) {
    // 99 entries end at byte 26 + 990 = 1,016 and fit in 1,024; a hundredth would end at 1,026.
    // Too high a count or an image one byte short gives no readings at all.
    EXPECT_EQ(storedReadings(recallImage(99, {})).size(), 99u);
    EXPECT_TRUE(storedReadings(recallImage(100, {})).empty());
    EXPECT_TRUE(storedReadings(recallImage(255, {})).empty());
    EXPECT_TRUE(storedReadings(recallImage(3, {}).left(1023)).empty());
}

TEST(StoredReadings, TextsFollowTheSystemNotation) {
    Conventions german;
    german.locale = QLocale(QLocale::German, QLocale::Germany);
    german.shortDateFormat = "dd.MM.yyyy";
    german.longTimeFormat = "HH:mm:ss";
    const auto readings =
        storedReadings(recallImage(1, {{0x18, 0x24, 0x03, 0x15, 0x10, 0x30, 0x05, 0x08, 0x53}}));
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(captureRowTexts(readings[0], german),
              (QStringList{"85,3", "15.03.2024", "10:30:05", "dBA", "FAST"}));
}

// The meter's clock has no time zone: readings taken in the hour a
// daylight-saving change skips, or twice in the hour it repeats, show as taken.
TEST(StoredReadings, TimesAreTheMetersWallClockInAnyTimeZone) {
    // Berlin skips 02:00 to 03:00 on 31 March 2024 and repeats that hour on 27 October, so 02:30
    // would shift or be ambiguous if read as local time.
    const test::PinnedTimeZone berlin("Europe/Berlin");
    const auto readings =
        storedReadings(recallImage(3, {{0x18, 0x24, 0x03, 0x31, 0x01, 0x59, 0x59, 0x08, 0x53},
                                       {0x18, 0x24, 0x03, 0x31, 0x02, 0x30, 0x00, 0x08, 0x53},
                                       {0x18, 0x24, 0x10, 0x27, 0x02, 0x30, 0x00, 0x08, 0x53}}));
    ASSERT_EQ(readings.size(), 3u);
    const QStringList expected[] = {{"85.3", "2024-03-31", "01:59:59", "dBA", "FAST"},
                                    {"85.3", "2024-03-31", "02:30:00", "dBA", "FAST"},
                                    {"85.3", "2024-10-27", "02:30:00", "dBA", "FAST"}};
    for (size_t m = 0; m < readings.size(); ++m)
        EXPECT_EQ(captureRowTexts(readings[m], isoConventions()), expected[m]) << "entry " << m;
}
