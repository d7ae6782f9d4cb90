/*
 * Feeds DayFileWriter with simulated meter frames on a virtual clock and reads back the CSV day
 * files it leaves in a temporary folder. A frame supplies the level, while wall time and tick
 * count go in as separate arguments, so a test can move one without the other. Parameterised cases
 * cover local midnight, both changes of daylight saving time and files that end in the middle of a
 * line. The tests pin the time zone first, because file names and offsets follow local time.
 */
#include "MeterDisplayState.h"
#include "VirtualPlatform.h"
#include "monitor/DayFileLines.h"
#include "monitor/DayFileWriter.h"
#include "support/PinnedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

QByteArray readAll(const QString &name) {
    // A missing file and an empty one look alike here: both give no bytes, and linesOf() then
    // gives an empty list. Tests that index the list check its size first.
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList linesOf(const QString &name) {
    return QString::fromUtf8(readAll(name)).split('\n', Qt::SkipEmptyParts);
}

// Readings every half second on the virtual clock, as the meter sends them.
class DayFileWriterTest : public ::testing::Test {
protected:
    DecodedFrame frame(int tenths) {
        sim::MeterDisplayState state;
        state.reading = tenths;
        // The frame's own date is fixed and appears in no expected line; the time in the files is
        // the one handed to addReading().
        return DecodedFrame::fromBytes(state.toFrame(QDateTime(QDate(2026, 1, 1), QTime(0, 0))));
    }
    // Levels start at 50.0 with each call and rise by a tenth. The clock moves on after each
    // reading, so on return it stands 500 ms past the last one, just where the next call's first
    // reading belongs.
    void readings(sim::VirtualPlatform &platform, DayFileWriter &writer, int count) {
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(writer.addReading(frame(500 + i % 100), platform.now(), platform.tickMs()));
            platform.advance(500);
        }
    }
    QString path(const char *name) const { return dir.filePath(name); }
    QString header() const { return QString::fromUtf8(DayFileLines::header()).trimmed(); }

    QTemporaryDir dir;
};

struct DayCase {
    const char *name;
    QDate day; // of the first reading, in UTC: 02:30 local happens twice in autumn
    QTime time;
    int readings;
    QStringList files;
};
void PrintTo(const DayCase &c, std::ostream *os) {
    *os << c.name;
}

class DayChanges : public DayFileWriterTest, public ::testing::WithParamInterface<DayCase> {};

// Every reading once, in the file of the day its local time falls on, in
// arrival order, whatever midnight or the change of daylight saving time does.
TEST_P(DayChanges, PutEachReadingOnceInItsOwnDaysFile) {
    const test::PinnedTimeZone zone("Europe/Berlin");
    const DayCase &c = GetParam();
    sim::VirtualPlatform platform(QDateTime(c.day, c.time, Qt::UTC).toLocalTime());
    {
        // The writer has a block of its own so that its destructor has run before the files are
        // read; nothing here calls finish().
        DayFileWriter writer(dir.path(), 10);
        readings(platform, writer, c.readings);
    }
    int total = 0;
    // Carried over from one file to the next: the names sort by date, so the half second across
    // midnight is checked as well.
    QDateTime previous;
    // The minute files beside them have tests of their own.
    QStringList files = QDir(dir.path())
                            .entryList(QDir::Files, QDir::Name)
                            .filter(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}\\.csv$"));
    EXPECT_EQ(files, c.files);
    for (const QString &file : files) {
        const QStringList lines = linesOf(dir.filePath(file));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], header());
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = line.split(',');
            ASSERT_EQ(fields.size(), 6) << line.toStdString();
            EXPECT_EQ(fields[1], "reading") << line.toStdString();
            // The text's own date is the local day: the file's name.
            EXPECT_EQ(fields[0].left(10) + ".csv", file) << line.toStdString();
            const QDateTime time = QDateTime::fromString(fields[0], Qt::ISODateWithMs);
            ASSERT_TRUE(time.isValid()) << line.toStdString();
            if (previous.isValid()) {
                // Compares instants, offsets included: from 02:59:59.500+02:00 to
                // 02:00:00.000+01:00 is 500 ms, although the clock face goes back.
                EXPECT_EQ(previous.msecsTo(time), 500) << line.toStdString();
            }
            previous = time;
            ++total;
        }
    }
    EXPECT_EQ(total, c.readings);
}

// Eight readings span 3.5 s around each change. At midnight 22:59:58 UTC is 23:59:58 local, so
// four readings fall on the 15th and four on the 16th. In spring 00:59:58 UTC is 01:59:58+01:00,
// and the fifth reading comes at 03:00:00+02:00.
INSTANTIATE_TEST_SUITE_P(
    Monitor, DayChanges,
    ::testing::Values(
        DayCase{"midnight", QDate(2026, 12, 15), QTime(22, 59, 58), 8,
                {"2026-12-15.csv", "2026-12-16.csv"}},
        // 03:00 summer time is 02:00 winter time again: one file, both offsets.
        DayCase{"autumnBack", QDate(2026, 10, 25), QTime(0, 59, 58), 8,
                {"2026-10-25.csv"}},
        DayCase{"springForward", QDate(2026, 3, 29), QTime(0, 59, 58), 8,
                {"2026-03-29.csv"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DayFileWriterTest, AutumnNightShowsBothOffsetsOfTheRepeatedHour) {
    const test::PinnedTimeZone zone("Europe/Berlin");
    sim::VirtualPlatform platform(
        QDateTime(QDate(2026, 10, 25), QTime(0, 59, 59), Qt::UTC).toLocalTime());
    {
        DayFileWriter writer(dir.path(), 10);
        readings(platform, writer, 4);
    }
    const QStringList lines = linesOf(path("2026-10-25.csv"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[2].startsWith("2026-10-25T02:59:59.500+02:00,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("2026-10-25T02:00:00.000+01:00,")) << lines[3].toStdString();
}

// before is what the file holds when the writer finds it, kept is what must survive. An empty kept
// means that no whole line was there, and the test then expects a fresh header.
struct CutCase {
    const char *name;
    QByteArray before;
    QByteArray kept;
};
void PrintTo(const CutCase &c, std::ostream *os) {
    *os << c.name;
}

class CutBack : public DayFileWriterTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutBack, ADayFileEndingMidLineIsCutToItsLastWholeLineAndContinued) {
    const test::PinnedTimeZone zone("Europe/Berlin");
    const CutCase &c = GetParam();
    const QString file = path("2026-12-15.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.before);
    }
    sim::VirtualPlatform platform;
    {
        DayFileWriter writer(dir.path(), 10);
        readings(platform, writer, 1);
    }
    const QByteArray kept = c.kept.isEmpty() ? DayFileLines::header() : c.kept;
    EXPECT_EQ(readAll(file).toStdString(),
              (kept + "2026-12-15T10:00:00.000+01:00,reading,50.0,dBA,FAST,BAT3\n").toStdString());
}

// The reading is stamped half a second before the virtual clock's start at 10:00, and the expected
// text has no line between it and the new one.
const QByteArray kWhole = DayFileLines::header() +
                          "2026-12-15T09:59:59.500+01:00,reading,61.0,dBA,FAST,BAT3\n";
// Long enough that the last newline lies in an earlier block of the search.
const QByteArray kLongTail = kWhole + QByteArray(5000, '7');

INSTANTIATE_TEST_SUITE_P(
    Monitor, CutBack,
    ::testing::Values(CutCase{"empty", "", ""}, CutCase{"whole", kWhole, kWhole},
                      CutCase{"midLine", kWhole + "2026-12-15T10:0", kWhole},
                      CutCase{"longTail", kLongTail, kWhole},
                      CutCase{"midHeader", "# LX742 day", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A pause of the readings is a gap from the last reading, as long as the tick
// count says; a wall clock set back an hour is a line of its own, and the
// reading after it stays after it.
TEST_F(DayFileWriterTest, GapsAndClockStepsAreLinesOfTheirOwn) {
    const test::PinnedTimeZone zone("Europe/Berlin");
    sim::VirtualPlatform platform; // 2026-12-15 10:00
    DayFileWriter writer(dir.path(), 10);
    readings(platform, writer, 2); // 10:00:00.000, .500
    platform.advance(1000);        // one frame lost: not yet a gap
    readings(platform, writer, 1); // 10:00:02.000
    // Called before the pause, this gives the gap line its reason. The length runs from the
    // reading at 10:00:02.000 to the one at 10:00:14.500, so it is 12.500 s and not the 12 s
    // advanced below.
    writer.noteMeterAway();
    platform.advance(12000);
    readings(platform, writer, 1); // 10:00:14.500
    // Only the wall time goes back; the tick count runs on. By ticks the reading is due at
    // 10:00:15.000 but carries 09:00:15.000, which gives the clock line its -3600.000.
    const QDateTime setBack = platform.now().addSecs(-3600);
    EXPECT_TRUE(writer.addReading(frame(700), setBack, platform.tickMs()));
    platform.advance(500);
    EXPECT_TRUE(writer.addReading(frame(710), setBack.addMSecs(500), platform.tickMs()));
    platform.advance(7000);
    // finish() has to write the pause still open: 7000 ms of ticks since the last reading.
    // noteMeterAway() was not called again, so the reason is "no readings".
    writer.finish(setBack.addMSecs(7500), platform.tickMs());

    const QStringList lines = linesOf(path("2026-12-15.csv"));
    const QStringList expected = {
        header(),
        "2026-12-15T10:00:00.000+01:00,reading,50.0,dBA,FAST,BAT3",
        "2026-12-15T10:00:00.500+01:00,reading,50.1,dBA,FAST,BAT3",
        "2026-12-15T10:00:02.000+01:00,reading,50.0,dBA,FAST,BAT3",
        "2026-12-15T10:00:02.000+01:00,gap,12.500,,,meter away",
        "2026-12-15T10:00:14.500+01:00,reading,50.0,dBA,FAST,BAT3",
        "2026-12-15T09:00:15.000+01:00,clock,-3600.000,,,stepped back",
        "2026-12-15T09:00:15.000+01:00,reading,70.0,dBA,FAST,BAT3",
        "2026-12-15T09:00:15.500+01:00,reading,71.0,dBA,FAST,BAT3",
        "2026-12-15T09:00:15.500+01:00,gap,7.000,,,no readings",
    };
    EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString());
}

} // namespace
