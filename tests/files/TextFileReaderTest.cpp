/*
 * Checks that text read from a file or a sequential device comes out as the expected rows, and
 * that a table of such rows answers correctly cell by cell. The fixture writes raw bytes to a new
 * file, ReadTextFile or ReadTextLines turns bytes into a TextReadResult, and linesOf flattens its
 * table so that a whole reading is compared at once, beside its outcome. Trickle and CancelAt play
 * a slow device and a user who cancels. The ReadingTable tests need no file: they append lines
 * themselves and look at the cells.
 */
#include "files/TextFileReader.h"
#include "files/LineFields.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace lx742;

namespace {

using Outcome = TextReadResult::Outcome;

// Rows count from 1 up to and including lineCount(), so an empty table gives an empty list.
QStringList linesOf(const ReadingTable &table) {
    QStringList lines;
    for (int row = 1; row <= table.lineCount(); ++row)
        lines << table.line(row).toString();
    return lines;
}

// Cancels when told line is read, and notes every line number it was shown.
struct CancelAt : Progress {
    explicit CancelAt(int line) : cancelLine(line) {}
    int cancelLine;
    std::vector<int> seen;
    void advanced(int n) override { seen.push_back(n); }
    // back() on an empty vector is undefined, so a question asked before any line was shown is
    // answered no. Only the latest number counts: with cancelLine 3 the answer is yes after
    // advanced(3), and would be no again after advanced(4).
    bool cancelRequested() override { return !seen.empty() && seen.back() == cancelLine; }
};

// A device that hands out at most `step` bytes a read, as a pipe may.
class Trickle : public QIODevice {
public:
    Trickle(const QByteArray &bytes, qint64 step) : bytes_(bytes), step_(step) {
        // Unbuffered keeps QIODevice's own read buffer out of the way, so the small pieces reach
        // the reader as they are.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 most) override {
        // The least of what is asked for, the step and what is left: 10 bytes with a step of 7 go
        // out as 7, then 3, then 0. at_ is a qint64, which gives all three values the one type
        // std::min needs for a list.
        const qint64 n = std::min({most, step_, bytes_.size() - at_});
        std::memcpy(out, bytes_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 step_;
    qint64 at_ = 0;
};

class TextFileReaderTest : public ::testing::Test {
protected:
    // Each call writes a new file, f1.txt, then f2.txt, so the cases of one test do not overwrite
    // each other. The QFile closes as the function returns, which puts the bytes on disk before a
    // reader opens the path. The check is an EXPECT because an ASSERT cannot stand in a function
    // that returns a value.
    QString file(const QByteArray &bytes) {
        const QString path = dir.filePath(QString("f%1.txt").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The directory goes with its files when the fixture is destroyed. Each test gets a fixture of
    // its own, so the numbering starts again as well.
    QTemporaryDir dir;
    int files = 0;
};

} // namespace

TEST_F(TextFileReaderTest, ReadsLinesUntilOneWithoutSeparator) {
    // 10 digits, a tab and 189 letters make 200 characters, over the 179 a row keeps. The next
    // one, 11 + 168, is exactly 179: the longest line after which the reading goes on.
    const QByteArray long200 = "0123456789\t" + QByteArray(189, 'x');
    const QByteArray exact179 = "0123456789\t" + QByteArray(168, 'y');
    const struct {
        const char *name;
        QByteArray bytes;
        char separator;
        QStringList lines;
        // Cases that name no outcome expect Read. That holds for the empty file too, while a first
        // line that is there but empty has its own outcome.
        Outcome outcome = Outcome::Read;
    } cases[] = {
        {"CR LF and LF both end a line", "a\tb\r\nc\td\ne\tf\r\n", '\t', {"a\tb", "c\td", "e\tf"}},
        {"the last line needs no line end", "a\tb\nc\td", '\t', {"a\tb", "c\td"}},
        {"a CR at the very end is a line end", "a\tb\r", '\t', {"a\tb"}},
        {"a CR inside a line is part of it", "a\rb\tc\r\n", '\t', {"a\rb\tc"}},
        {"an empty line ends the reading", "a\tb\r\n\r\nc\td\r\n", '\t', {"a\tb"}},
        {"a line without separator ends the reading", "a\tb\nnone\nc\td\n", '\t', {"a\tb"}},
        {"the separator chosen is the one looked for", "a,b\r\na\tb\r\n", ',', {"a,b"}},
        {"a header line is a row like the others",
         "Date\tTime\tLevel\r\n1/1/26\t12:00:00\t60.1\r\n",
         '\t',
         {"Date\tTime\tLevel", "1/1/26\t12:00:00\t60.1"}},
        {"an empty file has no lines", "", '\t', {}},
        {"a file that starts with an empty line has none",
         "\r\na\tb\r\n",
         '\t',
         {},
         Outcome::FirstLineEmpty},
        {"179 characters are a whole line",
         exact179 + "\r\nz\tz\r\n",
         '\t',
         {QString(exact179), "z\tz"}},
        {"a longer line keeps 179 and ends the reading",
         long200 + "\r\nz\tz\r\n",
         '\t',
         {QString(long200.left(179))}},
        {"a long line is cut before its line end is looked at",
         long200 + "\r",
         '\t',
         {QString(long200.left(179))}},
        {"a cut line without separator in its 179 is not kept",
         "a\tb\n" + QByteArray(190, 'x') + "\tc\n",
         '\t',
         {"a\tb"}},
        {"characters are counted after decoding",
         QByteArray("\t") + QString(190, u'é').toUtf8(),
         '\t',
         {"\t" + QString(178, u'é')}},
        {"a megabyte without line end is one long line",
         "a\tb\n" + QByteArray(1 << 20, '\t') + "\nc\td\n",
         '\t',
         {"a\tb", QString(179, '\t')}},
    };
    // In the case counted after decoding, 191 characters take 381 bytes in UTF-8. The tab and 178
    // of the two-byte letters must stay; a limit of 179 bytes would leave only 89 of them.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TextReadResult r = ReadTextFile(file(c.bytes), {QString(QChar(c.separator))});
        EXPECT_EQ(r.outcome, c.outcome);
        // The table knows its separator even when it holds no line, as after an empty file.
        EXPECT_EQ(r.table.separator(), QChar(c.separator));
        EXPECT_EQ(linesOf(r.table), c.lines);
    }
}

// A .csv file's first line tells its separator: ';' as this program writes
// one where the decimal separator is a comma, else ','.
TEST_F(TextFileReaderTest, TheFirstLineTellsTheSeparatorOfACsvFile) {
    // A ';' in the first line wins even where commas stand beside it, as in the first case with
    // its 85,3. Without one a comma is taken, whatever the decimal separator. When the line has
    // neither, or there is no line, the table reports ';'.
    const struct {
        const char *name;
        QByteArray bytes;
        QChar decimalPoint;
        char separator;
        QStringList lines;
        Outcome outcome = Outcome::Read;
    } cases[] = {
        {"own file, decimal comma",
         "31.12.08;14:05:09;85,3;;;;\r\n31.12.08;14:05:10;86,0;;;;\r\n",
         ',',
         ';',
         {"31.12.08;14:05:09;85,3;;;;", "31.12.08;14:05:10;86,0;;;;"}},
        {"own file, decimal point",
         "12/31/08,14:05:09,85.3,,,,\r\n",
         '.',
         ',',
         {"12/31/08,14:05:09,85.3,,,,"}},
        {"another program's, decimal comma",
         "31.12.2008,14:05:09,85,3\r\n",
         ',',
         ',',
         {"31.12.2008,14:05:09,85,3"}},
        {"semicolons where the decimal is a point",
         "12/31/2008;14:05:09;85.3\r\n",
         '.',
         ';',
         {"12/31/2008;14:05:09;85.3"}},
        {"the first line decides for all", "a;b\r\nc,d\r\n", ',', ';', {"a;b"}},
        {"no separator in the first line",
         "Readings\r\na,b\r\n",
         ',',
         ';',
         {},
         Outcome::FirstLineWithoutSeparator},
        {"an empty first line", "\na,b\n", '.', ';', {}, Outcome::FirstLineEmpty},
        {"an empty file", "", '.', ';', {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TextReadResult r = ReadTextFile(file(c.bytes), FieldSeparators::csv(c.decimalPoint));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.table.separator(), QChar(c.separator));
        EXPECT_EQ(linesOf(r.table), c.lines);
    }
    // A tab-separated file knows one separator only.
    const TextReadResult r = ReadTextFile(file("a;b,c\r\n"), FieldSeparators::txt());
    // The line holds both separators of a .csv file but no tab, so nothing is read, and the table
    // still reports the tab.
    EXPECT_EQ(r.outcome, Outcome::FirstLineWithoutSeparator);
    EXPECT_EQ(r.table.separator(), QChar('\t'));
}

TEST_F(TextFileReaderTest, ALineEndAcrossTheReadersChunksStaysOneLineEnd) {
    // A first line of 17 bytes, then lines of 16: the CR of line 65537 is the
    // last byte of the first mebibyte and its LF the first of the next.
    QByteArray bytes = "0123456789\tabcd\r\n";
    const QByteArray line = "0123456789\tabc\r\n";
    constexpr int kLines = 70000;
    for (int i = 1; i < kLines; ++i)
        bytes += line;
    // Guards the premise of the test: 17 bytes and 65535 lines of 16 make 1048577, one more than a
    // mebibyte, so a LF falls on offset 1048576. If the literals above changed length, the rest
    // could pass without a line end ever lying across the boundary.
    ASSERT_EQ(bytes.mid((1 << 20) - 1, 2), "\r\n");
    const TextReadResult r = ReadTextFile(file(bytes), FieldSeparators::txt());
    // A LF taken for a line of its own would be an empty line and end the reading early, so the
    // count shows it. A CR left on its line shows in the comparison of the rows, which starts at 2
    // because the first line is one letter longer.
    ASSERT_EQ(r.table.lineCount(), kLines);
    for (int row = 2; row <= kLines; ++row)
        ASSERT_EQ(r.table.line(row), u"0123456789\tabc") << row;
}

TEST(TextLineReader, ReadsTheSameWhateverPiecesTheDeviceHandsOut) {
    QByteArray bytes;
    QStringList expected;
    // Lines grow with i, from no x to 39, and every third ends in a bare LF, so the pieces break
    // at ever different places. The two-byte é before each line end lets a step of 1 split a
    // character as well as a CR LF.
    for (int i = 0; i < 40; ++i) {
        const QString line = QString("%1\t%2\u00e9").arg(i).arg(QString(i, 'x'));
        bytes += line.toUtf8() + (i % 3 ? "\r\n" : "\n");
        expected << line;
    }
    // 199 characters, so the row is cut to 179 and ends the reading; the line b, c after it is
    // therefore not expected.
    const QByteArray long200 = "a\t" + QByteArray(197, 'z');
    bytes += long200 + "\r\nb\tc\r\n";
    expected << QString(long200.left(179));
    // From one byte a read up to 4096, which hands out all 1242 bytes at once. The device is made
    // anew for each step, since reading uses it up.
    for (const qint64 step : {1, 2, 3, 7, 64, 4096}) {
        Trickle device(bytes, step);
        const TextReadResult r = ReadTextLines(device, FieldSeparators::txt());
        EXPECT_EQ(r.outcome, Outcome::Read) << "step " << step;
        EXPECT_EQ(linesOf(r.table), expected) << "step " << step;
    }
}

TEST_F(TextFileReaderTest, CancelAtLineKKeepsTheLinesBefore) {
    const QString path = file("a\t1\nb\t2\nc\t3\nd\t4\n");
    CancelAt cancel(3);
    const TextReadResult r = ReadTextFile(path, FieldSeparators::txt(), &cancel);
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
    EXPECT_EQ(linesOf(r.table), QStringList({"a\t1", "b\t2"}));
    EXPECT_EQ(cancel.seen, std::vector<int>({1, 2, 3}));

    // Lines count from 1, so 0 never matches and the reading runs to its end.
    CancelAt never(0);
    EXPECT_EQ(ReadTextFile(path, FieldSeparators::txt(), &never).outcome, Outcome::Read);
    EXPECT_EQ(never.seen, std::vector<int>({1, 2, 3, 4}));
}

TEST_F(TextFileReaderTest, AFileThatCannotBeOpenedGivesNoTable) {
    const TextReadResult r = ReadTextFile(dir.filePath("missing.txt"), FieldSeparators::txt());
    EXPECT_EQ(r.outcome, Outcome::CannotOpen);
    EXPECT_EQ(r.table.lineCount(), 0);
    // A directory exists but cannot be opened as a file, and gives the same outcome as a missing
    // one.
    EXPECT_EQ(ReadTextFile(dir.path(), FieldSeparators::txt()).outcome, Outcome::CannotOpen);
}

TEST(ReadingTable, CellsFollowTheLineSplittingRule) {
    const QString lines[] = {
        "a\tb\tc",
        "a\t\tc\t",
        "\t\t\t\t\t\t",
        "1\t2\t3\t4\t5\t6\t7\t8",
        "1\t2\t3\t4\t5\tsix and more",
        "only\t",
        "",
    };
    ReadingTable table('\t');
    for (const QString &line : lines)
        table.appendLine(line);
    // The table keeps the empty line as a row; stopping at one is the reader's rule, not
    // appendLine's.
    ASSERT_EQ(table.lineCount(), int(std::size(lines)));
    for (int row = 1; row <= table.lineCount(); ++row) {
        SCOPED_TRACE(lines[row - 1].toStdString());
        // lineFields is the yardstick: fields() and cell() must both split as it does. Column 0 is
        // the row number and not part of the line, so field c - 1 belongs to column c.
        const QStringList expected = lineFields(lines[row - 1], '\t', 6);
        QStringView fields[ReadingTable::kColumns - 1];
        table.fields(row, fields);
        for (int c = 1; c < ReadingTable::kColumns; ++c) {
            EXPECT_EQ(fields[c - 1], expected[c - 1]) << "column " << c;
            EXPECT_EQ(table.cell(row, c), expected[c - 1]) << "column " << c;
        }
        EXPECT_EQ(table.cell(row, 0), QString::number(row));
    }
    // Row 4 has eight fields, and the sixth ends at its tab instead of taking in the 7 and 8 that
    // follow.
    EXPECT_EQ(table.cell(4, 6), "6");
    EXPECT_EQ(table.cell(5, 6), "six and more");
    // Row 0, a row after the seventh and a column past the last give empty text.
    EXPECT_EQ(table.cell(0, 1), "");
    EXPECT_EQ(table.cell(8, 0), "");
    EXPECT_EQ(table.cell(1, ReadingTable::kColumns), "");
}

// Where the comma separates both the fields and the decimals, a line of four
// fields is a date, a time and a value split at its decimal comma.
TEST(ReadingTable, AValueSplitAtItsDecimalCommaIsOneValueAgain) {
    // Columns 3 and 4 become one value only when exactly four fields stand there, the decimal
    // separator is a comma, and both parts fit a number: 85 and 3 give 85,3 and leave column 4
    // empty. A trailing comma makes a fifth field and keeps them apart, as do a letter, a point in
    // the third field or an empty third field.
    const struct {
        const char *line;
        QChar decimalPoint;
        const char *value, *fourth;
    } cases[] = {
        {"31.12.2008,14:05:09,85,3", ',', "85,3", ""},
        {"31.12.2008,14:05:09,-5,25", ',', "-5,25", ""},
        {"31.12.2008,14:05:09,85,3", '.', "85", "3"},  // a comma is no decimal separator there
        {"31.12.2008,14:05:09,85,3,", ',', "85", "3"}, // five fields
        {"31.12.2008,14:05:09,85,A", ',', "85", "A"},
        {"31.12.2008,14:05:09,85.0,3", ',', "85.0", "3"},
        {"31.12.2008,14:05:09,,3", ',', "", "3"},
        {"31.12.2008,14:05:09,85", ',', "85", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        ReadingTable table(',', c.decimalPoint);
        table.appendLine(QString(c.line));
        EXPECT_EQ(table.cell(1, 1), "31.12.2008");
        EXPECT_EQ(table.cell(1, 2), "14:05:09");
        EXPECT_EQ(table.cell(1, 3), c.value);
        EXPECT_EQ(table.cell(1, 4), c.fourth);
    }
    // A tab-separated line keeps its fields.
    ReadingTable tabs('\t', ',');
    // The decimal separator is a comma here too, but the tab separates the fields, so 85 and 3
    // stay two columns.
    tabs.appendLine(u"31.12.2008\t14:05:09\t85\t3");
    EXPECT_EQ(tabs.cell(1, 3), "85");
}

TEST(ReadingTable, ANewListShowsOneEmptyRowWithoutANumber) {
    const ReadingTable table(',');
    EXPECT_EQ(table.lineCount(), 0);
    // Only a line read gets its number.
    EXPECT_EQ(table.cell(1, 0), "");
    EXPECT_EQ(table.cell(1, 1), "");
    EXPECT_EQ(table.cell(2, 0), "");
    EXPECT_TRUE(table.line(1).isEmpty());
}
