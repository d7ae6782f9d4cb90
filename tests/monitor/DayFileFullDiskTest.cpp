// The monitor's files on a disk that fills up and empties again: readings
// wait in memory while they fit and reach the files, in order, when space
// returns; what did not fit is a gap. The space runs out in a child process
// that may not write a file past a size limit, and comes back when the child
// lifts its limit.
#include "MeterDisplayState.h"
#include "VirtualPlatform.h"
#include "monitor/DayFileWriter.h"
#include "support/FileSizeLimit.h"
#include "support/PinnedTimeZone.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

constexpr rlim_t kLimit = 8 * 1024;

QStringList linesOf(const QString &name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void liftLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Readings every half second with their level counting up by a tenth, so
// that a lost or doubled one shows; the writer's reports as text.
class FullDisk {
public:
    explicit FullDisk(const QString &folder) : writer(folder, 1) {
        writer.setWriteListener([this](SaveError e) {
            said << (e == SaveError::None       ? "resumed"
                     : e == SaveError::DiskFull ? "full"
                                                : "other");
        });
        writer.setGapListener([this](const MonitorGap &gap) {
            said << QString("gap %1 %2").arg(gap.lengthMs).arg(gap.reason);
        });
    }
    // How many of count readings were kept.
    int readings(int count) {
        int kept = 0;
        for (int i = 0; i < count; ++i, ++sent) {
            sim::MeterDisplayState state;
            state.reading = 300 + sent % 1000;
            const DecodedFrame frame = DecodedFrame::fromBytes(state.toFrame(platform.now()));
            kept += writer.addReading(frame, platform.now(), platform.tickMs());
            platform.advance(500);
            writer.poll(platform.tickMs());
        }
        return kept;
    }

    sim::VirtualPlatform platform; // 2026-12-15 10:00
    DayFileWriter writer;
    QStringList said;
    int sent = 0;
};

// The levels of the reading lines, and the other lines as they are.
QStringList levelsAndGaps(const QStringList &lines) {
    QStringList out;
    for (const QString &line : lines.mid(1)) {
        const QStringList f = line.split(',');
        out << (f[1] == "reading" ? f[2] : f.mid(1).join(','));
    }
    return out;
}

QStringList expectedLevels(int from, int to) {
    QStringList out;
    for (int i = from; i < to; ++i)
        out << QString::number((300 + i % 1000) / 10.0, 'f', 1);
    return out;
}

TEST(DayFileFullDisk, ReadingsWaitWhileTheDiskIsFullAndAreWrittenWhenSpaceReturns) {
    const test::PinnedTimeZone zone("Europe/Berlin");
    QTemporaryDir dir;
    const std::optional<QString> said = runWithFileSizeLimit(kLimit, [&] {
        FullDisk disk(dir.path());
        int kept = disk.readings(2000); // some 110 KB: the limit is reached early
        const int waiting = disk.writer.waitingReadings();
        liftLimit();
        kept += disk.readings(200);
        disk.writer.finish(disk.platform.now(), disk.platform.tickMs());
        return QString("kept %1, waited %2, said %3")
            .arg(kept)
            .arg(waiting > 1500)
            .arg(disk.said.join(';'));
    });
    ASSERT_TRUE(said) << "the child did not finish";
    EXPECT_EQ(said->toStdString(), "kept 2200, waited 1, said full;resumed");
    EXPECT_EQ(levelsAndGaps(linesOf(dir.filePath("2026-12-15.csv"))).join(' ').toStdString(),
              expectedLevels(0, 2200).join(' ').toStdString());
    // The minutes' figures waited too.
    EXPECT_EQ(linesOf(dir.filePath("2026-12-15-minutes.csv")).size(), 1 + 18 + 1);
}

TEST(DayFileFullDisk, WhatDidNotFitInMemoryIsAGap) {
    const test::PinnedTimeZone zone("Europe/Berlin");
    QTemporaryDir dir;
    const std::optional<QString> said = runWithFileSizeLimit(kLimit, [&] {
        FullDisk disk(dir.path());
        int kept = 0;
        // Until the memory is full too.
        while (kept == disk.sent && disk.sent < 2 * DayFileWriter::kWaitingReadings)
            kept += disk.readings(1);
        const int firstLost = disk.sent - 1;
        const int waiting = disk.writer.waitingReadings();
        kept += disk.readings(99);
        liftLimit();
        disk.platform.advance(1000); // the next try to write
        disk.writer.poll(disk.platform.tickMs());
        const int firstAgain = disk.sent;
        kept += disk.readings(10);
        disk.writer.finish(disk.platform.now(), disk.platform.tickMs());
        return QString("%1 %2 %3 %4|%5")
            .arg(kept)
            .arg(firstLost)
            .arg(firstAgain)
            .arg(waiting)
            .arg(disk.said.join(';'));
    });
    ASSERT_TRUE(said) << "the child did not finish";
    const QStringList parts = said->split('|');
    const QStringList numbers = parts[0].split(' ');
    ASSERT_EQ(numbers.size(), 4) << said->toStdString();
    const int kept = numbers[0].toInt(), firstLost = numbers[1].toInt(),
              firstAgain = numbers[2].toInt();
    // Two hours of readings waited before any was lost.
    EXPECT_EQ(numbers[3].toInt(), DayFileWriter::kWaitingReadings);
    EXPECT_EQ(kept, firstLost + 10);
    EXPECT_EQ(firstAgain, firstLost + 100);
    // The gap runs from the last reading kept to the first kept again: the
    // 100 not kept, the retry's wait and the half second of the last one.
    const qint64 gapMs = qint64(firstAgain - firstLost) * 500 + 1000 + 500;
    EXPECT_EQ(parts[1].toStdString(),
              QString("full;resumed;gap %1 no space").arg(gapMs).toStdString());
    const QStringList lines = levelsAndGaps(linesOf(dir.filePath("2026-12-15.csv")));
    const QStringList expected =
        expectedLevels(0, firstLost) +
        QStringList{QString("gap,%1,,,no space").arg(gapMs / 1000.0, 0, 'f', 3)} +
        expectedLevels(firstAgain, firstAgain + 10);
    EXPECT_EQ(lines.join(' ').toStdString(), expected.join(' ').toStdString());
}

// Stopped while the disk is full: what waited is counted, for the front end
// to say, not dropped without a word.
TEST(DayFileFullDisk, StoppedWhileFullCountsWhatCouldNotBeWritten) {
    const test::PinnedTimeZone zone("Europe/Berlin");
    QTemporaryDir dir;
    const std::optional<QString> said = runWithFileSizeLimit(kLimit, [&] {
        FullDisk disk(dir.path());
        disk.readings(300);
        return QString::number(disk.writer.finish(disk.platform.now(), disk.platform.tickMs()));
    });
    ASSERT_TRUE(said) << "the child did not finish";
    const int written = levelsAndGaps(linesOf(dir.filePath("2026-12-15.csv"))).size();
    EXPECT_GT(written, 0);
    EXPECT_EQ(said->toInt(), 300 - written);
}

} // namespace
