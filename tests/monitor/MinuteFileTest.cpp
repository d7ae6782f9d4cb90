#include "MeterDisplayState.h"
#include "VirtualPlatform.h"
#include "monitor/DayFileWriter.h"
#include "monitor/MinuteFileLines.h"
#include "support/PinnedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

QStringList linesOf(const QString &name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

DecodedFrame frame(int tenths, bool held = false, bool over = false, bool weightingC = false) {
    sim::MeterDisplayState state;
    state.reading = tenths;
    state.over = over;
    state.weightingC = weightingC;
    if (held) {
        state.hold = true;
        state.selector = sim::MeterDisplayState::Selector::Max;
        state.max = tenths;
    }
    return DecodedFrame::fromBytes(state.toFrame(QDateTime(QDate(2026, 1, 1), QTime(0, 0))));
}

const QString kHeader = QString::fromUtf8(MinuteFileLines::header()).trimmed();

class MinuteFileTest : public ::testing::Test {
protected:
    void add(sim::VirtualPlatform &platform, DayFileWriter &writer, const DecodedFrame &f) {
        EXPECT_TRUE(writer.addReading(f, platform.now(), platform.tickMs()));
        platform.advance(500);
    }
    QTemporaryDir dir;
};

// Figures worked out by hand: half the levels at 60 dB and half at 70 dB
// give an Leq of 10 lg((10^6 + 10^7) / 2) = 67.4 dB; held MAX values and
// OVER are no levels and leave a sixth of the minute uncovered.
TEST_F(MinuteFileTest, AMinuteOfLiveLevelsAloneWithItsCoverage) {
    const test::PinnedTimeZone zone("Europe/Berlin");
    sim::VirtualPlatform platform; // 2026-12-15 10:00
    DayFileWriter writer(dir.path(), 10);
    for (int i = 0; i < 120; ++i)
        add(platform, writer,
            i < 10   ? frame(990, true)
            : i < 20 ? frame(0, false, true)
                     : frame(i % 2 ? 700 : 600));
    // No frame comes to end the minute: its end on the tick count does.
    platform.advance(2000);
    writer.poll(platform.tickMs());
    EXPECT_EQ(linesOf(dir.filePath("2026-12-15-minutes.csv")).join('\n').toStdString(),
              (kHeader + "\n2026-12-15T10:00:00.000+01:00,67.4,70.0,60.0,70.0,60.0,83.3,dBA")
                  .toStdString());

    // A minute with frames but no live level says so, and a change of
    // weighting within a minute is no A- or C-weighted figure.
    for (int i = 0; i < 4; ++i)
        add(platform, writer, frame(800, true));
    platform.advance(66000);
    add(platform, writer, frame(650));
    add(platform, writer, frame(650, false, false, true));
    writer.finish(platform.now(), platform.tickMs());
    const QStringList lines = linesOf(dir.filePath("2026-12-15-minutes.csv"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2].toStdString(), "2026-12-15T10:01:00.000+01:00,,,,,,0.0,");
    EXPECT_EQ(lines[3].toStdString(),
              "2026-12-15T10:02:00.000+01:00,65.0,65.0,65.0,65.0,65.0,1.7,mixed");
}

struct MinuteCase {
    const char *name;
    QDateTime firstUtc;  // half a minute before the change
    QStringList minutes; // file: minute start
};
void PrintTo(const MinuteCase &c, std::ostream *os) {
    *os << c.name;
}

class MinuteDays : public MinuteFileTest, public ::testing::WithParamInterface<MinuteCase> {};

// Each minute in the file of its local day, the repeated hour of an autumn
// night as minutes of their own; every level in one minute, none twice.
TEST_P(MinuteDays, EachMinuteInItsDaysFile) {
    const test::PinnedTimeZone zone("Europe/Berlin");
    const MinuteCase &c = GetParam();
    sim::VirtualPlatform platform(c.firstUtc.toLocalTime());
    {
        DayFileWriter writer(dir.path(), 10);
        for (int i = 0; i < 120; ++i)
            add(platform, writer, frame(600));
        writer.finish(platform.now(), platform.tickMs());
    }
    QStringList found;
    for (const QString &file :
         QDir(dir.path()).entryList({"*-minutes.csv"}, QDir::Files, QDir::Name)) {
        const QStringList lines = linesOf(dir.filePath(file));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], kHeader);
        for (const QString &line : lines.mid(1)) {
            EXPECT_EQ(line.section(',', 1).toStdString(), "60.0,60.0,60.0,60.0,60.0,50.0,dBA");
            found << file + ": " + line.section(',', 0, 0);
        }
    }
    EXPECT_EQ(found.join('\n').toStdString(), c.minutes.join('\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Monitor, MinuteDays,
    ::testing::Values(MinuteCase{"midnight",
                                 QDateTime(QDate(2026, 12, 15), QTime(22, 59, 30), Qt::UTC),
                                 {"2026-12-15-minutes.csv: 2026-12-15T23:59:00.000+01:00",
                                  "2026-12-16-minutes.csv: 2026-12-16T00:00:00.000+01:00"}},
                      MinuteCase{"autumnBack",
                                 QDateTime(QDate(2026, 10, 25), QTime(0, 59, 30), Qt::UTC),
                                 {"2026-10-25-minutes.csv: 2026-10-25T02:59:00.000+02:00",
                                  "2026-10-25-minutes.csv: 2026-10-25T02:00:00.000+01:00"}},
                      MinuteCase{"springForward",
                                 QDateTime(QDate(2026, 3, 29), QTime(0, 59, 30), Qt::UTC),
                                 {"2026-03-29-minutes.csv: 2026-03-29T01:59:00.000+01:00",
                                  "2026-03-29-minutes.csv: 2026-03-29T03:00:00.000+02:00"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
