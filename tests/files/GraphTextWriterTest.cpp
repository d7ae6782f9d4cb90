/*
 * Writes small graphs to text files in a temporary folder and compares the bytes, the reported
 * outcome and the line count. The points come from pointsAfter as offsets in seconds from a fixed
 * start, and some tests then set an X to 0.0 to mark a point without data. Ranges are 1-based and
 * include both ends; chooseRange, tested on its own, makes them from the texts a user enters.
 * CancelAfter stands in for the progress display, to stop a save part way.
 */
#include "files/GraphTextWriter.h"
#include "support/GraphFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::test;

namespace {

QByteArray contents(const QString &fileName) {
    QFile f(fileName);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Cancels once the given number of lines is written.
struct CancelAfter : Progress {
    explicit CancelAfter(int lines) : limit(lines) {}
    int limit;
    // Stays -1 if the writer never calls started, which a real count of 0 could not show.
    int steps = -1;
    int lines = 0;
    void started(int s) override { steps = s; }
    void advanced(int position) override { lines = position; }
    // Depends on advanced being given the number of lines done: with a limit of 2 it first answers
    // true after the second line.
    bool cancelRequested() override { return lines >= limit; }
};

class GraphTextWriterTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(GraphTextWriterTest, WritesDateTimeAndLevelPerLineWithCrLf) {
    // The start is 14:05:09, so midnight is 35691 s later. The offset 0.6 s still prints second
    // 09, because fractions are cut and not rounded; 35690.9996 s is less than half a millisecond
    // short of midnight and is carried over, date included.
    const PointVectors points = pointsAfter(
        kNewYearsEve, {{0.0, 85.34f}, {0.6, 92.0f}, {35690.9996, 47.66f}, {35691.0, 30.0f}});
    const GraphTextWriter writer(usConventions(), '\t');
    const auto result = writer.WriteGraphText(points, path("g.txt"), {1, 4});
    EXPECT_EQ(result.outcome, GraphTextWriter::Outcome::Written);
    EXPECT_EQ(result.lines, 4);
    // 14:05:09 + 35690.9996 s rounds up to midnight: the next day's date, 00:00:00.
    EXPECT_EQ(contents(path("g.txt")), "12/31/2008\t14:05:09\t85.3\r\n"
                                       "12/31/2008\t14:05:09\t92.0\r\n"
                                       "1/1/2009\t00:00:00\t47.7\r\n"
                                       "1/1/2009\t00:00:00\t30.0\r\n");
}

// The level takes the locale's decimal separator but no group separator: 1234.56 becomes "1234,6",
// not "1.234,6". The range {2, 2} then writes the second point alone.
TEST_F(GraphTextWriterTest, TimeAlwaysUsesColonsAndLevelTheLocalesSeparator) {
    const PointVectors points = pointsAfter(kNewYearsEve, {{0.0, 85.34f}, {3600.0, 1234.56f}});
    GraphTextWriter(germanConventions(), '\t').WriteGraphText(points, path("de.txt"), {1, 2});
    EXPECT_EQ(contents(path("de.txt")), "31.12.2008\t14:05:09\t85,3\r\n"
                                        "31.12.2008\t15:05:09\t1234,6\r\n");

    GraphTextWriter(usConventions(), ',').WriteGraphText(points, path("us.csv"), {2, 2});
    EXPECT_EQ(contents(path("us.csv")), "12/31/2008,15:05:09,1234.6\r\n");
}

TEST(LineRange, AllOrTheSelectedLinesKeptWithinTheGraph) {
    using O = RangeChoice::Outcome;
    // Expected ranges for a graph of ten lines. Reversed ends are swapped, so 10..3 gives 3..10,
    // and the upper end is cut to 10. The minus of "-5" has no effect on the size: 5..3 is swapped
    // to 3..5. A start of 0 is raised to 1 but an end of 0 stays, so 0..0 gives the empty range
    // 1..0. The last bad number does not fit in 32 bits.
    const struct {
        // When set, the two texts are not looked at, so even "junk" gives the whole graph.
        bool all;
        const char *from, *to;
        O outcome;
        int wantFrom, wantTo;
    } cases[] = {
        {true, "junk", "", O::Chosen, 1, 10},
        {false, "0", "10", O::Chosen, 1, 10},
        {false, "10", "3", O::Chosen, 3, 10},
        {false, "5", "50", O::Chosen, 5, 10},
        {false, "20", "30", O::Chosen, 20, 10}, // starts past the end: nothing to write
        {false, "-5", "3", O::Chosen, 3, 5},
        {false, " +4", "7", O::Chosen, 4, 7},
        {false, "0", "0", O::Chosen, 1, 0},
        {false, "abc", "3", O::InvalidInteger, 0, 0},
        {false, "1", "", O::InvalidInteger, 0, 0},
        {false, "1", "2x", O::InvalidInteger, 0, 0},
        {false, "1", "-", O::InvalidInteger, 0, 0},
        {false, "99999999999", "1", O::InvalidInteger, 0, 0},
    };
    for (const auto &c : cases) {
        const RangeChoice r = chooseRange(c.all, c.from, c.to, 10);
        EXPECT_EQ(r.outcome, c.outcome) << c.from << ".." << c.to;
        // With InvalidInteger the range has no meaning, so the zeros in the table are not
        // compared.
        if (c.outcome == O::Chosen) {
            EXPECT_EQ(r.range.from, c.wantFrom) << c.from << ".." << c.to;
            EXPECT_EQ(r.range.to, c.wantTo) << c.from << ".." << c.to;
        }
    }
}

TEST_F(GraphTextWriterTest, StopsBeforeAPointThatNeverReceivedData) {
    const GraphTextWriter writer(usConventions(), '\t');
    PointVectors points = pointsAfter(kNewYearsEve, {{0, 60.0f}, {1, 61.0f}, {2, 62.0f}});
    // An X of zero marks a point that holds no data, whatever its Y is.
    points.xs[1] = 0.0;
    const auto mid = writer.WriteGraphText(points, path("mid.txt"), {1, 3});
    EXPECT_EQ(mid.lines, 1);
    // The data counts as ended at the first empty point, although the third point still has a time
    // and a level.
    EXPECT_TRUE(mid.toTheEnd);
    EXPECT_EQ(contents(path("mid.txt")), "12/31/2008\t14:05:09\t60.0\r\n");
}

// Whether a range holds all of the graph's data: what tells a save of the
// whole recording from a save of some of it.
TEST_F(GraphTextWriterTest, SaysWhetherTheLinesWrittenRanToTheEndOfTheData) {
    const GraphTextWriter writer(usConventions(), '\t');
    PointVectors points = pointsAfter(kNewYearsEve, {{0, 60.0f}, {1, 61.0f}, {2, 62.0f}});
    points.xs.push_back(0.0); // a fourth point that never received data
    points.ys.push_back(0.0f);
    // Four points, of which three hold data. The range 1..3 reaches the end because only the empty
    // point follows it, and 1..4 writes the same three lines; 1..2 leaves the third point out and
    // so does not.
    const struct {
        LineRange range;
        int lines;
        bool toTheEnd;
    } cases[] = {
        {{1, 4}, 3, true}, {{1, 3}, 3, true}, {{2, 3}, 2, true},
        {{1, 2}, 2, false}, {{1, 1}, 1, false},
    };
    for (const auto &c : cases) {
        const auto result = writer.WriteGraphText(points, path("r.txt"), c.range);
        EXPECT_EQ(result.outcome, GraphTextWriter::Outcome::Written) << c.range.from << ".." << c.range.to;
        EXPECT_EQ(result.lines, c.lines) << c.range.from << ".." << c.range.to;
        EXPECT_EQ(result.toTheEnd, c.toTheEnd) << c.range.from << ".." << c.range.to;
    }
}

// A range without a point that holds data writes no file, and leaves one
// that stood there as it was.
TEST_F(GraphTextWriterTest, ARangeWithoutDataTouchesNoFile) {
    const GraphTextWriter writer(usConventions(), '\t');
    PointVectors points = pointsAfter(kNewYearsEve, {{0, 60.0f}, {1, 61.0f}, {2, 62.0f}});
    points.xs[2] = 0.0;
    QFile old(path("old.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept\r\n");
    // Closing flushes the buffered text, so that contents() can read it through its own handle.
    old.close();
    // In turn: a range that starts on the emptied third point, one past the last point, one that
    // starts past its own end, and the empty range that chooseRange gives for 0..0.
    const LineRange empty[] = {{3, 3}, {4, 9}, {5, 3}, {1, 0}};
    for (const LineRange range : empty) {
        const auto result = writer.WriteGraphText(points, path("old.txt"), range);
        EXPECT_EQ(result.outcome, GraphTextWriter::Outcome::NothingToWrite) << range.from;
        EXPECT_EQ(contents(path("old.txt")), "kept\r\n");
    }
    // With the first point empty, writing would stop before its first line, although the second
    // point holds data. No file may be created for that.
    points.xs[0] = 0.0;
    EXPECT_EQ(writer.WriteGraphText(points, path("first.txt"), {1, 3}).outcome,
              GraphTextWriter::Outcome::NothingToWrite);
    EXPECT_FALSE(QFile::exists(path("first.txt")));
}

TEST_F(GraphTextWriterTest, CancelKeepsTheLinesWrittenSoFar) {
    const PointVectors points =
        pointsAfter(kNewYearsEve, {{0, 60.0f}, {1, 61.0f}, {2, 62.0f}, {3, 63.0f}});
    CancelAfter progress(2);
    const auto result = GraphTextWriter(usConventions(), '\t')
                            .WriteGraphText(points, path("c.txt"), {2, 4}, &progress);
    EXPECT_EQ(result.outcome, GraphTextWriter::Outcome::Cancelled);
    EXPECT_EQ(result.lines, 2);
    // The steps announced are the lines of the range, 4 - 2 + 1 = 3, and not the two that were
    // written before the cancel.
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(contents(path("c.txt")), "12/31/2008\t14:05:10\t61.0\r\n"
                                       "12/31/2008\t14:05:11\t62.0\r\n");
}

TEST_F(GraphTextWriterTest, AFileThatCannotBeCreatedIsReportedAndAnOldOneIsReplaced) {
    const PointVectors points = pointsAfter(kNewYearsEve, {{0, 60.0f}});
    const GraphTextWriter writer(usConventions(), '\t');
    const auto result = writer.WriteGraphText(points, path("no/such/folder/g.txt"), {1, 1});
    EXPECT_EQ(result.outcome, GraphTextWriter::Outcome::CannotCreate);
    EXPECT_EQ(result.lines, 0);
    EXPECT_FALSE(QFile::exists(path("no/such/folder/g.txt")));

    QFile old(path("old.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new text, so that a writer which did not cut the old file would leave a tail
    // behind.
    old.write("a much longer file that stood here before\r\n");
    old.close();
    writer.WriteGraphText(points, path("old.txt"), {1, 1});
    EXPECT_EQ(contents(path("old.txt")), "12/31/2008\t14:05:09\t60.0\r\n");
}
