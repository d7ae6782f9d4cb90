/*
 * Saves and loads capture files in a temporary folder and compares them byte by byte and row by
 * row. A saved file has 99 lines of five fields, each field followed by a TAB, whatever the file
 * name says. Loading stops at the first line without a TAB, so text after it is lost. A file that
 * opens but holds no rows gives an empty list; one that cannot be opened gives no value.
 */
#include "files/CaptureFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace lx742;

namespace {

// A file that cannot be opened reads as empty, so callers must compare with content that is not
// empty.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file closes on return, so its bytes are on disk before the test loads it.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The columns vary on their own cycles, so swapped rows or fields show up: row 11 is 71.5 at
// 10:30:55 with dBC and SLOW.
std::vector<QStringList> twelveReadings() {
    std::vector<QStringList> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back({QString::number(60 + i) + ".5", "2024-03-15",
                        QString("10:30:%1").arg(i * 5, 2, 10, QChar('0')), i % 2 ? "dBC" : "dBA",
                        i % 3 ? "SLOW" : "FAST"});
    return rows;
}

} // namespace

TEST(CaptureFile, TwelveReadingsRoundTrip) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/readings.CAP";
    ASSERT_EQ(CaptureFile::save(file, twelveReadings()), SaveError::None);

    // Splitting at LF leaves the CR on each line and adds an empty piece after the last LF, hence
    // 100 pieces for 99 lines.
    const QList<QByteArray> lines = readAll(file).split('\n');
    ASSERT_EQ(lines.size(), 100); // 99 lines, each ended by CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], "60.5\t2024-03-15\t10:30:00\tdBA\tFAST\t\r");
    EXPECT_EQ(lines[11], "71.5\t2024-03-15\t10:30:55\tdBC\tSLOW\t\r");
    for (int i = 12; i < 99; ++i)
        EXPECT_EQ(lines[i], "\t\t\t\t\t\r") << i;

    const auto rows = CaptureFile::load(file);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 99u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ((*rows)[i], twelveReadings()[i]) << i;
    // Unused lines still hold their five TABs, so they do not end the loading and come back as
    // rows of five empty strings.
    for (int i = 12; i < 99; ++i)
        EXPECT_EQ((*rows)[i], QStringList(5, QString())) << i;
}

TEST(CaptureFile, CsvNameStillGetsTabs) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/readings.csv";
    // The comma inside 85,3 would split the field if the .csv name switched the separator.
    ASSERT_EQ(CaptureFile::save(file, {{"85,3", "15.03.2024", "10:30:05", "dBA", "FAST"}}),
              SaveError::None);
    EXPECT_TRUE(readAll(file).startsWith("85,3\t15.03.2024\t10:30:05\tdBA\tFAST\t\r\n"));
}

TEST(CaptureFile, LoadingLines) {
    // One character, a TAB and 198 more make 200. The cut at 179 leaves 177 of the y, the same row
    // that the uncut line of 179 gives below; only the z row after it tells the two apart.
    const QString long200 = "x\t" + QString(198, 'y');
    struct Case {
        const char *name;
        QByteArray text;
        std::vector<QStringList> rows;
    };
    const std::vector<Case> cases = {
        {"a line without TAB ends the reading",
         "a\tb\t\r\nno tab\r\nc\td\t\r\n",
         {{"a", "b", "", "", ""}}},
        {"a first line without TAB gives no rows", "header\r\na\tb\r\n", {}},
        {"an empty line ends the reading", "a\t\r\n\r\nb\t\r\n", {{"a", "", "", "", ""}}},
        {"surplus fields are dropped", "1\t2\t3\t4\t5\t6\t7\t\r\n", {{"1", "2", "3", "4", "5"}}},
        {"a last field without TAB is kept", "1\t2\t3", {{"1", "2", "3", "", ""}}},
        {"LF line ends", "a\tb\nc\td\n", {{"a", "b", "", "", ""}, {"c", "d", "", "", ""}}},
        {"empty fields and blanks stay as they are",
         "\t b \t\t\tz\t\r\n",
         {{"", " b ", "", "", "z"}}},
        {"a CR inside a line is text", "a\rb\tc\r\n", {{"a\rb", "c", "", "", ""}}},
        {"a line of 200 characters is cut at 179 and ends the reading",
         long200.toLatin1() + "\r\nz\tz\r\n",
         {{"x", QString(177, 'y'), "", "", ""}}},
        {"a line of 179 characters is whole",
         "x\t" + QByteArray(177, 'y') + "\r\nz\tz\r\n",
         {{"x", QString(177, 'y'), "", "", ""}, {"z", "z", "", "", ""}}},
        {"empty file", "", {}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.path() + "/case.CAP";
        // All cases share one path; opening it for writing truncates what the previous case left.
        ASSERT_TRUE(writeFile(file, c.text));
        const auto rows = CaptureFile::load(file);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(*rows, c.rows);
    }
}

TEST(CaptureFile, MissingFilesAndFolders) {
    QTemporaryDir dir;
    EXPECT_FALSE(CaptureFile::load(dir.path() + "/missing.CAP").has_value());
    // Saving does not create missing folders, and the failure leaves nothing behind.
    EXPECT_EQ(CaptureFile::save(dir.path() + "/no/such/folder.CAP", twelveReadings()),
              SaveError::Other);
    EXPECT_FALSE(QFile::exists(dir.path() + "/no/such/folder.CAP"));
}
