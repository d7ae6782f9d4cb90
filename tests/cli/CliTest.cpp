/*
 * Drives the command line program in process: each test passes an argument list to cli::run and
 * checks the exit code, both output streams and the files written. The environment handed over
 * points at streams, a virtual platform and a port list held by the fixture, so no real device is
 * needed. Input files are built from simulated logger memory in a temporary folder. The streams
 * collect text over all runs of a test, so tests that run several commands clear or swap them in
 * between. Bad arguments and bad files have separate exit codes.
 */
#include "CliCommands.h"
#include "TerminalProgress.h"
#include "LoggerMemory.h"
#include "VirtualPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

using namespace lx742;

namespace {

// Runs the program's commands against string streams and a virtual clock.
class CliTest : public ::testing::Test {
protected:
    CliTest() {
        env.platform = &platform;
        env.out = &out;
        env.err = &err;
        // The list is read when the command asks for it, so a test can fill ports after
        // construction. Opening a port yields a null pointer.
        env.listPorts = [this] { return ports; };
        env.openPort = [](const QString &) { return std::unique_ptr<SerialPort>(); };
    }

    int run(const QStringList &args) { return cli::run(args, env); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) {
        // The file is closed when f goes out of scope, so its bytes are on disk before a command
        // opens it. The check is an EXPECT because ASSERT needs a function returning void.
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    static QByteArray readAll(const QString &name) {
        QFile f(name);
        // A file that cannot be opened reads as empty, which fails the comparisons with expected
        // text.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Two sets: A weighting, 2 s, 60..90 dB; C weighting, 1 s, three readings of 85.3 dB.
    QString twoSets() {
        sim::DataSetSpec first;
        first.start = QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0));
        first.flags = 0x08;
        first.intervalSeconds = 2;
        // Levels are in tenths of a dB, so 600 is 60.0 dB.
        first.tenths = {600, 700, 800, 900};
        sim::DataSetSpec second;
        // The set starts two seconds before midnight, so its third reading falls on the next day.
        second.start = QDateTime(QDate(2024, 3, 16), QTime(23, 59, 58));
        second.flags = 0x00;
        second.intervalSeconds = 1;
        second.tenths = {853, 853, 853};
        return write("two.rec", sim::LoggerMemory::build({first, second}).image());
    }
    std::string errText() const { return err.str(); }

    sim::VirtualPlatform platform;
    std::ostringstream out;
    std::ostringstream err;
    QList<cli::PortLine> ports;
    // Holds pointers into this fixture, so it must not be used after the fixture is gone.
    cli::Environment env;
    QTemporaryDir dir;
};

struct UsageCase {
    const char *name;
    QStringList args;
    const char *says; // what was wrong, on the line before the usage line
};
// Lets a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const UsageCase &c, std::ostream *os) {
    *os << c.name;
}

class BadUsage : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(BadUsage, ExitsTwoWithTheUsageLine) {
    // The prefix is needed: plain BadUsage names the fixture class here.
    EXPECT_EQ(run(GetParam().args), cli::BadUsage);
    EXPECT_NE(errText().find("usage: lx742-cli"), std::string::npos) << errText();
    EXPECT_NE(errText().find(GetParam().says), std::string::npos) << errText();
    // Complaints go to the error stream only, so output piped elsewhere stays empty.
    EXPECT_TRUE(out.str().empty());
}

// Most of these cases change one thing in an otherwise usable command, so the message can be
// pinned to that mistake. Set numbers start at 1, which is why 0 is refused like a word. The last
// argument turns each case's name into the test's name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadUsage,
    ::testing::Values(
        UsageCase{"nothing", {}, "usage: lx742-cli COMMAND"},
        UsageCase{"unknown", {"frobnicate"}, "unknown command frobnicate"},
        UsageCase{"portsExtra", {"ports", "x"}, "lx742-cli ports: takes no arguments, not x"},
        UsageCase{"setsNoFile", {"sets"}, "lx742-cli sets: FILE.rec is missing"},
        UsageCase{"setsTwoFiles", {"sets", "a", "b"}, "unexpected argument b"},
        UsageCase{"setsUnknownOption", {"sets", "a", "--fast"}, "unknown option --fast"},
        UsageCase{"exportNoOut",
                  {"export", "a", "--set", "1", "--format", "txt"},
                  "lx742-cli export: --out is missing"},
        UsageCase{"exportBadFormat",
                  {"export", "a", "--set", "1", "--format", "xls", "--out", "o"},
                  "--format xls: txt or csv"},
        UsageCase{"exportSetZero",
                  {"export", "a", "--set", "0", "--format", "txt", "--out", "o"},
                  "--set 0: a set number (1, 2, ...) or all"},
        UsageCase{"exportSetWord",
                  {"export", "a", "--set", "x", "--format", "txt", "--out", "o"},
                  "--set x: a set number"},
        UsageCase{"exportMissingValue", {"export", "a", "--set"}, "--set needs a value"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CliTest, HelpListsEveryCommandAndEachCommandHasItsOwn) {
    EXPECT_EQ(run({"--help"}), cli::Done);
    for (const char *name : {"ports", "sets", "export"}) {
        // Searches the general help gathered before the loop. Each command's own help goes to
        // another stream, since it would otherwise add names to the text being searched.
        EXPECT_NE(out.str().find(name), std::string::npos) << name;
        std::ostringstream own;
        env.out = &own;
        EXPECT_EQ(run({name, "--help"}), cli::Done) << name;
        // rfind() with position 0 can only match at the very start, so the help must begin with
        // this usage line.
        EXPECT_EQ(own.str().rfind(std::string("usage: lx742-cli ") + name, 0), 0u) << own.str();
        // Has to be restored before own is destroyed at the end of the pass.
        env.out = &out;
    }
}

TEST_F(CliTest, SetsPrintsAHeaderAndOneLinePerSet) {
    EXPECT_EQ(run({"sets", twoSets()}), cli::Done) << errText();
    // Skipping empty parts drops the piece after the last line break, leaving the header and two
    // sets.
    const QStringList lines = QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("Leq")) << lines[0].toStdString();
    const QStringList first = lines[1].split('\t');
    EXPECT_EQ(first[0], "1");
    EXPECT_TRUE(lines[1].contains("2024-03-15")) << lines[1].toStdString();
    // Tabs on both sides make this a whole column, the four readings of set 1, and not a 4 inside
    // another number.
    EXPECT_TRUE(lines[1].contains("\t4\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("90.0")) << lines[1].toStdString();
    EXPECT_EQ(lines[2].split('\t')[0], "2");
    EXPECT_TRUE(errText().empty());
}

struct FileErrorCase {
    const char *name;
    QByteArray content; // empty: no file at all
    const char *says;
};
void PrintTo(const FileErrorCase &c, std::ostream *os) {
    *os << c.name;
}

class FileErrors : public CliTest, public ::testing::WithParamInterface<FileErrorCase> {};

TEST_P(FileErrors, ExitOneWithOnePlainLine) {
    const FileErrorCase &c = GetParam();
    // A null array stands for a missing file and an empty but non-null one for a file of zero
    // bytes; isEmpty() would treat both alike.
    const QString file = c.content.isNull() ? path("missing.rec") : write("bad.rec", c.content);
    for (const QStringList &args :
         {QStringList{"sets", file},
          QStringList{"export", file, "--set", "1", "--format", "txt", "--out", path("o.txt")}}) {
        // Cleared for each command, so the count of one line break below applies to that command
        // alone.
        err.str("");
        EXPECT_EQ(run(args), cli::MeterOrFileError) << args[0].toStdString();
        const std::string text = errText();
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

// The byte to spoil is at 1024 + 14 + 4 + 2 = 1044. The offset depends on the two readings of set
// 1: each further reading there would move it by 2.
QByteArray damagedSecondSet() {
    sim::DataSetSpec one;
    one.start = QDateTime(QDate(2024, 1, 1), QTime(8, 0));
    one.tenths = {500, 510};
    sim::DataSetSpec two = one;
    two.tenths = {520, 530, 540};
    sim::LoggerMemory memory = sim::LoggerMemory::build({one, two});
    QByteArray image = memory.image();
    // Set 2 begins where set 1 (14 header bytes, two readings, 2 end marker
    // bytes) ends; its start marker loses its first byte.
    image[1024 + 14 + 2 * 2 + 2] = 0;
    return image;
}

// Each file fails at a different stage: opening, size zero, size too large, no collection found,
// and a good first set followed by a broken one. The last message must name set 2.
INSTANTIATE_TEST_SUITE_P(
    Cli, FileErrors,
    ::testing::Values(FileErrorCase{"missing", QByteArray(), "there is no such file"},
                      FileErrorCase{"empty", QByteArray(""), "is empty: no data set collection"},
                      FileErrorCase{"tooLarge", QByteArray(70000, 'x'), "larger than"},
                      FileErrorCase{"notACollection", QByteArray(300, '\0'), "not a data set"},
                      FileErrorCase{"damaged", damagedSecondSet(), "damaged data set 2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CliTest, ExportWritesTheGraphTextOfOneSet) {
    const QString rec = twoSets();
    EXPECT_EQ(run({"export", rec, "--set", "2", "--format", "csv", "--out", path("s.csv")}),
              cli::Done)
        << errText();
    // The third line shows the date moving on with the time at midnight. The csv format puts
    // commas between the fields, and each line ends in a carriage return and line feed.
    EXPECT_EQ(readAll(path("s.csv")), "2024-03-16,23:59:58,85.3\r\n"
                                      "2024-03-16,23:59:59,85.3\r\n"
                                      "2024-03-17,00:00:00,85.3\r\n");
    EXPECT_TRUE(out.str().empty());
}

TEST_F(CliTest, ExportAllWritesOneFilePerSetNumberedBeforeTheExtension) {
    const QString rec = twoSets();
    EXPECT_EQ(run({"export", rec, "--set", "all", "--format", "txt", "--out", path("s.txt")}),
              cli::Done)
        << errText();
    // Set 1 has four readings and set 2 three, with one line for each and no header. The number
    // goes in before the extension: s.txt becomes s1.txt and s2.txt.
    EXPECT_EQ(readAll(path("s1.txt")).count("\r\n"), 4);
    EXPECT_TRUE(readAll(path("s1.txt")).startsWith("2024-03-15\t10:00:00\t60.0\r\n"));
    EXPECT_EQ(readAll(path("s2.txt")).count("\r\n"), 3);
}

TEST_F(CliTest, ExportOfASetBeyondTheCollectionOrToAnUnwritablePlaceFails) {
    const QString rec = twoSets();
    // Set 3 is a well-formed argument, and that the file holds only two shows once it is read;
    // hence the file error code and not the usage one.
    EXPECT_EQ(run({"export", rec, "--set", "3", "--format", "txt", "--out", path("s.txt")}),
              cli::MeterOrFileError);
    EXPECT_NE(errText().find("holds 2 data sets"), std::string::npos) << errText();
    err.str("");
    // The folders in this path do not exist and the command is expected to fail, not to create
    // them.
    const QString unwritable = path("no/such/folder/s.txt");
    EXPECT_EQ(run({"export", rec, "--set", "1", "--format", "txt", "--out", unwritable}),
              cli::MeterOrFileError);
    EXPECT_NE(errText().find("cannot write"), std::string::npos) << errText();
}

struct PortCase {
    const char *name;
    cli::PortLine port;
    const char *text;
};
void PrintTo(const PortCase &c, std::ostream *os) {
    *os << c.name;
}
// The text depends on the port alone, so these cases do without the environment of CliTest.
class PortLines : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortLines, NameDescriptionAndIds) {
    EXPECT_EQ(cli::portLineText(GetParam().port).toStdString(), GetParam().text);
}

// Ids are lower-case hex padded to four digits, so 0x1 and 0x2a give 0001:002a. Without ids the
// last field is empty but its tab stays, which keeps three columns on every line.
INSTANTIATE_TEST_SUITE_P(
    Cli, PortLines,
    ::testing::Values(
        PortCase{"usb",
                 {"/dev/ttyUSB0", "CP2102 USB to UART", true, 0x10c4, 0xea60},
                 "/dev/ttyUSB0\tCP2102 USB to UART\t10c4:ea60"},
        PortCase{"smallIds", {"/dev/ttyACM0", "x", true, 0x1, 0x2a}, "/dev/ttyACM0\tx\t0001:002a"},
        PortCase{"noIds", {"/dev/ttyS0", "", false, 0, 0}, "/dev/ttyS0\t\t"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CliTest, PortsPrintsOneLinePerPort) {
    ports = {{"/dev/ttyUSB0", "adapter", true, 0x10c4, 0xea60}, {"/dev/ttyS0", "", false, 0, 0}};
    EXPECT_EQ(run({"ports"}), cli::Done);
    EXPECT_EQ(out.str(), "/dev/ttyUSB0\tadapter\t10c4:ea60\n/dev/ttyS0\t\t\n");
}

} // namespace

TEST(CliProgress, TellsTheTimeLeftFromThePaceSoFar) {
    struct Case {
        int bytes, total;
        qint64 elapsedMs;
        const char *text;
    };
    // The time left is elapsed * (total - bytes) / bytes: 10 s for 250 of 1000 gives 10 * 750 /
    // 250 = 30 s. Part seconds round up, as 76 ms * 64192 / 64 = 76.2 s shows as 1:17. With no
    // bytes there is no pace to go by, and at the end nothing is left, so both omit the time.
    const Case cases[] = {
        {0, 1000, 0, "0 of 1000 bytes (0%)"},
        {250, 1000, 10000, "250 of 1000 bytes (25%), 0:30 left"},
        {64, 64256, 76, "64 of 64256 bytes (0%), 1:17 left"},
        {32128, 64256, 38200, "32128 of 64256 bytes (50%), 0:39 left"},
        {1000, 1000, 40000, "1000 of 1000 bytes (100%)"},
    };
    for (const Case &c : cases) {
        const QString text = cli::progressText(c.bytes, c.total, c.elapsedMs);
        // The text is padded to a fixed width, so it is trimmed for this comparison. With equal
        // widths, a shorter text written over a longer one leaves none of it behind.
        EXPECT_EQ(text.trimmed(), c.text);
        EXPECT_EQ(text.size(), cli::kProgressWidth) << c.text;
    }
}
