/*
 * Checks the simulated logger memory byte by byte, then against the program's own parser. Data
 * sets are built whole or recorded reading by reading, and each change must keep the header's set
 * count and end address in step with the sets, which lie end to end from address 1024. Stored
 * readings have their own count and area below that address. The hex strings are the layout
 * itself, so changing one means changing what the parser must accept.
 */
#include "DemoMemory.h"
#include "LoggerMemory.h"
#include "logger/MemoryImageParser.h"
#include "logger/StoredReadings.h"

#include <gtest/gtest.h>

using namespace lx742::sim;

namespace {
QString hexAt(const QByteArray &image, int address, int count) {
    return QString::fromLatin1(image.mid(address, count).toHex(' '));
}
} // namespace

TEST(SimLogger, ErasedMemoryHasAnEmptyHeader) {
    const LoggerMemory m;
    const QByteArray image = m.image();
    ASSERT_EQ(image.size(), 64256);
    // Bytes 9-10 hold the set count, 11-13 the end address with the high byte first, and 14-15 the
    // interval's minutes and seconds in BCD. The end is 1023 because data starts at 1024.
    EXPECT_EQ(hexAt(image, 9, 7), "00 00 00 03 ff 00 02"); // no sets, end 1023, interval 00:02
    EXPECT_EQ(image.at(20), 0);                            // no stored readings
    EXPECT_EQ(m.intervalSeconds(), 2);
}

TEST(SimLogger, DataSetsAndStoredReadingsLieWhereTheParserLooks) {
    DataSetSpec first;
    first.start = QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0));
    first.intervalSeconds = 5;
    first.tenths = {500, 600, 800};
    DataSetSpec second;
    second.start = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5));
    second.flags = 0x00; // C weighting
    second.intervalMinutes = 1;
    second.intervalSeconds = 30;
    second.tenths = {0xFFF};
    StoredReading stored;
    stored.time = QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5));
    stored.tenths = 853;

    const LoggerMemory m = LoggerMemory::build({first, second}, {stored, stored});
    const QByteArray image = m.image();
    EXPECT_EQ(m.dataSetCount(), 2);
    // The first set: its bytes exactly as a meter writes them, end marker at 1044-1045.
    EXPECT_EQ(hexAt(image, 1024, 22),
              "a5 5a 08 24 03 15 10 30 00 00 05 00 00 03 01 f4 02 58 03 20 5a a5");
    // The second follows directly; the header's end address is its last byte.
    EXPECT_EQ(hexAt(image, 1046, 18), "a5 5a 00 25 01 02 03 04 05 01 30 00 00 01 0f ff 5a a5");
    EXPECT_EQ(m.endAddress(), 1063);
    EXPECT_EQ(hexAt(image, 9, 5), "00 02 00 04 27");

    EXPECT_EQ(image.at(20), 2);
    // Each stored reading takes ten bytes from address 26. Its value is BCD, 853 as 08 53, whereas
    // readings in a data set are binary, 500 as 01 f4.
    EXPECT_EQ(hexAt(image, 26, 10), "18 24 03 15 10 30 05 08 53 00");
    EXPECT_EQ(hexAt(image, 36, 10), "18 24 03 15 10 30 05 08 53 00");
    EXPECT_EQ(m.storedReading(1).tenths, 853);
    EXPECT_EQ(m.storedReading(1).time, stored.time);
}

TEST(SimLogger, RawImagesLoadAndEraseKeepsTheInterval) {
    QByteArray raw(2000, char(0x11));
    raw[9] = 0;
    raw[10] = 7;
    LoggerMemory m;
    m.loadImage(raw);
    // The count is taken from header bytes 9-10 as they stand; this image holds no real sets.
    EXPECT_EQ(m.dataSetCount(), 7);
    EXPECT_EQ(m.image().left(2000), raw);
    EXPECT_EQ(std::uint8_t(m.image().at(2000)), 0xFF); // the rest is erased

    // Bytes 14-15 still hold the 0x11 fill and must outlast the erase, while the count and end
    // address are reset.
    m.erase();
    EXPECT_EQ(m.dataSetCount(), 0);
    EXPECT_EQ(m.endAddress(), 1023);
    EXPECT_EQ(m.intervalMinutesBcd(), 0x11);
    EXPECT_EQ(m.intervalSecondsBcd(), 0x11);
}

TEST(SimLogger, RecordingKeepsTheMemoryConsistentUntilItIsFull) {
    LoggerMemory m;
    DataSetSpec filler;
    filler.start = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    // A set takes 16 bytes plus two for each reading: 16 + 2 * 31590 = 63196, and 1024 + 63196 - 1
    // = 64219. The 36 bytes left make 16 + 2 * 10.
    filler.tenths.assign(31590, 600); // ends at 64219: room for one more set of 10 readings
    ASSERT_GE(m.appendDataSet(filler), 0);
    const int begin = m.endAddress() + 1;
    ASSERT_TRUE(m.beginRecording(QDateTime(QDate(2024, 1, 2), QTime(0, 0)), 60, false));
    int written = 0;
    while (m.appendReading(650 + written))
        ++written;
    const QByteArray image = m.image();
    // The set's last byte lies 15 + 2 * written after its first, so ten readings from 64220 end at
    // 64255, the last address of the memory.
    const int end = begin + 15 + 2 * written;
    EXPECT_EQ(m.endAddress(), end);
    EXPECT_EQ(written, 10);
    EXPECT_EQ(end, 64255);
    EXPECT_EQ(m.dataSetCount(), 2);
    EXPECT_EQ(hexAt(image, begin, 3), "a5 5a 00");
    // The 60 seconds are stored as 1 minute 0 seconds, followed by the reading count in three
    // bytes, 00 00 0a for ten.
    EXPECT_EQ(hexAt(image, begin + 9, 5),
              QString("01 00 00 00 %1").arg(written, 2, 16, QChar('0')));
    EXPECT_EQ(hexAt(image, end - 1, 2), "5a a5");
    // A data set that does not fit is refused.
    EXPECT_EQ(m.appendDataSet(filler), -1);
}

TEST(SimLogger, DemoMemoryHoldsThreeSetsAndFiveStoredReadings) {
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 0, 0));
    // A fixed time goes to both the demo data and the parser, so the outcome does not depend on
    // the day the test runs.
    const LoggerMemory m = demoMemory(now);
    const QByteArray image = m.image();
    lx742::DataSetStore store;
    lx742::BadSet bad;
    ASSERT_EQ(lx742::ParseMemoryImage(image, m.endAddress(), now, store, bad),
              lx742::ParseResult::Ok);
    EXPECT_EQ(store.SetCount, (std::vector<int>{300, 720, 240}));
    EXPECT_EQ(store.SetInterval, (std::vector<int>{1, 5, 60}));
    EXPECT_EQ(lx742::storedReadings(image).size(), 5u);
}
