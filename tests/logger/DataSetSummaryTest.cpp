/*
 * Checks the text export of a collection, which has a header line and then one line per data set.
 * A known two-set collection is built, parsed and exported with different decimal signs and
 * separators, and the lines are compared with figures worked out by hand. Further tests alter the
 * parsed store directly to reach states such as an empty set, and check the line ends of the
 * finished file.
 */
#include "logger/DataSetSummary.h"
#include "LoggerMemory.h"
#include "logger/DataSetStore.h"
#include "logger/MemoryImageParser.h"
#include "logger/MemoryLayout.h"
#include "settings/Conventions.h"

#include <gtest/gtest.h>

using namespace lx742;

namespace {

// A collection of two sets, parsed as Open would parse it:
//  1: A weighting, 2 s, readings 60, 70, 80, 90 dB.
//  2: C weighting, no interval, three readings of 85.3 dB.
DataSetStore twoSets() {
    sim::DataSetSpec first;
    first.start = QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0));
    first.flags = 0x08;
    first.intervalSeconds = 2;
    first.tenths = {600, 700, 800, 900};
    sim::DataSetSpec second;
    second.start = QDateTime(QDate(2024, 3, 16), QTime(23, 59, 58));
    second.flags = 0x00;
    // With an interval of 0 the readings cover no known time, so SEL, LEX 8h and dose stay empty
    // for this set.
    second.intervalSeconds = 0;
    second.tenths = {853, 853, 853};
    const QByteArray image = sim::LoggerMemory::build({first, second}).image();
    DataSetStore store;
    BadSet bad;
    const ParseResult parsed =
        ParseMemoryImage(image, MemoryLayout::endAddressOf(image),
                         QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), store, bad);
    EXPECT_EQ(parsed, ParseResult::Ok);
    return store;
}

Conventions commaDecimals() {
    Conventions c;
    // The locale brings the decimal comma; the date and time patterns are separate fields and have
    // to be set as well.
    c.locale = QLocale(QLocale::German, QLocale::Germany);
    c.shortDateFormat = "dd.MM.yyyy";
    c.longTimeFormat = "HH:mm:ss";
    return c;
}

// Set 1 worked out by hand:
//  Leq = 10 lg((10^6 + 10^7 + 10^8 + 10^9) / 4) = 84.44
//  L10 = 90th percentile, rank 0.9 * 3 = 2.7: 80 + 0.7 * 10 = 87.0
//  L50 = rank 1.5: 75.0;  L90 = rank 0.3: 63.0
//  SEL = Leq + 10 lg(4 * 2 s) = 84.44 + 9.03 = 93.47
// Set 2: every level 85.3, no SEL without an interval.
struct SummaryCase {
    // Also used as the suffix of the test's name, where GoogleTest accepts only letters, digits
    // and underscores.
    const char *name;
    Conventions conventions;
    QChar separator;
    QStringList lines;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const SummaryCase &c, std::ostream *os) {
    *os << c.name;
}

class DataSetSummaryLines : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(DataSetSummaryLines, OneLinePerSetAfterTheHeader) {
    const SummaryCase &c = GetParam();
    EXPECT_EQ(dataSetSummaryLines(twoSets(), c.conventions, c.separator), c.lines);
}

// Avg is the plain mean of the levels, (60 + 70 + 80 + 90) / 4 = 75.0, while Leq averages their
// energy. LEX 8h spreads the 8 s of set 1 over 28800 s: 84.44 + 10 lg(8 / 28800) = 48.9. The
// decimal comma goes with a semicolon, since 90,0 would otherwise split into two fields.
INSTANTIATE_TEST_SUITE_P(
    Separators, DataSetSummaryLines,
    ::testing::Values(
        SummaryCase{
            "PointDecimalsComma",
            Conventions(),
            ',',
            {"Set,Date,Time,Interval (s),Count,Weighting,Max,Min,Avg,Leq,L10,L50,L90,SEL,"
             "LEX 8h,OSHA PEL dose (%),Lden",
             "1,2024-03-15,10:00:00,2,4,A,90.0,60.0,75.0,84.4,87.0,75.0,63.0,93.5,48.9,0.0,",
             "2,2024-03-16,23:59:58,0,3,C,85.3,85.3,85.3,85.3,85.3,85.3,85.3,,,,"}},
        SummaryCase{
            "CommaDecimalsSemicolon",
            commaDecimals(),
            ';',
            {"Set;Date;Time;Interval (s);Count;Weighting;Max;Min;Avg;Leq;L10;L50;L90;SEL;"
             "LEX 8h;OSHA PEL dose (%);Lden",
             "1;15.03.2024;10:00:00;2;4;A;90,0;60,0;75,0;84,4;87,0;75,0;63,0;93,5;48,9;0,0;",
             "2;16.03.2024;23:59:58;0;3;C;85,3;85,3;85,3;85,3;85,3;85,3;85,3;;;;"}},
        SummaryCase{
            "Tab",
            Conventions(),
            '\t',
            {"Set\tDate\tTime\tInterval (s)\tCount\tWeighting\tMax\tMin\tAvg\tLeq\tL10\tL50"
             "\tL90\tSEL\tLEX 8h\tOSHA PEL dose (%)\tLden",
             "1\t2024-03-15\t10:00:00\t2\t4\tA\t90.0\t60.0\t75.0\t84.4\t87.0\t75.0\t63.0\t93.5"
             "\t48.9\t0.0\t",
             "2\t2024-03-16\t23:59:58\t0\t3\tC\t85.3\t85.3\t85.3\t85.3\t85.3\t85.3\t85."
             "3\t\t\t\t"}}),
    [](const ::testing::TestParamInfo<SummaryCase> &info) { return std::string(info.param.name); });

TEST(DataSetSummary, MaxAndMinFollowTheParsersIndexesAndAnEmptySetHasNoFigures) {
    DataSetStore store = twoSets();
    // The list shows the reading at the parser's index, whatever lies there;
    // an index outside the set shows nothing.
    store.SetMaxIndex[0] = 1;
    // Set 1 has the indexes 0 to 3. Index 4 exists in the store but belongs to set 2, so a lookup
    // without a check against the set's count would show 85.3.
    store.SetMinIndex[0] = 4;
    const QStringList first = dataSetSummaryLines(store, Conventions(), ',').at(1).split(',');
    // Columns 6 and 7, counted from 0, are Max and Min.
    EXPECT_EQ(first.mid(6, 2), (QStringList{"70.0", ""}));

    DataSetStore empty;
    // The start is a count of days whose fraction is the time of day: .5 is noon.
    empty.SetStart = {45366.5};
    empty.SetInterval = {2};
    empty.SetCount = {0};
    empty.SetWeighting = {0x08};
    empty.SetMaxIndex = {0};
    empty.SetMinIndex = {0};
    empty.SetAverage = {0};
    // The average is printed as stored, so it shows 0.0, while the figures that need readings stay
    // blank. Index 0 is already outside a set with no readings.
    EXPECT_EQ(dataSetSummaryLines(empty, Conventions(), ',').at(1),
              "1,2024-03-15,12:00:00,2,0,A,,,0.0,,,,,,,,");
}

TEST(DataSetSummary, FileEndsEveryLineWithCrLf) {
    const QByteArray file = dataSetSummaryFile(twoSets(), Conventions(), '\t');
    // One header and two sets make three line ends, so the last line has one too.
    EXPECT_EQ(file.count("\r\n"), 3);
    EXPECT_TRUE(file.endsWith("\t85.3\t\t\t\t\r\n"));
    EXPECT_TRUE(file.startsWith("Set\tDate\t"));
}

} // namespace
