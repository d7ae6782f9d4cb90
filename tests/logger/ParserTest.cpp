// Memory images are written byte by byte, here or in the hand-made files of
// tests/fixtures/logger (fuzz/seeds/make_seeds.py writes them; they seed the
// memory image fuzz target too), and every expected offset, count and value
// below is worked out by hand, so that a layout mistake cannot hide by being
// made on both sides.
#include "logger/MemoryImageParser.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTime>
#include <functional>
#include <memory>
#include <vector>

using namespace lx742;

namespace {

// The time handed to the parser as now; a set whose stored start is no valid date gets it instead.
const QDateTime kNow(QDate(2026, 1, 2), QTime(3, 4, 5));
// Times are day numbers with the time of day as a fraction. 2 January 2026 is day 46024 and
// 03:04:05 is 11045 s, to be divided by the 86400 s of a day.
constexpr double kNowValue = 46024 + (3 * 3600 + 4 * 60 + 5) / 86400.0;
// 15 March 2024 is day 45366, and 10:30 adds 10.5 / 24 = 0.4375.
constexpr double k15March2024_1030 = 45366 + 10.5 / 24;

// Writes past the end grow the image, and a gap before the first written byte is filled with
// zeros. Tests can therefore append sets to a 1024-byte header without working out the final size.
void put(QByteArray &image, int at, std::initializer_list<int> bytes) {
    for (int b : bytes) {
        if (at >= image.size())
            image.resize(at + 1, '\0');
        image[at++] = char(b);
    }
}

// An image of the given size with the set count in bytes 9-10 and an end
// address in bytes 12-13.
QByteArray header(int sets, int endAddress = 0) {
    QByteArray image(1024, '\0');
    // The set count is stored high byte first, so 4 becomes 00 04. The callers here leave the end
    // address 0, because the parser is given the last address as an argument.
    put(image, 9, {sets >> 8, sets & 0xFF, 0, endAddress >> 8, endAddress & 0xFF});
    return image;
}

QByteArray fixture(const char *name) {
    QFile file(QStringLiteral(LX742_FIXTURES "/logger/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE marks the test as failed but does not end it; the caller goes on with an
        // empty image.
        ADD_FAILURE() << "no fixture " << name;
        return {};
    }
    return file.readAll();
}

// The example set (one-set): one set, end address 1045; from 1024 on
// A5 5A 08 24 03 15 10 30 00 00 05 00 00 03 01 F4 02 58 03 20 5A A5:
// 15 March 2024 10:30:00, A, 5 s, 50.0, 60.0 and 80.0 dB.
QByteArray exampleImage() {
    return fixture("one-set");
}

// A set at b with count readings of 60.0 dB (02 58) and its markers; the
// header fields are those of the example set. Gives the next set's offset.
int putSet(QByteArray &image, int b, int count) {
    // The 14 header bytes end with a three-byte count at b + 11, high byte first. Readings follow
    // from b + 14 with two bytes each, then the two end marker bytes.
    put(image, b,
        {0xA5, 0x5A, 0x08, 0x24, 0x03, 0x15, 0x10, 0x30, 0x00, 0x00, 0x05, count >> 16,
         (count >> 8) & 0xFF, count & 0xFF});
    for (int i = 0; i < count; ++i)
        put(image, b + 14 + 2 * i, {0x02, 0x58});
    put(image, b + 14 + 2 * count, {0x5A, 0xA5});
    // A set takes 16 + 2 * count bytes, which is how tests place the next one on a chosen address:
    // from 1024, 120 readings lead to 1280, 121 to 1282 and 114 to 1268.
    return b + 16 + 2 * count;
}

// One parse with its expected outcome. The image is a function, so it is built when its case runs
// and a missing fixture is reported under that case's name.
struct StructureCase {
    const char *name;
    std::function<QByteArray()> image;
    int lastAddress;
    ParseResult result;
    std::vector<int> counts; // Ok: per set
    std::vector<int> begins;
    std::vector<int> ends;
    BadSet bad; // DataError
};

// BadSetIndex counts from 0 and BadSetEnd is the last byte before the set that failed, so {0,
// 1023} means the first set and {1, 1045} the one after the example set. Marker damage is excused
// in these cases where the pair starts at 1280, a multiple of 256; pairs starting at 1282 or 1537
// get no excuse.
std::vector<StructureCase> structureCases() {
    return {
        {"example set", exampleImage, 1045, ParseResult::Ok, {3}, {1024}, {1045}, {}},
        {"count 7 is not where the end lies: scanned",
         [] {
             QByteArray image = exampleImage();
             // The count field is at 1024 + 11. Seven readings would put the end marker at 1052,
             // past the last address. The scan finds it at 1044 instead, and (1044 - 1038) / 2
             // gives 3 readings.
             put(image, 1035, {0x00, 0x00, 0x07});
             return image;
         },
         1045,
         ParseResult::Ok,
         {3},
         {1024},
         {1045},
         {}},
        {"count beyond LastAddress: scanned, still beyond",
         [] {
             QByteArray image = exampleImage();
             // The count becomes 4096, far past the last address. The scan does find the marker at
             // 1044, but its second byte is at 1045 and the last address is 1044, so the set
             // fails.
             put(image, 1035, {0x00, 0x10, 0x00});
             return image;
         },
         1044,
         ParseResult::DataError,
         {},
         {},
         {},
         {0, 1023}},
        {"a reading 5A A5 within a trusted count is a reading",
         [] {
             QByteArray image = exampleImage();
             // This is the second of three readings. The count of 3 leads to a real marker at 1044
             // and is trusted; a scan would have stopped here after one reading.
             put(image, 1040, {0x5A, 0xA5});
             return image;
         },
         1045,
         ParseResult::Ok,
         {3},
         {1024},
         {1045},
         {}},
        {"count field across a page boundary (B 1268) is never trusted",
         // Sets of 114 and 3 readings; 5A A5 stands at 1284 (B + 16), the second reading.
         [] { return fixture("count-field-on-page-boundary"); },
         1289,
         ParseResult::Ok,
         {114, 1},
         {1024, 1268},
         {1267, 1285},
         {}},
        {"start marker damage at 1280 is excused",
         // Sets of 120 and 3 readings; 1280 (the second set's A5) is 00.
         [] { return fixture("start-damage-at-1280"); },
         1301,
         ParseResult::Ok,
         {120, 3},
         {1024, 1280},
         {1279, 1301},
         {}},
        {"second start marker byte at 1281 of a set at 1280 is excused",
         [] {
             QByteArray image = header(2);
             // The inner call returns 1280, so the second set starts exactly there. Its 22 bytes
             // end at 1301.
             putSet(image, putSet(image, 1024, 120), 3);
             put(image, 1281, {0x00});
             return image;
         },
         1301,
         ParseResult::Ok,
         {120, 3},
         {1024, 1280},
         {1279, 1301},
         {}},
        {"start marker damage at 1282 fails",
         [] {
             QByteArray image = header(2);
             // One reading more than in the case before moves the second set to 1282, where its
             // damaged marker is no longer excused.
             putSet(image, putSet(image, 1024, 121), 3);
             put(image, 1282, {0x00});
             return image;
         },
         1303,
         ParseResult::DataError,
         {},
         {},
         {},
         {1, 1281}},
        // Set 2 sits at 1268 with 5A A5 in its count field and no end marker
        // to be found: it ends at 1282 with no readings, so set 3 starts at
        // the odd 1283 and set 4 at 1537, one past a page boundary.
        {"chain to 1537: count field marker gives an empty set",
         [] {
             QByteArray image = header(4);
             int b = putSet(image, 1024, 114);
             // The marker's 5A is the last byte of the count field, at 1281, and its A5 follows at
             // 1282. The set is thus only 15 bytes long, which makes the next address odd.
             put(image, b,
                 {0xA5, 0x5A, 0x08, 0x24, 0x03, 0x15, 0x10, 0x30, 0x00, 0x00, 0x05, 0x00, 0x00,
                  0x5A, 0xA5});
             // 1283 + 16 + 2 * 119 = 1537 is where the fourth set starts; with one reading it
             // takes 18 bytes and ends at 1554.
             putSet(image, putSet(image, 1283, 119), 1);
             return image;
         },
         1554,
         ParseResult::Ok,
         {114, 0, 119, 1},
         {1024, 1268, 1283, 1537},
         {1267, 1282, 1536, 1554},
         {}},
        {"start marker damage at 1537 fails",
         [] {
             QByteArray image = header(4);
             int b = putSet(image, 1024, 114);
             put(image, b,
                 {0xA5, 0x5A, 0x08, 0x24, 0x03, 0x15, 0x10, 0x30, 0x00, 0x00, 0x05, 0x00, 0x00,
                  0x5A, 0xA5});
             putSet(image, putSet(image, 1283, 119), 1);
             // The chain is that of the case before, with the first marker byte of the fourth set
             // cleared. The error names index 3 and the end of the third set, 1536.
             put(image, 1537, {0x00});
             return image;
         },
         1554,
         ParseResult::DataError,
         {},
         {},
         {},
         {3, 1536}},
        {"end marker damage at 1280 is excused",
         [] {
             QByteArray image = header(1);
             // With 121 readings the end marker is at 1024 + 14 + 242 = 1280, the excused place.
             putSet(image, 1024, 121);
             put(image, 1280, {0x00});
             return image;
         },
         1281,
         ParseResult::Ok,
         {121},
         {1024},
         {1281},
         {}},
        {"end marker damage at 1282 fails",
         [] {
             QByteArray image = header(1);
             // One more reading moves the end marker to 1282, and the same damage fails.
             putSet(image, 1024, 122);
             put(image, 1282, {0x00});
             return image;
         },
         1283,
         ParseResult::DataError,
         {},
         {},
         {},
         {0, 1023}},
        {"no sets", [] { return header(0); }, 1045, ParseResult::NoSets, {}, {}, {}, {}},
        {"4001 sets",
         [] {
             QByteArray image = exampleImage();
             // 0x0FA1 is 4001, one above the largest count accepted. The parser refuses it before
             // looking at the sets, although the first one is intact.
             put(image, 9, {0x0F, 0xA1});
             return image;
         },
         1045,
         ParseResult::TooManySets,
         {},
         {},
         {},
         {}},
        {"4000 sets are parsed: the second is missing",
         [] {
             QByteArray image = exampleImage();
             // 0x0FA0 is 4000 and still allowed, so parsing starts. The first set is read, and the
             // failure comes at the second, after 1045.
             put(image, 9, {0x0F, 0xA0});
             return image;
         },
         64255,
         ParseResult::DataError,
         {},
         {},
         {},
         {1, 1045}},
        {"empty image", [] { return QByteArray(); }, 64255, ParseResult::NoSets, {}, {}, {}, {}},
        {"10-byte image: byte 10 beyond the end reads as 0",
         [] { return QByteArray(10, '\0'); },
         64255,
         ParseResult::NoSets,
         {},
         {},
         {},
         {}},
        {"image cut inside the count field",
         [] { return exampleImage().left(1036); },
         1045,
         ParseResult::DataError,
         {},
         {},
         {},
         {0, 1023}},
        {"image cut before the second set's end",
         // Two sets: the example set, then A5 5A 08 24 and the end of the image.
         [] { return fixture("cut-in-second-set"); },
         64255,
         ParseResult::DataError,
         {},
         {},
         {},
         {1, 1045}},
    };
}

// An exact-size heap copy, so that a sanitizer sees a read past its end.
struct ExactImage {
    explicit ExactImage(const QByteArray &image)
        : bytes(new char[size_t(qMax<qsizetype>(image.size(), 1))]) {
        std::copy(image.begin(), image.end(), bytes.get());
        // fromRawData does not copy: the view points into bytes and must not be used after this
        // object is gone.
        view = QByteArray::fromRawData(bytes.get(), image.size());
    }
    std::unique_ptr<char[]> bytes;
    QByteArray view;
};

} // namespace

TEST(MemoryImageParser, SetBoundariesMarkersAndFailures) {
    for (const StructureCase &c : structureCases()) {
        SCOPED_TRACE(c.name);
        DataSetStore store;
        BadSet previousBad;
        // The store is filled first, so that a failed parse has something to spoil and the
        // comparison with before means something.
        ASSERT_EQ(ParseMemoryImage(exampleImage(), 1045, kNow, store, previousBad),
                  ParseResult::Ok);
        const DataSetStore before = store;
        // No case expects 77, so finding it later shows that the parser left the value alone.
        BadSet bad{77, 77};
        const ExactImage image(c.image());
        ASSERT_EQ(ParseMemoryImage(image.view, c.lastAddress, kNow, store, bad), c.result);
        if (c.result == ParseResult::Ok) {
            EXPECT_EQ(store.SetCount, c.counts);
            EXPECT_EQ(store.SetBegin, c.begins);
            EXPECT_EQ(store.SetEnd, c.ends);
            int total = 0;
            for (int n : c.counts)
                total += n;
            EXPECT_EQ(int(store.Levels.size()), total);
            EXPECT_EQ(int(store.Times.size()), total);
            // The arrays not compared by value must still have one entry for each set, because
            // they share the set index.
            for (size_t k :
                 {store.SetStart.size(), store.SetInterval.size(), store.SetWeighting.size(),
                  store.SetMaxIndex.size(), store.SetMinIndex.size(), store.SetAverage.size()})
                EXPECT_EQ(k, c.counts.size());
            continue;
        }
        // A failed parse leaves the store of the previous one.
        EXPECT_EQ(store.SetCount, before.SetCount);
        EXPECT_EQ(store.SetBegin, before.SetBegin);
        EXPECT_EQ(store.Levels, before.Levels);
        EXPECT_EQ(store.SetAverage, before.SetAverage);
        if (c.result == ParseResult::DataError) {
            EXPECT_EQ(bad.BadSetIndex, c.bad.BadSetIndex);
            EXPECT_EQ(bad.BadSetEnd, c.bad.BadSetEnd);
        } else {
            // The bad set is reported for a data error only; the other failures concern the whole
            // image and leave it unset.
            EXPECT_EQ(bad.BadSetIndex, 77);
        }
    }
}

TEST(MemoryImageParser, ExampleSetFields) {
    DataSetStore store;
    BadSet bad;
    ASSERT_EQ(ParseMemoryImage(exampleImage(), 1045, kNow, store, bad), ParseResult::Ok);
    ASSERT_EQ(store.size(), 1);
    // The tolerance of 1e-9 day is less than 0.1 ms.
    EXPECT_NEAR(store.SetStart[0], k15March2024_1030, 1e-9);
    EXPECT_EQ(store.SetInterval[0], 5);
    EXPECT_EQ(store.SetWeighting[0], 0x08);
    EXPECT_TRUE(DataSetStore::isWeightingA(store.SetWeighting[0]));
    // Readings are tenths of a decibel, high byte first: 01 F4 is 500, or 50.0 dB.
    EXPECT_EQ(store.Levels, (std::vector<float>{50.0f, 60.0f, 80.0f}));
    ASSERT_EQ(store.Times.size(), 3u);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(store.Times[j], k15March2024_1030 + j * 5 / 86400.0, 1e-9) << j;
    EXPECT_EQ(store.SetMaxIndex[0], 2);
    EXPECT_EQ(store.SetMinIndex[0], 0);
    // The plain mean of the levels: (50 + 60 + 80) / 3.
    EXPECT_NEAR(store.SetAverage[0], 63.3333, 1e-3);
}

TEST(MemoryImageParser, LevelsOutsideTheRangeAndFirstExtremes) {
    struct Case {
        const char *name;
        std::vector<int> bytes; // reading pairs
        std::vector<float> levels;
        int maxIndex, minIndex;
    };
    // A reading has 12 bits, so F2 58 counts as 0x258 = 600, or 60.0 dB. Levels from 20.0 to 140.0
    // inclusive are kept, others become 50.0: 0x578 = 1400 stays and 0x579 = 1401 does not. The
    // extremes are sought after the replacement, so in the last case the substituted 50.0 is the
    // maximum over 30.0.
    const std::vector<Case> cases = {
        {"409.5 and 10.0 dB become 50.0", {0x0F, 0xFF, 0x00, 0x64}, {50.0f, 50.0f}, 0, 0},
        {"20.0 and 140.0 stay, 19.9 and 140.1 do not",
         {0x00, 0xC8, 0x05, 0x78, 0x00, 0xC7, 0x05, 0x79},
         {20.0f, 140.0f, 50.0f, 50.0f},
         1,
         0},
        {"high bits of the first byte are ignored", {0xF2, 0x58}, {60.0f}, 0, 0},
        {"equal levels: first occurrences",
         {0x02, 0x58, 0x02, 0xBC, 0x02, 0xBC, 0x02, 0x58},
         {60.0f, 70.0f, 70.0f, 60.0f},
         1,
         0},
        {"a replaced level counts for the extremes",
         {0x01, 0x2C, 0x0F, 0xFF},
         {30.0f, 50.0f},
         1,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int n = int(c.bytes.size()) / 2;
        QByteArray image = header(1);
        // n goes into the lowest count byte alone, which is enough for the few readings of these
        // cases.
        put(image, 1024,
            {0xA5, 0x5A, 0x00, 0x24, 0x03, 0x15, 0x10, 0x30, 0x00, 0x00, 0x05, 0x00, 0x00, n});
        for (int i = 0; i < int(c.bytes.size()); ++i)
            put(image, 1038 + i, {c.bytes[i]});
        put(image, 1038 + 2 * n, {0x5A, 0xA5});
        DataSetStore store;
        BadSet bad;
        // The marker takes 1038 + 2 * n and the byte after it, which is the last address. Two
        // readings give 1043.
        ASSERT_EQ(ParseMemoryImage(image, 1039 + 2 * n, kNow, store, bad), ParseResult::Ok);
        EXPECT_EQ(store.Levels, c.levels);
        EXPECT_EQ(store.SetMaxIndex[0], c.maxIndex);
        EXPECT_EQ(store.SetMinIndex[0], c.minIndex);
        double sum = 0;
        for (float level : c.levels)
            sum += level;
        // The expected levels are whole numbers, exact as floats, so the mean can be compared
        // without a wider tolerance.
        EXPECT_DOUBLE_EQ(store.SetAverage[0], sum / n);
    }
}

TEST(MemoryImageParser, IntervalAndStartTime) {
    struct Case {
        const char *name;
        int at;
        std::vector<int> bytes; // written over the example set's header
        int interval;
        double start;
    };
    // Header bytes hold two decimal digits each: year to second at 1027 to 1032, then the
    // interval's minutes and seconds. An interval of up to 60 s is kept, 0 included, and a longer
    // one becomes 2 s. One invalid part of the start, such as month 13 or a digit A, replaces the
    // whole start by now, not just that part.
    const std::vector<Case> cases = {
        {"interval 01 30 is 90 s: 2 s", 1033, {0x01, 0x30}, 2, k15March2024_1030},
        {"interval 00 60 is 60 s", 1033, {0x00, 0x60}, 60, k15March2024_1030},
        {"interval 00 61: 2 s", 1033, {0x00, 0x61}, 2, k15March2024_1030},
        {"interval 00 00 is 0 s", 1033, {0x00, 0x00}, 0, k15March2024_1030},
        {"high bits of the minutes are ignored", 1033, {0xF0, 0x30}, 30, k15March2024_1030},
        {"29 February 2024", 1027, {0x24, 0x02, 0x29, 0x00, 0x00, 0x00}, 5, 45351},
        {"30 February: now", 1027, {0x24, 0x02, 0x30}, 5, kNowValue},
        {"month 13: now", 1028, {0x13}, 5, kNowValue},
        {"month 0: now", 1028, {0x00}, 5, kNowValue},
        {"hour 24: now", 1030, {0x24}, 5, kNowValue},
        {"second 60: now", 1032, {0x60}, 5, kNowValue},
        {"year 2A is no decimal number: now", 1027, {0x2A}, 5, kNowValue},
        {"minute 0x3A is no decimal number: now", 1031, {0x3A}, 5, kNowValue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray image = exampleImage();
        for (int i = 0; i < int(c.bytes.size()); ++i)
            put(image, c.at + i, {c.bytes[i]});
        DataSetStore store;
        BadSet bad;
        ASSERT_EQ(ParseMemoryImage(image, 1045, kNow, store, bad), ParseResult::Ok);
        EXPECT_EQ(store.SetInterval[0], c.interval);
        EXPECT_NEAR(store.SetStart[0], c.start, 1e-9);
        // The third reading is two intervals after the start, whichever interval and start were
        // settled on. An interval of 0 puts all readings at the same time.
        EXPECT_NEAR(store.Times[2], c.start + 2 * c.interval / 86400.0, 1e-9);
    }
}

TEST(MemoryImageParser, SecondParseSizesEveryArrayByItsOwnSets) {
    // Sets of 10, 20 and 5 readings of 60.0 dB.
    const QByteArray three = fixture("three-sets");
    DataSetStore store;
    BadSet bad;
    // Three sets take 16 bytes each besides the 35 readings of two bytes, so the last address is
    // 1024 + 48 + 70 - 1 = 1141.
    ASSERT_EQ(ParseMemoryImage(three, 1024 + 16 * 3 + 2 * 35 - 1, kNow, store, bad),
              ParseResult::Ok);
    ASSERT_EQ(store.size(), 3);
    // The first two sets have 10 and 20 readings, so the third begins at index 30 of the shared
    // Levels and Times arrays.
    EXPECT_EQ(store.firstReading(2), 30);
    EXPECT_EQ(store.Levels.size(), 35u);

    // The same store is used again: going from three sets to one, no entry of the larger parse may
    // remain.
    ASSERT_EQ(ParseMemoryImage(exampleImage(), 1045, kNow, store, bad), ParseResult::Ok);
    for (size_t size :
         {store.SetStart.size(), store.SetInterval.size(), store.SetCount.size(),
          store.SetWeighting.size(), store.SetBegin.size(), store.SetEnd.size(),
          store.SetMaxIndex.size(), store.SetMinIndex.size(), store.SetAverage.size()})
        EXPECT_EQ(size, 1u);
    EXPECT_EQ(store.Levels.size(), 3u);
    EXPECT_EQ(store.Times.size(), 3u);
}

TEST(MemoryImageParser, SetEndingAtAnExcusedMarkerPastTheImageReadsNothingThere) {
    // The end marker pair would lie at 1280-1281, past an image cut at 1270:
    // the set is accepted by the excuse and its missing readings are 50.0 dB.
    QByteArray image = header(1);
    putSet(image, 1024, 121);
    // Readings start at 1038, so the cut at 1270 leaves 116 of the 121. The exact-size copy lets a
    // sanitizer catch a read of the other five.
    const ExactImage cut(image.left(1270));
    DataSetStore store;
    BadSet bad;
    ASSERT_EQ(ParseMemoryImage(cut.view, 1281, kNow, store, bad), ParseResult::Ok);
    ASSERT_EQ(store.Levels.size(), 121u);
    EXPECT_EQ(store.Levels.front(), 60.0f);
    EXPECT_EQ(store.Levels.back(), 50.0f);
}
