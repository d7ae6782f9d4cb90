/*
 * Turns reading lists into graph points and checks what becomes of rows that do not convert.
 * readingsGraphEnds comes first: it looks at the date and time of the first and last rows and
 * yields either the X limits or a reason to stop. Only a Ready graph goes on to fillReadingsGraph,
 * which converts the rows one by one and puts kNull where a level is missing. The DateTimeText
 * passed to both carries the conventions, so the same text can be a level in one locale and not in
 * another.
 */
#include "files/ReadingsGraph.h"
#include "graph/DateTimeValue.h"
#include "support/GraphFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lx742;
using namespace lx742::test;

namespace {

using Outcome = ReadingsGraph::Outcome;
constexpr float kNull = 9999.0f;

ReadingTable tableOf(std::initializer_list<const char *> lines) {
    ReadingTable table('\t');
    for (const char *line : lines)
        table.appendLine(QString(line));
    return table;
}

double at(int hour, int minute, int second) {
    return toDateTimeValue(QDate(2024, 3, 15), QTime(hour, minute, second));
}

struct CountingProgress : Progress {
    // Still -1 if started was never called.
    int steps = -1;
    int stepsDone = 0;
    void started(int s) override { steps = s; }
    void advanced(int position) override { stepsDone = position; }
    bool cancelRequested() override { return false; }
};

class ReadingsGraphTest : public ::testing::Test {
protected:
    const DateTimeText dates{Conventions(), QDate(2026, 12, 15)};
};

} // namespace

TEST_F(ReadingsGraphTest, AListWithoutADateInRowOneHasNoData) {
    // A table without lines counts as one empty row.
    EXPECT_EQ(readingRows(ReadingTable('\t')), 1);
    EXPECT_EQ(readingsGraphEnds(ReadingTable('\t'), dates).outcome, Outcome::NoData);
    // Only the first row's date decides: the second row is complete, yet the list has no data.
    const ReadingTable noDate = tableOf({"\t10:00:00\t60.0", "2024-03-15\t10:00:01\t61.0"});
    EXPECT_EQ(readingRows(noDate), 2);
    EXPECT_EQ(readingsGraphEnds(noDate, dates).outcome, Outcome::NoData);
}

// The text reported is the date, a space and the time. The space stays when the time is empty,
// hence the blank at the end of "2024-03-15 ". In a list of one row, that row is both first and
// last.
TEST_F(ReadingsGraphTest, TheFirstOrLastRowThatDoesNotConvertIsNamed) {
    const struct {
        const char *name;
        ReadingTable table;
        const char *unreadable;
    } cases[] = {
        {"header line", tableOf({"Date\tTime\tLevel", "2024-03-15\t10:00:00\t60.0"}), "Date Time"},
        {"last row", tableOf({"2024-03-15\t10:00:00\t60.0", "2024-03-15\t25:00:00\t61.0"}),
         "2024-03-15 25:00:00"},
        {"one row, no time", tableOf({"2024-03-15\t\t60.0"}), "2024-03-15 "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ReadingsGraph graph = readingsGraphEnds(c.table, dates);
        EXPECT_EQ(graph.outcome, Outcome::EndsUnreadable);
        EXPECT_EQ(graph.unreadableText, c.unreadable);
    }
}

TEST_F(ReadingsGraphTest, RowsBecomePointsAndABadRowStaysNull) {
    const ReadingTable table = tableOf({
        "2024-03-15\t10:00:00\t60.5\tdBA",
        "2024-03-15\tnoon\t61.0",     // no time: neither X nor Y
        "2024-03-15\t10:00:02\tloud", // no value: X only
        "2024-03-15\t10:00:03\t",     // no value at all
        "2024-03-15\t10:00:04\t-3.25",
    });
    ReadingsGraph graph = readingsGraphEnds(table, dates);
    // The bad rows lie between the ends, so they do not stop the graph here.
    ASSERT_EQ(graph.outcome, Outcome::Ready);
    EXPECT_DOUBLE_EQ(graph.minX, at(10, 0, 0));
    EXPECT_DOUBLE_EQ(graph.maxX, at(10, 0, 4));

    CountingProgress progress;
    fillReadingsGraph(graph, table, dates, kNull, &progress);
    // Bad rows are counted as steps too: five rows, five steps.
    EXPECT_EQ(progress.steps, 5);
    EXPECT_EQ(progress.stepsDone, 5);
    // A row whose time cannot be read keeps X at 0.0 and loses its level as well, although 61.0 is
    // a valid number. A row that lacks only the level keeps its X.
    const std::vector<double> x = {at(10, 0, 0), 0.0, at(10, 0, 2), at(10, 0, 3), at(10, 0, 4)};
    const std::vector<float> y = {60.5f, kNull, kNull, kNull, -3.25f};
    ASSERT_EQ(graph.x.size(), x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_DOUBLE_EQ(graph.x[i], x[i]) << "point " << i;
        EXPECT_FLOAT_EQ(graph.y[i], y[i]) << "point " << i;
    }
}

TEST_F(ReadingsGraphTest, ValuesTakeTheSystemsDecimalSeparator) {
    const DateTimeText german(germanConventions(), QDate(2026, 12, 15));
    const ReadingTable table =
        tableOf({"15.03.2024\t10:00:00\t60,5", "15.03.2024\t10:00:01\t61.5"});
    ReadingsGraph graph = readingsGraphEnds(table, german);
    ASSERT_EQ(graph.outcome, Outcome::Ready);
    fillReadingsGraph(graph, table, german, kNull);
    EXPECT_FLOAT_EQ(graph.y[0], 60.5f);
    // A point is a group separator here: "61.5" is no 61,5.
    EXPECT_FLOAT_EQ(graph.y[1], kNull);
    EXPECT_DOUBLE_EQ(graph.x[1], at(10, 0, 1));
}

TEST_F(ReadingsGraphTest, ValuesReadAsTheLocaleReadsThem) {
    // Signs, exponents, bare points, blanks and group separators, which the locales judge
    // differently: "1,234.5" is a number in US conventions and "1.234,5" in German ones. 16777217
    // is 2^24 + 1, the first whole number a float cannot hold, and 3.4028236e38 lies just above
    // the largest finite float.
    const char *const texts[] = {
        "60.5",
        "-3.25",
        "0",
        "007.10",
        "0.1",
        "85.34",
        "129.96",
        "1e3",
        "+5",
        "5.",
        ".5",
        "1.2.3",
        "1,234.5",
        "1.234,5",
        "60,5",
        "123456789012345",
        "1234567890123456",
        "0.000000000000001",
        "-",
        "",
        " 60.5",
        "60.5 ",
        "16777217",
        "3.4028236e38",
        "nan",
    };
    const Conventions conventions[] = {Conventions(), usConventions(), germanConventions()};
    for (const Conventions &c : conventions) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const DateTimeText reader(c, QDate(2026, 12, 15));
        // One row for each text, in order, so point i belongs to texts[i]. The date is written in
        // the locale under test so that the rows convert and only the level varies.
        ReadingTable table('\t');
        for (const char *text : texts)
            table.appendLine(
                QString("%1\t10:00:00\t%2")
                    .arg(c.locale.toString(QDate(2024, 3, 15), c.shortDateFormat), text));
        ReadingsGraph graph = readingsGraphEnds(table, reader);
        // The last level is "nan", but the ends are judged by date and time alone.
        ASSERT_EQ(graph.outcome, Outcome::Ready);
        fillReadingsGraph(graph, table, reader, kNull);
        for (size_t i = 0; i < std::size(texts); ++i) {
            bool ok = false;
            // QLocale itself sets the expected value, and the comparison below is exact: a reader
            // with its own shortcuts must still round to the same float.
            const float expected = c.locale.toFloat(QString(texts[i]), &ok);
            // Neither NaN nor infinity is a level.
            EXPECT_EQ(graph.y[i], ok && std::isfinite(expected) ? expected : kNull)
                << '"' << texts[i] << '"';
        }
    }
}
