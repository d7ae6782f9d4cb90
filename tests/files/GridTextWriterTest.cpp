/*
 * Saves reading lists as text and checks the separator chosen, the exact bytes and the outcome. A
 * ReadingTable is filled from tab-separated lines, and SaveGridText writes a 1-based range of its
 * rows with the separator it is given, which gridSeparatorFor derives from the file name and the
 * decimal separator. Outcomes and cancelling work as for graph text, but a row is always six cells
 * wide and an empty table still has one row.
 */
#include "files/GridTextWriter.h"
#include "support/GraphFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::test;

namespace {

using Outcome = GraphTextWriter::Outcome;

QByteArray contents(const QString &fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

ReadingTable tableOf(std::initializer_list<QString> lines) {
    ReadingTable table('\t');
    for (const QString &line : lines)
        table.appendLine(line);
    return table;
}

struct CancelAfter : Progress {
    explicit CancelAfter(int lines) : limit(lines) {}
    int limit;
    int steps = -1;
    int lines = 0;
    void started(int s) override { steps = s; }
    void advanced(int position) override { lines = position; }
    bool cancelRequested() override { return lines >= limit; }
};

class GridTextWriterTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    // Rows of uneven width: three cells, seven cells of which the last must not be written, an
    // empty date and time, and a trailing tab that adds an empty cell.
    const ReadingTable readings = tableOf({
        "12/31/2008\t14:05:09\t85.3",
        "12/31/2008\t14:05:10\t86.0\tdBA\tFAST\tMAX\tdropped",
        "\t\tno date",
        "1/1/2009\t00:00:00\t47.7\t",
    });
};

} // namespace

// The test is whether the name ends in "csv" in any case; no dot is needed, so "listcsv" counts,
// while "list.csv.txt" does not. A decimal comma turns the separator into ';', since "85,3" would
// otherwise split into two cells.
TEST(GridSeparator, CommaForCsvUnlessTheDecimalSeparatorIsOne) {
    const Conventions point = usConventions();
    const Conventions comma = germanConventions();
    const struct {
        const char *name;
        // A reference, so both Conventions objects above must outlive the table.
        const Conventions &conventions;
        char separator;
    } cases[] = {
        {"list.csv", point, ','},  {"LIST.CSV", point, ','},  {"list.cSv", point, ','},
        {"listcsv", point, ','},   {"list.txt", point, '\t'}, {"list.csv.txt", point, '\t'},
        {"", point, '\t'},         {"list.csv", comma, ';'},  {"list.CSV", comma, ';'},
        {"list.txt", comma, '\t'}, {"list", comma, '\t'},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gridSeparatorFor(c.name, c.conventions), QChar(c.separator)) << c.name;
    EXPECT_EQ(csvSeparator(point), QChar(','));
    EXPECT_EQ(csvSeparator(comma), QChar(';'));
}

// Short rows are filled up with empty cells, so each line carries six separators, one of them
// after the last cell. The first row has three cells and therefore ends in four tabs.
TEST_F(GridTextWriterTest, EveryCellOfColumnsOneToSixIsFollowedByTheSeparator) {
    const auto result = SaveGridText(readings, path("all.txt"), '\t', {1, 4});
    EXPECT_EQ(result.outcome, Outcome::Written);
    EXPECT_EQ(result.lines, 4);
    EXPECT_EQ(contents(path("all.txt")), "12/31/2008\t14:05:09\t85.3\t\t\t\t\r\n"
                                         "12/31/2008\t14:05:10\t86.0\tdBA\tFAST\tMAX\t\r\n"
                                         "\t\tno date\t\t\t\t\r\n"
                                         "1/1/2009\t00:00:00\t47.7\t\t\t\t\r\n");
}

TEST_F(GridTextWriterTest, WritesTheRangeWithTheSeparatorGiven) {
    const Conventions comma = germanConventions();
    const QString csv = path("range.csv");
    // Cells are copied as they stand: 86.0 keeps its point although these conventions write a
    // comma.
    SaveGridText(readings, csv, gridSeparatorFor(csv, comma), {2, 3});
    EXPECT_EQ(contents(csv), "12/31/2008;14:05:10;86.0;dBA;FAST;MAX;\r\n"
                             ";;no date;;;;\r\n");

    SaveGridText(tableOf({QStringLiteral("Straße\t1")}), path("local.txt"), '\t', {1, 1});
    // The text is saved in the system's 8-bit encoding, so the expected bytes are converted the
    // same way and not spelled out.
    EXPECT_EQ(contents(path("local.txt")), QStringLiteral("Straße\t1\t\t\t\t\t\r\n").toLocal8Bit());
}

TEST_F(GridTextWriterTest, AListWithoutLinesWritesItsOneEmptyRow) {
    const auto result = SaveGridText(ReadingTable('\t'), path("empty.csv"), ',', {1, 1});
    EXPECT_EQ(result.outcome, Outcome::Written);
    EXPECT_EQ(result.lines, 1);
    EXPECT_EQ(contents(path("empty.csv")), ",,,,,,\r\n");
}

TEST_F(GridTextWriterTest, ARangePastTheLastRowTouchesNoFile) {
    ASSERT_EQ(SaveGridText(readings, path("old.txt"), '\t', {1, 1}).outcome, Outcome::Written);
    const QByteArray old = contents(path("old.txt"));
    // Row 9 lies beyond the four rows. The old file must survive, so this has to be found out
    // before the file is opened for writing.
    EXPECT_EQ(SaveGridText(readings, path("old.txt"), '\t', {9, 4}).outcome, Outcome::NothingToWrite);
    EXPECT_EQ(contents(path("old.txt")), old);
}

TEST_F(GridTextWriterTest, CancelKeepsTheLinesWrittenSoFar) {
    CancelAfter progress(2);
    const auto result = SaveGridText(readings, path("c.txt"), '\t', {1, 4}, &progress);
    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    EXPECT_EQ(result.lines, 2);
    // Counts the rows of the range, not the two lines written.
    EXPECT_EQ(progress.steps, 4);
    EXPECT_EQ(contents(path("c.txt")), "12/31/2008\t14:05:09\t85.3\t\t\t\t\r\n"
                                       "12/31/2008\t14:05:10\t86.0\tdBA\tFAST\tMAX\t\r\n");
}

TEST_F(GridTextWriterTest, AFileThatCannotBeCreatedIsReported) {
    const auto result = SaveGridText(readings, path("no/such/folder/g.txt"), '\t', {1, 4});
    EXPECT_EQ(result.outcome, Outcome::CannotCreate);
    EXPECT_EQ(result.error, SaveError::Other);
    EXPECT_EQ(result.lines, 0);
    EXPECT_FALSE(QFile::exists(path("no/such/folder/g.txt")));
}
