/*
 * Builds meter memory images from lists of readings, parses them into a store, and checks which
 * readings are handed on for the noise figures and how a chosen dose criterion appears in the
 * export.
 */
#include "logger/DataSetReadings.h"
#include "LoggerMemory.h"
#include "logger/DataSetSummary.h"
#include "logger/MemoryImageParser.h"
#include "logger/MemoryLayout.h"
#include "settings/Conventions.h"

#include <gtest/gtest.h>

using namespace lx742;

namespace {

DataSetStore parsed(const std::vector<sim::DataSetSpec> &sets) {
    const QByteArray image = sim::LoggerMemory::build(sets).image();
    DataSetStore store;
    BadSet bad;
    // An EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(ParseMemoryImage(image, MemoryLayout::endAddressOf(image),
                               QDateTime::currentDateTime(), store, bad),
              ParseResult::Ok);
    return store;
}

// Readings are in tenths of a decibel, so 600 is 60.0 dB. The flags 0x08 select A weighting and
// 0x00 C.
sim::DataSetSpec set(std::vector<int> tenths, std::uint8_t flags = 0x08, int interval = 1) {
    sim::DataSetSpec s;
    s.start = QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0));
    s.flags = flags;
    s.intervalSeconds = interval;
    s.tenths = std::move(tenths);
    return s;
}

TEST(DataSetReadings, ReadingsTheMeterGaveAsOverOrUnderAreLeftOut) {
    // Set 2 holds 150.0 and 10.0 dB, which the parser stores as 50.0; a
    // reading of 50.0 dB itself stays.
    const DataSetStore store = parsed({set({600, 1500}), set({700, 1500, 500, 100, 800}, 0x00, 2)});
    // The indexes run through all sets: set 1 has 0 and 1, set 2 has 2 to 6. Index 4, a real 50.0
    // dB, is therefore not listed, although index 3 holds the same level.
    EXPECT_EQ(store.Replaced, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(store.Levels[3], 50.0f);

    const NoiseReadings first = dataSetReadings(store, 0);
    EXPECT_EQ(first.levels, (std::vector<float>{60}));
    EXPECT_EQ(first.leftOut, 1);
    EXPECT_EQ(first.weighting, Weighting::A);

    const NoiseReadings second = dataSetReadings(store, 1);
    EXPECT_EQ(second.levels, (std::vector<float>{70, 50, 80}));
    EXPECT_EQ(second.leftOut, 2);
    EXPECT_EQ(second.weighting, Weighting::C);
    EXPECT_EQ(second.intervalSeconds, 2);
}

TEST(DataSetReadings, TheExportNamesTheChosenCriterionAndGivesItsDose) {
    // Four hours at 90 dB(A): NIOSH 100 * 4/8 * 2^(5/3) = 158.7 %,
    // LEX,8h = 90 + 10 lg(4 / 8) = 87.0.
    const DataSetStore store = parsed({set(std::vector<int>(4 * 3600, 900), 0x08, 1)});
    const QStringList lines =
        dataSetSummaryLines(store, Conventions(), ',', *criterionNamed("niosh"));
    // The dose column takes its heading from the criterion passed in. The Lden field after it
    // stays empty.
    EXPECT_TRUE(lines[0].endsWith(",SEL,LEX 8h,NIOSH dose (%),Lden")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(",87.0,158.7,")) << lines[1].toStdString();
}

} // namespace
