/*
 * Runs the monitor command on virtual time against a simulated meter and checks its messages and
 * the day file it writes, above all the gap rows for the time the meter was away. The interrupted
 * hook drives each monitored run: the command asks it again and again, and it carries out the
 * cable events that are due before it answers whether to stop. Pulling the cable changes both the
 * port in use and a flag that the port factory reads, so ports opened later see the same state.
 * The day file is then split at its gaps and the spacing of the readings checked.
 */
#include "CliCommands.h"
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "monitor/FolderLock.h"
#include "support/PinnedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

using namespace lx742;

namespace {

constexpr const char *kPort = "/dev/ttySIM0";

// The monitor on virtual time against the simulated meter, whose cable the
// test pulls and plugs back at moments of its choosing.
class MonitorCommandTest : public ::testing::Test {
protected:
    MonitorCommandTest() {
        meter.setWander(false);
        env.platform = &platform;
        env.out = &out;
        env.err = &err;
        env.listPorts = [] { return QList<cli::PortLine>(); };
        env.openPort = [this](const QString &path) -> std::unique_ptr<SerialPort> {
            auto port = std::make_unique<sim::SimulatedPort>(platform, &meter, kPort);
            // The port is always built with the meter on it, so a cable that is already out has to
            // be taken off here before the monitor tries to use the port.
            if (!plugged)
                port->unplugDevice(kPort);
            port->setDeviceName(path);
            lastPort = port.get();
            return port;
        };
    }

    // Sets the flag for ports opened later and takes the device off the current one; with only one
    // of the two, a reopened port would disagree with the cable. Before the first open there is no
    // port, hence the null check.
    void unplug() {
        plugged = false;
        if (lastPort)
            lastPort->unplugDevice(kPort);
    }
    void plugBack() {
        plugged = true;
        if (lastPort)
            lastPort->addDevice(kPort, &meter);
    }
    // Runs the monitor until the virtual clock passes endMs; at happens(ms)
    // moments the test acts.
    int monitor(qint64 endMs, const std::map<qint64, std::function<void()>> &events = {}) {
        auto next = events.begin();
        // The hook refers to next and events, which exist only during this call, so a further run
        // through env needs a hook of its own.
        env.interrupted = [&, endMs] {
            // The map is sorted by time and next moves on before the event is called, so events
            // run in order and once each, even when several are due at one poll.
            while (next != events.end() && platform.tickMs() >= next->first)
                (next++)->second();
            return platform.tickMs() >= endMs;
        };
        return cli::run({"monitor", "--port", kPort, "--dir", dir.path()}, env);
    }
    QStringList outLines() const {
        return QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
    }
    // The file is named for the virtual date, so a run must end before midnight. A missing file
    // gives an empty list, which shows that nothing was written.
    QStringList dayLines() const {
        QFile f(dir.filePath("2026-12-15.csv"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The readings' lines between gaps: in each run no frame missing.
    static std::vector<int> runsOfReadings(const QStringList &lines) {
        std::vector<int> runs{0};
        QDateTime previous;
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = line.split(',');
            if (fields[1] == "gap") {
                runs.push_back(0);
                // An invalid time turns off the spacing check for the next reading, which would
                // otherwise be measured across the gap.
                previous = QDateTime();
                continue;
            }
            EXPECT_EQ(fields[1], "reading") << line.toStdString();
            const QDateTime time = QDateTime::fromString(fields[0], Qt::ISODateWithMs);
            if (previous.isValid()) {
                // A frame answers the probe that finds the meter again, a
                // moment before the stream's next one.
                EXPECT_GT(previous.msecsTo(time), 0) << line.toStdString();
                EXPECT_LE(previous.msecsTo(time), 540) << line.toStdString();
            }
            previous = time;
            ++runs.back();
        }
        return runs;
    }

    // Declared first, so the zone is in force before the platform and the other members are built,
    // and until they are gone.
    const test::PinnedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
    sim::VirtualPlatform platform; // 2026-12-15 10:00
    sim::SimulatedMeter meter;
    bool plugged = true;
    sim::SimulatedPort *lastPort = nullptr;
    std::ostringstream out;
    std::ostringstream err;
    cli::Environment env;
    QTemporaryDir dir;
};

// The cable is out from 20 s to 40 s of a 60 s run, which must leave two stretches of readings
// with one gap between them.
TEST_F(MonitorCommandTest, KeepsEveryFrameWhileTheCableIsPulledAndPluggedBack) {
    EXPECT_EQ(monitor(60000, {{20000, [this] { unplug(); }}, {40000, [this] { plugBack(); }}}),
              cli::Done)
        << err.str();
    EXPECT_EQ(outLines(), (QStringList{"the meter is on /dev/ttySIM0",
                                       "the meter went away from /dev/ttySIM0; looking for it",
                                       "the meter is back on /dev/ttySIM0"}))
        << out.str();
    EXPECT_TRUE(err.str().empty()) << err.str();

    const QStringList lines = dayLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("# LX742 day file 1")) << lines[0].toStdString();
    const std::vector<int> runs = runsOfReadings(lines);
    ASSERT_EQ(runs.size(), 2u) << lines.join('\n').toStdString();
    // About 18 s before the cable went and 18 s after it came back.
    EXPECT_GE(runs[0], 30);
    // At no more than 540 ms apart, 18 s hold at least 33 readings, so 30 leaves a little room for
    // connecting.
    EXPECT_GE(runs[1], 30);
    // value(0) gives an empty string when there is no gap row, so the check below fails cleanly
    // instead of reading past the list.
    const QString gap = lines.filter(",gap,").value(0);
    EXPECT_TRUE(gap.endsWith(",meter away")) << gap.toStdString();
    const double seconds = gap.split(',')[2].toDouble();
    // The cable is out for 20 s, and the monitor may need up to one more 5 s wait before it looks
    // again.
    EXPECT_GT(seconds, 20.0);
    EXPECT_LT(seconds, 25.0);
}

TEST_F(MonitorCommandTest, WaitsForAnAbsentMeterAndSaysSoOnce) {
    plugged = false;
    EXPECT_EQ(monitor(30000, {{12000, [this] { plugBack(); }}}), cli::Done) << err.str();
    const QStringList said = outLines();
    // The search is repeated several times within the 12 s, yet only one line may tell of it.
    ASSERT_EQ(said.size(), 2) << out.str();
    EXPECT_TRUE(said[0].contains("looking for it again every 5 s")) << said[0].toStdString();
    EXPECT_EQ(said[1], "the meter is on /dev/ttySIM0");
    const QStringList lines = dayLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_GE(QDateTime::fromString(lines[1].section(',', 0, 0), Qt::ISODateWithMs).time(),
              QTime(10, 0, 12));
    const std::vector<int> runs = runsOfReadings(lines);
    // A single stretch means no gap row: time before the meter was first found is not recorded as
    // an absence.
    ASSERT_EQ(runs.size(), 1u);
    // 18 s remain after the cable is plugged in, and up to 5 s of them can pass before the next
    // look; the 13 s left hold about 24 readings.
    EXPECT_GE(runs[0], 20);
}

// The meter never comes back, so the gap has to be written when the monitor stops. It runs from
// about 10 s to 30 s, hence more than 19 s.
TEST_F(MonitorCommandTest, StoppedWhileTheMeterIsAwayEndsWithTheGap) {
    EXPECT_EQ(monitor(30000, {{10000, [this] { unplug(); }}}), cli::Done) << err.str();
    const QStringList lines = dayLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.last().contains(",gap,")) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().endsWith(",meter away")) << lines.last().toStdString();
    EXPECT_GT(lines.last().split(',')[2].toDouble(), 19.0);
}

TEST_F(MonitorCommandTest, ASecondMonitorOnTheSameFolderIsRefused) {
    FolderLock first(dir.path());
    // The test itself plays the first monitor; the lock has to stay in scope while the command
    // runs.
    ASSERT_TRUE(first.tryLock());
    EXPECT_EQ(monitor(5000), cli::MeterOrFileError);
    EXPECT_EQ(err.str(), "another monitor is writing to " + dir.path().toStdString() + "\n");
    EXPECT_TRUE(dayLines().isEmpty());
    EXPECT_EQ(lastPort, nullptr); // the port was not touched
}

// Covers a missing folder, a missing port, a zero for --sync and a surplus argument.
TEST_F(MonitorCommandTest, BadArgumentsGiveTheUsageLine) {
    for (const QStringList &args :
         {QStringList{"monitor", "--port", kPort}, QStringList{"monitor", "--dir", dir.path()},
          QStringList{"monitor", "--port", kPort, "--dir", dir.path(), "--sync", "0"},
          QStringList{"monitor", "--port", kPort, "--dir", dir.path(), "extra"}}) {
        err.str("");
        EXPECT_EQ(cli::run(args, env), cli::BadUsage) << args.join(' ').toStdString();
        // rfind() with position 0 can only match at the start, so the usage line must come first
        // in the text.
        EXPECT_EQ(err.str().rfind("usage: lx742-cli monitor", 0), 0u) << err.str();
    }
}

} // namespace
