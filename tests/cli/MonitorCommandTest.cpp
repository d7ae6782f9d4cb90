#include "CliCommands.h"
#include "VirtualEnvironment.h"
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "link/AdapterFinder.h"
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
constexpr const char *kAdapter = "usb:0403:6001:LX742A";

// Adapters as the system sees them: each has an identity of its own, and a
// device name only while it is plugged in.
class FakeAdapterFinder : public AdapterFinder {
public:
    std::map<QString, QString> plugged; // identity: device name
    QString identify(const QString &path) override {
        for (const auto &[identity, device] : plugged)
            if (device == path)
                return identity;
        return {};
    }
    QString locate(const QString &identity) override {
        const auto it = plugged.find(identity);
        return it == plugged.end() ? QString() : it->second;
    }
};

// The monitor on virtual time against the simulated meter, whose cable the
// test pulls and plugs back at moments of its choosing.
class MonitorCommandTest : public ::testing::Test {
protected:
    // The start as a moment in UTC: its local time is taken in the pinned zone.
    explicit MonitorCommandTest(const QDateTime &startUtc = QDateTime(QDate(2026, 12, 15),
                                                                      QTime(9, 0), Qt::UTC))
        : platform(startUtc.toLocalTime()) {
        meter.setWander(false);
        test::useVirtualMachine(env, platform, out, err);
        env.openPort = [this](const QString &path) -> std::unique_ptr<SerialPort> {
            auto port = std::make_unique<sim::SimulatedPort>(platform, &meter, device);
            if (!plugged)
                port->unplugDevice(device);
            port->failOpen(openFailure, device);
            port->setDeviceName(path);
            lastPort = port.get();
            return port;
        };
        finder.plugged[kAdapter] = device;
        env.adapterFinder = &finder;
    }

    void unplug() {
        plugged = false;
        finder.plugged.erase(kAdapter);
        if (lastPort)
            lastPort->unplugDevice(device);
    }
    // The adapter comes back, under another device name if one is given.
    void plugBack(const QString &as = kPort) {
        device = as;
        plugged = true;
        finder.plugged[kAdapter] = device;
        if (lastPort)
            lastPort->addDevice(device, &meter);
    }
    // Runs the monitor until the virtual clock passes endMs; at happens(ms)
    // moments the test acts.
    int monitor(qint64 endMs, const std::map<qint64, std::function<void()>> &events = {}) {
        auto next = events.begin();
        env.interrupted = [&, endMs] {
            while (next != events.end() && platform.tickMs() >= next->first)
                (next++)->second();
            return platform.tickMs() >= endMs;
        };
        return cli::run({"monitor", "--port", kPort, "--dir", dir.path()}, env);
    }
    QStringList outLines() const {
        return QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList dayLines(const QString &name = "2026-12-15.csv") const {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The day files of readings, in the order of their days.
    QStringList dayFiles() const {
        QStringList names;
        for (const QString &name : QDir(dir.path()).entryList({"*.csv"}, QDir::Files, QDir::Name))
            if (QDate::fromString(name.chopped(4), "yyyy-MM-dd").isValid())
                names << name;
        return names;
    }
    // The readings' lines between gaps: in each run no frame missing.
    // Headers (of the day files read one after the other) are passed over.
    static std::vector<int> runsOfReadings(const QStringList &lines) {
        std::vector<int> runs{0};
        QDateTime previous;
        for (const QString &line : lines) {
            if (line.startsWith('#'))
                continue;
            const QStringList fields = line.split(',');
            if (fields[1] == "gap") {
                runs.push_back(0);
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

    const test::PinnedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
    sim::VirtualPlatform platform; // 2026-12-15 10:00 unless told
    sim::SimulatedMeter meter;
    FakeAdapterFinder finder;
    QString device = kPort; // where the meter's adapter is, or was last
    bool plugged = true;
    std::optional<PortError::Kind> openFailure; // of the ports made from now on
    sim::SimulatedPort *lastPort = nullptr;
    std::ostringstream out;
    std::ostringstream err;
    cli::Environment env;
    // In memory where there is some: the syncs of a week's day files would
    // otherwise take most of the time of the week's test.
    QTemporaryDir dir{QDir("/dev/shm").exists() ? "/dev/shm/lx742-monitor-XXXXXX"
                                                : QDir::tempPath() + "/lx742-monitor-XXXXXX"};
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

// A week beside a site in autumn: midnight seven times, the clocks going
// back on the Sunday, the cable pulled twice (once over midnight) and the
// adapter back the second time under another device name.
class MonitorWeekTest : public MonitorCommandTest {
protected:
    // Wednesday 21 October, 10:00 summer time.
    MonitorWeekTest() : MonitorCommandTest(QDateTime(QDate(2026, 10, 21), QTime(8, 0), Qt::UTC)) {}
};

TEST_F(MonitorWeekTest, KeepsEveryReadingOnceInItsDaysFileWhereverTheAdapterComesBack) {
    constexpr qint64 kHourMs = 3600000;
    constexpr qint64 kWeekMs = 7 * 24 * kHourMs;
    constexpr qint64 kFridayMidnight = 38 * kHourMs;
    constexpr qint64 kSundayAfternoon = 100 * kHourMs;
    const std::map<qint64, std::function<void()>> events = {
        {kFridayMidnight - 30000, [this] { unplug(); }},
        {kFridayMidnight + 30000, [this] { plugBack(); }},
        {kSundayAfternoon, [this] { unplug(); }},
        {kSundayAfternoon + 600000, [this] { plugBack("/dev/ttySIM1"); }},
    };
    EXPECT_EQ(monitor(kWeekMs, events), cli::Done) << err.str();
    EXPECT_EQ(out.str(), "the meter is on /dev/ttySIM0\n"
                         "the meter went away from /dev/ttySIM0; looking for it\n"
                         "the meter is back on /dev/ttySIM0\n"
                         "the meter went away from /dev/ttySIM0; looking for it\n"
                         "the meter is back on /dev/ttySIM1\n");
    EXPECT_TRUE(err.str().empty()) << err.str();

    const QStringList files = dayFiles();
    ASSERT_EQ(files.size(), 8) << files.join(' ').toStdString();
    EXPECT_EQ(files.first(), "2026-10-21.csv");
    EXPECT_EQ(files.last(), "2026-10-28.csv");
    QStringList all;
    for (const QString &file : files) {
        const QStringList lines = dayLines(file);
        ASSERT_FALSE(lines.isEmpty()) << file.toStdString();
        EXPECT_TRUE(lines[0].startsWith("# LX742 day file 1")) << file.toStdString();
        int wrongDay = 0;
        for (const QString &line : lines.filter(",reading,"))
            wrongDay += line.left(10) + ".csv" != file;
        EXPECT_EQ(wrongDay, 0) << file.toStdString();
        all += lines;
    }
    // Summer time then winter time on the Sunday, and no clock step for it.
    const QStringList sunday = dayLines("2026-10-25.csv");
    EXPECT_TRUE(sunday.value(1).contains("+02:00")) << sunday.value(1).toStdString();
    EXPECT_TRUE(sunday.last().contains("+01:00")) << sunday.last().toStdString();
    EXPECT_TRUE(all.filter(",clock,").isEmpty()) << all.filter(",clock,").join('\n').toStdString();

    // Strictly in order and twice a second between the two gaps: none lost,
    // none twice.
    const std::vector<int> runs = runsOfReadings(all);
    ASSERT_EQ(runs.size(), 3u);
    const QStringList gaps = all.filter(",gap,");
    ASSERT_EQ(gaps.size(), 2) << gaps.join('\n').toStdString();
    const std::pair<double, double> gapSeconds[] = {{60, 65}, {600, 610}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(gaps[i].endsWith(",meter away")) << gaps[i].toStdString();
        EXPECT_GE(gaps[i].split(',')[2].toDouble(), gapSeconds[i].first) << gaps[i].toStdString();
        EXPECT_LE(gaps[i].split(',')[2].toDouble(), gapSeconds[i].second) << gaps[i].toStdString();
    }
    EXPECT_TRUE(gaps[0].startsWith("2026-10-22T23:59:")) << gaps[0].toStdString();
    const auto timeOf = [](const QString &line) {
        return QDateTime::fromString(line.section(',', 0, 0), Qt::ISODateWithMs);
    };
    const QStringList readings = all.filter(",reading,");
    ASSERT_FALSE(readings.isEmpty());
    EXPECT_LE(platform.now().addMSecs(-kWeekMs).msecsTo(timeOf(readings.first())), 10000);
    EXPECT_LE(timeOf(readings.last()).msecsTo(platform.now()), 1000);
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

TEST_F(MonitorCommandTest, APortHeldByAnotherProgramIsSaidAndWaitedFor) {
    openFailure = PortError::Kind::InUse;
    EXPECT_EQ(monitor(30000, {{12000, [this] { openFailure.reset(); }}}), cli::Done) << err.str();
    EXPECT_EQ(out.str(), "cannot open /dev/ttySIM0: the port is in use by another program; "
                         "looking for it again every 5 s\n"
                         "the meter is on /dev/ttySIM0\n");
    EXPECT_FALSE(dayLines().isEmpty());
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
