// The chart's state block: a round trip keeps every setting, point,
// annotation and cursor; every damaged block is refused and the chart stays
// as it was.
#include "chart/Chart.h"
#include "chart/ChartStateCodec.h"
#include "files/GraphFile.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace lx742;

namespace {

constexpr double kDay0 = 46000.0;

// The colours and numbers mostly differ from one another, so two fields swapped between saving and
// restoring would show up in the comparison.
ChartSettings unusualSettings() {
    ChartSettings s;
    // The title goes beyond ASCII and the subtitle is a single space, so text must come back
    // without lost characters or trimming.
    s.mainTitle = QStringLiteral("Main \u00e9");
    s.subTitle = QStringLiteral(" ");
    s.xAxisLabel = QStringLiteral("Time");
    s.yAxisLabel = QStringLiteral("dB");
    // The fourth number is the alpha value, so transparency has to survive the round trip too.
    s.graphForeColor = QColor(1, 2, 3, 4);
    s.graphBackColor = QColor(5, 6, 7);
    s.deskColor = QColor(8, 9, 10);
    s.textColor = QColor(11, 12, 13);
    s.yAxisColor = QColor(255, 0, 0);
    // Three colours although fillChart makes only two subsets: the list has its own length,
    // independent of the subset count.
    s.subsetLineColors = {QColor(255, 255, 0), QColor(255, 0, 0), QColor(0, 255, 0)};
    s.gridStyle = GridStyle::DashDot;
    s.lineWidth = 3;
    s.nullValueY = 9999.0;
    s.manualScaleX = true;
    s.manualMinX = kDay0;
    s.manualMaxX = kDay0 + 0.25;
    s.manualScaleY = true;
    s.manualMinY = 30;
    s.manualMaxY = 130;
    s.allowZooming = ZoomMode::Horizontal;
    // This is why the round trip expects cursor 0 to be hidden although its position and text are
    // restored.
    s.showVertLineAnnotations = false;
    s.showGraphAnnotations = true;
    s.allowDataHotSpots = true;
    return s;
}

void fillChart(Chart &chart) {
    chart.setSettings(unusualSettings());
    chart.setSubsets(2);
    chart.setPoints(6);
    // Point 3 is left out and stays null, which puts a break into the drawn line. The levels 50.5
    // to 55.5 are exact in a float, so they can be compared for equality.
    for (int i = 0; i < 6; ++i)
        if (i != 3)
            chart.setPoint(0, i, kDay0 + i / 86400.0, 50.5f + i);
    // The second subset gets one point among null ones, at a time and level that the first subset
    // does not use.
    chart.setPoint(1, 4, kDay0 + 0.1, 77.7f);
    // The annotation numbers 2, 5 and 6 have gaps, so the block must store the numbers themselves.
    // Number 6 has no text or colour but is still set, and must come back as present.
    chart.setGraphAnnotation(
        2, {2, kDay0, 51, QStringLiteral("12:00:00\r51.0 dB"), QColor(255, 255, 0)});
    chart.setGraphAnnotation(5, {0, kDay0 + 0.01, 60, QStringLiteral("text"), QColor()});
    chart.setGraphAnnotation(6, {0, 0, 0, QString(), QColor()});
    chart.setLineCursor(0, kDay0 + 1 / 86400.0, QStringLiteral("|t12:00:01\n51.5dB"));
    chart.setLineCursor(1, kDay0 + 5 / 86400.0, QStringLiteral("|t12:00:05\n55.5dB"));
    chart.setWeighting(Weighting::C);
}

// Equal drawings, a break (NaN) matching a break.
void expectSameDrawing(const QVector<QPointF> &a, const QVector<QPointF> &b) {
    // A different size ends this helper before the loop could index past the shorter list. The
    // calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x(), b[i].x()) << i;
        // NaN never equals NaN, so breaks are matched by isnan and only real levels are compared
        // by value.
        EXPECT_EQ(std::isnan(a[i].y()), std::isnan(b[i].y())) << i;
        if (!std::isnan(a[i].y())) {
            EXPECT_EQ(a[i].y(), b[i].y()) << i;
        }
    }
}

TEST(ChartState, RoundTripKeepsSettingsPointsAnnotationsAndCursors) {
    Chart source;
    fillChart(source);
    const QByteArray block = source.saveState();

    Chart restored;
    ASSERT_TRUE(restored.restoreState(block));
    // unusualSettings() builds a fresh value, so this compares with what was asked for and not
    // merely with what the source chart holds.
    EXPECT_TRUE(restored.settings() == unusualSettings());
    EXPECT_EQ(restored.subsets(), 2);
    EXPECT_EQ(restored.points(), 6);
    EXPECT_TRUE(restored.isNull(0, 3));
    EXPECT_EQ(restored.y(0, 5), 55.5f);
    EXPECT_EQ(restored.x(1, 4), kDay0 + 0.1);
    EXPECT_EQ(restored.graphAnnotation(2).color, QColor(255, 255, 0));
    EXPECT_EQ(restored.graphAnnotation(5).text, QStringLiteral("text"));
    EXPECT_TRUE(restored.hasGraphAnnotation(6));
    EXPECT_EQ(restored.lineCursor(1).text, QStringLiteral("|t12:00:05\n55.5dB"));
    EXPECT_FALSE(restored.isLineCursorShown(0)) << "the stored setting hides the cursors";
    EXPECT_EQ(restored.weighting(), Weighting::C);
    EXPECT_TRUE(restored.content() == source.content());
    expectSameDrawing(restored.drawnPoints(0), source.drawnPoints(0));
    // Saving the restored chart must give the same bytes, so encoding may not depend on how the
    // chart came by its content.
    EXPECT_EQ(restored.saveState(), block);
}

TEST(ChartState, RestoreReplacesEverythingOfTheOldState) {
    Chart chart;
    fillChart(chart);
    // The block of an untouched chart has one subset and no annotations or cursors, so whatever
    // remains of the filled chart after restoring shows up below.
    const QByteArray block = Chart().saveState();
    ASSERT_TRUE(chart.restoreState(block));
    EXPECT_EQ(chart.subsets(), 1);
    EXPECT_FALSE(chart.hasGraphAnnotation(5));
    // The annotation must vanish from the drawing as well as from the stored content.
    EXPECT_FALSE(chart.isGraphAnnotationShown(5));
    EXPECT_FALSE(chart.lineCursor(0).set);
    EXPECT_TRUE(chart.drawnPoints(0).isEmpty());
}

// Offset of the subsets count in a block of a chart with no annotations:
// after it come the points count (4), the points (12 bytes each), the
// annotation count (4), two cursors (1 + 8 + 4 each, empty texts) and the
// weighting (1).
qsizetype countsOffset(const QByteArray &block, int points) {
    // Counted from the end, because the settings before the counts hold texts of varying length.
    // With 2 points this is the size less 1 + 26 + 4 + 24 + 4 + 4, so 63 bytes before the end. It
    // holds for a single subset only, since the points are counted once.
    return block.size() - 1 - 2 * 13 - 4 - points * 12 - 4 - 4;
}

// The same block as the first version wrote it: no weighting byte.
QByteArray asFirstVersion(const QByteArray &block) {
    // left() makes a separate array, so the caller's block keeps its weighting. The version is a
    // 16-bit number at offset 4, right after the four magic bytes.
    QByteArray old = block.left(block.size() - 1);
    qToLittleEndian(quint16(1), old.data() + 4);
    return old;
}

TEST(ChartState, TheWeightingIsKeptAndBlocksOfTheFirstVersionReadAsBefore) {
    for (const Weighting w : {Weighting::Unknown, Weighting::A, Weighting::C, Weighting::Mixed}) {
        Chart source;
        fillChart(source);
        source.setWeighting(w);
        Chart restored;
        ASSERT_TRUE(restored.restoreState(source.saveState()));
        EXPECT_EQ(restored.weighting(), w);
    }
    Chart source;
    fillChart(source);
    const QByteArray block = source.saveState();
    // Confirms that the weighting is the last byte, which asFirstVersion and the damaged block
    // below depend on.
    ASSERT_EQ(block.back(), char(Weighting::C));
    Chart old;
    ASSERT_TRUE(old.restoreState(asFirstVersion(block)));
    ChartContent expected = source.content();
    // A block without the weighting byte reads as Unknown; everything else must equal the source.
    expected.weighting = Weighting::Unknown;
    EXPECT_TRUE(old.content() == expected);
    // The same extra byte that a newer block needs is a surplus byte under version 1, so the
    // version decides how long a block may be.
    EXPECT_FALSE(old.restoreState(asFirstVersion(block) + char(Weighting::C)))
        << "the first version has no weighting byte";
    QByteArray unknownWeighting = block;
    // 4 stands for none of the weightings tried above, so it has to be refused rather than stored
    // as an odd enum value.
    unknownWeighting.back() = char(4);
    EXPECT_FALSE(old.restoreState(unknownWeighting));
}

// Takes the block by value, so the good block stays intact for the next case. Four bytes from `at`
// must lie inside it, as nothing here checks that.
QByteArray withU32(QByteArray block, qsizetype at, quint32 value) {
    qToLittleEndian(value, block.data() + at);
    return block;
}

TEST(ChartState, DamagedBlocksAreRefusedAndTheChartStaysAsItWas) {
    Chart small;
    small.setPoints(2);
    small.setPoint(0, 0, kDay0, 60.0f);
    const QByteArray good = small.saveState();
    const qsizetype counts = countsOffset(good, 2);
    // If the layout changes, the test stops here. Otherwise the damage below could land on other
    // bytes and the blocks might be refused for the wrong reason.
    ASSERT_EQ(qFromLittleEndian<quint32>(good.constData() + counts), 1u) << "layout assumed";
    ASSERT_EQ(qFromLittleEndian<quint32>(good.constData() + counts + 4), 2u);

    struct Case {
        const char *name;
        QByteArray block;
    };
    // replace() edits in place, hence the copies of the good block. The version bytes are given
    // with their length because a zero byte would end a plain C string. Offset 6 follows the magic
    // and the version, so it holds the length of the first text.
    QList<Case> cases{
        {"empty", QByteArray()},
        {"foreign magic", QByteArray(good).replace(0, 4, "GHF1")},
        {"unknown version", QByteArray(good).replace(4, 2, QByteArray("\x03\x00", 2))},
        {"version 0", QByteArray(good).replace(4, 2, QByteArray("\x00\x00", 2))},
        {"bytes after the block", good + QByteArray(1, '\0')},
        {"absurd point count", withU32(good, counts + 4, 0x7fffffff)},
        {"absurd subset count", withU32(good, counts, 0xffffffff)},
        {"absurd annotation count", withU32(good, good.size() - 1 - 2 * 13 - 4, 0x10000000)},
        {"string longer than the block", withU32(good, 6, 0x7ffffff0)},
    };
    // Cuts the block after each byte from the first to the last but one, so the end falls once
    // inside or between all of its fields. The length 0 is the "empty" case above.
    for (qsizetype n = 1; n < good.size(); ++n)
        cases.append({"truncated", good.left(n)});

    Chart chart;
    fillChart(chart);
    // One filled chart goes through all the refusals and is compared with this copy at the end, so
    // a partial change by any of them would be noticed.
    const ChartContent before = chart.content();
    const QVector<QPointF> drawnBefore = chart.drawnPoints(0);
    for (const Case &c : cases) {
        EXPECT_FALSE(chart.restoreState(c.block)) << c.name << " (" << c.block.size() << " bytes)";
        // The decoder is also called directly: a refused block must leave its output at the
        // default value, with no half-read content in it.
        ChartContent untouched;
        EXPECT_FALSE(ChartStateCodec::decode(c.block, untouched)) << c.name;
        EXPECT_TRUE(untouched == ChartContent()) << c.name;
    }
    EXPECT_TRUE(chart.content() == before);
    expectSameDrawing(chart.drawnPoints(0), drawnBefore);
    EXPECT_TRUE(chart.isGraphAnnotationShown(5));
    EXPECT_TRUE(chart.restoreState(good)) << "the good block itself is accepted";
}

// A chart as the program leaves it, with subsets of given size.
ChartContent contentOf(int subsets, int points) {
    // x and y are filled in step and must stay equally long. Levels run from 40 to 129 and then
    // repeat, so point 90 is at 40 again; all are finite and clear of the null value.
    ChartContent c;
    c.points = points;
    c.subsets.resize(size_t(subsets));
    for (Subset &s : c.subsets)
        for (int i = 0; i < points; ++i) {
            s.x.push_back(kDay0 + i / 86400.0);
            s.y.push_back(40.0f + float(i % 90));
        }
    return c;
}

// The annotations are numbered from 5 to 4 + count, and their first field alternates between 0 and
// 2. The tests below rely on this range to find the last one and to pick a number outside it.
ChartContent withAnnotations(int count) {
    ChartContent c = contentOf(1, 3);
    for (int i = 0; i < count; ++i)
        c.annotations.insert(
            5 + i, {i % 2 ? 2 : 0, kDay0 + i / 86400.0, 60, QStringLiteral("n"), QColor()});
    return c;
}

TEST(ChartState, BlocksBeyondWhatTheProgramWritesOrHoldsNonFiniteNumbersAreRefused) {
    using Codec = ChartStateCodec;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A text of exactly the limit and one a single character longer test both sides of it.
    const QString longest(Codec::kMaxTextLength, QLatin1Char('W'));
    const QString tooLong = longest + QLatin1Char('W');
    // Characters outside the 16-bit range: two UTF-16 units, four UTF-8 bytes.
    QString pairs;
    // Each character takes two units, so half as many fill the limit while needing four times as
    // many UTF-8 bytes per character as a plain letter. The case is accepted, so the limit counts
    // UTF-16 units and not bytes.
    for (int i = 0; i < Codec::kMaxTextLength / 2; ++i)
        pairs += QString::fromUcs4(U"\U0001F50A", 1);
    using Change = std::function<void(ChartContent &)>;
    struct Case {
        const char *name;
        // The content is built only when its case runs, so the largest ones do not all sit in
        // memory together.
        std::function<ChartContent()> make;
        bool accepted;
    };
    // The returned function owns a copy of the content and changes only that, so one case cannot
    // spoil the base for the next. It is mutable because the change is made to the captured copy.
    const auto from = [](ChartContent c, Change change) {
        return [c, change]() mutable {
            change(c);
            return c;
        };
    };
    const ChartContent base = contentOf(1, 3);
    const int maxPoints = int(Codec::kMaxPoints);
    const int maxSubsets = int(Codec::kMaxSubsets);
    const int maxAnnotations = int(Codec::kMaxAnnotations);
    // Cases at a limit are accepted and those one beyond it refused, so a limit that moves either
    // way fails here. The other refused cases spoil one value in content that is otherwise good.
    const Case cases[] = {
        {"points at the limit", [&] { return contentOf(1, maxPoints); }, true},
        {"one point more", [&] { return contentOf(1, maxPoints + 1); }, false},
        {"full subsets at the limit", [&] { return contentOf(maxSubsets, maxPoints); }, true},
        {"one subset more", [&] { return contentOf(maxSubsets + 1, 3); }, false},
        {"annotations at the limit", [&] { return withAnnotations(maxAnnotations); }, true},
        {"one annotation more", [&] { return withAnnotations(maxAnnotations + 1); }, false},
        {"title at the limit", from(base, [&](ChartContent &c) { c.settings.mainTitle = longest; }),
         true},
        {"title of wide characters",
         from(base, [&](ChartContent &c) { c.settings.mainTitle = pairs; }), true},
        {"title one longer", from(base, [&](ChartContent &c) { c.settings.mainTitle = tooLong; }),
         false},
        {"a megabyte of title",
         from(base, [&](ChartContent &c) { c.settings.mainTitle = QString(1 << 20, 'T'); }), false},
        {"subtitle", from(base, [&](ChartContent &c) { c.settings.subTitle = tooLong; }), false},
        {"axis label", from(base, [&](ChartContent &c) { c.settings.yAxisLabel = tooLong; }),
         false},
        {"annotation text",
         from(base,
              [&](ChartContent &c) {
                  // The base has no annotations, so this adds number 5. Its time and level are
                  // finite, which leaves the text as the only reason to refuse it.
                  c.annotations[5] = {0, kDay0, 60, tooLong, QColor()};
              }),
         false},
        {"cursor text",
         from(base,
              [&](ChartContent &c) {
                  // The cursor is marked as set and has a finite position, so again only the text
                  // is wrong.
                  c.cursors[1] = {true, kDay0, tooLong};
              }),
         false},
        {"NaN point time", from(base, [&](ChartContent &c) { c.subsets[0].x[1] = nan; }), false},
        {"infinite point level",
         from(base, [&](ChartContent &c) { c.subsets[0].y[2] = float(inf); }), false},
        {"NaN point level", from(base, [&](ChartContent &c) { c.subsets[0].y[0] = float(nan); }),
         false},
        {"infinite annotation time",
         from(base,
              [&](ChartContent &c) {
                  // Negative infinity is refused as well, so a test against an upper bound alone
                  // would not do.
                  c.annotations[5] = {2, -inf, 60, {}, QColor()};
              }),
         false},
        {"NaN annotation level",
         from(base,
              [&](ChartContent &c) {
                  c.annotations[5] = {2, kDay0, nan, {}, QColor()};
              }),
         false},
        {"NaN cursor",
         from(base,
              [&](ChartContent &c) {
                  c.cursors[0] = {true, nan, {}};
              }),
         false},
        {"infinite scale", from(base, [&](ChartContent &c) { c.settings.manualMaxX = inf; }),
         false},
        {"NaN scale", from(base, [&](ChartContent &c) { c.settings.manualMinY = nan; }), false},
        {"NaN null value", from(base, [&](ChartContent &c) { c.settings.nullValueY = nan; }),
         false},
        {"widest line", from(base, [&](ChartContent &c) { c.settings.lineWidth = 10; }), true},
        {"line too wide", from(base, [&](ChartContent &c) { c.settings.lineWidth = 11; }), false},
        {"negative line", from(base, [&](ChartContent &c) { c.settings.lineWidth = -1; }), false},
        {"line colours at the limit",
         from(base,
              [&](ChartContent &c) {
                  // The base has one subset, so the number of colours is checked against its own
                  // limit and not against the subsets.
                  c.settings.subsetLineColors = QList<QColor>(int(Codec::kMaxLineColors), Qt::red);
              }),
         true},
        {"one line colour more",
         from(base,
              [&](ChartContent &c) {
                  c.settings.subsetLineColors =
                      QList<QColor>(int(Codec::kMaxLineColors) + 1, Qt::red);
              }),
         false},
    };
    for (const Case &c : cases) {
        const ChartContent content = c.make();
        // Content beyond the limits is encoded as well, since it is the decoder that has to refuse
        // it when reading.
        const QByteArray block = Codec::encode(content);
        ChartContent decoded;
        EXPECT_EQ(Codec::decode(block, decoded), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(decoded == content) << c.name;
        } else {
            // Comparing with the default content also works for the NaN cases, because the NaN
            // itself must never reach the output.
            EXPECT_TRUE(decoded == ChartContent()) << c.name;
        }
    }
}

TEST(ChartState, BlockLargerThanAGraphFileHoldsIsRefused) {
    // Every count and text within its limit, only the whole too large.
    ChartContent c = contentOf(1, 3);
    // Shares the largest block size among all the annotations. Integer division may round the
    // texts down a little, but their other fields and the rest of the block push the whole above
    // the limit.
    const int each = GraphFile::kMaxBlockBytes / int(ChartStateCodec::kMaxAnnotations);
    for (int i = 0; i < int(ChartStateCodec::kMaxAnnotations); ++i)
        c.annotations.insert(5 + i, {0, kDay0, 60, QString(each, 'a'), QColor()});
    const QByteArray block = ChartStateCodec::encode(c);
    // Makes sure that the block really is too large; otherwise a refusal would prove nothing about
    // its size.
    ASSERT_GT(block.size(), GraphFile::kMaxBlockBytes);
    ChartContent decoded;
    EXPECT_FALSE(ChartStateCodec::decode(block, decoded));
}

TEST(ChartState, ChartTakesAsManyAnnotationsAsAFileMayHoldAndDrawsThem) {
    const ChartContent many = withAnnotations(int(ChartStateCodec::kMaxAnnotations));
    Chart chart;
    chart.resize(800, 500);
    // Number 3 lies below the range that withAnnotations fills, so it can only disappear by being
    // removed, not by being overwritten.
    chart.setGraphAnnotation(3, {2, kDay0, 50, QString(), QColor()});
    ASSERT_TRUE(chart.restoreState(ChartStateCodec::encode(many)));
    EXPECT_EQ(chart.content().annotations.size(), qsizetype(ChartStateCodec::kMaxAnnotations));
    EXPECT_FALSE(chart.hasGraphAnnotation(3)) << "the old ones are gone";
    EXPECT_TRUE(chart.isGraphAnnotationShown(5));
    // Numbering starts at 5, so the last annotation is 5 + kMaxAnnotations - 1.
    EXPECT_TRUE(chart.isGraphAnnotationShown(4 + int(ChartStateCodec::kMaxAnnotations)));
    // No assertion looks at the picture; drawing this many annotations only has to complete.
    chart.replotNow();

    // One more is refused whole; the chart keeps what it had.
    EXPECT_FALSE(chart.restoreState(
        ChartStateCodec::encode(withAnnotations(int(ChartStateCodec::kMaxAnnotations) + 1))));
    // The refused block differs from the held one by a single annotation, so equality here shows
    // that none of it was taken over.
    EXPECT_TRUE(chart.content() == many);
}

} // namespace
