// A graph saved as text, opened as a reading list and graphed again gives
// the same points, to the second and to the written decimal, whatever the
// system's conventions.
#include "files/GraphTextWriter.h"
#include "files/GridTextWriter.h"
#include "files/ReadingsGraph.h"
#include "files/TextFileReader.h"
#include "support/GraphFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace lx742;
using namespace lx742::test;

namespace {

// Passed as the level for a row that has none. It lies far from the levels used below, so a row
// that fails to convert shows up in the comparison.
constexpr float kNull = 9999.0f;
// A fixed day, because the first point falls on it and the date texts of the cases spell it out.
const QDate kToday(2026, 12, 15);

struct Case {
    const char *name;
    Conventions conventions;
    // The date text the first point is written with: proof of the format in use.
    const char *firstDate;
};

// GoogleTest finds this overload by argument-dependent lookup and names the case in its messages;
// otherwise it would fall back to dumping the bytes of the struct.
void PrintTo(const Case &c, std::ostream *out) {
    *out << c.name;
}

Case withShortDate(const char *name, const QLocale &locale, const char *firstDate) {
    return {name, Conventions::fromLocale(locale), firstDate};
}

class ReadingListRoundTrip : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ReadingListRoundTrip, SavedGraphTextGraphsToTheSamePoints) {
    const Case &c = GetParam();
    // Seconds apart, across midnight into the next day.
    const PointVectors points =
        pointsAfter(QDateTime(kToday, QTime(23, 59, 57)), {{0, 85.34f},
                                                           {1, 30.0f},
                                                           {2, 129.96f},
                                                           {3, 47.76f},
                                                           {4, 60.04f},
                                                           {3600, 0.0f},
                                                           {86399, 101.1f}});
    const int count = points.count();
    // A .csv file is written with ';' where values carry a comma, with ',' elsewhere.
    const QStringList names = {"graph.txt", "graph.csv"};
    QTemporaryDir dir;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        // Writer and reader must agree on this character. With German conventions the .csv line
        // starts 15.12.26;23:59:57;85,3 and the reader is given the decimal comma to work out the
        // same ';'.
        const QChar separator = gridSeparatorFor(name, c.conventions);
        const GraphTextWriter writer(c.conventions, separator.toLatin1());
        ASSERT_EQ(writer.WriteGraphText(points, path, {1, count}).lines, count);

        const TextReadResult read =
            ReadTextFile(path, name.endsWith(".csv")
                                   ? FieldSeparators::csv(c.conventions.locale.decimalPoint()[0])
                                   : FieldSeparators::txt());
        ASSERT_EQ(read.outcome, TextReadResult::Outcome::Read);
        ASSERT_EQ(read.table.lineCount(), count);
        // Rows and columns count from 1.
        EXPECT_EQ(read.table.cell(1, 1), c.firstDate);

        const DateTimeText dates(c.conventions, kToday);
        // The order matters: the first call converts the end rows and sets the outcome and the X
        // limits, and the second fills in the points of a graph that is Ready.
        ReadingsGraph graph = readingsGraphEnds(read.table, dates);
        ASSERT_EQ(graph.outcome, ReadingsGraph::Outcome::Ready)
            << graph.unreadableText.toStdString();
        fillReadingsGraph(graph, read.table, dates, kNull);
        ASSERT_EQ(graph.x.size(), size_t(count));
        // X values are in days, so this tolerance is one millisecond.
        EXPECT_NEAR(graph.minX, points.xs.front(), 0.001 / kSecondsPerDay);
        EXPECT_NEAR(graph.maxX, points.xs.back(), 0.001 / kSecondsPerDay);
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(graph.x[i], points.xs[i], 0.001 / kSecondsPerDay) << "point " << i;
            // The file holds one decimal, so the original is rounded alike before comparing:
            // 129.96 becomes 1299.6, then 1300, then 130.0.
            EXPECT_NEAR(graph.y[i], std::round(points.ys[i] * 10) / 10, 1e-4) << "point " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conventions, ReadingListRoundTrip,
    ::testing::Values(
        Case{"Default", Conventions(), "2026-12-15"},
        withShortDate("C", QLocale::c(), "15 Dec 2026"),
        withShortDate("en_US", QLocale(QLocale::English, QLocale::UnitedStates), "12/15/26"),
        withShortDate("de_DE", QLocale(QLocale::German, QLocale::Germany), "15.12.26")),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
