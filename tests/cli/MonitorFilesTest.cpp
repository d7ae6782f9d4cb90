// The monitor's files from the command line: the minute file beside the day
// file, old days removed with --keep-days, and a disk that fills up and
// empties while the monitor runs (in a child process with a file size limit).
#include "CliCommands.h"
#include "VirtualEnvironment.h"
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "support/FileSizeLimit.h"
#include "support/PinnedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

using namespace lx742;

namespace {

constexpr const char *kPort = "/dev/ttySIM0";

QStringList linesOf(const QString &name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

class MonitorFilesTest : public ::testing::Test {
protected:
    MonitorFilesTest() {
        meter.setWander(false);
        test::useVirtualMachine(env, platform, out, err);
        test::openTheMeterOn(env, platform, meter, kPort);
    }
    // Runs the monitor until the virtual clock passes endMs, calling
    // atMs's function once when it is reached.
    int monitor(const QStringList &extra, qint64 endMs, qint64 atMs = -1,
                const std::function<void()> &at = {}) {
        env.interrupted = [=] {
            if (at && atMs >= 0 && platform.tickMs() >= atMs && !done) {
                done = true;
                at();
            }
            return platform.tickMs() >= endMs;
        };
        return cli::run(QStringList{"monitor", "--port", kPort, "--dir", dir.path()} + extra, env);
    }
    QStringList readingTimes() const {
        QStringList times;
        for (const QString &line : linesOf(dir.filePath("2026-12-15.csv")).mid(1))
            times << line.section(',', 0, 1);
        return times;
    }

    const test::PinnedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
    sim::VirtualPlatform platform; // 2026-12-15 10:00
    sim::SimulatedMeter meter;
    std::ostringstream out;
    std::ostringstream err;
    cli::Environment env;
    QTemporaryDir dir;
    bool done = false;
};

TEST_F(MonitorFilesTest, MinuteFileBesideTheDayFileAndOldDaysRemoved) {
    for (const char *name :
         {"2026-12-13.csv", "2026-12-13-minutes.csv", "2026-12-14.csv", "2026-12-13-notes.csv"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(monitor({"--keep-days", "1"}, 150000), cli::Done) << err.str();
    EXPECT_EQ(
        QDir(dir.path()).entryList({"*.csv"}, QDir::Files, QDir::Name).join(' ').toStdString(),
        "2026-12-13-notes.csv 2026-12-14.csv 2026-12-15-minutes.csv 2026-12-15.csv");
    const QStringList minutes = linesOf(dir.filePath("2026-12-15-minutes.csv"));
    ASSERT_EQ(minutes.size(), 4) << minutes.join('\n').toStdString();
    EXPECT_TRUE(minutes[0].startsWith("# LX742 minute file 1: minute,leq,"))
        << minutes[0].toStdString();
    // The minute after the meter's start holds a frame every half second.
    const QStringList whole = minutes[2].split(',');
    ASSERT_EQ(whole.size(), 8) << minutes[2].toStdString();
    EXPECT_EQ(whole[0], "2026-12-15T10:01:00.000+01:00");
    EXPECT_EQ(whole[6], "100.0");
    EXPECT_EQ(whole[7], "dBA");
}

// The disk is full from the first minute on and has room again after the
// ninth: one line says so, one says it is over, and the day file holds every
// frame the meter sent, in order, with no gap.
TEST_F(MonitorFilesTest, AFullDiskIsSaidOnceAndNoReadingIsLostWhileTheyFitInMemory) {
    const std::optional<QString> said = runWithFileSizeLimit(6 * 1024, [&] {
        const int status = monitor({}, 600000, 540000, [] {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        return QString("%1|%2").arg(status).arg(QString::fromStdString(err.str()));
    });
    ASSERT_TRUE(said) << "the child did not finish";
    const QString folder = dir.path();
    EXPECT_EQ(said->toStdString(),
              QString("0|cannot write the day file in %1: the disk is full; readings wait "
                      "in memory, up to 2 h\nthe day file in %1 is written again\n")
                  .arg(folder)
                  .toStdString());
    const QStringList lines = readingTimes();
    ASSERT_GT(lines.size(), 1100); // ten minutes at two frames a second
    QDateTime previous;
    for (const QString &line : lines) {
        ASSERT_TRUE(line.endsWith(",reading")) << line.toStdString();
        const QDateTime time = QDateTime::fromString(line.section(',', 0, 0), Qt::ISODateWithMs);
        if (previous.isValid()) {
            ASSERT_LE(previous.msecsTo(time), 540) << line.toStdString();
        }
        previous = time;
    }
}

TEST_F(MonitorFilesTest, KeepDaysIsAWholeNumberOfDays) {
    for (const char *days : {"0", "-1", "two", "1.5"}) {
        err.str("");
        EXPECT_EQ(
            cli::run({"monitor", "--port", kPort, "--dir", dir.path(), "--keep-days", days}, env),
            cli::BadUsage)
            << days;
        EXPECT_EQ(err.str().rfind("usage: lx742-cli monitor", 0), 0u) << err.str();
    }
}

} // namespace
